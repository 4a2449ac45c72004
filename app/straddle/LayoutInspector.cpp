/*
 * Turns the draw list of the UI into lines of text about overlaps, widgets outside the safe area,
 * texts that do not fit and weak contrast. Inspect first makes one Item per draw, with its visible
 * rectangle and its nearest overlay, and then visits the items in draw order. The items after the
 * current one are tested for overlap, the items before it form the backdrop for its contrast.
 * Rectangles are taken as they stand, so the layout must be rebuilt before the call, and y grows
 * upwards.
 */
#include "LayoutInspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "engine/Widget.h"

namespace straddle {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;

// Serves twice: as the tolerance at the edges of the screen and safe area, and as the thickness up
// to which an intersection counts as nothing.
constexpr float c_Slack = 1.0f;  // pixels of rounding forgiven

// Holds pointers into Inspect's draw list and into the world, so an Item is valid just within that
// one call. Both text and image are null for a graphic of another kind.
struct Item {
  const engine::UIDrawItem* draw = nullptr;
  const engine::Text* text = nullptr;
  const engine::Image* image = nullptr;
  Rect rect;  // what is visible of it, pixels
  bool visible = false;
  const engine::Transform* overlay = nullptr;  // nearest overlay at or above it
};

// Two widgets that share a border and meet by a pixel of rounding do not overlap under this test.
bool Empty(const Rect& r) { return r.Width() <= c_Slack || r.Height() <= c_Slack; }

std::string PathOf(const engine::Transform& transform) {
  std::string path = transform.GetGameObject().Name();
  for (const engine::Transform* t = transform.Parent(); t; t = t->Parent())
    path.insert(0, t->GetGameObject().Name() + "/");
  return path;
}

// Strict: a transform is not its own ancestor, so callers compare for identity separately.
bool IsAncestor(const engine::Transform& above, const engine::Transform& below) {
  for (const engine::Transform* t = below.Parent(); t; t = t->Parent())
    if (t == &above) return true;
  return false;
}

// A root canvas is an overlay too: another canvas is layered over it on purpose.
const engine::Transform* NearestOverlay(const engine::Transform& transform) {
  // Without an overlay flag on the way up the root itself is returned, so the result is not null,
  // and widgets of two root canvases get different overlays.
  const engine::Transform* root = nullptr;
  for (const engine::Transform* t = &transform; t; t = t->Parent()) {
    if (const auto* w = t->GetGameObject().GetComponent<engine::Widget>(); w && w->Overlay()) return t;
    root = t;
  }
  return root;
}

// The block a text's lines take in its box, in pixels.
Rect InkRect(const engine::Text& text) {
  const engine::UIFrame frame = engine::Widget::FrameOf(text.GetGameObject());
  const Rect box = frame.rect;
  const int size = text.SizeIn(box.Size());
  const Vector2 block = text.MeasureAt(size, box.Width());
  // Starts from left and top; the top is max.y because y grows upwards. In a box 200 wide and 100
  // high, a centred and middle-aligned block of 80 by 30 spans x 60 to 140 and y 35 to 65.
  float x = box.min.x, y = box.max.y - block.y;
  if (text.GetHorizontalAlign() == engine::HorizontalAlign::CENTER)
    x = box.Center().x - block.x * 0.5f;
  else if (text.GetHorizontalAlign() == engine::HorizontalAlign::RIGHT)
    x = box.max.x - block.x;
  if (text.GetVerticalAlign() == engine::VerticalAlign::MIDDLE)
    y = box.Center().y - block.y * 0.5f;
  else if (text.GetVerticalAlign() == engine::VerticalAlign::BOTTOM)
    y = box.min.y;
  // The block is computed in the widget's own frame; keeping the rest of the frame lets ScreenRect
  // place it as it would the box.
  engine::UIFrame ink = frame;
  ink.rect = {{x, y}, {x + block.x, y + block.y}};
  return ink.ScreenRect();
}

// Undoes the sRGB curve, as luminance is a sum of linear light: a channel of 0.5 becomes about
// 0.214.
float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

// Ordinary alpha blending onto an opaque colour; white at alpha 0.25 over black gives 0.25 in each
// channel.
Color Over(const Color& below, const Color& above) {
  const float a = std::clamp(above.a, 0.0f, 1.0f);
  return {below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a, below.b + (above.b - below.b) * a,
          1.0f};
}

// Whether an image's shape covers point: plain and rounded rectangles (corners
// aside) and circles. Pictures are left out of the backdrop: their colours are
// not known here, and texts are not authored over them.
bool Covers(const Item& item, Vector2 point) {
  if (!item.image || !item.rect.Contains(point)) return false;
  const std::string& sprite = item.image->Sprite();
  if (sprite == engine::Image::c_White || sprite == engine::Image::c_Rounded) return true;
  if (sprite != engine::Image::c_Circle) return false;
  // Uses the unclipped rectangle, because a mask cuts a circle without moving its centre. Dividing
  // by the half size maps the shape to a unit circle, so a stretched circle is tested as an
  // ellipse.
  const Rect& r = item.draw->screenRect;
  const Vector2 d = (point - r.Center()) / (r.Size() * 0.5f);
  return d.x * d.x + d.y * d.y <= 1.0f;
}

std::string Describe(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
  return text;
}

}  // namespace

