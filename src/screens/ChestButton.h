#pragma once
// ChestButton: the button over one chest of the chest screen. Free mode
// shows the "open" caption; video mode, for the openings that cost a
// rewarded ad, shows the ad icon instead.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace straddle {

class ChestView;

class ChestButton : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void SetInteractable(bool interactable);
  void SetVideoMode(bool videoMode);
  void OnClick();

  // --- Authored ---
  int m_Index = 0;  // the chest it opens, 0..2
  Button* m_Button = nullptr;
  GameObject* m_OpenText = nullptr;  // the caption of a free opening
  GameObject* m_Video = nullptr;     // the ad icon
  ChestView* m_ChestView = nullptr;
};

}  // namespace straddle
