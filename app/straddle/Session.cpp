/*
 * Starts a game on an app that is already built, and turns its state and results into JSON or text
 * for the session runners. StartGame registers what the game scene must contain, applies the
 * command line, stores a requested level and only then loads the scene. The reporting functions
 * just read the store, the world, the managers or a finished result.
 */
#include "Session.h"

#include <cstdio>

#include "engine/App.h"
#include "engine/Time.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "level/SeedManager.h"
#include "player/Player.h"
#include "player/PlayerRagdoll.h"
#include "presentation/FPSDisplayer.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"
#include "rewards/BonusManager.h"
#include "screens/InputRecordView.h"
#include "screens/MainMenuView.h"

namespace straddle {

namespace {

template <class T>
void Require(engine::App& app, const char* what) {
  // The lambda captures nothing: T is fixed by the template argument, so each call registers its
  // own type's check under the name given in what.
  app.RequireInScene(GameManager::c_GameScene, what,
                     [](const engine::World& world) { return world.CountObjectsOfType<T>() > 0; });
}

// The game scene's managers, player, camera and menu: the game reads each of
// them from its first frame on.
void RequireGameScene(engine::App& app) {
  Require<FSMManager>(app, "FSMManager");
  Require<SaveManager>(app, "SaveManager");
  Require<SoundManager>(app, "SoundManager");
  Require<VibrationManager>(app, "VibrationManager");
  Require<GameManager>(app, "GameManager");
  Require<SeedManager>(app, "SeedManager");
  Require<BonusManager>(app, "BonusManager");
  Require<Player>(app, "Player");
  Require<MainCamera>(app, "MainCamera");
  Require<MainMenuView>(app, "MainMenuView");
}

}  // namespace

bool StartGame(engine::App& app, const CommandLine& line) {
  // The requirements are registered before LoadFirstScene, so they are in place when the scene is
  // built.
  RequireGameScene(app);
  InputRecordView::s_Development = line.dev;
  FPSDisplayer::SetEnabledInRuns(line.dev);
  if (line.level) {
    // Must precede the scene load, so the game finds this level in the store. Without a level on
    // the command line the saved one stays.
    app.Store().SetInt(SaveManager::c_LevelSaveKey, *line.level);
    app.Store().Save();
  }
  if (app.LoadFirstScene() && app.ExitCode() == 0) return true;
  // A scene that failed to build has said why.
  if (app.ExitCode() != 0) return false;
  std::fprintf(stderr, "straddle: no scene to start (is %s the asset folder?)\n", line.assets.string().c_str());
  return false;
}

int ExitCodeOf(const engine::App& app, int fallback) { return app.ExitCode() != 0 ? app.ExitCode() : fallback; }

nlohmann::json GameState(App& app) {
  nlohmann::json state = nlohmann::json::object();
  FSMManager* fsm = FSMManager::Instance();
  GameManager* game = GameManager::Instance();
  // Both managers may be null, for instance before a scene is up; the fallbacks keep every key
  // present, with phase NONE, multiplier 1 and level currency 0.
  state["phase"] = fsm ? GamePhaseName(fsm->CurrentPhase()) : "NONE";
  state["level"] = app.Store().GetInt(SaveManager::c_LevelSaveKey, 1);
  state["currency"] = app.Store().GetInt(SaveManager::c_CurrencyKey, 0);
  state["endMultiplier"] = game ? game->GetEndMultiplier() : 1;
  state["levelCurrency"] = game ? game->GetLevelCurrency() : 0;
  state["ragdoll"] = app.GetWorld().CountObjectsOfType<PlayerRagdoll>() > 0;
  state["frames"] = Time::FrameCount();
  return state;
}

std::string LevelResultLine(const AutoPilot::LevelResult& result) {
  std::string kinds;
  for (const std::string& kind : result.elementKinds) kinds += (kinds.empty() ? "" : ",") + kind;
  // Only the fixed part goes through the bounded buffer; the lists are appended as strings and
  // cannot be cut off. Kinds A and B with purchases X and Y end the line in "elements A,B bought
  // X, Y".
  char head[160];
  std::snprintf(head, sizeof(head), "level %d: %s currency %d multiplier x%d frames %ld elements ", result.level,
                GamePhaseName(result.outcome), result.currency, result.endMultiplier, result.frames);
  std::string line = head + (kinds.empty() ? std::string("-") : kinds);
  for (size_t i = 0; i < result.purchases.size(); ++i) line += (i == 0 ? " bought " : ", ") + result.purchases[i];
  return line;
}

}  // namespace straddle
