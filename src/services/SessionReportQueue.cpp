/*
 * Holds session reports in memory and in a stored copy, and sends them oldest first, one at a
 * time. Add stores a report before trying to send it, and Update starts the next send once the
 * back-off has passed. OnAnswer then removes the report or sets a longer wait. m_Reports, m_Bytes
 * and the store's rows describe the same reports, so a change to one has to be made to all three.
 * Attach comes first, as it sets the pointers and loads what earlier runs left.
 */
#include "services/SessionReportQueue.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/Time.h"
#include "services/QLDataManager.h"
#include "services/RequestManager.h"

namespace straddle {
namespace {

// Tells answers that a retry would not change from those worth another try. A 404 is dropped,
// while 408, 429, a 503 or a transport error with its text set keeps the report.
bool IsRefusedOutright(const HttpResponse& response) {
  return response.error.empty() && response.status >= 400 && response.status < 500 && response.status != 408 &&
         response.status != 429;
}

double Now() { return engine::Time::RealTimeExact(); }

}  // namespace

// The queue keeps pointers to both objects, so they must outlive its use. Restore runs last
// because it opens the store on m_Data.
void SessionReportQueue::Attach(QLDataManager& data, RequestManager& requests, std::string url) {
  m_Data = &data;
  m_Requests = &requests;
  m_Url = std::move(url);
  Restore();
}

void SessionReportQueue::Restore() {
  m_Reports.clear();
  m_Bytes = 0;
  m_Store = std::make_unique<SessionReportStore>(*m_Data);
  SessionReportStore::Loaded loaded = m_Store->Load();
  if (loaded.listUnreadable)
    engine::Log::Warning(std::string(c_LogTag) + "the kept session reports are not readable; they are dropped");
  if (loaded.unreadable > 0)
    engine::Log::Warning(std::string(c_LogTag) + std::to_string(loaded.unreadable) +
                         " kept session reports are not readable; they are dropped");
  for (SessionReportStore::Row& row : loaded.rows) {
    m_Reports.push_back({std::move(row.key), std::move(row.body), row.index});
    // Measured on the queued report, since the row's own strings have just been moved out.
    m_Bytes += m_Reports.back().Bytes();
  }
  TrimToBound();
}

// The queue must not be empty. The size and the row number are read from the front report before
// it is popped.
void SessionReportQueue::DropOldest() {
  m_Bytes -= m_Reports.front().Bytes();
  m_Store->Delete(m_Reports.front().row);
  m_Reports.pop_front();
}

void SessionReportQueue::TrimToBound() {
  int dropped = 0;
  // Drops from the front until the total fits. A single report larger than the bound is therefore
  // dropped too, even one just added.
  while (m_Bytes > c_MaxBytes && !m_Reports.empty()) {
    DropOldest();
    ++dropped;
  }
  if (dropped > 0)
    engine::Log::Warning(std::string(c_LogTag) + "dropped the " + std::to_string(dropped) +
                         " oldest unsent session reports to stay within " + std::to_string(c_MaxBytes) + " bytes");
}

void SessionReportQueue::Add(std::string key, std::string body) {
  if (!IsAttached()) return;
  // Append has to come before the moves below, which empty key and body. The row it returns is
  // what later deletes the stored copy.
  const int row = m_Store->Append(key, body);
  m_Reports.push_back({std::move(key), std::move(body), row});
  m_Bytes += m_Reports.back().Bytes();
  TrimToBound();
  // Behind the back-off of an earlier failure like the others: a server that
  // just failed is likely to fail again.
  Update();
}

void SessionReportQueue::Update() {
  // Also called from Add, so these checks keep a new report from starting a second request while
  // one is under way.
  if (!CanSend() || IsInFlight() || m_Reports.empty() || Now() < m_NextTry) return;
  SendOldest();
}

void SessionReportQueue::SendOldest() {
  const Report& report = m_Reports.front();
  m_InFlight = report.key;
  // The handler holds its own copy of the key because TrimToBound may drop this report before the
  // answer comes. It also holds this, so the queue must still exist then.
  m_Requests->SendPost(m_Url, report.body,
                       [this, key = report.key](const HttpResponse& response) { OnAnswer(key, response); });
}

void SessionReportQueue::Remove(const std::string& key) {
  // The answered report is the oldest unless the bound dropped it meanwhile.
  auto it = std::find_if(m_Reports.begin(), m_Reports.end(), [&](const Report& r) { return r.key == key; });
  if (it == m_Reports.end()) return;
  m_Bytes -= it->Bytes();
  m_Store->Delete(it->row);
  m_Reports.erase(it);
}

void SessionReportQueue::OnAnswer(const std::string& key, const HttpResponse& response) {
  // Cleared for every outcome, or no further report could be sent.
  m_InFlight.clear();
  if (response.Succeeded()) {
    Remove(key);
    // A delivery ends the back-off, so the next report may go out at the next Update.
    m_Delay = 0.0;
    m_NextTry = 0.0;
    return;
  }
  if (IsRefusedOutright(response)) {
    engine::Log::Warning(std::string(c_LogTag) + "the server refused a session report (HTTP " +
                         std::to_string(response.status) + "); it is dropped");
    // A refusal does not count as a failure: the back-off stays as it was, and Flush goes on to
    // the next report.
    Remove(key);
    return;
  }
  ++m_Failures;
  // The waits run m_FirstRetry, then twice and four times that, up to m_MaxRetry.
  m_Delay = m_Delay <= 0.0 ? m_FirstRetry : std::min(m_Delay * 2.0, m_MaxRetry);
  m_NextTry = Now() + m_Delay;
  const std::string why = response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error;
  engine::Log::Warning(std::string(c_LogTag) + "a session report was not delivered (" + why + "); " +
                       std::to_string(m_Reports.size()) + " kept, next try in " +
                       std::to_string(static_cast<int>(m_Delay)) + " s");
}

// At quit no frame follows: the kept reports are sent, back-off or not, until
// one fails or time runs out; what is not delivered stays in the store for
// the next run.
void SessionReportQueue::Flush(double seconds) {
  if (!CanSend()) return;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // OnAnswer raises m_Failures when a delivery fails, so a changed count ends the loop. A request
  // already under way when Flush starts is waited for first.
  const int failures = m_Failures;
  while (Clock::now() < until && m_Failures == failures) {
    if (!IsInFlight()) {
      if (m_Reports.empty()) break;
      SendOldest();
    }
    // Time may run out between the loop's test and this line, so the rest is held at zero or
    // above.
    const double left = std::chrono::duration<double>(until - Clock::now()).count();
    m_Requests->Drain(std::max(0.0, left));
  }
}

}  // namespace straddle
