#pragma once
// AnalyticsSdk: the analytics SDK as this build has it: a sink that records
// named events with their parameters, in order, and writes each to the log
// when asked to. Only the latest c_MaxKept events are kept.

#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace straddle {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class AnalyticsSdk {
public:
  static constexpr const char* c_LogTag = "[Gearloft - Analytics] ";
  static constexpr size_t c_MaxKept = 1000;

  void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});

  const std::deque<AnalyticsEvent>& Events() const { return m_Events; }
  int Count(std::string_view name) const;
  // The latest event of that name, nullptr if none.
  const AnalyticsEvent* Last(std::string_view name) const;

  void SetWritesToLog(bool writes) { m_WritesToLog = writes; }

private:
  static std::string Describe(const AnalyticsEvent& event);

  std::deque<AnalyticsEvent> m_Events;
  bool m_WritesToLog = false;
};

}  // namespace straddle
