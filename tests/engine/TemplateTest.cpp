// Assets by path, templates with authored fields, and the errors they report.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Exercises JSON templates, scenes and data assets end to end: a test writes files into a
// temporary folder, starts a headless driver on it, loads assets by path, then inspects the built
// objects or the captured log. Gauge and Moody are components whose Describe names the keys a
// template may carry, so the same call decides what is read and what counts as an unknown key.
// Bonus does that for a data asset read without building an object. The fixture owns folder and
// driver, and its accessors work once the driver exists.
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
  // Left out of Describe, so no template key can set it; it records what Awake saw.
  bool m_FieldsSetAtAwake = false;

  // The names here are the JSON keys. A key that no call names is reported as an error, while a
  // named key absent from the JSON leaves the member's initial value.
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
  // Looks at two members whose defaults are empty and null, so true means that template values had
  // arrived before Awake ran. A template giving neither leaves it false.
  void Awake() override { m_FieldsSetAtAwake = !m_Label.empty() || m_Target != nullptr; }
};
STRADDLE_COMPONENT(Gauge);

// Asks for m_Extra only while s_AsksForExtra holds: the same JSON read for
// other names than at its last creation.
class Moody : public Component {
public:
  // Static, so it changes what each Moody asks for at once and outlives a test; whoever clears it
  // has to set it back to true.
  static inline bool s_AsksForExtra = true;
  // A plain struct rather than a Component: its own Describe lets a list of objects be read
  // element by element. m_At is required, so an element {} is an error, not a zero.
  struct Step {
    int m_At = 0;
    void Describe(Fields& f) { f.Required("m_At", m_At); }
  };
  int m_Base = 0;
  int m_Extra = 0;
  std::vector<Step> m_Steps;

  void Describe(Fields& f) override {
    f.Field("m_Base", m_Base);
    f.Field("m_Steps", m_Steps);
    // With the flag off, an "m_Extra" key in the JSON has no field to go to and the creation
    // fails; with it on, the key is read.
    if (s_AsksForExtra) f.Field("m_Extra", m_Extra);
  }
  // Flattens the steps to plain ints so that a test can compare them with a vector literal.
  std::vector<int> Steps() const {
    std::vector<int> at;
    for (const Step& step : m_Steps) at.push_back(step.m_At);
    return at;
  }
};
STRADDLE_COMPONENT(Moody);

// A data asset with one required and one optional field: without m_SaveKey the load fails, without
// m_Duration it stays 1.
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
  // Declared after m_Dir, so it is destroyed first and the driver never outlives the folder it
  // reads from.
  std::unique_ptr<HeadlessDriver> m_Driver;

  // Called by each test rather than from SetUp, so that files can be written first and a test can
  // choose another asset root. Build scenes stay unloaded, which lets a test count on an empty
  // world.
  void Start() {
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
  }
  // Both accessors dereference m_Driver, which is null until Start or the test itself creates it.
  Assets& assets() { return m_Driver->GetApp().GetAssets(); }
  World& world() { return m_Driver->GetWorld(); }
};

