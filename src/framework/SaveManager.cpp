/*
 * Keeps the player's progress as integers and strings in the application's key-value store, which
 * is looked up through the current App on each access. Counters advance by reading through their
 * own getter, adding and writing back, so a getter's default is also where the first increment
 * starts. Switches are stored as 1 or 0.
 */
#include "framework/SaveManager.h"

#include "engine/App.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace straddle {

STRADDLE_COMPONENT(SaveManager);

namespace {
KeyValueStore& Store() { return App::Current().Store(); }
}  // namespace

void SaveManager::Describe(Fields& _Fields) {
  _Fields.Field("m_OverrideLevelIndex", m_OverrideLevelIndex);
  _Fields.Field("m_DebugLevelIndex", m_DebugLevelIndex);
}

int SaveManager::GetLevel() const {
  // The override hides the stored level from readers without changing it.
  if (m_OverrideLevelIndex) return m_DebugLevelIndex;
  return Store().GetInt(c_LevelSaveKey, 1);
}

// Builds on GetLevel: with nothing stored the first call writes 2, and with the override on and a
// debug level of 5 it writes 6.
void SaveManager::LevelUp() { Store().SetInt(c_LevelSaveKey, GetLevel() + 1); }

bool SaveManager::TutoDone() const { return Store().HasKey(c_TutoSaveKey) && Store().GetInt(c_TutoSaveKey) == 1; }

void SaveManager::SetTutoDone() { Store().SetInt(c_TutoSaveKey, 1); }

bool SaveManager::IsSoundEnabled() const {
  // A missing key counts as enabled, so sound stays on until it is switched off.
  return !Store().HasKey(c_SoundSaveKey) || Store().GetInt(c_SoundSaveKey) == 1;
}

void SaveManager::SetSoundEnabled(bool _Enabled) { Store().SetInt(c_SoundSaveKey, _Enabled ? 1 : 0); }

bool SaveManager::IsVibrationEnabled() const {
  // Answered before the store is read; the setter still stores the choice on Android.
  if (Application::GetPlatform() == Platform::ANDROID) return false;
  return !Store().HasKey(c_VibrationSaveKey) || Store().GetInt(c_VibrationSaveKey) == 1;
}

void SaveManager::SetVibrationEnabled(bool _Enabled) { Store().SetInt(c_VibrationSaveKey, _Enabled ? 1 : 0); }

std::string SaveManager::GetLastPattern() const { return Store().GetString(c_LastPatternKey, ""); }

void SaveManager::SetLastPattern(const std::string& _Name) { Store().SetString(c_LastPatternKey, _Name); }

int SaveManager::GetCurrency() const { return Store().GetInt(c_CurrencyKey, 0); }

void SaveManager::AddCurrency(int _Currency) { Store().SetInt(c_CurrencyKey, GetCurrency() + _Currency); }

void SaveManager::SetCurrency(int _Currency) { Store().SetInt(c_CurrencyKey, _Currency); }

bool SaveManager::GetCurrentSkin(std::string& _CurrentSkin) const {
  if (!Store().HasKey(c_CurrentSkin)) return false;
  _CurrentSkin = Store().GetString(c_CurrentSkin);
  return true;
}

void SaveManager::SetCurrentSkin(const std::string& _SkinName) { Store().SetString(c_CurrentSkin, _SkinName); }

// Gives each category its own counter: category 2 is kept under "SkinStep_2".
std::string SaveManager::SkinStepKey(int _Category) { return std::string(c_SkinStep) + "_" + std::to_string(_Category); }

int SaveManager::GetSkinStep(int _Category) const { return Store().GetInt(SkinStepKey(_Category), 0); }

void SaveManager::AddSkinStep(int _Category) { Store().SetInt(SkinStepKey(_Category), GetSkinStep(_Category) + 1); }

void SaveManager::ActivateBonus(const std::string& _BonusKey, int _RemainingCount) {
  Store().SetInt(_BonusKey, _RemainingCount);
}

void SaveManager::DecrementBonus(const std::string& _BonusKey) {
  if (Store().HasKey(_BonusKey)) Store().SetInt(_BonusKey, Store().GetInt(_BonusKey) - 1);
}

bool SaveManager::IsBonusActive(const std::string& _BonusKey, int& _Remaining) const {
  if (!Store().HasKey(_BonusKey)) return false;
  _Remaining = Store().GetInt(_BonusKey);
  // A count of 0 or below is still handed out in _Remaining, although the bonus is reported as
  // inactive.
  return _Remaining > 0;
}

}  // namespace straddle
