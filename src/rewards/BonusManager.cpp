/*
 * Decides which bonuses are running and which are offered, with the save manager holding the
 * levels left for each. At creation the bonuses are loaded, shuffled and sorted into the two
 * lists, which also feed the menu and offer views. The end of a level, won or lost, uses up one
 * level of each listed active bonus. Unlocking writes to the save alone.
 */
#include "rewards/BonusManager.h"

#include <utility>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "rewards/IActiveBonuses.h"
#include "rewards/IBonusOffers.h"

namespace straddle {

STRADDLE_COMPONENT(BonusManager);

namespace {
constexpr int c_MaxOfferedBonuses = 2;
}

void BonusManager::Describe(Fields& fields) {
  fields.Field("m_MultiLevelCount", m_MultiLevelCount);
  fields.Field("m_SecondLifePrefab", m_SecondLifePrefab);
  fields.Field("m_SecondLifeRecovery", m_SecondLifeRecovery);
  fields.Field("m_SecondLifeHeight", m_SecondLifeHeight);
  fields.Field("m_GoldenCharacterMat", m_GoldenCharacterMat);
  fields.Field("m_BigShoesFootstepScale", m_BigShoesFootstepScale);
  fields.Field("m_BigShoesLeftFootstepMat", m_BigShoesLeftFootstepMat);
  fields.Field("m_BigShoesRightFootstepMat", m_BigShoesRightFootstepMat);
}

void BonusManager::Awake() {
  LoadBonuses();
  m_SaveManager = SaveManager::Instance();
  m_MainMenuView = IActiveBonuses::Current();
  m_BonusView = IBonusOffers::Current();
  m_ActiveBonuses.clear();
  m_OfferedBonuses.clear();
  // On level 1 both lists stay empty, so nothing is offered or counted down. The bonuses and both
  // views must be set before this call, which reads them.
  if (m_SaveManager->GetLevel() > 1) ListBonuses();
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void BonusManager::OnDestroy() { FSMManager::onGamePhaseChanged.Remove(this); }

void BonusManager::LoadBonuses() {
  m_BonusData = Assets::Current().LoadAllData<BonusData>(c_BonusesPath);
  const int count = static_cast<int>(m_BonusData.size());
  // Mixes the order because ListBonuses offers the first inactive bonuses it meets; without this
  // the same ones would keep coming up.
  for (int i = 0; i < count; ++i) std::swap(m_BonusData[i], m_BonusData[Random::Range(0, count)]);
}

// With four bonuses of which only the second is active, the first and third are offered and the
// fourth is left out.
void BonusManager::ListBonuses() {
  for (const std::shared_ptr<BonusData>& bonus : m_BonusData) {
    int remaining = 0;
    if (Save().IsBonusActive(bonus->m_SaveKey, remaining)) {
      m_ActiveBonuses.push_back(bonus);
      if (m_MainMenuView) m_MainMenuView->AddActiveBonus(*bonus, remaining);
    } else if (static_cast<int>(m_OfferedBonuses.size()) < c_MaxOfferedBonuses) {
      m_OfferedBonuses.push_back(bonus);
      if (m_BonusView) m_BonusView->AddBonus(bonus);
    }
  }
}

void BonusManager::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  if (newPhase != GamePhase::SUCCESS && newPhase != GamePhase::FAILURE) return;
  // UnlockBonus does not add to this list, so a bonus unlocked during a level keeps its full count
  // when that level ends.
  for (const std::shared_ptr<BonusData>& bonus : m_ActiveBonuses) Save().DecrementBonus(bonus->m_SaveKey);
}

// Asks the save each time, so a bonus just unlocked counts at once, though m_ActiveBonuses lacks
// it.
bool BonusManager::IsBonusActive(const std::string& bonusKey) const {
  int remaining = 0;
  return Save().IsBonusActive(bonusKey, remaining);
}

bool BonusManager::IsBonusUnlockable() const {
  for (const std::shared_ptr<BonusData>& bonus : m_BonusData)
    if (!IsBonusActive(bonus->m_SaveKey)) return true;
  return false;
}

// Draws one of the bonuses not active now, or returns null when all are active or none were
// loaded.
std::shared_ptr<BonusData> BonusManager::GetUnlockableBonus() const {
  std::vector<std::shared_ptr<BonusData>> unlockable;
  for (const std::shared_ptr<BonusData>& bonus : m_BonusData)
    if (!IsBonusActive(bonus->m_SaveKey)) unlockable.push_back(bonus);
  if (unlockable.empty()) return nullptr;
  return unlockable[Random::Range(0, static_cast<int>(unlockable.size()))];
}

void BonusManager::UnlockBonus(const BonusData& data) { Save().ActivateBonus(data.m_SaveKey, m_MultiLevelCount); }

// Falls back to the singleton while no pointer is cached, as before Awake; a save manager must
// exist by then, since the result is dereferenced.
SaveManager& BonusManager::Save() const { return m_SaveManager ? *m_SaveManager : *SaveManager::Instance(); }

}  // namespace straddle
