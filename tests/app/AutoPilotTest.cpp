// The bot in-process, over the publisher root and its test ad network.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AutoPilot.h"
#include "CommandLine.h"
#include "Session.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppData.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// An event that was never logged has no entry and counts as 0, so callers can compare the count
// without first checking that the name exists.
int EventCount(const SessionData& session, const std::string& name) {
  for (const auto& [event, count] : session.events)
    if (event == name) return count;
  return 0;
}

class AutoPilotTest : public ::testing::Test {
protected:
  // Points the configuration directory into the test's own folder and clears the three settings
  // variables, so the services.json written by the test is not mixed with settings from the
  // machine.
  void SetUp() override {
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // after the setenv below.
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) m_OldConfigHome = home;
    setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
    for (const char* variable :
         {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
      unsetenv(variable);
  }
  void TearDown() override {
    // A variable that was unset before the test is unset again, not left as an empty string.
    if (m_OldConfigHome)
      setenv("XDG_CONFIG_HOME", m_OldConfigHome->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  testing_support::TempDir m_Dir;
  std::optional<std::string> m_OldConfigHome;
};

// Interstitials after every level, each up for three seconds: the bot, which
// taps the continue and play buttons every half second or so, must not tap
// the ad covering them.
TEST_F(AutoPilotTest, TheBotWaitsForAFullScreenAdToCloseInsteadOfTappingIt) {
  const nlohmann::json settings = {{"sdk_key", "TEST_" + std::string(76, 'k') + "-key_"},
                                   {"test_ads", {{"loadLatency", 0.05}, {"initLatency", 0.0}, {"adDuration", 3.0}}}};
  // Written before the driver and the game are created, so the settings are in place whenever the
  // services read them.
  m_Dir.Write("config/straddle/services.json", settings.dump());
  HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT, .storeFile = m_Dir / "save.db"});
  CommandLine line;
  line.level = 2;
  ASSERT_TRUE(StartGame(driver.GetApp(), line));
  driver.Step(2);
  ASSERT_NE(QLManager::instance, nullptr);
  ASSERT_NE(QLManager::instance->adsManager, nullptr);
  // Can only be set once StartGame and the first frames have created the manager, hence the two
  // checks above.
  QLManager::instance->adsManager->delayInterstitialOverride = 0.0f;

  AutoPilot pilot(driver, false, nullptr);
  ASSERT_EQ(pilot.Play(5, 60L * 60L * 15L), 5);
  const SessionData& session = QLManager::instance->analyticsManager->GetSession();
  // At least one ad must have been shown, or the zero clicks below would prove nothing.
  EXPECT_GE(EventCount(session, "interstitial_show"), 1);
  EXPECT_EQ(EventCount(session, "interstitial_click"), 0);
}

}  // namespace
