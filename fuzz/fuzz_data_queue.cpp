// The publisher layer's stored values: the revenue map and the
// pending-report queue (see Leave). The publisher root starts on a store an
// earlier run left them in, runs a second of frames (the queue restores and
// tries to post), and the revenue is read and written back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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

namespace {

// What an earlier run left, by the first byte: 0 the revenue map, 1 the
// report queue as earlier versions kept it (one JSON list), 2 the queue as
// rows (the next two bytes give the bounds, one row per line after them).
void Leave(straddle::QLDataManager& data, const uint8_t* input, size_t size) {
  using straddle::QLDataManager;
  const uint8_t kind = input[0] % 3;
  std::string_view rest = fuzz_support::AsText(input + 1, size - 1);
  if (kind == 0) {
    data.SetString(QLDataManager::KESTRUM_REVENUE, rest);
  } else if (kind == 1) {
    data.SetString(QLDataManager::PENDING_REPORTS, rest);
  } else if (rest.size() >= 2) {
    const int first = static_cast<int8_t>(rest[0]);
    const int next = first + static_cast<int8_t>(rest[1]);
    data.SetInt(QLDataManager::REPORTS_FIRST, first);
    data.SetInt(QLDataManager::REPORTS_NEXT, next);
    rest.remove_prefix(2);
    for (int row = first; !rest.empty(); ++row) {
      const size_t end = rest.find('\n');
      data.SetString(std::string(QLDataManager::REPORT_ROW) + std::to_string(row) + "_", rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::filesystem::path dir = fuzz_support::ScratchDir() / "queue";
  std::filesystem::remove_all(dir);
  const engine::HeadlessOptions options{
      .assetRoot = STRADDLE_ASSET_ROOT, .storeFile = dir / "save.db", .loadBuildScenes = false};
  {
    engine::HeadlessDriver driver(options);
    straddle::QLManager* root = straddle::QLBootstrapper::ExecuteQLManager();
    if (!root || !root->dataManager) return 0;
    Leave(*root->dataManager, data, size);
    driver.GetApp().Store().Save();
  }
  engine::HeadlessDriver driver(options);
  straddle::QLManager* root = straddle::QLBootstrapper::ExecuteQLManager();
  if (!root || !root->dataManager) return 0;
  driver.Step(60);
  auto revenue = root->dataManager->GetKestrumRevenue();
  root->dataManager->SetKestrumRevenue(revenue);
  return 0;
}
