// The scene-wide accessor: one lookup, one warning, never a stale instance.

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/SingletonMB.h"

using namespace straddle;

namespace {

class ProbeManager : public SingletonMB<ProbeManager> {};
// Never added to any object, so its lookup has nothing to find.
class AbsentManager : public SingletonMB<AbsentManager> {};

class SingletonMBTest : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  World& world() { return m_Driver.GetWorld(); }
};

TEST_F(SingletonMBTest, TwoInstancesWarnOnceAndTheFirstStays) {
  ProbeManager* first = world().CreateGameObject("A")->AddComponent<ProbeManager>();
  world().CreateGameObject("B")->AddComponent<ProbeManager>();
  // Capturing starts after both objects exist: the warning comes from the lookup, not from
  // creating the second instance.
  LogCapture log;
  EXPECT_EQ(ProbeManager::Instance(), first);
  // The repeated call returns the same instance and adds no second line to the log.
  EXPECT_EQ(ProbeManager::Instance(), first);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "There is more than one manager of this type in this scene : ProbeManager");
  EXPECT_EQ(log.Lines()[0].level, LogLevel::WARNING);
}

TEST_F(SingletonMBTest, NoInstanceIsNoneAndSilent) {
  LogCapture log;
  EXPECT_EQ(AbsentManager::Instance(), nullptr);
  EXPECT_EQ(AbsentManager::Instance(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonMBTest, AReloadedSceneYieldsItsOwnInstance) {
  world().RegisterScene("Game", [](World& world) { world.CreateGameObject("M")->AddComponent<ProbeManager>(); });
  ASSERT_TRUE(m_Driver.LoadScene("Game"));
  // This lookup matters: it makes the accessor hold the instance that the reload is about to
  // destroy.
  ProbeManager* old = ProbeManager::Instance();
  ASSERT_NE(old, nullptr);
  // The Ref can still be asked about the object once it is gone; the raw pointer must not be
  // followed after the reload.
  Ref<ProbeManager> oldRef(old);
  world().LoadScene("Game");
  m_Driver.Step();
  EXPECT_FALSE(oldRef.IsAlive());
  ProbeManager* fresh = ProbeManager::Instance();
  // The addresses are not compared, since new memory may reuse the old one. Being alive is what
  // tells the fresh instance apart.
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(SingletonMBTest, SetActiveSwitchesTheInstancesObject) {
  ProbeManager* m = world().CreateGameObject("A")->AddComponent<ProbeManager>();
  // No Instance call comes first, so SetActive has to find the instance by itself.
  ProbeManager::SetActive(false);
  EXPECT_FALSE(m->GetGameObject().ActiveSelf());
  // Inactive objects are not found, but the cached instance is still the one.
  EXPECT_EQ(ProbeManager::Instance(), m);
  // Works only through the cached instance, as a new search would skip the inactive object.
  ProbeManager::SetActive(true);
  EXPECT_TRUE(m->GetGameObject().ActiveSelf());
}

TEST_F(SingletonMBTest, QuittingIsRecorded) {
  world().CreateGameObject("A")->AddComponent<ProbeManager>();
  world().Shutdown();
  // The flag is read from the type, so no instance is needed after the shutdown.
  EXPECT_TRUE(ProbeManager::IsQuitting());
}

}  // namespace
