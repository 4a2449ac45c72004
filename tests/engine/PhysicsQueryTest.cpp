// Scene queries: which colliders rays, sphere casts and overlaps find.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestWorld.h"

using namespace engine;
using physics_test::ExpectNear;
using physics_test::PhysicsWorld;

// Builds small scenes in a PhysicsWorld and checks what the static Physics queries report about
// them, after first checking the layer names and masks that the queries filter by. A query is
// never handed the world: colliders added through it are found by the static calls, so a test
// builds its world before it asks. The scenes are laid out so that a distance or a name gives away
// which collider answered. No test here runs a physics step, so changes to colliders and
// transforms have to show in the very next query.
TEST(PhysicsQueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Ride"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Obstacle"), 9);
  EXPECT_EQ(LayerMask::NameToLayer("Currency"), 10);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(12), "Ragdoll");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  // Layers are bit positions in an int, so 40 is past the end and has to be answered without
  // reading a name that does not exist.
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"Ride", "Obstacle"}), (1 << 8) | (1 << 9));
  // The unknown name adds no bit. Its index of -1 must not reach the shift, since 1 << -1 is
  // undefined.
  EXPECT_EQ(LayerMask::GetMask({"Ride", "NoSuchLayer"}), 1 << 8);
  EXPECT_FALSE(LayerMask::Contains(Physics::c_DefaultRaycastLayers, 2));
  // Layer 31 is the sign bit of the int mask, so a test such as (mask & bit) > 0 would wrongly say
  // no here.
  EXPECT_TRUE(LayerMask::Contains(Physics::c_DefaultRaycastLayers, 31));
  // Shifting an int by 32 is undefined, and where the count wraps round it would test bit 0 and
  // answer true. The range has to be checked before the shift.
  EXPECT_FALSE(LayerMask::Contains(Physics::c_AllLayers, 32));
  LayerMask::SetLayerName(20, "Bonus");
  EXPECT_EQ(LayerMask::NameToLayer("Bonus"), 20);
  // Layer names are set through static calls and belong to no world, so "Bonus" would still be
  // there for later tests if it were not taken away.
  LayerMask::SetLayerName(20, "");
}

TEST(PhysicsQueryTest, RaycastFindsTheNearestOfSeveral) {
  PhysicsWorld w;
  // Registered far to near, so the nearest is not simply the first or last.
  w.Box("far", {0, 0, 9}, {2, 2, 1});
  w.Sphere("near", {0, 0, 3}, 0.5f);
  w.Capsule("middle", {0, 0, 6}, 0.5f, 3.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward, hit));
  EXPECT_EQ(hit.collider->Name(), "near");
  // The centre is at 3 and the radius is 0.5, so the ray enters at 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  ExpectNear(hit.point, {0, 0, 2.5f});
  ExpectNear(hit.normal, Vec::Back);

  // RaycastAll sorts by distance. The surfaces lie at 2.5, 5.5 and 8.5, while the order of
  // creation was far, near, middle.
  auto all = Physics::RaycastAll({0, 0, 0}, Vec::Forward);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->Name(), "near");
  EXPECT_EQ(all[1].collider->Name(), "middle");
  EXPECT_EQ(all[2].collider->Name(), "far");

  // An unnormalised direction measures distance in world units all the same.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));
  // Without normalising, the result would be the ray parameter 2.5 / 7, about 0.36.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  // Max distance is inclusive, and limits which of them are found.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward, 2.5f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Forward, 2.49f));
  // A reach of 6 takes in the surfaces at 2.5 and 5.5 but not the box face at 8.5.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vec::Forward, 6.0f).size(), 2u);
  // A zero direction cannot be normalised, so the ray reports no hit, unlike a sphere cast, which
  // then tests the place where it stands.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec::Zero, hit));
}

