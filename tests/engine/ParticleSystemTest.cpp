// ParticleSystem: emission by rate and bursts over cycles, the pool's
// capacity, motion in world and local space, the shapes, looks over life,
// draws that repeat without touching the game's, and the authored effects.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// One sixteenth is a power of two, so a double holds it exactly and sums of frames reach 0.5 or 1
// without rounding: 8 frames are half a second, 16 a whole one. The counts below rely on this,
// since a step such as 0.1 could put a burst or a death one frame off.
constexpr double c_Step = 1.0 / 16.0;

// GoogleTest makes a new fixture for each test, so systems built in one never reach another.
// Within a test they share one world, and systems from earlier Build calls stay in it.
class ParticleSystemTest : public ::testing::Test {
protected:
  // A system built from fields as a template would; null if refused.
  ParticleSystem* Build(Json fields, const Vector3& position = Vector3(0.0f)) {
    // The fields are a copy, so the type added here does not reach the caller, who may build from
    // the same Json again.
    fields["type"] = "ParticleSystem";
    // The array is spelled out because a braced list holding a single Json can be read as that
    // value itself instead of a list of one.
    Json root = {{"name", "Effect"}, {"components", Json::array({fields})}};
    GameObject* object = Template("Tests/Effect", root).Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    return object ? object->GetComponent<ParticleSystem>() : nullptr;
  }

  HeadlessDriver m_Driver{{.step = c_Step, .loadBuildScenes = false}};
};

// At 8 a second and 16 frames a second the rate gives one particle every two frames. The 10 second
// lifetime outlasts the 32 frames run here and the capacity of 200 is never reached, so the live
// count equals everything emitted so far.
TEST_F(ParticleSystemTest, EmitsBurstsAtTheirTimesAndTheRateEvenlyCycleAfterCycle) {
  ParticleSystem* system = Build({{"m_RateOverTime", 8},
                                  {"m_Duration", 1},
                                  {"m_Lifetime", {10, 10}},
                                  {"m_MaxParticles", 200},
                                  {"m_Bursts", {{{"time", 0}, {"count", 5}}, {{"time", 0.5}, {"count", 3}}}}});
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->ParticleCount(), 5) << "the start burst with Play, not a frame late";
  struct Case {
    // Counted from the case before, so the checks fall at frames 4, 8, 16 and 32. Frame 16 ends
    // the first one-second cycle and already holds the next cycle's start burst: 5 + 8 + 3 + 5 =
    // 21.
    int frames;
    int count;  // 8 a second by rate, the bursts as their times pass
  } cases[] = {{4, 5 + 2}, {4, 5 + 4 + 3}, {8, 5 + 8 + 3 + 5}, {16, 5 + 16 + 3 + 5 + 3 + 5}};
  for (const Case& c : cases) {
    m_Driver.Step(c.frames);
    EXPECT_EQ(system->ParticleCount(), c.count) << "after " << c.frames << " more frames";
  }
}

