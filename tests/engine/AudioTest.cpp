// Audio: WAV clips as files carry them, and sources whose state a headless run
// keeps exactly as a window would, telling the installed output what to play.

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// WAV numbers are little-endian, so the lowest byte goes first: 16 becomes 10 00 00 00 in hex.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

struct WavFormat {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::string data;
  bool dataFirst = false;
  bool oddChunk = false;  // an odd-sized chunk before the data, padded as RIFF wants
};

// Builds the file in memory, with sizes and rates derived from the fields so that a case changes
// only what it is about. The extra chunk is written only when the format comes first.
std::string Wav(const WavFormat& s) {
  std::string fmt = "fmt ";
  Put32(fmt, 16);
  Put16(fmt, s.format);
  Put16(fmt, s.channels);
  Put32(fmt, s.rate);
  // Bytes per second, then bytes per frame below: 8000 Hz mono at 16 bits gives 16000 and 2.
  Put32(fmt, s.rate * s.channels * s.bits / 8);
  Put16(fmt, static_cast<std::uint16_t>(s.channels * s.bits / 8));
  Put16(fmt, s.bits);
  std::string data = "data";
  Put32(data, static_cast<std::uint32_t>(s.data.size()));
  data += s.data;
  std::string extra;
  if (s.oddChunk) {
    extra = "LIST";
    // The stated size is 3 although 4 bytes follow, since the padding byte is not counted. A
    // reader that does not skip it would look for the next chunk one byte too early.
    Put32(extra, 3);
    extra += "abc";
    extra.push_back('\0');
  }
  std::string body = "WAVE" + (s.dataFirst ? data + fmt : fmt + extra + data);
  std::string file = "RIFF";
  // The size covers everything after this field, so the first 8 bytes of the file are left out.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

std::string Samples16(std::initializer_list<int> values) {
  std::string out;
  // Going through int16 first keeps the two's complement pattern of negative samples: -1000
  // becomes FC18 in hex and is stored as 18 FC.
  for (int v : values) Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  return out;
}

// Records what the sources asked for.
class RecordingOutput : public AudioOutput {
public:
  // std::to_string writes six decimals, so a volume of 0.5 is recorded as "play 0.500000".
  // Expected lists have to use the same form.
  void Play(const AudioSource& s) override { calls.push_back("play " + std::to_string(s.Volume())); }
  void Stop(const AudioSource&) override { calls.push_back("stop"); }
  void Update(const AudioSource& s) override { calls.push_back("update " + std::to_string(s.Pitch())); }
  void PlayOneShot(const AudioClip& c, float volume, float) override {
    calls.push_back("oneshot " + c.Name() + " " + std::to_string(volume));
  }
  void Forget(const AudioSource&) override { calls.push_back("forget"); }
  void SetPaused(bool) override {}
  std::vector<std::string> calls;
};

// A PCM format made field by field: GCC 12 misreads the same made with
// designated initializers inside an array of cases (-Wmaybe-uninitialized).
WavFormat Pcm(std::string data, std::uint16_t channels = 1, std::uint16_t bits = 16, bool oddChunk = false) {
  WavFormat format;
  format.channels = channels;
  format.bits = bits;
  format.data = std::move(data);
  format.oddChunk = oddChunk;
  return format;
}

TEST(AudioClipTest, ReadsPcmWavs) {
  testing_support::TempDir dir;
  // Eight-bit samples are shifted by 128 and scaled by 256: 0x80 gives 0, 0xFF gives 127 * 256 =
  // 32512 and 0x00 gives -32768. That string is built with an explicit length because it ends in a
  // zero byte. Frames count one sample per channel, so four stereo samples make two frames.
  struct Case {
    const char* what;
    WavFormat format;
    int channels, frames;
    std::vector<std::int16_t> samples;
  } cases[] = {
      {"16-bit mono", Pcm(Samples16({0, 1000, -1000})), 1, 3, {0, 1000, -1000}},
      {"16-bit stereo", Pcm(Samples16({1, 2, 3, 4}), 2), 2, 2, {1, 2, 3, 4}},
      {"8-bit is unsigned around 128", Pcm(std::string("\x80\xFF\x00", 3), 1, 8), 1, 3, {0, 32512, -32768}},
      {"odd chunks are padded", Pcm(Samples16({7}), 1, 16, true), 1, 1, {7}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(dir.Write("clip.wav", Wav(c.format)), error);
    ASSERT_TRUE(clip) << c.what << ": " << error;
    EXPECT_EQ(clip->Channels(), c.channels) << c.what;
    EXPECT_EQ(clip->FrameCount(), c.frames) << c.what;
    EXPECT_EQ(clip->Samples(), c.samples) << c.what;
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.frames) / 8000.0f) << c.what;
  }
}

