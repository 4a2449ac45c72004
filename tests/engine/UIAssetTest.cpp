// Widgets authored in templates: the field names, and the values refused at load.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Builds UI objects from JSON written in the tests and checks two sides of loading: a valid menu
// whose fields are read back through the components' getters, and a table of bad values, each of
// which must stop the build. Both tests go through Build, which turns a path and a JSON root into
// a live object in the headless driver's world, or into null when the template is refused. The
// path doubles as the template's name, which the refusal test looks for in the log. GoogleTest
// makes a new fixture for each test, so no objects carry over from one to the other.
class UIAssetTest : public ::testing::Test {
protected:
  // The returned object lives in the driver's world, so the pointer is for use within the test
  // only. Null means the template was refused, and callers have to check for it before going on.
  GameObject* Build(const char* path, const Json& root) {
    return Template(path, root).Instantiate(m_Driver.GetWorld());
  }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
};

// References between components are written as paths from the template's root, not from the object
// that holds them: the button on Play names its own image as "Play", and the toggle on Sound names
// its check mark as "Sound/Check". A reference may also point to a child of its holder, as the
// toggle's and the scroll view's do.
TEST_F(UIAssetTest, AnAuthoredMenuReadsEveryField) {
  const Json menu = Json::parse(R"({
    "name": "Menu",
    "components": [
      {"type": "Canvas", "m_ReferenceResolution": [720, 1280], "m_MatchWidthOrHeight": 1, "m_SortOrder": 3},
      {"type": "CanvasGroup", "m_Alpha": 0.5, "m_Interactable": true, "m_BlocksRaycasts": true, "m_IgnoreParentGroups": false}
    ],
    "children": [
      {"name": "Play", "components": [
        {"type": "Widget", "m_AnchorMin": [0.5, 0], "m_AnchorMax": [0.5, 0], "m_Pivot": [0.5, 0],
         "m_AnchoredPosition": [0, 100], "m_SizeDelta": [300, 120]},
        {"type": "Image", "m_Sprite": "rounded", "m_Color": "#FFCC00", "m_RaycastTarget": true, "m_FillMethod": 1,
         "m_FillOrigin": 1, "m_FillAmount": 0.5, "m_FillClockwise": false, "m_PreserveAspect": true},
        {"type": "Button", "m_Interactable": true, "m_TargetGraphic": "Play", "m_NormalColor": "#FFFFFF",
         "m_PressedColor": "#808080", "m_DisabledColor": "#FFFFFF80"}],
       "children": [{"name": "Label", "components": [
         {"type": "Widget", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
         {"type": "Text", "m_Text": "PLAY", "m_FontSize": 64, "m_Font": "Fonts/Round", "m_Bold": true,
          "m_HorizontalAlign": 0, "m_VerticalAlign": 2, "m_BestFit": true, "m_MinSize": 20, "m_MaxSize": 70,
          "m_Color": [0, 0, 0, 1], "m_RaycastTarget": false}]}]},
      {"name": "Sound", "components": [{"type": "Widget"}, {"type": "Image"},
                                       {"type": "Toggle", "m_IsOn": true, "m_Graphic": "Sound/Check"}],
       "children": [{"name": "Check", "components": [{"type": "Widget"}, {"type": "Image", "m_Sprite": "circle"}]}]},
      {"name": "Shop", "components": [{"type": "Widget"}, {"type": "Image"}, {"type": "RectMask"},
                                      {"type": "ScrollView", "m_Viewport": "Shop", "m_Content": "Shop/Content",
                                       "m_Inertia": false, "m_DecelerationRate": 0.5}],
       "children": [{"name": "Content", "components": [{"type": "Widget"}]}]}
    ]})");
  GameObject* root = Build("Tests/Menu", menu);
  // Everything below dereferences root, so a refused template has to end the test here instead of
  // failing one expectation.
  ASSERT_NE(root, nullptr);

  Canvas* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->ReferenceResolution(), Vector2(720, 1280));
  EXPECT_EQ(canvas->SortOrder(), 3);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);  // matches the height: 1920 / 1280
  EXPECT_FLOAT_EQ(root->GetComponent<CanvasGroup>()->Alpha(), 0.5f);

  // Paths start below root, so "Play/Label" leaves out "Menu". The result of Find is dereferenced
  // at once, so a path has to name an object in the JSON above.
  auto child = [&](const char* path) -> GameObject& { return root->GetTransform().Find(path)->GetGameObject(); };
  GameObject* play = &child("Play");
  // The horizontal anchor is at half of 1080, which is 540; the width is 300 * 1.5 = 450, giving
  // 315 to 765. The bottom is 100 * 1.5 = 150 and the height 120 * 1.5 = 180, giving 330 at the
  // top.
  const Rect r = play->GetComponent<Widget>()->ScreenRect();
  EXPECT_EQ(r, (Rect{{315, 150}, {765, 330}}));  // bottom centre, 100 units up, in 1.5 pixels per unit
  Image* image = play->GetComponent<Image>();
  EXPECT_EQ(image->Sprite(), "rounded");
  EXPECT_EQ(image->GetColor(), Color::FromRgb(0xFFCC00));
  // Enumerations are authored as integers: 1 is the horizontal fill here, and further down 0 is
  // left and 2 is bottom for the text alignments. Renumbering an enumerator would change what
  // existing templates mean.
  EXPECT_EQ(image->GetFillMethod(), FillMethod::HORIZONTAL);
  EXPECT_EQ(image->FillOrigin(), 1);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
  EXPECT_FALSE(image->FillClockwise());
  EXPECT_TRUE(image->PreserveAspect());
  Button* button = play->GetComponent<Button>();
  EXPECT_EQ(button->TargetGraphic(), image);
  EXPECT_EQ(button->PressedColor(), Color::FromRgb(0x808080));
  // Eight hex digits carry alpha in the last pair: 80 is 128, hence 128 / 255, about 0.502.
  EXPECT_EQ(button->DisabledColor(), Color(1, 1, 1, 128.0f / 255.0f));

  Text* label = child("Play/Label").GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "PLAY");
  EXPECT_EQ(label->FontSize(), 64);
  EXPECT_EQ(label->Font(), "Fonts/Round");
  EXPECT_TRUE(label->Bold());
  EXPECT_EQ(label->GetHorizontalAlign(), HorizontalAlign::LEFT);
  EXPECT_EQ(label->GetVerticalAlign(), VerticalAlign::BOTTOM);
  EXPECT_TRUE(label->BestFit());
  EXPECT_EQ(label->MinSize(), 20);
  EXPECT_EQ(label->MaxSize(), 70);
  EXPECT_FALSE(label->RaycastTarget());
  // Anchors from 0 to 1 with a zero size delta stretch the label over its parent, so it has
  // exactly Play's rectangle.
  EXPECT_EQ(label->ScreenRect(), r);

  GameObject& sound = child("Sound");
  Toggle* toggle = sound.GetComponent<Toggle>();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(toggle->GetGraphic(), child("Sound/Check").GetComponent<Image>());
  EXPECT_TRUE(toggle->GetGraphic()->IsEnabled());
  EXPECT_EQ(toggle->TargetGraphic(), sound.GetComponent<Image>());  // defaults to its own graphic

  ScrollView* scroll = child("Shop").GetComponent<ScrollView>();
  EXPECT_EQ(scroll->Content(), child("Shop/Content").GetComponent<Widget>());
  // The viewport path names the scroll view's own object, which is allowed.
  EXPECT_EQ(scroll->Viewport(), scroll->GetComponent<Widget>());
  EXPECT_FALSE(scroll->Inertia());
  EXPECT_FLOAT_EQ(scroll->DecelerationRate(), 0.5f);
}

