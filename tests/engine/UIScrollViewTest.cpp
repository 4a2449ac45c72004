// The horizontal scroll view: bounds, normalized position, dragging, inertia.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// Anchored and pivoted at the parent's left edge, vertically centred.
Widget* LeftAligned(World& world, GameObject& parent, const std::string& name, float x, Vector2 size) {
  Widget* w = world.CreateGameObject(name, &parent.GetTransform())->AddComponent<Widget>();
  // Both anchors sit on one point, so the size delta is the widget's full size and x is the
  // distance between the two left edges.
  w->SetAnchors({0, 0.5f}, {0, 0.5f});
  w->SetPivot({0, 0.5f});
  w->SetAnchoredPosition({x, 0});
  w->SetSizeDelta(size);
  return w;
}

// A viewport 800 wide from x = 40 to 840 (y 800..1100) over content 2800 wide:
// the content can move 2000 pixels.
class UIScrollViewTest : public ::testing::Test {
protected:
  UIScrollViewTest() {
    GameObject& canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>()->GetGameObject();
    m_Viewport = world().CreateGameObject("Shop", &canvas.GetTransform())->AddComponent<Widget>();
    m_Viewport->SetAnchors({0, 0}, {0, 0});
    m_Viewport->SetPivot({0, 0});
    m_Viewport->SetAnchoredPosition({40, 800});
    m_Viewport->SetSizeDelta({800, 300});
    m_Viewport->GetGameObject().AddComponent<Image>();
    m_Viewport->GetGameObject().AddComponent<RectMask>();
    m_Content = LeftAligned(world(), m_Viewport->GetGameObject(), "Content", 0, {2800, 300});
    m_Scroll = m_Viewport->GetGameObject().AddComponent<ScrollView>();
    m_Scroll->SetContent(m_Content);
    // Without inertia a drag leaves the content exactly where the finger put it, so the expected
    // positions can be worked out by hand. The coasting tests switch it back on.
    m_Scroll->SetInertia(false);
    m_Driver.Step();
  }
  // Screen size and time scale are set through static calls, not through this fixture's driver, so
  // the tests that change them rely on this to restore them for whatever runs next.
  void TearDown() override {
    Screen::SetSize(1080, 1920);
    Time::SetTimeScale(1.0f);
  }

  World& world() { return m_Driver.GetWorld(); }
  // In screen pixels: 40 at normalized position 0, and 40 - 2000 = -1960 at position 1.
  float ContentLeft() const { return m_Content->ScreenRect().min.x; }
  // An item button on the content, x units from its left edge.
  Button* Item(const std::string& name, float x) {
    Widget* w = LeftAligned(world(), m_Content->GetGameObject(), name, x, {200, 200});
    w->GetGameObject().AddComponent<Image>();
    Button* b = w->GetGameObject().AddComponent<Button>();
    // Every item adds to the same counter, so m_Clicks is the sum over all items of a test.
    b->onClick.Add(this, [this] { ++m_Clicks; });
    return b;
  }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  // These point at components that live in the driver's world; the fixture never deletes them.
  Widget* m_Viewport = nullptr;
  Widget* m_Content = nullptr;
  ScrollView* m_Scroll = nullptr;
  int m_Clicks = 0;
};

TEST_F(UIScrollViewTest, NormalizedPositionRoundTripsAndIsClamped) {
  struct Case {
    float set, get;
  };
  // Values outside 0..1 land on the nearer end. NaN needs its own case because every comparison
  // with it is false, so a plain min/max clamp could let it through; here it must read as 0. For
  // 0.25 the left edge is at 40 - 500 = -460.
  for (Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{1.0f, 1.0f}, Case{0.37f, 0.37f},
                 Case{-0.5f, 0.0f}, Case{2.0f, 1.0f}, Case{NAN, 0.0f}}) {
    m_Scroll->SetNormalizedPosition(c.set);
    EXPECT_NEAR(m_Scroll->NormalizedPosition(), c.get, 1e-5f) << c.set;
    EXPECT_NEAR(ContentLeft(), 40.0f - c.get * 2000.0f, 1e-2f) << c.set;
  }
  EXPECT_NEAR(m_Scroll->ScrollableWidth(), 2000.0f, 1e-3f);
}