TEST_F(TemplateTest, ATemplateBuildsItsTreeSetsFieldsAndWakesInsideTheCall) {
  m_Dir.Write("Parts/Marker.json", R"({"name": "Marker", "components": [{"type": "Gauge", "m_Label": "inner"}]})");
  // Covers each kind of field Gauge describes. The two references are written as paths from the
  // rig's root, and they name an object that is listed later in the same file. The second child
  // nests another template and changes its name, position and one field.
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
  // The position passed here replaces the root's authored [0, 1, 0] instead of adding to it: the
  // check below expects (0, 0, 10), not (0, 1, 10).
  GameObject* made = rig->Instantiate(world(), {0, 0, 10}, Rot::Identity);
  ASSERT_NE(made, nullptr);

  Gauge* g = made->GetComponent<Gauge>();
  // Read straight after Instantiate with no frame run in between, so Awake must have happened
  // inside the call, after the fields were set.
  EXPECT_TRUE(g->m_FieldsSetAtAwake);
  EXPECT_EQ(g->m_Count, 7);
  EXPECT_FLOAT_EQ(g->m_Speed, 2.5f);
  EXPECT_EQ(g->m_Offset, Vector3(1, 2, 3));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(g->m_Tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(g->m_Steps, (std::vector<int>{1, 2, 3}));
  // Keys (0, 0) and (1, 10) give 5 at the midpoint.
  EXPECT_FLOAT_EQ(g->m_Curve.Evaluate(0.5f), 5.0f);
  Transform* foot = made->GetTransform().Find("Body/Foot");
  EXPECT_EQ(g->m_Target, foot);
  // The path that gave m_Target a Transform gives m_Other the Gauge on that same object: the
  // member's type decides what a path resolves to.
  EXPECT_EQ(g->m_Other, foot->GetGameObject().GetComponent<Gauge>());
  EXPECT_EQ(made->GetTransform().Position(), Vector3(0, 0, 10));

  // Found by the name in the child entry, which takes the place of the nested template's own
  // "Marker".
  Transform* tip = made->GetTransform().Find("Tip");
  ASSERT_NE(tip, nullptr);
  // Overrides merge field by field: m_Count becomes 9, while the label "inner" from Marker.json
  // survives.
  EXPECT_EQ(tip->GetGameObject().GetComponent<Gauge>()->m_Count, 9);
  EXPECT_EQ(tip->GetGameObject().GetComponent<Gauge>()->m_Label, "inner");
  EXPECT_EQ(tip->LocalPosition(), Vector3(0, 0, 5));
}

// One broken template and a piece of the message it must cause. The name becomes part of the
// test's name, so it has to be unique and made of letters, digits or underscores.
struct BadTemplateCase {
  const char* name;
  std::string json;
  const char* expected;                                         // part of the one logged line
  std::vector<std::pair<std::string, std::string>> files = {};  // beside it: path, text
};

// Nested a million deep, such a file would overflow the stack of whatever walks it.
std::string DeepJson(int depth) {
  // Opens all the arrays and then closes them, so depth 2 gives [[]]: valid JSON whose nesting
  // equals depth.
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// depth levels of children around innermost.
std::string DeepChildren(int depth, const std::string& innermost) {
  // Depth 2 around {} gives {"children": [{"children": [{}]}]}. Each level costs two levels of
  // JSON nesting, an object and an array, but just one level of objects.
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"children": [)";
  text += innermost;
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// Four files, each well within the depth bound, 160 objects deep together.
std::vector<std::pair<std::string, std::string>> DeepTemplateChain() {
  // Each file nests 40 * 2 + 1 = 81 JSON levels, under the 128 allowed, so no single file is
  // refused. L0 to L2 end in a reference to the next file and L3 ends in {}, so there is no loop
  // either: 4 * 40 = 160 objects exceed the bound only once the files are joined.
  std::vector<std::pair<std::string, std::string>> files;
  files.reserve(4);
  for (int i = 0; i < 4; ++i)
    files.emplace_back("Deep/L" + std::to_string(i) + ".json",
                       DeepChildren(40, i < 3 ? R"({"template": "Deep/L)" + std::to_string(i + 1) + R"("})" : "{}"));
  return files;
}

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplateCase> {};

TEST_P(BadTemplateTest, IsReportedOnceWithFileAndFieldAndCreatesNothing) {
  // Written for every case, though just the override cases refer to it.
  m_Dir.Write("Parts/Plain.json", R"({"components": [{"type": "Gauge"}]})");
  m_Dir.Write("Bad.json", GetParam().json);
  for (const auto& [path, text] : GetParam().files) m_Dir.Write(path, text);
  Start();
  // Spans the load and both attempts below, so the line count covers them together.
  LogCapture log;
  auto bad = assets().LoadTemplate("Bad");
  // A bad file may fail at load, leaving bad null, or at Instantiate. The second attempt shows
  // that a repeated failure stays a failure and adds no second line to the log.
  for (int attempt = 0; attempt < 2; ++attempt) {
    GameObject* made = bad ? bad->Instantiate(world()) : nullptr;
    EXPECT_EQ(made, nullptr);
    // Zero in the whole world, so a failure deep in the tree must not leave its parents or
    // siblings behind.
    EXPECT_EQ(world().ObjectCount(), 0);
  }
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find(GetParam().expected), std::string::npos) << log.Lines()[0].text;
}

// Most expected texts carry the path to the fault, such as components[0].m_Steps[1], with indices
// from zero. The numeric cases are values a plain conversion could mangle: 4294967297 is 2^32 + 1
// and would wrap to 1 in a 32-bit int, 18446744073709551615 is 2^64 - 1 and would become -1, and
// 1e308 fits a double but not a float. In SelfNestedAround the loop lies between A and B, yet the
// message starts at Bad, where the loading began.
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
        BadTemplateCase{"NotAHexColor", R"({"components": [{"type": "Gauge", "m_Tint": "#12345G"}]})",
                        "field 'components[0].m_Tint': not a hexadecimal colour"},
        BadTemplateCase{"NestedRequired", R"({"components": [{"type": "Moody", "m_Steps": [{"m_At": 1}, {}]}]})",
                        "field 'components[0].m_Steps[1].m_At': is required"},
        BadTemplateCase{"NestedUnknownField",
                        R"({"children": [{"components": [{"type": "Moody", "m_Steps": [{"m_At": 1, "m_Att": 2}]}]}]})",
                        "field 'children[0].components[0].m_Steps[0].m_Att': is not a field of this kind"},
        BadTemplateCase{"MissingNested", R"({"children": [{"template": "Gone"}]})", "children[0].template"},
        BadTemplateCase{"SelfNested", R"({"children": [{"template": "Bad"}]})",
                        "field 'children[0].template': a template includes itself (Bad -> Bad)"},
        BadTemplateCase{"UnknownKey", R"({"nmae": "x"})", "field 'nmae'"},
        BadTemplateCase{"TypeNotAString", R"({"components": [{"type": 5}]})", "field 'components[0].type'"},
        BadTemplateCase{"OverrideNotAnObject",
                        R"({"children": [{"template": "Parts/Plain", "overrides": {"Gauge": [1]}}]})",
                        "field 'children[0].overrides.Gauge': expected an object of fields"},
        // The second override is looked up among entries that include the first one's.
        BadTemplateCase{
            "SecondOverrideOfAMissingType",
            R"({"children": [{"template": "Parts/Plain", "overrides": {"Gauge": {"m_Count": 1}, ":Nope": {}}}]})",
            "field 'children[0].overrides.:Nope': no component 'Nope' there"},
        BadTemplateCase{"IntegerOutOfRange", R"({"components": [{"type": "Gauge", "m_Count": 4294967297}]})",
                        "field 'components[0].m_Count': is out of range"},
        BadTemplateCase{"HugeUnsigned", R"({"components": [{"type": "Gauge", "m_Count": 18446744073709551615}]})",
                        "field 'components[0].m_Count': is out of range"},
        BadTemplateCase{"FloatOutOfRange", R"({"components": [{"type": "Gauge", "m_Speed": 1e308}]})",
                        "field 'components[0].m_Speed': is out of range"},
        BadTemplateCase{"SelfNestedAround",
                        R"({"children": [{"template": "Loop/A"}]})",
                        "a template includes itself (Bad -> Loop/A -> Loop/B -> Loop/A)",
                        {{"Loop/A.json", R"({"children": [{"template": "Loop/B"}]})"},
                         {"Loop/B.json", R"({"children": [{"template": "Loop/A"}]})"}}},
        BadTemplateCase{"DeepJson", DeepJson(1000000), "Bad.json: nests deeper than 128 levels"},
        BadTemplateCase{"DeepChildren", R"({"children": [{"template": "Deep/L0"}]})",
                        "objects nest deeper than 128 levels", DeepTemplateChain()}),
    [](const auto& infoIn) { return std::string(infoIn.param.name); });

