// The component lifecycle and the frame order the whole game relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Image.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

// Call log shared by the components below and by the lambdas in the tests. Comparing the whole
// list checks what ran, how often and in which order.
std::vector<std::string> g_Calls;

// Logs each callback as tag plus name. On an active object in a running world Awake and OnEnable
// run inside AddComponent, so they log the default "r" even when the caller sets a tag on the
// returned pointer straight after.
class Recorder : public Component {
public:
  std::string m_Tag = "r";
  void Awake() override { g_Calls.push_back(m_Tag + ".Awake"); }
  void OnEnable() override { g_Calls.push_back(m_Tag + ".OnEnable"); }
  void Start() override {
    g_Calls.push_back(m_Tag + ".Start");
    StartRoutine(Steps());
  }
  void Update() override { g_Calls.push_back(m_Tag + ".Update"); }
  void LateUpdate() override { g_Calls.push_back(m_Tag + ".LateUpdate"); }
  void OnDisable() override { g_Calls.push_back(m_Tag + ".OnDisable"); }
  void OnDestroy() override { g_Calls.push_back(m_Tag + ".OnDestroy"); }
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    g_Calls.push_back(m_Tag + ".TriggerEnter");
  }

  // Suspends before its first entry, so the frame that runs Start shows no Routine call; the first
  // one comes a frame later, between Update and LateUpdate.
  Routine Steps() {
    for (;;) {
      co_await NextFrame{};
      g_Calls.push_back(m_Tag + ".Routine");
    }
  }
};

// Adds a Recorder to its own object during its first update.
class Spawner : public Component {
public:
  bool m_Spawned = false;
  void Update() override {
    if (m_Spawned) return;
    // Set before the component is added, so that one Recorder is added however many frames run.
    m_Spawned = true;
    GetGameObject().AddComponent<Recorder>()->m_Tag = "late";
  }
};

// Destroys its own object from its update once armed.
class Doomed : public Component {
public:
  bool m_Armed = false;
  void Update() override {
    // Destroy only queues the object, so it is still valid when this call returns and for the rest
    // of the frame.
    if (m_Armed) GetGameObject().GetWorld().Destroy(&GetGameObject());
  }
  void OnDestroy() override { g_Calls.push_back("doomed.OnDestroy"); }
};

// Gives each test its own headless world with no scenes loaded, so object counts and call logs
// start from nothing.
class LifecycleTest : public ::testing::Test {
protected:
  // The log is global and outlives each test's world, so entries from an earlier test must be
  // dropped here.
  void SetUp() override { g_Calls.clear(); }
  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  World& world() { return m_Driver.GetWorld(); }
};

TEST_F(LifecycleTest, CreationRunsInsideTheCallAndStartWaitsForTheFirstFrame) {
  GameObject* object = world().CreateGameObject("A");
  object->AddComponent<Recorder>();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  m_Driver.Step();
  // Start comes first within the same frame as the first Update, not a frame ahead of it.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, EachFrameRunsUpdatesThenRoutinesThenLateUpdates) {
  world().CreateGameObject("A")->AddComponent<Recorder>();
  m_Driver.Step();
  // The first frame holds Start and no routine entry; clearing here leaves a repeating frame to
  // compare.
  g_Calls.clear();
  m_Driver.Step();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Update", "r.Routine", "r.LateUpdate"}));
}

