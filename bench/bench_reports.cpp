// The pending session reports in a store file: one report kept and the
// oldest one delivered (dropped from the store), then the frame's commit, with
// Arg reports already waiting. The cost per report should not grow with the
// queue: each report is its own row.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/platform/headless/HeadlessDriver.h"
#include "services/QLDataManager.h"
#include "services/SessionReportStore.h"

using namespace engine;
using straddle::QLDataManager;
using straddle::SessionReportStore;

namespace {

// A session report's size in play: about a kilobyte of JSON and a UUID key.
const std::string c_Body(1000, 'x');
const std::string c_Key = "0f8fad5b-d9cb-469f-a165-70867728950e";

void BM_ReportKeptAndDelivered(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("straddle-bench-reports-" + std::to_string(getpid()) + ".db");
  std::filesystem::remove(file);
  {
    HeadlessDriver driver({.storeFile = file, .loadBuildScenes = false});
    KeyValueStore& store = driver.GetApp().Store();
    auto* data = driver.GetWorld().CreateGameObject("Data")->AddComponent<QLDataManager>();
    SessionReportStore reports(*data);
    reports.Load();
    const int waiting = static_cast<int>(state.range(0));
    int oldest = 0;
    for (int i = 0; i < waiting; ++i) reports.Append(c_Key, c_Body);
    store.CommitPending();
    for (auto _ : state) {
      reports.Append(c_Key, c_Body);
      reports.Delete(oldest++);
      store.CommitPending();
    }
    state.SetItemsProcessed(state.iterations());
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}
// Up to the queue's bound of 1 MB of reports.
BENCHMARK(BM_ReportKeptAndDelivered)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
