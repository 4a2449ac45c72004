#pragma once
// Backend: what a platform gives the engine. One per executable: headless
// (tests, bots, benchmarks), sdl (desktop window), web.
//
//   PollEvents    moves the platform's pending input into the queue
//   FrameDelta    real seconds the frame that starts now stands for
//   Render        draws the world (headless: nothing)
//   Present       shows the frame and paces to the target frame rate

#include "engine/Input.h"

namespace engine {

class World;

enum class Platform { HEADLESS = 0, DESKTOP = 1, ANDROID = 2, IOS = 3, WEB = 4 };

class Backend {
public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual Platform GetPlatform() const = 0;
  virtual void PollEvents(InputQueue& queue) = 0;
  virtual double FrameDelta() = 0;
  virtual void Render(World& world) { (void)world; }
  virtual void Present(int targetFrameRate) { (void)targetFrameRate; }
};

}  // namespace engine
