/*
 * Folds a small settings panel in and out and keeps two switch icons in step with the stored sound
 * and vibration settings. The settings live in SaveManager; a switch writes the opposite of the
 * stored value and then draws its icon from what the manager reports. The one state kept here is
 * whether the panel is open.
 */
#include "screens/SettingsView.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "framework/SaveManager.h"

namespace straddle {

STRADDLE_COMPONENT(SettingsView);

void SettingsView::Describe(Fields& fields) {
  View<SettingsView>::Describe(fields);
  fields.Required("m_SettingsButton", m_SettingsButton);
  fields.Required("m_MenuContainer", m_MenuContainer);
  fields.Required("m_SoundButton", m_SoundButton);
  fields.Required("m_SoundImage", m_SoundImage);
  fields.Required("m_SoundOnSprite", m_SoundOnSprite);
  fields.Required("m_SoundOffSprite", m_SoundOffSprite);
  fields.Required("m_VibrationButton", m_VibrationButton);
  fields.Required("m_VibrationImage", m_VibrationImage);
  fields.Required("m_VibrationOnSprite", m_VibrationOnSprite);
  fields.Required("m_VibrationOffSprite", m_VibrationOffSprite);
}

void SettingsView::Awake() {
  View<SettingsView>::Awake();
  // Must come before the two calls below, which read the settings through this pointer without a
  // null check.
  m_SaveManager = SaveManager::Instance();
  ShowSoundSetting();
  ShowVibrationSetting();
  m_MenuContainer->SetActive(false);
  // Android phones have no vibration switch.
  if (Application::GetPlatform() == Platform::ANDROID) m_VibrationButton->GetGameObject().SetActive(false);
  m_SettingsButton->onClick.Add(this, [this] { OnSettingsButton(); });
  m_SoundButton->onClick.Add(this, [this] { OnSoundButton(); });
  m_VibrationButton->onClick.Add(this, [this] { OnVibrationButton(); });
}

void SettingsView::OnDestroy() {
  for (Button* button : {m_SettingsButton, m_SoundButton, m_VibrationButton})
    if (engine::IsAlive(button)) button->onClick.Remove(this);
}

void SettingsView::OnSettingsButton() {
  // The flag and the panel change together. Awake folds the panel while the flag is still false,
  // so the first click gives true and opens it.
  m_IsMenuOpened = !m_IsMenuOpened;
  m_MenuContainer->SetActive(m_IsMenuOpened);
}

void SettingsView::OnSoundButton() {
  m_SaveManager->SetSoundEnabled(!m_SaveManager->IsSoundEnabled());
  // The icon is drawn from the stored value, not from a local copy, so it shows what the manager
  // actually holds after the write.
  ShowSoundSetting();
}

void SettingsView::OnVibrationButton() {
  m_SaveManager->SetVibrationEnabled(!m_SaveManager->IsVibrationEnabled());
  ShowVibrationSetting();
}

void SettingsView::ShowSoundSetting() {
  m_SoundImage->SetSprite(m_SaveManager->IsSoundEnabled() ? m_SoundOnSprite : m_SoundOffSprite);
}

void SettingsView::ShowVibrationSetting() {
  m_VibrationImage->SetSprite(m_SaveManager->IsVibrationEnabled() ? m_VibrationOnSprite : m_VibrationOffSprite);
}

}  // namespace straddle
