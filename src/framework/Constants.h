#pragma once
// Constants: names shared across the game.

namespace straddle::Constants {

// Folder names of authored data under the asset root.
namespace Data {
inline constexpr const char* s_GameDataPath = "GameData";
inline constexpr const char* s_PatternDataPath = "Patterns";
inline constexpr const char* s_ZoningDataPath = "Zonings";
}  // namespace Data

// A/B-test keys. Nothing in the game depends on them yet.
namespace AB {
inline constexpr const char* c_KeyCamera = "CAMERA";
inline constexpr const char* c_KeySensitivity = "SENSITIVITY";
inline constexpr const char* c_KeyDifficulty = "DIFFICULTY";
}  // namespace AB

}  // namespace straddle::Constants
