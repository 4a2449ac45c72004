#pragma once
// SidePathPopulate: a level-editing holder for the templates placed along
// side paths. It has no behaviour in play.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Template;
}

namespace straddle {

class SidePathPopulate : public Component {
public:
  void Describe(Fields& fields) override;
  void Start() override {}
  void Update() override {}

  std::vector<std::shared_ptr<const Template>> m_Prefabs;
};

}  // namespace straddle
