// The publisher layer's stored values: the input's first byte picks the
// revenue map or the pending-report queue, the rest is the stored text. The
// publisher root starts on a store an earlier run left it in, runs a second
// of frames (the queue restores and tries to post), and the revenue is read
// and written back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/App.h"
#include "engine/Store.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "services/QLBootstrapper.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  setenv("XDG_CONFIG_HOME", (fuzz_support::ScratchDir() / "config").c_str(), 1);
  setenv(straddle::ServiceSettings::c_ApiBaseVariable, "http://127.0.0.1:9/api/v", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* key = (data[0] & 1) == 0 ? straddle::QLDataManager::KESTRUM_REVENUE : straddle::QLDataManager::PENDING_REPORTS;
  const std::string text(fuzz_support::AsText(data + 1, size - 1));
  const std::filesystem::path dir = fuzz_support::ScratchDir() / "queue";
  std::filesystem::remove_all(dir);
  const engine::HeadlessOptions options{
      .assetRoot = STRADDLE_ASSET_ROOT, .storeFile = dir / "save.db", .loadBuildScenes = false};
  {
    // An earlier run left the value in the store.
    engine::HeadlessDriver driver(options);
    straddle::QLManager* root = straddle::QLBootstrapper::ExecuteQLManager();
    if (!root || !root->dataManager) return 0;
    root->dataManager->SetString(key, text);
    driver.GetApp().Store().Save();
  }
  engine::HeadlessDriver driver(options);
  straddle::QLManager* root = straddle::QLBootstrapper::ExecuteQLManager();
  if (!root || !root->dataManager) return 0;
  driver.Step(60);
  auto revenue = root->dataManager->GetKestrumRevenue();
  root->dataManager->SetKestrumRevenue(revenue);
  (void)root->dataManager->GetPendingReports();
  return 0;
}
