// The sound manager's one-shots and rolling loops, the vibration manager's
// presets, and the two settings switches that gate them, on the authored
// managers with a recording audio output and haptics recorder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/platform/headless/HapticsRecorder.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"
#include "support/AudioRecorder.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

using testing_support::AudioRecorder;
using Played = testing_support::PlayedClip;

// Drives the sound and vibration managers built from the authored Framework/Managers template and
// compares what the recorders collected with what the effect settings call for. SetUp loads that
// scene and fetches the managers; a test then edits an effect in place, calls a play method, steps
// the headless driver where a loop needs time, and reads the recorded clips and presets. The
// recorders keep adding until cleared, so exact comparisons depend on where Clear is called. After
// its first repeat a loop moves on only when the driver steps.
class SoundAndHapticsTest : public ::testing::Test {
protected:
  // The managers are fetched after LoadScene because the scene callback creates them. A failed
  // ASSERT here keeps the test body from running without the sound or vibration manager.
  void SetUp() override {
    m_Driver.GetWorld().RegisterScene("Sound", [](World& world) {
      world.BeginCreation();
      Assets::Current().LoadTemplate("Framework/Managers")->Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Sound"));
    m_Sound = SoundManager::Instance();
    m_Vibration = VibrationManager::Instance();
    m_Save = SaveManager::Instance();
    ASSERT_NE(m_Sound, nullptr);
    ASSERT_NE(m_Vibration, nullptr);
    m_Driver.Step();
  }

  // A loop effect with round numbers: a repeat every 6 frames of the 60 Hz step.
  SoundEffect& RoundLoop(SoundEffect& sf) {
    // Changes the manager's own effect through the reference, so it has to run before the Play
    // call whose loop is to use these values. The pitches then go 1.0, 1.05, 1.1, and LIGHT makes
    // each repeat leave one haptic to count.
    sf.m_Pitch = 1.0f;
    sf.m_PitchStep = 0.05f;
    sf.m_Delay = 0.1f;
    sf.m_Volume = 0.4f;
    sf.m_HapticType = EHapticType::LIGHT;
    return sf;
  }

  std::vector<float> Pitches() const {
    std::vector<float> out;
    for (const Played& p : m_Audio.Played()) out.push_back(p.pitch);
    return out;
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  AudioRecorder m_Audio;
  HapticsRecorder m_Haptics;
  SoundManager* m_Sound = nullptr;
  VibrationManager* m_Vibration = nullptr;
  SaveManager* m_Save = nullptr;
};

using Preset = std::optional<HapticPreset>;

// A nullopt stands for an empty recording. The value 9 matches none of the listed kinds and must
// play nothing, just as NONE does.
TEST_F(SoundAndHapticsTest, HapticDispatchesEachKindToItsPreset) {
  const struct {
    EHapticType kind;
    Preset preset;
  } cases[] = {
      {EHapticType::NONE, std::nullopt},
      {EHapticType::LIGHT, HapticPreset::LIGHT_IMPACT},
      {EHapticType::MEDIUM, HapticPreset::MEDIUM_IMPACT},
      {EHapticType::HEAVY, HapticPreset::HEAVY_IMPACT},
      {EHapticType::FAILURE, HapticPreset::FAILURE},
      {EHapticType::SUCCESS, HapticPreset::SUCCESS},
      {static_cast<EHapticType>(9), std::nullopt},
  };
  for (const auto& c : cases) {
    m_Haptics.Clear();
    m_Vibration->Haptic(c.kind);
    const std::vector<HapticPreset> expected =
        c.preset ? std::vector<HapticPreset>{*c.preset} : std::vector<HapticPreset>{};
    EXPECT_EQ(m_Haptics.Played(), expected) << "kind " << static_cast<int>(c.kind);
  }
}

TEST_F(SoundAndHapticsTest, EachOneShotPlaysItsClipAtItsVolumeAndPitchWithItsHaptic) {
  struct Case {
    const char* name;
    void (*play)(SoundManager&);
    // Returns a reference so that the edits in the loop below reach the manager's own effect and
    // not a copy.
    SoundEffect& (*effect)(SoundManager&);
  };
  const Case cases[] = {
      {"PlayJump", [](SoundManager& s) { s.PlayJump(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_JumpSound; }},
      {"PlayMegaJump", [](SoundManager& s) { s.PlayMegaJump(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_MegaJumpSound; }},
      {"PlaySuccess", [](SoundManager& s) { s.PlaySuccess(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_SuccessSound; }},
      {"PlayFailure", [](SoundManager& s) { s.PlayFailure(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_FailureSound; }},
      {"PlayCountdown", [](SoundManager& s) { s.PlayCountdown(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_Countdown; }},
      {"PlayGo", [](SoundManager& s) { s.PlayGo(); }, [](SoundManager& s) -> SoundEffect& { return s.m_Go; }},
      {"PlayDiamond", [](SoundManager& s) { s.PlayDiamond(); },
       [](SoundManager& s) -> SoundEffect& { return s.m_DiamondSound; }},
  };
  for (const Case& c : cases) {
    SoundEffect& effect = c.effect(*m_Sound);
    ASSERT_NE(effect.m_AudioClip, nullptr) << c.name;
    // Pitch and haptic are overwritten after the manager was built, so a match shows that they are
    // read when the effect plays. Clip and volume stay as authored and are compared with the
    // effect itself.
    effect.m_Pitch = 1.3f;
    effect.m_HapticType = EHapticType::HEAVY;
    m_Audio.Clear();
    m_Haptics.Clear();

    c.play(*m_Sound);

    ASSERT_EQ(m_Audio.Played().size(), 1u) << c.name;
    EXPECT_EQ(m_Audio.Played()[0].clip, effect.m_AudioClip->Name()) << c.name;
    EXPECT_FLOAT_EQ(m_Audio.Played()[0].volume, effect.m_Volume) << c.name;
    EXPECT_FLOAT_EQ(m_Audio.Played()[0].pitch, 1.3f) << c.name;
    EXPECT_EQ(m_Haptics.Played(), std::vector<HapticPreset>{HapticPreset::HEAVY_IMPACT}) << c.name;
  }
}

TEST_F(SoundAndHapticsTest, AnEffectWithoutAHapticKindPlaysOnlyItsSound) {
  m_Sound->m_JumpSound.m_HapticType = EHapticType::NONE;
  m_Sound->PlayJump();
  EXPECT_EQ(m_Audio.Played().size(), 1u);
  EXPECT_TRUE(m_Haptics.Played().empty());
}

TEST_F(SoundAndHapticsTest, SoundOffSilencesEffectsAndTheirHapticsButNotDirectHaptics) {
  m_Sound->m_DiamondSound.m_HapticType = EHapticType::LIGHT;
  m_Save->SetSoundEnabled(false);

  m_Sound->PlayDiamond();
  m_Sound->PlayRoller();
  m_Driver.StepSeconds(0.5);
  EXPECT_TRUE(m_Audio.Played().empty());
  EXPECT_TRUE(m_Haptics.Played().empty());

  m_Vibration->LightHaptic();
  m_Vibration->HeavyHaptic();
  m_Vibration->FailureHaptic();
  EXPECT_EQ(m_Haptics.Played(),
            (std::vector<HapticPreset>{HapticPreset::LIGHT_IMPACT, HapticPreset::HEAVY_IMPACT, HapticPreset::FAILURE}));

  // Read at every call: switched back on, the same manager plays again.
  m_Save->SetSoundEnabled(true);
  // No frame is stepped after the switch, so the one clip counted comes from this call and not
  // from the roller loop started earlier.
  m_Sound->PlayDiamond();
  EXPECT_EQ(m_Audio.Played().size(), 1u);
}

TEST_F(SoundAndHapticsTest, VibrationOffSilencesEveryHapticButNotTheSound) {
  m_Sound->m_DiamondSound.m_HapticType = EHapticType::LIGHT;
  m_Save->SetVibrationEnabled(false);

  m_Sound->PlayDiamond();
  m_Vibration->LightHaptic();
  m_Vibration->MediumHaptic();
  m_Vibration->HeavyHaptic();
  m_Vibration->SuccessHaptic();
  m_Vibration->FailureHaptic();
  EXPECT_EQ(m_Audio.Played().size(), 1u);
  EXPECT_TRUE(m_Haptics.Played().empty());

  m_Save->SetVibrationEnabled(true);
  m_Vibration->SuccessHaptic();
  EXPECT_EQ(m_Haptics.Played(), std::vector<HapticPreset>{HapticPreset::SUCCESS});
}

TEST_F(SoundAndHapticsTest, ARollingLoopRepeatsWithARisingPitchAfterEachPause) {
  const SoundEffect& roller = RoundLoop(m_Sound->m_RollerSound);
  m_Sound->PlayRoller();
  // The first repeat plays inside the call.
  ASSERT_EQ(m_Audio.Played().size(), 1u);
  EXPECT_EQ(m_Audio.Played()[0].clip, roller.m_AudioClip->Name());
  EXPECT_FLOAT_EQ(m_Audio.Played()[0].volume, 0.4f);

  // With a pause of 0.1 s, repeats fall at 0, 0.1 and 0.2 s and the next would come at 0.3 s.
  // Ending at 0.25 s, halfway between two, keeps the count at three even if a repeat lands a frame
  // late.
  m_Driver.StepSeconds(0.25);
  const std::vector<float> pitches = Pitches();
  ASSERT_EQ(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 1.0f);
  EXPECT_FLOAT_EQ(pitches[1], 1.05f);
  EXPECT_FLOAT_EQ(pitches[2], 1.1f);
  EXPECT_EQ(m_Haptics.Played().size(), 3u);
}

TEST_F(SoundAndHapticsTest, StopEndsTheLoopAndIsHarmlessWithoutOne) {
  m_Sound->Stop();
  RoundLoop(m_Sound->m_AutomaticSound);
  m_Sound->PlayAutomatic();
  m_Driver.StepSeconds(0.15);
  m_Sound->Stop();
  // Taken after Stop, so the repeats at 0 and 0.1 s are already in it. A loop still alive would
  // add about five more in the next half second.
  const size_t played = m_Audio.Played().size();
  m_Driver.StepSeconds(0.5);
  EXPECT_EQ(m_Audio.Played().size(), played);
  m_Sound->Stop();
}

TEST_F(SoundAndHapticsTest, ANewLoopReplacesTheOldOneSoStopSilencesBoth) {
  RoundLoop(m_Sound->m_RollerSound);
  RoundLoop(m_Sound->m_AutomaticSound);
  m_Sound->PlayRoller();
  m_Driver.StepSeconds(0.15);
  m_Audio.Clear();
  m_Sound->PlayAutomatic();

  // Long enough for the roller to show up at least three more times if the new loop had not
  // replaced it.
  m_Driver.StepSeconds(0.35);
  ASSERT_FALSE(m_Audio.Played().empty());
  for (const Played& p : m_Audio.Played()) EXPECT_EQ(p.clip, m_Sound->m_AutomaticSound.m_AudioClip->Name());
  // The new loop starts from its own first pitch.
  EXPECT_FLOAT_EQ(m_Audio.Played()[0].pitch, 1.0f);

  m_Sound->Stop();
  m_Audio.Clear();
  m_Driver.StepSeconds(0.5);
  EXPECT_TRUE(m_Audio.Played().empty());
}

TEST_F(SoundAndHapticsTest, SoundOffPausesALoopThatResumesAtThePitchItReached) {
  RoundLoop(m_Sound->m_RollerSound);
  m_Sound->PlayRoller();
  m_Driver.StepSeconds(0.15);  // repeats at 1.0 and 1.05
  ASSERT_EQ(m_Audio.Played().size(), 2u);

  m_Save->SetSoundEnabled(false);
  // The loop outlives the switch but neither plays nor raises its pitch meanwhile. Had it counted
  // the five or so silent pauses, the next pitch would be near 1.35 instead of 1.1.
  m_Driver.StepSeconds(0.5);
  EXPECT_EQ(m_Audio.Played().size(), 2u);

  m_Save->SetSoundEnabled(true);
  // One frame is enough, since the loop's 0.1 s pause ran out while the sound was off.
  m_Driver.Step();
  ASSERT_EQ(m_Audio.Played().size(), 3u);
  EXPECT_FLOAT_EQ(m_Audio.Played()[2].pitch, 1.1f);
}

TEST_F(SoundAndHapticsTest, EnteringSuccessOrFailureEndsTheLoop) {
  for (GamePhase end : {GamePhase::SUCCESS, GamePhase::FAILURE}) {
    RoundLoop(m_Sound->m_RollerSound);
    FSMManager::Instance()->ChangePhase(GamePhase::GAME);
    m_Sound->PlayRoller();
    FSMManager::Instance()->ChangePhase(end);
    // PlayRoller records its first repeat at once, so the clearing has to come after it or that
    // clip would fail the check below.
    m_Audio.Clear();
    m_Driver.StepSeconds(0.5);
    EXPECT_TRUE(m_Audio.Played().empty()) << GamePhaseName(end);
    m_Sound->Stop();  // the loop already ended
  }
}

TEST_F(SoundAndHapticsTest, WithoutAnAudioDeviceEffectsAreSilentButTheirHapticsPlay) {
  // The output is set through a static call and not on the fixture, so the test puts the recorder
  // back itself before it reads the results.
  Audio::SetOutput(nullptr);
  m_Sound->m_JumpSound.m_HapticType = EHapticType::MEDIUM;
  m_Sound->PlayJump();
  RoundLoop(m_Sound->m_RollerSound);
  m_Sound->PlayRoller();
  m_Driver.StepSeconds(0.25);
  m_Sound->Stop();
  Audio::SetOutput(&m_Audio);
  EXPECT_TRUE(m_Audio.Played().empty());
  EXPECT_EQ(m_Haptics.Played().size(), 4u);  // the jump's, then three repeats
}

// Authored effects are checked when the manager is built: the bad field is
// named and nothing is created.
TEST_F(SoundAndHapticsTest, ABadlyAuthoredEffectIsRejectedNamingItsField) {
  const Json authored = Assets::Current().LoadTemplate("Presentation/SoundManager")->Root();
  const struct {
    const char* field;
    Json value;
    const char* named;
  } cases[] = {
      {"/components/0/m_JumpSound/m_AudioClip", "Sounds/Missing", "m_JumpSound.m_AudioClip"},
      {"/components/0/m_Go/m_Volume", 1.5, "m_Go.m_Volume"},
      {"/components/0/m_MegaJumpSound/m_Pitch", 0.0, "m_MegaJumpSound.m_Pitch"},
      {"/components/0/m_RollerSound/m_Delay", -0.1, "m_RollerSound.m_Delay"},
      {"/components/0/m_DiamondSound/m_HapticType", 6, "m_DiamondSound.m_HapticType"},
      {"/components/0/m_Countdown/m_Loudness", 1.0, "m_Countdown.m_Loudness"},
      {"/components/0/m_OneShotSource", "Nowhere", "m_OneShotSource"},
  };
  for (const auto& c : cases) {
    Json broken = authored;
    // Assigning through a JSON pointer creates an object key that is absent, so a case can add a
    // field as well as change one. Each case works on its own copy, which keeps the errors apart.
    broken[Json::json_pointer(c.field)] = c.value;
    LogCapture log;
    // The fixture's scene already holds a sound manager, so the count is compared with its earlier
    // value and not with zero.
    const auto before = m_Driver.GetWorld().CountObjectsOfType<SoundManager>();
    EXPECT_EQ(Template("Test/BrokenSound", broken).Instantiate(m_Driver.GetWorld()), nullptr) << c.field;
    EXPECT_TRUE(log.Contains(c.named)) << c.field;
    EXPECT_EQ(m_Driver.GetWorld().CountObjectsOfType<SoundManager>(), before) << c.field;
  }
  Json missing = authored;
  // Leaving out a whole effect is refused too, not filled in with defaults.
  missing["components"][0].erase("m_SuccessSound");
  LogCapture log;
  EXPECT_EQ(Template("Test/BrokenSound", missing).Instantiate(m_Driver.GetWorld()), nullptr);
  EXPECT_TRUE(log.Contains("m_SuccessSound"));
}

}  // namespace
