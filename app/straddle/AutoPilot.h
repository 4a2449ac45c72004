#pragma once
// AutoPilot: the bot of headless runs. It plays through the same touch path
// as a finger: it presses, drags and lifts the scripted pointer, and the
// game's input hub, swipe controller and player do the rest.
//
//   menu       declines the bonus choice when it is up, then taps the
//              tap-to-play screen
//   play       holds the finger and drags it so that the right foot is over
//              the middle of the nearest tile of the element being jumped to
//              (with --miss: just beyond the row's outer edge)
//   end        after a win or a loss, reports the level and, while levels
//              remain, taps the success screen's continue button or the
//              failure screen's try-again button
//   chest      opens the free chest, waits for its prize, then leaves
//   ads        while an interstitial or rewarded ad is on screen, waits
//
// With a stop multiplier (--bot-multiplier M) the bot plays like a player
// who reaches about xM: in the end ride it steers into the obstacle that
// would carry it past M; and it spends like one: whenever the menu's shop
// badge says a skin is affordable it opens the shop and buys through the
// buy button, a common skin when it can, else a rare one, then closes it.
//
// Steering is closed-loop: each frame the drag is proportional to the
// remaining error, and the pixels-to-foot ratio is learned from what the
// drags did to the stance (the foot's offset from the body, which only a
// drag changes), so the bot needs no knowledge of the input sensitivity.

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "framework/GamePhase.h"
#include "framework/View.h"

namespace engine {
class App;
class Button;
class Component;
class HeadlessDriver;
}  // namespace engine

namespace straddle {

class Player;

class AutoPilot {
public:
  struct LevelResult {
    int level = 0;
    GamePhase outcome = GamePhase::MAIN_MENU;
    int currency = 0;  // stored balance at the end of the level
    int endMultiplier = 1;
    long frames = 0;                        // frames the level took, scene load to result
    std::vector<std::string> elementKinds;  // class names of the elements met, in first-met order
    std::vector<std::string> purchases;     // skins bought in this level's menu: "COMMON 300 Lime"
  };
  struct Options {
    bool miss = false;
    int stopMultiplier = 0;  // 0: ride through; else stop the end ride at about this multiplier and shop
  };
  using ResultCallback = std::function<void(const LevelResult&)>;
  // Hands an event to the backend, which delivers it at the next frame's
  // poll through the same queue as a real finger's.
  using Hand = std::function<void(const engine::InputEvent&)>;

  AutoPilot(engine::App& app, Hand hand, Options options, ResultCallback onResult);
  // The hand of a headless run: the driver's scripted pointer.
  AutoPilot(engine::HeadlessDriver& driver, bool miss, ResultCallback onResult);
  AutoPilot(engine::HeadlessDriver& driver, Options options, ResultCallback onResult);

  // Plays until levels levels have ended or maxFrames frames passed.
  // Returns the number of levels that ended.
  int Play(int levels, long maxFrames);
  // Called after every frame the bot plays (a recording folds it in).
  void SetAfterFrame(std::function<void()> afterFrame) { m_AfterFrame = std::move(afterFrame); }

  // The same, one frame at a time, for a host that owns the frame loop (a
  // browser page): Begin once, then Frame instead of App::RunFrame until
  // LevelsEnded reaches the levels asked for, then Finish.
  void Begin(int levels);
  void Frame();
  void Finish();
  int LevelsEnded() const { return m_LevelsEnded; }

private:
  void BeforeFrame();
  // Down, one frame, up, one frame.
  void Tap(engine::Vector2 at);
  void OnMenu();
  void OnGame(Player& player);
  // What the last drag did to the stance (the right foot's x from the body)
  // refines the pixels-to-units ratio.
  void LearnDragRatio(const Player& player, float stance);
  void OnResult(GamePhase phase);
  void OnChest();
  // The shop: buy what the balance allows, then close. False when the menu
  // has no purchase to offer (or the bot does not shop).
  bool OpenShopForAPurchase();
  void OnShop();
  // The end ride has reached the largest multiplier not above the stop one.
  bool StopsRideHere(const Player& player) const;
  void Tap(const engine::Component* target);
  // Taps button where it is on screen once screen is up and steady.
  template <class T>
  void PressResultButton(const View<T>& screen, engine::Button* button);
  // The world x the right foot should reach for the element in play, or
  // false when there is nothing to steer for.
  bool SteeringTarget(Player& player, float& targetX) const;
  void NoteElement(const Player& player);
  void Press(engine::Vector2 at);
  void Release();

  engine::App& m_App;
  Hand m_Hand;
  bool m_Miss;
  int m_StopMultiplier = 0;
  ResultCallback m_OnResult;
  bool m_ShopVisited = false;  // the shop was opened from this level's menu
  bool m_BuyPending = false;   // a buy tap whose pick has not ended yet
  std::string m_PendingPurchase;
  std::vector<std::string> m_Purchases;
  std::function<void()> m_AfterFrame;

  int m_LevelsEnded = 0;
  int m_LevelsWanted = 1;
  long m_LevelStartFrame = 0;
  long m_PhaseFrames = 0;  // frames spent in the current phase
  GamePhase m_LastPhase = GamePhase::MAIN_MENU;
  bool m_Reported = false;
  std::vector<std::string> m_ElementKinds;
  const void* m_LastElement = nullptr;

  bool m_Pressed = false;
  engine::Vector2 m_Pointer{0.0f};
  float m_LastStance = 0.0f;
  float m_LastDrag = 0.0f;     // this frame's drag; 0 when the bot did not steer
  float m_StanceMoved = 0.0f;  // stance change and drag pixels, summed over the drags learnt from
  float m_Dragged = 0.0f;
  float m_UnitsPerPixel = 0.0f;  // learned; 0 until the first drag showed an effect
};

}  // namespace straddle