// One frame with something for every step: a component to start, a trigger
// contact, a click, updates, a routine, late updates and a destruction.
TEST_F(LifecycleTest, AFrameRunsStartsPhysicsUIUpdatesRoutinesLateUpdatesThenDestruction) {
  GameObject* body = world().CreateGameObject("Body");
  body->AddComponent<Recorder>();
  auto* trigger = body->AddComponent<SphereCollider>();
  trigger->SetTrigger(true);
  trigger->SetRadius(0.5f);
  GameObject* pickup = world().CreateGameObject("Pickup");
  // The spheres have radius 0.5 each, so they touch within a distance of 1. The pickup stands
  // apart until the body is moved onto it in the measured frame.
  pickup->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  pickup->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Doomed* doomed = world().CreateGameObject("Doomed")->AddComponent<Doomed>();

  GameObject& canvas = world().CreateGameObject("Canvas")->AddComponent<Canvas>()->GetGameObject();
  GameObject* buttonObject = world().CreateGameObject("Button", &canvas.GetTransform());
  buttonObject->AddComponent<Widget>()->SetSizeDelta({200.0f, 100.0f});
  buttonObject->AddComponent<Image>();
  buttonObject->AddComponent<Button>()->onClick.Add(this, [] { g_Calls.push_back("ui.Click"); });
  // The press and the release use this same point, so together they make a click on the button.
  const Vector2 onButton = Widget::FrameOf(*buttonObject).ScreenRect().Center();

  // Two frames of preparation: the first uses up the Start calls of the existing components, the
  // second delivers the press. The measured frame then has only the release left to handle.
  m_Driver.Step();
  m_Driver.PointerDown(onButton);
  m_Driver.Step();

  world().CreateGameObject("New")->AddComponent<Recorder>()->m_Tag = "new";
  // Clearing after the new Recorder is added drops its Awake and OnEnable, which ran inside
  // AddComponent, and leaves its Start for the measured frame.
  g_Calls.clear();
  body->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  m_Driver.PointerUp(onButton);
  doomed->m_Armed = true;
  m_Driver.Step();
  // Within one step, components run in creation order: "r" before "new". The new component has no
  // Routine entry because its routine only started in this frame.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"new.Start", "r.TriggerEnter", "ui.Click", "r.Update", "new.Update",
                                               "r.Routine", "r.LateUpdate", "new.LateUpdate", "doomed.OnDestroy"}));
}

