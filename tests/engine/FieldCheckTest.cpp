// The checks a Describe chains onto a field: each passes a good value and
// fails a bad one (and a missing one that keeps a bad default) with the file,
// the field and its own message.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AssetError.h"
#include "engine/Fields.h"

namespace {

using engine::AssetError;
using engine::Fields;
using engine::GameObject;
using Json = nlohmann::json;

// One authored object with a field of each kind the checks take.
struct Authored {
  // The defaults matter: an absent field keeps them, and null, an empty list and 0 are the values
  // that most of the checks refuse.
  GameObject* m_Object = nullptr;
  std::vector<GameObject*> m_Objects;
  float m_Duration = 0.0f;
  int m_Count = 0;
};

// One row of the table: describe runs against json and must either pass or fail with exactly the
// text in error.
struct CheckCase {
  const char* name;
  Json json;
  std::function<void(Fields&, Authored&)> describe;
  std::string error;  // what() of the failure; empty: the object loads
};

class FieldCheckTest : public ::testing::TestWithParam<CheckCase> {};

// A case with an empty error only has to load without throwing. The others must throw an
// AssetError whose file and whole message match; an exception of another type is not caught here
// and GoogleTest reports it as a failure.
TEST_P(FieldCheckTest, PassesOrFailsNamingTheFileAndField) {
  const CheckCase& c = GetParam();
  Authored authored;
  // The second argument is the file the error reports, and the third is the prefix that turns
  // m_Count into 'Tile.m_Count' in messages.
  Fields fields(c.json, "Elements/Tile.json", "Tile");
  if (c.error.empty()) {
    EXPECT_NO_THROW(c.describe(fields, authored));
    return;
  }
  try {
    c.describe(fields, authored);
    // Reached only when describe did not throw. FAIL records the failure and returns, so it does
    // not pass through the catch below.
    FAIL() << "expected: " << c.error;
  } catch (const AssetError& e) {
    EXPECT_EQ(e.File(), "Elements/Tile.json");
    EXPECT_EQ(std::string(e.what()), c.error);
  }
}

// The text given to Names completes the message "must name ..."; without it, as in c_AnyObject,
// the message says "an object".
const auto c_Object = [](Fields& f, Authored& a) { f.Field("m_Object", a.m_Object).Names("the tile's renderer"); };
const auto c_AnyObject = [](Fields& f, Authored& a) { f.Field("m_Object", a.m_Object).Names(); };
// Two checks chained on one field. A list of two nulls is reported at its first bad entry, entry
// 0, while an empty list has no entry to report and fails at NotEmpty.
const auto c_Objects = [](Fields& f, Authored& a) { f.Field("m_Objects", a.m_Objects).EachNames("tile").NotEmpty(); };
// An absent duration stays 0 and fails just as an authored 0 does. NotNegative below differs only
// at that value: 0 passes there.
const auto c_Positive = [](Fields& f, Authored& a) { f.Field("m_Duration", a.m_Duration).Positive(); };
const auto c_NotNegative = [](Fields& f, Authored& a) { f.Field("m_Duration", a.m_Duration).NotNegative(); };
// Required speaks before AtLeast: an absent m_Count is reported as "is required", not as 0 being
// below 1. An authored 0 gets the AtLeast message, and 1 itself passes.
const auto c_AtLeast = [](Fields& f, Authored& a) { f.Required("m_Count", a.m_Count).AtLeast(1); };
// Both the limits and the message come from the caller. The upper limit is included: 1.0 passes
// and 1.5 fails with the text given here.
const auto c_InRange = [](Fields& f, Authored& a) {
  f.Field("m_Duration", a.m_Duration).InRange(0.0f, 1.0f, "expected a volume from 0 to 1");
};

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// hold only letters and digits. A new check needs a describe constant above and, as a rule, one
// row that passes and one that fails.
INSTANTIATE_TEST_SUITE_P(
    Checks, FieldCheckTest,
    ::testing::Values(CheckCase{"AReferenceThatNamesNothing",
                                {{"m_Object", nullptr}},
                                c_Object,
                                "Elements/Tile.json: field 'Tile.m_Object': must name the tile's renderer"},
                      CheckCase{"AnAbsentReference", Json::object(), c_AnyObject,
                                "Elements/Tile.json: field 'Tile.m_Object': must name an object"},
                      CheckCase{"AListEntryThatNamesNothing",
                                {{"m_Objects", {nullptr, nullptr}}},
                                c_Objects,
                                "Elements/Tile.json: field 'Tile.m_Objects': entry 0 names no tile"},
                      CheckCase{"AnEmptyList",
                                {{"m_Objects", Json::array()}},
                                c_Objects,
                                "Elements/Tile.json: field 'Tile.m_Objects': must not be empty"},
                      CheckCase{"ZeroIsNotPositive",
                                {{"m_Duration", 0.0}},
                                c_Positive,
                                "Elements/Tile.json: field 'Tile.m_Duration': must be above 0"},
                      CheckCase{"AnAbsentDurationKeepsItsZero", Json::object(), c_Positive,
                                "Elements/Tile.json: field 'Tile.m_Duration': must be above 0"},
                      CheckCase{"APositiveDuration", {{"m_Duration", 0.25}}, c_Positive, ""},
                      CheckCase{"ZeroIsNotNegative", {{"m_Duration", 0.0}}, c_NotNegative, ""},
                      CheckCase{"ANegativeDuration",
                                {{"m_Duration", -0.5}},
                                c_NotNegative,
                                "Elements/Tile.json: field 'Tile.m_Duration': must not be negative"},
                      CheckCase{"BelowTheLeast",
                                {{"m_Count", 0}},
                                c_AtLeast,
                                "Elements/Tile.json: field 'Tile.m_Count': must be at least 1"},
                      CheckCase{"TheLeastItself", {{"m_Count", 1}}, c_AtLeast, ""},
                      CheckCase{"ARequiredFieldIsAskedForFirst", Json::object(), c_AtLeast,
                                "Elements/Tile.json: field 'Tile.m_Count': is required"},
                      CheckCase{"TheRangeIncludesItsEnds", {{"m_Duration", 1.0}}, c_InRange, ""},
                      CheckCase{"PastTheRange",
                                {{"m_Duration", 1.5}},
                                c_InRange,
                                "Elements/Tile.json: field 'Tile.m_Duration': expected a volume from 0 to 1"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
