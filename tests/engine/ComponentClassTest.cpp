// Components found by class without dynamic_cast in the frame: bases,
// interfaces behind another base, and the World's per-class lists as
// components come and go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"

using namespace engine;

namespace {

class Sized {
public:
  virtual ~Sized() = default;
  virtual int Size() const = 0;
};

class Part : public Component {
public:
  std::string m_Label;
};

// The interface sits behind Part: its pointer is not the component's.
class SizedPart : public Part, public Sized {
public:
  int Size() const override { return 7; }
};

class Other : public Component {};

// Counts its frames; a class derived from it inherits the count.
class Ticker : public Component {
public:
  int m_Updates = 0;
  int m_LateUpdates = 0;
  void Update() override { ++m_Updates; }
  void LateUpdate() override { ++m_LateUpdates; }
};
class QuietTicker : public Ticker {};

class ComponentClassTest : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  World& world() { return m_Driver.GetWorld(); }

  template <class T>
  T* Add(const std::string& label) {
    T* t = world().CreateGameObject(label)->AddComponent<T>();
    if constexpr (std::is_base_of_v<Part, T>) t->m_Label = label;
    return t;
  }
  std::vector<std::string> PartLabels() {
    std::vector<std::string> labels;
    world().ForEachObjectOfType<Part>([&](Part& part) { labels.push_back(part.m_Label); });
    return labels;
  }
};

TEST_F(ComponentClassTest, LookupsFindTheClassItsBasesAndInterfacesBehindOtherBases) {
  SizedPart* sized = Add<SizedPart>("sized");
  GameObject& object = sized->GetGameObject();
  object.AddComponent<Other>();
  // Asked twice: the second answer comes from the kept offset.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(object.GetComponent<SizedPart>(), sized);
    EXPECT_EQ(object.GetComponent<Part>(), sized);
    Sized* face = object.GetComponent<Sized>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, static_cast<Sized*>(sized));
    EXPECT_EQ(face->Size(), 7);
    EXPECT_EQ(object.GetComponent<Ticker>(), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Sized>(), static_cast<Sized*>(sized));
  }
  EXPECT_FALSE(object.GetComponent<Other>()->Is<Part>());
}

TEST_F(ComponentClassTest, ClassListsFollowComponentsAddedAndDestroyedAfterTheFirstQuestion) {
  Add<Part>("a");
  EXPECT_EQ(PartLabels(), (std::vector<std::string>{"a"}));  // the list is made here
  Add<SizedPart>("b");
  Add<Other>("x");
  Part* c = Add<Part>("c");
  EXPECT_EQ(PartLabels(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(world().CountObjectsOfType<Part>(), 3);

  world().Destroy(&c->GetGameObject());
  m_Driver.Step();
  EXPECT_EQ(PartLabels(), (std::vector<std::string>{"a", "b"}));
  // Inactive objects are skipped, not forgotten.
  Part* a = world().FindObjectOfType<Part>();
  a->GetGameObject().SetActive(false);
  EXPECT_EQ(world().FindObjectOfType<Part>()->m_Label, "b");
  EXPECT_EQ(world().FindObjectsOfType<Sized>().size(), 1u);
  a->GetGameObject().SetActive(true);
  EXPECT_EQ(PartLabels(), (std::vector<std::string>{"a", "b"}));
}

// A class's lists are worked out once; lists made after its first component still take its next ones.
TEST_F(ComponentClassTest, AClassSeenBeforeAListWasMadeJoinsItWithItsNextComponents) {
  Add<SizedPart>("early");
  EXPECT_EQ(world().CountObjectsOfType<Sized>(), 1);
  Add<SizedPart>("late");
  Add<Other>("other");
  EXPECT_EQ(world().CountObjectsOfType<Part>(), 2);
  Add<SizedPart>("last");
  EXPECT_EQ(world().CountObjectsOfType<Sized>(), 3);
  EXPECT_EQ(PartLabels(), (std::vector<std::string>{"early", "late", "last"}));
  EXPECT_EQ(world().CountObjectsOfType<Other>(), 1);
}

TEST_F(ComponentClassTest, AVisitThatAddsAComponentOfTheClassSeesItInTheSamePass) {
  Add<Part>("first");
  std::vector<std::string> seen;
  world().ForEachObjectOfType<Part>([&](Part& part) {
    seen.push_back(part.m_Label);
    if (seen.size() == 1) Add<Part>("added");
    // A list of another class made mid-visit leaves this one intact.
    world().CountObjectsOfType<Other>();
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ComponentClassTest, InheritedFrameStepsRunAndClassesWithoutThemDoNotStopOthers) {
  Ticker* ticker = Add<Ticker>("ticker");
  QuietTicker* derived = Add<QuietTicker>("derived");
  Add<Other>("other");  // no frame steps: leaves the frame lists
  m_Driver.Step(3);
  EXPECT_EQ(ticker->m_Updates, 3);
  EXPECT_EQ(ticker->m_LateUpdates, 3);
  EXPECT_EQ(derived->m_Updates, 3);
  EXPECT_EQ(derived->m_LateUpdates, 3);
  // Added after the lists shrank: still stepped from its first frame.
  QuietTicker* late = Add<QuietTicker>("late");
  m_Driver.Step(2);
  EXPECT_EQ(late->m_Updates, 2);
  EXPECT_EQ(ticker->m_Updates, 5);
}

}  // namespace
