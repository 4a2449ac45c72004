#pragma once
// SavedProgress: one line of what the store holds of the player's progress,
// for checks that compare runs (the kill test restarts a killed session and
// compares its first line with the last one the killed run printed):
//
//   saved level 7 currency 240 skins 3 bonuses BigShoes=-,Magnet=2,...
//
// skins counts the unlocked skins of the catalogue; each bonus shows its
// stored count, "-" when none is stored.

#include <string>

namespace engine {
class App;
}

namespace straddle {

std::string SavedProgressLine(engine::App& app);

}  // namespace straddle
