/*
 * Builds a complete app in a temporary folder for each test: settings file, root asset and store
 * file, then the driver and the publisher root. The constructor redirects XDG_CONFIG_HOME and
 * writes the files before Start(), because the app is created on top of them. Stop() and Start()
 * replace the driver but leave the folder alone, so whatever was stored carries over. The
 * accessors dereference live objects and may only be used between Start() and Stop().
 */
#include "ServicesFixture.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/QLBootstrapper.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"

using namespace straddle;

namespace services_test {

const std::string c_TestSdkKey = "TEST_" + std::string(76, 'k') + "-key_";
const std::string c_DeadBaseUrl = "http://127.0.0.1:9/api/v";

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

}  // namespace

ServicesFixture::ServicesFixture(ServicesOptions options) : m_Options(std::move(options)) {
  if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
    m_HadConfigHome = true;
    m_OldConfigHome = home;
  }
  setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
  for (const char* variable :
       {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
    unsetenv(variable);

  nlohmann::json settings = {{"sdk_key", c_TestSdkKey},
                             {"data_privacy_url", "https://privacy.example.test/straddle"},
                             {"api_base_url", c_DeadBaseUrl},
                             {"test_ads", {{"loadLatency", 0.1}, {"initLatency", 0.0}, {"adDuration", 1.0}}}};
  // A merge patch changes nested objects field by field and removes a field given as null. Passing
  // {"test_ads": {"adDuration": 0.5}} keeps loadLatency at 0.1, and {"api_base_url": null} leaves
  // the file without an address.
  settings.merge_patch(m_Options.settings);
  WriteSettings(settings);

  // The options' config is applied to this copied asset only; with realAssets the asset folder is
  // used as it stands and config has no effect.
  if (!m_Options.realAssets) {
    nlohmann::json root = ReadJson(std::filesystem::path(STRADDLE_ASSET_ROOT) / "Services" / "QLManager.json");
    root["components"][0]["qlConfig"].merge_patch(m_Options.config);
    m_Dir.Write("assets/Services/QLManager.json", root.dump(2));
  }
  Start();
}

ServicesFixture::~ServicesFixture() {
  // The driver goes first, so the app's quit steps still run with the temporary configuration
  // folder in place.
  m_Driver.reset();
  if (m_HadConfigHome)
    setenv("XDG_CONFIG_HOME", m_OldConfigHome.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

void ServicesFixture::WriteSettings(const nlohmann::json& settings) {
  m_Dir.Write("config/straddle/services.json", settings.dump(2));
}

void ServicesFixture::Start() {
  engine::HeadlessOptions options;
  options.assetRoot = m_Options.realAssets ? std::filesystem::path(STRADDLE_ASSET_ROOT) : m_Dir / "assets";
  options.storeFile = StoreFile();
  options.loadBuildScenes = false;
  m_Driver = std::make_unique<engine::HeadlessDriver>(options);
  QLBootstrapper::ExecuteQLManager();
}

void ServicesFixture::Stop() { m_Driver.reset(); }

void ServicesFixture::Restart() {
  Stop();
  Start();
}

QLManager& ServicesFixture::Root() { return *QLManager::instance; }
AdsManager& ServicesFixture::Ads() { return *Root().adsManager; }
MediationSdk& ServicesFixture::Sdk() { return *Ads().Sdk(); }
AnalyticsManager& ServicesFixture::Analytics() { return *Root().analyticsManager; }
QLDataManager& ServicesFixture::Data() { return *Root().dataManager; }

bool ServicesFixture::StepUntilAdsReady(int maxFrames) {
  return m_Driver->StepUntil(
      [this] {
        // Sdk() dereferences this pointer, so it has to be tested before the calls that follow.
        return Ads().Sdk() && Sdk().IsInitialized() && Ads().IsRewardBasedVideo() &&
               Sdk().IsInterstitialReady(Root().qlConfig.AndroidInterstitial);
      },
      maxFrames);
}

}  // namespace services_test