TEST_F(LifecycleTest, AGroupRunsEveryCreationStepBeforeAnyFirstRunStep) {
  // While a scene is being built, Awake is held back until the builder returns. That is why
  // "built" comes first and why the tags set after AddComponent already show in the Awake entries,
  // unlike for objects created directly.
  world().RegisterScene("Two", [](World& world) {
    world.CreateGameObject("A")->AddComponent<Recorder>()->m_Tag = "a";
    world.CreateGameObject("B")->AddComponent<Recorder>()->m_Tag = "b";
    g_Calls.push_back("built");
  });
  ASSERT_TRUE(m_Driver.LoadScene("Two"));
  m_Driver.Step();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                               "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringTheUpdatesStartsNextFrame) {
  world().CreateGameObject("S")->AddComponent<Spawner>();
  // The new component gets no Start, Update or LateUpdate in the frame that adds it, even though
  // LateUpdate had not run yet.
  m_Driver.Step();
  // Awake ran inside AddComponent, before the spawner could tag it.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  m_Driver.Step();
  EXPECT_EQ(g_Calls,
            (std::vector<std::string>{"r.Awake", "r.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, AnInactiveObjectWakesOnItsFirstActivation) {
  GameObject* object = world().CreateGameObject("A");
  // Deactivating before the component is added is what holds back Awake; on an active object it
  // would run inside AddComponent.
  object->SetActive(false);
  object->AddComponent<Recorder>();
  m_Driver.Step();
  EXPECT_TRUE(g_Calls.empty());
  object->SetActive(true);
  // Activation wakes the component inside the call, with no frame in between.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  object->SetActive(false);
  EXPECT_EQ(g_Calls.back(), "r.OnDisable");
}

TEST_F(LifecycleTest, AParentsActivityReachesItsChildren) {
  GameObject* parent = world().CreateGameObject("P");
  GameObject* child = world().CreateGameObject("C", &parent->GetTransform());
  child->AddComponent<Recorder>();
  m_Driver.Step();
  g_Calls.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own flag is untouched by its parent. Only the combined state changes, and that is
  // what decides whether its components run.
  EXPECT_TRUE(child->ActiveSelf());
  m_Driver.Step();
  // One OnDisable, sent when the parent was switched off, and nothing from the frame after it.
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoFrames) {
  Recorder* r = world().CreateGameObject("A")->AddComponent<Recorder>();
  // Awake and OnEnable have already run by now, so disabling adds OnDisable but cannot take them
  // back. Start is still owed.
  r->SetEnabled(false);
  m_Driver.Step(2);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  r->SetEnabled(true);
  m_Driver.Step();
  EXPECT_EQ(g_Calls.back(), "r.LateUpdate");
}

TEST_F(LifecycleTest, ComponentsEnabledFramesLaterEachStartOnceWhenEnabled) {
  Recorder* a = world().CreateGameObject("A")->AddComponent<Recorder>();
  Recorder* b = world().CreateGameObject("B")->AddComponent<Recorder>();
  a->m_Tag = "a";
  b->m_Tag = "b";
  a->SetEnabled(false);
  b->SetEnabled(false);
  m_Driver.Step(3);  // both wait for their first frame across several frames
  // Enabled in the reverse of creation order, so a must keep waiting while b leaves the group of
  // components not yet started.
  b->SetEnabled(true);
  m_Driver.Step(2);
  a->SetEnabled(true);
  m_Driver.Step();
  auto count = [](const char* call) { return std::count(g_Calls.begin(), g_Calls.end(), std::string(call)); };
  // b runs in the two frames before a is enabled and in the one after, giving 3 updates; a runs
  // only in the last, giving 1. Each still starts exactly once.
  EXPECT_EQ(count("b.Start"), 1);
  EXPECT_EQ(count("b.Update"), 3);
  EXPECT_EQ(count("a.Start"), 1);
  EXPECT_EQ(count("a.Update"), 1);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
  GameObject* a = world().CreateGameObject("A");
  Recorder* r = a->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  m_Driver.Step();
  // Asked for between frames, the destruction waits for the end of the next one, so the reference
  // stays alive until that step has run.
  world().Destroy(a);
  EXPECT_TRUE(ref.IsAlive());
  m_Driver.Step();
  EXPECT_FALSE(ref.IsAlive());
  // A reference to a destroyed object yields null rather than a stale pointer.
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(g_Calls.back(), "r.OnDestroy");

  GameObject* b = world().CreateGameObject("B");
  Ref<GameObject> bRef(b);
  world().DestroyImmediate(b);
  EXPECT_FALSE(bRef.IsAlive());
  // Destroyed at once, the object can no longer be found by name, with no step needed.
  EXPECT_EQ(world().Find("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  GameObject* parent = world().CreateGameObject("P");
  Ref<GameObject> child(world().CreateGameObject("C", &parent->GetTransform()));
  world().DestroyImmediate(parent);
  EXPECT_FALSE(child.IsAlive());
  // The child went with its parent and was never destroyed by itself; after a frame the world
  // holds no objects at all.
  m_Driver.Step();
  EXPECT_EQ(world().ObjectCount(), 0);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveLiveObjectsInCreationOrder) {
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  Recorder* ra = a->AddComponent<Recorder>();
  Recorder* rb = b->AddComponent<Recorder>();
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), ra);
  EXPECT_EQ(world().CountObjectsOfType<Recorder>(), 2);
  a->SetActive(false);
  // A still exists but is inactive, so the search passes over it and returns the next one created.
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), rb);
  world().DestroyImmediate(b);
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
  // Zero although A's Recorder is still there: the count follows the same rule as the search and
  // leaves out inactive objects.
  EXPECT_EQ(world().CountObjectsOfType<Recorder>(), 0);
}

TEST_F(LifecycleTest, ASceneLoadTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  world().RegisterScene("Empty", [](World&) {});
  world().RegisterScene("Level", [](World& world) { world.CreateGameObject("Fresh"); });
  // The position in this list is the build index, so LoadScene(1) below means "Level".
  world().SetBuildOrder({"Empty", "Level"});
  GameObject* kept = world().CreateGameObject("Kept");
  world().DontDestroyOnLoad(kept);
  Ref<GameObject> dropped(world().CreateGameObject("Dropped"));

  world().LoadScene(1);
  // The request alone changes nothing: the old objects live on and the new ones do not exist until
  // the step ends.
  EXPECT_TRUE(dropped.IsAlive());
  EXPECT_EQ(world().Find("Fresh"), nullptr);
  m_Driver.Step();
  EXPECT_FALSE(dropped.IsAlive());
  EXPECT_NE(world().Find("Fresh"), nullptr);
  EXPECT_NE(world().Find("Kept"), nullptr);
  EXPECT_EQ(world().ActiveSceneName(), "Level");
  EXPECT_EQ(world().ActiveSceneIndex(), 1);
}

// Destroys another object and one of its components from its own destruction step.
class Janitor : public Component {
public:
  GameObject* m_Other = nullptr;
  // Runs while the scene is being torn down, so both requests arrive in the middle of that work.
  // m_Other is a plain pointer, so the other object must still exist at this point.
  void OnDestroy() override {
    World& world = GetGameObject().GetWorld();
    world.Destroy(m_Other->GetComponent<Recorder>());
    world.Destroy(m_Other);
  }
};

TEST_F(LifecycleTest, DestructionsAskedForDuringASceneLoadsTeardownHitNothingOfTheNextScene) {
  // The teardown frees what it asked to destroy later: a queue still holding
  // it would destroy whatever the next scene allocates in its place.
  constexpr int c_Fresh = 64;
  // Sixty-four objects, each with a component, give an address freed by the teardown many chances
  // to be used again.
  world().RegisterScene("Level", [](World& world) {
    for (int i = 0; i < c_Fresh; ++i) world.CreateGameObject("Fresh")->AddComponent<Recorder>()->m_Tag = "fresh";
  });
  auto* janitor = world().CreateGameObject("Janitor")->AddComponent<Janitor>();
  janitor->m_Other = world().CreateGameObject("Other");
  janitor->m_Other->AddComponent<Recorder>();
  m_Driver.Step();

  world().LoadScene("Level");
  // The first step performs the load; the two after it would carry out any request left over from
  // the teardown.
  m_Driver.Step(3);
  EXPECT_EQ(world().ObjectCount(), c_Fresh);
  EXPECT_EQ(world().CountObjectsOfType<Recorder>(), c_Fresh);
  // The object and component counts alone would not show a callback sent to the wrong object, so
  // the log is checked too.
  EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "fresh.OnDestroy"), 0);
}

