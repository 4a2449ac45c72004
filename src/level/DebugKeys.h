#pragma once
// DebugKeys: the development keys during any phase. R reloads the level, S
// wins it, Space adds GameManager::c_DebugCurrency currency, Right Arrow
// skips to the next level.

namespace straddle {

class GameManager;

class DebugKeys {
public:
  explicit DebugKeys(GameManager& level) : m_Level(level) {}

  void Update();

private:
  GameManager& m_Level;
};

}  // namespace straddle