float LayoutInspector::Contrast(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  // The order of the arguments does not matter. White and black give 1.05 / 0.05 = 21, equal
  // colours give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<std::string> LayoutInspector::Inspect(engine::World& world) const {
  std::vector<std::string> findings;
  const std::vector<engine::UIDrawItem> draws = engine::UISystem::DrawList(world);
  // Sized once and parallel to draws, so index i means the same widget in both and is also its
  // place in the draw order.
  std::vector<Item> items(draws.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    Item& item = items[i];
    item.draw = &draws[i];
    item.text = dynamic_cast<const engine::Text*>(draws[i].graphic);
    item.image = dynamic_cast<const engine::Image*>(draws[i].graphic);
    // A text is measured by its lines, so the empty part of a large box does not count as an
    // overlap.
    const Rect shape = item.text ? InkRect(*item.text) : draws[i].screenRect;
    item.rect = shape.Intersect(draws[i].clipRect);
    item.visible = draws[i].color.a >= c_MinAlpha && !Empty(item.rect) && !(item.text && item.text->GetText().empty());
    item.overlay = NearestOverlay(draws[i].graphic->GetTransform());
  }
  const Rect screen{{0.0f, 0.0f},
                    {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())}};
  const Rect safe = engine::Screen::SafeArea();

  for (size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (!a.visible) continue;
    const engine::Transform& ta = a.draw->graphic->GetTransform();
    const std::string pathA = PathOf(ta);

    // Overlaps with everything drawn after it.
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& b = items[j];
      if (!b.visible || a.overlay != b.overlay) continue;
      const engine::Transform& tb = b.draw->graphic->GetTransform();
      // Two graphics on one object, and a widget on its own parent, are meant to lie over each
      // other.
      if (&ta == &tb || IsAncestor(ta, tb) || IsAncestor(tb, ta)) continue;
      if (Empty(a.rect.Intersect(b.rect))) continue;
      findings.push_back("overlap: " + pathA + " " + Describe(a.rect) + " and " + PathOf(tb) + " " + Describe(b.rect));
    }

    // Backdrops may cover the notch, and so may a plain bar across the whole
    // width at the top or bottom edge (a panel's base behind the home bar);
    // everything else stays inside the safe area.
    const Rect& drawn = a.draw->screenRect;
    const bool fullWidth = drawn.min.x <= screen.min.x + c_Slack && drawn.max.x >= screen.max.x - c_Slack;
    const bool fullScreen = fullWidth && drawn.min.y <= screen.min.y + c_Slack && drawn.max.y >= screen.max.y - c_Slack;
    const bool edgeBar =
        fullWidth && a.image && (drawn.min.y <= screen.min.y + c_Slack || drawn.max.y >= screen.max.y - c_Slack);
    if (!fullScreen && !edgeBar &&
        (a.rect.min.x < safe.min.x - c_Slack || a.rect.min.y < safe.min.y - c_Slack ||
         a.rect.max.x > safe.max.x + c_Slack || a.rect.max.y > safe.max.y + c_Slack))
      findings.push_back("outside the safe area " + Describe(safe) + ": " + pathA + " " + Describe(a.rect));

    if (!a.text) continue;
    const engine::Text& text = *a.text;
    // The box is in the widget's own units, as MeasureAt expects, so the sizes in this finding are
    // not screen pixels.
    const Vector2 box = engine::Widget::FrameOf(text.GetGameObject()).rect.Size();
    if (!text.FitsAt(text.SmallestSize(), box)) {
      const Vector2 need = text.MeasureAt(text.SmallestSize(), box.x);
      char line[160];
      std::snprintf(line, sizeof line, "' needs %.0fx%.0f at size %d in a box of %.0fx%.0f", need.x, need.y,
                    text.SmallestSize(), box.x, box.y);
      findings.push_back("text does not fit: " + pathA + " '" + text.GetText() + line);
    }

    // Contrast at five points of the block, over every scene colour.
    float worst = 21.0f;
    // Fractions of the visible block: its middle and four points inside its corners, so a backdrop
    // that ends partway under the text is noticed.
    for (const Vector2& f :
         {Vector2(0.5f), Vector2(0.2f, 0.3f), Vector2(0.8f, 0.3f), Vector2(0.2f, 0.7f), Vector2(0.8f, 0.7f)}) {
      const Vector2 point = a.rect.min + a.rect.Size() * f;
      // With no scene colours this loop does not run, worst stays at 21 and no contrast is
      // reported.
      for (const Color& scene : m_SceneColors) {
        Color behind = scene;
        behind.a = 1.0f;
        // Blends from the bottom up, as the order of translucent layers changes the result.
        for (size_t k = 0; k < i; ++k)
          if (Covers(items[k], point) && items[k].draw->clipRect.Contains(point))
            behind = Over(behind, items[k].draw->color);
        // The text's own alpha is blended in first: half-transparent white on black is judged as
        // grey, about 5.3:1 and not 21:1.
        worst = std::min(worst, Contrast(Over(behind, a.draw->color), behind));
      }
    }
    if (worst < c_MinContrast) {
      char line[64];
      std::snprintf(line, sizeof line, "' %.2f:1", worst);
      findings.push_back("low contrast: " + pathA + " '" + text.GetText() + line);
    }
  }
  return findings;
}

}  // namespace straddle