TEST_F(LifecycleTest, AnUnknownSceneIsReportedAndNothingChanges) {
  LogCapture log;
  world().CreateGameObject("Stay");
  // The scene is neither registered by name nor listed under build index 7. Each request must log
  // once and leave the current scene standing.
  world().LoadScene("Nowhere");
  world().LoadScene(7);
  m_Driver.Step();
  EXPECT_NE(world().Find("Stay"), nullptr);
  EXPECT_EQ(log.Count("Nowhere"), 1);
  EXPECT_EQ(log.Count("build index 7"), 1);
}

TEST_F(LifecycleTest, TransformsComposeThroughTheHierarchy) {
  GameObject* parent = world().CreateGameObject("P");
  GameObject* child = world().CreateGameObject("C", &parent->GetTransform());
  Transform& p = parent->GetTransform();
  Transform& c = child->GetTransform();
  p.SetPosition({10, 0, 0});
  p.SetEulerAngles({0, 90, 0});
  c.SetLocalPosition({0, 0, 1});
  // +z of a parent turned 90 degrees about y is world +x.
  EXPECT_NEAR(c.Position().x, 11.0f, 1e-5f);
  EXPECT_NEAR(c.Position().z, 0.0f, 1e-5f);
  // World z 5 lies to the side of the turned parent: its local x axis points along world -z, so
  // the child's local x is -5.
  c.SetPosition({10, 0, 5});
  EXPECT_NEAR(c.LocalPosition().x, -5.0f, 1e-5f);
  // With true the child keeps its world pose when detached, so its position stays and the 90
  // degrees it took from the parent become its own.
  c.SetParent(nullptr, true);
  EXPECT_NEAR(c.Position().z, 5.0f, 1e-5f);
  EXPECT_NEAR(c.EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(p.ChildCount(), 0);
}

TEST_F(LifecycleTest, ChildrenAreFoundByIndexNameAndPath) {
  GameObject* root = world().CreateGameObject("Root");
  GameObject* body = world().CreateGameObject("Body", &root->GetTransform());
  GameObject* foot = world().CreateGameObject("Foot_R", &body->GetTransform());
  Transform& r = root->GetTransform();
  EXPECT_EQ(r.GetChild(0), &body->GetTransform());
  // An index past the last child gives null rather than an error.
  EXPECT_EQ(r.GetChild(1), nullptr);
  EXPECT_EQ(r.Find("Body/Foot_R"), &foot->GetTransform());
  // A bare name is looked up among direct children only; a grandchild needs its full path.
  EXPECT_EQ(r.Find("Foot_R"), nullptr);
  // The path leaves out the starting transform, so it can be handed back to Find on that same
  // transform.
  EXPECT_EQ(foot->GetTransform().PathFrom(&r), "Body/Foot_R");
  // A parent cannot become its own descendant's child.
  r.SetParent(&foot->GetTransform());
  EXPECT_EQ(r.Parent(), nullptr);
}

}  // namespace
