// Text layout with the system font: wrapping, alignment, measuring and best fit.

#include <gtest/gtest.h>

#include "engine/Font.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

using namespace engine;

namespace {

// Checks how text is measured, wrapped, aligned and fitted, first through TextLayout with a given
// Font and then through the Text component that wraps the same work. The fixture fetches one font
// for the whole suite, and its tests compare relations between measurements, such as double size
// giving double width, instead of exact pixels. Vertical checks rely on y growing upwards, so the
// top of a box is its max.y.
class TextLayoutTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    s_Font = &Font::For("", true);
    ASSERT_FALSE(s_Font->IsStandIn()) << "fonts-dejavu-core is not installed (scripts/setup installs it)";
  }

  // Starts at (100, 100) rather than the origin, so a layout that ignored the box's position would
  // fail the alignment checks.
  static Rect Box(float w, float h) { return {{100, 100}, {100 + w, 100 + h}}; }
  // The horizontal extent of the laid-out glyphs' advances.
  static std::pair<float, float> Span(const TextLayout& layout) {
    // Starting values beyond any real pen position, so the first glyph replaces both. With no
    // glyphs they come back unchanged, low above high.
    float lo = 1e9f, hi = -1e9f;
    for (const PlacedGlyph& g : layout.Glyphs()) {
      lo = std::min(lo, g.pen.x);
      // Advance is in the font's own base size, and Scale brings it to the size laid out.
      hi = std::max(hi, g.pen.x + s_Font->Advance(g.codepoint) * layout.Scale());
    }
    return {lo, hi};
  }

  static inline const Font* s_Font = nullptr;
};

TEST_F(TextLayoutTest, TheFaceMeasuresLatinGlyphsAndFallsBackToAQuestionMark) {
  EXPECT_GT(s_Font->Advance('A'), 10.0f);
  EXPECT_GT(s_Font->Advance('W'), s_Font->Advance('i'));
  EXPECT_TRUE(s_Font->Has(0xE9));  // é
  // The face lacks this CJK character, so it resolves to the question mark's code.
  EXPECT_EQ(s_Font->Resolve(0x4E2D), static_cast<std::uint32_t>('?'));
  EXPECT_GT(s_Font->LineHeight(), Font::c_BaseSize * 0.9f);
}

TEST_F(TextLayoutTest, MeasuringGivesTheWidestLineAndTheLinesHeight) {
  TextLayout layout(*s_Font);
  const Vector2 one = layout.Measure("1", 40);
  const Vector2 five = layout.Measure("11111", 40);
  EXPECT_NEAR(five.x, 5.0f * one.x, 0.5f) << "digits share one advance";
  EXPECT_FLOAT_EQ(five.y, one.y);
  EXPECT_NEAR(layout.Measure("11111", 80).x, 2.0f * five.x, 0.5f);
  // One unit wider than PLAY: room for any one of the words but not for two, hence three lines.
  // The extra unit keeps rounding from deciding whether PLAY itself fits.
  const Vector2 wrapped = layout.Measure("TAP TO PLAY", 40, layout.Measure("PLAY", 40).x + 1.0f);
  EXPECT_FLOAT_EQ(wrapped.y, 3.0f * one.y);
  EXPECT_EQ(layout.Measure("", 40).x, 0.0f);
}

