// The frame's pointer and key state, derived from queued events.

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

struct Frame {
  bool down, held, up;
};

TEST(InputTest, PointerStateFollowsTheEventsOfEachFrame) {
  HeadlessDriver driver({.loadBuildScenes = false});
  struct Step {
    const char* events;  // d = down, m = move, u = up
    Frame expected;
  };
  // Each row is one frame. Down and up last for the frame of their event, while held carries over
  // frames without events. A press and release inside one frame reports all three, so a quick tap
  // is still seen.
  const Step steps[] = {
      {"", {false, false, false}}, {"d", {true, true, false}},  {"m", {false, true, false}},
      {"", {false, true, false}},  {"u", {false, false, true}}, {"", {false, false, false}},
      {"du", {true, true, true}},  {"", {false, false, false}},
  };
  int frame = 0;
  for (const Step& s : steps) {
    for (const char* c = s.events; *c; ++c) {
      // The x coordinate encodes the frame, so the final check can tell which event set the
      // position: the last one comes in frame 6, giving 106, and the empty frame 7 keeps it.
      Vector2 pos(100.0f + frame, 200.0f);
      if (*c == 'd') driver.PointerDown(pos);
      if (*c == 'm') driver.PointerMove(pos);
      if (*c == 'u') driver.PointerUp(pos);
    }
    driver.Step();
    EXPECT_EQ(Input::GetPointerDown(), s.expected.down) << "frame " << frame;
    EXPECT_EQ(Input::GetPointer(), s.expected.held) << "frame " << frame;
    EXPECT_EQ(Input::GetPointerUp(), s.expected.up) << "frame " << frame;
    ++frame;
  }
  EXPECT_EQ(Input::PointerPosition(), Vector2(106.0f, 200.0f));
}

TEST(InputTest, AKeyIsDownForOneFrameAndHeldUntilReleased) {
  HeadlessDriver driver({.loadBuildScenes = false});
  driver.Backend().Script({InputEvent::Type::KEY_DOWN, {}, KeyCode::SPACE});
  driver.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::SPACE));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
  // No event is queued for this frame: the key stops being newly down but stays held until the
  // KEY_UP below.
  driver.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::SPACE));
  EXPECT_TRUE(Input::GetKey(KeyCode::SPACE));
  driver.Backend().Script({InputEvent::Type::KEY_UP, {}, KeyCode::SPACE});
  driver.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::SPACE));
  EXPECT_FALSE(Input::GetKey(KeyCode::SPACE));
  EXPECT_EQ(KeyFromName("RightArrow"), KeyCode::RIGHT_ARROW);
  EXPECT_STREQ(KeyName(KeyCode::R), "R");
}

}  // namespace
