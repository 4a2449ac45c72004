/*
 * Turns the engine's audio calls into work on OpenAL sources and buffers. An AudioSource gets a
 * voice on its first Play and keeps it until Forget, while a one-shot gets a throwaway voice that
 * is reclaimed when a later one-shot starts. Both kinds take their samples from buffers cached by
 * clip id, which stay loaded until the output is destroyed. Open makes the context current, and
 * the other calls rely on that.
 */
#include "engine/platform/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>

namespace engine::openal {
namespace {

constexpr size_t c_MaxOneShots = 32;

// A paused voice counts as playing, so a one-shot held by SetPaused is not reclaimed before it can
// resume.
bool IsPlaying(ALuint _Voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(_Voice, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Whether anything could play sound here. Asking OpenAL on a machine with no
// sound card and no sound server makes ALSA print a screenful of errors.
bool SoundCouldWork() {
#ifdef __linux__
  namespace fs = std::filesystem;
  // The filesystem calls below report through this instead of throwing; a missing /dev/snd simply
  // gives an empty listing.
  std::error_code error;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    if (fs::exists(fs::path(runtime) / "pulse/native", error) || fs::exists(fs::path(runtime) / "pipewire-0", error))
      return true;
  // ALSA names its playback and capture nodes pcm..., so control or timer nodes alone do not count
  // as a sound card.
  for (const auto& entry : fs::directory_iterator("/dev/snd", error))
    if (entry.path().filename().string().starts_with("pcm")) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace

// The check for a sound system runs only for the default device; a device asked for by name is
// tried regardless. On failure _Why holds the reason and whatever was opened so far is closed
// again.
std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& _Device, std::string& _Why) {
  if (_Device.empty() && !SoundCouldWork()) {
    _Why = "no sound card or sound server";
    return nullptr;
  }
#ifndef _WIN32
  // OpenAL's own log would repeat the one line the caller prints.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
  ALCdevice* device = alcOpenDevice(_Device.empty() ? nullptr : _Device.c_str());
  if (!device) {
    _Why = _Device.empty() ? "no default sound device" : "no sound device named '" + _Device + "'";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context may exist and still have failed to become current, so it is destroyed before its
    // device is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    _Why = "the sound device refused a context";
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, name ? name : "default"));
}

OpenAlOutput::OpenAlOutput(ALCdevice* _Device, ALCcontext* _Context, std::string _Name)
    : m_Device(_Device), m_Context(_Context), m_Name(std::move(_Name)) {}

// The order matters: OpenAL will not delete a buffer that is still attached to a source, so voices
// go first. The context is then released before it is destroyed, and the device closes last.
OpenAlOutput::~OpenAlOutput() {
  for (auto& [source, voice] : m_Sources) alDeleteSources(1, &voice);
  for (ALuint voice : m_OneShots) alDeleteSources(1, &voice);
  for (auto& [id, buffer] : m_Buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m_Context);
  alcCloseDevice(m_Device);
}

// Uploads a clip the first time its id is seen and returns the same buffer from then on, so later
// changes to the samples under that id are not heard.
unsigned OpenAlOutput::BufferFor(const AudioClip& _Clip) {
  if (auto it = m_Buffers.find(_Clip.Id()); it != m_Buffers.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = _Clip.Samples();
  // Samples are 16-bit and the size is in bytes: 1000 samples make 2000 bytes. A channel count
  // other than 2 is uploaded as mono.
  alBufferData(buffer, _Clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), _Clip.SampleRate());
  m_Buffers.emplace(_Clip.Id(), buffer);
  return buffer;
}

unsigned OpenAlOutput::SourceFor(const AudioSource& _Source) {
  if (auto it = m_Sources.find(&_Source); it != m_Sources.end()) return it->second;
  ALuint voice = 0;
  alGenSources(1, &voice);
  m_Sources.emplace(&_Source, voice);
  return voice;
}

void OpenAlOutput::Configure(unsigned _Voice, float _Volume, float _Pitch, bool _Loop) const {
  alSourcef(_Voice, AL_GAIN, _Volume);
  alSourcef(_Voice, AL_PITCH, _Pitch);
  alSourcei(_Voice, AL_LOOPING, _Loop ? AL_TRUE : AL_FALSE);
  // Game sounds are not placed in space: every voice plays at the listener.
  alSourcei(_Voice, AL_SOURCE_RELATIVE, AL_TRUE);
}

// Restarts from the beginning if the source is already playing; without a clip it does nothing,
// and a sound already playing goes on.
void OpenAlOutput::Play(const AudioSource& _Source) {
  if (!_Source.Clip()) return;
  const ALuint voice = SourceFor(_Source);
  // OpenAL refuses to change the buffer of a playing or paused source, so stop it first.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(*_Source.Clip())));
  Configure(voice, _Source.Volume(), _Source.Pitch(), _Source.Loop());
  alSourcePlay(voice);
}

void OpenAlOutput::Stop(const AudioSource& _Source) {
  if (auto it = m_Sources.find(&_Source); it != m_Sources.end()) alSourceStop(it->second);
}

// Carries changed volume, pitch and loop over to the voice without restarting it. A source that
// has never played has no voice and is skipped; Play will read its settings.
void OpenAlOutput::Update(const AudioSource& _Source) {
  if (auto it = m_Sources.find(&_Source); it != m_Sources.end())
    Configure(it->second, _Source.Volume(), _Source.Pitch(), _Source.Loop());
}

// Voices are keyed by the address of the AudioSource, so this must run before that object dies; a
// new source at the same address would otherwise inherit the voice.
void OpenAlOutput::Forget(const AudioSource& _Source) {
  auto it = m_Sources.find(&_Source);
  if (it == m_Sources.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  m_Sources.erase(it);
}

void OpenAlOutput::ReclaimOneShots() {
  for (size_t i = 0; i < m_OneShots.size();) {
    if (IsPlaying(m_OneShots[i])) {
      ++i;
      continue;
    }
    alDeleteSources(1, &m_OneShots[i]);
    // Fill the gap with the last voice and shorten the list. The index stays put so that the moved
    // voice is checked too.
    m_OneShots[i] = m_OneShots.back();
    m_OneShots.pop_back();
  }
}

void OpenAlOutput::PlayOneShot(const AudioClip& _Clip, float _Volume, float _Pitch) {
  // Finished voices are given back first, so only those still busy count against the limit.
  ReclaimOneShots();
  // A burst of one-shots beyond the pool drops the newest rather than cutting others.
  if (m_OneShots.size() >= c_MaxOneShots) return;
  ALuint voice = 0;
  alGenSources(1, &voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(_Clip)));
  Configure(voice, _Volume, _Pitch, false);
  alSourcePlay(voice);
  m_OneShots.push_back(voice);
}

void OpenAlOutput::SetPaused(bool _Paused) {
  if (_Paused) {
    m_PausedVoices.clear();
    auto pause = [&](ALuint _Voice) {
      ALint state = AL_STOPPED;
      alGetSourcei(_Voice, AL_SOURCE_STATE, &state);
      // Only voices that are playing are paused and remembered, so resuming does not start ones
      // that had already stopped.
      if (state != AL_PLAYING) return;
      alSourcePause(_Voice);
      m_PausedVoices.push_back(_Voice);
    };
    for (auto& [source, voice] : m_Sources) pause(voice);
    for (ALuint voice : m_OneShots) pause(voice);
  } else {
    for (ALuint voice : m_PausedVoices) alSourcePlay(voice);
    m_PausedVoices.clear();
  }
}

int OpenAlOutput::ActiveVoices() const {
  int count = 0;
  for (const auto& [source, voice] : m_Sources) count += IsPlaying(voice) ? 1 : 0;
  for (ALuint voice : m_OneShots) count += IsPlaying(voice) ? 1 : 0;
  return count;
}

}  // namespace engine::openal
