#pragma once
// GamePhase: the phases of one game scene. The values are stored and logged.

#include <cstdint>

namespace straddle {

enum class GamePhase : std::int32_t {
  MAIN_MENU = 0,
  SHOP = 1,
  GAME = 2,
  SUCCESS = 3,
  FAILURE = 4,
  CHEST = 5,
};

inline const char* GamePhaseName(GamePhase phase) {
  switch (phase) {
    case GamePhase::MAIN_MENU: return "MAIN_MENU";
    case GamePhase::SHOP: return "SHOP";
    case GamePhase::GAME: return "GAME";
    case GamePhase::SUCCESS: return "SUCCESS";
    case GamePhase::FAILURE: return "FAILURE";
    case GamePhase::CHEST: return "CHEST";
  }
  return "UNKNOWN";
}

}  // namespace straddle
