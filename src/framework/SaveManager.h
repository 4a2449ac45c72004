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

  void Describe(Fields& _Fields) override;

  int GetLevel() const;
  void LevelUp();

  bool TutoDone() const;
  void SetTutoDone();

  bool IsSoundEnabled() const;
  void SetSoundEnabled(bool _Enabled);
  // Always false on Android, whatever is stored.
  bool IsVibrationEnabled() const;
  void SetVibrationEnabled(bool _Enabled);

  std::string GetLastPattern() const;
  void SetLastPattern(const std::string& _Name);

  int GetCurrency() const;
  void AddCurrency(int _Currency);
  void SetCurrency(int _Currency);

  // True and the skin name when one is stored; else false, _CurrentSkin untouched.
  bool GetCurrentSkin(std::string& _CurrentSkin) const;
  void SetCurrentSkin(const std::string& _SkinName);

  int GetSkinStep(int _Category) const;
  void AddSkinStep(int _Category);

  void ActivateBonus(const std::string& _BonusKey, int _RemainingCount);
  // Present keys count down by one; absent keys stay absent.
  void DecrementBonus(const std::string& _BonusKey);
  // True when present and above 0, with the count in _Remaining; absent keys
  // return false and leave _Remaining as the caller set it.
  bool IsBonusActive(const std::string& _BonusKey, int& _Remaining) const;

  // Development aids set in the scene.
  bool m_OverrideLevelIndex = false;
  int m_DebugLevelIndex = 1;

private:
  static std::string SkinStepKey(int _Category);
};

}  // namespace straddle
