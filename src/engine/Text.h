#pragma once
// Text: a label drawn in the widget's rectangle.
//
//   text, fontSize (canvas units), bold, font ("" is the built-in font)
//   alignment       horizontal LEFT / CENTER / RIGHT × vertical TOP / MIDDLE / BOTTOM
//   bestFit         the renderer picks the largest size in minSize..maxSize
//                   at which the text fits the rectangle (fontSize is ignored)
//
// Measuring uses the label's face (engine/Font.h), with or without a window,
// in canvas units: what layout measures is what the renderer draws.
//
// Authored fields: m_Text, m_FontSize, m_Font, m_Bold, m_HorizontalAlign
// (0 left, 1 centre, 2 right), m_VerticalAlign (0 top, 1 middle, 2 bottom),
// m_BestFit, m_MinSize, m_MaxSize, plus m_Color and m_RaycastTarget (Graphic.h).

#include <limits>
#include <string>

#include "engine/Graphic.h"

namespace engine {

class Font;

enum class HorizontalAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class VerticalAlign { TOP = 0, MIDDLE = 1, BOTTOM = 2 };

class Text : public Graphic {
public:
  void Describe(Fields& fields) override;

  const std::string& GetText() const { return m_Text; }
  void SetText(std::string text);
  int FontSize() const { return m_FontSize; }
  // At least 1.
  void SetFontSize(int size);
  const std::string& Font() const { return m_Font; }
  void SetFont(std::string font);
  bool Bold() const { return m_Bold; }
  void SetBold(bool bold);
  HorizontalAlign GetHorizontalAlign() const { return m_HorizontalAlign; }
  VerticalAlign GetVerticalAlign() const { return m_VerticalAlign; }
  void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    m_HorizontalAlign = horizontal;
    m_VerticalAlign = vertical;
  }
  bool BestFit() const { return m_BestFit; }
  void SetBestFit(bool bestFit);
  int MinSize() const { return m_MinSize; }
  int MaxSize() const { return m_MaxSize; }
  // Sizes below 1 become 1; a maximum below the minimum becomes the minimum.
  void SetBestFitRange(int min, int max);

  // --- Measured, in canvas units ---
  const engine::Font& Face() const;
  // The block at fontSize (with bestFit: maxSize), wrapping at maxWidth: its
  // widest line and the height of its lines.
  Vector2 PreferredSize(float maxWidth = std::numeric_limits<float>::infinity()) const;
  Vector2 MeasureAt(int size, float maxWidth = std::numeric_limits<float>::infinity()) const;
  // The size drawn in a box: fontSize, or with bestFit the largest that fits.
  int SizeIn(Vector2 box) const;
  // The smallest size the label may take: minSize with bestFit, else fontSize.
  int SmallestSize() const { return m_BestFit ? m_MinSize : m_FontSize; }
  bool FitsAt(int size, Vector2 box) const;

protected:
  // Layout measures the label while it is enabled: each change to what it
  // measures marks the object's transform (see LayoutRebuilder).
  void Awake() override { MarkTransformChanged(); }
  void OnEnable() override { MarkTransformChanged(); }
  void OnDisable() override { MarkTransformChanged(); }
  void OnDestroy() override { MarkTransformChanged(); }

private:
  std::string m_Text;
  std::string m_Font;
  int m_FontSize = 40;
  bool m_Bold = false;
  HorizontalAlign m_HorizontalAlign = HorizontalAlign::CENTER;
  VerticalAlign m_VerticalAlign = VerticalAlign::MIDDLE;
  bool m_BestFit = false;
  int m_MinSize = 10;
  int m_MaxSize = 80;
};

}  // namespace engine
