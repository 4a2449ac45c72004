#pragma once
// TempDir: a fresh folder for one test, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }
  std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }
  // Writes a file below the folder, creating its parent folders.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

private:
  std::filesystem::path m_Path;
};

}  // namespace testing_support
