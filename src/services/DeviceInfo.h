#pragma once
// DeviceInfo: what the session report says about the machine. Read from the
// operating system once; a value it does not give stays empty or 0.

#include <string>

namespace straddle {

struct DeviceInfo {
  std::string model;
  std::string osVersion;
  int memoryMb = 0;
  int processorCount = 0;
  int processorFrequencyMhz = 0;
  std::string processorType;

  static DeviceInfo Read();
};

}  // namespace straddle