// The cycle lasts 8 frames and a particle 12. Between the two the system no longer plays but is
// still alive, which is the gap the first checks look at.
TEST_F(ParticleSystemTest, AOneShotSystemStopsAfterItsCycleAndDiesWithItsLastParticle) {
  ParticleSystem* system = Build({{"m_Loop", false},
                                  {"m_Duration", 0.5},
                                  {"m_RateOverTime", 0},
                                  {"m_Bursts", {{{"time", 0}, {"count", 4}}}},
                                  {"m_Lifetime", {0.75, 0.75}}});
  ASSERT_NE(system, nullptr);
  m_Driver.Step(8);
  EXPECT_FALSE(system->IsPlaying());
  EXPECT_TRUE(system->IsAlive());
  EXPECT_EQ(system->ParticleCount(), 4);
  m_Driver.Step(4);
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_FALSE(system->IsAlive());

  system->Emit(2);  // by hand, playing or not
  EXPECT_EQ(system->ParticleCount(), 2);
  // Playing again starts a new cycle, whose burst at time 0 adds 4 at once to the 2 emitted by
  // hand.
  system->Play();
  EXPECT_EQ(system->ParticleCount(), 6);
  system->Stop();
  // Four frames are 0.25 s, well inside the 0.75 s lifetime, so neither the stop nor age may
  // remove a particle yet.
  m_Driver.Step(4);
  EXPECT_EQ(system->ParticleCount(), 6) << "stopping lets the live ones finish";
  system->Clear();
  EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ThePoolNeverGrowsPastItsCapacity) {
  ParticleSystem* system = Build({{"m_MaxParticles", 16}, {"m_RateOverTime", 1000}, {"m_Lifetime", {5, 5}}});
  ASSERT_NE(system, nullptr);
  // Kept to compare later: a vector that had to grow would move its storage. The 100 by hand and
  // some 625 by rate over 10 frames all compete for 16 places, and none frees up within the 5
  // second lifetime.
  const Particle* pool = system->Particles().data();
  system->Emit(100);
  m_Driver.Step(10);
  EXPECT_EQ(system->ParticleCount(), 16);
  EXPECT_EQ(system->Particles().data(), pool) << "the places taken at Awake are reused";
}

// A box of no size starts the particle exactly at the object, heading along +z at speed 2, so its
// path can be worked out by hand. Space 0 is the world's and 1 the object's own.
TEST_F(ParticleSystemTest, ParticlesFallAndMoveInTheirSpace) {
  for (int space : {0, 1}) {
    ParticleSystem* system = Build({{"m_PlayOnAwake", false},
                                    {"m_Space", space},
                                    {"m_Shape", 2},
                                    {"m_BoxSize", {0, 0, 0}},
                                    {"m_StartSpeed", {2, 2}},
                                    {"m_Gravity", {0, -8, 0}},
                                    {"m_Lifetime", {5, 5}},
                                    {"m_SpeedModifier", 0.5}});
    ASSERT_NE(system, nullptr);
    system->GetTransform().SetPosition({10, 0, 0});
    system->Emit(1);
    m_Driver.Step(8);
    const Particle& p = system->Particles().front();
    // After 0.5 s gravity has added -8 * 0.5 = -4. The stored velocity leaves out the speed
    // modifier, which shows only in WorldVelocity (2 * 0.5 = 1) and in the distance covered (1 *
    // 0.5 = 0.5 along z).
    EXPECT_NEAR(p.velocity.y, -4.0f, 1e-4f) << space;
    EXPECT_NEAR(p.velocity.z, 2.0f, 1e-4f) << space;
    EXPECT_NEAR(system->WorldVelocity(p).z, 1.0f, 1e-4f) << "the speed modifier scales the motion";
    const Vector3 before = system->WorldPosition(p);
    EXPECT_NEAR(before.x, 10.0f, 1e-4f);
    EXPECT_NEAR(before.z, 0.5f, 1e-4f);
    // Exact integration would give a fall of 0.5 * 8 * 0.5² * 0.5 = 0.5. Steps that change the
    // velocity before the position land a little lower, at 0.5625, hence a strict bound and not a
    // near match.
    EXPECT_LT(before.y, -0.5f);
    system->GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(system->WorldPosition(p).x, space == 1 ? 0.0f : 10.0f, 1e-4f) << "local space moves with the object";
  }
}

