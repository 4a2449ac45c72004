// Saved progress against a real store file.

#include <gtest/gtest.h>

#include <limits>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/SaveManager.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

class SaveManagerTest : public ::testing::Test {
protected:
  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;

  // Opens the same file again on each call, which stands for restarting the game. The old driver
  // is reset first, since make_unique alone would build the new one while the old still had the
  // store open. References from an earlier call are invalid afterwards.
  SaveManager& Open(Platform platform = Platform::HEADLESS) {
    m_Driver.reset();
    m_Driver = std::make_unique<HeadlessDriver>(
        HeadlessOptions{.storeFile = m_Dir / "save.db", .platform = platform, .loadBuildScenes = false});
    return *m_Driver->GetWorld().CreateGameObject("Save")->AddComponent<SaveManager>();
  }
  // Reads and writes raw keys behind the manager's back. Valid until the next Open.
  KeyValueStore& store() { return m_Driver->GetApp().Store(); }
};

TEST_F(SaveManagerTest, AFreshInstallReadsTheDefaults) {
  SaveManager& save = Open();
  EXPECT_EQ(save.GetLevel(), 1);
  EXPECT_EQ(save.GetCurrency(), 0);
  EXPECT_TRUE(save.IsSoundEnabled());
  EXPECT_TRUE(save.IsVibrationEnabled());
  EXPECT_FALSE(save.TutoDone());
  EXPECT_EQ(save.GetLastPattern(), "");
  // The marker shows that a missing skin leaves the output argument alone; the -5 below does the
  // same for bonuses.
  std::string skin = "untouched";
  EXPECT_FALSE(save.GetCurrentSkin(skin));
  EXPECT_EQ(skin, "untouched");
  for (int category = 0; category < 3; ++category) EXPECT_EQ(save.GetSkinStep(category), 0);
  for (const char* key : {"SecondLife", "GoldenCharacter", "Clones", "BigShoes", "Magnet", "SafeStart", "SpiderMan"}) {
    int remaining = -5;
    EXPECT_FALSE(save.IsBonusActive(key, remaining)) << key;
    EXPECT_EQ(remaining, -5) << key;
  }
}

// A save may hold any int: counting on from a limit stays at it rather than wrapping around.
TEST_F(SaveManagerTest, CountsStopAtTheLimitsOfAnInt) {
  constexpr int c_Max = std::numeric_limits<int>::max();
  constexpr int c_Min = std::numeric_limits<int>::min();
  SaveManager& save = Open();
  // LevelUp only counts one step at a time, so the limit is written straight to the store.
  store().SetInt(SaveManager::c_LevelSaveKey, c_Max);
  save.LevelUp();
  EXPECT_EQ(save.GetLevel(), c_Max);
  save.SetCurrency(c_Max);
  save.AddCurrency(1);
  EXPECT_EQ(save.GetCurrency(), c_Max);
  save.SetCurrency(c_Min);
  save.AddCurrency(-1);
  EXPECT_EQ(save.GetCurrency(), c_Min);
  // Skin steps are kept under the prefix, an underscore and the category number.
  store().SetInt(std::string(SaveManager::c_SkinStep) + "_1", c_Max);
  save.AddSkinStep(1);
  EXPECT_EQ(save.GetSkinStep(1), c_Max);
  save.ActivateBonus("Magnet", c_Min);
  save.DecrementBonus("Magnet");
  EXPECT_EQ(store().GetInt("Magnet"), c_Min);
}

TEST_F(SaveManagerTest, ProgressIsWrittenUnderItsKeysAndSurvivesARestart) {
  SaveManager& save = Open();
  save.LevelUp();
  save.SetCurrency(-20);  // no lower bound
  save.AddCurrency(50);
  save.SetCurrentSkin("Robot");
  save.SetLastPattern("Beginner");
  save.SetSoundEnabled(false);
  save.SetTutoDone();
  save.AddSkinStep(2);
  save.AddSkinStep(2);
  // Ends the frame before the restart.
  m_Driver->Step();

  SaveManager& again = Open();
  EXPECT_EQ(store().GetInt("Level"), 2);
  EXPECT_EQ(again.GetCurrency(), 30);
  std::string skin;
  EXPECT_TRUE(again.GetCurrentSkin(skin));
  EXPECT_EQ(skin, "Robot");
  EXPECT_EQ(again.GetLastPattern(), "Beginner");
  EXPECT_FALSE(again.IsSoundEnabled());
  // The fallback of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(store().GetInt("Sound", -1), 0);
  EXPECT_TRUE(again.TutoDone());
  EXPECT_EQ(store().GetInt("SkinStep_2"), 2);
  EXPECT_FALSE(store().HasKey("SkinStep_0"));
}

