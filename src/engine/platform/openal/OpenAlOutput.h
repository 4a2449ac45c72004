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
  static std::unique_ptr<OpenAlOutput> Open(const std::string& _Device, std::string& _Why);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  void Play(const AudioSource& _Source) override;
  void Stop(const AudioSource& _Source) override;
  void Update(const AudioSource& _Source) override;
  void PlayOneShot(const AudioClip& _Clip, float _Volume, float _Pitch) override;
  void Forget(const AudioSource& _Source) override;
  void SetPaused(bool _Paused) override;

  const std::string& DeviceName() const { return m_Name; }
  // Voices busy now (sources playing and one-shots not yet reclaimed).
  int ActiveVoices() const;

private:
  OpenAlOutput(ALCdevice* _Device, ALCcontext* _Context, std::string _Name);
  unsigned BufferFor(const AudioClip& _Clip);
  unsigned SourceFor(const AudioSource& _Source);
  void Configure(unsigned _Voice, float _Volume, float _Pitch, bool _Loop) const;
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
