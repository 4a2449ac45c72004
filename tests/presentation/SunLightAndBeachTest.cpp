// The sunlight and the beach as the zoning sets them, and their authoring
// errors; the authored scene pieces that carry them.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "presentation/Beach.h"
#include "presentation/SunLight.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// Builds small templates from inline JSON, instantiates them in a headless world and checks what
// SunLight and Beach pass on to their light, renderer and lights object. Make is the common way
// in: it returns the new root, or null when the template is refused, and MakeSun and MakeBeach use
// it to hand out a ready component. The last test loads the authored camera and environment pieces
// instead.
class SunLightAndBeachTest : public ::testing::Test {
protected:
  // The template is named after the JSON's own name, or Object when it has none, and that name
  // turns up in the log: a root called Piece is reported as Test/Piece.json.
  GameObject* Make(const Json& root, Quaternion rotation = Rot::Identity) {
    return Template("Test/" + root.value("name", std::string("Object")), root)
        .Instantiate(m_Driver.GetWorld(), Vec::Zero, rotation);
  }

  // A sun whose light hangs under a turned parent.
  SunLight& MakeSun() {
    Json sun = {{"name", "Sun"}, {"components", {{{"type", "Light"}}, {{"type", "SunLight"}, {"m_Light", "Sun"}}}}};
    // The Rig is turned 90 degrees so that a local and a world rotation would point the light in
    // different directions.
    GameObject* root = Make({{"name", "Rig"}, {"children", {sun}}}, Rot::Euler(0, 90, 0));
    EXPECT_NE(root, nullptr);
    return *root->GetTransform().Find("Sun")->GetGameObject().GetComponent<SunLight>();
  }

  Beach& MakeBeach() {
    Json beach = {{"name", "Beach"},
                  {"components",
                   {{{"type", "Renderer"}, {"m_Materials", {"Materials/Sand"}}},
                    {{"type", "Beach"}, {"m_BeachRenderer", ""}, {"m_Lights", "Lights"}}}},
                  {"children", {{{"name", "Lights"}}}}};
    GameObject* root = Make(beach);
    EXPECT_NE(root, nullptr);
    return *root->GetComponent<Beach>();
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
};

// The angles are the light's own in the world, whatever its parent's turn.
TEST_F(SunLightAndBeachTest, TheSunTakesColourIntensityAndAWorldRotation) {
  SunLight& sun = MakeSun();
  const Color colour(1.0f, 0.8f, 0.6f, 1.0f);
  const Vector3 angles(50.0f, -30.0f, 0.0f);
  sun.Init(1.3f, colour, angles);
  EXPECT_EQ(sun.m_Light->GetColor(), colour);
  EXPECT_FLOAT_EQ(sun.m_Light->Intensity(), 1.3f);
  const Vector3 shines = sun.m_Light->Direction();
  // Worked out without the Rig. Angles applied as a local rotation would pick up its quarter turn
  // and miss this direction.
  const Vector3 expected = Rot::Euler(angles) * Vec::Forward;
  EXPECT_NEAR(shines.x, expected.x, 1e-4f);
  EXPECT_NEAR(shines.y, expected.y, 1e-4f);
  EXPECT_NEAR(shines.z, expected.z, 1e-4f);
}

TEST_F(SunLightAndBeachTest, TheBeachColoursItsOwnMaterialAndSwitchesItsLights) {
  Beach& beach = MakeBeach();
  const Color albedo(0.9f, 0.7f, 0.5f, 1.0f);
  const Color glow(0.1f, 0.05f, 0.0f, 1.0f);
  // Read before SetColors, because the last colour check needs the shared value from before the
  // change. Writing to the shared material would recolour whatever else uses it.
  const Color authored = beach.m_BeachRenderer->GetSharedMaterial(0)->GetColor("_Color");
  beach.SetColors(albedo, glow);
  EXPECT_EQ(beach.m_BeachRenderer->GetMaterial()->GetColor("_Color"), albedo);
  EXPECT_EQ(beach.m_BeachRenderer->GetMaterial()->GetColor("_EmissionColor"), glow);
  EXPECT_EQ(beach.m_BeachRenderer->GetSharedMaterial(0)->GetColor("_Color"), authored);

  beach.EnableLights(false);
  EXPECT_FALSE(beach.m_Lights->ActiveSelf());
  beach.EnableLights(true);
  EXPECT_TRUE(beach.m_Lights->ActiveSelf());
}

TEST_F(SunLightAndBeachTest, ASunWithoutItsLightOrABeachWithoutItsRendererIsRefused) {
  struct Case {
    const char* type;
    const char* field;
  };
  for (const Case& c : {Case{"SunLight", "m_Light"}, Case{"Beach", "m_BeachRenderer"}}) {
    LogCapture log;
    EXPECT_EQ(Make({{"name", "Piece"}, {"components", {{{"type", c.type}}}}}), nullptr) << c.type;
    // The root has a single component, so its index is 0 and the sun's message must name
    // components[0].m_Light.
    EXPECT_TRUE(log.Contains(std::string("Test/Piece.json: field 'components[0].") + c.field + "'")) << c.type;
  }
}

// The game scene carries one sunlight on its directional light and one beach.
TEST_F(SunLightAndBeachTest, TheGameSceneHoldsTheSunlightAndTheBeach) {
  m_Driver.GetWorld().RegisterScene("Look", [](World& world) {
    world.BeginCreation();
    for (const char* path : {"Presentation/MainCamera", "Level/Environment"})
      Assets::Current().LoadTemplate(path)->Instantiate(world);
    world.EndCreation();
  });
  ASSERT_TRUE(m_Driver.LoadScene("Look"));
  ASSERT_NE(SunLight::Instance(), nullptr);
  EXPECT_EQ(SunLight::Instance()->m_Light->GetGameObject().Name(), "DirectionalLight");
  ASSERT_NE(Beach::Instance(), nullptr);
  // An instance being set does not rule out a second copy, so the objects are counted too.
  EXPECT_EQ(m_Driver.GetWorld().CountObjectsOfType<SunLight>(), 1);
  EXPECT_EQ(m_Driver.GetWorld().CountObjectsOfType<Beach>(), 1);
}

}  // namespace
