/*
 * Checks how a page's query string becomes game options. Each test passes a string to the static
 * Parse and reads the fields of the result, so no browser or game is needed. A refused value
 * leaves its field at the default and adds an entry to problems that begins with the option's
 * name.
 */
#include "PageOptions.h"

#include <gtest/gtest.h>

using straddle::PageOptions;

// The query starts with a question mark here and has none in the later tests; both forms are
// accepted.
TEST(PageOptionsTest, ReadsEveryOption) {
  const PageOptions options = PageOptions::Parse("?level=12&autoplay=1&levels=5&store=run-2_b&miss=1&dev=1");
  EXPECT_EQ(options.level, 12);
  EXPECT_TRUE(options.autoplay);
  EXPECT_EQ(options.levels, 5);
  EXPECT_EQ(options.store, "run-2_b");
  EXPECT_TRUE(options.miss);
  EXPECT_TRUE(options.dev);
  EXPECT_TRUE(options.problems.empty());
}

// Empty pairs and names that are not options must leave the defaults alone.
TEST(PageOptionsTest, NoQueryKeepsTheDefaults) {
  for (const char* query : {"", "?", "?&&", "?utm_source=friend&level"}) {
    const PageOptions options = PageOptions::Parse(query);
    EXPECT_FALSE(options.autoplay) << query;
    EXPECT_EQ(options.levels, 1) << query;
    EXPECT_EQ(options.store, "straddle") << query;
  }
  EXPECT_FALSE(PageOptions::Parse("").level.has_value());
}

TEST(PageOptionsTest, ValuesNotUnderstoodKeepTheDefaultAndAreNamed) {
  struct Case {
    const char* query;
    const char* problem;
  };
  // Each query has one fault, so exactly one problem is expected. "a%2Fb" is refused because it
  // decodes to "a/b", and 99999999999 does not fit in a 32-bit int.
  const Case cases[] = {
      {"level=0", "level"},
      {"level=-3", "level"},
      {"level=2x", "level"},
      {"level=99999999999", "level"},
      {"levels=0", "levels"},
      {"levels=1001", "levels"},
      {"store=", "store"},
      {"store=../etc", "store"},
      {"store=a%2Fb", "store"},
      {"store=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "store"},  // 65 letters
      {"autoplay=yes", "autoplay"},
  };
  for (const Case& c : cases) {
    const PageOptions options = PageOptions::Parse(c.query);
    ASSERT_EQ(options.problems.size(), 1u) << c.query;
    // rfind with position 0 looks only at the very start, so this tests that the problem begins
    // with the option's name.
    EXPECT_EQ(options.problems[0].rfind(c.problem, 0), 0u) << options.problems[0];
    EXPECT_FALSE(options.level.has_value()) << c.query;
    EXPECT_EQ(options.levels, 1) << c.query;
    EXPECT_EQ(options.store, "straddle") << c.query;
    EXPECT_FALSE(options.autoplay) << c.query;
  }
}

// "%2D" is a hyphen, which a store name may hold. "%zz" has no hexadecimal digits and counts as a
// problem.
TEST(PageOptionsTest, DecodesEscapesAndTheLastValueWins) {
  EXPECT_EQ(PageOptions::Parse("store=my%2Dsave").store, "my-save");
  EXPECT_EQ(PageOptions::Parse("level=3&level=4").level, 4);
  EXPECT_EQ(PageOptions::Parse("autoplay=1&autoplay=0").autoplay, false);
  EXPECT_EQ(PageOptions::Parse("store=%zz").problems.size(), 1u);
}
