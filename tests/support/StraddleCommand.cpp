/*
 * Runs the program through a shell, collects its output until the pipe closes, then waits for it
 * and decodes its status.
 */
#include "support/StraddleCommand.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace testing_support {

CommandRun RunStraddle(const std::string& args) {
  const std::string command = std::string(STRADDLE_BINARY_DIR) + "/app/straddle " + args + " 2>&1";
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  // WEXITSTATUS has a meaning only when WIFEXITED holds.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