// Each creation reads what its components ask for this time, whatever the last one asked.
TEST_F(TemplateTest, CreationsReadTheFieldsAskedForEvenWhenTheNamesChange) {
  // Full carries m_Extra and Lean does not, so the flag decides whether Full can be built at all
  // but makes no difference to Lean's values.
  m_Dir.Write("Full.json", R"({"components": [{"type": "Moody", "m_Base": 2, "m_Extra": 5,
                                                 "m_Steps": [{"m_At": 1}, {"m_At": 4}]}]})");
  m_Dir.Write("Lean.json", R"({"components": [{"type": "Moody", "m_Base": 3, "m_Steps": [{"m_At": 7}]}]})");
  Start();
  auto full = assets().LoadTemplate("Full");
  auto lean = assets().LoadTemplate("Lean");
  ASSERT_TRUE(full && lean);
  // Lean's m_Extra, absent, keeps its default whether asked for or not.
  for (bool asksForExtra : {false, true, true, false, true}) {
    // The order false, true, true, false, true takes Lean through a first creation, a change in
    // each direction and a repeat with the names unchanged.
    Moody::s_AsksForExtra = asksForExtra;
    GameObject* made = lean->Instantiate(world());
    ASSERT_NE(made, nullptr);
    Moody* m = made->GetComponent<Moody>();
    EXPECT_EQ(m->m_Base, 3);
    EXPECT_EQ(m->m_Extra, 0);
    EXPECT_EQ(m->Steps(), (std::vector<int>{7}));
    // Full is left out while m_Extra is not asked for, since its key would then be an error; that
    // case is checked after the loop.
    if (!asksForExtra) continue;
    m = full->Instantiate(world())->GetComponent<Moody>();
    EXPECT_EQ(m->m_Base, 2);
    EXPECT_EQ(m->m_Extra, 5);
    EXPECT_EQ(m->Steps(), (std::vector<int>{1, 4}));
  }
  // Read for fewer names than the creations before: the key no field names now is an error.
  Moody::s_AsksForExtra = false;
  // The last pass built Full successfully with the flag on, so the failure captured here comes
  // from the changed names alone, not from the file.
  LogCapture log;
  EXPECT_EQ(full->Instantiate(world()), nullptr);
  EXPECT_EQ(log.Count("Full.json: field 'components[0].m_Extra': is not a field of this kind"), 1);
  // Restores the static for tests that run later in the same process.
  Moody::s_AsksForExtra = true;
}

