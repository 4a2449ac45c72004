// The store's open and read on a save file: the input is the file. Opening
// either reads it or sets it aside and begins afresh; then the keys the
// game reads at start are read, one is written and the store is closed.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/Store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path dir = fuzz_support::ScratchDir() / "store";
  std::filesystem::remove_all(dir);
  fuzz_support::WriteFile(dir / "save.db", fuzz_support::AsText(data, size));
  {
    auto store = engine::KeyValueStore::Open(dir / "save.db");
    int sum = 0;
    for (const char* key : {"Level", "Currency", "CurrentSkin", "SkinStep", "LastPattern", "Sound"}) {
      sum += store->GetInt(key, 1);
      sum += static_cast<int>(store->GetString(key, "").size());
      if (store->HasKey(key)) sum += static_cast<int>(store->GetFloat(key, 0.0f) > 0.0f);
    }
    store->SetInt("Level", sum & 0xff);
    store->Save();
    store->DeleteKey("Sound");
  }
  return 0;
}
