#include "services/SystemBrowser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include "engine/Log.h"
#include "services/HttpClient.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace straddle {
namespace {

#ifdef __EMSCRIPTEN__
// A page opens an address in a new tab; noopener keeps that tab from
// reaching back into the game's page. A blocked pop-up returns null.
// JavaScript bodies: clang-format would split its operators (=== into == =).
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
  var opened = window.open(UTF8ToString(url), '_blank', 'noopener');
  return opened === null ? 0 : 1;
});
// clang-format on
#endif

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

#ifdef __EMSCRIPTEN__

// In a page the opener is the browser itself: the address, the last
// argument, opens in a new tab.
bool SystemBrowser::Spawn(const std::vector<std::string>& arguments) {
  return OpenInNewTab(arguments.back().c_str()) != 0;
}

#else

// posix_spawnp keeps the arguments apart (no shell); a detached waiter reaps
// the opener so it does not linger as a zombie.
bool SystemBrowser::Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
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

#endif

}  // namespace straddle
