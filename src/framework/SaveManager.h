#pragma once
// SaveManager: the game's own progress in the persistent store.
//
// A thin typed layer: every call reads or writes the store at once and
// nothing is cached, so two readers always agree. No value is validated
// (a negative balance or a level of 0 is stored and read as given), and no
// key is ever deleted: a bonus counted down to 0 stays, inactive.
//
//   level       GetLevel  LevelUp                 ("Level", default 1)
//   tutorial    TutoDone  SetTutoDone             ("Tuto")
//   settings    IsSoundEnabled / IsVibrationEnabled and their setters
//   generation  GetLastPattern  SetLastPattern    ("LastPattern")
//   currency    GetCurrency  SetCurrency  AddCurrency
//   skins       GetCurrentSkin  SetCurrentSkin  GetSkinStep  AddSkinStep
//   bonuses     ActivateBonus  DecrementBonus  IsBonusActive

#include <string>

#include "framework/SingletonMB.h"

namespace straddle {

class SaveManager : public SingletonMB<SaveManager> {
public:
  static constexpr const char* c_LevelSaveKey = "Level";
  static constexpr const char* c_TutoSaveKey = "Tuto";
  static constexpr const char* c_SoundSaveKey = "Sound";
  static constexpr const char* c_VibrationSaveKey = "Vibration";
  static constexpr const char* c_LastPatternKey = "LastPattern";
  static constexpr const char* c_CurrencyKey = "Currency";
  static constexpr const char* c_CurrentSkin = "CurrentSkin";
  static constexpr const char* c_SkinStep = "SkinStep";

  void Describe(Fields& fields) override;

  int GetLevel() const;
  void LevelUp();

  bool TutoDone() const;
  void SetTutoDone();

  bool IsSoundEnabled() const;
  void SetSoundEnabled(bool enabled);
  // Always false on Android, whatever is stored.
  bool IsVibrationEnabled() const;
  void SetVibrationEnabled(bool enabled);

  std::string GetLastPattern() const;
  void SetLastPattern(const std::string& name);

  int GetCurrency() const;
  void AddCurrency(int currency);
  void SetCurrency(int currency);

  // True and the skin name when one is stored; else false, currentSkin untouched.
  bool GetCurrentSkin(std::string& currentSkin) const;
  void SetCurrentSkin(const std::string& skinName);

  int GetSkinStep(int category) const;
  void AddSkinStep(int category);

  void ActivateBonus(const std::string& bonusKey, int remainingCount);
  // Present keys count down by one; absent keys stay absent.
  void DecrementBonus(const std::string& bonusKey);
  // True when present and above 0, with the count in remaining; absent keys
  // return false and leave remaining as the caller set it.
  bool IsBonusActive(const std::string& bonusKey, int& remaining) const;

  // Development aids set in the scene.
  bool m_OverrideLevelIndex = false;
  int m_DebugLevelIndex = 1;

private:
  static std::string SkinStepKey(int category);
};

}  // namespace straddle
