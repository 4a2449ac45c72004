#pragma once
// SessionReportQueue: session reports on their way to the analytics server.
//
// A report is written to the store (one row, SessionReportStore) before it is posted and leaves it only
// when the server has taken it, so a report whose post fails (no network,
// server down, app killed) is sent again later, byte for byte, with its own
// session "key" for the server to drop duplicates by.
//
//   Add(key, body)   keeps the report (store first), then it is posted
//   Update()         posts the oldest report when nothing is in flight and
//                    the back-off has passed
//   Flush(seconds)   the quit path: posts and waits, at most seconds
//
// One report is in flight at a time, oldest first. After a failure the next
// try waits c_FirstRetrySeconds, doubling up to c_MaxRetrySeconds; a success
// sends the next one at once. The kept reports hold at most c_MaxBytes: the
// oldest are dropped first. Keeping, sending and dropping a report each cost
// the same however long the queue is. A report the server refuses outright (a 4xx
// other than 408 and 429) is dropped, since sending it again cannot help.
// What an earlier run left in the store is sent from the first frame on.
// Without an address (none configured) reports are only kept, within the
// same bound, until a run that has one sends them.

#include <deque>
#include <memory>
#include <string>

#include "services/SessionReportStore.h"

namespace straddle {

class QLDataManager;
class RequestManager;
struct HttpResponse;

class SessionReportQueue {
public:
  static constexpr size_t c_MaxBytes = 1024 * 1024;
  static constexpr double c_FirstRetrySeconds = 5.0;
  static constexpr double c_MaxRetrySeconds = 300.0;
  static constexpr const char* c_LogTag = "[Gearloft - Request] ";

  struct Report {
    std::string key;
    std::string body;
    int row = 0;  // where the store keeps it
    size_t Bytes() const { return key.size() + body.size(); }
  };

  // Reads what an earlier run kept; a stored queue that is not valid reads as empty.
  void Attach(QLDataManager& data, RequestManager& requests, std::string url);
  bool IsAttached() const { return m_Data && m_Requests; }
  bool CanSend() const { return IsAttached() && !m_Url.empty(); }

  void Add(std::string key, std::string body);
  void Update();
  void Flush(double seconds);

  const std::deque<Report>& Reports() const { return m_Reports; }
  size_t Bytes() const { return m_Bytes; }
  bool IsInFlight() const { return !m_InFlight.empty(); }
  double NextTry() const { return m_NextTry; }
  void SetRetryDelays(double first, double max) {
    m_FirstRetry = first;
    m_MaxRetry = max;
  }

private:
  void Restore();
  void TrimToBound();
  void DropOldest();
  void SendOldest();
  void OnAnswer(const std::string& key, const HttpResponse& response);
  void Remove(const std::string& key);

  QLDataManager* m_Data = nullptr;
  RequestManager* m_Requests = nullptr;
  std::string m_Url;
  std::unique_ptr<SessionReportStore> m_Store;
  std::deque<Report> m_Reports;
  size_t m_Bytes = 0;
  std::string m_InFlight;  // the key being posted, empty when none
  double m_NextTry = 0.0;  // real time
  double m_Delay = 0.0;
  int m_Failures = 0;
  double m_FirstRetry = c_FirstRetrySeconds;
  double m_MaxRetry = c_MaxRetrySeconds;
};

}  // namespace straddle
