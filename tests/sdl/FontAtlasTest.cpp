// The renderer's atlas of the system face.

#include <gtest/gtest.h>

#include "engine/Font.h"
#include "engine/platform/gles/FontAtlas.h"

using namespace engine;
using namespace engine::gles;

TEST(FontAtlasTest, TheAtlasHoldsLatinGlyphsAndFallsBackToAQuestionMark) {
  const Font& face = Font::For("", true);
  ASSERT_FALSE(face.IsStandIn()) << "fonts-dejavu-core is not installed (scripts/setup installs it)";
  FontAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.Build(face, error)) << error;
  ASSERT_GT(atlas.Width(), 0);
  ASSERT_GT(atlas.Height(), 0);
  const GlyphInfo* a = atlas.Find('A');
  ASSERT_TRUE(a);
  EXPECT_FLOAT_EQ(a->advance, face.Advance('A')) << "the atlas draws what the face measures";
  EXPECT_GT(a->max.y, 20.0f) << "a capital rises well above the baseline";
  EXPECT_TRUE(atlas.Find(0xE9));  // é
  EXPECT_EQ(atlas.Find(0x4E2D), atlas.Find('?'));
}

TEST(FontAtlasTest, TheStandInFaceCannotBeDrawn) {
  Font standIn;
  standIn.LoadStandIn();
  FontAtlas atlas;
  std::string error;
  // Build reports refusal through its return value and leaves the reason in error.
  EXPECT_FALSE(atlas.Build(standIn, error));
  EXPECT_FALSE(error.empty());
}
