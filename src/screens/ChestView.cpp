/*
 * Show places the chests before the camera, and SetRewards supplies the prizes and starts the
 * panel that cycles through them. A click opens a chest at once or after a rewarded ad; OpenChest
 * then runs a chain of callbacks, from the chest's opening through the prize's Earn to
 * OnRewardEarnt, which unlocks the buttons again. m_StepIndex counts the openings and picks both
 * the prize and whether an ad is needed. m_Granting is set while that chain runs, so that leaving
 * can wait for its end.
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
#include "presentation/NoticeView.h"
#include "rewards/Chest.h"
#include "rewards/ChestReward.h"
#include "screens/ChestButton.h"
#include "services/AdsManager.h"
#include "services/QLManager.h"

namespace straddle {

STRADDLE_COMPONENT(ChestView);

void ChestView::Describe(Fields& fields) {
  View<ChestView>::Describe(fields);
  fields.Required("m_ChestPrefab", m_ChestPrefab);
  fields.Required("m_ChestOffsets", m_ChestOffsets);
  fields.Required("m_ChestRots", m_ChestRots);
  fields.Required("m_Buttons", m_Buttons).EachNames("button");
  fields.Required("m_NoThanksButton", m_NoThanksButton);
  fields.Required("m_ContinueText", m_ContinueText);
  fields.Required("m_ChanceIcon", m_ChanceIcon);
  fields.Required("m_ChanceText", m_ChanceText);
  const std::string count = std::to_string(c_ChestCount);
  // The buttons must match the count exactly, because OpenChest takes their number as the number
  // of openings. Offsets and rotations may be longer: SpawnChests reads just the first
  // c_ChestCount of each.
  if (m_Buttons.size() != c_ChestCount) fields.Fail(fields.Where("m_Buttons"), "must hold " + count + " buttons");
  if (m_ChestOffsets.size() < c_ChestCount)
    fields.Fail(fields.Where("m_ChestOffsets"), "must hold " + count + " offsets");
  if (m_ChestRots.size() < c_ChestCount) fields.Fail(fields.Where("m_ChestRots"), "must hold " + count + " rotations");
}

void ChestView::Awake() {
  View<ChestView>::Awake();
  m_MainCamera = MainCamera::Instance();
  // Zero openings so far, which makes the first one free.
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
  // The chests hang under the camera, not under this screen, so hiding the screen would leave them
  // standing.
  DestroyChests();
  StopAllRoutines();
}

// The chests stand in front of the camera, wherever the level left it.
void ChestView::SpawnChests() {
  Transform* camera = m_MainCamera ? &m_MainCamera->GetTransform() : nullptr;
  for (int i = 0; i < c_ChestCount; ++i) {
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
  m_Chests.clear();
}

// ---------------------------------------------------------------------------
// The chance panel

void ChestView::SetRewards(std::vector<std::shared_ptr<ChestReward>> rewards) {
  m_Rewards = std::move(rewards);
  // The prizes must be stored first: the routine reads m_Rewards and ends at once if it is empty.
  StartRoutine(ChanceRewardCoroutine());
}

Routine ChestView::ChanceRewardCoroutine() {
  if (m_Rewards.empty()) co_return;
  size_t i = 0;
  for (;;) {
    SetChanceReward(*m_Rewards[i]);
    co_await WaitSeconds{c_ChanceCycleSeconds};
    // With three prizes the panel shows 0, 1, 2, then 0 again. The early return on an empty list
    // also keeps this from dividing by zero.
    i = (i + 1) % m_Rewards.size();
  }
}

void ChestView::SetChanceReward(const ChestReward& reward) {
  m_ChanceIcon->SetSprite(reward.m_Sprite);
  m_ChanceText->SetText(reward.m_Desc);
}

// ---------------------------------------------------------------------------
// Opening

void ChestView::OnChestButton(int index) {
  // The first opening needs no ad, nor does any opening without the publisher root. Otherwise the
  // index is stored, since the chest opens only in the ad's callback.
  if (m_StepIndex == 0 || !QLManager::instance) {
    OpenChest(index);
    return;
  }
  m_SelectedIndex = index;
  RequestAdOpening();
}

// The chest stays closed unless the ad was watched to its reward. The
// completion may come after the screen is gone.
void ChestView::RequestAdOpening() {
  Ref<ChestView> self(this);
  const bool shown = QLManager::instance->adsManager->ShowRewarded([self](bool watched) {
    if (watched && self) self->OpenChest(self->m_SelectedIndex);
  });
  if (!shown) NoticeView::TellNoVideo();
}

void ChestView::OpenChest(int index) {
  if (m_StepIndex >= static_cast<int>(m_Rewards.size())) return;  // no prize was handed over
  // Locked until OnRewardEarnt: another opening during the grant would replace m_SelectedReward,
  // which OnChestOpened still needs.
  SetButtonsInteractable(false);
  // Set before the chest opens, since without a chest OnChestOpened is called directly, within
  // this method.
  m_Granting = true;
  // Prizes go by order of opening, not by chest: if chest 2 is opened first, it gives prize 0.
  m_SelectedReward = m_Rewards[m_StepIndex];
  // With no living chest at this index the prize is still granted, just without the opening.
  if (index < static_cast<int>(m_Chests.size()) && m_Chests[index])
    m_Chests[index]->Open(m_SelectedReward->m_Sprite, m_SelectedReward->m_Desc, [this] { OnChestOpened(); });
  else
    OnChestOpened();
  m_Buttons[index]->GetGameObject().SetActive(false);
  ++m_StepIndex;
  // After the third of three openings no button is left, so the leave button's caption changes.
  if (m_StepIndex == static_cast<int>(m_Buttons.size())) m_ContinueText->SetText(c_ContinueLabel);
}

void ChestView::OnChestOpened() {
  m_SelectedReward->Earn([this] { OnRewardEarnt(); });
}

void ChestView::OnRewardEarnt() {
  // Cleared before anything else, so a later tap on the leave button leaves at once. If a tap came
  // during the grant, the departure happens here and the buttons stay locked.
  m_Granting = false;
  if (m_LeaveAfterGrant) {
    Leave();
    return;
  }
  SetButtonsVideoMode(true);
  // This also unlocks the buttons of opened chests, but those were deactivated in OpenChest and
  // stay out of reach.
  SetButtonsInteractable(true);
}

void ChestView::SetButtonsInteractable(bool interactable) {
  for (ChestButton* button : m_Buttons) button->SetInteractable(interactable);
}

void ChestView::SetButtonsVideoMode(bool videoMode) {
  for (ChestButton* button : m_Buttons) button->SetVideoMode(videoMode);
}

// ---------------------------------------------------------------------------
// Leaving

// Loading the next level now would destroy the chest or the coin burst that
// is about to credit the prize.
void ChestView::OnNoThanksButton() {
  if (!m_Granting) {
    Leave();
    return;
  }
  // OnRewardEarnt reads this flag once the prize is credited and leaves then; the button is locked
  // meanwhile because the request is already noted.
  m_LeaveAfterGrant = true;
  m_NoThanksButton->SetInteractable(false);
}

void ChestView::Leave() {
  m_LeaveAfterGrant = false;
  World::Current().LoadScene(c_NextScene);
}

}  // namespace straddle
