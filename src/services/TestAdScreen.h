#pragma once
// TestAdScreen: the full-screen ad of the test mediation network, a screen of
// our own UI drawn over everything: a title, a countdown and a close button;
// a tap anywhere else is a click on the ad.
//
// The countdown runs in real time. A rewarded ad pays when it reaches 0 and
// may be closed at any time (closing early forfeits the reward). Without a
// finger (headless runs) the settings close it: at once with closeEarly, when
// the countdown ends with watchToEnd.

#include "engine/Component.h"
#include "framework/Straddle.h"
#include "services/MediationSdk.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace straddle {

class TestAdScreen : public Component {
public:
  static constexpr int c_SortOrder = 1000;  // above every screen of the game

  void Open(MediationSdk& sdk, AdFormat format, const MediationSettings& settings);
  void Update() override;

  // What a finger does.
  void Close();
  void Click();

  float Remaining() const { return m_Remaining; }
  bool IsRewarded() const { return m_Format == AdFormat::REWARDED; }
  Button* CloseButton() const { return m_CloseButton; }

private:
  void Build();
  void ShowCountdown();

  MediationSdk* m_Sdk = nullptr;  // outlives the screen: it destroys it
  AdFormat m_Format = AdFormat::INTERSTITIAL;
  float m_Remaining = 0.0f;
  bool m_CloseEarly = false;
  bool m_WatchToEnd = true;
  bool m_Ended = false;
  bool m_Closed = false;
  Text* m_Countdown = nullptr;
  Button* m_CloseButton = nullptr;
};

}  // namespace straddle