// The bound holds at its edge, and brackets inside strings are text.
TEST(ParseJsonTest, TheNestingBoundHoldsAtItsEdge) {
  struct Case {
    std::string text;
    bool accepted;
    const char* error;
  };
  // One string holding 300 '[', an escaped quote and 300 '{'. A depth count that took the escaped
  // quote for the end of the string would go on to count the braces and refuse it.
  const std::string bracketsInAString = "[\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"]";
  // Appended: GCC 12 misreads '"[" + text' as an overlapping copy.
  std::string unclosed = "[";
  // 201 levels deep and malformed at its very end. The excess depth comes first in the text, so
  // that is the error expected.
  unclosed += DeepJson(200);
  unclosed += ", }";
  // 128 passes and 129 fails. Where a text has two faults the earlier one is reported: "[1,,]"
  // breaks before the 200 brackets after it begin, so it counts as invalid JSON and not as too
  // deep. Accepted texts must leave the error empty.
  for (const Case& c : {Case{DeepJson(127), true, ""}, Case{DeepJson(128), true, ""},
                        Case{DeepJson(129), false, "nests deeper than 128 levels"},
                        Case{unclosed, false, "nests deeper than 128 levels"},
                        Case{"[1,,]" + DeepJson(200), false, "is not valid JSON"}, Case{bracketsInAString, true, ""},
                        Case{"{\"a\": [1, 2", false, "is not valid JSON"}}) {
    std::string error;
    std::optional<nlohmann::json> fromText = Assets::ParseJson(std::string_view(c.text), error);
    EXPECT_EQ(fromText.has_value(), c.accepted) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    // The stream overload has to agree with the text overload on both the verdict and the message.
    std::istringstream in(c.text);
    std::string streamError;
    EXPECT_EQ(Assets::ParseJson(in, streamError).has_value(), c.accepted);
    EXPECT_EQ(streamError, c.error);
  }
  std::string error;
  // 300 + 1 + 300 = 601: the escape \" is two characters in the text but one in the parsed value.
  EXPECT_EQ(Assets::ParseJson(std::string_view(bracketsInAString), error)->at(0).get<std::string>().size(), 601u);
}

