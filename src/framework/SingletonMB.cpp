#include "framework/SingletonMB.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace straddle {

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // Drop namespaces: the log names the class as it is known in the game.
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace straddle
