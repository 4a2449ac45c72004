#pragma once
// HapticsRecorder: the headless haptics output. It installs itself for its
// lifetime (putting back whatever was installed before) and keeps every
// preset it was asked to play, in order.
//
//   HapticsRecorder haptics;            installed
//   ... game code plays haptics ...
//   haptics.Played()                    {LIGHT_IMPACT, HEAVY_IMPACT, ...}
//   haptics.Clear()

#include <vector>

#include "engine/Haptics.h"

namespace engine {

class HapticsRecorder : public HapticsOutput {
public:
  HapticsRecorder();
  ~HapticsRecorder() override;
  HapticsRecorder(const HapticsRecorder&) = delete;
  HapticsRecorder& operator=(const HapticsRecorder&) = delete;

  void Play(HapticPreset preset) override { m_Played.push_back(preset); }

  const std::vector<HapticPreset>& Played() const { return m_Played; }
  void Clear() { m_Played.clear(); }

private:
  HapticsOutput* m_Previous;
  std::vector<HapticPreset> m_Played;
};

}  // namespace engine
