/*
 * Works out the canvas layout and reduces touches and mouse to a single pointer in drawing-buffer
 * pixels. Whichever device presses first holds m_Source until its release or until the page is
 * hidden, and input from others is dropped meanwhile. Positions use the stored layout, so
 * SetLayout has to follow each resize.
 */
#include "engine/platform/web/WebInput.h"

#include <algorithm>
#include <cmath>

namespace engine::web {

CanvasLayout WebInput::Fit(double viewportWidth, double viewportHeight, double pixelRatio) {
  CanvasLayout layout;
  // A zero, negative or non-finite ratio falls back to 1.
  const double ratio = pixelRatio > 0.0 && std::isfinite(pixelRatio) ? pixelRatio : 1.0;
  const double height = std::max(1.0, std::isfinite(viewportHeight) ? viewportHeight : 1.0);
  double width = std::max(1.0, std::isfinite(viewportWidth) ? viewportWidth : 1.0);
  // A 1000x800 viewport gives 800 * 9 / 16 = 450 CSS pixels of width, and at ratio 2 a 900x1600
  // buffer. A square viewport keeps its full width.
  if (width > height) width = std::max(1.0, std::floor(height * c_PortraitAspect));
  layout.cssWidth = width;
  layout.cssHeight = height;
  layout.pixelRatio = ratio;
  layout.pixelWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
  layout.pixelHeight = std::max(1, static_cast<int>(std::lround(height * ratio)));
  return layout;
}

// With a side margin of 20 and a ratio of 2, a left inset of 44 leaves 24 CSS pixels, or 48
// drawing pixels. An inset smaller than the margin gives 0.
SafeAreaInsets WebInput::CanvasInsets(const CanvasLayout& layout, double viewportWidth, const SafeAreaInsets& css) {
  const double margin = std::max(0.0, (viewportWidth - layout.cssWidth) * 0.5);
  auto pixels = [&](double inset, double clear) {
    const double value = std::isfinite(inset) ? std::max(0.0, inset - clear) : 0.0;
    return static_cast<float>(value * layout.pixelRatio);
  };
  return {pixels(css.left, margin), pixels(css.top, 0.0), pixels(css.right, margin), pixels(css.bottom, 0.0)};
}

// On a 450x800 canvas with a 900x1600 buffer, (10, 30) becomes (20, 1540). Fit keeps the CSS sizes
// at 1 or more, so the divisions hold.
Vector2 WebInput::ToPixels(double x, double y) const {
  const double sx = m_Layout.pixelWidth / m_Layout.cssWidth;
  const double sy = m_Layout.pixelHeight / m_Layout.cssHeight;
  return {static_cast<float>(x * sx), static_cast<float>(m_Layout.pixelHeight - y * sy)};
}

void WebInput::TouchStart(const TouchPoint* touches, int count, InputQueue& queue) {
  if (m_Source != Source::NONE || count <= 0) return;
  m_Source = Source::FINGER;
  // When several fingers land in one event, only the first listed is followed.
  m_Finger = touches[0].id;
  m_Last = ToPixels(touches[0].x, touches[0].y);
  queue.PointerDown(m_Last);
}

void WebInput::TouchMove(const TouchPoint* touches, int count, InputQueue& queue) {
  if (m_Source != Source::FINGER) return;
  for (int i = 0; i < count; ++i) {
    if (touches[i].id != m_Finger) continue;
    m_Last = ToPixels(touches[i].x, touches[i].y);
    queue.PointerMove(m_Last);
  }
}

void WebInput::TouchEnd(const TouchPoint* touches, int count, InputQueue& queue) {
  if (m_Source != Source::FINGER) return;
  for (int i = 0; i < count; ++i) {
    if (touches[i].id != m_Finger) continue;
    // A finger still resting on the screen doesn't take over; the next press needs a new
    // TouchStart.
    m_Source = Source::NONE;
    m_Last = ToPixels(touches[i].x, touches[i].y);
    queue.PointerUp(m_Last);
    return;
  }
}

void WebInput::MouseDown(int button, double x, double y, InputQueue& queue) {
  if (button != 0 || m_Source != Source::NONE) return;
  m_Source = Source::MOUSE;
  m_Last = ToPixels(x, y);
  queue.PointerDown(m_Last);
}

void WebInput::MouseMove(double x, double y, InputQueue& queue) {
  if (m_Source != Source::MOUSE) return;
  m_Last = ToPixels(x, y);
  queue.PointerMove(m_Last);
}

void WebInput::MouseUp(int button, double x, double y, InputQueue& queue) {
  if (button != 0 || m_Source != Source::MOUSE) return;
  m_Source = Source::NONE;
  m_Last = ToPixels(x, y);
  queue.PointerUp(m_Last);
}

void WebInput::VisibilityChanged(bool hidden, InputQueue& queue) {
  // Repeated reports of the same state send nothing.
  if (hidden == m_Hidden) return;
  m_Hidden = hidden;
  if (hidden && m_Source != Source::NONE) {
    m_Source = Source::NONE;
    // A visibility change has no position, so the release happens at the last known one.
    queue.PointerUp(m_Last);
  }
  queue.Push({hidden ? InputEvent::Type::FOCUS_LOST : InputEvent::Type::FOCUS_GAINED});
}

}  // namespace engine::web
