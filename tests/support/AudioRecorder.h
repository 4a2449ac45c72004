#pragma once
// AudioRecorder: an audio output that keeps the one-shots the sources asked
// for (clip name, volume, pitch). It installs itself for its lifetime and
// puts back whatever was installed before.

#include <string>
#include <vector>

#include "engine/Audio.h"

namespace testing_support {

struct PlayedClip {
  std::string clip;
  float volume;
  float pitch;
};

class AudioRecorder : public engine::AudioOutput {
public:
  AudioRecorder();
  ~AudioRecorder() override;
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;

  void Play(const engine::AudioSource&) override {}
  void Stop(const engine::AudioSource&) override {}
  void Update(const engine::AudioSource&) override {}
  void PlayOneShot(const engine::AudioClip& clip, float volume, float pitch) override;
  void Forget(const engine::AudioSource&) override {}
  void SetPaused(bool) override {}

  const std::vector<PlayedClip>& Played() const { return m_Played; }
  // The clip names, in the order played.
  std::vector<std::string> Clips() const;
  int Count(const std::string& clip) const;
  void Clear() { m_Played.clear(); }

private:
  engine::AudioOutput* m_Previous;
  std::vector<PlayedClip> m_Played;
};

}  // namespace testing_support