TEST_F(SaveManagerTest, TheDebugOverrideReadsItsLevelButLevelUpStillWrites) {
  SaveManager& save = Open();
  save.m_OverrideLevelIndex = true;
  save.m_DebugLevelIndex = 7;
  EXPECT_EQ(save.GetLevel(), 7);
  save.LevelUp();
  // LevelUp counts on from what GetLevel returns: the overridden 7 becomes 8, where the stored
  // progress would have given 2.
  EXPECT_EQ(store().GetInt("Level"), 8);
  EXPECT_EQ(save.GetLevel(), 7);
  save.m_OverrideLevelIndex = false;
  store().SetInt("Level", 0);
  EXPECT_EQ(save.GetLevel(), 0);  // stored as given
}

TEST_F(SaveManagerTest, VibrationIsOffOnAndroidWhateverIsStored) {
  struct Case {
    Platform platform;
    bool stored;
    bool expected;
  };
  for (Case c : {Case{Platform::ANDROID, true, false}, Case{Platform::ANDROID, false, false},
                 Case{Platform::IOS, true, true}, Case{Platform::DESKTOP, false, false}}) {
    // Every case reopens the same file, so the previous case's value is still there until the next
    // line replaces it.
    SaveManager& save = Open(c.platform);
    save.SetVibrationEnabled(c.stored);
    EXPECT_EQ(save.IsVibrationEnabled(), c.expected) << static_cast<int>(c.platform) << " " << c.stored;
    // The choice is stored even where it has no effect.
    EXPECT_EQ(store().GetInt("Vibration", -1), c.stored ? 1 : 0);
  }
}

TEST_F(SaveManagerTest, BonusesCountDownToAnInactiveZeroAndAbsentOnesStayAbsent) {
  SaveManager& save = Open();
  save.ActivateBonus("Magnet", 1);
  int remaining = 0;
  EXPECT_TRUE(save.IsBonusActive("Magnet", remaining));
  EXPECT_EQ(remaining, 1);
  save.DecrementBonus("Magnet");
  EXPECT_FALSE(save.IsBonusActive("Magnet", remaining));
  // A key that exists with 0 is inactive but still fills in the output, unlike an absent key,
  // which leaves it untouched.
  EXPECT_EQ(remaining, 0);
  EXPECT_TRUE(store().HasKey("Magnet"));
  save.DecrementBonus("Clones");
  EXPECT_FALSE(store().HasKey("Clones"));
}

TEST_F(SaveManagerTest, AWriteSurvivesAKilledProcessOnceItsFrameEnded) {
  std::filesystem::path file = m_Dir / "save.db";
  // The parent has no driver open at this point, so the child opens the store on its own.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    HeadlessDriver driver({.storeFile = file, .loadBuildScenes = false});
    SaveManager* save = driver.GetWorld().CreateGameObject("Save")->AddComponent<SaveManager>();
    save->SetCurrency(1234);
    save->LevelUp();
    driver.Step();
    // SIGKILL can't be caught, so no destructor or exit handler gets to save anything: only what
    // was written by the end of the frame remains.
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  // The child must be gone before the parent opens the same file.
  waitpid(child, &status, 0);
  // Proves that the child reached the kill; an early exit would make the checks below meaningless.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  SaveManager& save = Open();
  EXPECT_EQ(save.GetCurrency(), 1234);
  EXPECT_EQ(save.GetLevel(), 2);
}

TEST_F(SaveManagerTest, ACorruptSaveIsSetAsideAndTheGameStartsFresh) {
  m_Dir.Write("save.db", std::string(4096, '\x7f'));
  // Capturing starts before Open, because the message is logged while the store is being opened.
  LogCapture log;
  SaveManager& save = Open();
  EXPECT_EQ(save.GetLevel(), 1);
  save.SetCurrency(5);
  m_Driver->Step();
  EXPECT_TRUE(std::filesystem::exists(m_Dir / "save.db.corrupt-1"));
  EXPECT_EQ(log.Count("save.db.corrupt-1"), 1);
  // A second restart shows that the replacement file is itself readable.
  EXPECT_EQ(Open().GetCurrency(), 5);
}

}  // namespace
