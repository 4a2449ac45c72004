/*
 * Tests each key separately every frame, so several can act in the same frame.
 */
#include "level/DebugKeys.h"

#include "engine/Input.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"

namespace straddle {

void DebugKeys::Update() {
  if (Input::GetKeyDown(KeyCode::R)) World::Current().LoadScene(GameManager::c_GameScene);
  if (Input::GetKeyDown(KeyCode::S)) m_Level.m_FSMManager->ChangePhase(GamePhase::SUCCESS);
  if (Input::GetKeyDown(KeyCode::SPACE)) m_Level.EarnCurrency(GameManager::c_DebugCurrency, true, nullptr);
  if (Input::GetKeyDown(KeyCode::RIGHT_ARROW)) {
    // Levelled up before the reload, because GameManager::Awake reads the saved level to decide
    // what to generate.
    m_Level.m_SaveManager->LevelUp();
    World::Current().LoadScene(GameManager::c_GameScene);
  }
}

}  // namespace straddle
