// The exact geometry behind every query: rays, moving spheres and overlaps.
#include "engine/Shape.h"

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using namespace engine;
using physics_test::ExpectNear;

namespace {

// Checks the Shape geometry directly, with no scene or collider between: rays, swept spheres,
// overlaps and pushing out. The constants below are shared by the tests and are never changed.
// Most checks run through tables whose rows hold a shape, a query and an answer worked out by
// hand, with an empty optional standing for a miss. The sizes are chosen so that many answers come
// from 3-4-5 triangles, and pairs of rows lie just on either side of a limit.
const Shape c_UnitSphere = Shape::Sphere({0, 0, 0}, 1.0f);
// The last argument holds half extents, so the top is at y = 0.5 and the sides are at x = 1 and z
// = 2.
const Shape c_FlatBox = Shape::Box({0, 0, 0}, Rot::Identity, {1.0f, 0.5f, 2.0f});
// The two points are the ends of the core segment. The caps add the radius, so the tips are at y =
// 1.5 and -1.5.
const Shape c_Upright = Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);
// Half extents (2, 0.5, 1) turned a quarter about z: 0.5 wide in x, 2 tall in y.
const Shape c_StandingBox = Shape::Box({0, 0, 0}, Rot::AngleAxis(90.0f, Vec::Forward), {2.0f, 0.5f, 1.0f});
const Quaternion c_Turn45 = Rot::AngleAxis(45.0f, Vec::Up);
const Shape c_TurnedCube = Shape::Box({0, 0, 0}, c_Turn45, {1.0f, 1.0f, 1.0f});
// The outward normal of one face. As the half extent is 1, the same vector is also the centre
// point of that face.
const Vector3 c_TurnedFace = c_Turn45 * Vec::Right;

struct Expected {
  float distance;
  // The normal points out of the shape, towards where the ray or the sphere came from.
  Vector3 normal;
};

struct RayCase {
  std::string name;
  Shape shape;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  std::optional<Expected> hit;
};

}  // namespace

TEST(PhysicsShapeTest, RayEntersEachShapeOrMisses) {
  const float inf = Physics::c_Infinity;
  // For "cap off axis" the ray is 0.3 from the axis, so it meets the cap sqrt(0.25 - 0.09) = 0.4
  // above the core's end, at y = 1.4. That gives 5 - 1.4 = 3.6 and the normal (0.3, 0.4) / 0.5.
  // Rays that start inside miss, and a maximum equal to the distance still hits.
  const RayCase cases[] = {
      {"sphere head on", c_UnitSphere, {0, 0, -5}, Vec::Forward, inf, Expected{4.0f, Vec::Back}},
      {"sphere grazed", c_UnitSphere, {0, 1, -5}, Vec::Forward, inf, Expected{5.0f, Vec::Up}},
      {"sphere passed above", c_UnitSphere, {0, 1.01f, -5}, Vec::Forward, inf, std::nullopt},
      {"sphere behind", c_UnitSphere, {0, 0, 5}, Vec::Forward, inf, std::nullopt},
      {"sphere from inside", c_UnitSphere, {0, 0.5f, 0}, Vec::Forward, inf, std::nullopt},
      {"sphere at max distance", c_UnitSphere, {0, 0, -5}, Vec::Forward, 4.0f, Expected{4.0f, Vec::Back}},
      {"sphere short of max", c_UnitSphere, {0, 0, -5}, Vec::Forward, 3.999f, std::nullopt},
      {"box top", c_FlatBox, {0, 5, 0}, Vec::Down, inf, Expected{4.5f, Vec::Up}},
      {"box side", c_FlatBox, {3, 0, 0}, Vec::Left, inf, Expected{2.0f, Vec::Right}},
      {"box passed beside", c_FlatBox, {0, 5, 2.01f}, Vec::Down, inf, std::nullopt},
      {"box from inside", c_FlatBox, {0.5f, 0, 1}, Vec::Down, inf, std::nullopt},
      {"box at max distance", c_FlatBox, {0, 5, 0}, Vec::Down, 4.5f, Expected{4.5f, Vec::Up}},
      {"box short of max", c_FlatBox, {0, 5, 0}, Vec::Down, 4.4999f, std::nullopt},
      {"standing box side", c_StandingBox, {5, 0, 0}, Vec::Left, inf, Expected{4.5f, Vec::Right}},
      {"standing box top", c_StandingBox, {0, 5, 0}, Vec::Down, inf, Expected{3.0f, Vec::Up}},
      {"standing box missed", c_StandingBox, {0.6f, 5, 0}, Vec::Down, inf, std::nullopt},
      {"turned cube face", c_TurnedCube, c_TurnedFace * 5.0f, -c_TurnedFace, inf, Expected{4.0f, c_TurnedFace}},
      {"capsule side", c_Upright, {-5, 0, 0}, Vec::Right, inf, Expected{4.5f, Vec::Left}},
      {"capsule top cap", c_Upright, {0, 5, 0}, Vec::Down, inf, Expected{3.5f, Vec::Up}},
      {"capsule bottom cap", c_Upright, {0, -5, 0}, Vec::Up, inf, Expected{3.5f, Vec::Down}},
      {"capsule cap off axis", c_Upright, {0.3f, 5, 0}, Vec::Down, inf, Expected{3.6f, {0.6f, 0.8f, 0}}},
      {"capsule cap from the side", c_Upright, {-5, 1.3f, 0}, Vec::Right, inf, Expected{4.6f, {-0.8f, 0.6f, 0}}},
      {"capsule passed beside", c_Upright, {0.6f, 5, 0}, Vec::Down, inf, std::nullopt},
      {"capsule from inside", c_Upright, {0, 1.2f, 0}, Vec::Down, inf, std::nullopt},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = c.shape.Raycast(c.origin, c.direction, c.maxDistance);
    // Asserted because the lines below read both optionals once one of them is known to be filled.
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.hit->distance, 1e-4f);
    ExpectNear(hit->normal, c.hit->normal);
    // This works because the directions in the table have unit length.
    ExpectNear(hit->point, c.origin + c.direction * c.hit->distance);
  }
}

