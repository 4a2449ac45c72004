#include "engine/platform/web/WebInput.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using engine::InputEvent;
using engine::InputQueue;
using engine::Vector2;
using engine::web::CanvasLayout;
using engine::web::TouchPoint;
using engine::web::WebInput;

namespace {

using Type = InputEvent::Type;

// A phone: 390 x 844 CSS pixels at a device pixel ratio of 3.
WebInput Phone() {
  WebInput input;
  input.SetLayout(WebInput::Fit(390.0, 844.0, 3.0));
  return input;
}

std::vector<Type> Types(InputQueue& queue) {
  std::vector<Type> types;
  for (const InputEvent& event : queue.Take()) types.push_back(event.type);
  return types;
}

}  // namespace

TEST(WebInputTest, TheCanvasFillsAPortraitViewportAndLetterboxesALandscapeOne) {
  struct Case {
    double width, height, ratio;
    double cssWidth, cssHeight;
    int pixelWidth, pixelHeight;
  };
  const Case cases[] = {
      {390, 844, 3, 390, 844, 1170, 2532},  // a phone upright
      {844, 390, 3, 219, 390, 657, 1170},   // the same phone on its side: the 9:16 column
      {1280, 720, 1, 405, 720, 405, 720},   // a desktop browser window
      {600, 600, 2, 600, 600, 1200, 1200},  // square counts as portrait
      {390, 844, 0, 390, 844, 390, 844},    // a ratio the browser did not give
      {0, 0, 2, 1, 1, 2, 2},                // a viewport not laid out yet
  };
  for (const Case& c : cases) {
    const CanvasLayout layout = WebInput::Fit(c.width, c.height, c.ratio);
    EXPECT_DOUBLE_EQ(layout.cssWidth, c.cssWidth) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(layout.cssHeight, c.cssHeight) << c.width << "x" << c.height;
    EXPECT_EQ(layout.pixelWidth, c.pixelWidth) << c.width << "x" << c.height;
    EXPECT_EQ(layout.pixelHeight, c.pixelHeight) << c.width << "x" << c.height;
  }
}

TEST(WebInputTest, PositionsAreDrawingPixelsFromTheBottomLeft) {
  WebInput input = Phone();
  EXPECT_EQ(input.ToPixels(0.0, 0.0), Vector2(0.0f, 2532.0f));
  EXPECT_EQ(input.ToPixels(195.0, 844.0), Vector2(585.0f, 0.0f));
  EXPECT_EQ(input.ToPixels(100.0, 200.0), Vector2(300.0f, 1932.0f));
}

TEST(WebInputTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  WebInput input = Phone();
  InputQueue queue;
  const TouchPoint first{7, 100.0, 200.0}, second{8, 300.0, 400.0};
  input.TouchStart(&first, 1, queue);
  input.TouchStart(&second, 1, queue);
  const TouchPoint secondMoved{8, 310.0, 400.0}, firstMoved{7, 120.0, 200.0};
  input.TouchMove(&secondMoved, 1, queue);
  input.TouchMove(&firstMoved, 1, queue);
  input.MouseDown(0, 10.0, 10.0, queue);  // a mouse during a touch
  input.TouchEnd(&second, 1, queue);
  EXPECT_TRUE(input.PointerDown());
  input.TouchEnd(&firstMoved, 1, queue);
  EXPECT_FALSE(input.PointerDown());
  const std::vector<InputEvent> events = queue.Take();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::POINTER_DOWN);
  EXPECT_EQ(events[0].position, Vector2(300.0f, 1932.0f));
  EXPECT_EQ(events[1].type, Type::POINTER_MOVE);
  EXPECT_EQ(events[1].position, Vector2(360.0f, 1932.0f));
  EXPECT_EQ(events[2].type, Type::POINTER_UP);
}

TEST(WebInputTest, TheLeftMouseButtonIsThePointerAndMovesCountOnlyWhileItIsDown) {
  WebInput input = Phone();
  InputQueue queue;
  input.MouseMove(50.0, 50.0, queue);     // hover
  input.MouseDown(2, 50.0, 50.0, queue);  // the right button
  input.MouseDown(0, 50.0, 50.0, queue);
  input.MouseMove(60.0, 50.0, queue);
  const TouchPoint finger{1, 0.0, 0.0};
  input.TouchStart(&finger, 1, queue);  // a finger while the mouse presses
  input.MouseUp(2, 60.0, 50.0, queue);
  input.MouseUp(0, 60.0, 50.0, queue);
  input.MouseMove(70.0, 50.0, queue);
  EXPECT_EQ(Types(queue), (std::vector<Type>{Type::POINTER_DOWN, Type::POINTER_MOVE, Type::POINTER_UP}));
}

TEST(WebInputTest, HidingThePageReleasesAHeldPointerAndPauses) {
  WebInput input = Phone();
  InputQueue queue;
  const TouchPoint finger{3, 100.0, 100.0};
  input.TouchStart(&finger, 1, queue);
  queue.Take();
  input.VisibilityChanged(true, queue);
  input.VisibilityChanged(true, queue);  // told twice
  EXPECT_FALSE(input.PointerDown());
  input.TouchEnd(&finger, 1, queue);  // the finger lifted while away
  input.VisibilityChanged(false, queue);
  EXPECT_EQ(Types(queue), (std::vector<Type>{Type::POINTER_UP, Type::FOCUS_LOST, Type::FOCUS_GAINED}));
}

TEST(WebInputTest, SafeAreaInsetsBecomeCanvasPixelsClearOfTheLetterbox) {
  using engine::SafeAreaInsets;
  // Upright: the notch's 47 and the home bar's 34 CSS pixels, at a ratio of 3.
  const CanvasLayout upright = WebInput::Fit(390.0, 844.0, 3.0);
  EXPECT_EQ(WebInput::CanvasInsets(upright, 390.0, {0.0f, 47.0f, 0.0f, 34.0f}),
            (SafeAreaInsets{0.0f, 141.0f, 0.0f, 102.0f}));
  // On its side the notch is at the left, inside the letterbox's margin of 312.5.
  const CanvasLayout side = WebInput::Fit(844.0, 390.0, 3.0);
  EXPECT_EQ(WebInput::CanvasInsets(side, 844.0, {47.0f, 0.0f, 47.0f, 21.0f}),
            (SafeAreaInsets{0.0f, 0.0f, 0.0f, 63.0f}));
  // A canvas as wide as the viewport keeps the side insets; nonsense reads as none.
  EXPECT_EQ(WebInput::CanvasInsets(upright, 390.0, {10.0f, -5.0f, 0.0f, std::nanf("")}),
            (SafeAreaInsets{30.0f, 0.0f, 0.0f, 0.0f}));
}
