/*
 * Keeps the player's progress, settings, currency, skins and bonuses in the app's key-value store.
 * Getters read the store on each call and hold no copy, so a write shows at the next read. A
 * missing key stands for a new player, and each getter decides what that means.
 */
#include "framework/SaveManager.h"

#include "engine/App.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace straddle {

STRADDLE_COMPONENT(SaveManager);

namespace {
// Looked up on each use, so a current App must exist whenever these methods run.
KeyValueStore& Store() { return App::Current().Store(); }
}  // namespace

void SaveManager::Describe(Fields& fields) {
  fields.Field("m_OverrideLevelIndex", m_OverrideLevelIndex);
  fields.Field("m_DebugLevelIndex", m_DebugLevelIndex);
}

int SaveManager::GetLevel() const {
  // The debug level replaces the saved one without touching the store.
  if (m_OverrideLevelIndex) return m_DebugLevelIndex;
  return Store().GetInt(c_LevelSaveKey, 1);
}

void SaveManager::LevelUp() { Store().SetInt(c_LevelSaveKey, Mathf::AddSaturated(GetLevel(), 1)); }

// Only a stored 1 counts as done; a missing key means the tutorial is still to come.
bool SaveManager::TutoDone() const { return Store().HasKey(c_TutoSaveKey) && Store().GetInt(c_TutoSaveKey) == 1; }

void SaveManager::SetTutoDone() { Store().SetInt(c_TutoSaveKey, 1); }

// Sound is on until it is switched off: a missing key counts as enabled.
bool SaveManager::IsSoundEnabled() const {
  return !Store().HasKey(c_SoundSaveKey) || Store().GetInt(c_SoundSaveKey) == 1;
}

void SaveManager::SetSoundEnabled(bool enabled) { Store().SetInt(c_SoundSaveKey, enabled ? 1 : 0); }

bool SaveManager::IsVibrationEnabled() const {
  // Android reports vibration as off whatever is stored, though SetVibrationEnabled still saves
  // the choice.
  if (Application::GetPlatform() == Platform::ANDROID) return false;
  return !Store().HasKey(c_VibrationSaveKey) || Store().GetInt(c_VibrationSaveKey) == 1;
}

void SaveManager::SetVibrationEnabled(bool enabled) { Store().SetInt(c_VibrationSaveKey, enabled ? 1 : 0); }

std::string SaveManager::GetLastPattern() const { return Store().GetString(c_LastPatternKey, ""); }

void SaveManager::SetLastPattern(const std::string& name) { Store().SetString(c_LastPatternKey, name); }

int SaveManager::GetCurrency() const { return Store().GetInt(c_CurrencyKey, 0); }

void SaveManager::AddCurrency(int currency) {
  Store().SetInt(c_CurrencyKey, Mathf::AddSaturated(GetCurrency(), currency));
}

void SaveManager::SetCurrency(int currency) { Store().SetInt(c_CurrencyKey, currency); }

// Returns false and leaves currentSkin as it was when no skin has been saved.
bool SaveManager::GetCurrentSkin(std::string& currentSkin) const {
  if (!Store().HasKey(c_CurrentSkin)) return false;
  currentSkin = Store().GetString(c_CurrentSkin);
  return true;
}

void SaveManager::SetCurrentSkin(const std::string& skinName) { Store().SetString(c_CurrentSkin, skinName); }

// Each category has its own counter: category 3 uses the c_SkinStep text followed by "_3".
// Changing this format would cut players off from their saved steps.
std::string SaveManager::SkinStepKey(int category) { return std::string(c_SkinStep) + "_" + std::to_string(category); }

int SaveManager::GetSkinStep(int category) const { return Store().GetInt(SkinStepKey(category), 0); }

void SaveManager::AddSkinStep(int category) {
  Store().SetInt(SkinStepKey(category), Mathf::AddSaturated(GetSkinStep(category), 1));
}

// Replaces the count and doesn't add to it: activating 3 with 2 left gives 3. The key goes into
// the shared store as it is, so it must differ from this class's own keys.
void SaveManager::ActivateBonus(const std::string& bonusKey, int remainingCount) {
  Store().SetInt(bonusKey, remainingCount);
}

// A bonus that was never activated isn't created here. A count of 1 drops to 0 and the key stays,
// which IsBonusActive reports as inactive.
void SaveManager::DecrementBonus(const std::string& bonusKey) {
  if (Store().HasKey(bonusKey)) Store().SetInt(bonusKey, Mathf::AddSaturated(Store().GetInt(bonusKey), -1));
}

bool SaveManager::IsBonusActive(const std::string& bonusKey, int& remaining) const {
  if (!Store().HasKey(bonusKey)) return false;
  // remaining is written whenever the key exists, even if the result is false; without the key it
  // is left alone.
  remaining = Store().GetInt(bonusKey);
  return remaining > 0;
}

}  // namespace straddle