namespace {

struct SweepCase {
  std::string name;
  Shape shape;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  std::optional<Expected> hit;
  // Listed separately because it cannot be had from the path: the distance leads to the sphere's
  // centre, while the contact is a radius away from it.
  Vector3 point;  // contact on the shape
};

}  // namespace

TEST(PhysicsShapeTest, MovingSphereStopsAtFirstContact) {
  const float inf = Physics::c_Infinity;
  const float r = 0.5f;
  // Over the corner (1, 0.5, 2): 0.3 off in x and z leaves sqrt(0.25 - 0.18) of height.
  const float cornerDrop = 5.0f - 0.5f - std::sqrt(0.07f);
  // "box edge" passes 0.3 beside the edge, so the centre stops 0.4 above it, at 0.9, after 4.1.
  // "box corner missed" is 0.4 off in both x and z, and sqrt(0.32) = 0.57 is more than the radius
  // of 0.5. Treating the shape as a plain box grown by the radius would report a hit there.
  const SweepCase cases[] = {
      {"sphere", c_UnitSphere, {0, 0, -5}, Vec::Forward, inf, Expected{3.5f, Vec::Back}, {0, 0, -1}},
      {"box face", c_FlatBox, {0, 5, 0}, Vec::Down, inf, Expected{4.0f, Vec::Up}, {0, 0.5f, 0}},
      {"box face at max", c_FlatBox, {0, 5, 0}, Vec::Down, 4.0f, Expected{4.0f, Vec::Up}, {0, 0.5f, 0}},
      {"box face short of max", c_FlatBox, {0, 5, 0}, Vec::Down, 3.999f, std::nullopt, {}},
      {"box edge", c_FlatBox, {1.3f, 5, 0}, Vec::Down, inf, Expected{4.1f, {0.6f, 0.8f, 0}}, {1, 0.5f, 0}},
      {"box corner",
       c_FlatBox,
       {1.3f, 5, 2.3f},
       Vec::Down,
       inf,
       Expected{cornerDrop, Vector3(0.3f, std::sqrt(0.07f), 0.3f) / r},
       {1, 0.5f, 2}},
      // Inside the grown box's slabs but clear of its rounded corner.
      {"box corner missed", c_FlatBox, {1.4f, 5, 2.4f}, Vec::Down, inf, std::nullopt, {}},
      {"standing box", c_StandingBox, {5, 0, 0}, Vec::Left, inf, Expected{4.0f, Vec::Right}, {0.5f, 0, 0}},
      {"turned cube", c_TurnedCube, c_TurnedFace * 5.0f, -c_TurnedFace, inf, Expected{3.5f, c_TurnedFace},
       c_TurnedFace},
      {"capsule side", c_Upright, {-5, 0, 0}, Vec::Right, inf, Expected{4.0f, Vec::Left}, {-0.5f, 0, 0}},
      {"capsule cap", c_Upright, {0, 5, 0}, Vec::Down, inf, Expected{3.0f, Vec::Up}, {0, 1.5f, 0}},
      {"capsule passed", c_Upright, {1.01f, 5, 0}, Vec::Down, inf, std::nullopt, {}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = c.shape.SweepSphere(c.origin, r, c.direction, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.hit->distance, 1e-4f);
    ExpectNear(hit->normal, c.hit->normal);
    ExpectNear(hit->point, c.point);
  }
}

TEST(PhysicsShapeTest, MovingSphereThatStartsTouchingReportsZero) {
  for (const Shape& shape : {c_UnitSphere, c_FlatBox, c_Upright, c_TurnedCube}) {
    // Touching the top from just above it, and moving away.
    Vector3 origin = shape.ClosestPoint({0, 10, 0}) + Vector3(0, 0.5f, 0);
    // The round shapes get their start as plain numbers: top plus radius is 1 + 0.5 for the sphere
    // and 1.5 + 0.5 for the capsule. The boxes keep the computed one, which is 0.5 + 0.5 = 1 for
    // the flat box.
    if (shape.kind == Shape::Kind::SPHERE) origin = {0, 1.5f, 0};
    if (shape.kind == Shape::Kind::CAPSULE) origin = {0, 2.0f, 0};
    // Moving away makes no difference: contact at the start is a hit.
    auto hit = shape.SweepSphere(origin, 0.5f, Vec::Up, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->distance, 0.0f);
    ExpectNear(hit->point, origin);
    // The normal is the reverse of the motion, not the surface normal, which would point up here.
    // The point is likewise the sphere's own centre, so neither describes the surface when the
    // distance is 0.
    ExpectNear(hit->normal, Vec::Down);
    // Deep inside as well.
    ASSERT_TRUE(shape.SweepSphere({0, 0, 0}, 0.5f, Vec::Up, 10.0f).has_value());
  }
}

TEST(PhysicsShapeTest, OverlapsCountTouchingAndNothingBeyond) {
  const float gap = 1e-3f;
  // A turned 45 degrees about z has a ridge along z at x = sqrt 2; B turned
  // 45 degrees about y has a ridge along y facing it. Only the cross axis of
  // the two ridges (x) can separate them.
  const float ridges = 2.0f * std::sqrt(2.0f);
  const Shape ridgeA = Shape::Box({0, 0, 0}, Rot::AngleAxis(45.0f, Vec::Forward), {1, 1, 1});
  // The parameter is the distance between the centres. Each ridge reaches sqrt 2 from its own
  // centre, so they meet at 2 sqrt 2, about 2.83.
  auto ridgeB = [](float x) { return Shape::Box({x, 0, 0}, Rot::AngleAxis(45.0f, Vec::Up), {1, 1, 1}); };
  // Ten units long, so that its ends play no part and only x and y decide.
  auto capsuleAlongZ = [](float x, float y) { return Shape::Capsule({x, y, -5}, {x, y, 5}, 0.5f); };
  struct Case {
    std::string name;
    Shape a;
    Shape b;
    bool overlaps;
  };
  // The corner rows are off by 0.3 on three axes, a distance of sqrt(0.27) = 0.52, between the
  // radii 0.51 and 0.53. At the box edge, 0.3 on two axes is 0.42 and 0.4 is 0.57, on either side
  // of the radius 0.5.
  const Case cases[] = {
      {"spheres touching", Shape::Sphere({0, 0, 0}, 0.5f), Shape::Sphere({1, 0, 0}, 0.5f), true},
      {"spheres apart", Shape::Sphere({0, 0, 0}, 0.5f), Shape::Sphere({1 + gap, 0, 0}, 0.5f), false},
      {"sphere on box face", c_FlatBox, Shape::Sphere({0, 1.0f, 0}, 0.5f), true},
      {"sphere above box face", c_FlatBox, Shape::Sphere({0, 1.0f + gap, 0}, 0.5f), false},
      {"sphere at box corner", c_FlatBox, Shape::Sphere({1.3f, 0.8f, 2.3f}, 0.53f), true},
      {"sphere off box corner", c_FlatBox, Shape::Sphere({1.3f, 0.8f, 2.3f}, 0.51f), false},
      {"sphere on capsule", c_Upright, Shape::Sphere({0, 2.0f, 0}, 0.5f), true},
      {"sphere beside capsule", c_Upright, Shape::Sphere({1.0f + gap, 0, 0}, 0.5f), false},
      {"capsules side by side", c_Upright, Shape::Capsule({1, -1, 0}, {1, 1, 0}, 0.5f), true},
      {"capsules apart", c_Upright, Shape::Capsule({1 + gap, -1, 0}, {1 + gap, 1, 0}, 0.5f), false},
      {"capsules crossed", c_Upright, capsuleAlongZ(0.9f, 0), true},
      {"capsules crossed apart", c_Upright, capsuleAlongZ(1.1f, 0), false},
      {"capsule through box", c_FlatBox, Shape::Capsule({0, -3, 0}, {0, 3, 0}, 0.1f), true},
      {"capsule resting on box", c_FlatBox, capsuleAlongZ(0, 1.0f), true},
      {"capsule above box", c_FlatBox, capsuleAlongZ(0, 1.0f + gap), false},
      {"capsule at box edge", c_FlatBox, capsuleAlongZ(1.3f, 0.8f), true},
      {"capsule off box edge", c_FlatBox, capsuleAlongZ(1.4f, 0.9f), false},
      {"boxes face to face", c_FlatBox, Shape::Box({2, 0, 0}, Rot::Identity, {1, 1, 1}), true},
      {"boxes apart", c_FlatBox, Shape::Box({2 + gap, 0, 0}, Rot::Identity, {1, 1, 1}), false},
      {"box ridges crossing", ridgeA, ridgeB(ridges - 0.05f), true},
      {"box ridges apart", ridgeA, ridgeB(ridges + 0.05f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps);
    // Asked both ways round, because the answer must not depend on which shape comes first, even
    // where the two are of different kinds.
    EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps);
  }
}

TEST(PhysicsShapeTest, PushOutLeavesTheSphereJustTouching) {
  for (const Shape& shape : {c_UnitSphere, c_FlatBox, c_Upright, c_TurnedCube}) {
    // None of these is the exact centre, where a sphere has no nearest direction. For the capsule,
    // the last one lies 0.63 from the axis: outside the 0.5 surface, yet within reach of the 0.25
    // sphere. The others start with their centre inside the shape.
    for (Vector3 start : {Vector3(0.2f, 0.4f, 0.1f), Vector3(0.05f, 0.05f, 0.05f), Vector3(0.6f, 0.3f, 0.2f)}) {
      auto pen = shape.PushOut(start, 0.25f);
      ASSERT_TRUE(pen.has_value());
      // The depth covers the whole way out, radius included. From y = 0.4 in the flat box, leaving
      // by the top takes 0.1 + 0.25 = 0.35 and ends at 0.75. The normal must have unit length for
      // this to come out right.
      Vector3 out = start + pen->normal * pen->depth;
      EXPECT_NEAR(glm::length(pen->normal), 1.0f, 1e-5f);
      EXPECT_TRUE(shape.OverlapsSphere(out, 0.25f));
      // Together with the line above, this pins the result to within 0.001: the sphere still
      // touches, but a slightly smaller one does not.
      EXPECT_FALSE(shape.OverlapsSphere(out, 0.249f));
    }
  }
  // The sphere's underside is at 1.75 and the box top at 0.5, so there is nothing to push out and
  // the result is empty.
  EXPECT_FALSE(c_FlatBox.PushOut({0, 2, 0}, 0.25f).has_value());
}
