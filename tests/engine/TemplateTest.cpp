// Assets by path, templates with authored fields, and the errors they report.

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

class Gauge : public Component {
public:
  int m_Count = 3;
  float m_Speed = 1.0f;
  std::string m_Label;
  Vector3 m_Offset{0.0f};
  Color m_Tint;
  std::vector<int> m_Steps;
  AnimationCurve m_Curve;
  Transform* m_Target = nullptr;
  Gauge* m_Other = nullptr;
  bool m_FieldsSetAtAwake = false;

  void Describe(Fields& f) override {
    f.Field("m_Count", m_Count);
    f.Field("m_Speed", m_Speed);
    f.Field("m_Label", m_Label);
    f.Field("m_Offset", m_Offset);
    f.Field("m_Tint", m_Tint);
    f.Field("m_Steps", m_Steps);
    f.Field("m_Curve", m_Curve);
    f.Field("m_Target", m_Target);
    f.Field("m_Other", m_Other);
  }
  void Awake() override { m_FieldsSetAtAwake = !m_Label.empty() || m_Target != nullptr; }
};
STRADDLE_COMPONENT(Gauge);

struct Bonus : DataAsset {
  std::string m_SaveKey;
  int m_Duration = 1;
  void Describe(Fields& f) override {
    f.Required("m_SaveKey", m_SaveKey);
    f.Field("m_Duration", m_Duration);
  }
};

class TemplateTest : public ::testing::Test {
protected:
  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;

  void Start() {
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
  }
  Assets& assets() { return m_Driver->GetApp().GetAssets(); }
  World& world() { return m_Driver->GetWorld(); }
};

