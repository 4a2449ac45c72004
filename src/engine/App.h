#pragma once
// App: the running game. Owns the backend, the world, the assets and the
// store, and runs THE frame (RunFrame), whose order every other module relies on:
//
//   1. input     the backend's events become this frame's pointer and key state
//   2. time      the clock advances (fixed step headless, real clock in a window)
//   3. starts    first-run steps of components created since the last frame
//   4. physics   bodies move and fall, trigger contacts are reported
//   5. ui        pointer events reach buttons and scroll views
//   6. updates   per-frame steps, in creation order
//   7. routines  routine steps and timed calls whose time has come
//   8. late      after-frame steps
//   9. end       deferred destructions, then a pending scene load
//  10. store     this frame's writes are committed
//  11. layout    content-size fitters and layout groups size and place widgets
//  12. render    the backend draws and presents
//
// Scenes come from assets: "Scenes/build.json" lists them in build order
// ({"scenes": ["Preload", "Game"]}), each built from "Scenes/<name>.json".

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Backend.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace engine {

struct AppConfig {
  std::filesystem::path assetRoot = "assets";
  // The save file; empty keeps the store in memory (tests).
  std::filesystem::path storeFile;
  // Register the scenes listed in Scenes/build.json.
  bool loadBuildScenes = true;
};

class App {
public:
  App(AppConfig config, std::unique_ptr<Backend> backend);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static App& Current();
  static bool HasCurrent();

  World& GetWorld() { return *m_World; }
  Assets& GetAssets() { return *m_Assets; }
  KeyValueStore& Store() { return *m_Store; }
  Backend& GetBackend() { return *m_Backend; }
  Platform GetPlatform() const { return m_Backend->GetPlatform(); }

  // What a scene must hold for the game to run in it (its managers, its
  // player): a scene built without one is refused as content that cannot be
  // built, naming the scene's file and what it lacks, before anything in it
  // wakes.
  void RequireInScene(const std::string& scene, std::string what, std::function<bool(const World&)> present);

  // Loads the first scene of the build order now.
  bool LoadFirstScene();
  void RunFrame();
  // Frames until Quit() (or the backend's quit event).
  void Run();
  void Quit() { m_Quitting = true; }
  bool IsQuitting() const { return m_Quitting; }
  // Content the game cannot run without (a scene, the player) failed to build: that was
  // logged; the app quits and the process ends with c_ContentExitCode.
  void FailContent() {
    m_ExitCode = c_ContentExitCode;
    m_Quitting = true;
  }
  static constexpr int c_ContentExitCode = 2;
  int ExitCode() const { return m_ExitCode; }
  bool IsPaused() const { return m_Paused; }

private:
  struct SceneRequirement {
    std::string scene;
    std::string what;
    std::function<bool(const World&)> present;
  };

  void RegisterBuildScenes();
  void CheckSceneRequirements(const std::string& scene) const;
  void HandleAppEvent(const InputEvent& event);

  std::unique_ptr<Backend> m_Backend;
  std::unique_ptr<Assets> m_Assets;
  std::unique_ptr<KeyValueStore> m_Store;
  std::unique_ptr<World> m_World;
  InputQueue m_Queue;
  std::vector<SceneRequirement> m_SceneRequirements;
  bool m_Quitting = false;
  bool m_Paused = false;
  int m_ExitCode = 0;
};

// Application: the questions game code asks of the running app.
class Application {
public:
  static Platform GetPlatform() { return App::Current().GetPlatform(); }
  static bool IsMobilePlatform() { return GetPlatform() == Platform::ANDROID || GetPlatform() == Platform::IOS; }
  static void Quit() { App::Current().Quit(); }
  static void FailContent() { App::Current().FailContent(); }
};

}  // namespace engine