// Nothing steps after Emit, so these are the starting positions and velocities. Local space keeps
// them relative to the object, and a speed of 1 makes the velocity a unit direction.
TEST_F(ParticleSystemTest, ParticlesStartInsideTheirShape) {
  struct Case {
    const char* name;
    Json fields;
    std::function<bool(const Particle&)> inside;
  } cases[] = {
      {"point", {{"m_Shape", 0}}, [](const Particle& p) { return glm::length(p.position) < 1e-6f; }},
      {"sphere",
       {{"m_Shape", 1}, {"m_Radius", 2}},
       [](const Particle& p) { return glm::length(p.position) <= 2.0001f; }},
      {"box",
       {{"m_Shape", 2}, {"m_BoxSize", {2, 4, 6}}},
       [](const Particle& p) {
         // The size is the full extent, so {2, 4, 6} allows 1, 2 and 3 either side of the centre.
         return std::fabs(p.position.x) <= 1.0f && std::fabs(p.position.y) <= 2.0f && std::fabs(p.position.z) <= 3.0f &&
                p.velocity.z > 0.99f;
       }},
      {"cone",
       {{"m_Shape", 3}, {"m_ConeAngle", 30}, {"m_Radius", 0.5}},
       [](const Particle& p) {
         // For a unit velocity, z is the cosine of its angle from +z. Within 30 degrees it is at
         // least about 0.866.
         return p.velocity.z >= std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f && glm::length(p.position) <= 0.5001f;
       }},
  };
  for (Case& c : cases) {
    c.fields["m_PlayOnAwake"] = false;
    c.fields["m_MaxParticles"] = 300;
    c.fields["m_StartSpeed"] = {1, 1};
    c.fields["m_Space"] = 1;
    ParticleSystem* system = Build(c.fields);
    ASSERT_NE(system, nullptr) << c.name;
    system->Emit(300);
    for (const Particle& p : system->Particles()) ASSERT_TRUE(c.inside(p)) << c.name;
  }
}

// Eight frames are half of the one second life, so the size factor is halfway from 1 to 0 and the
// start size of 2 shows as 1.
TEST_F(ParticleSystemTest, SizeAndColourChangeOverLife) {
  ParticleSystem* system = Build({{"m_PlayOnAwake", false},
                                  {"m_StartSize", {2, 2}},
                                  {"m_SizeOverLife", {1, 0}},
                                  {"m_StartColor", "#FF8000FF"},
                                  {"m_EndColor", "#FFFFFF00"},
                                  {"m_Lifetime", {1, 1}}});
  ASSERT_NE(system, nullptr);
  system->Emit(1);
  m_Driver.Step(8);
  const Particle& p = system->Particles().front();
  EXPECT_NEAR(system->SizeOf(p), 1.0f, 1e-4f);
  const Color c = system->ColorOf(p);
  EXPECT_NEAR(c.r, 1.0f, 1e-4f);
  // Green stays at the start colour's 128, because the end colour acts as a tint multiplied in
  // over life. A plain blend towards white would give about 0.75 here.
  EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, DrawsRepeatForASeedAndLeaveTheGamesDrawsAlone) {
  auto run = [&] {
    Random::InitState(7);
    ParticleSystem* system = Build({{"m_PlayOnAwake", false}, {"m_Shape", 1}, {"m_StartSpeed", {1, 3}}});
    // Taken after Build, so that only draws made by Emit could change it.
    const Random::State shared = Random::GetState();
    system->Emit(10);
    EXPECT_EQ(Random::GetState(), shared) << "emitting shifted the shared generator";
    // The last of the ten, so a change in how many draws the earlier ones take shows up here too.
    return system->Particles().back().velocity;
  };
  const Vector3 first = run();
  EXPECT_EQ(run(), first);
}

// Runs m_Act once, from its Update in the next frame.
class OnNextUpdate : public Component {
public:
  std::function<void()> m_Act;
  void Update() override {
    // The exchange empties m_Act before the call, so an action that sets a new one keeps it for
    // the following frame.
    if (m_Act) std::exchange(m_Act, nullptr)();
  }
};

