/*
 * Reads and checks an image's authored fields, and works out which part of its rectangle a linear
 * fill covers. The setters clamp what they are given, while Describe reports bad authored values.
 */
#include "engine/Image.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

STRADDLE_COMPONENT(Image);

void Image::Describe(Fields& f) {
  Graphic::Describe(f);
  f.Field("m_Sprite", m_Sprite);
  f.Field("m_FillMethod", m_FillMethod);
  f.Field("m_FillOrigin", m_FillOrigin);
  f.Field("m_FillAmount", m_FillAmount);
  f.Field("m_FillClockwise", m_FillClockwise);
  f.Field("m_PreserveAspect", m_PreserveAspect);
  if (m_Sprite.empty()) f.Fail(f.Where("m_Sprite"), "expected a sprite path or \"white\", \"circle\", \"rounded\"");
  if (m_FillMethod < FillMethod::NONE || m_FillMethod > FillMethod::RADIAL_360)
    f.Fail(f.Where("m_FillMethod"), "expected 0 (none), 1 (horizontal), 2 (vertical) or 3 (radial360)");
  // The valid range depends on the method, so this check needs m_FillMethod to be read already.
  if (m_FillOrigin < 0 || m_FillOrigin >= OriginCount(m_FillMethod))
    f.Fail(f.Where("m_FillOrigin"),
           "expected 0.." + std::to_string(OriginCount(m_FillMethod) - 1) + " for this fill method");
  // Written as a negated range so that NaN, which fails both comparisons, is reported too.
  if (!(m_FillAmount >= 0.0f && m_FillAmount <= 1.0f)) f.Fail(f.Where("m_FillAmount"), "expected a number from 0 to 1");
}

int Image::OriginCount(FillMethod method) {
  switch (method) {
    case FillMethod::HORIZONTAL:
    case FillMethod::VERTICAL: return 2;
    case FillMethod::RADIAL_360: return 4;
    case FillMethod::NONE: break;
  }
  return 1;
}

// Clamps against the method set at this moment, so set the method first: origin 3 becomes 1 under
// HORIZONTAL.
void Image::SetFillOrigin(int origin) { m_FillOrigin = Mathf::Clamp(origin, 0, OriginCount(m_FillMethod) - 1); }

void Image::SetFillAmount(float amount) { m_FillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

Rect Image::FilledScreenRect() const {
  Rect r = ScreenRect();
  // Origin 1 keeps the right or top edge fixed. A 200 pixel wide rectangle filled to 0.25 keeps
  // its rightmost 50 pixels.
  const bool fromFarSide = m_FillOrigin == 1;
  if (m_FillMethod == FillMethod::HORIZONTAL) {
    const float w = r.Width() * m_FillAmount;
    if (fromFarSide)
      r.min.x = r.max.x - w;
    else
      r.max.x = r.min.x + w;
  } else if (m_FillMethod == FillMethod::VERTICAL) {
    const float h = r.Height() * m_FillAmount;
    if (fromFarSide)
      r.min.y = r.max.y - h;
    else
      r.max.y = r.min.y + h;
  }
  return r;
}

}  // namespace engine
