#pragma once
// Collector: scripts/collector run by a test on a free loopback port, and the
// reports it received. Stopped (and reaped) when the object goes; it would
// stop by itself after c_TimeoutSeconds anyway.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>
#include <nlohmann/json.hpp>

namespace services_test {

class Collector {
public:
  static constexpr double c_TimeoutSeconds = 120.0;

  // Starts it and waits until it listens. port 0 takes a free one; every
  // POST is answered with status.
  explicit Collector(std::filesystem::path folder, int port = 0, int status = 200);
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  bool IsRunning() const { return m_Pid > 0 && m_Port > 0; }
  int Port() const { return m_Port; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/api/v"; }
  void Stop();

  // The received reports in arrival order.
  std::vector<nlohmann::json> Reports() const;

private:
  std::filesystem::path m_Folder;
  pid_t m_Pid = -1;
  int m_Port = 0;
};

}  // namespace services_test
