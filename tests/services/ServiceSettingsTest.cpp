// The install's settings file read as a careless edit may leave it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "services/ServiceSettings.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// XDG_CONFIG_HOME points into a temporary folder while a test runs, and the three service
// variables are cleared, so settings from the machine running the tests do not reach Load().
class ServiceSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_Old = old;
    setenv("XDG_CONFIG_HOME", m_Dir.Path().c_str(), 1);
    for (const char* name :
         {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
      unsetenv(name);
  }
  void TearDown() override {
    // A variable that was unset and one that was set to nothing both leave m_Old empty, and both
    // end up unset.
    if (m_Old.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", m_Old.c_str(), 1);
    }
  }
  void Write(const std::string& text) { m_Dir.Write(std::string("straddle/") + ServiceSettings::c_FileName, text); }

  testing_support::TempDir m_Dir;
  std::string m_Old;
};

TEST_F(ServiceSettingsTest, ValuesOfTheWrongKindAreSaidAndSkippedTheOthersKept) {
  Write(R"({"sdk_key": 5, "data_privacy_url": "https://example.org/privacy", "api_base_url": [1], "test_ads": 3})");
  engine::LogCapture log;
  const ServiceSettings settings = ServiceSettings::Load();
  EXPECT_EQ(settings.dataPrivacyUrl, "https://example.org/privacy");
  EXPECT_TRUE(settings.sdkKey.empty());
  EXPECT_TRUE(settings.apiBaseUrl.empty());
  EXPECT_TRUE(settings.testAds.empty());
  // One line for each field of the wrong kind: 5, [1] and 3. The valid privacy address adds none.
  EXPECT_EQ(log.Lines().size(), 3u);
  for (const char* field : {"field 'sdk_key'", "field 'api_base_url'", "field 'test_ads'"})
    EXPECT_TRUE(log.Contains(field)) << field;
}

TEST_F(ServiceSettingsTest, AFileNestedPastTheBoundIsIgnoredWithOneLine) {
  // The brackets are balanced, so the text is well-formed JSON and its depth of 100000 is the only
  // reason to refuse it.
  Write(R"({"test_ads": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  engine::LogCapture log;
  const ServiceSettings settings = ServiceSettings::Load();
  EXPECT_TRUE(settings.testAds.empty());
  EXPECT_EQ(log.Count("is not a JSON object; it is ignored"), 1);
}

}  // namespace
