// Text layout with the system font: wrapping, alignment and best fit.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/gles/FontAtlas.h"
#include "engine/platform/gles/TextLayout.h"

using namespace engine;
using namespace engine::gles;

namespace {

// The font is read and built once for the suite and shared through s_Font; each test lays out with
// its own TextLayout on top of it.
class TextLayoutTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto file = FontAtlas::FindSystemFont(true);
    ASSERT_TRUE(file) << "fonts-dejavu-core is not installed (scripts/setup installs it)";
    std::ifstream in(*file, std::ios::binary);
    std::string error;
    s_Font = std::make_unique<FontAtlas>();
    ASSERT_TRUE(s_Font->Build({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, error)) << error;
  }
  // Frees the atlas when the suite ends instead of leaving it to static destruction.
  static void TearDownTestSuite() { s_Font.reset(); }

  // The corner is off the origin so that a layout that ignored the rectangle's position would
  // fail. Y grows upwards: max.y is the top edge.
  static Rect Box(float w, float h) { return {{100, 100}, {100 + w, 100 + h}}; }
  // The horizontal extent of the laid-out glyphs.
  static std::pair<float, float> Span(const TextLayout& layout) {
    // Starts inverted so that the first glyph sets both ends; with no glyphs lo stays above hi.
    float lo = 1e9f, hi = -1e9f;
    for (const GlyphQuad& q : layout.Quads()) {
      lo = std::min(lo, q.screen.min.x);
      hi = std::max(hi, q.screen.max.x);
    }
    return {lo, hi};
  }

  static inline std::unique_ptr<FontAtlas> s_Font;
};

TEST_F(TextLayoutTest, TheAtlasHoldsLatinGlyphsAndFallsBackToAQuestionMark) {
  ASSERT_GT(s_Font->Width(), 0);
  ASSERT_GT(s_Font->Height(), 0);
  const GlyphInfo* a = s_Font->Find('A');
  ASSERT_TRUE(a);
  EXPECT_GT(a->advance, 10.0f);
  EXPECT_GT(a->max.y, 20.0f) << "a capital rises well above the baseline";
  EXPECT_TRUE(s_Font->Find(0xE9));  // é
  // A character outside the atlas gives the very entry of the question mark, hence the comparison
  // of pointers.
  EXPECT_EQ(s_Font->Find(0x4E2D), s_Font->Find('?'));
}

TEST_F(TextLayoutTest, WordsWrapAtSpacesAndNewlinesAlwaysBreak) {
  TextLayout layout(*s_Font);
  struct Case {
    const char* text;
    float width;
    int lines;
  } cases[] = {
      {"TAP TO PLAY", 1000, 1}, {"TAP TO PLAY", 90, 3},        {"TAP\nTO PLAY", 1000, 2},
      {"UNBREAKABLEWORD", 20, 1}, {"", 100, 1},               {"A\n\nB", 1000, 3},
  };
  // At 90 pixels each word takes its own line. A word wider than the box stays whole on one line
  // and overflows, empty text still counts as one line, and so does the empty line between two
  // newlines.
  for (const Case& c : cases) {
    layout.Layout(c.text, 40, Box(c.width, 400), HorizontalAlign::LEFT, VerticalAlign::TOP);
    EXPECT_EQ(layout.LineCount(), c.lines) << c.text << " in " << c.width;
  }
  layout.Layout("TAP TO PLAY", 40, Box(1000, 400), HorizontalAlign::LEFT, VerticalAlign::TOP);
  // Eleven characters less two spaces.
  EXPECT_EQ(layout.Quads().size(), 9u) << "spaces draw nothing";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRectangle) {
  TextLayout layout(*s_Font);
  const Rect box = Box(600, 300);
  layout.Layout("GO", 40, box, HorizontalAlign::LEFT, VerticalAlign::TOP);
  auto [left, leftEnd] = Span(layout);
  const float width = leftEnd - left;
  // The drawn edge of a glyph need not touch the box, as fonts leave a little space beside each
  // letter; the tolerance covers that.
  EXPECT_NEAR(left, box.min.x, 6.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::RIGHT, VerticalAlign::TOP);
  EXPECT_NEAR(Span(layout).second, box.max.x, 6.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::MIDDLE);
  auto [centreStart, centreEnd] = Span(layout);
  EXPECT_NEAR((centreStart + centreEnd) * 0.5f, box.Center().x, 2.0f);
  // Alignment moves the text without changing its width.
  EXPECT_NEAR(centreEnd - centreStart, width, 0.5f);
  const float middle = layout.Quads()[0].screen.Center().y;
  // The line is what gets centred, not the letter's own outline, so the letter may sit some pixels
  // off the middle.
  EXPECT_NEAR(middle, box.Center().y, 12.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::TOP);
  // The top edge is at 400, so the first letter has to reach above 355.
  EXPECT_GT(layout.Quads()[0].screen.max.y, box.max.y - 45.0f);
  layout.Layout("GO", 40, box, HorizontalAlign::CENTER, VerticalAlign::BOTTOM);
  EXPECT_LT(layout.Quads()[0].screen.min.y, box.min.y + 20.0f);
  // Together with the check above this keeps the letter's foot between 88 and 120, around the
  // bottom edge at 100.
  EXPECT_GE(layout.Quads()[0].screen.min.y, box.min.y - 12.0f);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  TextLayout layout(*s_Font);
  const Rect box = Box(300, 60);
  const int best = layout.BestFitSize("SCORE 120", 10, 200, 1.0f, box);
  EXPECT_GT(best, 10);
  EXPECT_LT(best, 200);
  EXPECT_TRUE(layout.Fits("SCORE 120", static_cast<float>(best), box));
  // Fitting at best but not one size up is what makes it the largest.
  EXPECT_FALSE(layout.Fits("SCORE 120", static_cast<float>(best + 1), box));
  // Canvas units at two pixels each: half the size in units.
  EXPECT_NEAR(layout.BestFitSize("SCORE 120", 5, 100, 2.0f, box), best / 2, 1);
  // A 60 pixel high box holds no size from 150 up, and the search returns its lower limit rather
  // than zero.
  EXPECT_EQ(layout.BestFitSize("SCORE 120", 150, 200, 1.0f, box), 150) << "nothing fits: the minimum";
}

}  // namespace
