#include "services/SessionReportQueue.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/QLDataManager.h"
#include "services/RequestManager.h"

namespace straddle {
namespace {

bool IsRefusedOutright(const HttpResponse& response) {
  return response.error.empty() && response.status >= 400 && response.status < 500 && response.status != 408 &&
         response.status != 429;
}

double Now() { return engine::Time::RealTimeExact(); }

}  // namespace

void SessionReportQueue::Attach(QLDataManager& data, RequestManager& requests, std::string url) {
  m_Data = &data;
  m_Requests = &requests;
  m_Url = std::move(url);
  Restore();
}

void SessionReportQueue::Restore() {
  m_Reports.clear();
  nlohmann::json stored = nlohmann::json::parse(m_Data->GetPendingReports(), nullptr, false);
  if (stored.is_discarded() || !stored.is_array()) {
    engine::Log::Warning(std::string(c_LogTag) + "the kept session reports are not readable; they are dropped");
    Save();
    return;
  }
  int unreadable = 0;
  for (const auto& entry : stored) {
    if (!entry.is_object() || !entry.contains("key") || !entry.contains("body") || !entry["key"].is_string() ||
        !entry["body"].is_string()) {
      ++unreadable;
      continue;
    }
    m_Reports.push_back({entry["key"].get<std::string>(), entry["body"].get<std::string>()});
  }
  if (unreadable > 0)
    engine::Log::Warning(std::string(c_LogTag) + std::to_string(unreadable) +
                         " kept session reports are not readable; they are dropped");
  TrimToBound();
}

void SessionReportQueue::Save() {
  nlohmann::json list = nlohmann::json::array();
  for (const Report& r : m_Reports) list.push_back({{"key", r.key}, {"body", r.body}});
  m_Data->SetPendingReports(list.dump());
}

size_t SessionReportQueue::Bytes() const {
  size_t total = 0;
  for (const Report& r : m_Reports) total += r.Bytes();
  return total;
}

void SessionReportQueue::TrimToBound() {
  size_t total = Bytes();
  int dropped = 0;
  while (total > c_MaxBytes && !m_Reports.empty()) {
    total -= m_Reports.front().Bytes();
    m_Reports.pop_front();
    ++dropped;
  }
  if (dropped > 0)
    engine::Log::Warning(std::string(c_LogTag) + "dropped the " + std::to_string(dropped) +
                         " oldest unsent session reports to stay within " + std::to_string(c_MaxBytes) + " bytes");
}

void SessionReportQueue::Add(std::string key, std::string body) {
  if (!IsAttached()) return;
  m_Reports.push_back({std::move(key), std::move(body)});
  TrimToBound();
  Save();
  // Behind the back-off of an earlier failure like the others: a server that
  // just failed is likely to fail again.
  Update();
}

void SessionReportQueue::Update() {
  if (!CanSend() || IsInFlight() || m_Reports.empty() || Now() < m_NextTry) return;
  SendOldest();
}

void SessionReportQueue::SendOldest() {
  const Report& report = m_Reports.front();
  m_InFlight = report.key;
  m_Requests->SendPost(m_Url, report.body, [this, key = report.key](const HttpResponse& response) { OnAnswer(key, response); });
}

void SessionReportQueue::Remove(const std::string& key) {
  auto it = std::find_if(m_Reports.begin(), m_Reports.end(), [&](const Report& r) { return r.key == key; });
  if (it == m_Reports.end()) return;
  m_Reports.erase(it);
  Save();
}

void SessionReportQueue::OnAnswer(const std::string& key, const HttpResponse& response) {
  m_InFlight.clear();
  if (response.Succeeded()) {
    Remove(key);
    m_Delay = 0.0;
    m_NextTry = 0.0;
    return;
  }
  if (IsRefusedOutright(response)) {
    engine::Log::Warning(std::string(c_LogTag) + "the server refused a session report (HTTP " +
                         std::to_string(response.status) + "); it is dropped");
    Remove(key);
    return;
  }
  ++m_Failures;
  m_Delay = m_Delay <= 0.0 ? m_FirstRetry : std::min(m_Delay * 2.0, m_MaxRetry);
  m_NextTry = Now() + m_Delay;
  const std::string why = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
  engine::Log::Warning(std::string(c_LogTag) + "a session report was not delivered (" + why + "); " +
                       std::to_string(m_Reports.size()) + " kept, next try in " + std::to_string(static_cast<int>(m_Delay)) +
                       " s");
}

// At quit no frame follows: the kept reports are sent, back-off or not, until
// one fails or time runs out; what is not delivered stays in the store for
// the next run.
void SessionReportQueue::Flush(double seconds) {
  if (!CanSend()) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const int failures = m_Failures;
  while (Clock::now() < until && m_Failures == failures) {
    if (!IsInFlight()) {
      if (m_Reports.empty()) break;
      SendOldest();
    }
    const double left = std::chrono::duration<double>(until - Clock::now()).count();
    m_Requests->Drain(std::max(0.0, left));
  }
}

}  // namespace straddle
