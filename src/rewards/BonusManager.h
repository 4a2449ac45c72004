#pragma once
// BonusManager: which bonuses are active, which are offered, and the
// count-down of the active ones.
//
// A bonus is a counter of level ends left, stored under its save key. At
// creation the manager loads every bonus of "Bonuses" in a shuffled order;
// from level 2 on it lists the active ones and offers at most two inactive
// ones. The bonuses active at creation count down by one at this scene's
// SUCCESS or FAILURE; one unlocked during the scene starts counting in the
// next scene.
//
//   IsBonusActive(key)      reads the store on every call
//   IsBonusUnlockable()     some bonus is not active
//   GetUnlockableBonus()    a random inactive bonus, or none
//   UnlockBonus(data)       active for m_MultiLevelCount level ends
//
// The effect values below are read by the player and the pickups.

#include <memory>
#include <string>
#include <vector>

#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"
#include "rewards/BonusData.h"

namespace engine {
class Material;
class Template;
}  // namespace engine

namespace straddle {

class IActiveBonuses;
class IBonusOffers;
class SaveManager;

class BonusManager : public SingletonMB<BonusManager> {
public:
  static constexpr const char* c_BonusesPath = "Bonuses";

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  bool IsBonusActive(const std::string& bonusKey) const;
  bool IsBonusUnlockable() const;
  std::shared_ptr<BonusData> GetUnlockableBonus() const;
  // Overwrites any count left.
  void UnlockBonus(const BonusData& data);

  // --- Authored ---
  int m_MultiLevelCount = 3;
  std::shared_ptr<const Template> m_SecondLifePrefab;  // an ExtraLife
  float m_SecondLifeRecovery = 1.0f;                   // seconds of grace after the life is used
  float m_SecondLifeHeight = 2.0f;                     // above the player
  std::shared_ptr<Material> m_GoldenCharacterMat;
  float m_BigShoesFootstepScale = 1.5f;
  std::shared_ptr<Material> m_BigShoesLeftFootstepMat;
  std::shared_ptr<Material> m_BigShoesRightFootstepMat;

  // --- Run time ---
  // Every bonus, shuffled.
  std::vector<std::shared_ptr<BonusData>> m_BonusData;
  // Active when the scene was created; these count down at its end.
  std::vector<std::shared_ptr<BonusData>> m_ActiveBonuses;
  // Offered on the bonus choice screen (at most two).
  std::vector<std::shared_ptr<BonusData>> m_OfferedBonuses;
  SaveManager* m_SaveManager = nullptr;
  IActiveBonuses* m_MainMenuView = nullptr;  // the main menu
  IBonusOffers* m_BonusView = nullptr;       // the bonus choice

private:
  void LoadBonuses();
  void ListBonuses();
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  // The store, also for callers that ask before this manager's creation step.
  SaveManager& Save() const;
};

}  // namespace straddle
