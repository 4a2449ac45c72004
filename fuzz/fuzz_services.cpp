// services.json: the input is the settings file. The publisher root starts
// with it (over the real root asset) and runs two seconds of frames, during
// which the mediation network initialises and loads its test ads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "services/QLBootstrapper.h"
#include "services/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  setenv("XDG_CONFIG_HOME", (fuzz_support::ScratchDir() / "config").c_str(), 1);
  // Whatever address the input names, nothing is posted anywhere real.
  setenv(straddle::ServiceSettings::c_ApiBaseVariable, "http://127.0.0.1:9/api/v", 1);
  unsetenv(straddle::ServiceSettings::c_SdkKeyVariable);
  unsetenv(straddle::ServiceSettings::c_PrivacyUrlVariable);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(fuzz_support::ScratchDir() / "config/straddle" / straddle::ServiceSettings::c_FileName,
                          fuzz_support::AsText(data, size));
  engine::HeadlessDriver driver({.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false});
  straddle::QLBootstrapper::ExecuteQLManager();
  driver.Step(120);
  return 0;
}
