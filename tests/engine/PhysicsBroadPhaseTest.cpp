// The broad phase behind the scene queries: whatever the grid holds, a query
// finds what the exact tests over every collider would, in the same order.
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

using namespace engine;
using physics_test::PhysicsWorld;

namespace {

// "s<i>", appended rather than concatenated: GCC 12 misreads '"s" + to_string'
// as an overlapping copy.
std::string SphereName(int i) {
  std::string name = "s";
  name += std::to_string(i);
  return name;
}

// A run of spheres every 2 m along z, far more than one cell holds.
void PlaceRun(PhysicsWorld& w, int count) {
  for (int i = 0; i < count; ++i) w.Sphere(SphereName(i), {0, 0, 2.0f * static_cast<float>(i)}, 0.5f);
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  names.reserve(colliders.size());
  for (Collider* c : colliders) names.push_back(c->Name());
  return names;
}

}  // namespace

TEST(PhysicsBroadPhaseTest, CollidersThatMoveOrGrowAreFoundWhereTheyNowAre) {
  PhysicsWorld w;
  PlaceRun(w, 50);
  SphereCollider* mover = w.Sphere("mover", {5, 0, 10}, 0.5f);
  ASSERT_TRUE(Physics::CheckSphere({5, 0, 10}, 0.1f));  // the grid is laid out with the mover here

  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 probe;
  };
  const Case cases[] = {
      {"moved along the run, into other cells",
       [&] {
         mover->GetTransform().SetPosition({5, 0, 70});
       },
       {5, 0, 70}},
      {"moved far past every other collider",
       [&] {
         mover->GetTransform().SetPosition({5, 0, 5000});
       },
       {5, 0, 5000}},
      {"moved behind the start",
       [&] {
         mover->GetTransform().SetPosition({5, 0, -300});
       },
       {5, 0, -300}},
      // No transform changes: only the collider's own size does.
      {"grown without moving", [&] { mover->SetRadius(40.0f); }, {5, 0, -260}},
      {"given a centre far along",
       [&] {
         mover->SetCenter({0, 0, 600});
       },
       {5, 0, 300}},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(Physics::CheckSphere(c.probe, 0.1f)) << c.what;
    RaycastHit hit;
    EXPECT_TRUE(Physics::SphereCast(c.probe + Vector3(0, 50, 0), 0.1f, Vec::Down, hit, 100.0f)) << c.what;
    EXPECT_EQ(hit.collider, mover) << c.what;
  }
}

TEST(PhysicsBroadPhaseTest, QueriesKeepRegistrationOrderAcrossCells) {
  PhysicsWorld w;
  // Registered far to near, with a floor under all of them that no cell holds alone.
  for (int i = 40; i >= 0; --i) w.Sphere(SphereName(i), {0, 0, 1.5f * static_cast<float>(i)}, 1.0f);
  w.Box("floor", {0, -2, 30}, {10, 1, 400});
  // Spheres 16 and 24 just touch it; the floor's top is within reach below.
  std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 30}, 5.0f);
  EXPECT_EQ(Names(near),
            (std::vector<std::string>{"s24", "s23", "s22", "s21", "s20", "s19", "s18", "s17", "s16", "floor"}));
  EXPECT_EQ(Physics::OverlapSphere({0, -1.5f, 500}, 0.1f).size(), 0u);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, -1.5f, 200}, 0.1f)), (std::vector<std::string>{"floor"}));

  // A ray along the whole run meets every sphere, nearest first.
  auto all = Physics::RaycastAll({0, 0, -10}, Vec::Forward);
  ASSERT_EQ(all.size(), 41u);
  EXPECT_EQ(all.front().collider->Name(), "s0");
  EXPECT_EQ(all.back().collider->Name(), "s40");
  // Two colliders at the same distance: the one enabled first is the hit.
  w.Sphere("twinA", {3, 0, 200}, 0.5f);
  w.Sphere("twinB", {3, 0, 200}, 0.5f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 200}, Vec::Down, hit));
  EXPECT_EQ(hit.collider->Name(), "twinA");
}

