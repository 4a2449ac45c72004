// SDL events as engine input, without a window: built by hand and translated.

#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlInput.h"

using namespace engine;
using engine::sdl::SdlInput;
using Type = InputEvent::Type;

namespace {

// Motion and button events fill different members of the SDL_Event union, so the type picks which
// one is written. Coordinates are window points counted from the top; the button is ignored for
// motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Unlike the mouse, a finger's position is a fraction of the window, 0 to 1, again from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(event);
  return e;
}

// A non-zero repeat marks a press that the keyboard's auto-repeat made while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// m_Input remembers the held pointer from one Send to the next, while each Send empties the queue,
// so a test sees just the events of its latest batch.
class SdlInputTest : public ::testing::Test {
protected:
  // Window and drawable are the same size here, so one point is one pixel and a mouse y of 480
  // becomes 959 - 480 = 479.
  void SetUp() override { m_Input.SetSizes(540, 960, 540, 960); }
  std::vector<InputEvent> Send(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) m_Input.Translate(e, m_Queue);
    return m_Queue.Take();
  }

  SdlInput m_Input;
  InputQueue m_Queue;
};

TEST_F(SdlInputTest, TheLeftButtonIsThePointerWithYFromTheBottom) {
  auto events = Send({Mouse(SDL_MOUSEMOTION, 5, 5), Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), Mouse(SDL_MOUSEMOTION, 20, 959),
                      Mouse(SDL_MOUSEBUTTONUP, 30, 480), Mouse(SDL_MOUSEMOTION, 40, 40)});
  ASSERT_EQ(events.size(), 3u) << "no hover moves before or after the press";
  EXPECT_EQ(events[0].type, Type::POINTER_DOWN);
  EXPECT_EQ(events[0].position, Vector2(10, 959));
  EXPECT_EQ(events[1].type, Type::POINTER_MOVE);
  EXPECT_EQ(events[1].position, Vector2(20, 0));
  EXPECT_EQ(events[2].type, Type::POINTER_UP);
  EXPECT_EQ(events[2].position, Vector2(30, 479));
}

TEST_F(SdlInputTest, HighDpiWindowPointsBecomeDrawablePixels) {
  // Twice as many pixels as points along each side.
  m_Input.SetSizes(540, 960, 1080, 1920);
  auto events = Send({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)});
  // The mouse already holds the pointer, so the finger's press adds nothing.
  ASSERT_EQ(events.size(), 1u);
  // 200 points from the top are 400 pixels, counted down from the last row, 1919.
  EXPECT_EQ(events[0].position, Vector2(200, 1919 - 400));
  // Releasing the button frees the pointer; without this the same finger would be ignored again
  // below.
  Send({Mouse(SDL_MOUSEBUTTONUP, 100, 200)});
  events = Send({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)});
  ASSERT_EQ(events.size(), 1u);
  // Fractions scale by the full size, not the last row: 0.5 * 1080 = 540 and (1 - 0.25) * 1920 =
  // 1440.
  EXPECT_EQ(events[0].position, Vector2(540, 1440));
}

TEST_F(SdlInputTest, OnlyTheFirstFingerSteersAndMadeUpMouseEventsAreIgnored) {
  // Finger 1 holds the pointer throughout. The SDL_TOUCH_MOUSEID press is the mouse event SDL
  // makes from a touch, which would otherwise count the same touch twice. Finger 2 and the right
  // button give nothing, leaving finger 1's x at 54, 108 and 162 of 540.
  auto events = Send({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f),
                      Mouse(SDL_MOUSEBUTTONDOWN, 54, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                      Finger(SDL_FINGERDOWN, 2, 0.9f, 0.5f), Finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f),
                      Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f), Finger(SDL_FINGERUP, 2, 0.8f, 0.5f),
                      Mouse(SDL_MOUSEBUTTONDOWN, 54, 480, SDL_BUTTON_RIGHT), Finger(SDL_FINGERUP, 1, 0.3f, 0.5f)});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::POINTER_DOWN);
  EXPECT_NEAR(events[0].position.x, 54, 1e-3);
  EXPECT_EQ(events[1].type, Type::POINTER_MOVE);
  EXPECT_NEAR(events[1].position.x, 108, 1e-3);
  EXPECT_EQ(events[2].type, Type::POINTER_UP);
  EXPECT_NEAR(events[2].position.x, 162, 1e-3);
  EXPECT_FALSE(m_Input.PointerDown());
}

TEST_F(SdlInputTest, LosingFocusReleasesTheHeldPointer) {
  auto events = Send({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                      Mouse(SDL_MOUSEBUTTONUP, 10, 10), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  // The release comes before FOCUS_LOST, at the last known position, and the real button-up that
  // follows finds nothing held and adds no second one.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].type, Type::POINTER_UP);
  EXPECT_EQ(events[1].position, Vector2(10, 949));
  EXPECT_EQ(events[2].type, Type::FOCUS_LOST);
  EXPECT_EQ(events[3].type, Type::FOCUS_GAINED);
}

TEST_F(SdlInputTest, KeysMapAndRepeatsAreDropped) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  } cases[] = {
      {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::NUM_0},
      {SDLK_9, KeyCode::NUM_9},
      {SDLK_SPACE, KeyCode::SPACE},
      {SDLK_KP_ENTER, KeyCode::RETURN},
      {SDLK_ESCAPE, KeyCode::ESCAPE},
      {SDLK_LEFT, KeyCode::LEFT_ARROW},
      {SDLK_DOWN, KeyCode::DOWN_ARROW},
      {SDLK_F1, KeyCode::NONE},
  };
  // The keypad's Enter shares RETURN, and a key without a mapping gives NONE.
  for (const Case& c : cases) EXPECT_EQ(SdlInput::MapKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  auto events =
      Send({Key(SDL_KEYDOWN, SDLK_r), Key(SDL_KEYDOWN, SDLK_r, 1), Key(SDL_KEYDOWN, SDLK_F1), Key(SDL_KEYUP, SDLK_r)});
  // The repeated R and the unmapped F1 both vanish, leaving one press and one release.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::KEY_DOWN);
  EXPECT_EQ(events[0].key, KeyCode::R);
  EXPECT_EQ(events[1].type, Type::KEY_UP);
}

TEST_F(SdlInputTest, ClosingTheWindowQuits) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto events = Send({quit});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::QUIT);
}

}  // namespace