// The colliders stand in one line along +z, and the nearer ones are each left out for a different
// reason. The name of the first hit therefore tells which filters were applied.
TEST(PhysicsQueryTest, MasksTriggersAndDisabledCollidersFilterWhatIsFound) {
  PhysicsWorld w;
  const int ride = LayerMask::NameToLayer("Ride");
  w.Box("ignored", {0, 0, 2}, Vec::One, Rot::Identity, LayerMask::NameToLayer("Ignore Raycast"));
  SphereCollider* trigger = w.Sphere("trigger", {0, 0, 4}, 0.5f);
  trigger->SetTrigger(true);
  BoxCollider* off = w.Box("off", {0, 0, 6}, Vec::One);
  off->SetEnabled(false);
  BoxCollider* inactive = w.Box("inactive", {0, 0, 8}, Vec::One);
  inactive->GetGameObject().SetActive(false);
  w.Box("rail", {0, 0, 10}, Vec::One, Rot::Identity, ride);
  w.Box("plain", {0, 0, 12}, Vec::One);

  // The mask and the trigger flag go to both kinds of cast; first is the name both must report, or
  // null when nothing may be found.
  struct Case {
    const char* name;
    int mask;
    bool triggers;
    const char* first;
  };
  // Mask 1 is bit 0 alone, so "default layer only" passes over the rail on layer 8 and reaches
  // "plain" at z = 12. "every layer" stops at z = 2 because only the layer kept that box out
  // before.
  const Case cases[] = {
      {"default layers", Physics::c_DefaultRaycastLayers, false, "rail"},
      {"with triggers", Physics::c_DefaultRaycastLayers, true, "trigger"},
      {"every layer", Physics::c_AllLayers, false, "ignored"},
      {"ride only", LayerMask::GetMask({"Ride"}), false, "rail"},
      {"default layer only", 1, false, "plain"},
      {"obstacles only", LayerMask::GetMask({"Obstacle"}), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit ray, cast;
    bool rayHit = Physics::Raycast({0, 0, 0}, Vec::Forward, ray, 100.0f, c.mask, c.triggers);
    bool castHit = Physics::SphereCast({0, 0, 0}, 0.1f, Vec::Forward, cast, 100.0f, c.mask, c.triggers);
    // These must be assertions: after a miss there is no collider whose name could be read below.
    ASSERT_EQ(rayHit, c.first != nullptr);
    ASSERT_EQ(castHit, c.first != nullptr);
    if (!c.first) continue;
    EXPECT_EQ(ray.collider->Name(), c.first);
    EXPECT_EQ(cast.collider->Name(), c.first);
  }

  // Enabling takes effect at once: the box at z = 6 now comes before the rail at 10. The one at 8
  // stays hidden, because its object is still inactive.
  off->SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec::Forward, hit));
  EXPECT_EQ(hit.collider->Name(), "off");
}

TEST(PhysicsQueryTest, CollidersFollowTheirTransformAtQueryTime) {
  PhysicsWorld w;
  GameObject* parent = w.Object("parent", {10, 0, 0});
  // The scale applies to the child's offset, the collider's centre and its size alike, so a query
  // that leaves out any of the three gets a different distance.
  parent->GetTransform().SetLocalScale({2, 2, 2});
  parent->GetTransform().SetRotation(Rot::AngleAxis(90.0f, Vec::Up));
  GameObject* child = w.GetWorld().CreateGameObject("child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({0, 0, 1});  // two units along the parent's +z, which is world +x
  // The size is left at its default of one unit a side, which the parent's scale doubles to two.
  auto* box = child->AddComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});  // raised by one local unit, two world units

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({12, 10, 0}, Vec::Down, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 10.0f - 3.0f, 1e-4f);  // centre y 2, half height 1

  // Moved during the frame: found where it is now, without a physics step.
  parent->GetTransform().SetPosition({20, 0, 0});
  // The child moved from x = 12 to x = 22 along with its parent. Both rays are needed: one shows
  // that the old place is empty, the other that the new place is found.
  EXPECT_FALSE(Physics::Raycast({12, 10, 0}, Vec::Down, 100.0f));
  EXPECT_TRUE(Physics::Raycast({22, 10, 0}, Vec::Down, 100.0f));
}