TEST_F(UIScrollViewTest, DraggingMovesTheContentWithTheFingerWithinItsBounds) {
  struct Case {
    const char* name;
    float start, fromX, toX;
    float expected;
  };
  const Case cases[] = {
      {"left by 300", 0.0f, 700, 400, 0.15f},
      {"right at the left end", 0.0f, 100, 700, 0.0f},
      {"far past the right end", 0.5f, 800, -3000, 1.0f},
      {"back right from the middle", 0.5f, 200, 600, 0.3f},
  };
  for (const Case& c : cases) {
    // All cases share one scroll view, so each must set its own start or it would continue from
    // the previous result.
    m_Scroll->SetNormalizedPosition(c.start);
    m_Driver.Drag({c.fromX, 950}, {c.toX, 950}, 10);
    // The whole finger travel counts, including the part before the drag threshold: 300 / 2000 =
    // 0.15. From the middle, 1000 pixels scrolled minus 400 dragged back leaves 600, which is 0.3.
    EXPECT_NEAR(m_Scroll->NormalizedPosition(), c.expected, 1e-4f) << c.name;
    EXPECT_FALSE(m_Scroll->IsDragging()) << c.name;
  }
}

TEST_F(UIScrollViewTest, DragDistancesAreScreenPixelsOnAnyScreenSize) {
  Screen::SetSize(540, 960);  // half the reference: the viewport spans x 20..420, y 400..550
  m_Driver.Drag({400, 475}, {250, 475}, 5);
  // Finger travel and scrollable width must be in the same unit. Dividing 150 screen pixels by the
  // 2000 reference units would give 0.075 instead of 0.15.
  EXPECT_NEAR(m_Scroll->NormalizedPosition(), 150.0f / 1000.0f, 1e-4f);
  EXPECT_NEAR(m_Scroll->ScrollableWidth(), 1000.0f, 1e-3f);
}

TEST_F(UIScrollViewTest, AFlickCoastsInUnscaledTimeSlowsDownAndStops) {
  Time::SetTimeScale(0.0f);  // a paused game still scrolls its shop
  m_Scroll->SetInertia(true);
  m_Driver.Drag({700, 950}, {500, 950}, 4);  // 50 pixels a frame
  const float released = m_Scroll->NormalizedPosition();
  float speed = m_Scroll->Velocity();
  // The finger moves left, yet the velocity is positive: its sign follows the normalized position,
  // not the finger.
  EXPECT_GT(speed, 0.0f);

  float last = released;
  int frames = 0;
  // The loop waits for a velocity of exactly zero, so a speed that only shrinks towards zero is
  // not enough. The cap of 600 frames turns endless coasting into a failure instead of a hang.
  while (m_Scroll->Velocity() != 0.0f && frames < 600) {
    m_Driver.Step();
    ++frames;
    EXPECT_GE(m_Scroll->NormalizedPosition(), last);
    EXPECT_LE(m_Scroll->Velocity(), speed);
    last = m_Scroll->NormalizedPosition();
    speed = m_Scroll->Velocity();
  }
  EXPECT_LT(frames, 600) << "never came to rest";
  EXPECT_GT(last, released + 0.01f);
  // Resting short of the end shows that the slowdown stopped the content, not the bound.
  EXPECT_LT(last, 1.0f);
}

TEST_F(UIScrollViewTest, CoastingStopsAtTheEnd) {
  m_Scroll->SetInertia(true);
  m_Scroll->SetDecelerationRate(1.0f);  // never slows by itself
  m_Driver.Drag({700, 950}, {500, 950}, 4);
  // The drag covers 200 of 2000 pixels. At 50 pixels a frame the other 1800 take about 36 frames,
  // so 200 are ample and only the bound can end the motion.
  m_Driver.Step(200);
  EXPECT_EQ(m_Scroll->NormalizedPosition(), 1.0f);
  EXPECT_EQ(m_Scroll->Velocity(), 0.0f);
  EXPECT_NEAR(ContentLeft(), 40.0f - 2000.0f, 1e-2f);
}

