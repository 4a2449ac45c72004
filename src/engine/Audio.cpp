/*
 * Decodes WAV files into shared 16-bit clips and lets a component play them through the current
 * AudioOutput. Load resolves an asset path, then reuses a live clip or has FromWav parse the file.
 * AudioSource holds the clip and passes starts, stops and changes on to Audio::Output(), which may
 * be null. Whether a source is playing is worked out from the clock and the clip's length, not
 * asked of the output, so the answer is the same without one.
 */
#include "engine/Audio.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

STRADDLE_COMPONENT(AudioSource);

namespace {

std::atomic<std::uint64_t> s_NextClipId{1};

// Assembles little-endian bytes one by one, so neither alignment nor the host's byte order
// matters: 44 AC 00 00 gives 0xAC44, or 44100.
std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  bool found = false;
};

// The samples of a "data" chunk as signed 16-bit.
std::vector<std::int16_t> ToPcm16(const unsigned char* data, std::size_t bytes, int bits) {
  std::vector<std::int16_t> out;
  // 8-bit WAV samples are unsigned with silence at 128, so they are centred and then scaled: 0
  // becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) {
    out.resize(bytes);
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
  } else {
    // The caller has already limited bits to 8 or 16. Halving drops an odd last byte, and stereo
    // samples stay interleaved.
    out.resize(bytes / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
  }
  return out;
}

}  // namespace

// Channels and rate are raised to at least 1, which keeps both usable as divisors.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : m_Name(std::move(name)),
      m_Channels(channels < 1 ? 1 : channels),
      m_SampleRate(sampleRate < 1 ? 1 : sampleRate),
      m_Samples(std::move(samples)),
      m_Id(s_NextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "is not a RIFF/WAVE file";
    return nullptr;
  }
  WavFormat format;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t size = ReadU32(chunk + 4);
    const std::size_t body = at + 8;
    // A chunk that claims more than the file holds is cut to what is there, so a truncated
    // recording still yields its samples. The loop condition keeps body within the file, so the
    // subtraction cannot wrap.
    const std::size_t available = std::min(size, bytes.size() - body);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      // Fields sit at fixed offsets after the 8-byte chunk header: format tag at 8, channels at
      // 10, rate at 12, bits at 22. Tag 1 is plain PCM.
      if (ReadU16(chunk + 8) != 1) {
        error = "is not integer PCM";
        return nullptr;
      }
      format = {ReadU16(chunk + 10), static_cast<int>(ReadU32(chunk + 12)), ReadU16(chunk + 22), true};
      if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        error = "has " + std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
                " bits (expected mono or stereo, 8 or 16 bits)";
        return nullptr;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format.found) {
        error = "has its data before its format";
        return nullptr;
      }
      auto samples = ToPcm16(bytes.data() + body, available, format.bitsPerSample);
      return std::make_shared<AudioClip>(file.stem().string(), format.channels, format.sampleRate, std::move(samples));
    }
    // Unknown chunks are skipped here too. A size of 5 moves on by 6 bytes; without the pad, the
    // next chunk header would be read one byte early.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = "has no data chunk";
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  // Weak entries: a clip lives while a source holds it, and loads once meanwhile.
  static std::map<std::filesystem::path, std::weak_ptr<AudioClip>> s_Cache;
  if (!Assets::HasCurrent()) {
    Log::Error(std::string(path) + ": no assets to load a clip from");
    return nullptr;
  }
  auto file = Assets::Current().Resolve(path, ".wav");
  if (!file) {
    Log::Error(std::string(path) + ": not an allowed asset path");
    return nullptr;
  }
  // Keyed by the resolved file, so "Hit" and "Hit.wav" share an entry. An expired entry falls
  // through and is replaced below; failures are not cached, so each new call tries the file again.
  if (auto it = s_Cache.find(*file); it != s_Cache.end())
    if (auto clip = it->second.lock()) return clip;
  std::string error;
  auto clip = FromWav(*file, error);
  if (!clip) {
    Log::Error(file->string() + ": " + error);
    return nullptr;
  }
  s_Cache[*file] = clip;
  return clip;
}

void AudioSource::Describe(Fields& fields) {
  std::string clip;
  fields.Field("m_Clip", clip);
  // A clip that fails to load has been logged and leaves m_Clip null, which makes Play do nothing.
  if (!clip.empty()) m_Clip = AudioClip::Load(clip);
  float volume = m_Volume, pitch = m_Pitch;
  fields.Field("m_Volume", volume);
  fields.Field("m_Pitch", pitch);
  // Authored values out of range are reported, whereas SetVolume and SetPitch clamp what code
  // passes in.
  if (volume < 0.0f || volume > 1.0f) fields.Fail(fields.Where("m_Volume"), "expected a volume from 0 to 1");
  if (pitch <= 0.0f) fields.Fail(fields.Where("m_Pitch"), "expected a pitch above 0");
  m_Volume = volume;
  m_Pitch = pitch;
  fields.Field("m_Loop", m_Loop);
  fields.Field("m_PlayOnAwake", m_PlayOnAwake);
}

void AudioSource::Awake() {
  if (m_PlayOnAwake) Play();
}

void AudioSource::OnDestroy() {
  m_Playing = false;
  // Called even when nothing is playing, so that the output can drop any reference to this source
  // before it goes away.
  if (AudioOutput* out = Audio::Output()) out->Forget(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Stops while the old clip is still held; the new one waits for an explicit Play.
  Stop();
  m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  m_Volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  NotifyChanged();
}

void AudioSource::SetPitch(float pitch) {
  // The floor keeps pitch above zero, since IsPlaying divides by it.
  m_Pitch = pitch < 0.01f ? 0.01f : pitch;
  NotifyChanged();
}

void AudioSource::SetLoop(bool loop) {
  m_Loop = loop;
  NotifyChanged();
}

void AudioSource::NotifyChanged() const {
  // An idle source needs no update: its current settings go to the output with the next Play.
  if (!IsPlaying()) return;
  if (AudioOutput* out = Audio::Output()) out->Update(*this);
}

void AudioSource::Play() {
  if (!m_Clip) return;
  m_Playing = true;
  // Calling Play again restarts the timing from now, even in mid-clip.
  m_StartedAt = Time::RealTimeExact();
  if (AudioOutput* out = Audio::Output()) out->Play(*this);
}

void AudioSource::Stop() {
  // m_Playing means started and not yet stopped. It stays true after a clip runs out, so ask
  // IsPlaying whether sound is due.
  if (!m_Playing) return;
  m_Playing = false;
  if (AudioOutput* out = Audio::Output()) out->Stop(*this);
}

bool AudioSource::IsPlaying() const {
  if (!m_Playing || !m_Clip) return false;
  if (m_Loop) return true;
  // Higher pitch shortens the run: a Length() of 3 at pitch 1.5 counts as playing for 2.
  return Time::RealTimeExact() - m_StartedAt < static_cast<double>(m_Clip->Length() / m_Pitch);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  // Leaves m_Playing and m_Clip alone, so IsPlaying does not report a one-shot. Volumes multiply:
  // 0.5 on the source with a scale of 0.8 plays at 0.4.
  if (AudioOutput* out = Audio::Output()) out->PlayOneShot(*clip, m_Volume * volumeScale, m_Pitch);
}

}  // namespace engine
