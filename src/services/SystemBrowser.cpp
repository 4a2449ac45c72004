#include "services/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/Log.h"
#include "services/HttpClient.h"

extern char** environ;

namespace straddle {
namespace {

SystemBrowser::Launcher& CurrentLauncher() {
  static SystemBrowser::Launcher s_Launcher;
  return s_Launcher;
}

}  // namespace

void SystemBrowser::SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

bool SystemBrowser::Open(const std::string& url) {
  // The address is configuration: it is not repeated in the log.
  if (!HttpClient::IsWebAddress(url)) {
    engine::Log::Warning("[Gearloft - Browser] the address to open is not an http or https address; it is not opened");
    return false;
  }
  const std::vector<std::string> arguments{c_Opener, url};
  return CurrentLauncher() ? CurrentLauncher()(arguments) : Spawn(arguments);
}

// posix_spawnp keeps the arguments apart (no shell); a detached waiter reaps
// the opener so it does not linger as a zombie.
bool SystemBrowser::Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    engine::Log::Warning(std::string("[Gearloft - Browser] ") + c_Opener + " could not be started");
    return false;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace straddle
