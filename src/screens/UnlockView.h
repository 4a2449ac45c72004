#pragma once
// UnlockView: a milestone card of the progression display: "Unlocked" or
// "Locked", the milestone's name and picture, and, while locked, a filter
// over the picture and how many levels are still to go.

#include <string>

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace straddle {

class UnlockView : public Component {
public:
  static constexpr const char* c_UnlockedTitle = "Unlocked";
  static constexpr const char* c_LockedTitle = "Locked";

  void Describe(Fields& fields) override;

  // icon: a sprite asset path.
  void Init(const std::string& name, bool unlocked, const std::string& icon, int remainingLevel);

  // --- Authored ---
  Text* m_TitleText = nullptr;
  Text* m_NameText = nullptr;
  Text* m_LevelToComeText = nullptr;
  Image* m_LockFilter = nullptr;
  Image* m_Icon = nullptr;
};

}  // namespace straddle
