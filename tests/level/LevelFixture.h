#pragma once
// A level built from small pattern templates in a temporary asset folder.
//
// Groups "A", "B" and "C" hold two patterns each ("A0", "A1", ...), one unit
// long with one element; the fixed first, safe and end patterns are "First",
// "Safe" (ten units) and "End". The target length is 10.5 at every level
// unless a test changes the authored fields before the first Load.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "elements/PatternElement.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/GameManager.h"
#include "support/TempDir.h"

namespace level_test {

using namespace straddle;

// An element that draws from the shared generator when created, as pickups
// and moving tiles do.
class MarkerElement : public PatternElement {
public:
  void Awake() override;
  float m_Draw = 0.0f;
};

class LevelFixture : public ::testing::Test {
protected:
  LevelFixture();

  // A pattern with one element per entry of elementYs (local heights).
  void WritePattern(const std::string& path, Vector2Int range, float length, std::vector<float> elementYs = {0.0f});
  void WriteProgression(const nlohmann::json& steps);
  void SetBonus(const std::string& key, int count);

  // Loads the game scene at level; the first call starts the app.
  GameManager& Load(int level, const std::string& lastPattern = "");
  // Loads the scene again with whatever the store now holds.
  GameManager& Reload();
  // A new app (and an empty store) at the next Load, which re-reads m_GameManagerFields.
  void Restart() { m_Driver.reset(); }
  // The names of the created patterns, in creation order.
  std::vector<std::string> PlacedPatterns() const;
  // Only the patterns drawn from the groups (first letter A, B or C).
  std::vector<std::string> RandomPatterns() const;

  HeadlessDriver& driver() { return *m_Driver; }
  World& world() { return m_Driver->GetWorld(); }
  KeyValueStore& store() { return m_Driver->GetApp().Store(); }
  GameManager& gameManager() { return *GameManager::Instance(); }

  // Copies the authored player (and what it names) into the asset folder and
  // puts it in the scene.
  void UseAuthoredPlayer();

  testing_support::TempDir m_Dir;
  nlohmann::json m_GameManagerFields;
  bool m_WithPlayer = false;
  int m_SceneLoads = 0;

private:
  void Start();
  std::unique_ptr<HeadlessDriver> m_Driver;
};

}  // namespace level_test
