// Transform: the world values it keeps between questions are exactly what the
// chain of parents gives at that moment, whatever changed on the chain, and a
// watcher hears of every change made after it last asked.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// The world values worked out from the local ones on every question, the way
// a transform without anything kept would.
Vector3 ChainPoint(const Transform* t, Vector3 p) {
  for (; t; t = t->Parent()) p = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * p);
  return p;
}
Quaternion ChainRotation(const Transform& t) {
  return t.Parent() ? glm::normalize(ChainRotation(*t.Parent()) * t.LocalRotation()) : t.LocalRotation();
}
Vector3 ChainScale(const Transform& t) {
  return t.Parent() ? ChainScale(*t.Parent()) * t.LocalScale() : t.LocalScale();
}
Vector3 ChainInversePoint(const Transform& t, const Vector3& world) {
  Vector3 p = t.Parent() ? ChainInversePoint(*t.Parent(), world) : world;
  Vector3 unrotated = glm::inverse(t.LocalRotation()) * (p - t.LocalPosition());
  auto safeDiv = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
  return {safeDiv(unrotated.x, t.LocalScale().x), safeDiv(unrotated.y, t.LocalScale().y),
          safeDiv(unrotated.z, t.LocalScale().z)};
}

// Two points a run of objects is tested against, like a camera and its target.
const Vector3 c_From{3.0f, 4.0f, -5.0f};
const Vector3 c_To{-1.0f, 0.5f, 12.0f};

// Asks every question, so that whatever a transform keeps is filled in.
void AskEverything(const Transform& t) {
  (void)t.Position();
  (void)t.Rotation();
  (void)t.LossyScale();
  (void)t.InverseTransformPoint(c_From);
  (void)t.InverseTransformPoint(c_To);
  (void)t.InverseTransformDirection(Vec::Forward);
}

void ExpectMatchesChain(const Transform& t, const std::string& what) {
  const std::string name = what + ": " + t.GetGameObject().Name();
  EXPECT_TRUE(SameBits(t.Position(), t.Parent() ? ChainPoint(t.Parent(), t.LocalPosition()) : t.LocalPosition()))
      << name << " position";
  EXPECT_TRUE(SameBits(t.Rotation(), ChainRotation(t))) << name << " rotation";
  EXPECT_TRUE(SameBits(t.LossyScale(), ChainScale(t))) << name << " scale";
  EXPECT_TRUE(SameBits(t.TransformPoint({1, 2, 3}), ChainPoint(&t, {1, 2, 3}))) << name << " point";
  for (const Vector3& p : {c_From, c_To, c_From})
    EXPECT_TRUE(SameBits(t.InverseTransformPoint(p), ChainInversePoint(t, p))) << name << " inverse point";
  EXPECT_TRUE(SameBits(t.InverseTransformDirection(Vec::Forward), glm::inverse(ChainRotation(t)) * Vec::Forward))
      << name << " inverse direction";
}

// root > a > b > leaf, and a second root to move things under.
struct Chain {
  Transform& Make(const char* name, Transform* parent, const Vector3& position, const Vector3& degrees,
                  const Vector3& scale) {
    Transform& t = driver.GetWorld().CreateGameObject(name, parent)->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(degrees);
    t.SetLocalScale(scale);
    return t;
  }

  HeadlessDriver driver{{.loadBuildScenes = false}};
  Transform& root = Make("root", nullptr, {1, 2, 3}, {10, 20, 30}, {1, 2, 1});
  Transform& a = Make("a", &root, {0.5f, -1, 2}, {0, 45, 0}, {0.5f, 0.5f, 0.5f});
  Transform& b = Make("b", &a, {3, 0, 0}, {30, 0, 60}, {1, 1, 3});
  Transform& leaf = Make("leaf", &b, {0, 1, 0}, {5, 5, 5}, {2, 2, 2});
  Transform& other = Make("other", nullptr, {-4, 0, 7}, {0, 90, 0}, {1, 1, 1});
  std::vector<Transform*> all{&root, &a, &b, &leaf, &other};
};

// Counts what it hears, and asks again when told to.
struct Listener final : TransformWatcher {
  void OnChainChanged(const Transform& transform) override { heard.push_back(transform.GetGameObject().Name()); }
  std::vector<std::string> heard;
};

}  // namespace

