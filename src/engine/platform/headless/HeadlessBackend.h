#pragma once
// HeadlessBackend: no window, no clock. Every frame lasts the same fixed
// step and input comes from a script, so runs repeat exactly.

#include <vector>

#include "engine/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
  explicit HeadlessBackend(double _Step = 1.0 / 60.0, Platform _Platform = Platform::HEADLESS)
      : m_Step(_Step), m_Platform(_Platform) {}

  const char* Name() const override { return "headless"; }
  Platform GetPlatform() const override { return m_Platform; }
  void SetPlatform(Platform _Platform) { m_Platform = _Platform; }
  void PollEvents(InputQueue& _Queue) override;
  double FrameDelta() override { return m_Step; }
  void SetStep(double _Step) { m_Step = _Step; }
  double Step() const { return m_Step; }

  // Delivered at the next frame's poll.
  void Script(const InputEvent& _Event) { m_Script.push_back(_Event); }
  long FramesRendered() const { return m_Frames; }
  void Present(int _TargetFrameRate) override {
    (void)_TargetFrameRate;
    ++m_Frames;
  }

private:
  double m_Step;
  Platform m_Platform;
  std::vector<InputEvent> m_Script;
  long m_Frames = 0;
};

}  // namespace engine