// With no font file, the stand-in still measures: text never collapses to nothing.
TEST(FontStandInTest, MeasuresEveryGlyphAtAFixedAdvance) {
  Font font;
  font.LoadStandIn();
  TextLayout layout(font);
  // Three glyphs at 0.6 of the base size each, whatever the letters.
  EXPECT_FLOAT_EQ(layout.Measure("ABC", Font::c_BaseSize).x, 3.0f * 0.6f * Font::c_BaseSize);
  EXPECT_EQ(font.Info(), nullptr);
  std::string error;
  // Three bytes are no font file: Load must return false and say why.
  EXPECT_FALSE(font.Load({1, 2, 3}, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(TextLayoutTest, WordsWrapAtSpacesAndNewlinesAlwaysBreak) {
  TextLayout layout(*s_Font);
  struct Case {
    const char* text;
    float width;
    // A word wider than the box stays on one line and sticks out. Empty text still counts as one
    // line, and the blank line between two newlines counts too, so "A\n\nB" has three.
    int lines;
  } cases[] = {
      {"TAP TO PLAY", 1000, 1},   {"TAP TO PLAY", 90, 3}, {"TAP\nTO PLAY", 1000, 2},
      {"UNBREAKABLEWORD", 20, 1}, {"", 100, 1},           {"A\n\nB", 1000, 3},
  };
  for (const Case& c : cases) {
    layout.Layout(c.text, 40, Box(c.width, 400), HorizontalAlign::LEFT, VerticalAlign::TOP);
    EXPECT_EQ(layout.LineCount(), c.lines) << c.text << " in " << c.width;
  }
  layout.Layout("TAP TO PLAY", 40, Box(1000, 400), HorizontalAlign::LEFT, VerticalAlign::TOP);
  // Eleven characters less two spaces.
  EXPECT_EQ(layout.Glyphs().size(), 9u) << "spaces draw nothing";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
  TextLayout layout(*s_Font);
  const Rect box = Box(600, 300);
  layout.Layout("GO", 40, box, HorizontalAlign::LEFT, VerticalAlign::TOP);
  auto [left, leftEnd] = Span(layout);
  const float width = leftEnd - left;
  // Span measures advances and not ink, so the edges are compared with some slack.
  EXPECT_NEAR(left, box.min.x, 6.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::RIGHT, VerticalAlign::TOP);
  EXPECT_NEAR(Span(layout).second, box.max.x, 6.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::MIDDLE);
  auto [centreStart, centreEnd] = Span(layout);
  EXPECT_NEAR((centreStart + centreEnd) * 0.5f, box.Center().x, 2.0f);
  EXPECT_NEAR(centreEnd - centreStart, width, 0.5f);
  // Pens sit on the baseline: a capital's body spans ascent-ish above it.
  const float capital = 0.73f * 40.0f;
  // 0.73 * 40 is 29.2, so the middle of a capital lies 14.6 above its pen; that point should be
  // near the box's centre at y = 250.
  EXPECT_NEAR(layout.Glyphs()[0].pen.y + capital * 0.5f, box.Center().y, 12.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::TOP);
  EXPECT_GT(layout.Glyphs()[0].pen.y + capital, box.max.y - 45.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::BOTTOM);
  // The two checks hold the baseline between 88 and 120 around the box's bottom edge at 100.
  EXPECT_LT(layout.Glyphs()[0].pen.y, box.min.y + 20.0f);
  EXPECT_GE(layout.Glyphs()[0].pen.y, box.min.y - 12.0f);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  TextLayout layout(*s_Font);
  const Rect box = Box(300, 60);
  const int best = layout.BestFitSize("SCORE 120", 10, 200, 1.0f, box);
  EXPECT_GT(best, 10);
  EXPECT_LT(best, 200);
  EXPECT_TRUE(layout.Fits("SCORE 120", static_cast<float>(best), box));
  // Fitting at best and failing one size up is what makes it the largest.
  EXPECT_FALSE(layout.Fits("SCORE 120", static_cast<float>(best + 1), box));
  // Canvas units at two pixels each: half the size in units.
  EXPECT_NEAR(layout.BestFitSize("SCORE 120", 5, 100, 2.0f, box), best / 2, 1);
  EXPECT_EQ(layout.BestFitSize("SCORE 120", 150, 200, 1.0f, box), 150) << "nothing fits: the minimum";
}

}  // namespace

namespace {

// A label measures itself with its own face, size and best-fit range.
TEST(TextMeasureTest, ALabelKnowsItsPreferredSizeAndTheSizeItTakesInABox) {
  Text text;
  text.SetText("50964");
  text.SetFontSize(40);
  const Vector2 preferred = text.PreferredSize();
  EXPECT_GT(preferred.x, 100.0f);
  EXPECT_GT(preferred.y, 39.5f) << "a line is as tall as its size";
  text.SetText("9999999");
  EXPECT_GT(text.PreferredSize().x, preferred.x) << "the pill must grow with the number";
  // The text is far too big for this box, yet the size stays 40: without best fit nothing shrinks.
  EXPECT_EQ(text.SizeIn({10.0f, 10.0f}), 40) << "without best fit the size is authored";
  EXPECT_FALSE(text.FitsAt(40, {10.0f, 10.0f}));
  EXPECT_TRUE(text.FitsAt(40, text.PreferredSize() + Vector2(1.0f)));

  // From here the range decides the size, and the 40 set earlier no longer does.
  text.SetBestFit(true);
  text.SetBestFitRange(20, 60);
  EXPECT_NEAR(text.PreferredSize().x, text.MeasureAt(60).x, 1e-3f) << "best fit prefers its largest size";
  // Half a unit of slack lets size 30 fit, while 31 would widen the seven digits by more than
  // that.
  const Vector2 box = text.MeasureAt(30) + Vector2(0.5f);
  EXPECT_EQ(text.SizeIn(box), 30);
  EXPECT_EQ(text.SmallestSize(), 20);
  text.SetText("");
  // Zero in both directions, although TextLayout counts empty text as one line.
  EXPECT_EQ(text.PreferredSize(), Vector2(0.0f));
}

}  // namespace
