/*
 * Turns the screen's pixel size into one scale factor and a size in canvas units, from which the
 * root frame is built. The setters that feed the scale mark the transform changed, because none of
 * its own values move. A canvas is registered with UISystem from OnEnable to OnDisable.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/UI.h"

namespace engine {

STRADDLE_COMPONENT(Canvas);

void Canvas::Describe(Fields& f) {
  f.Field("m_ReferenceResolution", m_ReferenceResolution);
  f.Field("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
  f.Field("m_Expand", m_Expand);
  f.Field("m_SortOrder", m_SortOrder);
  if (m_ReferenceResolution.x <= 0.0f || m_ReferenceResolution.y <= 0.0f)
    f.Fail(f.Where("m_ReferenceResolution"), "expected a width and a height above 0");
  if (m_MatchWidthOrHeight < 0.0f || m_MatchWidthOrHeight > 1.0f)
    f.Fail(f.Where("m_MatchWidthOrHeight"), "expected a number from 0 (width) to 1 (height)");
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
  // A size that is zero, negative or NaN is ignored and the old one stays, since ScaleFactor
  // divides by both sides.
  if (!(resolution.x > 0.0f && resolution.y > 0.0f)) return;
  m_ReferenceResolution = resolution;
  MarkTransformChanged();
}

void Canvas::SetMatchWidthOrHeight(float match) {
  m_MatchWidthOrHeight = Mathf::Clamp01(match);
  MarkTransformChanged();
}

void Canvas::SetExpand(bool expand) {
  m_Expand = expand;
  MarkTransformChanged();
}

float Canvas::ScaleFactor() const {
  // A screen that is not there yet (zero size) scales as if it were one pixel.
  const float width = static_cast<float>(std::max(1, Screen::Width()));
  const float height = static_cast<float>(std::max(1, Screen::Height()));
  // The smaller ratio keeps at least the reference size visible on both axes: 2000x500 over
  // 1000x1000 scales by 0.5, giving a canvas of 4000x1000.
  if (m_Expand) return std::min(width / m_ReferenceResolution.x, height / m_ReferenceResolution.y);
  const float byWidth = std::log2(width / m_ReferenceResolution.x);
  const float byHeight = std::log2(height / m_ReferenceResolution.y);
  // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at match 0.5 give
  // 1, where a plain average would give 1.25.
  return std::exp2(Mathf::LerpUnclamped(byWidth, byHeight, m_MatchWidthOrHeight));
}

Vector2 Canvas::Size() const {
  const Vector2 screen(static_cast<float>(std::max(1, Screen::Width())),
                       static_cast<float>(std::max(1, Screen::Height())));
  return screen / ScaleFactor();
}

UIFrame Canvas::RootFrame() const {
  UIFrame f;
  f.rect = {{0.0f, 0.0f}, Size()};
  f.scale = Vector2(ScaleFactor());
  return f;
}

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
  Canvas* root = nullptr;
  // Keeps overwriting root up to the top of the hierarchy, so the outermost canvas wins. The
  // object's own canvas counts; with none on the way the result is nullptr.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::OnEnable() { UISystem::AddCanvas(*this); }

void Canvas::OnDisable() { UISystem::RemoveCanvas(*this); }

}  // namespace engine