TEST_F(TemplateTest, PathsAreConfinedToTheAssetRoot) {
  // The asset root will be the assets subfolder, so Outside.json really exists beside it and a
  // refusal can't be put down to a missing file.
  m_Dir.Write("assets/Inside.json", "{}");
  m_Dir.Write("assets/Sub/Kept.json", "{}");
  m_Dir.Write("Outside.json", "{}");
  // A sibling whose name starts with the root's.
  m_Dir.Write("assets-evil/x.json", "{}");
  // Builds the driver directly because Start would make the whole temporary folder the root.
  m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir / "assets", .loadBuildScenes = false});
  // Link and Sibling sit inside the root but lead out of it, while Within leads to a file inside.
  // The first two are refused and the third loads, so what counts is where a link ends.
  std::filesystem::create_symlink(m_Dir / "Outside.json", m_Dir / "assets/Link.json");
  std::filesystem::create_symlink(m_Dir / "assets-evil/x.json", m_Dir / "assets/Sibling.json");
  std::filesystem::create_symlink(m_Dir / "assets/Sub/Kept.json", m_Dir / "assets/Within.json");
  LogCapture log;
  for (const char* path : {"Inside", "Sub/Kept", "Within"}) EXPECT_NE(assets().LoadJson(path), nullptr) << path;
  for (const char* path : {"../Outside", "/etc/passwd", "a/../../Outside", "Link", "Sibling", "C:/x", ""})
    EXPECT_EQ(assets().LoadJson(path), nullptr) << path;
  // One message for each of the seven refused paths, among them the empty one and the drive-letter
  // form.
  EXPECT_EQ(log.Count("outside the asset folder"), 7);
}

// Read without building (a pattern's numbers, a screen's check of its templates).
TEST_F(TemplateTest, TheRootComponentLookupPassesOverEntriesWithoutATypeName) {
  // The first entry's type is a number and the second isn't an object at all. The lookup has to
  // step over both to reach the Gauge, and it does so without the error that building this
  // template would report.
  m_Dir.Write("Odd.json", R"({"components": [{"type": 5}, 3, {"type": "Gauge", "m_Count": 2}]})");
  Start();
  auto odd = assets().LoadTemplate("Odd");
  ASSERT_NE(odd, nullptr);
  const nlohmann::json* gauge = odd->RootComponent("Gauge");
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ((*gauge)["m_Count"], 2);
  // The text "5" must not match the number 5.
  EXPECT_EQ(odd->RootComponent("5"), nullptr);
}

TEST_F(TemplateTest, DataAssetsWithValuesNoCheckForesawNameTheirFile) {
  // The object adds one level to the 200 arrays, making 201, so the depth bound applies before
  // m_SaveKey's type matters.
  m_Dir.Write("Bonuses/Deep.json", R"({"m_SaveKey": )" + DeepJson(200) + "}");
  // 99999999999 is more than the 2147483647 a 32-bit int can hold.
  m_Dir.Write("Bonuses/Wide.json", R"({"m_SaveKey": "x", "m_Duration": 99999999999})");
  Start();
  LogCapture log;
  EXPECT_EQ(assets().LoadData<Bonus>("Bonuses/Deep"), nullptr);
  EXPECT_EQ(assets().LoadData<Bonus>("Bonuses/Wide"), nullptr);
  EXPECT_TRUE(log.Contains("Bonuses/Deep.json: nests deeper than 128 levels"));
  EXPECT_TRUE(log.Contains("Bonuses/Wide.json: field 'm_Duration': is out of range"));
}

TEST_F(TemplateTest, DataAssetsLoadOnceAndFoldersListInNameOrder) {
  m_Dir.Write("Bonuses/Magnet.json", R"({"m_SaveKey": "Magnet", "m_Duration": 3})");
  m_Dir.Write("Bonuses/Clones.json", R"({"m_SaveKey": "Clones"})");
  // Lacks the required m_SaveKey, so it can be listed but not loaded.
  m_Dir.Write("Bonuses/Broken.json", R"({"m_Duration": 3})");
  m_Dir.Write("Bonuses/notes.txt", "not an asset");
  Start();
  // Broken is in the list because its name is enough for listing. Results drop the .json ending,
  // which makes them usable as load paths, and notes.txt is passed over.
  EXPECT_EQ(assets().ListFolder("Bonuses"),
            (std::vector<std::string>{"Bonuses/Broken", "Bonuses/Clones", "Bonuses/Magnet"}));
  LogCapture log;
  auto all = assets().LoadAllData<Bonus>("Bonuses");
  // The broken asset is skipped rather than failing the whole folder. The other two keep name
  // order, so index 0 is Clones and index 1 is Magnet.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->AssetName(), "Clones");
  EXPECT_EQ(all[1]->m_Duration, 3);
  // Pointers are compared, so a later load by path must return the very object the folder load
  // made.
  EXPECT_EQ(assets().LoadData<Bonus>("Bonuses/Magnet"), all[1]);
  EXPECT_EQ(log.Count("Bonuses/Broken.json: field 'm_SaveKey': is required"), 1);
  // LoadText takes the path with its ending, unlike the JSON loaders.
  EXPECT_EQ(assets().LoadText("Bonuses/notes.txt"), std::optional<std::string>("not an asset"));
}

