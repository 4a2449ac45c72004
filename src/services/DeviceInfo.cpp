/*
 * Gathers the machine's model, system, memory and processor from uname, sysconf and files under
 * /sys and /proc, where each source may be absent without stopping the rest.
 */
#include "services/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string_view>
#include <thread>

namespace straddle {
namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string FirstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The value of the first "<field> : value" line of /proc/cpuinfo.
std::string CpuInfoField(std::string_view field) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    // Matches the start of the line, so for "cpu MHz" a line "cpu MHz : 2400.000" returns
    // "2400.000".
    if (line.compare(0, field.size(), field) != 0) continue;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

// stod throws on empty or non-numeric text, which turns a missing file or field into 0.
int ToInt(const std::string& text, int divisor = 1) {
  try {
    return static_cast<int>(std::stod(text) / divisor);
  } catch (...) {
    return 0;
  }
}

}  // namespace

DeviceInfo DeviceInfo::Read() {
  DeviceInfo info;
  utsname names{};
  if (uname(&names) == 0) {
    info.osVersion = std::string(names.sysname) + " " + names.release;
    info.model = names.machine;
  }
  // The product name, where there is one, replaces the bare architecture name from uname.
  if (std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name"); !product.empty())
    info.model = product;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 on failure. 2097152 pages of 4096 bytes make 8192 MB.
  if (pages > 0 && pageSize > 0)
    info.memoryMb = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  info.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  // The file is in kHz: 3600000 becomes 3600. If that yields 0, the current clock from
  // /proc/cpuinfo stands in.
  info.processorFrequencyMhz = ToInt(FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"), 1000);
  if (info.processorFrequencyMhz == 0) info.processorFrequencyMhz = ToInt(CpuInfoField("cpu MHz"));
  info.processorType = CpuInfoField("model name");
  return info;
}

}  // namespace straddle
