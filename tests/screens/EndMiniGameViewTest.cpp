// The end ride's bar: where the cursor stands for a progress, the slides into
// the final zone and down the screen, and the multiplier labels' fades.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "screens/EndMiniGameView.h"
#include "screens/MultiplierColor.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

class EndMiniGameViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Driver.GetWorld().RegisterScene("Bar", [](World& world) {
      Json canvas = {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}, {"m_ReferenceResolution", {1080, 1920}}}}},
                     {"children", {{{"template", "Screens/EndMiniGameView"}}}}};
      Template("Test/Canvas", canvas).Instantiate(world);
    });
    ASSERT_TRUE(m_Driver.LoadScene("Bar"));
    m_View = EndMiniGameView::Instance();
    ASSERT_NE(m_View, nullptr);
    // A bar of 900 with borders of 20 and a final zone of 140, as authored.
    ASSERT_FLOAT_EQ(m_View->m_BarSize, 900.0f);
    m_Driver.Step();
  }

  float CursorX() { return m_View->m_CursorTr->AnchoredPosition().x; }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  EndMiniGameView* m_View = nullptr;
};

TEST_F(EndMiniGameViewTest, StartsHiddenAndPlacesTheCursorByPercent) {
  EXPECT_FALSE(m_View->IsVisible());
  // Above the bar, so that it never cuts a step's label.
  const float authoredY = m_View->m_CursorTr->AnchoredPosition().y;
  EXPECT_GT(authoredY - m_View->m_CursorTr->LocalRect().Height() * 0.5f, m_View->m_BarTr->LocalRect().Height() * 0.5f);
  struct Case {
    float percent;
    float x;
  };
  for (Case c : {Case{0.0f, -430.0f}, Case{0.5f, -430.0f + 720.0f * 0.5f}, Case{1.0f, 290.0f}}) {
    m_View->SetPercent(c.percent);
    EXPECT_FLOAT_EQ(CursorX(), c.x) << c.percent;
    EXPECT_FLOAT_EQ(m_View->m_CursorTr->AnchoredPosition().y, authoredY);
  }
}

TEST_F(EndMiniGameViewTest, TheFinalStepReachesTheFinalZonesMiddleInHalfASecond) {
  m_View->SetPercent(0.4f);
  const float from = CursorX();
  m_View->SetFinalStep();
  EXPECT_GT(CursorX(), from);  // the first step runs at once
  m_Driver.StepSeconds(0.25);
  EXPECT_LT(CursorX(), 360.0f);
  m_Driver.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(CursorX(), 450.0f - 70.0f - 20.0f);
}

TEST_F(EndMiniGameViewTest, TheBarSlidesDownAndRestsExactlyAtItsFinishY) {
  const float x = m_View->m_BarTr->AnchoredPosition().x;
  m_View->OnFinishMiniGame();
  m_Driver.StepSeconds(m_View->m_MoveDuration * 0.5);
  const float y = m_View->m_BarTr->AnchoredPosition().y;
  EXPECT_LT(y, m_View->m_StartY);
  EXPECT_GT(y, m_View->m_FinishY);
  m_Driver.StepSeconds(m_View->m_MoveDuration * 0.5 + 0.05);
  EXPECT_EQ(m_View->m_BarTr->AnchoredPosition().y, m_View->m_FinishY);
  EXPECT_EQ(m_View->m_BarTr->AnchoredPosition().x, x);
}

TEST_F(EndMiniGameViewTest, ALabelFadesInATenthOfASecondFromTheColourItHas) {
  auto* label = m_View->GetGameObject().GetComponentInChildren<MultiplierColor>();
  ASSERT_NE(label, nullptr);
  Image& image = *label->m_SR;
  label->m_NormalColor = Color(0, 0, 0, 1);
  label->m_HighlightColor = Color(1, 1, 1, 1);
  image.SetColor(label->m_NormalColor);

  label->SetHighlight();
  EXPECT_EQ(image.GetColor(),
            label->m_NormalColor);  // the first frame starts from the base
  m_Driver.Step(3);
  const float reached = image.GetColor().r;
  EXPECT_GT(reached, 0.0f);
  EXPECT_LT(reached, 1.0f);

  // Back to normal from where the fade stood, not from the highlight.
  label->SetNormal();
  EXPECT_FLOAT_EQ(image.GetColor().r, reached);
  m_Driver.StepSeconds(0.15);
  EXPECT_EQ(image.GetColor(), label->m_NormalColor);
}

}  // namespace
