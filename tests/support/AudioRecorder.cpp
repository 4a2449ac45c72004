/*
 * Each one-shot the engine plays is appended to a list in playing order, which the queries then
 * read by clip name.
 */
#include "support/AudioRecorder.h"

#include <algorithm>

namespace testing_support {

AudioRecorder::AudioRecorder() : m_Previous(engine::Audio::Output()) { engine::Audio::SetOutput(this); }

AudioRecorder::~AudioRecorder() {
  // If another output has been installed since, it stays; putting the previous one back would cut
  // it off.
  if (engine::Audio::Output() == this) engine::Audio::SetOutput(m_Previous);
}

void AudioRecorder::PlayOneShot(const engine::AudioClip& clip, float volume, float pitch) {
  m_Played.push_back({clip.Name(), volume, pitch});
}

std::vector<std::string> AudioRecorder::Clips() const {
  std::vector<std::string> out;
  for (const PlayedClip& p : m_Played) out.push_back(p.clip);
  return out;
}

int AudioRecorder::Count(const std::string& clip) const {
  return static_cast<int>(
      std::count_if(m_Played.begin(), m_Played.end(), [&](const PlayedClip& p) { return p.clip == clip; }));
}

}  // namespace testing_support