TEST_F(UIAssetTest, InvalidValuesAreRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Besides plain range errors, the table holds a few cases of another kind: a misspelt field name
  // is refused and not ignored, a reference that finds nothing is refused, and some values are
  // wrong only beside another. Fill origin 2 is refused with fill method 1, while the menu above
  // loads origin 1 with it; a maximum of 5 under a minimum of 10 is reported against the maximum.
  const Case cases[] = {
      {R"({"type": "Canvas", "m_ReferenceResolution": [0, 1920]})", "m_ReferenceResolution"},
      {R"({"type": "Canvas", "m_MatchWidthOrHeight": 1.5})", "m_MatchWidthOrHeight"},
      {R"({"type": "CanvasGroup", "m_Alpha": 2})", "m_Alpha"},
      {R"({"type": "Widget", "m_Pivot": [0.5]})", "m_Pivot"},
      {R"({"type": "Image", "m_FillMethod": 7})", "m_FillMethod"},
      {R"({"type": "Image", "m_FillMethod": 1, "m_FillOrigin": 2})", "m_FillOrigin"},
      {R"({"type": "Image", "m_FillAmount": 1.5})", "m_FillAmount"},
      {R"({"type": "Image", "m_Sprite": ""})", "m_Sprite"},
      {R"({"type": "Image", "m_FillAmmount": 0.5})", "m_FillAmmount"},
      {R"({"type": "Text", "m_FontSize": 0})", "m_FontSize"},
      {R"({"type": "Text", "m_HorizontalAlign": 3})", "m_HorizontalAlign"},
      {R"({"type": "Text", "m_VerticalAlign": -1})", "m_VerticalAlign"},
      {R"({"type": "Text", "m_MinSize": 10, "m_MaxSize": 5})", "m_MaxSize"},
      {R"({"type": "Button", "m_TargetGraphic": "Nowhere"})", "m_TargetGraphic"},
      {R"({"type": "ScrollView", "m_DecelerationRate": -0.1})", "m_DecelerationRate"},
      {R"({"type": "LayoutGroup", "m_Padding": [0, 0, -4, 0]})", "m_Padding"},
      {R"({"type": "LayoutGroup", "m_ChildAlignment": [0.5, 1.5]})", "m_ChildAlignment"},
      {R"({"type": "GridLayoutGroup", "m_Columns": 0})", "m_Columns"},
      {R"({"type": "GridLayoutGroup", "m_CellSize": [0, 100]})", "m_CellSize"},
      {R"({"type": "ContentSizeFitter", "m_HorizontalFit": 3})", "m_HorizontalFit"},
      {R"({"type": "ContentSizeFitter", "m_VerticalFit": -1})", "m_VerticalFit"},
  };
  for (const Case& c : cases) {
    // The plain Widget takes index 0, so the component under test is at index 1, the index
    // expected in the message below.
    Json root = {{"name", "W"}, {"components", Json::array({Json{{"type", "Widget"}}, Json::parse(c.component)})}};
    // The capture has to exist before Build runs, since the messages are logged during the build.
    LogCapture log;
    // One bad field refuses the whole object; it is not built with a default in its place.
    EXPECT_EQ(Build("Tests/Widget", root), nullptr) << c.component;
    EXPECT_TRUE(log.Contains("Tests/Widget.json")) << c.component;
    // The quotes and the full path are part of the match, so a message that names only the field
    // does not pass. The last captured line is printed on failure, with the empty case handled
    // because back() on an empty list is undefined.
    EXPECT_TRUE(log.Contains("'components[1]." + std::string(c.field) + "'"))
        << c.component << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
  }
}

}  // namespace
