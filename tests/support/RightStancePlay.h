#pragma once
// A generated game level played the way it is meant to be: each frame the
// stance is set to where the current element wants the right foot (from a body
// that lands on the element), within the stance's range, as a swipe would
// leave it. Header-only: only the game's test programs include it.

#include <functional>

#include "elements/PatternElement.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "player/Player.h"
#include "support/PlayerTestAccess.h"

namespace testing_support {

// Loads the game scene at level and steps its first frame.
inline bool LoadGameLevel(engine::HeadlessDriver& driver, int level) {
  driver.GetApp().Store().SetInt("Level", level);
  driver.GetWorld().RegisterScene("Game",
                                  [](engine::World& world) { engine::Template::BuildScene(world, "Scenes/Game"); });
  if (!driver.LoadScene("Game")) return false;
  driver.Step();
  return true;
}

// Starts GAME and plays until SUCCESS or FAILURE (two minutes at most);
// answers the phase it ended in.
inline straddle::GamePhase PlayWithTheRightStance(engine::HeadlessDriver& driver) {
  using namespace straddle;
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::GAME);
  auto ended = [&] { return fsm.CurrentPhase() == GamePhase::SUCCESS || fsm.CurrentPhase() == GamePhase::FAILURE; };
  for (int frame = 0; frame < 60 * 120 && !ended(); ++frame) {
    Player& player = *Player::Instance();
    float footX = 0.0f;
    auto* element = dynamic_cast<PatternElement*>(player.CurrentElement());
    if (element && player.IsInputting() && element->BotFootTarget(player, false, footX)) {
      const float offset = footX - element->GetTransform().Position().x;
      PlayerTestAccess::FootOffset(player) = engine::Mathf::Clamp(
          offset / Player::c_RefScaleFactor, player.m_FootOffsetRange.x, player.m_FootOffsetRange.y);
    }
    driver.Step();
  }
  return fsm.CurrentPhase();
}

}  // namespace testing_support
