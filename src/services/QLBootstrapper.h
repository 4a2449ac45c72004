#pragma once
// QLBootstrapper: creates the publisher root once per app run, from the asset
// c_ResourcePath, and keeps it across scene loads. Call ExecuteQLManager()
// when the app starts (the first scene's start-up); later calls answer the
// root already made.

namespace straddle {

class QLManager;

class QLBootstrapper {
public:
  static constexpr const char* c_ResourcePath = "Services/QLManager";

  // The root, or nullptr (with a log line) when the asset cannot be made.
  static QLManager* ExecuteQLManager();
};

}  // namespace straddle
