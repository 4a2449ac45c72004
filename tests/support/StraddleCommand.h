#pragma once
// StraddleCommand: the built straddle program run as a user runs it, with
// its exit code and everything it printed (stdout and stderr together).

#include <string>

namespace testing_support {

struct CommandRun {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
};

CommandRun RunStraddle(const std::string& args);

}  // namespace testing_support
