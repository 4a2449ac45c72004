#pragma once
// OpenAlOutput: AudioSources heard through OpenAL Soft.
//
//   Open(device)   the default device ("") or one by name; nullptr and the
//                  reason when there is none, and the game plays silently
// Each source gets one OpenAL source while it lives; a clip is uploaded once
// per device. One-shots take a voice from a small pool and give it back when done.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/alc.h>

#include "engine/Audio.h"

namespace engine::openal {

class OpenAlOutput : public AudioOutput {
public:
  static std::unique_ptr<OpenAlOutput> Open(const std::string& device, std::string& why);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  void Play(const AudioSource& source) override;
  void Stop(const AudioSource& source) override;
  void Update(const AudioSource& source) override;
  void PlayOneShot(const AudioClip& clip, float volume, float pitch) override;
  void Forget(const AudioSource& source) override;
  void SetPaused(bool paused) override;

  const std::string& DeviceName() const { return m_Name; }
  // Voices busy now (sources playing and one-shots not yet reclaimed).
  int ActiveVoices() const;

private:
  OpenAlOutput(ALCdevice* device, ALCcontext* context, std::string name);
  unsigned BufferFor(const AudioClip& clip);
  unsigned SourceFor(const AudioSource& source);
  void Configure(unsigned voice, float volume, float pitch, bool loop) const;
  void ReclaimOneShots();

  ALCdevice* m_Device;
  ALCcontext* m_Context;
  std::string m_Name;
  std::unordered_map<std::uint64_t, unsigned> m_Buffers;  // by clip id
  std::unordered_map<const AudioSource*, unsigned> m_Sources;
  std::vector<unsigned> m_OneShots;
  std::vector<unsigned> m_PausedVoices;
};

}  // namespace engine::openal
