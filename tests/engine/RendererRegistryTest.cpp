// Renderer::EnabledIn: the list a frame draws from follows every way a
// renderer comes and goes, without scanning the world.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// Takes a copy and orders it by address, so the comparison does not depend on the order in which
// the renderers are listed.
std::vector<Renderer*> Sorted(std::vector<Renderer*> list) {
  std::sort(list.begin(), list.end());
  return list;
}

TEST(RendererRegistryTest, HoldsExactlyTheActiveAndEnabledRenderersOfItsWorld) {
  HeadlessDriver driver{{.loadBuildScenes = false}};
  World& world = driver.GetWorld();
  GameObject* parent = world.CreateGameObject("Parent");
  Renderer* a = world.CreateGameObject("A")->AddComponent<Renderer>();
  Renderer* b = world.CreateGameObject("B", &parent->GetTransform())->AddComponent<Renderer>();
  Renderer* c = world.CreateGameObject("C")->AddComponent<Renderer>();
  Renderer* d = world.CreateGameObject("D")->AddComponent<Renderer>();
  EXPECT_EQ(Sorted(Renderer::EnabledIn(world)), Sorted({a, b, c, d}));

  // The steps build on each other, and each expected list is the whole result so far. "enabled
  // again" gives only a and d, because b is still under an inactive parent and c is gone.
  // Reordering the steps means working out the lists again.
  struct Step {
    const char* what;
    std::function<void()> act;
    // Pointers to destroyed renderers are left out from then on, and the rest are compared as
    // addresses without being followed.
    std::vector<Renderer*> expected;
  } steps[] = {
      {"disabled", [&] { a->SetEnabled(false); }, {b, c, d}},
      {"parent deactivated", [&] { parent->SetActive(false); }, {c, d}},
      {"destroyed now", [&] { world.DestroyImmediate(&c->GetGameObject()); }, {d}},
      {"enabled again", [&] { a->SetEnabled(true); }, {a, d}},
      {"parent active again", [&] { parent->SetActive(true); }, {a, b, d}},
      {"destroyed at the end of the frame",
       [&] {
         // Destroy waits for the end of the frame, so a step must pass before the list is read.
         world.Destroy(&d->GetGameObject());
         driver.Step();
       },
       {a, b}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Sorted(Renderer::EnabledIn(world)), Sorted(s.expected)) << s.what;
  }
}

}  // namespace
