/*
 * Passes each line to the registered sinks and then, if the console is enabled and the level is
 * high enough, prints it. The level shorthands go through Write, and one mutex guards the shared
 * sink list and console settings. LogCapture builds on the same calls: it turns the console off,
 * adds a sink that stores lines, and undoes both when destroyed.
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

// Built on first use, so a static initialiser in another file can already log.
LogState& State() {
  static LogState s_State;
  return s_State;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::WARNING: return "[warning] ";
    case LogLevel::ERROR: return "[error] ";
    default: return "";
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::INFO, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::WARNING, text); }
void Log::Error(std::string_view text) { Write(LogLevel::ERROR, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::vector<SinkEntry> sinks;
  bool console = false;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Sinks run from this copy with the mutex released, so a sink that itself logs does not
    // deadlock.
    sinks = state.sinks;
    console = state.consoleEnabled && level >= state.consoleLevel;
  }
  LogLine line{level, std::string(text)};
  for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) it->sink(line);
  if (console) {
    std::FILE* out = level == LogLevel::INFO ? stdout : stderr;
    std::fprintf(out, "%s%s\n", Prefix(level), line.text.c_str());
    std::fflush(out);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // Ids start at 1, so the 0 that LogCapture's id starts with matches no sink.
  int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  std::erase_if(state.sinks, [&](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.consoleEnabled = enabled;
}

LogCapture::LogCapture() {
  LogState& state = State();
  {
    // This lock must end before SetConsoleEnabled and AddSink, which take the same mutex.
    std::lock_guard<std::mutex> lock(state.mutex);
    m_WasConsoleEnabled = state.consoleEnabled;
  }
  Log::SetConsoleEnabled(false);
  m_SinkId = Log::AddSink([this](const LogLine& line) { m_Lines.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(m_SinkId);
  // Restores the earlier state instead of plain true, so an inner capture that ends leaves the
  // console silent for the outer one.
  Log::SetConsoleEnabled(m_WasConsoleEnabled);
}

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(),
                                        [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace engine
