/*
 * Measures and places the children of rows, columns and grids. The layout pass calls ApplyLayout,
 * which reads the group's own rect, takes the padding off, sizes the block of children, aligns it
 * and hands each child's corner and size to PlaceChild. Measuring goes the other way: a group asks
 * LayoutRebuilder for its children's sizes, and that may ask a nested group in turn. Both
 * directions skip children that fail LayoutRebuilder::TakesPart, so that the measured block
 * matches the placed one.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Widget.h"

namespace engine {

STRADDLE_COMPONENT(LayoutGroup);
STRADDLE_COMPONENT(GridLayoutGroup);

namespace {

// Padding along an axis: [left + right] for x, [top + bottom] for y.
float PaddingOn(const Vector4& padding, int axis) { return axis == 0 ? padding.x + padding.y : padding.z + padding.w; }

// The group's rect without its padding, in its own units.
Rect Inner(const Rect& rect, const Vector4& padding) {
  // Padding is [left, right, top, bottom] and y points up, so w belongs to min.y and z to max.y.
  return {{rect.min.x + padding.x, rect.min.y + padding.w}, {rect.max.x - padding.y, rect.max.y - padding.z}};
}

void CheckAlignment(Fields& f, const Vector2& alignment) {
  if (alignment.x < 0.0f || alignment.x > 1.0f || alignment.y < 0.0f || alignment.y > 1.0f)
    f.Fail(f.Where("m_ChildAlignment"), "expected [x, y] from 0 to 1");
}

void CheckPadding(Fields& f, const Vector4& padding) {
  if (padding.x < 0.0f || padding.y < 0.0f || padding.z < 0.0f || padding.w < 0.0f)
    f.Fail(f.Where("m_Padding"), "expected [left, right, top, bottom], none negative");
}

}  // namespace

// With both anchors at the parent's bottom-left corner, the anchored position is the distance from
// there to the child's pivot. For a parent min of (-50, -50), corner (-40, -30), size (20, 20) and
// pivot (0.5, 0.5) it is (10, 20) + (10, 10) = (20, 30).
void PlaceChild(Widget& child, const Rect& parentRect, Vector2 corner, Vector2 size) {
  child.SetAnchors(Vector2(0.0f), Vector2(0.0f));
  child.SetSizeDelta(size);
  child.SetAnchoredPosition(corner - parentRect.min + child.Pivot() * size);
}

// --- LayoutGroup ----------------------------------------------------------------

void LayoutGroup::Describe(Fields& f) {
  f.Field("m_Vertical", m_Vertical);
  f.Field("m_Spacing", m_Spacing);
  f.Field("m_Padding", m_Padding);
  f.Field("m_ChildAlignment", m_ChildAlignment);
  f.Field("m_ControlChildWidth", m_ControlChildWidth);
  f.Field("m_ControlChildHeight", m_ControlChildHeight);
  CheckPadding(f, m_Padding);
  CheckAlignment(f, m_ChildAlignment);
}

// Sums the children along the group's axis and takes the largest across it. A row of widths 30 and
// 50 with spacing 10 and side paddings of 5 measures 30 + 50 + 10 + 10 = 100. With no children
// only the padding is left.
float LayoutGroup::Measure(int axis, bool minimum) const {
  const int along = m_Vertical ? 1 : 0;
  float total = 0.0f;
  int count = 0;
  for (const Transform* t : GetTransform().Children()) {
    const GameObject& child = t->GetGameObject();
    if (!LayoutRebuilder::TakesPart(child)) continue;
    const float size = minimum ? LayoutRebuilder::MinSize(child, axis) : LayoutRebuilder::PreferredSize(child, axis);
    total = axis == along ? total + size : std::max(total, size);
    ++count;
  }
  if (axis == along && count > 1) total += m_Spacing * static_cast<float>(count - 1);
  return total + PaddingOn(m_Padding, axis);
}

void LayoutGroup::ApplyLayout() {
  Widget* self = GetComponent<Widget>();
  if (!self) return;
  const Rect rect = self->LocalRect();
  const Rect inner = Inner(rect, m_Padding);
  const int along = m_Vertical ? 1 : 0;
  const int across = 1 - along;
  const bool control[2] = {m_ControlChildWidth, m_ControlChildHeight};

  // Each child's size: preferred or its own along the axis, the padded size or its own across.
  auto sizeOf = [&](Widget& child) {
    const Vector2 own = child.LocalRect().Size();
    Vector2 size = own;
    // The same measure that Measure sums, so a group sized to its preferred size has no free space
    // left along its axis when it controls that axis.
    if (control[along]) size[along] = LayoutRebuilder::PreferredSize(child.GetGameObject(), along);
    if (control[across]) size[across] = inner.Size()[across];
    return size;
  };
  float total = 0.0f;
  int count = 0;
  for (const Transform* t : GetTransform().Children()) {
    if (!LayoutRebuilder::TakesPart(t->GetGameObject())) continue;
    total += sizeOf(*t->GetGameObject().GetComponent<Widget>())[along];
    ++count;
  }
  // Past this point there is at least one child, so the number of gaps below cannot be negative.
  if (count == 0) return;
  total += m_Spacing * static_cast<float>(count - 1);

  // Rows run left to right; columns top to bottom.
  const float free = inner.Size()[along] - total;
  // The pen starts at the block's left edge in a row and at its top edge in a column. With 200
  // units inside and a total of 120, free is 80: a row aligned at 0.5 starts 40 in, and a column
  // aligned at 0 starts 80 below the top. When the children need more than there is, free is
  // negative and the block sticks out by the same shares.
  float pen = m_Vertical ? inner.max.y - free * (1.0f - m_ChildAlignment.y) : inner.min.x + free * m_ChildAlignment.x;
  for (const Transform* t : GetTransform().Children()) {
    if (!LayoutRebuilder::TakesPart(t->GetGameObject())) continue;
    // TakesPart has already required a Widget, so the pointer is not null.
    Widget& child = *t->GetGameObject().GetComponent<Widget>();
    const Vector2 size = sizeOf(child);
    Vector2 corner;
    corner[across] = inner.min[across] + (inner.Size()[across] - size[across]) * m_ChildAlignment[across];
    if (m_Vertical) {
      // The pen is at the child's top edge, while PlaceChild wants the bottom-left corner.
      corner.y = pen - size.y;
      pen -= size.y + m_Spacing;
    } else {
      corner.x = pen;
      pen += size.x + m_Spacing;
    }
    PlaceChild(child, rect, corner, size);
  }
}

// --- GridLayoutGroup ------------------------------------------------------------

void GridLayoutGroup::Describe(Fields& f) {
  f.Field("m_CellSize", m_CellSize);
  f.Field("m_Spacing", m_Spacing);
  f.Field("m_Padding", m_Padding);
  f.Field("m_Columns", m_Columns);
  f.Field("m_ChildAlignment", m_ChildAlignment);
  // Both the measuring and the placing divide by the column count, so it must not be 0; SetColumns
  // keeps the same limit.
  if (m_Columns < 1) f.Fail(f.Where("m_Columns"), "must be at least 1");
  if (m_CellSize.x <= 0.0f || m_CellSize.y <= 0.0f)
    f.Fail(f.Where("m_CellSize"), "expected a width and a height above 0");
  CheckPadding(f, m_Padding);
  CheckAlignment(f, m_ChildAlignment);
}

int GridLayoutGroup::CountChildren() const {
  int count = 0;
  for (const Transform* t : GetTransform().Children())
    if (LayoutRebuilder::TakesPart(t->GetGameObject())) ++count;
  return count;
}

float GridLayoutGroup::PreferredLayoutSize(int axis) const {
  const int count = CountChildren();
  const int columns = std::min(count, m_Columns);
  // The row count is rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. Fewer children
  // than columns make the block narrower instead of leaving empty columns.
  const int lines = axis == 0 ? columns : (count + m_Columns - 1) / m_Columns;
  const float cells =
      lines > 0 ? static_cast<float>(lines) * m_CellSize[axis] + static_cast<float>(lines - 1) * m_Spacing[axis] : 0.0f;
  return cells + PaddingOn(m_Padding, axis);
}

void GridLayoutGroup::ApplyLayout() {
  Widget* self = GetComponent<Widget>();
  if (!self) return;
  const Rect rect = self->LocalRect();
  const Rect inner = Inner(rect, m_Padding);
  // PreferredLayoutSize includes the padding, which inner has already lost, so it comes off again
  // here.
  const Vector2 block(PreferredLayoutSize(0) - PaddingOn(m_Padding, 0),
                      PreferredLayoutSize(1) - PaddingOn(m_Padding, 1));
  const float left = inner.min.x + (inner.Width() - block.x) * m_ChildAlignment.x;
  const float top = inner.max.y - (inner.Height() - block.y) * (1.0f - m_ChildAlignment.y);
  int index = 0;
  for (const Transform* t : GetTransform().Children()) {
    if (!LayoutRebuilder::TakesPart(t->GetGameObject())) continue;
    // Cells fill row by row: with 3 columns, index 4 lands in column 1, row 1. A last row that is
    // not full starts at the block's left edge, not centred by itself.
    const int column = index % m_Columns, row = index / m_Columns;
    const Vector2 corner(left + static_cast<float>(column) * (m_CellSize.x + m_Spacing.x),
                         top - static_cast<float>(row) * (m_CellSize.y + m_Spacing.y) - m_CellSize.y);
    PlaceChild(*t->GetGameObject().GetComponent<Widget>(), rect, corner, m_CellSize);
    ++index;
  }
}

}  // namespace engine