TEST(AudioClipTest, RefusesWhatItCannotPlay) {
  testing_support::TempDir dir;
  // The whole message is compared, so each case also fixes which check speaks first: format 3 with
  // 32 bits is refused for its format, not its bit depth. The cut at 36 bytes keeps the 12-byte
  // RIFF header and the 24-byte format chunk and ends right before the data chunk.
  struct Case {
    std::string bytes;
    const char* error;
  } cases[] = {
      {"not a wav at all", "is not a RIFF/WAVE file"},
      {Wav({.format = 3, .bits = 32, .data = "abcd"}), "is not integer PCM"},
      {Wav({.bits = 24, .data = "abc"}), "has 1 channels of 24 bits (expected mono or stereo, 8 or 16 bits)"},
      {Wav({.channels = 6, .data = "ab"}), "has 6 channels of 16 bits (expected mono or stereo, 8 or 16 bits)"},
      {Wav({.data = "ab", .dataFirst = true}), "has its data before its format"},
      {Wav({}).substr(0, 36), "has no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(dir.Write("bad.wav", c.bytes), error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(AudioClip::FromWav(dir / "missing.wav", error));
  EXPECT_EQ(error, "cannot be read");
}

class AudioSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string half(8000, '\0');  // 4000 frames at 8 kHz: half a second
    WavFormat beep;
    beep.data = half;
    m_Dir.Write("Audio/Beep.wav", Wav(beep));
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
    Audio::SetOutput(&m_Output);
  }
  void TearDown() override {
    // The driver goes first, while the recording output is still installed, because sources
    // destroyed with the world report to it. The output is then detached before the fixture's
    // member is destroyed.
    m_Driver.reset();
    Audio::SetOutput(nullptr);
  }
  // Returns null when the template refuses the source, which is how the tests recognise an
  // authoring error.
  AudioSource* Build(const nlohmann::json& source) {
    nlohmann::json root = {{"name", "Speaker"}, {"components", nlohmann::json::array({source})}};
    GameObject* object = Template("Tests/Speaker", root).Instantiate(m_Driver->GetWorld());
    return object ? object->GetComponent<AudioSource>() : nullptr;
  }

  testing_support::TempDir m_Dir;
  RecordingOutput m_Output;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOverThePitchUnlessItLoops) {
  AudioSource* source = Build({{"type", "AudioSource"}, {"m_Clip", "Audio/Beep"}, {"m_Pitch", 2.0}});
  ASSERT_TRUE(source && source->Clip());
  EXPECT_EQ(source->Clip(), AudioClip::Load("Audio/Beep")) << "loaded once while held";
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  m_Driver->StepSeconds(0.2);
  EXPECT_TRUE(source->IsPlaying());
  m_Driver->StepSeconds(0.1);
  EXPECT_FALSE(source->IsPlaying()) << "0.5 s at double speed ends after 0.25 s";
  source->SetLoop(true);
  source->Play();
  // Three seconds are twelve rounds of the clip at double speed, so a source that stopped after
  // one round would be caught.
  m_Driver->StepSeconds(3.0);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TellsTheOutputWhatChanges) {
  AudioSource* source = Build({{"type", "AudioSource"}, {"m_Clip", "Audio/Beep"}, {"m_Volume", 0.5}, {"m_Loop", true}});
  ASSERT_TRUE(source);
  source->SetPitch(1.5f);  // not playing: nothing to update
  source->Play();
  source->SetPitch(0.0f);  // clamped: zero would never end
  // The one-shot's own volume is multiplied by the source's, so 0.5 * 0.5 is recorded as 0.25.
  source->PlayOneShot(source->Clip(), 0.5f);
  source->Stop();
  // The source has already stopped, so this call sends nothing. Destroying it afterwards adds
  // "forget" but no further "stop".
  source->Stop();
  m_Driver->GetWorld().DestroyImmediate(&source->GetGameObject());
  EXPECT_EQ(m_Output.calls,
            (std::vector<std::string>{"play 0.500000", "update 0.010000", "oneshot Beep 0.250000", "stop", "forget"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeAndAuthoringErrors) {
  AudioSource* source = Build({{"type", "AudioSource"}, {"m_Clip", "Audio/Beep"}, {"m_PlayOnAwake", true}});
  ASSERT_TRUE(source);
  // No frame has been stepped yet, so playing on awake starts while the object is being created.
  EXPECT_TRUE(source->IsPlaying());
  LogCapture log;
  EXPECT_FALSE(Build({{"type", "AudioSource"}, {"m_Volume", 2.0}}));
  EXPECT_TRUE(log.Contains("m_Volume")) << "a volume above 1 is refused";
  // A clip that cannot be read is treated more mildly than a bad field: the source still loads,
  // only without a clip, and the log names the file.
  AudioSource* silent = Build({{"type", "AudioSource"}, {"m_Clip", "Audio/Missing"}});
  ASSERT_TRUE(silent);
  EXPECT_FALSE(silent->Clip());
  EXPECT_TRUE(log.Contains("Missing.wav: cannot be read"));
  silent->Play();
  EXPECT_FALSE(silent->IsPlaying()) << "nothing plays without a clip";
}

}  // namespace
