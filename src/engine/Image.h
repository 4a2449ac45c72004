#pragma once
// Image: a sprite drawn in the widget's rectangle, optionally only partly
// (progress bars, cooldown rings).
//
//   sprite          an asset path or a built-in: "white" (a plain rectangle),
//                   "circle", "rounded" (a rectangle with rounded corners)
//   fillMethod      NONE draws it whole; HORIZONTAL, VERTICAL and RADIAL_360
//                   draw fillAmount (0..1) of it, starting at fillOrigin:
//                     horizontal  0 left, 1 right
//                     vertical    0 bottom, 1 top
//                     radial      0 bottom, 1 right, 2 top, 3 left; clockwise or not
//   preserveAspect  the sprite keeps its proportions inside the rectangle
//
// Authored fields: m_Sprite, m_FillMethod (0 none, 1 horizontal, 2 vertical,
// 3 radial360), m_FillOrigin, m_FillAmount, m_FillClockwise, m_PreserveAspect,
// plus m_Color and m_RaycastTarget (Graphic.h).

#include <string>

#include "engine/Graphic.h"

namespace engine {

enum class FillMethod { NONE = 0, HORIZONTAL = 1, VERTICAL = 2, RADIAL_360 = 3 };

class Image : public Graphic {
public:
  static constexpr const char* c_White = "white";
  static constexpr const char* c_Circle = "circle";
  static constexpr const char* c_Rounded = "rounded";

  void Describe(Fields& fields) override;

  const std::string& Sprite() const { return m_Sprite; }
  void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
  FillMethod GetFillMethod() const { return m_FillMethod; }
  void SetFillMethod(FillMethod method) { m_FillMethod = method; }
  int FillOrigin() const { return m_FillOrigin; }
  // Clamped to the origins the current method has.
  void SetFillOrigin(int origin);
  float FillAmount() const { return m_FillAmount; }
  // Clamped to 0..1; NaN counts as 0.
  void SetFillAmount(float amount);
  bool FillClockwise() const { return m_FillClockwise; }
  void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
  bool PreserveAspect() const { return m_PreserveAspect; }
  void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }

  // The part of the rectangle a horizontal or vertical fill covers, in pixels;
  // the whole rectangle for the other methods (a radial fill is a sweep).
  Rect FilledScreenRect() const;

  static int OriginCount(FillMethod method);

private:
  std::string m_Sprite = c_White;
  FillMethod m_FillMethod = FillMethod::NONE;
  int m_FillOrigin = 0;
  float m_FillAmount = 1.0f;
  bool m_FillClockwise = true;
  bool m_PreserveAspect = false;
};

}  // namespace engine
