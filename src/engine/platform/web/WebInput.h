#pragma once
// WebInput: the page's pointer, visibility and size as the engine's input.
// Nothing here calls the browser, so the rules are the same in a test.
//
//   Fit(viewport, ratio)  the canvas: the whole viewport on a portrait
//                         screen; on a landscape one the game's 9:16 column,
//                         centred (the page letterboxes it); the drawing
//                         buffer at the device pixel ratio
//   the primary pointer   the first finger down while nothing presses, or the
//                         left mouse button; a second finger and a mouse
//                         during a touch are ignored, moves are sent only
//                         while it is down (a touch screen has no hover)
//   positions             CSS pixels from the canvas's top-left become
//                         drawing-buffer pixels, origin bottom-left
//   hidden / shown        FOCUS_LOST / FOCUS_GAINED; hiding releases a held
//                         pointer first, so no finger stays down forever
//   CanvasInsets          the page's safe-area insets (CSS pixels from the
//                         viewport's edges) as drawing pixels from the
//                         canvas's: a letterboxed canvas is clear of the
//                         side insets by its margins

#include <cstdint>

#include "engine/Input.h"

namespace engine::web {

struct CanvasLayout {
  double cssWidth = 1.0;  // the canvas on the page, CSS pixels
  double cssHeight = 1.0;
  int pixelWidth = 1;  // its drawing buffer
  int pixelHeight = 1;
  double pixelRatio = 1.0;
};

struct TouchPoint {
  long id = 0;
  double x = 0.0;  // CSS pixels from the canvas's top-left
  double y = 0.0;
};

class WebInput {
public:
  // The narrowest a landscape viewport shows of the game: 9:16.
  static constexpr double c_PortraitAspect = 9.0 / 16.0;

  static CanvasLayout Fit(double viewportWidth, double viewportHeight, double pixelRatio);
  static SafeAreaInsets CanvasInsets(const CanvasLayout& layout, double viewportWidth, const SafeAreaInsets& css);

  void SetLayout(const CanvasLayout& layout) { m_Layout = layout; }
  const CanvasLayout& Layout() const { return m_Layout; }

  // The touches that changed in one browser event.
  void TouchStart(const TouchPoint* touches, int count, InputQueue& queue);
  void TouchMove(const TouchPoint* touches, int count, InputQueue& queue);
  void TouchEnd(const TouchPoint* touches, int count, InputQueue& queue);  // end and cancel

  // button: 0 the main (left) button, as the page numbers them.
  void MouseDown(int button, double x, double y, InputQueue& queue);
  void MouseMove(double x, double y, InputQueue& queue);
  void MouseUp(int button, double x, double y, InputQueue& queue);

  void VisibilityChanged(bool hidden, InputQueue& queue);

  bool PointerDown() const { return m_Source != Source::NONE; }
  Vector2 ToPixels(double x, double y) const;

private:
  enum class Source { NONE, MOUSE, FINGER };

  CanvasLayout m_Layout;
  Source m_Source = Source::NONE;
  long m_Finger = 0;
  Vector2 m_Last{0.0f};
  bool m_Hidden = false;
};

}  // namespace engine::web
