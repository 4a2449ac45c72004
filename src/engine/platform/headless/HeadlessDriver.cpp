/*
 * Builds an app around a headless backend and runs it frame by frame under scripted input.
 * Pointer, key and focus calls only append to the backend's script, so they take effect when a
 * frame next runs; Tap, Drag and PressKey run those frames themselves. The app owns the backend,
 * and the driver keeps a plain pointer to it.
 */
#include "engine/platform/headless/HeadlessDriver.h"

#include <cmath>

namespace engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions _Options) {
  Screen::SetSize(_Options.screenWidth, _Options.screenHeight);
  auto backend = std::make_unique<HeadlessBackend>(_Options.step, _Options.platform);
  // Taken before the move below, which leaves the local pointer empty.
  m_Backend = backend.get();
  AppConfig config;
  config.assetRoot = _Options.assetRoot;
  config.storeFile = _Options.storeFile;
  config.loadBuildScenes = _Options.loadBuildScenes;
  m_App = std::make_unique<App>(config, std::move(backend));
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::Step(int _Frames) {
  for (int i = 0; i < _Frames; ++i) m_App->RunFrame();
}

void HeadlessDriver::StepSeconds(double _Seconds) {
  // Rounds up to whole frames: with a step of 1/60, 0.02 seconds is 1.2 steps and runs 2 frames.
  // The small subtraction stops rounding error just above 60 from giving 61.
  Step(static_cast<int>(std::ceil(_Seconds / m_Backend->Step() - 1e-9)));
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& _Done, int _MaxFrames) {
  for (int i = 0; i < _MaxFrames; ++i) {
    if (_Done()) return true;
    m_App->RunFrame();
  }
  // The last frame may have met the condition, so test once more.
  return _Done();
}

void HeadlessDriver::PointerDown(Vector2 _Position) { m_Backend->Script({InputEvent::Type::POINTER_DOWN, _Position}); }
void HeadlessDriver::PointerMove(Vector2 _Position) { m_Backend->Script({InputEvent::Type::POINTER_MOVE, _Position}); }
void HeadlessDriver::PointerUp(Vector2 _Position) { m_Backend->Script({InputEvent::Type::POINTER_UP, _Position}); }

void HeadlessDriver::Tap(Vector2 _Position) {
  PointerDown(_Position);
  Step();
  PointerUp(_Position);
  Step();
}

void HeadlessDriver::Drag(Vector2 _From, Vector2 _To, int _Frames) {
  PointerDown(_From);
  Step();
  // At least one move, which also keeps the division below off zero. With 4 frames the moves land
  // at 1/4, 1/2, 3/4 and the end.
  int frames = _Frames < 1 ? 1 : _Frames;
  for (int i = 1; i <= frames; ++i) {
    PointerMove(_From + (_To - _From) * (static_cast<float>(i) / static_cast<float>(frames)));
    Step();
  }
  PointerUp(_To);
  Step();
}

void HeadlessDriver::PressKey(KeyCode _Key) {
  m_Backend->Script({InputEvent::Type::KEY_DOWN, {}, _Key});
  Step();
  m_Backend->Script({InputEvent::Type::KEY_UP, {}, _Key});
  Step();
}

void HeadlessDriver::SendFocus(bool _Focused) {
  m_Backend->Script({_Focused ? InputEvent::Type::FOCUS_GAINED : InputEvent::Type::FOCUS_LOST});
}

}  // namespace engine
