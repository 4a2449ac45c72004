/*
 * Reads WAV files into shared 16-bit clips and keeps the play state of sources, passing it on to
 * the installed output when there is one. Clips come through a path-keyed cache, then the parser.
 * A source works out whether it is playing from its start time, clip length and pitch, so the
 * answer does not depend on an output. Methods that change a source update its fields before
 * telling the output, because the output is handed the source itself and can read the new values
 * from it.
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

// WAV numbers are little-endian. Joining them byte by byte works on any host and at any alignment.
std::uint32_t ReadU32(const unsigned char* _P) {
  return static_cast<std::uint32_t>(_P[0]) | (static_cast<std::uint32_t>(_P[1]) << 8) |
         (static_cast<std::uint32_t>(_P[2]) << 16) | (static_cast<std::uint32_t>(_P[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* _P) { return static_cast<std::uint16_t>(_P[0] | (_P[1] << 8)); }

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  bool found = false;
};

// The samples of a "data" chunk as signed 16-bit.
std::vector<std::int16_t> ToPcm16(const unsigned char* _Data, std::size_t _Bytes, int _Bits) {
  std::vector<std::int16_t> out;
  if (_Bits == 8) {
    out.resize(_Bytes);
    // 8-bit WAV samples are unsigned with silence at 128. Centring and scaling maps 0 to -32768,
    // 128 to 0 and 255 to 32512.
    for (std::size_t i = 0; i < _Bytes; ++i) out[i] = static_cast<std::int16_t>((static_cast<int>(_Data[i]) - 128) << 8);
  } else {
    // An odd last byte is dropped: 5 bytes give 2 samples.
    out.resize(_Bytes / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(ReadU16(_Data + 2 * i));
  }
  return out;
}

}  // namespace

// Channels and sample rate are raised to at least 1 because FrameCount and Length divide by them.
AudioClip::AudioClip(std::string _Name, int _Channels, int _SampleRate, std::vector<std::int16_t> _Samples)
    : m_Name(std::move(_Name)),
      m_Channels(_Channels < 1 ? 1 : _Channels),
      m_SampleRate(_SampleRate < 1 ? 1 : _SampleRate),
      m_Samples(std::move(_Samples)),
      m_Id(s_NextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::filesystem::path& _File, std::string& _Error) {
  std::ifstream in(_File, std::ios::binary);
  if (!in) {
    _Error = "cannot be read";
    return nullptr;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    _Error = "is not a RIFF/WAVE file";
    return nullptr;
  }
  WavFormat format;
  std::size_t at = 12;
  // Walks the chunks, each an 8-byte header (4-byte name, 4-byte size) and its body. Unknown
  // chunks are skipped, and the first data chunk ends the walk.
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t size = ReadU32(chunk + 4);
    const std::size_t body = at + 8;
    // The stated size may run past the end of the file. Limiting it to the bytes present lets a
    // truncated file play what it has.
    const std::size_t available = std::min(size, bytes.size() - body);
    // The fields read below end at byte 16 of the body, hence the minimum.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
      if (ReadU16(chunk + 8) != 1) {
        _Error = "is not integer PCM";
        return nullptr;
      }
      format = {ReadU16(chunk + 10), static_cast<int>(ReadU32(chunk + 12)), ReadU16(chunk + 22), true};
      // Checked before any conversion because ToPcm16 treats every depth other than 8 as 16-bit.
      if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
        _Error = "has " + std::to_string(format.channels) + " channels of " + std::to_string(format.bitsPerSample) +
                 " bits (expected mono or stereo, 8 or 16 bits)";
        return nullptr;
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!format.found) {
        _Error = "has its data before its format";
        return nullptr;
      }
      auto samples = ToPcm16(bytes.data() + body, available, format.bitsPerSample);
      return std::make_shared<AudioClip>(_File.stem().string(), format.channels, format.sampleRate, std::move(samples));
    }
    // A body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  _Error = "has no data chunk";
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view _Path) {
  // Weak entries: a clip lives while a source holds it, and loads once meanwhile.
  static std::map<std::filesystem::path, std::weak_ptr<AudioClip>> s_Cache;
  if (!Assets::HasCurrent()) {
    Log::Error(std::string(_Path) + ": no assets to load a clip from");
    return nullptr;
  }
  auto file = Assets::Current().Resolve(_Path, ".wav");
  if (!file) {
    Log::Error(std::string(_Path) + ": not an allowed asset path");
    return nullptr;
  }
  // An expired entry fails to lock and falls through to a fresh load, which replaces it. Failed
  // loads are not remembered, so each call tries the file again.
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

void AudioSource::Describe(Fields& _Fields) {
  std::string clip;
  _Fields.Field("m_Clip", clip);
  // A clip that fails to load leaves the source without one, and Play then does nothing.
  if (!clip.empty()) m_Clip = AudioClip::Load(clip);
  float volume = m_Volume, pitch = m_Pitch;
  _Fields.Field("m_Volume", volume);
  _Fields.Field("m_Pitch", pitch);
  // Authored values outside the range are reported as mistakes, whereas the setters clamp theirs.
  if (volume < 0.0f || volume > 1.0f) _Fields.Fail(_Fields.Where("m_Volume"), "expected a volume from 0 to 1");
  if (pitch <= 0.0f) _Fields.Fail(_Fields.Where("m_Pitch"), "expected a pitch above 0");
  m_Volume = volume;
  m_Pitch = pitch;
  _Fields.Field("m_Loop", m_Loop);
  _Fields.Field("m_PlayOnAwake", m_PlayOnAwake);
}

void AudioSource::Awake() {
  if (m_PlayOnAwake) Play();
}

void AudioSource::OnDestroy() {
  m_Playing = false;
  // Called even when the source is not playing, since an output may still hold something for a
  // stopped source.
  if (AudioOutput* out = Audio::Output()) out->Forget(*this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> _Clip) {
  // Stopping comes first so the output hears of it while the old clip is still set. The new clip
  // waits for a Play call.
  Stop();
  m_Clip = std::move(_Clip);
}

void AudioSource::SetVolume(float _Volume) {
  m_Volume = _Volume < 0.0f ? 0.0f : (_Volume > 1.0f ? 1.0f : _Volume);
  NotifyChanged();
}

void AudioSource::SetPitch(float _Pitch) {
  m_Pitch = _Pitch < 0.01f ? 0.01f : _Pitch;
  NotifyChanged();
}

void AudioSource::SetLoop(bool _Loop) {
  m_Loop = _Loop;
  NotifyChanged();
}

void AudioSource::NotifyChanged() const {
  // Asks IsPlaying rather than the flag, which stays true after a clip has run out.
  if (!IsPlaying()) return;
  if (AudioOutput* out = Audio::Output()) out->Update(*this);
}

void AudioSource::Play() {
  if (!m_Clip) return;
  m_Playing = true;
  // Calling Play again during playback restarts the timing and tells the output once more.
  m_StartedAt = Time::RealTimeExact();
  if (AudioOutput* out = Audio::Output()) out->Play(*this);
}

void AudioSource::Stop() {
  // Tests the flag, not IsPlaying, so a clip that ran out by itself still sends its Stop to the
  // output.
  if (!m_Playing) return;
  m_Playing = false;
  if (AudioOutput* out = Audio::Output()) out->Stop(*this);
}

bool AudioSource::IsPlaying() const {
  if (!m_Playing || !m_Clip) return false;
  if (m_Loop) return true;
  // A 2 second clip at pitch 2 counts as playing for 1 second. The current pitch applies to the
  // whole time since the start, so changing it midway moves the end.
  return Time::RealTimeExact() - m_StartedAt < static_cast<double>(m_Clip->Length() / m_Pitch);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& _Clip, float _VolumeScale) {
  if (!_Clip) return;
  // The output gets the clip and plain numbers, not the source. A source volume of 0.5 with a
  // scale of 0.5 plays at 0.25.
  if (AudioOutput* out = Audio::Output()) out->PlayOneShot(*_Clip, m_Volume * _VolumeScale, m_Pitch);
}

}  // namespace engine
