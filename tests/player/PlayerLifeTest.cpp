// Death, the second life with its grace period and glow, and the end ride's fall.

#include "PlayerFixture.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "player/Footstep.h"
#include "player/PlayerRagdoll.h"
#include "rewards/ExtraLife.h"
#include "support/PlayerTestAccess.h"

namespace player_test {
namespace {

// Brings a player into the middle of a jump, ends its life there, and checks the phase, the hidden
// body and the ragdoll left in its place. The order is fixed: activate bonuses, create the player,
// then start the jump. Frames run only when a test steps the driver, so whatever Die does at once
// can be read right after the call.
class PlayerLifeTest : public PlayerFixture {
protected:
  // Looks a bone up by its path below the hips. The ragdoll is searched with the same paths under
  // its own hips, which allows bone by bone comparison.
  Transform* PlayerBone(const char* path) { return m_Player->m_ParentHips->Find(path); }

  // A game under way: the jump to the first element, in a pose of its own,
  // as a failure would find it. The element hands the player on at the landing.
  void StartPosedJump() {
    // The element has to be in the queue before the phase changes, because entering GAME plays the
    // first element at once.
    AddElement("Tile", {0.0f, 0.0f, 8.0f}, true);
    ChangePhase(GamePhase::GAME);
    m_Driver.Step(5);
    // Written after the last step. The tests that check the ragdoll call Die with no frame in
    // between, so this is the pose it has to take over.
    PlayerBone("UpperLeg_L")->SetLocalEulerAngles({30.0f, 0.0f, 20.0f});
    PlayerBone("Spine")->SetLocalPosition({0.0f, 0.12f, 0.03f});
  }

