#pragma once
// SuccessView: what a won level earned, and the way on.
//
//   Show()                reads the level's currency and end multiplier; the
//                         reward is their product. With a multiplier of 2 or
//                         more the badge grows in and the counter climbs from
//                         the level's currency to the reward (MultiplyReward).
//                         A level that earned nothing shows no counter and
//                         no tripling button, only "CONTINUE".
//   OnRewardButton()      a watched rewarded ad triples the reward and hands
//                         it out through the reward pop-up
//   ClaimReward()         the pop-up's claim: the reward arrives with the
//                         currency burst
//   OnContinueButton()    credits the reward unless a claim already did,
//                         offers an interstitial and finishes the level
//
// The level's reward is credited once: after a claim continue credits
// nothing more, and a continue pressed while the claim's coins are still
// flying waits for them before it leaves (a scene load would lose them).

#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/View.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace straddle {

class GameManager;

class SuccessView : public View<SuccessView> {
public:
  static constexpr const char* c_ContinueText = "CONTINUE";
  static constexpr int c_RewardedFactor = 3;
  static constexpr float c_BadgeWait = 0.25f;  // seconds before and after the badge grows
  static constexpr float c_BadgeSpeed = 2.0f;  // share of the grow or shrink per second
  static constexpr float c_BadgeMinScale = 0.01f;

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  void OnContinueButton();
  void OnRewardButton();
  void ClaimReward();
  Routine MultiplyReward();

  // The reward has been credited (by continue or by a finished claim).
  bool IsRewardCredited() const { return m_RewardCredited; }

  // --- Authored ---
  GameObject* m_Container = nullptr;  // the reward counter and the tripling button
  Text* m_Reward = nullptr;
  Button* m_ContinueButton = nullptr;
  Text* m_ContinueLabel = nullptr;
  Text* m_Multiplier = nullptr;  // the multiplier badge
  // Optional: the dark plate the badge sits on, shown with it.
  GameObject* m_MultiplierPlate = nullptr;
  Button* m_RewardButton = nullptr;   // the tripling button
  float m_RewardRiseDuration = 1.0f;  // seconds
  AnimationCurve m_RewardRiseCurve;   // 0 at the start, 1 at the end

  // --- Run time ---
  int m_LevelReward = 0;
  int m_EndMultiplier = 1;
  int m_FinalReward = 0;
  GameManager* m_GameManager = nullptr;

private:
  void OnRewardedAd(bool watched);
  void ShowContinueLabel();
  void OnClaimEnded();
  // Offers an interstitial and finishes the level.
  void LeaveLevel();
  void SetBadgeScale(float scale);
  void ShowBadge(bool shown);

  bool m_RewardCredited = false;
  bool m_ClaimInFlight = false;
  bool m_LeaveAfterClaim = false;
};

}  // namespace straddle
