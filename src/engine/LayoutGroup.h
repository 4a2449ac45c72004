#pragma once
// Layout groups: a widget that places its children instead of each child
// being placed by hand.
//
// LayoutGroup: one row (horizontal) or one column (vertical, first child on top).
//   spacing              between neighbours, canvas units
//   padding              [left, right, top, bottom] inside the group's rect
//   childAlignment       [x, y] where the block sits in the padded rect:
//                        x 0 left .. 1 right, y 0 bottom .. 1 top; across the
//                        axis it places each child
//   controlChildWidth    the group sets its children's widths: along a row to
//                        each child's preferred width, across a column to the
//                        padded width; off, children keep their own width
//   controlChildHeight   the same for heights
// Its own preferred size is the padded sum (along) and maximum (across) of
// its children's preferred sizes, so a ContentSizeFitter on it hugs them.
//
// GridLayoutGroup: cells of cellSize in rows of `columns`, filled from the
// top-left, the block placed by childAlignment; spacing [x, y], padding as above.
//
// Children take part when active and carrying a Widget, unless a
// LayoutElement says ignoreLayout. The group sets their anchors to its
// bottom-left corner and keeps their pivots (and scales).
//
// Authored fields: m_Vertical, m_Spacing, m_Padding, m_ChildAlignment,
// m_ControlChildWidth, m_ControlChildHeight; the grid: m_CellSize, m_Spacing,
// m_Padding, m_Columns, m_ChildAlignment.

#include "engine/LayoutRebuilder.h"
#include "engine/Math.h"

namespace engine {

class Widget;

class LayoutGroup : public LayoutController {
public:
  void Describe(Fields& fields) override;
  Pass LayoutPass() const override { return Pass::PLACE; }
  void ApplyLayout() override;
  float PreferredLayoutSize(int axis) const override { return Measure(axis, false); }
  float MinLayoutSize(int axis) const override { return Measure(axis, true); }

  bool Vertical() const { return m_Vertical; }
  void SetVertical(bool vertical) {
    m_Vertical = vertical;
    MarkTransformChanged();
  }
  float Spacing() const { return m_Spacing; }
  void SetSpacing(float spacing) {
    m_Spacing = spacing;
    MarkTransformChanged();
  }
  // [left, right, top, bottom]
  const Vector4& Padding() const { return m_Padding; }
  void SetPadding(const Vector4& padding) {
    m_Padding = padding;
    MarkTransformChanged();
  }
  const Vector2& ChildAlignment() const { return m_ChildAlignment; }
  void SetChildAlignment(Vector2 alignment) {
    m_ChildAlignment = alignment;
    MarkTransformChanged();
  }
  void SetControlChildSize(bool width, bool height) {
    m_ControlChildWidth = width;
    m_ControlChildHeight = height;
    MarkTransformChanged();
  }

private:
  float Measure(int axis, bool minimum) const;

  bool m_Vertical = false;
  float m_Spacing = 0.0f;
  Vector4 m_Padding{0.0f};
  Vector2 m_ChildAlignment{0.5f};
  bool m_ControlChildWidth = false;
  bool m_ControlChildHeight = false;
};

class GridLayoutGroup : public LayoutController {
public:
  void Describe(Fields& fields) override;
  Pass LayoutPass() const override { return Pass::PLACE; }
  void ApplyLayout() override;
  float PreferredLayoutSize(int axis) const override;
  float MinLayoutSize(int axis) const override { return PreferredLayoutSize(axis); }

  const Vector2& CellSize() const { return m_CellSize; }
  void SetCellSize(Vector2 size) {
    m_CellSize = size;
    MarkTransformChanged();
  }
  const Vector2& Spacing() const { return m_Spacing; }
  void SetSpacing(Vector2 spacing) {
    m_Spacing = spacing;
    MarkTransformChanged();
  }
  int Columns() const { return m_Columns; }
  // At least 1.
  void SetColumns(int columns) {
    m_Columns = columns < 1 ? 1 : columns;
    MarkTransformChanged();
  }
  void SetPadding(const Vector4& padding) {
    m_Padding = padding;
    MarkTransformChanged();
  }
  void SetChildAlignment(Vector2 alignment) {
    m_ChildAlignment = alignment;
    MarkTransformChanged();
  }

private:
  int CountChildren() const;

  Vector2 m_CellSize{100.0f};
  Vector2 m_Spacing{0.0f};
  Vector4 m_Padding{0.0f};
  int m_Columns = 1;
  Vector2 m_ChildAlignment{0.5f, 1.0f};
};

// Places child's rect with its bottom-left corner at corner (the parent's
// local units, relative to the parent's pivot) and the given size.
void PlaceChild(Widget& child, const Rect& parentRect, Vector2 corner, Vector2 size);

}  // namespace engine
