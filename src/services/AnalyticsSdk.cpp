/*
 * Keeps a bounded history of events in memory: LogEvent appends at the back and drops from the
 * front, and Count and Last see only what is still kept.
 */
#include "services/AnalyticsSdk.h"

#include <algorithm>
#include <sstream>

#include "engine/Log.h"

namespace straddle {

void AnalyticsSdk::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  m_Events.push_back({name, std::move(parameters)});
  if (m_Events.size() > c_MaxKept) m_Events.pop_front();
  if (m_WritesToLog) engine::Log::Info(c_LogTag + Describe(m_Events.back()));
}

int AnalyticsSdk::Count(std::string_view name) const {
  return static_cast<int>(
      std::count_if(m_Events.begin(), m_Events.end(), [&](const auto& e) { return e.name == name; }));
}

// Searches from the newest back. The pointer refers into the deque and holds until that event is
// dropped.
const AnalyticsEvent* AnalyticsSdk::Last(std::string_view name) const {
  for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// An event "buy" with price 1.5 reads "buy price=1.5".
std::string AnalyticsSdk::Describe(const AnalyticsEvent& event) {
  std::ostringstream out;
  out << event.name;
  for (const AnalyticsParameter& p : event.parameters) {
    out << ' ' << p.name << '=';
    std::visit([&](const auto& value) { out << value; }, p.value);
  }
  return out.str();
}

}  // namespace straddle
