#pragma once
// SettingsView: the menu's gear, which folds out a small panel with the
// sound and vibration switches. Each switch flips its stored setting and
// shows the stored value; the sound and haptics players read the settings
// themselves. The panel starts folded at every scene load. Android phones
// get no vibration switch.

#include <string>

#include "framework/View.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace straddle {

class SaveManager;

class SettingsView : public View<SettingsView> {
public:
  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void OnSettingsButton();
  void OnSoundButton();
  void OnVibrationButton();

  // --- Authored ---
  Button* m_SettingsButton = nullptr;     // the gear
  GameObject* m_MenuContainer = nullptr;  // the fold-out panel
  Button* m_SoundButton = nullptr;
  Image* m_SoundImage = nullptr;
  std::string m_SoundOnSprite;
  std::string m_SoundOffSprite;
  Button* m_VibrationButton = nullptr;
  Image* m_VibrationImage = nullptr;
  std::string m_VibrationOnSprite;
  std::string m_VibrationOffSprite;

  // --- Run time ---
  bool m_IsMenuOpened = false;
  SaveManager* m_SaveManager = nullptr;

private:
  void ShowSoundSetting();
  void ShowVibrationSetting();
};

}  // namespace straddle
