#pragma once
// HeadlessBackend: no window, no clock. Every frame lasts the same fixed
// step and input comes from a script, so runs repeat exactly.

#include <vector>

#include "engine/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
  explicit HeadlessBackend(double step = 1.0 / 60.0, Platform platform = Platform::HEADLESS)
      : m_Step(step), m_Platform(platform) {}

  const char* Name() const override { return "headless"; }
  Platform GetPlatform() const override { return m_Platform; }
  void SetPlatform(Platform platform) { m_Platform = platform; }
  void PollEvents(InputQueue& queue) override;
  double FrameDelta() override { return m_Step; }
  void SetStep(double step) { m_Step = step; }
  double Step() const { return m_Step; }

  // Delivered at the next frame's poll.
  void Script(const InputEvent& event) { m_Script.push_back(event); }
  long FramesRendered() const { return m_Frames; }
  void Present(int targetFrameRate) override {
    (void)targetFrameRate;
    ++m_Frames;
  }

private:
  double m_Step;
  Platform m_Platform;
  std::vector<InputEvent> m_Script;
  long m_Frames = 0;
};

}  // namespace engine
