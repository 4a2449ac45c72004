/*
 * Runs an App on a scripted backend and moves it on by explicit RunFrame calls. Pointer, key and
 * focus calls just append to the backend's script, so nothing reaches the app until a later frame
 * polls. Tap, Drag and PressKey therefore step between their events, which puts down and up in
 * different frames; the single-event calls leave the stepping to the caller.
 */
#include "engine/platform/headless/HeadlessDriver.h"

#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions options) {
  Screen::SetSize(options.screenWidth, options.screenHeight);
  auto backend = std::make_unique<HeadlessBackend>(options.step, options.platform);
  // Kept as a plain pointer because the App takes ownership below; it is valid while m_App lives.
  m_Backend = backend.get();
  AppConfig config;
  config.assetRoot = options.assetRoot;
  config.storeFile = options.storeFile;
  config.loadBuildScenes = options.loadBuildScenes;
  m_App = std::make_unique<App>(config, std::move(backend));
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::Step(int framesIn) {
  for (int i = 0; i < framesIn; ++i) m_App->RunFrame();
}

void HeadlessDriver::StepSeconds(double seconds) {
  // Rounds up to whole frames. The small subtraction absorbs division error: a quotient a hair
  // above 6 stays 6 steps, while 6.5 becomes 7.
  Step(static_cast<int>(std::ceil(seconds / m_Backend->Step() - 1e-9)));
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    m_App->RunFrame();
  }
  // The last frame may have met the condition, so it is checked once more.
  return done();
}

void HeadlessDriver::PointerDown(Vector2 position) { m_Backend->Script({InputEvent::Type::POINTER_DOWN, position}); }
void HeadlessDriver::PointerMove(Vector2 position) { m_Backend->Script({InputEvent::Type::POINTER_MOVE, position}); }
void HeadlessDriver::PointerUp(Vector2 position) { m_Backend->Script({InputEvent::Type::POINTER_UP, position}); }

void HeadlessDriver::Tap(Vector2 position) {
  PointerDown(position);
  Step();
  PointerUp(position);
  Step();
}

void HeadlessDriver::Drag(Vector2 from, Vector2 to, int framesIn) {
  PointerDown(from);
  Step();
  int frames = framesIn < 1 ? 1 : framesIn;
  for (int i = 1; i <= frames; ++i) {
    // With 4 frames the moves land at 1/4, 2/4, 3/4 and the whole way, so the last one is at the
    // end point before the finger lifts.
    PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    Step();
  }
  PointerUp(to);
  Step();
}

void HeadlessDriver::PressKey(KeyCode key) {
  m_Backend->Script({InputEvent::Type::KEY_DOWN, {}, key});
  Step();
  m_Backend->Script({InputEvent::Type::KEY_UP, {}, key});
  Step();
}

void HeadlessDriver::SendFocus(bool focused) {
  m_Backend->Script({focused ? InputEvent::Type::FOCUS_GAINED : InputEvent::Type::FOCUS_LOST});
}

}  // namespace engine
