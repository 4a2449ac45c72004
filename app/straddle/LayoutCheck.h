#pragma once
// LayoutCheck: `straddle --check-layout`. Opens every screen in each state
// that changes its layout (headless, no display), at the phone shapes 9:16,
// 9:19.5, 9:21 and 3:4 (the tall two with a notch's safe-area insets), and
// prints one line per fault LayoutInspector finds: the shape, the screen, the
// state and the widgets. Exit code 1 on any finding, 0 when clean.

#include "CommandLine.h"

namespace straddle {

int RunLayoutCheck(const CommandLine& line);

}  // namespace straddle
