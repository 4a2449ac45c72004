/*
 * Runs the chest screen from spawning the chests to leaving for the next scene. Show places the
 * chests, and SetRewards hands over the prizes, without which a tap opens nothing. A tap goes
 * through OnChestButton, directly or by way of a rewarded ad, to OpenChest; from there callbacks
 * lead through OnChestOpened and the reward's Earn to OnRewardEarnt, which unlocks the buttons.
 * m_StepIndex ties this together: it picks the prize, decides whether an ad is due and tells when
 * the last chest is open.
 */
#include "screens/ChestView.h"

#include <utility>

#include "engine/Button.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "presentation/MainCamera.h"
#include "rewards/Chest.h"
#include "rewards/ChestButton.h"
#include "rewards/ChestReward.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(ChestView);

void ChestView::Describe(Fields& _Fields) {
  View<ChestView>::Describe(_Fields);
  _Fields.Required("m_ChestPrefab", m_ChestPrefab);
  _Fields.Required("m_ChestOffsets", m_ChestOffsets);
  _Fields.Required("m_ChestRots", m_ChestRots);
  _Fields.Required("m_Buttons", m_Buttons);
  _Fields.Required("m_NoThanksButton", m_NoThanksButton);
  _Fields.Required("m_ContinueText", m_ContinueText);
  _Fields.Required("m_ChanceIcon", m_ChanceIcon);
  _Fields.Required("m_ChanceText", m_ChanceText);
  const std::string count = std::to_string(c_ChestCount);
  // The count must match exactly, since OpenChest compares m_StepIndex with the number of buttons
  // to know that every chest is open. Offsets and rotations may be longer; SpawnChests reads just
  // the first c_ChestCount of them.
  if (m_Buttons.size() != c_ChestCount) _Fields.Fail(_Fields.Where("m_Buttons"), "must hold " + count + " buttons");
  for (size_t i = 0; i < m_Buttons.size(); ++i)
    if (!m_Buttons[i]) _Fields.Fail(_Fields.Where("m_Buttons"), "names no button at " + std::to_string(i));
  if (m_ChestOffsets.size() < c_ChestCount) _Fields.Fail(_Fields.Where("m_ChestOffsets"), "must hold " + count + " offsets");
  if (m_ChestRots.size() < c_ChestCount) _Fields.Fail(_Fields.Where("m_ChestRots"), "must hold " + count + " rotations");
}

void ChestView::Awake() {
  View<ChestView>::Awake();
  m_MainCamera = MainCamera::Instance();
  m_StepIndex = 0;
  m_NoThanksButton->onClick.Add(this, [this] { OnNoThanksButton(); });
}

void ChestView::OnDestroy() { m_NoThanksButton->onClick.Remove(this); }

// ---------------------------------------------------------------------------
// Showing

void ChestView::Show() {
  View<ChestView>::Show();
  SpawnChests();
  SetButtonsVideoMode(false);
}

void ChestView::Hide() {
  View<ChestView>::Hide();
  DestroyChests();
  StopAllRoutines();
}

// The chests stand in front of the camera, wherever the level left it.
void ChestView::SpawnChests() {
  Transform* camera = m_MainCamera ? &m_MainCamera->GetTransform() : nullptr;
  for (int i = 0; i < c_ChestCount; ++i) {
    // Parenting to the camera makes the offsets and angles below local to it; with no camera the
    // chest gets no parent.
    GameObject* chest = Instantiate(m_ChestPrefab, camera);
    if (!chest) continue;  // an invalid template has logged why
    chest->GetTransform().SetLocalPosition(m_ChestOffsets[i]);
    chest->GetTransform().SetLocalEulerAngles(m_ChestRots[i]);
    m_Chests.push_back(chest->GetComponent<Chest>());
  }
}

void ChestView::DestroyChests() {
  for (const Ref<Chest>& chest : m_Chests)
    if (chest) World::Current().Destroy(&chest->GetGameObject());
  // Without this the next Show would append its chests behind the dead references, and OpenChest
  // would index the dead ones.
  m_Chests.clear();
}

// ---------------------------------------------------------------------------
// The chance panel

void ChestView::SetRewards(std::vector<std::shared_ptr<ChestReward>> _Rewards) {
  m_Rewards = std::move(_Rewards);
  StartRoutine(ChanceRewardCoroutine());
}

Routine ChestView::ChanceRewardCoroutine() {
  // An empty list would break both the m_Rewards[0] access and the modulo by size below. With
  // three prizes i runs 0, 1, 2, 0.
  if (m_Rewards.empty()) co_return;
  size_t i = 0;
  for (;;) {
    SetChanceReward(*m_Rewards[i]);
    co_await WaitSeconds{c_ChanceCycleSeconds};
    i = (i + 1) % m_Rewards.size();
  }
}

void ChestView::SetChanceReward(const ChestReward& _Reward) {
  m_ChanceIcon->SetSprite(_Reward.m_Sprite);
  m_ChanceText->SetText(_Reward.m_Desc);
}

// ---------------------------------------------------------------------------
// Opening

void ChestView::OnChestButton(int _Index) {
  // A first tap on chest 2 gives m_Rewards[0] for free; a tap on chest 0 after it finds
  // m_StepIndex at 1 and asks for an ad.
  if (m_StepIndex == 0 || !QLManager::instance) {
    OpenChest(_Index);
    return;
  }
  m_SelectedIndex = _Index;
  RequestAdOpening();
}

// The chest stays closed unless the ad was watched to its reward. The
// completion may come after the screen is gone.
void ChestView::RequestAdOpening() {
  Ref<ChestView> self(this);
  QLManager::instance->adsManager->ShowRewarded([self](bool _Watched) {
    if (_Watched && self) self->OpenChest(self->m_SelectedIndex);
  });
}

void ChestView::OpenChest(int _Index) {
  if (m_StepIndex >= static_cast<int>(m_Rewards.size())) return;  // no prize was handed over
  // The lock comes before the chest opens: the branch without a chest goes straight to
  // OnChestOpened, and a later lock could undo the unlock at the end of that chain.
  SetButtonsInteractable(false);
  m_SelectedReward = m_Rewards[m_StepIndex];
  if (_Index < static_cast<int>(m_Chests.size()) && m_Chests[_Index])
    m_Chests[_Index]->Open(m_SelectedReward->m_Sprite, m_SelectedReward->m_Desc, [this] { OnChestOpened(); });
  else
    OnChestOpened();
  // OnRewardEarnt makes every button interactable again; the opened chest's button stays out of
  // reach because its object is inactive.
  m_Buttons[_Index]->GetGameObject().SetActive(false);
  ++m_StepIndex;
  if (m_StepIndex == static_cast<int>(m_Buttons.size())) m_ContinueText->SetText(c_ContinueLabel);
}

void ChestView::OnChestOpened() {
  m_SelectedReward->Earn([this] { OnRewardEarnt(); });
}

void ChestView::OnRewardEarnt() {
  SetButtonsVideoMode(true);
  SetButtonsInteractable(true);
}

void ChestView::SetButtonsInteractable(bool _Interactable) {
  for (ChestButton* button : m_Buttons) button->SetInteractable(_Interactable);
}

void ChestView::SetButtonsVideoMode(bool _VideoMode) {
  for (ChestButton* button : m_Buttons) button->SetVideoMode(_VideoMode);
}

// ---------------------------------------------------------------------------
// Leaving

void ChestView::OnNoThanksButton() { World::Current().LoadScene(c_NextScene); }

}  // namespace straddle