TEST_F(UIScrollViewTest, ADragStartedOnAnItemTakesThePressFromItsButton) {
  Button* item = Item("Skin", 100);  // x 140..340 on screen
  m_Driver.Tap({240, 950});
  EXPECT_EQ(m_Clicks, 1);

  m_Driver.Drag({240, 950}, {244, 950}, 2);  // under the drag threshold: still a tap
  EXPECT_EQ(m_Clicks, 2);
  EXPECT_EQ(m_Scroll->NormalizedPosition(), 0.0f);

  // The drag is spelled out frame by frame so that the state can be checked while the finger is
  // still down.
  m_Driver.PointerDown({300, 950});
  m_Driver.Step();
  m_Driver.PointerMove({150, 950});
  m_Driver.Step();
  EXPECT_TRUE(m_Scroll->IsDragging());
  EXPECT_FALSE(item->IsPressed());
  m_Driver.PointerMove({200, 950});  // back over the item: the press is gone for good
  m_Driver.Step();
  m_Driver.PointerUp({200, 950});
  m_Driver.Step();
  // With the finger at 200 the content has moved 100 pixels and the item spans x 40..240, so the
  // release does happen over the button. It still must not count as a click.
  EXPECT_EQ(m_Clicks, 2);
  EXPECT_NEAR(m_Scroll->NormalizedPosition(), 100.0f / 2000.0f, 1e-4f);
}

TEST_F(UIScrollViewTest, ItemsScrolledOutOfTheViewportNeitherShowNorCatchTaps) {
  Item("Far", 850);  // x 890..1090: right of the viewport's edge at 840
  EXPECT_FALSE(UISystem::IsPointerOverWidget({950, 950}));
  m_Driver.Tap({950, 950});
  EXPECT_EQ(m_Clicks, 0);
  int drawn = 0;
  // The item stays in the draw list although it is out of view; what hides it is the viewport's
  // clip rectangle.
  for (const UIDrawItem& d : UISystem::DrawList(world())) {
    if (d.graphic->Name() != "Far") continue;
    ++drawn;
    EXPECT_EQ(d.clipRect, m_Viewport->ScreenRect());
  }
  // Without this count the loop would also pass if the item were never found.
  EXPECT_EQ(drawn, 1);

  m_Scroll->SetNormalizedPosition(0.3f);  // 600 pixels: the item is at x 290..490
  m_Driver.Tap({390, 950});
  EXPECT_EQ(m_Clicks, 1);
}

TEST_F(UIScrollViewTest, ContentThatFitsStaysAtTheLeftEdgeAndShrinkingContentComesBackInside) {
  m_Scroll->SetNormalizedPosition(1.0f);
  // The position stays at 1 while the offset behind it drops from 2000 to 200 pixels.
  m_Content->SetSizeDelta({1000, 300});  // now it can move 200 pixels, and is 1800 too far
  m_Driver.Step();
  EXPECT_NEAR(ContentLeft(), 40.0f - 200.0f, 1e-2f);
  EXPECT_EQ(m_Scroll->NormalizedPosition(), 1.0f);

  // Content narrower than the 800 wide viewport has no range to divide by, so the position reads 0
  // whatever is set or dragged.
  m_Content->SetSizeDelta({500, 300});
  m_Driver.Step();
  EXPECT_NEAR(ContentLeft(), 40.0f, 1e-2f);
  m_Scroll->SetNormalizedPosition(1.0f);
  m_Driver.Drag({700, 950}, {300, 950}, 4);
  EXPECT_EQ(m_Scroll->NormalizedPosition(), 0.0f);
  EXPECT_NEAR(ContentLeft(), 40.0f, 1e-2f);
}

TEST_F(UIScrollViewTest, ListenersHearEachNewPositionOnce) {
  std::vector<float> heard;
  m_Scroll->onValueChanged.Add(this, [&](float n) { heard.push_back(n); });
  m_Driver.Step(3);
  EXPECT_TRUE(heard.empty());  // the starting position is no news

  m_Scroll->SetNormalizedPosition(0.5f);
  // Setting the same value again is silent. The first call is heard at once, without a frame in
  // between.
  m_Scroll->SetNormalizedPosition(0.5f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.5f, 1e-5f);

  m_Driver.Drag({700, 950}, {500, 950}, 4);
  // One from the call above plus four from the drag's moving frames; pressing and releasing add
  // none.
  EXPECT_EQ(heard.size(), 5u);  // one per frame the content moved
  EXPECT_NEAR(heard.back(), m_Scroll->NormalizedPosition(), 1e-6f);
}

TEST_F(UIScrollViewTest, WithoutContentItIsInert) {
  m_Scroll->SetContent(nullptr);
  m_Scroll->SetNormalizedPosition(0.5f);
  m_Driver.Drag({700, 950}, {300, 950}, 4);
  EXPECT_EQ(m_Scroll->NormalizedPosition(), 0.0f);
  // The content widget is still a child of the viewport, but once detached from the scroll view
  // nothing moves it.
  EXPECT_NEAR(ContentLeft(), 40.0f, 1e-2f);
}

}  // namespace
