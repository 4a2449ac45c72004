/*
 * Sends each line to the registered sinks and then to the console, working from one shared state
 * behind a mutex. Write copies what it needs under the lock and calls the sinks after releasing
 * it, so a sink can call back into Log without deadlocking. It also means that a line already
 * under way can still reach a sink that was just removed.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool consoleEnabled = true;
  LogLevel consoleLevel = LogLevel::INFO;
};

// Built on first use, so logging works even from another file's static initializers.
LogState& State() {
  static LogState s_State;
  return s_State;
}

const char* Prefix(LogLevel _Level) {
  switch (_Level) {
    case LogLevel::WARNING: return "[warning] ";
    case LogLevel::ERROR: return "[error] ";
    default: return "";
  }
}

}  // namespace

void Log::Info(std::string_view _Text) { Write(LogLevel::INFO, _Text); }
void Log::Warning(std::string_view _Text) { Write(LogLevel::WARNING, _Text); }
void Log::Error(std::string_view _Text) { Write(LogLevel::ERROR, _Text); }

void Log::Write(LogLevel _Level, std::string_view _Text) {
  LogState& state = State();
  std::vector<SinkEntry> sinks;
  bool console = false;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    sinks = state.sinks;
    console = state.consoleEnabled && _Level >= state.consoleLevel;
  }
  // The copy guarantees the terminating zero that the console's %s needs; a string_view does not.
  LogLine line{_Level, std::string(_Text)};
  for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) it->sink(line);
  if (console) {
    std::FILE* out = _Level == LogLevel::INFO ? stdout : stderr;
    std::fprintf(out, "%s%s\n", Prefix(_Level), line.text.c_str());
    // Flushed per line so the last messages before a crash are not left in the buffer.
    std::fflush(out);
  }
}

int Log::AddSink(Sink _Sink) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Ids are not reused, so removing an old id a second time cannot hit someone else's sink.
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(_Sink)});
  return id;
}

void Log::RemoveSink(int _Id) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::erase_if(state.sinks, [&](const SinkEntry& e) { return e.id == _Id; });
}

void Log::SetConsoleLevel(LogLevel _Level) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.consoleLevel = _Level;
}

void Log::SetConsoleEnabled(bool _Enabled) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.consoleEnabled = _Enabled;
}

LogCapture::LogCapture() {
  LogState& state = State();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    m_WasConsoleEnabled = state.consoleEnabled;
  }
  // The lock is released first because this call takes the same non-recursive mutex.
  Log::SetConsoleEnabled(false);
  m_SinkId = Log::AddSink([this](const LogLine& _Line) { m_Lines.push_back(_Line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(m_SinkId);
  // Restores the saved value instead of true, so nested captures work: the inner one puts back
  // false, the outer one true.
  Log::SetConsoleEnabled(m_WasConsoleEnabled);
}

// Counts lines, not occurrences; an empty text matches every line.
int LogCapture::Count(std::string_view _Text) const {
  return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const LogLine& l) {
    return l.text.find(_Text) != std::string::npos;
  }));
}

}  // namespace engine
