#include <cstdio>

#include "Session.h"

namespace straddle {

// Until the desktop backend lands, a window request plays headless.
int RunWindow(const CommandLine& _Line) {
  std::fprintf(stderr, "straddle: no window backend yet; running headless.\n");
  return RunHeadless(_Line);
}

}  // namespace straddle