TEST_F(TemplateTest, RendererMaterialsAreCopiedPerRenderer) {
  m_Dir.Write("Materials/Tile.json", R"({"colors": {"_Color": "#00FF00"}, "keywords": ["_EMISSION"]})");
  // The renderer names its material by asset path, so both instances below start from one shared
  // Tile material.
  m_Dir.Write("Tile.json",
              R"({"components": [{"type": "Renderer", "m_Mesh": "tile", "m_Materials": ["Materials/Tile"]}]})");
  Start();
  auto tile = assets().LoadTemplate("Tile");
  Renderer* a = tile->Instantiate(world())->GetComponent<Renderer>();
  Renderer* b = tile->Instantiate(world())->GetComponent<Renderer>();
  // GetMaterial hands out a's own copy, so this write may change what a draws but neither b nor
  // the shared material. Editing through GetSharedMaterial would not have that separation.
  a->GetMaterial(0)->SetColor("_Color", Color(1, 0, 0));
  EXPECT_EQ(a->DrawnMaterial(0)->GetColor("_Color"), Color(1, 0, 0));
  EXPECT_EQ(b->DrawnMaterial(0)->GetColor("_Color"), Color(0, 1, 0));
  EXPECT_EQ(a->GetSharedMaterial(0)->GetColor("_Color"), Color(0, 1, 0));
  EXPECT_TRUE(b->DrawnMaterial(0)->IsKeywordEnabled("_EMISSION"));
}

}  // namespace

TEST_F(TemplateTest, TemplatesAndScenesAreReadOnceARunAndBuildTheSameTreeAgain) {
  m_Dir.Write("Parts/Marker.json",
              R"({"name": "Marker", "layer": 9, "components": [{"type": "Gauge", "m_Count": 4}]})");
  // The override sets just m_Target, so m_Count stays 4 from the nested template. "Holder" names
  // the scene's root object, which is the marker's parent and not something below it.
  m_Dir.Write("Scenes/Small.json", R"({"objects": [{"name": "Holder", "children": [{"template": "Parts/Marker",
    "position": [1, 2, 3], "overrides": {"Gauge": {"m_Target": "Holder"}}}]}]})");
  Start();
  ASSERT_TRUE(Template::BuildScene(world(), "Scenes/Small"));
  // Rewritten on disk and every unused asset dropped: the kept descriptions build what was read first.
  m_Dir.Write("Parts/Marker.json", R"({"name": "Changed"})");
  m_Dir.Write("Scenes/Small.json", R"({"objects": []})");
  // Comes between the two builds so that the second can't succeed merely because the assets were
  // still loaded.
  assets().UnloadUnused();
  ASSERT_TRUE(Template::BuildScene(world(), "Scenes/Small"));
  std::vector<GameObject*> markers;
  world().ForEachObjectOfType<Gauge>([&](Gauge& g) { markers.push_back(&g.GetGameObject()); });
  // BuildScene adds to the world without clearing it, so the markers of both builds are present.
  ASSERT_EQ(markers.size(), 2u);
  for (GameObject* marker : markers) {
    EXPECT_EQ(marker->Name(), "Marker");
    EXPECT_EQ(marker->Layer(), 9);
    EXPECT_EQ(marker->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    Gauge* g = marker->GetComponent<Gauge>();
    EXPECT_EQ(g->m_Count, 4);
    ASSERT_NE(g->m_Target, nullptr);
    // Each build resolves its own paths: the override names the holder built with it.
    EXPECT_EQ(g->m_Target, marker->GetTransform().Parent());
  }
  // Two separate holders. With the parent check above, this rules out the second marker pointing
  // at the first build's holder.
  EXPECT_NE(markers[0]->GetTransform().Parent(), markers[1]->GetTransform().Parent());
}
