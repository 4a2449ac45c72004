#pragma once
// ChestView: the chest screen, every third level. Three chests stand in
// front of the camera; the first opening is free, each later one costs a
// rewarded ad (free when the game runs without the publisher layer).
//
// The prizes follow the order of opening, not the chest: m_Rewards[0] for
// the first chest opened, and so on. While a chest opens every button is
// locked; once its prize is granted the remaining ones come back in ad mode.
// A chance panel cycles through the prizes, one every 0.75 s, while the
// screen is up. The leave button loads the next level and grants nothing
// more; tapped while a chest opens or its coins fly, it waits for that prize
// to be credited first. It reads "Continue" once every chest is open.
//
//   SetRewards(list)       the prizes, in opening order; starts the cycle
//   Show / Hide            spawn the chests under the camera / remove them
//   OnChestButton(i)       a chest button was tapped
//   OnNoThanksButton()     the leave button was tapped

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/View.h"
#include "level/IChestDisplay.h"

namespace engine {
class Button;
class Image;
class Template;
class Text;
}  // namespace engine

namespace straddle {

class Chest;
class ChestButton;
class ChestReward;
class MainCamera;

class ChestView : public View<ChestView>, public IChestDisplay {
public:
  static constexpr int c_ChestCount = 3;
  static constexpr float c_ChanceCycleSeconds = 0.75f;
  static constexpr const char* c_ContinueLabel = "Continue";
  static constexpr const char* c_NextScene = "Game";

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;
  void Show() override;
  void Hide() override;

  void SetRewards(std::vector<std::shared_ptr<ChestReward>> rewards) override;
  void OnChestButton(int index);
  void OnNoThanksButton();
  void SetChanceReward(const ChestReward& reward);

  // --- Authored ---
  std::shared_ptr<const Template> m_ChestPrefab;  // a Chest
  std::vector<Vector3> m_ChestOffsets;            // local positions under the camera
  std::vector<Vector3> m_ChestRots;               // local Euler angles, degrees
  std::vector<ChestButton*> m_Buttons;            // one per chest, in chest order
  Button* m_NoThanksButton = nullptr;
  Text* m_ContinueText = nullptr;  // the leave button's label
  Image* m_ChanceIcon = nullptr;
  Text* m_ChanceText = nullptr;

  // --- Run time ---
  MainCamera* m_MainCamera = nullptr;
  std::vector<Ref<Chest>> m_Chests;
  std::vector<std::shared_ptr<ChestReward>> m_Rewards;
  int m_StepIndex = 0;      // chests opened so far
  int m_SelectedIndex = 0;  // the chest waiting for its ad
  std::shared_ptr<ChestReward> m_SelectedReward;
  bool m_Granting = false;         // from an opening until its prize is credited
  bool m_LeaveAfterGrant = false;  // the leave button was tapped meanwhile

private:
  Routine ChanceRewardCoroutine();
  void SpawnChests();
  void DestroyChests();
  // Opens chest index with the next prize, when a prize is left.
  void OpenChest(int index);
  void OnChestOpened();
  void OnRewardEarnt();
  void Leave();
  void SetButtonsInteractable(bool interactable);
  void SetButtonsVideoMode(bool videoMode);
  // A rewarded ad for the chest in m_SelectedIndex.
  void RequestAdOpening();
};

}  // namespace straddle