// A shape is kept between queries: each change it depends on must show in the next one.
TEST(PhysicsQueryTest, AKeptShapeFollowsItsColliderItsObjectAndEveryParent) {
  // Each change gets the sphere, its parent, and an unrelated object at x = 30 that can serve as a
  // new parent.
  struct Case {
    const char* name;
    std::function<void(SphereCollider& sphere, GameObject& parent, GameObject& other)> change;
    float expectedDistance;  // from y = 10 straight down at x = 0; negative: no hit
  };
  // The expected distance is 10 minus the height of the sphere's top. Radius 2 gives 8, and a
  // parent scale of 3 makes the radius 3 and gives 7. Re-parenting with false keeps the local
  // position, so the sphere jumps to x = 30 and the ray misses.
  const Case cases[] = {
      {"unchanged", [](SphereCollider&, GameObject&, GameObject&) {}, 9.0f},
      {"radius", [](SphereCollider& s, GameObject&, GameObject&) { s.SetRadius(2.0f); }, 8.0f},
      {"centre",
       [](SphereCollider& s, GameObject&, GameObject&) {
         s.SetCenter({0, 1, 0});
       },
       8.0f},
      {"own position",
       [](SphereCollider& s, GameObject&, GameObject&) {
         s.GetTransform().SetLocalPosition({0, 2, 0});
       },
       7.0f},
      {"parent scale",
       [](SphereCollider&, GameObject& p, GameObject&) {
         p.GetTransform().SetLocalScale({3, 3, 3});
       },
       7.0f},
      {"parent moved away",
       [](SphereCollider&, GameObject& p, GameObject&) {
         p.GetTransform().SetPosition({50, 0, 0});
       },
       -1.0f},
      {"re-parented",
       [](SphereCollider& s, GameObject&, GameObject& o) { s.GetTransform().SetParent(&o.GetTransform(), false); },
       -1.0f},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one change from carrying over into the next.
    PhysicsWorld w;
    GameObject* parent = w.Object("parent", {0, 0, 0});
    GameObject* other = w.Object("other", {30, 0, 0});
    GameObject* child = w.GetWorld().CreateGameObject("child", &parent->GetTransform());
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->SetRadius(1.0f);
    RaycastHit hit;
    // This first ray matters beyond its own check: it makes the query build the shape, so that the
    // change below meets one already kept. Without it, a shape that never refreshed would still
    // pass.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec::Down, hit)) << c.name;
    c.change(*sphere, *parent, *other);
    const bool found = Physics::Raycast({0, 10, 0}, Vec::Down, hit);
    EXPECT_EQ(found, c.expectedDistance >= 0.0f) << c.name;
    if (found && c.expectedDistance >= 0.0f) {
      EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f) << c.name;
    }
  }
}

TEST(PhysicsQueryTest, SphereCastAgainstEachShapeInTheScene) {
  PhysicsWorld w;
  const int rail = LayerMask::NameToLayer("Ride");
  // A turn about the vertical leaves the top flat at y = 0.25. The cast comes down about 0.71 from
  // the centre, less than the half width of 1, so it meets the top at any turn.
  w.Box("turned", {0, 0, 0}, {2, 0.5f, 2}, Rot::AngleAxis(30.0f, Vec::Up), rail);
  w.Sphere("ball", {10, 0, 0}, 1.0f, rail);
  // Direction 2 is z, and the height of 4 includes the caps. The straight part ends at z = 1.5,
  // exactly where the cast comes down, so the normal there still points straight up.
  w.Capsule("lying", {20, 0, 0}, 0.5f, 4.0f, 2, rail);
  struct Case {
    const char* name;
    Vector3 origin;
    float expected;
  };
  // Casting down a 0.25 sphere onto the top of each.
  const Case cases[] = {{"turned", {0.5f, 5, 0.5f}, 5.0f - 0.25f - 0.25f},
                        {"ball", {10, 5, 0}, 5.0f - 1.0f - 0.25f},
                        {"lying", {20, 5, 1.5f}, 5.0f - 0.5f - 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(c.origin, 0.25f, Vec::Down, hit, 10.0f, LayerMask::GetMask({"Ride"})));
    EXPECT_EQ(hit.collider->Name(), c.name);
    EXPECT_NEAR(hit.distance, c.expected, 1e-4f);
    ExpectNear(hit.normal, Vec::Up);
    // The distance is how far the centre travels, and the contact lies one radius below it. For
    // the ball that is 5 - 3.75 - 0.25 = 1, its top.
    EXPECT_NEAR(hit.point.y, c.origin.y - c.expected - 0.25f, 1e-4f);
  }
  // The rail test's window: from one unit above the foot, at most five down.
  RaycastHit hit;
  // The box top is at 0.25 and the start at 4.5, so the 0.001 sphere touches after 4.249: within
  // 4.25 but beyond 4.2.
  EXPECT_TRUE(Physics::SphereCast({0, 4.25f + 0.25f, 0}, 0.001f, Vec::Down, hit, 4.25f, LayerMask::GetMask({"Ride"})));
  EXPECT_FALSE(Physics::SphereCast({0, 4.25f + 0.25f, 0}, 0.001f, Vec::Down, hit, 4.2f, LayerMask::GetMask({"Ride"})));

  // Starting inside: distance 0 at the origin, even though a ray from there would miss.
  ASSERT_TRUE(Physics::SphereCast({10, 0.5f, 0}, 0.1f, Vec::Down, hit, 10.0f, Physics::c_AllLayers));
  EXPECT_EQ(hit.collider->Name(), "ball");
  // An exact zero, not a near one, so callers can recognise a cast that began in contact.
  EXPECT_EQ(hit.distance, 0.0f);
  ExpectNear(hit.point, {10, 0.5f, 0});
  EXPECT_FALSE(Physics::Raycast({10, 0.5f, 0}, Vec::Down, 10.0f, Physics::c_AllLayers));
  // Not moving: the sphere where it stands.
  EXPECT_TRUE(Physics::SphereCast({10, 0.5f, 0}, 0.1f, Vec::Zero, hit, 1.0f, Physics::c_AllLayers));
  // Centre to centre is 3 and the radii add up to 1.1, so standing still finds nothing here.
  EXPECT_FALSE(Physics::SphereCast({10, 3, 0}, 0.1f, Vec::Zero, hit, 1.0f, Physics::c_AllLayers));
}

