/*
 * The folder's name joins the process id and a counter, so tests in parallel processes or in one
 * process get separate folders.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> s_Counter{0};
  m_Path = std::filesystem::temp_directory_path() /
           ("straddle-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_Counter++));
  // Process ids are reused, so a folder left by an earlier run may bear this name.
  std::filesystem::remove_all(m_Path);
  std::filesystem::create_directories(m_Path);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_Path, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path file = m_Path / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  return file;
}

}  // namespace testing_support
