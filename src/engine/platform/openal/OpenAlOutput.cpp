/*
 * Plays clips through one OpenAL device and context. Clips become buffers cached by id. An
 * AudioSource keeps its own voice, cached by address, until Forget, while one-shots get temporary
 * voices that are reclaimed when a later one-shot is asked for. Open makes the context current
 * before the object exists, since al calls act on the current context. Because the voice map holds
 * addresses, Forget must run before a source's memory is reused.
 */
#include "engine/platform/openal/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>

namespace engine::openal {
namespace {

// Limits one-shots alone; the voices of AudioSources are not counted against it.
constexpr size_t c_MaxOneShots = 32;

// Paused counts as playing, or ReclaimOneShots would delete voices that SetPaused means to resume.
// The preset state is the answer if the query fails.
bool IsPlaying(ALuint voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Whether anything could play sound here. Asking OpenAL on a machine with no
// sound card and no sound server makes ALSA print a screenful of errors.
bool SoundCouldWork() {
#ifdef __linux__
  namespace fs = std::filesystem;
  // Taking an error code makes a missing path count as absent instead of throwing.
  std::error_code error;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    if (fs::exists(fs::path(runtime) / "pulse/native", error) || fs::exists(fs::path(runtime) / "pipewire-0", error))
      return true;
  // An unreadable directory gives an empty loop. ALSA's PCM nodes have names such as pcmC0D0p;
  // control or timer nodes alone are not enough.
  for (const auto& entry : fs::directory_iterator("/dev/snd", error))
    if (entry.path().filename().string().starts_with("pcm")) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const std::string& deviceIn, std::string& why) {
  // A device asked for by name skips the probe and is left to alcOpenDevice to accept or refuse.
  if (deviceIn.empty() && !SoundCouldWork()) {
    why = "no sound card or sound server";
    return nullptr;
  }
#ifndef _WIN32
  // OpenAL's own log would repeat the one line the caller prints.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
#endif
  ALCdevice* device = alcOpenDevice(deviceIn.empty() ? nullptr : deviceIn.c_str());
  if (!device) {
    why = deviceIn.empty() ? "no default sound device" : "no sound device named '" + deviceIn + "'";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    // The context goes first: a device that still has one does not close.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    why = "the sound device refused a context";
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(device, context, name ? name : "default"));
}

OpenAlOutput::OpenAlOutput(ALCdevice* deviceIn, ALCcontext* context, std::string name)
    : m_Device(deviceIn), m_Context(context), m_Name(std::move(name)) {}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, and both need
// the current context. Then the context is released and destroyed before its device closes.
OpenAlOutput::~OpenAlOutput() {
  for (auto& [source, voice] : m_Sources) alDeleteSources(1, &voice);
  for (ALuint voice : m_OneShots) alDeleteSources(1, &voice);
  for (auto& [id, buffer] : m_Buffers) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m_Context);
  alcCloseDevice(m_Device);
}

// Uploaded once per id, so samples changed under the same id would not be heard. The size passed
// is in bytes: 1000 samples make 2000. OpenAL copies the data, so the clip need not outlive the
// call.
unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
  if (auto it = m_Buffers.find(clip.Id()); it != m_Buffers.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = clip.Samples();
  alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
  m_Buffers.emplace(clip.Id(), buffer);
  return buffer;
}

unsigned OpenAlOutput::SourceFor(const AudioSource& source) {
  if (auto it = m_Sources.find(&source); it != m_Sources.end()) return it->second;
  ALuint voice = 0;
  alGenSources(1, &voice);
  m_Sources.emplace(&source, voice);
  return voice;
}

// Update also calls this on a voice that is already sounding, so new values are heard without a
// restart.
void OpenAlOutput::Configure(unsigned voice, float volume, float pitch, bool loop) const {
  alSourcef(voice, AL_GAIN, volume);
  alSourcef(voice, AL_PITCH, pitch);
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Game sounds are not placed in space: every voice plays at the listener.
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
}

void OpenAlOutput::Play(const AudioSource& source) {
  if (!source.Clip()) return;
  const ALuint voice = SourceFor(source);
  // OpenAL rejects a new buffer on a playing or paused source, so the voice stops first. This also
  // makes a repeated Play start from the beginning.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(*source.Clip())));
  Configure(voice, source.Volume(), source.Pitch(), source.Loop());
  alSourcePlay(voice);
}

void OpenAlOutput::Stop(const AudioSource& source) {
  // Looks up rather than calling SourceFor, so a source that never played gets no voice made for
  // it.
  if (auto it = m_Sources.find(&source); it != m_Sources.end()) alSourceStop(it->second);
}

void OpenAlOutput::Update(const AudioSource& source) {
  if (auto it = m_Sources.find(&source); it != m_Sources.end())
    Configure(it->second, source.Volume(), source.Pitch(), source.Loop());
}

void OpenAlOutput::Forget(const AudioSource& source) {
  auto it = m_Sources.find(&source);
  if (it == m_Sources.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  m_Sources.erase(it);
}

void OpenAlOutput::ReclaimOneShots() {
  // The last voice fills the freed slot, so the index stays put to test it next: with A done and
  // B, C playing, A, B, C becomes C, B and C is looked at.
  for (size_t i = 0; i < m_OneShots.size();) {
    if (IsPlaying(m_OneShots[i])) {
      ++i;
      continue;
    }
    alDeleteSources(1, &m_OneShots[i]);
    m_OneShots[i] = m_OneShots.back();
    m_OneShots.pop_back();
  }
}

void OpenAlOutput::PlayOneShot(const AudioClip& clip, float volume, float pitch) {
  // Finished voices are freed first so that they do not count towards the limit.
  ReclaimOneShots();
  // A burst of one-shots beyond the pool drops the newest rather than cutting others.
  if (m_OneShots.size() >= c_MaxOneShots) return;
  ALuint voice = 0;
  alGenSources(1, &voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
  Configure(voice, volume, pitch, false);
  alSourcePlay(voice);
  m_OneShots.push_back(voice);
}

void OpenAlOutput::SetPaused(bool paused) {
  // Remembers just the voices it paused itself, so resuming does not restart one that had already
  // stopped. Playing a paused voice continues from where it was.
  if (paused) {
    m_PausedVoices.clear();
    auto pause = [&](ALuint voice) {
      ALint state = AL_STOPPED;
      alGetSourcei(voice, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) return;
      alSourcePause(voice);
      m_PausedVoices.push_back(voice);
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
