// The pickup: its bob, its collection by the feet, golden pickups, and the
// magnet's pull.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PickupFixture.h"
#include "engine/Collider.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "player/FootHit.h"
#include "rewards/EffectPool.h"
#include "rewards/MagnetCircle.h"

namespace rewards_test {
namespace {

// Places single pickups and feet in the fixture's world, steps frames of 1/64 s, and checks the
// level tally, the saved balance and the effects. Bonuses are set before the pickup or foot they
// should affect, because both read them when created.
class CurrencyTest : public PickupFixture {
protected:
  // A trigger sphere with a FootHit, as on the player's feet.
  FootHit* CreateFoot(const Vector3& position, float radius, float bigShoeFactor = 1.0f) {
    GameObject* object = GetWorld().CreateGameObject("Foot");
    object->GetTransform().SetPosition(position);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetRadius(radius);
    // FootHit applies the shoe factor to the sphere in its creation step, so both the radius and
    // the factor must be in place before EndCreation.
    GetWorld().BeginCreation();
    auto* foot = object->AddComponent<FootHit>();
    foot->m_BigShoeFactor = bigShoeFactor;
    GetWorld().EndCreation();
    return foot;
  }
  // Counts playing and idle systems alike, so it changes only when effect objects are made or
  // destroyed.
  int Effects() { return static_cast<int>(GetWorld().FindObjectsOfType<ParticleSystem>().size()); }
  // Effects showing particles from position.
  int EffectsPlayingAt(const Vector3& position) {
    int playing = 0;
    GetWorld().ForEachObjectOfType<ParticleSystem>([&](const ParticleSystem& system) {
      // Idle copies hold no particles and are left out, wherever they happen to be.
      if (system.ParticleCount() > 0 && glm::length(system.GetTransform().Position() - position) < 1e-4f) ++playing;
    });
    return playing;
  }
};

TEST_F(CurrencyTest, TheModelBobsBetweenItsHeightsAndSpins) {
  Currency* pickup = CreateCurrency(Vector3(0, 0, 20));
  ASSERT_NE(pickup, nullptr);
  // Restart with round numbers: halves of half a second, a straight curve, 90 degrees a second.
  pickup->StopAllRoutines();
  // At 1/64 s a frame, each half of the bob takes 32 steps, and with the straight curve each step
  // moves the model 0.4 / 32 = 0.0125.
  pickup->m_MoveDuration = 0.5f;
  pickup->m_MoveCurve = AnimationCurve::Linear(0, 0, 1, 1);
  pickup->m_MoveHeightRange = {0.5f, 0.9f};
  pickup->m_MoveRotSpeed = 90.0f;
  pickup->m_ModelTr->SetLocalRotation(Rot::Identity);
  pickup->Play(false);  // the first step: 1/32 of the rising half

  // Play has already made one step, so frame n shows step n + 1. Frame 15 is step 16 of 32,
  // halfway up at 0.7; frame 31 is the top; frame 32 is the first step down; frame 63 is back at
  // the bottom.
  struct Case {
    int frames;  // after Play's own step
    float height;
  };
  const float first = 0.5f + 0.4f / 32.0f;
  int stepped = 0;
  for (const Case& c : {Case{15, 0.7f}, Case{31, 0.9f}, Case{32, 0.9f - 0.4f / 32.0f}, Case{47, 0.7f}, Case{63, 0.5f},
                        Case{64, first}}) {
    // The frames in the table count from the start, so only the difference is stepped.
    m_Driver.Step(c.frames - stepped);
    stepped = c.frames;
    EXPECT_NEAR(pickup->m_ModelTr->LocalPosition().y, c.height, 1e-4f) << "frame " << c.frames;
    EXPECT_NEAR(pickup->m_ModelTr->LocalPosition().x, 0.0f, 1e-6f);
  }
  // 65 steps of 90/64 degrees about the model's own up axis.
  const Quaternion expected = Rot::AngleAxis(65.0f * 90.0f / 64.0f, Vec::Up);
  // The turn is about 91.4 degrees. Facing directions are compared because a quaternion and its
  // negative mean the same rotation.
  EXPECT_LT(glm::length(pickup->m_ModelTr->Forward() - expected * Vec::Forward), 1e-3f);
}

// Pickups made together bob in step and share the frame's work: each must
// still end where it would alone. Every model turns exactly as
// Transform::Rotate would turn it; a pickup made later bobs the same heights
// later; one with a flat curve or a slower spin gets its own answers.
TEST_F(CurrencyTest, PickupsInAndOutOfStepBobAndTurnAsEachWouldAlone) {
  constexpr int c_Later = 5;
  std::vector<Currency*> pickups;
  pickups.reserve(5);
  for (int i = 0; i < 4; ++i) pickups.push_back(CreateCurrency(Vector3(static_cast<float>(i), 0, 20)));
  for (Currency* pickup : pickups) ASSERT_NE(pickup, nullptr);
  Currency& flat = *pickups[2];
  // A curve constant at a half holds the model midway between its heights, at 0.7 for the whole
  // test.
  flat.m_MoveCurve = AnimationCurve::Constant(0, 1, 0.5f);
  Currency& slow = *pickups[3];
  slow.m_MoveRotSpeed = 45.0f;

  // Each model's turn from the identity, against a transform turned with Rotate.
  std::vector<Transform*> expected;
  expected.reserve(5);
  // Resets the model's turn and adds a plain transform to turn beside it. It must be called in the
  // order the pickups are added, since expected[i] is matched with pickups[i].
  auto follow = [&](Currency& pickup) {
    pickup.m_ModelTr->SetLocalRotation(Rot::Identity);
    expected.push_back(&GetWorld().CreateGameObject("Expected")->GetTransform());
  };
  for (Currency* pickup : pickups) follow(*pickup);

  std::vector<float> firstHeights;
  Currency* later = nullptr;
  for (int frame = 0; frame < 60; ++frame) {
    // The late pickup is made just before frame 5 is stepped, so it runs five frames behind: at
    // frame 6 it must be where the first pickup was at frame 1.
    if (frame == c_Later) {
      later = CreateCurrency(Vector3(9, 0, 20));
      ASSERT_NE(later, nullptr);
      pickups.push_back(later);
      follow(*later);
    }
    m_Driver.Step();
    firstHeights.push_back(pickups[0]->m_ModelTr->LocalPosition().y);
    for (size_t i = 0; i < pickups.size(); ++i) {
      expected[i]->Rotate(Vector3(0, pickups[i]->m_MoveRotSpeed * Time::DeltaTime(), 0));
      // Bits are compared, not nearness: work shared between pickups must give the very floats
      // Rotate gives, or small differences would add up over the frames.
      EXPECT_TRUE(SameBits(pickups[i]->m_ModelTr->LocalRotation(), expected[i]->LocalRotation()))
          << "pickup " << i << ", frame " << frame;
    }
    // Exact equality again, as pickups made together should get the same height and not merely a
    // close one.
    EXPECT_EQ(pickups[1]->m_ModelTr->LocalPosition().y, firstHeights.back()) << "frame " << frame;
    EXPECT_NEAR(flat.m_ModelTr->LocalPosition().y, 0.7f, 1e-6f) << "frame " << frame;
    if (frame > c_Later) {
      EXPECT_EQ(later->m_ModelTr->LocalPosition().y, firstHeights[static_cast<size_t>(frame - c_Later)])
          << "frame " << frame;
    }
  }
}

TEST_F(CurrencyTest, AFootCollectsAPickupOnceIntoTheTallyTheBalanceAndAnEffect) {
  struct Case {
    const char* bonus;
    int value;  // per pickup, after the clone factor
  };
  for (const Case& c : {Case{"", 1}, Case{"Clones", 5}, Case{"GoldenCharacter", 2}}) {
    SCOPED_TRACE(c.bonus);
    // Balance and tally are reset so that each case starts from the same numbers.
    Save().SetCurrency(10);
    Level().m_Economy.m_LevelCurrency = 0;
    if (*c.bonus) SetBonus(c.bonus);
    Currency* pickup = CreateCurrency(Vector3(2, 0, 5));
    ASSERT_NE(pickup, nullptr);
    // The pickup is destroyed when collected, so its raw pointer must not be read afterwards; the
    // Ref can still be asked.
    Ref<Currency> alive(pickup);
    // All cases use the same place, and an effect from the case before may still be playing there,
    // so the check is for one more than this.
    const int effects = EffectsPlayingAt(Vector3(2, 0, 5));

    // Two feet on it in the same frame, and a third arriving later.
    FootHit* left = CreateFoot(Vector3(2, 0.7f, 5), 0.3f);
    // Only 0.2 from the first foot, so both spheres touch the pickup in one frame and the second
    // hit must pay nothing.
    FootHit* right = CreateFoot(Vector3(2.2f, 0.7f, 5), 0.3f);
    m_Driver.Step();
    EXPECT_FALSE(alive.IsAlive());
    EXPECT_EQ(Level().GetLevelCurrency(), c.value);
    EXPECT_EQ(Save().GetCurrency(), 10 + c.value);
    EXPECT_EQ(EffectsPlayingAt(Vector3(2, 0, 5)), effects + 1);
    m_Driver.Step(2);
    EXPECT_EQ(Level().GetLevelCurrency(), c.value);

    GetWorld().DestroyImmediate(&left->GetGameObject());
    GetWorld().DestroyImmediate(&right->GetGameObject());
    // The bonus is taken back so that it does not carry over into the next case.
    if (*c.bonus) Save().DecrementBonus(c.bonus);
  }
}

TEST_F(CurrencyTest, CollectEffectsReplayTheLevelsCopiesAndMakeNoObjects) {
  std::vector<Vector3> places;
  // Two pickups more than there are effect copies, so collecting them all has to reuse two copies
  // that are still playing.
  for (int i = 0; i < EffectPool::c_Copies + 2; ++i) {
    // From halfway on the pickups are golden, which puts both kinds on the same pool.
    if (i == EffectPool::c_Copies / 2) SetBonus("GoldenCharacter");
    places.emplace_back(3.0f * static_cast<float>(i), 0.0f, 5.0f);
    ASSERT_NE(CreateCurrency(places.back()), nullptr);
  }
  EXPECT_EQ(GetWorld().CountObjectsOfType<EffectPool>(), 1) << "the normal and golden pickups share their effect";
  // Taken after the pickups exist, as the copies are made by then. Collecting must leave the
  // number unchanged.
  const int effects = Effects();
  // Pickups are collected in the order they were made, so the first two places hold the oldest
  // effects and are the ones cut short.
  for (Currency* pickup : Pickups()) pickup->Collect();
  m_Driver.Step();
  EXPECT_EQ(Effects(), effects);
  // More effects at once than copies: the oldest ones are cut short.
  for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(EffectsPlayingAt(places[i]), i < 2 ? 0 : 1) << "pickup " << i;
}

TEST_F(CurrencyTest, GoldenPickupsComeFromTheGoldenTemplateAndHangUnderTheParent) {
  GameObject* parent = GetWorld().CreateGameObject("Row");
  parent->GetTransform().SetPosition(Vector3(0, 1, 30));
  Currency* normal = CreateCurrency(Vector3(1, 2, 31), &parent->GetTransform());
  SetBonus("GoldenCharacter");
  Currency* golden = CreateCurrency(Vector3(-1, 2, 31), &parent->GetTransform());
  ASSERT_NE(normal, nullptr);
  ASSERT_NE(golden, nullptr);
  EXPECT_EQ(normal->Name(), "Currency");
  EXPECT_EQ(golden->Name(), "GoldenCurrency");
  for (Currency* pickup : {normal, golden}) {
    EXPECT_EQ(pickup->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(pickup->GetGameObject().Layer(), LayerMask::NameToLayer("Currency"));
    EXPECT_FALSE(pickup->m_IsMagnet);
  }
  // The position passed in is in world space: the parent at (0, 1, 30) does not shift it.
  ExpectNear(golden->GetTransform().Position(), Vector3(-1, 2, 31));
}

TEST_F(CurrencyTest, FeetIgnoreOtherLayersAndPickupsAlreadyHit) {
  Currency* hit = CreateCurrency(Vector3(0, 0, 5));
  ASSERT_NE(hit, nullptr);
  hit->m_HasBeenHit = true;  // as a pickup whose flight is collecting it
  Ref<Currency> hitAlive(hit);

  Currency* other = CreateCurrency(Vector3(0, 0, 8));
  ASSERT_NE(other, nullptr);
  // Only the layer is changed, so the pickup still has its collider and lies within the foot's
  // reach.
  other->GetGameObject().SetLayer(0);
  Ref<Currency> otherAlive(other);

  CreateFoot(Vector3(0, 0.7f, 5), 0.3f);
  CreateFoot(Vector3(0, 0.7f, 8), 0.3f);
  // Both feet overlap their pickups, so these survive because of the hit flag and the layer, not
  // because of a miss.
  m_Driver.Step(2);
  EXPECT_TRUE(hitAlive.IsAlive());
  EXPECT_TRUE(otherAlive.IsAlive());
  EXPECT_EQ(Level().GetLevelCurrency(), 0);
}

TEST_F(CurrencyTest, BigShoesWidenTheFootSphereOnceAtCreation) {
  // Made before the bonus is set, so it keeps its radius of 0.5 even though its factor is 2.
  FootHit* plain = CreateFoot(Vector3(0, 0, -50), 0.5f, 2.0f);
  SetBonus("BigShoes");
  FootHit* big = CreateFoot(Vector3(0, 0, -60), 0.5f, 2.0f);
  // Several frames pass to show that the widening is not repeated: 0.5 times 2 stays 1.0.
  m_Driver.Step(3);
  EXPECT_FLOAT_EQ(plain->m_SphereCollider->Radius(), 0.5f);
  EXPECT_FLOAT_EQ(big->m_SphereCollider->Radius(), 1.0f);
  EXPECT_EQ(big->m_CurrencyLayer, LayerMask::NameToLayer("Currency"));
}

TEST_F(CurrencyTest, TheAuthoredFeetCollectWhatTheyStandOn) {
  Player* player = CreateStillPlayer(Vector3(0, 0, 0));
  ASSERT_NE(player, nullptr);
  // A frame runs first, so that the foot position read next comes from a player that has been
  // updated.
  m_Driver.Step();
  Currency* underRight = CreateCurrency(player->GetRightFootPos());
  // At 2.5 to the side this one is out of the foot's reach, which shows that collecting depends on
  // the foot and not on the player being near.
  Currency* beside = CreateCurrency(player->GetRightFootPos() + Vector3(2.5f, 0, 0));
  ASSERT_NE(underRight, nullptr);
  Ref<Currency> rightAlive(underRight);
  Ref<Currency> besideAlive(beside);
  m_Driver.Step(2);
  EXPECT_FALSE(rightAlive.IsAlive());
  EXPECT_TRUE(besideAlive.IsAlive());
  EXPECT_EQ(Level().GetLevelCurrency(), 1);
}

// --- The magnet ---------------------------------------------------------------

class MagnetPullTest : public PickupFixture {};

TEST_F(MagnetPullTest, PickupsFlyOnlyWithTheBonusInGameAndCloserThanFifteenAlongZ) {
  Player* player = CreateStillPlayer(Vector3(0, 0, 10));
  ASSERT_NE(player, nullptr);
  struct Case {
    bool magnet;
    Vector3 at;
    bool flies;
  };
  // The player stands at z 10 and only the distance along z counts: 25 is exactly 15 away and
  // stays, 24.9 flies, and 3 is 7 behind and flies too. The case without the magnet comes first
  // because the bonus stays set.
  const Case cases[] = {
      {false, {1, 0, 12}, false},  {true, {1, 0, 25}, false},
      {true, {1, 0, 24.9f}, true}, {true, {-6, 0, 20}, true},  // anywhere across the track
      {true, {2, 0, 3}, true},                                 // already passed
  };
  std::vector<Currency*> pickups;
  for (const Case& c : cases) {
    if (c.magnet) SetBonus("Magnet");
    pickups.push_back(CreateCurrency(c.at));
    ASSERT_NE(pickups.back(), nullptr);
    EXPECT_EQ(pickups.back()->m_IsMagnet, c.magnet);
  }
  // With the bonus held and pickups in range, five frames outside GAME must still start no flight.
  m_Driver.Step(5);
  for (Currency* pickup : pickups) EXPECT_FALSE(pickup->m_IsMagneted) << "before GAME";

  ChangePhase(GamePhase::GAME);
  m_Driver.Step();
  for (size_t i = 0; i < pickups.size(); ++i) {
    EXPECT_EQ(pickups[i]->m_IsMagneted, cases[i].flies) << "case " << i;
    // A flight switches the pickup's collider off, which is what keeps the feet from taking it on
    // the way.
    EXPECT_EQ(pickups[i]->m_Collider->IsEnabled(), !cases[i].flies) << "case " << i;
  }
}

TEST_F(MagnetPullTest, AFlightEndsAheadOfThePlayerAtHeightFiveAQuarterSizeAndPaysOnce) {
  Player* player = CreateStillPlayer(Vector3(0.5f, 0, 10));
  ASSERT_NE(player, nullptr);
  SetBonus("Magnet");
  Save().SetCurrency(0);
  Currency* pickup = CreateCurrency(Vector3(2, 0, 20));
  ASSERT_NE(pickup, nullptr);
  // Duration and curve are set before GAME begins, as the flight starts in the first frame of that
  // phase.
  pickup->m_MagnetDuration = 0.5f;  // 32 frames
  pickup->m_MagnetCurve = AnimationCurve::Linear(0, 0, 1, 1);
  Ref<Currency> alive(pickup);

  ChangePhase(GamePhase::GAME);
  m_Driver.Step();  // the flight's first step
  ASSERT_TRUE(pickup->m_IsMagneted);
  // The target is the player's x, height 5 and one unit ahead of the player's z, so (0.5, 5, 11).
  // After one step of 32 the pickup is near (1.95, 0.16, 19.72).
  ExpectNear(pickup->GetTransform().Position(), Vec::Lerp(Vector3(2, 0, 20), Vector3(0.5f, 5, 11), 1.0f / 32.0f));
  m_Driver.Step(31);  // the clock has reached 1; one ring so far, after a quarter second
  EXPECT_EQ(GetWorld().FindObjectsOfType<MagnetCircle>().size(), 1u);
  ASSERT_TRUE(alive.IsAlive());
  ExpectNear(pickup->GetTransform().Position(), Vector3(0.5f, 5, 11));
  EXPECT_NEAR(pickup->GetTransform().LocalScale().x, 0.25f, 1e-5f);
  // Arriving does not pay by itself: the pickup is at its target and still alive, and the money
  // comes with the next frame.
  EXPECT_EQ(Level().GetLevelCurrency(), 0);

  // The feet cannot take it on the way; it pays when it arrives.
  m_Driver.Step();
  EXPECT_FALSE(alive.IsAlive());
  EXPECT_EQ(Level().GetLevelCurrency(), 1);
  EXPECT_EQ(Save().GetCurrency(), 1);
  // More frames would show a second payment if the finished flight collected again.
  m_Driver.Step(5);
  EXPECT_EQ(Level().GetLevelCurrency(), 1);
}

}  // namespace
}  // namespace rewards_test