TEST_F(ParticleSystemTest, ARestartedSystemPlaysAsANewCopyMadeThereAndThenWould) {
  // Asked from an Update that runs before the reused system's own, as a
  // pickup's collection is.
  auto* caller = m_Driver.GetWorld().CreateGameObject("Caller")->AddComponent<OnNextUpdate>();
  const Json fields = {{"m_Loop", false},        {"m_RateOverTime", 0},    {"m_Bursts", {{{"time", 0}, {"count", 6}}}},
                       {"m_Shape", 1},           {"m_StartSpeed", {1, 3}}, {"m_Lifetime", {0.5, 1}},
                       {"m_Gravity", {0, -6, 0}}};
  ParticleSystem* reused = Build(fields);
  ASSERT_NE(reused, nullptr);
  // Twenty frames are 1.25 s, longer than the longest lifetime of 1 s.
  m_Driver.Step(20);
  ASSERT_FALSE(reused->IsAlive()) << "the first showing is over";

  const Vector3 place(3, 1, -2);
  ParticleSystem* fresh = nullptr;
  caller->m_Act = [&] {
    // The place is set first, because the burst at time 0 goes off with the start and a
    // world-space particle stays where it was emitted.
    reused->GetTransform().SetPosition(place);
    reused->Restart();
    fresh = Build(fields, place);
  };
  m_Driver.Step();
  ASSERT_NE(fresh, nullptr);
  // The first pass compares the two at the end of the frame that started them, where one update
  // too many or too few would show. The second adds three frames of motion under gravity.
  for (int frames : {0, 3}) {
    m_Driver.Step(frames);
    ASSERT_EQ(reused->ParticleCount(), fresh->ParticleCount()) << "after " << frames << " frames";
    ASSERT_EQ(reused->IsPlaying(), fresh->IsPlaying());
    for (int i = 0; i < fresh->ParticleCount(); ++i) {
      const Particle& a = reused->Particles()[i];
      const Particle& b = fresh->Particles()[i];
      // Compared exactly: directions, speeds and lifetimes are random, so they match only if
      // Restart puts the draws back to where a new copy begins.
      EXPECT_EQ(a.position, b.position) << "particle " << i << " after " << frames << " frames";
      EXPECT_EQ(a.velocity, b.velocity);
      EXPECT_EQ(a.age, b.age);
      EXPECT_EQ(a.size, b.size);
    }
  }
}

// Most values sit just outside what is allowed, such as shape 4 after 0 to 3 and space 2 after 0
// and 1. A refusal has to give no component and also name the field in the log.
TEST_F(ParticleSystemTest, RefusesSettingsItCannotPlay) {
  struct Case {
    const char* field;
    Json value;
  } cases[] = {{"m_MaxParticles", 0}, {"m_Duration", 0}, {"m_Lifetime", {0, 1}}, {"m_Shape", 4},
               {"m_Space", 2},        {"m_Blend", -1},   {"m_RateOverTime", -1}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(Build({{c.field, c.value}}), nullptr) << c.field;
    EXPECT_GE(log.Count(c.field), 1) << c.field;
  }
}

TEST(ParticleEffectsTest, TheAuthoredEffectsPlay) {
  HeadlessDriver game{{.assetRoot = STRADDLE_ASSET_ROOT, .step = c_Step, .loadBuildScenes = false}};
  for (const char* effect : {"Effects/SpeedLines", "Effects/Collect", "Effects/ChestOpen"}) {
    auto made = game.GetApp().GetAssets().LoadTemplate(effect);
    ASSERT_TRUE(made) << effect;
    GameObject* object = made->Instantiate(game.GetWorld());
    ASSERT_NE(object, nullptr) << effect;
    game.Step(3);
    // Summed over the whole effect, since a single system in it may have nothing live after three
    // frames.
    int live = 0;
    for (ParticleSystem* system : object->GetComponentsInChildren<ParticleSystem>()) {
      live += system->ParticleCount();
      EXPECT_LE(system->ParticleCount(), system->Capacity()) << effect;
    }
    EXPECT_GT(live, 0) << effect;
  }
}

}  // namespace
