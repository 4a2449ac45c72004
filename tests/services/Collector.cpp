/*
 * Runs the collector script as a child process and reads back the JSON files it leaves in a
 * folder. The constructor sends the child's output to a log beside that folder and polls the log
 * until the port appears. The process id and the port together tell whether the start worked, and
 * the id alone decides whether Stop has a process to end.
 */
#include "Collector.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace services_test {
namespace {

std::filesystem::path Script() {
  return std::filesystem::path(STRADDLE_ASSET_ROOT).parent_path() / "scripts" / "collector";
}

// The port from the "listening on 127.0.0.1:<port>" line, 0 before it came.
int ReadPort(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string marker = "listening on 127.0.0.1:";
  size_t at = text.find(marker);
  // The line must be complete, newline included: read half-written, port 54321 could come back as
  // 543.
  if (at == std::string::npos || text.find('\n', at) == std::string::npos) return 0;
  return std::atoi(text.c_str() + at + marker.size());
}

}  // namespace

Collector::Collector(std::filesystem::path folder, int port, int status) : m_Folder(std::move(folder)) {
  std::filesystem::create_directories(m_Folder);
  const std::filesystem::path log = m_Folder.parent_path() / (m_Folder.filename().string() + ".log");
  std::filesystem::remove(log);
  std::vector<std::string> args{
      "python3", Script().string(),    "--out",    m_Folder.string(),     "--timeout", std::to_string(c_TimeoutSeconds),
      "--port",  std::to_string(port), "--status", std::to_string(status)};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn call
  // has returned.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int failed = posix_spawnp(&m_Pid, "python3", &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed) {
    m_Pid = -1;
    return;
  }
  // Waits up to about 5 s (500 times 10 ms). If no port appears, m_Port stays 0 and IsRunning is
  // false, but m_Pid is kept so that Stop still ends the child.
  for (int i = 0; i < 500 && m_Port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_Port = ReadPort(log);
  }
}

Collector::~Collector() { Stop(); }

void Collector::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop. It also matters
  // for -1, since kill would take that id to mean every process it may signal.
  if (m_Pid <= 0) return;
  kill(m_Pid, SIGTERM);
  waitpid(m_Pid, nullptr, 0);
  m_Pid = -1;
}

std::vector<nlohmann::json> Collector::Reports() const {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
    if (entry.path().extension() == ".json" && entry.path().filename().string()[0] != '.')
      files.push_back(entry.path());
  // A directory is listed in no fixed order; arrival order comes from sorting the names.
  std::sort(files.begin(), files.end());
  std::vector<nlohmann::json> reports;
  for (const auto& file : files) {
    std::ifstream in(file);
    // A file that does not parse stays in the list as a discarded value, so the number of reports
    // still matches the number of files.
    reports.push_back(nlohmann::json::parse(in, nullptr, false));
  }
  return reports;
}

}  // namespace services_test
