// The pickup layouts: where they put pickups, how many, and their chance.

#include <gtest/gtest.h>

#include <algorithm>

#include "PickupFixture.h"
#include "engine/Random.h"
#include "rewards/CurrencyPop.h"

namespace rewards_test {
namespace {

// Adds layouts to the fixture's world and judges them by the pickups they leave there. Some
// layouts create pickups in their creation step and others on the first frame, so the tests differ
// in whether they step the driver before looking.
class CurrencyPopTest : public PickupFixture {
protected:
  // Adds a layout whose fields set fills before its creation step runs.
  template <class T, class F>
  T* AddLayout(const Vector3& position, F set) {
    GameObject* object = GetWorld().CreateGameObject("Layout");
    object->GetTransform().SetPosition(position);
    // The creation step is held back until EndCreation, which leaves time to set the fields after
    // AddComponent. The position is set even earlier, so the layout is already in place when that
    // step runs.
    GetWorld().BeginCreation();
    T* layout = object->AddComponent<T>();
    set(*layout);
    GetWorld().EndCreation();
    return layout;
  }
  // Tests index this list, so they rely on Pickups() returning the pickups in the order they were
  // made.
  std::vector<Vector3> PickupPositions() {
    std::vector<Vector3> out;
    for (Currency* pickup : Pickups()) out.push_back(pickup->GetTransform().Position());
    return out;
  }
};

TEST_F(CurrencyPopTest, APathLayoutWalksToTheLongerOfItsRangeAndThePathOnTheFirstFrame) {
  struct Percent {
    float distance;
    float percent;
  };
  // Records the percent handed to each pickup, which cannot be read back from the pickup, then
  // calls the base so that the pickup is still made.
  struct Recorder : CurrencyPop_OnPath {
    std::vector<Percent> m_Made;
    void CreateCurrency(Vector3 position, float percent) override {
      m_Made.push_back({position.z, percent});
      CurrencyPop_OnPath::CreateCurrency(position, percent);
    }
  };
  // The walk starts at range.x and goes on in steps of 3 while below the longer of range.y and the
  // path's 20. From 2 it stops at 17, as 20 is no longer below the end; with range.y at 26 it
  // stops at 23. A start at 20 or 21 gives nothing.
  struct Case {
    Vector2 range;
    std::vector<float> distances;
  };
  // A straight path 20 long, from z = 0 of the layout.
  for (const Case& c : {Case{{2, 10}, {2, 5, 8, 11, 14, 17}}, Case{{2, 26}, {2, 5, 8, 11, 14, 17, 20, 23}},
                        Case{{20, 10}, {}}, Case{{21, 5}, {}}}) {
    SCOPED_TRACE(c.range.x);
    // Pickups of the previous case go at once, so the counts below belong to this case alone.
    for (Currency* pickup : Pickups()) GetWorld().DestroyImmediate(&pickup->GetGameObject());
    Recorder* layout = AddLayout<Recorder>(Vector3(1, 0, 100), [&](Recorder& l) {
      l.m_Parent = &l.GetTransform();
      l.m_Path.m_Points = {{0, 0, 0}, {0, 0, 20}};
      l.m_DistanceRange = c.range;
      l.m_DistanceOffset = 3.0f;
    });
    // The creation step must not place pickups yet; the walk happens in the frame stepped next.
    EXPECT_TRUE(Pickups().empty()) << "nothing before the first frame";
    m_Driver.Step();
    ASSERT_EQ(layout->m_Made.size(), c.distances.size());
    const float first = c.range.x;
    // Percent runs over the whole walk, not over the path. In the second case distance 23 gives
    // (23 - 2) / (26 - 2) = 0.875, while its position wraps to 3 along the path, at z 103.
    const float end = std::max(c.range.y, 20.0f);
    for (size_t i = 0; i < c.distances.size(); ++i) {
      // Past the path's end the walk goes on from its start.
      const float along = c.distances[i] > 20.0f ? c.distances[i] - 20.0f : c.distances[i];
      EXPECT_NEAR(layout->m_Made[i].distance, 100.0f + along, 1e-3f) << i;
      EXPECT_NEAR(layout->m_Made[i].percent, (c.distances[i] - first) / (end - first), 1e-5f) << i;
    }
    EXPECT_EQ(Pickups().size(), c.distances.size());
    for (Currency* pickup : Pickups()) EXPECT_EQ(pickup->GetTransform().Parent(), &layout->GetTransform());
    GetWorld().DestroyImmediate(&layout->GetGameObject());
  }
}

TEST_F(CurrencyPopTest, BothSidesMirrorsEachOffsetPointAcrossTheCentreLine) {
  // A path at x = 1; the curve gives offset 2 over the range (0, 4), and the pair is raised by 0.5.
  auto* layout = AddLayout<CurrencyPop_OnPathBothSides>(Vector3(1, 0, 50), [](CurrencyPop_OnPathBothSides& l) {
    l.m_Parent = &l.GetTransform();
    l.m_Path.m_Points = {{0, 0, 0}, {0, 0, 4}};
    // An empty range leaves the path's length of 4 as the end, so spacing 2 gives distances 0 and
    // 2: two pairs, four pickups.
    l.m_DistanceRange = {0, 0};
    l.m_DistanceOffset = 2.0f;
    l.m_XOffsetRange = {0, 4};
    l.m_YOffset = 0.5f;
    // A constant 0.5 over the range 0 to 4 is an offset of 2, which puts the point at x 1 + 2 = 3.
    // Its partner is mirrored about the world's x = 0, so it lies at -3 and not at -1.
    l.m_XCurves = {AnimationCurve::Constant(0, 1, 0.5f)};
  });
  m_Driver.Step();
  std::vector<Vector3> made = PickupPositions();
  ASSERT_EQ(made.size(), 4u);
  for (size_t pair = 0; pair < 2; ++pair) {
    ExpectNear(made[2 * pair], Vector3(3, 0.5f, 50 + 2.0f * pair));
    ExpectNear(made[2 * pair + 1], Vector3(-3, 0.5f, 50 + 2.0f * pair));
  }
  EXPECT_EQ(Pickups().front()->GetTransform().Parent(), &layout->GetTransform());
}

TEST_F(CurrencyPopTest, BothSidesPicksItsCurveFromTheSharedGenerator) {
  std::vector<int> picked;
  for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    // The seed is set twice: once to learn what the generator will give, and again so the layout
    // draws that same number. This holds only while the curve pick is the layout's first draw.
    Random::InitState(seed);
    const int expected = Random::Range(0, 3);
    Random::InitState(seed);
    auto* layout = AddLayout<CurrencyPop_OnPathBothSides>(Vector3(0), [](CurrencyPop_OnPathBothSides& l) {
      l.m_Parent = &l.GetTransform();
      l.m_Path.m_Points = {{0, 0, 0}, {0, 0, 1}};
      // Each curve is constant at its own index, so evaluating the picked curve reveals which one
      // it was.
      for (float v : {0.0f, 1.0f, 2.0f}) l.m_XCurves.push_back(AnimationCurve::Constant(0, 1, v));
    });
    // No frame has been stepped, so the curve must be picked in the creation step.
    EXPECT_FLOAT_EQ(layout->m_XCurve.Evaluate(0.5f), static_cast<float>(expected)) << seed;
    GetWorld().DestroyImmediate(&layout->GetGameObject());
  }
}

TEST_F(CurrencyPopTest, SpotLayoutsPutAllOrNoneAtTheirChanceAndAlwaysWhenGolden) {
  GameObject* row = GetWorld().CreateGameObject("Row");
  row->GetTransform().SetPosition(Vector3(0, 2, 40));
  std::vector<Transform*> spots;
  for (float x : {-1.5f, 0.5f, 2.0f}) {
    GameObject* tile = GetWorld().CreateGameObject("Tile");
    tile->GetTransform().SetParent(&row->GetTransform(), false);
    // Tiles lie one below the row, at world height 1, while the layout is at height 3. The two
    // heights differ so the test can tell which one a pickup takes.
    tile->GetTransform().SetLocalPosition(Vector3(x, -1, x));
    spots.push_back(&tile->GetTransform());
  }
  struct Case {
    float proba;
    bool golden;
    bool made;
    bool draws;
  };
  // The golden case has to come last, because its bonus stays set from then on. Its chance of 0
  // shows that golden pickups ignore the chance altogether.
  for (const Case& c : {Case{0.0f, false, false, true}, Case{1.0f, false, true, true}, Case{0.0f, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.proba) + (c.golden ? " golden" : ""));
    for (Currency* pickup : Pickups()) GetWorld().DestroyImmediate(&pickup->GetGameObject());
    if (c.golden) SetBonus("GoldenCharacter");
    Random::InitState(9);
    // After reseeding, the next value tells how often the layout drew: the second value means one
    // draw for all spots together, the first means none.
    const float firstDraw = Random::Value();
    const float secondDraw = Random::Value();
    Random::InitState(9);
    AddLayout<CurrencyPop_Spots>(Vector3(7, 3, 0), [&](CurrencyPop_Spots& l) {
      l.m_Spots = spots;
      l.m_CurrencyProba = c.proba;
    });
    EXPECT_FLOAT_EQ(Random::Value(), c.draws ? secondDraw : firstDraw) << "the chance draw";
    std::vector<Currency*> made = Pickups();
    ASSERT_EQ(made.size(), c.made ? spots.size() : 0u);
    for (size_t i = 0; i < made.size(); ++i) {
      // The spot's x and z, the layout's height, under the spot.
      const Vector3 spot = spots[i]->Position();
      // The first spot is at (-1.5, 1, 38.5), so its pickup belongs at (-1.5, 3, 38.5).
      ExpectNear(made[i]->GetTransform().Position(), Vector3(spot.x, 3, spot.z));
      EXPECT_EQ(made[i]->GetTransform().Parent(), spots[i]);
      EXPECT_EQ(made[i]->Name(), c.golden ? "GoldenCurrency" : "Currency");
    }
  }
}

TEST_F(CurrencyPopTest, SpotPairsLieAtOneRandomOffsetOnBothSidesOfTheParent) {
  GameObject* parent = GetWorld().CreateGameObject("Spot");
  parent->GetTransform().SetPosition(Vector3(5, 1.5f, 60));
  for (int seed : {3, 4, 5}) {
    for (Currency* pickup : Pickups()) GetWorld().DestroyImmediate(&pickup->GetGameObject());
    Random::InitState(seed);
    // The layout draws its chance before its offset, even at a chance of 1, so one value is
    // discarded to reach the same offset.
    Random::Value();  // the chance draw
    const float x = Random::Range(0.8f, 2.4f);
    Random::InitState(seed);
    AddLayout<CurrencyPop_SpotsBothSides>(Vector3(0), [&](CurrencyPop_SpotsBothSides& l) {
      l.m_Parent = &parent->GetTransform();
      l.m_CurrencyProba = 1.0f;
      l.m_XOffsetRange = {0.8f, 2.4f};
    });
    std::vector<Vector3> made = PickupPositions();
    ASSERT_EQ(made.size(), 2u) << seed;
    // Height and z come from the parent, but its x of 5 plays no part: the pair lies around x = 0.
    ExpectNear(made[0], Vector3(x, 1.5f, 60));
    ExpectNear(made[1], Vector3(-x, 1.5f, 60));
  }
}

TEST_F(CurrencyPopTest, LayoutsWithoutALevelManagerMakeNothing) {
  // The level manager goes before the layout is created, so the layout finds none. With the chance
  // at 1, an unlucky draw cannot be what leaves the world empty.
  GetWorld().DestroyImmediate(&Level().GetGameObject());
  auto* layout = AddLayout<CurrencyPop_Spots>(Vector3(0), [](CurrencyPop_Spots& l) {
    l.m_Spots = {&l.GetTransform()};
    l.m_CurrencyProba = 1.0f;
  });
  m_Driver.Step();
  EXPECT_EQ(layout->m_Economy, nullptr);
  EXPECT_TRUE(Pickups().empty());
}

}  // namespace
}  // namespace rewards_test
