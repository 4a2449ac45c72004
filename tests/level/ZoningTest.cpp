// Zonings: which look a level gets, what applying it changes in the scene,
// and authored zonings that are wrong or missing.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/RenderSettings.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/ZoningData.h"
#include "level/ZoningManager.h"
#include "presentation/Beach.h"
#include "presentation/SunLight.h"
#include "support/TempDir.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// The pick itself, without a scene.
TEST(ZoningIndexTest, LevelsWalkTheZoningsAndStartAgainAfterTheLast) {
  struct Case {
    int level, count, index;
  };
  for (const Case& c : {Case{1, 3, 0}, Case{2, 3, 1}, Case{3, 3, 2}, Case{4, 3, 0}, Case{7, 3, 0}, Case{5, 1, 0},
                        // A level below 1 (a damaged store) wraps instead of indexing before the first.
                        Case{0, 3, 2}, Case{-1, 3, 1}})
    EXPECT_EQ(ZoningManager::ZoningIndex(c.level, c.count), c.index) << c.level << " of " << c.count;
}

// The shipped zonings: every one loads, each has its own place in the cycle
// and a sky the renderer draws as a sky.
TEST(AuthoredZoningsTest, EveryZoningLoadsWithItsOwnIndexAndASky) {
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false});
  LogCapture log;
  const auto zonings = Assets::Current().LoadAllData<ZoningData>(ZoningManager::c_ZoningsPath);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_GE(zonings.size(), 5u);
  std::set<int> indices;
  for (const auto& zoning : zonings) {
    EXPECT_TRUE(indices.insert(zoning->m_Index).second) << zoning->AssetName();
    EXPECT_EQ(zoning->m_SkyboxMaterial->Shader(), "Sky") << zoning->AssetName();
  }
}

// A zoning whose colours all derive from tone, so each zoning is told apart
// by any colour it applied.
Json ZoningJson(int index, const std::string& sky, float tone) {
  return {{"m_Index", index},
          {"m_SkyboxMaterial", sky},
          {"m_LightIntensity", 1.0 + tone},
          {"m_LightColor", {tone, 1, 1, 1}},
          {"m_LightRotation", {40, tone * 100, 0}},
          {"m_FogColor", {tone, 0.5, 0.5, 1}},
          {"m_SandAlbedo", {1, tone, 1, 1}},
          {"m_SandEmissive", {0, 0, tone, 1}}};
}