TEST(PhysicsBroadPhaseTest, DisabledAndReenabledCollidersFollowTheList) {
  PhysicsWorld w;
  PlaceRun(w, 30);
  GameObject* o = w.GetWorld().Find("s10");
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(Physics::CheckSphere({0, 0, 20}, 0.1f));
  o->SetActive(false);
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 20}, 0.1f));
  o->SetActive(true);
  // Enabled again, it is now the last registered: a tie at the same spot goes to the other.
  w.Sphere("same", {0, 0, 20}, 0.5f);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 20}, 0.1f)), (std::vector<std::string>{"s10", "same"}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 20}, Vec::Down, hit));
  EXPECT_EQ(hit.collider->Name(), "s10");
}

TEST(PhysicsBroadPhaseTest, ManyCollidersLeavingTheirCellsAreFoundAllTheWay) {
  PhysicsWorld w;
  PlaceRun(w, 100);
  ASSERT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
  // One at a time, with a query between moves: each waits apart from the
  // cells until enough have moved to lay them out again.
  for (int i = 0; i < 100; ++i) {
    GameObject* o = w.GetWorld().Find(SphereName(i));
    ASSERT_NE(o, nullptr);
    const Vector3 to(0, 0, 1000.0f + 2.0f * static_cast<float>(i));
    o->GetTransform().SetPosition(to);
    EXPECT_EQ(Names(Physics::OverlapSphere(to, 0.1f)), std::vector<std::string>{o->Name()}) << i;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2.0f * static_cast<float>(i)}, 0.1f).empty()) << i;
  }
  EXPECT_EQ(Physics::RaycastAll({0, 0, 900}, Vec::Forward).size(), 100u);
}

// The grid hears of moves from the transforms: a move anywhere above a
// collider, and every later one, must reach it, whoever asked in between.
TEST(PhysicsBroadPhaseTest, CollidersMovedThroughTheirParentsAreFoundWhereTheyNowAre) {
  PhysicsWorld w;
  PlaceRun(w, 50);
  GameObject* top = w.Object("top", Vec::Zero);
  GameObject* middle = w.GetWorld().CreateGameObject("middle", &top->GetTransform());
  GameObject* carried = w.GetWorld().CreateGameObject("carried", &middle->GetTransform());
  carried->GetTransform().SetLocalPosition({5, 0, 10});
  carried->AddComponent<SphereCollider>()->SetRadius(0.5f);
  GameObject* elsewhere = w.Object("elsewhere", {0, 0, 300});
  auto foundAt = [](const Vector3& at) {
    std::vector<Collider*> found = Physics::OverlapSphere(at, 0.1f);
    return found.size() == 1 && found.front()->Name() == "carried";
  };
  ASSERT_TRUE(foundAt({5, 0, 10}));

  struct Case {
    const char* what;
    std::function<void()> move;
    Vector3 now;
  };
  const Case cases[] = {
      {"the top moved",
       [&] {
         top->GetTransform().SetPosition({0, 0, 40});
       },
       {5, 0, 50}},
      {"the middle moved twice",
       [&] {
         middle->GetTransform().SetLocalPosition({0, 0, 20});
         middle->GetTransform().SetLocalPosition({0, 0, 30});
       },
       {5, 0, 80}},
      {"a step between two moves",
       [&] {
         top->GetTransform().SetPosition({0, 0, 0});
         w.Driver().Step();
         middle->GetTransform().SetLocalPosition({0, 0, 60});
       },
       {5, 0, 70}},
      {"the top turned", [&] { top->GetTransform().SetRotation(Rot::AngleAxis(180.0f, Vec::Up)); }, {-5, 0, -70}},
      {"the middle re-parented",
       [&] { middle->GetTransform().SetParent(&elsewhere->GetTransform(), false); },
       {5, 0, 370}},
      {"the new parent moved",
       [&] {
         elsewhere->GetTransform().SetPosition({0, 0, 200});
       },
       {5, 0, 270}},
  };
  Vector3 was{5, 0, 10};
  for (const Case& c : cases) {
    c.move();
    EXPECT_TRUE(foundAt(c.now)) << c.what;
    EXPECT_FALSE(foundAt(was)) << c.what;
    was = c.now;
  }
}
