#pragma once
// Time: the frame clock every component reads.
//
//   DeltaTime / Time          scaled game time (stands still at time scale 0)
//   UnscaledDeltaTime / RealTime   real time, untouched by the time scale
//   TimeScale / SetTimeScale  0 freezes every routine that waits in game time
//   FrameCount                frames begun since the app started
//   TargetFrameRate           what a windowed backend paces itself to
//
// Headless runs advance by a fixed step, so the same input gives the same
// frames; a window advances by the real clock, clamped so a stall does not
// throw the game forward.

namespace engine {

struct TimeState {
  double deltaTime = 0.0;
  double unscaledDeltaTime = 0.0;
  double time = 0.0;
  double realTime = 0.0;
  float timeScale = 1.0f;
  long frameCount = 0;
  int targetFrameRate = -1;
};

class Time {
public:
  static float DeltaTime() { return static_cast<float>(s_State.deltaTime); }
  static float UnscaledDeltaTime() { return static_cast<float>(s_State.unscaledDeltaTime); }
  // Scaled seconds since start ("time" in game logic).
  static float TimeSinceStart() { return static_cast<float>(s_State.time); }
  // Unscaled seconds since start.
  static float RealTime() { return static_cast<float>(s_State.realTime); }
  static double TimeExact() { return s_State.time; }
  static double RealTimeExact() { return s_State.realTime; }

  static float TimeScale() { return s_State.timeScale; }
  static void SetTimeScale(float scale) { s_State.timeScale = scale < 0.0f ? 0.0f : scale; }

  static long FrameCount() { return s_State.frameCount; }
  static int TargetFrameRate() { return s_State.targetFrameRate; }
  static void SetTargetFrameRate(int fps) { s_State.targetFrameRate = fps; }

  // The longest real frame a window may report; longer stalls are cut to it.
  static constexpr double c_MaxFrameDelta = 1.0 / 10.0;

  // Frame-loop side: start a frame that lasted unscaledDelta real seconds.
  static void BeginFrame(double unscaledDelta);
  static void Reset();

private:
  static TimeState s_State;
};

}  // namespace engine
