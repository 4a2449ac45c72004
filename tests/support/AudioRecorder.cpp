/*
 * Collects the one-shots requested while a recorder is installed as the audio output, and answers
 * queries from that list in the order of the requests.
 */
#include "support/AudioRecorder.h"

#include <algorithm>

namespace testing_support {

AudioRecorder::AudioRecorder() : m_Previous(engine::Audio::Output()) { engine::Audio::SetOutput(this); }

AudioRecorder::~AudioRecorder() {
  // If another output has been installed since, it is left in place.
  if (engine::Audio::Output() == this) engine::Audio::SetOutput(m_Previous);
}

void AudioRecorder::PlayOneShot(const engine::AudioClip& _Clip, float _Volume, float _Pitch) {
  m_Played.push_back({_Clip.Name(), _Volume, _Pitch});
}

std::vector<std::string> AudioRecorder::Clips() const {
  std::vector<std::string> out;
  for (const PlayedClip& p : m_Played) out.push_back(p.clip);
  return out;
}

int AudioRecorder::Count(const std::string& _Clip) const {
  return static_cast<int>(
      std::count_if(m_Played.begin(), m_Played.end(), [&](const PlayedClip& _P) { return _P.clip == _Clip; }));
}

}  // namespace testing_support
