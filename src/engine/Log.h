#pragma once
// Log: the engine's one log, with levels and swappable sinks.
//
//   Log::Info("...")  Log::Warning("...")  Log::Error("...")
//   LogCapture        collects lines in tests (and silences the console)
//
// Lines go to every registered sink; the console sink is on by default and
// writes warnings and errors to stderr, the rest to stdout.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { INFO = 0, WARNING = 1, ERROR = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are kept in a stack: the newest one receives lines first. A sink id
  // is returned so the owner can remove exactly its own sink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // The console sink prints lines at or above this level (INFO by default).
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives. Silences the console meanwhile.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return m_Lines; }
  // How many captured lines contain text.
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { m_Lines.clear(); }

private:
  std::vector<LogLine> m_Lines;
  int m_SinkId = 0;
  bool m_WasConsoleEnabled = true;
};

}  // namespace engine
