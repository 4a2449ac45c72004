#pragma once
// SystemBrowser: opens a web address in the user's browser. The address is
// handed to xdg-open as one argument (no shell, so nothing in it is read as
// a command), and only http and https addresses are opened: anything else
// (file:, javascript:, a path, an option) is refused with a log line.
//
// The launcher can be replaced (tests record instead of opening).

#include <functional>
#include <string>
#include <vector>

namespace straddle {

class SystemBrowser {
public:
  using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
  static constexpr const char* c_Opener = "xdg-open";

  // True when the browser was asked to open it.
  static bool Open(const std::string& url);

  // nullptr restores the system launcher.
  static void SetLauncher(Launcher launcher);

private:
  static bool Spawn(const std::vector<std::string>& arguments);
};

}  // namespace straddle
