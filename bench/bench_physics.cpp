// Physics queries and the frame step over a run-sized scene of 500 colliders.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Collider.h"
#include "engine/Physics.h"
#include "engine/Ragdoll.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// A track along z: tiles (boxes), rails (capsules), obstacles and pickups
// (spheres, the pickups triggers), a few nested under moving parents.
void BuildTrack(World& world, int count) {
  // The fixed seed lays out the same track in each run, so timings compare like with like.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-3.0f, 3.0f), angle(0.0f, 360.0f);
  const int ride = LayerMask::NameToLayer("Ride"), obstacle = LayerMask::NameToLayer("Obstacle"),
            currency = LayerMask::NameToLayer("Currency");
  GameObject* group = world.CreateGameObject("group");
  for (int i = 0; i < count; ++i) {
    GameObject* o = world.CreateGameObject(std::to_string(i), i % 5 == 0 ? &group->GetTransform() : nullptr);
    // Pieces stand 0.8 apart along z, so 500 of them end at z = 399.2. The benchmarks multiply
    // their collider count by the same 0.8 to get the track's length; change them together.
    o->GetTransform().SetPosition({across(random), 0.0f, static_cast<float>(i) * 0.8f});
    o->GetTransform().SetRotation(Rot::Euler(0.0f, angle(random), 0.0f));
    // The kind goes by i % 4 and the nesting above by i % 5, so every kind gets nested pieces: 0
    // is a box, 5 a rail, 10 an obstacle, 15 a pickup. Boxes keep the layer they were created
    // with.
    switch (i % 4) {
      case 0: o->AddComponent<BoxCollider>()->SetSize({2.0f, 0.3f, 1.5f}); break;
      case 1: {
        o->SetLayer(ride);
        auto* c = o->AddComponent<CapsuleCollider>();
        c->SetDirection(2);
        c->SetRadius(0.1f);
        c->SetHeight(3.0f);
        break;
      }
      case 2:
        o->SetLayer(obstacle);
        o->AddComponent<SphereCollider>()->SetRadius(0.4f);
        break;
      case 3: {
        o->SetLayer(currency);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(0.3f);
        c->SetTrigger(true);
        break;
      }
    }
  }
}

struct Probe {
  Vector3 origin;
  Vector3 direction;
};

// Rays that start 3 above the track at a random spot and point down with a slight tilt. Both query
// benchmarks pass the same count and length, so they share the same probes.
std::vector<Probe> Probes(int count, float length) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-4.0f, 4.0f), along(0.0f, length), tilt(-0.3f, 0.3f);
  std::vector<Probe> probes;
  probes.reserve(static_cast<size_t>(count));
  // The nested braces fix the random draws in left-to-right order, which plain function arguments
  // would not.
  for (int i = 0; i < count; ++i)
    probes.push_back({{across(random), 3.0f, along(random)}, Vec::Normalized({tilt(random), -1.0f, tilt(random)})});
  return probes;
}

constexpr int c_Colliders = 500;
constexpr int c_Queries = 1000;

HeadlessOptions Options() { return {.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}; }

}  // namespace

// The track and probes are made before the timed loop, so only the queries are measured.
static void BM_RaycastsAndSphereCasts(benchmark::State& state) {
  HeadlessDriver driver(Options());
  BuildTrack(driver.GetWorld(), c_Colliders);
  auto probes = Probes(c_Queries, c_Colliders * 0.8f);
  int hits = 0;
  for (auto _ : state) {
    for (const Probe& p : probes) {
      RaycastHit hit;
      hits += Physics::Raycast(p.origin, p.direction, hit, 20.0f);
      // At full tilt a ray needs about 3.26 units to come down 3, so a reach of 5 still gets to
      // the track. The mask leaves just the rails, 125 of the 500 colliders.
      hits += Physics::SphereCast(p.origin, 0.1f, p.direction, hit, 5.0f, LayerMask::GetMask({"Ride"}));
    }
  }
  benchmark::DoNotOptimize(hits);
  // Each probe makes two queries, a ray and a sphere cast, so an iteration counts as 2000 items.
  state.SetItemsProcessed(state.iterations() * c_Queries * 2);
}
BENCHMARK(BM_RaycastsAndSphereCasts)->Unit(benchmark::kMillisecond);

static void BM_OverlapSpheres(benchmark::State& state) {
  HeadlessDriver driver(Options());
  BuildTrack(driver.GetWorld(), c_Colliders);
  auto probes = Probes(c_Queries, c_Colliders * 0.8f);
  int hits = 0;
  // Subtracting 3 from a probe's height puts the sphere at y = 0, level with the colliders'
  // centres. Against an obstacle of radius 0.4 it touches when the centres are within 0.5.
  for (auto _ : state)
    for (const Probe& p : probes)
      hits += Physics::CheckSphere(p.origin - Vector3(0, 3, 0), 0.1f, LayerMask::GetMask({"Obstacle"}));
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * c_Queries);
}
BENCHMARK(BM_OverlapSpheres)->Unit(benchmark::kMillisecond);

