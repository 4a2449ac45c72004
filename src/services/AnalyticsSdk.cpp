/*
 * Keeps named events in arrival order in a bounded queue, and counts or finds them there by
 * scanning.
 */
#include "services/AnalyticsSdk.h"

#include <algorithm>
#include <sstream>

#include "engine/Log.h"

namespace straddle {

void AnalyticsSdk::LogEvent(const std::string& _Name, std::vector<AnalyticsParameter> _Parameters) {
  m_Events.push_back({_Name, std::move(_Parameters)});
  // Dropping the oldest ends the life of its entry, so a pointer from Last must not be kept across
  // later calls.
  if (m_Events.size() > c_MaxKept) m_Events.pop_front();
  if (m_WritesToLog) engine::Log::Info(c_LogTag + Describe(m_Events.back()));
}

int AnalyticsSdk::Count(std::string_view _Name) const {
  return static_cast<int>(std::count_if(m_Events.begin(), m_Events.end(), [&](const auto& e) { return e.name == _Name; }));
}

const AnalyticsEvent* AnalyticsSdk::Last(std::string_view _Name) const {
  for (auto it = m_Events.rbegin(); it != m_Events.rend(); ++it)
    if (it->name == _Name) return &*it;
  return nullptr;
}

std::string AnalyticsSdk::Describe(const AnalyticsEvent& _Event) {
  std::ostringstream out;
  out << _Event.name;
  for (const AnalyticsParameter& p : _Event.parameters) {
    out << ' ' << p.name << '=';
    // Text goes out as is; a double prints with the stream's default six significant digits, so
    // 1234567 becomes 1.23457e+06.
    std::visit([&](const auto& _Value) { out << _Value; }, p.value);
  }
  return out.str();
}

}  // namespace straddle
