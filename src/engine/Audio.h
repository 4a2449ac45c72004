#pragma once
// Audio: sound clips and the sources that play them.
//
//   AudioClip::Load("Audio/Jump")   PCM from assets/Audio/Jump.wav (8/16-bit,
//                                   mono or stereo), cached while someone holds it
//   AudioSource                     a component: clip, volume, pitch, loop;
//                                   Play / Stop / PlayOneShot / IsPlaying
//   AudioOutput                     what a backend plays sources through; the
//                                   headless backend has none, so sources keep
//                                   their state and stay silent
//
// IsPlaying follows the clip's length in unscaled time (divided by the pitch),
// so a headless run sees the same states a window hears.
//
// Authored (AudioSource):
//   "m_Clip": "Audio/Jump", "m_Volume": 1.0 (0..1), "m_Pitch": 1.0 (> 0),
//   "m_Loop": false, "m_PlayOnAwake": false

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class AudioClip {
public:
  // Interleaved signed 16-bit samples.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  // The clip behind an asset path (".wav" appended), or nullptr with one log line.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Parses a RIFF/WAVE file; nullptr and error set when it is not PCM we play.
  static std::shared_ptr<AudioClip> FromWav(const std::filesystem::path& file, std::string& error);

  const std::string& Name() const { return m_Name; }
  int Channels() const { return m_Channels; }
  int SampleRate() const { return m_SampleRate; }
  const std::vector<std::int16_t>& Samples() const { return m_Samples; }
  int FrameCount() const { return static_cast<int>(m_Samples.size()) / m_Channels; }
  float Length() const { return static_cast<float>(FrameCount()) / static_cast<float>(m_SampleRate); }
  // Unique for the life of the process; outputs key their buffers by it.
  std::uint64_t Id() const { return m_Id; }

private:
  std::string m_Name;
  int m_Channels;
  int m_SampleRate;
  std::vector<std::int16_t> m_Samples;
  std::uint64_t m_Id;
};

class AudioSource;

// One voice-playing device. Calls come from the sources on the main thread.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
  virtual void Play(const AudioSource& source) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  // Volume, pitch or loop changed while playing.
  virtual void Update(const AudioSource& source) = 0;
  virtual void PlayOneShot(const AudioClip& clip, float volume, float pitch) = 0;
  // The source is going away: release whatever it holds.
  virtual void Forget(const AudioSource& source) = 0;
  virtual void SetPaused(bool paused) = 0;
};

class Audio {
public:
  // The backend installs its output for the life of the app; nullptr: silent.
  static void SetOutput(AudioOutput* output) { s_Output = output; }
  static AudioOutput* Output() { return s_Output; }

private:
  static inline AudioOutput* s_Output = nullptr;
};

class AudioSource : public Component {
public:
  void Describe(Fields& fields) override;

  const std::shared_ptr<AudioClip>& Clip() const { return m_Clip; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  float Volume() const { return m_Volume; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  float Pitch() const { return m_Pitch; }
  // At least 0.01 (zero would never end).
  void SetPitch(float pitch);
  bool Loop() const { return m_Loop; }
  void SetLoop(bool loop);

  // From the start; nothing without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // A fire-and-forget copy of clip that does not touch this source's state.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  void Awake() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

private:
  void NotifyChanged() const;

  std::shared_ptr<AudioClip> m_Clip;
  float m_Volume = 1.0f;
  float m_Pitch = 1.0f;
  bool m_Loop = false;
  bool m_PlayOnAwake = false;
  bool m_Playing = false;
  double m_StartedAt = 0.0;  // unscaled seconds
};

}  // namespace engine