// One physics step: trigger contacts over the whole track, plus an 11-bone
// ragdoll dropped onto the ground again every two seconds, and a platform
// falling into the void.
static void BM_Step(benchmark::State& state) {
  HeadlessDriver driver(Options());
  World& world = driver.GetWorld();
  BuildTrack(world, c_Colliders);
  GameObject* foot = world.CreateGameObject("foot");
  auto* footTrigger = foot->AddComponent<SphereCollider>();
  footTrigger->SetTrigger(true);
  GameObject* platform = world.CreateGameObject("platform");
  platform->GetTransform().SetPosition({0, 2, 10});
  platform->AddComponent<BoxCollider>()->SetSize({1.0f, 0.2f, 3.0f});
  platform->AddComponent<Rigidbody>();
  GameObject* ground = world.CreateGameObject("ground");
  // The box is 1 high and centred at -1, so its top lies at -0.5, below the track, and it covers z
  // from 15 to 25 around the bones' drop point.
  ground->GetTransform().SetPosition({0, -1.0f, 20});
  ground->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  std::vector<Rigidbody*> bones;
  Transform* parent = nullptr;
  // Builds a chain: each bone is a child of the one before, 0.25 further along x, and its capsule
  // is centred halfway to the next. The first bone is the root and gets no joint.
  for (int i = 0; i < 11; ++i) {
    GameObject* bone = world.CreateGameObject(std::to_string(i), parent);
    bone->GetTransform().SetLocalPosition(i == 0 ? Vector3(0, 3, 20) : Vector3(0.25f, 0, 0));
    auto* c = bone->AddComponent<CapsuleCollider>();
    c->SetDirection(0);
    c->SetRadius(0.07f);
    c->SetHeight(0.25f);
    c->SetCenter({0.125f, 0, 0});
    bones.push_back(bone->AddComponent<Rigidbody>());
    if (i > 0) bone->AddComponent<RagdollJoint>();
    parent = &bone->GetTransform();
  }
  float z = 0.0f;
  int frame = 0;
  for (auto _ : state) {
    // At 1/60 s a step, 120 steps make two seconds. Moving the root is enough to place the chain,
    // as the others are its descendants; clearing the velocities keeps speed from one fall out of
    // the next.
    if (++frame % 120 == 0) {
      bones.front()->GetTransform().SetPosition({0, 3, 20});
      for (Rigidbody* b : bones) b->SetVelocity(Vec::Zero);
    }
    // The foot moves 0.2 a step and starts over once past z = 400, about 2000 steps a lap, so it
    // keeps meeting new pieces.
    z = z > c_Colliders * 0.8f ? 0.0f : z + 0.2f;
    foot->GetTransform().SetPosition({0, 0, z});
    // Stepping the physics scene directly, not through driver.Step(), keeps the rest of the frame
    // loop out of the timing.
    PhysicsScene::Step(world, 1.0f / 60.0f);
  }
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);

// A level at rest: a long track and one trigger (the foot) moving along it,
// no bodies. What a step costs should follow what moves, not the track's length.
static void BM_StepOverALongTrack(benchmark::State& state) {
  HeadlessDriver driver(Options());
  World& world = driver.GetWorld();
  const int colliders = static_cast<int>(state.range(0));
  BuildTrack(world, colliders);
  GameObject* foot = world.CreateGameObject("foot");
  auto* footTrigger = foot->AddComponent<SphereCollider>();
  footTrigger->SetTrigger(true);
  float z = 0.0f;
  for (auto _ : state) {
    z = z > static_cast<float>(colliders) * 0.8f ? 0.0f : z + 0.2f;
    foot->GetTransform().SetPosition({0, 0, z});
    PhysicsScene::Step(world, 1.0f / 60.0f);
  }
  // Read once after the loop, so it shows the contacts left by the last step, not an average.
  state.counters["contacts"] = PhysicsScene::Find(world)->ContactCount();
}
BENCHMARK(BM_StepOverALongTrack)->Arg(500)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Pieces of scenery under parents that hold still, each asked for its world
// place and tested against two points that move every frame (a camera and
// what it looks at), as the sight-line fading does.
static void BM_WorldQueriesUnderStillParents(benchmark::State& state) {
  HeadlessDriver driver(Options());
  World& world = driver.GetWorld();
  Transform* parent = nullptr;
  // Four nested levels, each turned 10 degrees, leave the pieces under a combined turn of 40
  // degrees, so their world place depends on the whole chain.
  for (int depth = 0; depth < 4; ++depth) {
    GameObject* level = world.CreateGameObject("level" + std::to_string(depth), parent);
    level->GetTransform().SetLocalPosition({0.5f, 0.0f, 10.0f});
    level->GetTransform().SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
    parent = &level->GetTransform();
  }
  std::vector<Transform*> pieces;
  for (int i = 0; i < 200; ++i) {
    GameObject* piece = world.CreateGameObject("piece" + std::to_string(i), parent);
    piece->GetTransform().SetLocalPosition({static_cast<float>(i % 5), 0.0f, static_cast<float>(i)});
    pieces.push_back(&piece->GetTransform());
  }
  float t = 0.0f;
  Vector3 sum(0.0f);
  for (auto _ : state) {
    // Only the query points change between iterations; no transform is touched inside the loop.
    t += 0.01f;
    const Vector3 from(0.0f, 5.0f, t), to(0.0f, 1.0f, t + 8.0f);
    for (const Transform* piece : pieces)
      sum += piece->InverseTransformPoint(from) + piece->InverseTransformPoint(to) + piece->Position();
  }
  benchmark::DoNotOptimize(sum);
  // One item is one piece, which stands for three queries: two inverse transforms and a position.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pieces.size()));
}
BENCHMARK(BM_WorldQueriesUnderStillParents)->Unit(benchmark::kMicrosecond);