TEST(TransformTest, KeptWorldValuesFollowEveryChangeOnTheChain) {
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"root moved",
       [](Chain& s) {
         s.root.SetLocalPosition({9, 9, 9});
       }},
      {"root turned", [](Chain& s) { s.root.SetLocalRotation(Rot::Euler(0, 0, 80)); }},
      {"root scaled",
       [](Chain& s) {
         s.root.SetLocalScale({3, 1, 1});
       }},
      {"middle turned by Rotate",
       [](Chain& s) {
         s.a.Rotate({0, 15, 0});
       }},
      {"middle set by Euler angles",
       [](Chain& s) {
         s.b.SetLocalEulerAngles({90, 0, 0});
       }},
      {"leaf placed in the world",
       [](Chain& s) {
         s.leaf.SetPosition({5, 5, 5});
       }},
      {"middle turned in the world", [](Chain& s) { s.a.SetRotation(Rot::Euler(0, -30, 0)); }},
      {"middle placed and turned at once",
       [](Chain& s) {
         s.b.SetPositionAndRotation({0, 0, 1}, Rot::Euler(1, 2, 3));
       }},
      {"middle looks at a point",
       [](Chain& s) {
         s.b.LookAt({10, 0, 0});
       }},
      {"middle moved under another root, keeping its place", [](Chain& s) { s.a.SetParent(&s.other, true); }},
      {"middle moved under another root, keeping its locals", [](Chain& s) { s.b.SetParent(&s.other, false); }},
      {"middle taken off its parent", [](Chain& s) { s.a.SetParent(nullptr); }},
      {"the other root put above the chain", [](Chain& s) { s.root.SetParent(&s.other, true); }},
      {"two changes in a row",
       [](Chain& s) {
         s.root.SetLocalPosition({0, 0, 0});
         s.b.SetLocalPosition({1, 1, 1});
       }},
      {"a parent destroyed",
       [](Chain& s) {
         s.driver.GetWorld().DestroyImmediate(&s.b.GetGameObject());
         s.all = {&s.root, &s.a, &s.other};
       }},
  };
  for (const Case& c : cases) {
    Chain s;
    for (const Transform* t : s.all) AskEverything(*t);
    c.change(s);
    for (const Transform* t : s.all) ExpectMatchesChain(*t, c.what);
    // Asked again with nothing changed, the kept answers still hold.
    for (const Transform* t : s.all) ExpectMatchesChain(*t, std::string(c.what) + ", asked again");
  }
}

TEST(TransformTest, SettingTheValueAlreadyHeldChangesNothing) {
  Chain s;
  const uint64_t stamp = s.b.ChangeStamp();
  const uint64_t clock = Transform::Clock();
  s.b.SetLocalPosition(s.b.LocalPosition());
  s.b.SetLocalScale(s.b.LocalScale());
  s.b.SetLocalEulerAngles({30, 0, 60});  // as it was made
  EXPECT_EQ(s.b.ChangeStamp(), stamp);
  EXPECT_FALSE(s.leaf.ChangedSince(clock));
  // A zero of the other sign is another value.
  s.b.SetLocalPosition({0, 0, 0});
  const uint64_t zero = Transform::Clock();
  s.b.SetLocalPosition({0, 0, -0.0f});
  EXPECT_TRUE(s.leaf.ChangedSince(zero));
}

TEST(TransformTest, AWatcherHearsOfEveryChangeAfterItAsked) {
  Listener listener;  // outlives the chain, which still tells it as it goes
  Chain s;
  s.b.SetWatcher(&listener);
  s.leaf.SetWatcher(&listener);
  s.b.ChainStamp();
  s.leaf.ChainStamp();

  s.root.SetLocalPosition({0, 5, 0});  // both below it
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"b", "leaf"}));
  s.a.SetLocalPosition({1, 1, 1});  // nobody asked since: nothing new to tell
  s.leaf.SetLocalScale({4, 4, 4});
  EXPECT_EQ(listener.heard.size(), 2u);

  // Asking below re-arms everything above as well.
  listener.heard.clear();
  s.leaf.ChainStamp();
  s.a.SetLocalPosition({2, 2, 2});
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"b", "leaf"}));

  // A sibling's change is not on the chain; re-parenting is.
  listener.heard.clear();
  s.leaf.ChainStamp();
  s.other.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(listener.heard.empty());
  s.leaf.SetParent(&s.other);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"leaf"}));

  // Unwatched, it hears nothing more.
  listener.heard.clear();
  s.leaf.ChainStamp();
  s.leaf.SetWatcher(nullptr);
  s.other.SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(s.leaf.Watcher(), nullptr);
  EXPECT_EQ(s.b.Watcher(), &listener);
}
