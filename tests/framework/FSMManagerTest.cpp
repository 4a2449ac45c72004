// The phase machine: notify first, set after, no guard.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"

using namespace straddle;

namespace {

using Change = std::pair<GamePhase, GamePhase>;

// A listener that behaves like the game's: added at creation, removed at destruction.
class PhaseListener : public Component {
public:
  // The two lists grow together: entry i of both comes from the same call.
  std::vector<Change> m_Heard;
  std::vector<GamePhase> m_CurrentDuringCall;
  void Awake() override {
    FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase old, GamePhase newValue) {
      m_Heard.push_back({old, newValue});
      // Asking the manager while the notification runs is what reveals whether the phase is set
      // before or after listeners are called.
      m_CurrentDuringCall.push_back(FSMManager::Instance()->CurrentPhase());
    });
  }
  // The event is static and outlives this component; a callback left behind would use a dead this
  // pointer.
  void OnDestroy() override { FSMManager::onGamePhaseChanged.Remove(this); }
};

class FSMManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    world().RegisterScene("Game", [](World& world) {
      world.CreateGameObject("FSM")->AddComponent<FSMManager>();
      world.CreateGameObject("Listener")->AddComponent<PhaseListener>();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Game"));
  }
  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
  World& world() { return m_Driver.GetWorld(); }
  // Looked up on every call because a reload replaces the listener. Don't keep the reference
  // across a scene load.
  PhaseListener& listener() { return *world().FindObjectOfType<PhaseListener>(); }
};

TEST_F(FSMManagerTest, TheFirstFrameAnnouncesTheMenuAsBothPhases) {
  // Loading the scene announces nothing by itself; that waits for the first frame.
  EXPECT_TRUE(listener().m_Heard.empty());
  m_Driver.Step();
  EXPECT_EQ(listener().m_Heard, (std::vector<Change>{{GamePhase::MAIN_MENU, GamePhase::MAIN_MENU}}));
}

TEST_F(FSMManagerTest, ListenersReadTheOldPhaseAndRepeatsNotifyAgain) {
  m_Driver.Step();
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::GAME);
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::GAME);
  fsm.ChangePhase(GamePhase::GAME);
  fsm.ChangePhase(GamePhase::MAIN_MENU);  // any phase may follow any other
  EXPECT_EQ(listener().m_Heard, (std::vector<Change>{{GamePhase::MAIN_MENU, GamePhase::MAIN_MENU},
                                                     {GamePhase::MAIN_MENU, GamePhase::GAME},
                                                     {GamePhase::GAME, GamePhase::GAME},
                                                     {GamePhase::GAME, GamePhase::MAIN_MENU}}));
  // Each entry equals the old phase of the pair at the same index above, the repeated GAME
  // included.
  EXPECT_EQ(listener().m_CurrentDuringCall,
            (std::vector<GamePhase>{GamePhase::MAIN_MENU, GamePhase::MAIN_MENU, GamePhase::GAME, GamePhase::GAME}));
}

TEST_F(FSMManagerTest, AReloadReplacesEveryListenerAndStartsAtTheMenu) {
  m_Driver.Step();
  FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
  world().LoadScene("Game");
  m_Driver.Step();  // the load happens at the end of this frame
  // The old listener has removed itself and the new one has been added; a leftover would make this
  // 2.
  EXPECT_EQ(FSMManager::onGamePhaseChanged.Count(), 1);
  // The new scene needs a frame of its own before it announces the menu.
  m_Driver.Step();
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
  EXPECT_EQ(listener().m_Heard, (std::vector<Change>{{GamePhase::MAIN_MENU, GamePhase::MAIN_MENU}}));
}

TEST_F(FSMManagerTest, AListenerRemovedDuringANotificationIsNotCalledLate) {
  m_Driver.Step();
  int lateCalls = 0;
  // Only the address of this variable matters: it identifies the second listener.
  int owner = 0;
  // Added before the listener it removes, so it runs first and the removal falls in the middle of
  // the notification. The other one was registered when the call began and must still be skipped.
  FSMManager::onGamePhaseChanged.Add(&m_Driver,
                                     [&](GamePhase, GamePhase) { FSMManager::onGamePhaseChanged.Remove(&owner); });
  FSMManager::onGamePhaseChanged.Add(&owner, [&](GamePhase, GamePhase) { ++lateCalls; });
  FSMManager::Instance()->ChangePhase(GamePhase::GAME);
  EXPECT_EQ(lateCalls, 0);
  // The callback captures this test's locals by reference and the event is static, so it must be
  // gone before the test returns.
  FSMManager::onGamePhaseChanged.Remove(&m_Driver);
}

}  // namespace
