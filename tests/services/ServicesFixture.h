#pragma once
// ServicesFixture: a headless app with the publisher root made from the real
// root asset, under a configuration a test adjusts, with its own settings
// file (credentials, analytics address, test-ad behaviour) and its own store
// file, which survives Restart() as it survives an app restart.

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessDriver.h"
#include "support/TempDir.h"

namespace straddle {
class AdsManager;
class AnalyticsManager;
class MediationSdk;
class QLDataManager;
class QLManager;
}  // namespace straddle

namespace services_test {

// A well-formed account key that belongs to no account.
extern const std::string c_TestSdkKey;
// Nothing listens there: posts fail at once.
extern const std::string c_DeadBaseUrl;

struct ServicesOptions {
  nlohmann::json config = nlohmann::json::object();    // over the asset's qlConfig
  nlohmann::json settings = nlohmann::json::object();  // over the default settings file
  bool realAssets = false;                             // the whole asset folder (game scenes), not only the root asset
};

class ServicesFixture {
public:
  explicit ServicesFixture(ServicesOptions options = {});
  ~ServicesFixture();

  engine::HeadlessDriver& Driver() { return *m_Driver; }
  straddle::QLManager& Root();
  straddle::AdsManager& Ads();
  straddle::MediationSdk& Sdk();
  straddle::AnalyticsManager& Analytics();
  straddle::QLDataManager& Data();

  // Quits the app (its quit steps run) and starts it again on the same store.
  void Restart();
  // The two halves of Restart, for a test that edits the store file between them.
  void Stop();
  void Start();
  std::filesystem::path StoreFile() const { return m_Dir / "store.db"; }
  // Steps until the SDK has reported it is ready and both full-screen ads are loaded.
  bool StepUntilAdsReady(int maxFrames = 600);
  void WriteSettings(const nlohmann::json& settings);

  const testing_support::TempDir& Dir() const { return m_Dir; }

private:
  ServicesOptions m_Options;
  testing_support::TempDir m_Dir;
  std::unique_ptr<engine::HeadlessDriver> m_Driver;
  std::string m_OldConfigHome;
  bool m_HadConfigHome = false;
};

}  // namespace services_test
