#pragma once
// ScriptedLevel: a hand-made level for development. When the level manager
// names one (GameManager::m_DebugLevel), it is played instead of any other
// level: the fixed first pattern, these patterns in order, then the end
// object; no seeding, no safe start, no intro and no end stretch.
//
//   {"m_Patterns": ["Patterns/Springs/Bounce", "Patterns/Lanes/Straight"]}

#include <memory>
#include <vector>

#include "engine/DataAsset.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
class Template;
}  // namespace engine

namespace straddle {

class ScriptedLevel : public DataAsset {
public:
  void Describe(Fields& fields) override;

  // In play order; each has at least one element.
  std::vector<std::shared_ptr<const Template>> m_Patterns;
};

}  // namespace straddle
