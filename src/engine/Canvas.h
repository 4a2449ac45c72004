#pragma once
// Canvas: the root of a widget tree, covering the whole screen.
//
//   referenceResolution   the screen size the UI was authored for (1080 × 1920)
//   matchWidthOrHeight    0 scales with the screen's width, 1 with its height,
//                         between: a blend in log space, so 0.5 of a screen
//                         twice as wide and half as high keeps the scale at 1
//   expand                the scale that keeps the whole reference size on
//                         screen instead (the smaller of width and height
//                         ratios): a tall phone gets more height, a tablet
//                         more width, and nothing authored is ever cut off
//   sortOrder             higher draws on top and is hit first; canvases with
//                         the same order stack in the order they were enabled
//
// Canvas units are reference pixels: a widget 540 units wide covers half the
// screen's width whatever its size, when the canvas matches the width.
// A Canvas below another canvas is an ordinary part of that canvas's tree.
//
// Authored fields: m_ReferenceResolution [w, h], m_MatchWidthOrHeight, m_Expand, m_SortOrder.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Widget.h"

namespace engine {

class Canvas : public Component {
public:
  Canvas() { Widget::ForgetFrames(); }

  void Describe(Fields& fields) override;

  const Vector2& ReferenceResolution() const { return m_ReferenceResolution; }
  // Non-positive sizes are ignored (they would divide by zero).
  void SetReferenceResolution(Vector2 resolution);
  float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);
  bool Expand() const { return m_Expand; }
  void SetExpand(bool expand);
  int SortOrder() const { return m_SortOrder; }
  void SetSortOrder(int order) { m_SortOrder = order; }

  // Pixels per canvas unit on the current screen (Screen::Width/Height).
  float ScaleFactor() const;
  // The canvas's size in canvas units.
  Vector2 Size() const;
  Vector2 ScreenToCanvas(Vector2 screen) const { return screen / ScaleFactor(); }
  Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * ScaleFactor(); }
  // The frame its children lay out in: the screen, in canvas units from the bottom-left.
  UIFrame RootFrame() const;

  // No other canvas above it.
  bool IsRoot() const;
  // The topmost canvas on or above object, nullptr if none.
  static Canvas* RootOf(const GameObject& object);

protected:
  // Its tree's frames follow the canvas: each change marks its transform.
  void Awake() override { MarkTransformChanged(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { MarkTransformChanged(); }

private:
  Vector2 m_ReferenceResolution{1080.0f, 1920.0f};
  float m_MatchWidthOrHeight = 0.0f;
  bool m_Expand = false;
  int m_SortOrder = 0;
};

}  // namespace engine