  // Counts renderers in the given state: zero for true means the whole body is hidden, and a count
  // equal to m_Renderers.size() means all of it shows.
  int RendererCount(bool enabled) {
    int count = 0;
    for (Renderer* renderer : m_Player->m_Renderers) count += renderer->IsEnabled() == enabled ? 1 : 0;
    return count;
  }
};

TEST_F(PlayerLifeTest, DyingEndsTheRunAndLeavesARagdollInTheBodysPose) {
  CreatePlayer();
  StartPosedJump();
  const Vector3 bodyPos = m_Player->GetTransform().Position();

  // True reports that the run is over; a failure absorbed by a second life returns false.
  EXPECT_TRUE(m_Player->Die());
  EXPECT_EQ(Phase(), GamePhase::FAILURE);
  EXPECT_FALSE(m_Player->IsPlaying());
  EXPECT_EQ(RendererCount(true), 0);
  EXPECT_FALSE(m_Player->m_LeftFootStep->m_Renderer->IsEnabled());

  auto* ragdoll = GetWorld().FindObjectOfType<PlayerRagdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ExpectNear(ragdoll->GetTransform().Position(), bodyPos);
  Transform* leg = ragdoll->m_ParentHips->Find("UpperLeg_L");
  ASSERT_NE(leg, nullptr);
  EXPECT_NEAR(Rot::Angle(leg->LocalRotation(), PlayerBone("UpperLeg_L")->LocalRotation()), 0.0f, 1e-3f);
  // The offset StartPosedJump gave the spine: bone positions are carried over as well as
  // rotations.
  ExpectNear(ragdoll->m_ParentHips->Find("Spine")->LocalPosition(), {0.0f, 0.12f, 0.03f});

  const Vector3 stopped = m_Player->GetTransform().Position();
  // Sixty frames are about 0.94 s. A landing in that time would call GoToNextElement, and the
  // tile's Pass would add a second log line.
  m_Driver.Step(60);
  EXPECT_EQ(m_Log, std::vector<std::string>{"Play Tile"});  // the interrupted jump never lands
  ExpectNear(m_Player->GetTransform().Position(), stopped);
}

TEST_F(PlayerLifeTest, TheRagdollWearsTheBodysSkinAndGlow) {
  struct Case {
    const char* skin;
    bool glowing;  // the player's own material copies, as the second life's glow makes them
  };
  for (const Case& c :
       {Case{"Player/Skins/Alien", false}, Case{"Player/Skins/Knight", false}, Case{"Player/Player", true}}) {
    SCOPED_TRACE(c.skin);
    CreatePlayer(c.skin);
    ASSERT_NE(m_Player, nullptr);
    // Coloured before Die, so the ragdoll matches only if it takes the materials as drawn at
    // death, not as authored.
    if (c.glowing)
      for (Renderer* renderer : m_Player->m_Renderers)
        renderer->GetMaterial(0)->SetColor("_EmissionColor", Color(1, 0, 0, 1));
    StartPosedJump();
    ASSERT_TRUE(m_Player->Die());
    auto* ragdoll = GetWorld().FindObjectOfType<PlayerRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    for (Renderer* body : m_Player->m_Renderers) {
      // The renderer's path below the hips names its namesake in the ragdoll.
      std::string path;
      // Climbs from the renderer to the hips, putting each name in front: "Head", then
      // "Spine/Head". The hips are left out because Find starts from them. The loop has no other
      // stop, so every renderer must lie below the hips.
      for (const Transform* t = &body->GetTransform(); t != m_Player->m_ParentHips; t = t->Parent())
        path = t->GetGameObject().Name() + (path.empty() ? "" : "/" + path);
      Transform* limp = ragdoll->m_ParentHips->Find(path);
      ASSERT_NE(limp, nullptr) << path;
      const Renderer* copy = limp->GetGameObject().GetComponent<Renderer>();
      ASSERT_NE(copy, nullptr) << path;
      EXPECT_EQ(copy->Mesh(), body->Mesh()) << path;
      // Where a material lacks the property, the clear fallback stands in, so absent on both sides
      // counts as equal.
      for (const char* property : {"_Color", "_EmissionColor"})
        EXPECT_EQ(copy->DrawnMaterial(0)->GetColor(property, Color::Clear()),
                  body->DrawnMaterial(0)->GetColor(property, Color::Clear()))
            << path << " " << property;
    }
    // Without this, the next case's FindObjectOfType could return the old ragdoll. The phase goes
    // back to the menu so that the next case enters GAME anew.
    GetWorld().DestroyImmediate(&ragdoll->GetGameObject());
    GetWorld().DestroyImmediate(&m_Player->GetGameObject());
    ChangePhase(GamePhase::MAIN_MENU);
  }
}

TEST_F(PlayerLifeTest, ASecondLifeAbsorbsOneFailureAndItsGracePeriodTheNextOnes) {
  ActivateBonus("SecondLife");
  CreatePlayer();
  ASSERT_TRUE(PlayerTestAccess::ExtraLifeMarker(*m_Player));
  StartPosedJump();

  EXPECT_FALSE(m_Player->Die());  // the life is spent
  EXPECT_FALSE(PlayerTestAccess::HasExtraLife(*m_Player));
  EXPECT_TRUE(PlayerTestAccess::OnExtraLife(*m_Player));
  EXPECT_EQ(Phase(), GamePhase::GAME);
  EXPECT_EQ(RendererCount(true), static_cast<int>(m_Player->m_Renderers.size()));
  // Half of the 1 s that the fixture sets as m_SecondLifeRecovery.
  m_Driver.StepSeconds(0.5);
  EXPECT_FALSE(m_Player->Die());  // within the 1 s grace period
  EXPECT_EQ(Phase(), GamePhase::GAME);
  EXPECT_EQ(GetWorld().FindObjectOfType<PlayerRagdoll>(), nullptr);
  // 0.5 + 0.6 = 1.1 s since the life was spent, past the 1 s limit. It also shows that the failure
  // absorbed at 0.5 s did not restart the period, which would then have lasted until 1.5 s.
  m_Driver.StepSeconds(0.6);
  EXPECT_TRUE(m_Player->Die());
  EXPECT_EQ(Phase(), GamePhase::FAILURE);
  EXPECT_NE(GetWorld().FindObjectOfType<PlayerRagdoll>(), nullptr);
}

TEST_F(PlayerLifeTest, TheMarkerFollowsThePlayerWhileTheLifeIsHeld) {
  ActivateBonus("SecondLife");
  CreatePlayer();
  m_Player->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
  m_Driver.Step();
  // The marker's y is the player's 2 plus the fixture's m_SecondLifeHeight of 2.
  ExpectNear(PlayerTestAccess::ExtraLifeMarker(*m_Player)->GetTransform().Position(), {1.0f, 4.0f, 3.0f});
}

TEST_F(PlayerLifeTest, TheGlowPulsesTowardsRedAndRestoresEveryColourExactly) {
  ActivateBonus("SecondLife");
  CreatePlayer();
  Renderer& renderer = *m_Player->m_Renderers.front();
  const Color before = renderer.GetMaterial(0)->GetColor("_Color");
  const Color emissionBefore = renderer.GetMaterial(0)->GetColor("_EmissionColor");
  // If the colour were red already, the pulse could not be told from the resting state.
  ASSERT_NE(before, Color(1.0f, 0.0f, 0.0f, 1.0f));

  m_Player->Die();
  // The first glow step, inside the call: half way to red.
  EXPECT_NE(renderer.GetMaterial(0)->GetColor("_Color"), before);
  bool reachedRed = false;
  for (int i = 0; i < 64; ++i) {
    m_Driver.Step();
    // Latched, because the colour moves away from red again before the loop is over.
    reachedRed = reachedRed || renderer.GetMaterial(0)->GetColor("_Color").g < 0.05f;
  }
  EXPECT_TRUE(reachedRed);
  // 64 + 2 frames since Die exceed the 1 s recovery, so the glow must have ended. The comparison
  // is exact: a small blending remainder would fail it.
  m_Driver.Step(2);
  EXPECT_EQ(renderer.GetMaterial(0)->GetColor("_Color"), before);
  EXPECT_EQ(renderer.GetMaterial(0)->GetColor("_EmissionColor"), emissionBefore);
}

TEST_F(PlayerLifeTest, RendererColoursSkipMaterialsWithoutTheProperty) {
  GameObject* object = GetWorld().CreateGameObject("Piece");
  auto* renderer = object->AddComponent<Renderer>();
  renderer->GetMaterial(0)->SetColor("_Color", {0.2f, 0.4f, 0.6f, 1.0f});
  renderer->GetMaterial(1)->SetColor("_EmissionColor", {0.1f, 0.1f, 0.1f, 1.0f});
  // A value no material here holds, so an entry that still has it was skipped.
  const Color unset{9.0f, 9.0f, 9.0f, 9.0f};
  std::vector<Color> albedos(2, unset), emissions(2, unset);
  Player::GetRendererColors(*renderer, albedos, emissions);
  EXPECT_EQ(albedos[0], Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(albedos[1], unset);
  EXPECT_EQ(emissions[0], unset);
  EXPECT_EQ(emissions[1], Color(0.1f, 0.1f, 0.1f, 1.0f));

  Player::SetRendererEmission(*renderer, albedos, emissions, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
  // Half way from each channel to red: 0.2 to 0.6, 0.4 to 0.2, 0.6 to 0.3.
  EXPECT_EQ(renderer->GetMaterial(0)->GetColor("_Color"), Color(0.6f, 0.2f, 0.3f, 1.0f));
  EXPECT_FALSE(renderer->GetMaterial(0)->HasProperty("_EmissionColor"));  // not added where absent
  EXPECT_FALSE(renderer->GetMaterial(1)->HasProperty("_Color"));
}

TEST_F(PlayerLifeTest, FallingOffTheEndRideLogsTheMultiplierAndWins) {
  CreatePlayer();
  StartPosedJump();
  // Has to exist before the call whose message it is to catch.
  LogCapture log;
  EXPECT_TRUE(m_Player->DieEndMiniGame(3));
  EXPECT_TRUE(log.Contains("Die with x3"));
  // The fall hides the body and leaves a ragdoll like any death, yet the level counts as won.
  EXPECT_EQ(Phase(), GamePhase::SUCCESS);
  EXPECT_EQ(RendererCount(true), 0);
  EXPECT_NE(GetWorld().FindObjectOfType<PlayerRagdoll>(), nullptr);
}

TEST_F(PlayerLifeTest, TheGoldenCharacterWearsTheGoldenMaterialEverywhere) {
  ActivateBonus("GoldenCharacter");
  CreatePlayer();
  const auto golden = BonusManager::Instance()->m_GoldenCharacterMat;
  // Guards the loop below, where a null material would equal an empty slot.
  ASSERT_NE(golden, nullptr);
  // Compares shared materials, so each slot must hold the very same asset and not a copy of it.
  for (Renderer* renderer : m_Player->m_Renderers)
    for (int i = 0; i < renderer->MaterialCount(); ++i) EXPECT_EQ(renderer->GetSharedMaterial(i), golden);
}

}  // namespace
}  // namespace player_test