TEST(PhysicsQueryTest, SphereOverlapTouchingCountsAndAHairAwayDoesNot) {
  PhysicsWorld w;
  const int obstacle = LayerMask::NameToLayer("Obstacle");
  const int mask = LayerMask::GetMask({"Obstacle"});
  // Far down the run, where float rounding is coarser than at the origin.
  const float z = 137.3f;
  w.Box("block", {0, 0, z}, {1, 1, 1}, Rot::Identity, obstacle);
  w.Sphere("ball", {3, 0, z}, 0.5f, obstacle);
  w.Capsule("post", {6, 0, z}, 0.5f, 2.0f, 1, obstacle);
  struct Case {
    const char* name;
    Vector3 touching;  // exactly 0.1 from the surface
    Vector3 outward;
  };
  // The points are exact only on paper: 0.6f - 0.5f comes out about 2e-8 above 0.1f, so a strict
  // comparison would lose the contact. The overlap test needs a little slack.
  const Case cases[] = {{"block", {0.6f, 0, z}, Vec::Right},
                        {"block", {0, 0.6f, z}, Vec::Up},
                        {"ball", {3, 0.6f, z}, Vec::Up},
                        {"post", {5.4f, 0, z}, Vec::Left},
                        {"post", {6, 1.1f, z}, Vec::Up}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " along " + std::to_string(c.outward.x) + "," + std::to_string(c.outward.y));
    EXPECT_TRUE(Physics::CheckSphere(c.touching, 0.1f, mask));
    auto found = Physics::OverlapSphere(c.touching, 0.1f, mask);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name(), c.name);
    // This sets the upper limit of that slack: a gap of 0.001 must already count as apart.
    Vector3 away = c.touching + c.outward * 0.001f;
    EXPECT_FALSE(Physics::CheckSphere(away, 0.1f, mask));
    EXPECT_TRUE(Physics::OverlapSphere(away, 0.1f, mask).empty());
  }
  // The same spot touches the block, but the mask leaves out its layer.
  EXPECT_FALSE(Physics::CheckSphere({0.6f, 0, z}, 0.1f, LayerMask::GetMask({"Ride"})));
}

TEST(PhysicsQueryTest, OverlapSphereListsCollidersInTheOrderTheyWereEnabled) {
  PhysicsWorld w;
  BoxCollider* first = w.Box("first", {0, 0, 0}, Vec::One);
  SphereCollider* second = w.Sphere("second", {0.5f, 0, 0}, 0.5f);
  CapsuleCollider* third = w.Capsule("third", {-0.5f, 0, 0}, 0.5f, 2.0f);
  // Switching off and on again takes the box out of its first place and puts it back at the end,
  // so enabling, not creation, sets the order.
  first->SetEnabled(false);
  first->SetEnabled(true);  // now enabled after the others
  auto found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], second);
  EXPECT_EQ(found[1], third);
  EXPECT_EQ(found[2], first);

  // The object is gone before the next query, and second must not be used from here on. The old
  // list still holds that pointer, which is why it is fetched anew.
  w.GetWorld().DestroyImmediate(&second->GetGameObject());
  found = Physics::OverlapSphere({0, 0, 0}, 1.0f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], third);
}