TEST_F(TemplateTest, ATemplateBuildsItsTreeSetsFieldsAndWakesInsideTheCall) {
  m_Dir.Write("Parts/Marker.json", R"({"name": "Marker", "components": [{"type": "Gauge", "m_Label": "inner"}]})");
  m_Dir.Write("Parts/Rig.json", R"({
    "name": "Rig", "position": [0, 1, 0],
    "components": [{"type": "Gauge", "m_Count": 7, "m_Speed": 2.5, "m_Label": "root", "m_Offset": [1, 2, 3],
                    "m_Tint": "#FF000080", "m_Steps": [1, 2, 3], "m_Curve": [[0, 0], [1, 10]],
                    "m_Target": "Body/Foot", "m_Other": "Body/Foot"}],
    "children": [
      {"name": "Body", "children": [{"name": "Foot", "components": [{"type": "Gauge", "m_Label": "foot"}]}]},
      {"template": "Parts/Marker", "name": "Tip", "position": [0, 0, 5], "overrides": {"Gauge": {"m_Count": 9}}}
    ]})");
  Start();
  auto rig = assets().LoadTemplate("Parts/Rig");
  ASSERT_NE(rig, nullptr);
  GameObject* made = rig->Instantiate(world(), {0, 0, 10}, Rot::Identity);
  ASSERT_NE(made, nullptr);

  Gauge* g = made->GetComponent<Gauge>();
  EXPECT_TRUE(g->m_FieldsSetAtAwake);
  EXPECT_EQ(g->m_Count, 7);
  EXPECT_FLOAT_EQ(g->m_Speed, 2.5f);
  EXPECT_EQ(g->m_Offset, Vector3(1, 2, 3));
  EXPECT_NEAR(g->m_Tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(g->m_Steps, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(g->m_Curve.Evaluate(0.5f), 5.0f);
  Transform* foot = made->GetTransform().Find("Body/Foot");
  EXPECT_EQ(g->m_Target, foot);
  EXPECT_EQ(g->m_Other, foot->GetGameObject().GetComponent<Gauge>());
  EXPECT_EQ(made->GetTransform().Position(), Vector3(0, 0, 10));

  Transform* tip = made->GetTransform().Find("Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetGameObject().GetComponent<Gauge>()->m_Count, 9);
  EXPECT_EQ(tip->GetGameObject().GetComponent<Gauge>()->m_Label, "inner");
  EXPECT_EQ(tip->LocalPosition(), Vector3(0, 0, 5));
}

struct BadTemplateCase {
  const char* name;
  const char* json;
  const char* expected;  // part of the one logged line
};

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplateTest, IsReportedWithFileAndFieldAndCreatesNothing) {
  m_Dir.Write("Bad.json", GetParam().json);
  Start();
  LogCapture log;
  auto bad = assets().LoadTemplate("Bad");
  GameObject* made = bad ? bad->Instantiate(world()) : nullptr;
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(world().ObjectCount(), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find(GetParam().expected), std::string::npos) << log.Lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadTemplateCase{"NotJson", "{ nope", "Bad.json: is not valid JSON"},
        BadTemplateCase{"UnknownType", R"({"components": [{"type": "Nope"}]})",
                        "Bad.json: field 'components[0].type': unknown component type 'Nope'"},
        BadTemplateCase{"WrongType", R"({"components": [{"type": "Gauge", "m_Count": "many"}]})",
                        "field 'components[0].m_Count': expected a whole number"},
        BadTemplateCase{"UnknownField", R"({"components": [{"type": "Gauge", "m_Cuont": 1}]})",
                        "field 'components[0].m_Cuont': is not a field of this kind"},
        BadTemplateCase{"BadPath", R"({"components": [{"type": "Gauge", "m_Target": "Missing/Child"}]})",
                        "no object at the path 'Missing/Child'"},
        BadTemplateCase{"BadList", R"({"children": [{"components": [{"type": "Gauge", "m_Steps": [1, "x"]}]}]})",
                        "field 'children[0].components[0].m_Steps[1]': expected a whole number"},
        BadTemplateCase{"BadColor", R"({"components": [{"type": "Gauge", "m_Tint": "#12"}]})", "m_Tint"},
        BadTemplateCase{"MissingNested", R"({"children": [{"template": "Gone"}]})", "children[0].template"},
        BadTemplateCase{"SelfNested", R"({"children": [{"template": "Bad"}]})", "nest too deep"},
        BadTemplateCase{"UnknownKey", R"({"nmae": "x"})", "field 'nmae'"}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

TEST_F(TemplateTest, PathsAreConfinedToTheAssetRoot) {
  m_Dir.Write("assets/Inside.json", "{}");
  m_Dir.Write("Outside.json", "{}");
  m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir / "assets", .loadBuildScenes = false});
  std::filesystem::create_symlink(m_Dir / "Outside.json", m_Dir / "assets/Link.json");
  LogCapture log;
  EXPECT_NE(assets().LoadJson("Inside"), nullptr);
  for (const char* path : {"../Outside", "/etc/passwd", "a/../../Outside", "Link", "C:/x", ""})
    EXPECT_EQ(assets().LoadJson(path), nullptr) << path;
  EXPECT_EQ(log.Count("outside the asset folder"), 6);
}

TEST_F(TemplateTest, DataAssetsLoadOnceAndFoldersListInNameOrder) {
  m_Dir.Write("Bonuses/Magnet.json", R"({"m_SaveKey": "Magnet", "m_Duration": 3})");
  m_Dir.Write("Bonuses/Clones.json", R"({"m_SaveKey": "Clones"})");
  m_Dir.Write("Bonuses/Broken.json", R"({"m_Duration": 3})");
  m_Dir.Write("Bonuses/notes.txt", "not an asset");
  Start();
  EXPECT_EQ(assets().ListFolder("Bonuses"),
            (std::vector<std::string>{"Bonuses/Broken", "Bonuses/Clones", "Bonuses/Magnet"}));
  LogCapture log;
  auto all = assets().LoadAllData<Bonus>("Bonuses");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->AssetName(), "Clones");
  EXPECT_EQ(all[1]->m_Duration, 3);
  EXPECT_EQ(assets().LoadData<Bonus>("Bonuses/Magnet"), all[1]);
  EXPECT_EQ(log.Count("Bonuses/Broken.json: field 'm_SaveKey': is required"), 1);
  EXPECT_EQ(assets().LoadText("Bonuses/notes.txt"), std::optional<std::string>("not an asset"));
}

TEST_F(TemplateTest, RendererMaterialsAreCopiedPerRenderer) {
  m_Dir.Write("Materials/Tile.json", R"({"colors": {"_Color": "#00FF00"}, "keywords": ["_EMISSION"]})");
  m_Dir.Write("Tile.json", R"({"components": [{"type": "Renderer", "m_Mesh": "tile", "m_Materials": ["Materials/Tile"]}]})");
  Start();
  auto tile = assets().LoadTemplate("Tile");
  Renderer* a = tile->Instantiate(world())->GetComponent<Renderer>();
  Renderer* b = tile->Instantiate(world())->GetComponent<Renderer>();
  a->GetMaterial(0)->SetColor("_Color", Color(1, 0, 0));
  EXPECT_EQ(a->DrawnMaterial(0)->GetColor("_Color"), Color(1, 0, 0));
  EXPECT_EQ(b->DrawnMaterial(0)->GetColor("_Color"), Color(0, 1, 0));
  EXPECT_EQ(a->GetSharedMaterial(0)->GetColor("_Color"), Color(0, 1, 0));
  EXPECT_TRUE(b->DrawnMaterial(0)->IsKeywordEnabled("_EMISSION"));
}

}  // namespace
