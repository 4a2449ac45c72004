#pragma once
// HeadlessDriver: the app under a test's, a bot's or a benchmark's hand.
//
//   HeadlessDriver driver({.assetRoot = ..., .storeFile = ...});
//   driver.LoadScene("Game");              now, outside the frame loop
//   driver.Step(60);                       sixty frames of the fixed step
//   driver.PointerDown({540, 400}); driver.Step(); driver.PointerMove(...); ...
//   driver.PressKey(KeyCode::S);           down this frame, up the next
//   driver.FindObjectOfType<Player>();
//
// Input goes through the same queue a window fills, so the game sees a
// scripted finger exactly as it sees a real one.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/platform/headless/HeadlessBackend.h"

namespace engine {

struct HeadlessOptions {
  std::filesystem::path assetRoot = "assets";
  std::filesystem::path storeFile;  // empty: in memory
  double step = 1.0 / 60.0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  Platform platform = Platform::HEADLESS;
  bool loadBuildScenes = true;
};

class HeadlessDriver {
public:
  explicit HeadlessDriver(HeadlessOptions options = {});
  ~HeadlessDriver();

  App& GetApp() { return *m_App; }
  World& GetWorld() { return m_App->GetWorld(); }
  HeadlessBackend& Backend() { return *m_Backend; }

  bool LoadScene(const std::string& name) { return GetWorld().LoadSceneNow(name); }

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Steps until done() holds; false if maxFrames passed first.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  // Down, one frame, up, one frame.
  void Tap(Vector2 position);
  // Down at from, moves over frames frames to to, then up.
  void Drag(Vector2 from, Vector2 to, int frames);
  void PressKey(KeyCode key);
  void SendFocus(bool focused);

  GameObject* Find(std::string_view name) { return GetWorld().Find(name); }
  template <class T>
  T* FindObjectOfType() {
    return GetWorld().FindObjectOfType<T>();
  }

private:
  HeadlessBackend* m_Backend = nullptr;
  std::unique_ptr<App> m_App;
};

}  // namespace engine