// A scene with the saved progress, an authored sky and fog, the sunlight, the
// beach and, last, the zoning manager, over a temporary asset folder.
class ZoningTest : public ::testing::Test {
protected:
  ZoningTest() {
    m_Assets.Write("Materials/SkyA.json",
                   R"({"shader": "Sky", "colors": {"_TopColor": "#102030"}, "floats": {"_Rotation": 15}})");
    m_Assets.Write("Materials/SkyB.json", R"({"shader": "Sky", "colors": {"_TopColor": "#405060"}})");
    m_Assets.Write("Materials/SceneSky.json", R"({"shader": "Sky"})");
    m_Assets.Write("Materials/Sand.json", R"({"colors": {"_Color": "#808080", "_EmissionColor": "#000000"}})");
    auto object = [](const char* name, Json components) {
      return Json{{"name", name}, {"components", std::move(components)}};
    };
    Json sky = {{"type", "Sky"},    {"m_Material", "Materials/SceneSky"},
                {"m_Fog", true},    {"m_FogColor", "#000000"},
                {"m_FogStart", 20}, {"m_FogEnd", 80}};
    Json scene = {{"objects", Json::array()}};
    scene["objects"].push_back(object("SaveManager", Json::array({{{"type", "SaveManager"}}})));
    scene["objects"].push_back(object("Sky", Json::array({sky})));
    scene["objects"].push_back(
        object("Sun", Json::array({{{"type", "Light"}}, {{"type", "SunLight"}, {"m_Light", "Sun"}}})));
    scene["objects"].push_back(object("Beach", Json::array({{{"type", "Renderer"}, {"m_Materials", {"Materials/Sand"}}},
                                                            {{"type", "Beach"}, {"m_BeachRenderer", "Beach"}}})));
    scene["objects"].push_back(object("Zoning", Json::array({{{"type", "ZoningManager"}}})));
    m_Assets.Write("Scenes/Zoning.json", scene.dump());
  }
  ~ZoningTest() override { RenderSettings::Reset(); }

  void WriteZoning(const std::string& name, const Json& zoning) {
    m_Assets.Write("Zonings/" + name + ".json", zoning.dump());
  }

  // Loads the scene at level; the first call starts the app.
  ZoningManager& Load(int level) {
    if (!m_Driver) {
      m_Driver =
          std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Assets.Path(), .loadBuildScenes = false});
      m_Driver->GetWorld().RegisterScene("Zoning", [](World& world) { Template::BuildScene(world, "Scenes/Zoning"); });
    }
    m_Driver->GetApp().Store().SetInt("Level", level);
    EXPECT_TRUE(m_Driver->LoadScene("Zoning"));
    return *ZoningManager::Instance();
  }

  // A new app at the next Load.
  void Restart() { m_Driver.reset(); }

  std::shared_ptr<Material> Asset(const std::string& path) {
    return m_Driver->GetApp().GetAssets().LoadData<Material>(path);
  }

  testing_support::TempDir m_Assets;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

TEST_F(ZoningTest, ZoningsAreUsedInIndexOrderWhateverTheirNamesAndIndicesSkipped) {
  // Name order (A, B, C) is not index order (9, 2, 5).
  WriteZoning("A", ZoningJson(9, "Materials/SkyA", 0.9f));
  WriteZoning("B", ZoningJson(2, "Materials/SkyA", 0.2f));
  WriteZoning("C", ZoningJson(5, "Materials/SkyA", 0.5f));
  std::vector<int> used;
  for (int level = 1; level <= 4; ++level) {
    ZoningManager& zoning = Load(level);
    ASSERT_NE(zoning.m_Zoning, nullptr);
    used.push_back(zoning.m_Zoning->m_Index);
    EXPECT_EQ(RenderSettings::FogColor(), zoning.m_Zoning->m_FogColor) << level;
  }
  EXPECT_EQ(used, (std::vector<int>{2, 5, 9, 2}));
}

TEST_F(ZoningTest, EqualIndicesKeepTheirNameOrder) {
  WriteZoning("Second", ZoningJson(1, "Materials/SkyA", 0.2f));
  WriteZoning("First", ZoningJson(1, "Materials/SkyA", 0.1f));
  ZoningManager& zoning = Load(1);
  ASSERT_EQ(zoning.m_Zonings.size(), 2u);
  EXPECT_EQ(zoning.m_Zonings[0]->AssetName(), "First");
  EXPECT_EQ(zoning.m_Zonings[1]->AssetName(), "Second");
}

TEST_F(ZoningTest, TheZoningSetsTheSkyFogSunlightAndSand) {
  WriteZoning("Only", ZoningJson(0, "Materials/SkyB", 0.25f));
  ZoningManager& zoning = Load(1);
  const ZoningData& data = *zoning.m_Zoning;

  // The sky drawn is a copy of the zoning's material, not the material itself.
  const std::shared_ptr<Material> asset = Asset("Materials/SkyB");
  ASSERT_NE(RenderSettings::Skybox(), nullptr);
  EXPECT_NE(RenderSettings::Skybox(), asset);
  EXPECT_EQ(RenderSettings::Skybox()->GetColor("_TopColor"), asset->GetColor("_TopColor"));
  EXPECT_EQ(RenderSettings::Skybox()->Shader(), "Sky");

  // Only the fog's colour changes: on/off and distances stay as the scene authored them.
  EXPECT_EQ(RenderSettings::FogColor(), data.m_FogColor);
  EXPECT_TRUE(RenderSettings::FogEnabled());
  EXPECT_FLOAT_EQ(RenderSettings::FogStart(), 20.0f);
  EXPECT_FLOAT_EQ(RenderSettings::FogEnd(), 80.0f);

  const Light& light = *SunLight::Instance()->m_Light;
  EXPECT_EQ(light.GetColor(), data.m_LightColor);
  EXPECT_FLOAT_EQ(light.Intensity(), data.m_LightIntensity);
  const Vector3 forward = light.GetTransform().Forward();
  const Vector3 expected = Rot::Euler(data.m_LightRotation) * Vec::Forward;
  EXPECT_NEAR(forward.x, expected.x, 1e-4f);
  EXPECT_NEAR(forward.y, expected.y, 1e-4f);
  EXPECT_NEAR(forward.z, expected.z, 1e-4f);

  Renderer& sand = *Beach::Instance()->m_BeachRenderer;
  EXPECT_EQ(sand.GetMaterial()->GetColor("_Color"), data.m_SandAlbedo);
  EXPECT_EQ(sand.GetMaterial()->GetColor("_EmissionColor"), data.m_SandEmissive);
  EXPECT_EQ(sand.GetSharedMaterial(0)->GetColor("_Color"), Color::FromRgb(0x808080));
}

// The level turns the sky it draws every frame; that must never reach the
// asset, or the next level would start from this one's rotation.
TEST_F(ZoningTest, TurningTheScenesSkyLeavesTheAssetAndTheNextSceneAlone) {
  WriteZoning("Only", ZoningJson(0, "Materials/SkyA", 0.5f));
  Load(1);
  RenderSettings::Skybox()->SetFloat("_Rotation", 200.0f);
  EXPECT_FLOAT_EQ(Asset("Materials/SkyA")->GetFloat("_Rotation"), 15.0f);

  Load(1);
  EXPECT_FLOAT_EQ(RenderSettings::Skybox()->GetFloat("_Rotation"), 15.0f);
}

TEST_F(ZoningTest, ABadZoningIsRefusedNamingItsFileAndFieldAndTheOthersStillServe) {
  struct Case {
    const char* field;
    Json value;  // null removes the field
  };
  const std::vector<Case> cases = {
      {"m_Index", nullptr},          {"m_Index", "first"},
      {"m_SkyboxMaterial", nullptr}, {"m_SkyboxMaterial", "Materials/NoSuchSky"},
      {"m_LightIntensity", -1},      {"m_LightColor", "pink"},
      {"m_LightRotation", {1, 2}},   {"m_FogColor", nullptr},
      {"m_SandAlbedo", nullptr},     {"m_SandEmissive", true},
  };
  for (const Case& c : cases) {
    Restart();
    WriteZoning("Good", ZoningJson(0, "Materials/SkyA", 0.5f));
    Json bad = ZoningJson(1, "Materials/SkyB", 0.1f);
    if (c.value.is_null())
      bad.erase(c.field);
    else
      bad[c.field] = c.value;
    WriteZoning("Bad", bad);
    LogCapture log;
    ZoningManager& zoning = Load(2);
    const std::string at = std::string("Zonings/Bad.json: field '") + c.field + "'";
    EXPECT_TRUE(log.Contains(at)) << c.field << " = " << c.value.dump();
    ASSERT_EQ(zoning.m_Zonings.size(), 1u) << c.field;
    EXPECT_EQ(zoning.m_Zoning->AssetName(), "Good");
  }
}

TEST_F(ZoningTest, AnUnknownKeyIsRefused) {
  Json zoning = ZoningJson(0, "Materials/SkyA", 0.5f);
  zoning["m_FogColour"] = "#FFFFFF";
  WriteZoning("Typo", zoning);
  LogCapture log;
  EXPECT_TRUE(Load(1).m_Zonings.empty());
  EXPECT_TRUE(log.Contains("Zonings/Typo.json"));
  EXPECT_TRUE(log.Contains("m_FogColour"));
}

// With nothing to apply, the scene keeps the look it was authored with.
TEST_F(ZoningTest, NoZoningLogsAnErrorAndKeepsTheScenesOwnLook) {
  for (bool emptyFolder : {false, true}) {
    Restart();
    if (emptyFolder) std::filesystem::create_directories(m_Assets / "Zonings");
    LogCapture log;
    ZoningManager& zoning = Load(3);
    EXPECT_EQ(zoning.m_Zoning, nullptr);
    EXPECT_TRUE(log.Contains("No zoning could be loaded from \"Zonings\"")) << emptyFolder;
    EXPECT_EQ(RenderSettings::Skybox(), Asset("Materials/SceneSky"));
    EXPECT_EQ(RenderSettings::FogColor(), Color::FromRgb(0x000000));
    EXPECT_EQ(Beach::Instance()->m_BeachRenderer->GetMaterial()->GetColor("_Color"), Color::FromRgb(0x808080));
  }
}

}  // namespace
