#pragma once
// ProgressionData: the milestones of the game ("Progression").
//
//   {"m_Steps": [{"m_Level": 5, "m_Title": "Rails", "m_Sprite": "Sprites/Progression/Rails",
//                 "m_IntroPattern": "Patterns/Beginner/RailIntro"}, ...]}
//
// Steps come in ascending level order. The title and the sprite serve the
// progression display; the intro pattern, when given, opens the level right
// after the milestone.

#include <memory>
#include <string>
#include <vector>

#include "engine/DataAsset.h"
#include "framework/Straddle.h"

namespace engine {
class Fields;
class Template;
}  // namespace engine

namespace straddle {

struct ProgressionStep {
  int m_Level = 0;
  std::string m_Title;
  // A sprite asset path.
  std::string m_Sprite;
  // May be none.
  std::shared_ptr<const Template> m_IntroPattern;

  void Describe(Fields& fields);
};

class ProgressionData : public DataAsset {
public:
  void Describe(Fields& fields) override;

  std::vector<ProgressionStep> m_Steps;
};

}  // namespace straddle
