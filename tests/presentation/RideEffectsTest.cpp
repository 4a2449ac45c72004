// The speed lines (following the player, speed changes) and the colour
// boundary of level pieces.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/ParticleSystem.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "presentation/ProgressiveColor.h"
#include "presentation/Speedlines.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// Checks two effects of the ride in a headless world: speed lines that follow the player and
// change speed over time, and a colour boundary written into the materials of level pieces. The
// fixture loads managers, a player and the lines from their templates, then runs one frame. The
// speed-line tests move or replace the player, or call the lines directly, and read the result
// after a step. The boundary tests build small pieces from JSON and need no frame, as
// UpdatePosition writes to the materials at once.
class RideEffectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Stored before the scene loads, so that whatever reads the level during loading finds 3.
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Effects", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player", "Presentation/Speedlines"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Effects"));
    m_Lines = Speedlines::Instance();
    ASSERT_NE(m_Lines, nullptr);
    m_Driver.Step();
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  Speedlines* m_Lines = nullptr;
};

TEST_F(RideEffectsTest, TheLinesFollowThePlayersXAndZKeepingTheirHeight) {
  const float y = m_Lines->m_Effect->Position().y;
  Player::Instance()->GetTransform().SetPosition({1.5f, 6.0f, 40.0f});
  m_Driver.Step();
  EXPECT_EQ(m_Lines->m_Effect->Position(), Vector3(1.5f, y, 40.0f));
}

TEST_F(RideEffectsTest, TheLinesFollowAReplacedPlayer) {
  GameManager& game = *GameManager::Instance();
  game.ChangePlayer(Assets::Current().LoadTemplate("Player/Player"));
  // Read from the lines themselves and before any frame, which shows that ChangePlayer has already
  // handed them the new player.
  Component* replacement = m_Lines->m_Player.Get();
  ASSERT_NE(replacement, nullptr);
  replacement->GetTransform().SetPosition({-1.0f, 0.0f, 12.0f});
  m_Driver.Step();
  EXPECT_FLOAT_EQ(m_Lines->m_Effect->Position().z, 12.0f);
}

TEST_F(RideEffectsTest, PlayAndStopDriveTheLinesParticlesAndTheirSpeed) {
  ASSERT_FALSE(m_Lines->m_Particles.empty());
  ParticleSystem& particles = *m_Lines->m_Particles.front();
  EXPECT_FALSE(m_Lines->IsPlaying());
  EXPECT_FALSE(particles.IsPlaying());
  m_Lines->Play();
  EXPECT_TRUE(m_Lines->IsPlaying());
  EXPECT_TRUE(particles.IsPlaying());
  // With a duration of 0 the new speed has no ramp, so it is in the particles within two frames.
  m_Lines->SetSpeed(2.5f, 0.0f);
  m_Driver.Step(2);
  EXPECT_FLOAT_EQ(particles.SpeedModifier(), 2.5f);
  m_Lines->Stop();
  EXPECT_FALSE(m_Lines->IsPlaying());
  EXPECT_FALSE(particles.IsPlaying());
}

TEST_F(RideEffectsTest, ASecondSpeedChangeStartsFromTheSpeedReached) {
  m_Lines->SetSpeed(3.0f, 1.0f);
  m_Driver.StepSeconds(0.5);
  const float reached = m_Lines->SpeedModifier();
  // From a start of 1, an even one-second change to 3 passes 2 at half time; the bounds leave room
  // around that.
  EXPECT_GT(reached, 1.5f);
  EXPECT_LT(reached, 2.5f);
  m_Lines->SetSpeed(0.0f, 1.0f);
  // Its first step runs at once, one frame down from the speed reached.
  EXPECT_NEAR(m_Lines->SpeedModifier(), reached * (1.0f - 1.0f / 60.0f), 1e-3f);
  m_Driver.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(m_Lines->SpeedModifier(), 0.0f);
}

TEST_F(RideEffectsTest, TheBoundaryReadsOnlyZAndStaysOnItsOwnMaterials) {
  Json piece = {
      {"name", "Piece"},
      {"components",
       {{{"type", "Renderer"}, {"m_Mesh", "box"}, {"m_Materials", {"Materials/RideTrackTop", "Materials/RideRail"}}},
        {{"type", "ProgressiveColor"}}}}};
  Template pieceTemplate("Test/Piece", piece);
  // Two objects from one template share the authored materials. Painting the first must therefore
  // reach its own copies only, leaving both the second object and the shared material without the
  // property.
  ProgressiveColor* first = pieceTemplate.Instantiate(m_Driver.GetWorld())->GetComponent<ProgressiveColor>();
  ProgressiveColor* second = pieceTemplate.Instantiate(m_Driver.GetWorld())->GetComponent<ProgressiveColor>();
  ASSERT_EQ(first->m_Materials.size(), 2u);

  first->UpdatePosition({7.0f, -3.0f, 25.0f});
  for (Material* material : first->m_Materials) EXPECT_FLOAT_EQ(material->GetFloat("_ZPosition"), 25.0f);
  EXPECT_FALSE(second->m_Materials[0]->HasProperty("_ZPosition"));
  EXPECT_FALSE(first->m_Renderer->GetSharedMaterial(0)->HasProperty("_ZPosition"));
}

TEST_F(RideEffectsTest, ARendererWithoutAuthoredMaterialsGetsTheBoundaryOnWhatItDraws) {
  Json piece = {{"name", "Bare"},
                {"components", {{{"type", "Renderer"}, {"m_Mesh", "box"}}, {{"type", "ProgressiveColor"}}}}};
  // The Template is a temporary that ends with this statement, while the object lives on in the
  // world.
  GameObject* object = Template("Test/Bare", piece).Instantiate(m_Driver.GetWorld());
  object->GetComponent<ProgressiveColor>()->UpdatePosition({0, 0, 9});
  EXPECT_FLOAT_EQ(object->GetComponent<Renderer>()->GetMaterial()->GetFloat("_ZPosition"), 9.0f);
}

}  // namespace
