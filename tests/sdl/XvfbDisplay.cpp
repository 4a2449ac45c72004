/*
 * Starts Xvfb as a child process, reads its display number from a pipe and points DISPLAY at it.
 * The destructor stops the server and puts the earlier DISPLAY back, or removes the variable if
 * there was none. A failed start does not throw: it leaves m_Pid at -1 and the cause in m_Error.
 */
#include "XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace testing_support {

XvfbDisplay::XvfbDisplay() {
  if (const char* previous = std::getenv("DISPLAY")) {
    m_HadDisplay = true;
    m_PreviousDisplay = previous;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    m_Error = "pipe failed";
    return;
  }
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb",        "-displayfd", fd,    "-screen", "0",
                                   "720x1280x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  // The pointers refer into the strings of args, so args must be complete by now and outlive the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read sees end of file if Xvfb dies, instead of waiting out
  // the timeout.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    m_Error = "Xvfb is not installed (scripts/setup installs it)";
    return;
  }
  m_Pid = pid;
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The 10 seconds apply to each byte. Reading \"12\" and a newline gives the display \":12\".
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    m_Error = "Xvfb did not report a display";
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
    return;
  }
  m_Display = ":" + number;
  setenv("DISPLAY", m_Display.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
  if (m_Pid > 0) {
    kill(m_Pid, SIGTERM);
    waitpid(m_Pid, nullptr, 0);
  }
  if (m_HadDisplay)
    setenv("DISPLAY", m_PreviousDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace testing_support
