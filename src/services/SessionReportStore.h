#pragma once
// SessionReportStore: the undelivered session reports in the persistent
// store, one row per report, so that keeping or dropping one report writes
// that report only, however many are waiting.
//
//   rows     "QL_REPORT_<n>_" holds {"key": ..., "body": ...} for each n in
//            [first, next); a delivered or dropped report leaves a gap that
//            loading passes over
//   bounds   "QL_REPORTS_FIRST" and "QL_REPORTS_NEXT" (QLDataManager's keys)
//
//   Load()            every kept report, oldest first; also moves a queue
//                     kept by earlier versions as one JSON list into rows
//   Append(key, body) keeps one more report; answers its row
//   Delete(row)       forgets one report
//
// A row or a list that is not readable is dropped and counted, never fatal.

#include <string>
#include <vector>

namespace straddle {

class QLDataManager;

class SessionReportStore {
public:
  struct Row {
    int index = 0;
    std::string key;
    std::string body;
  };
  struct Loaded {
    std::vector<Row> rows;
    int unreadable = 0;           // rows or list entries dropped
    bool listUnreadable = false;  // an earlier version's list that was not a JSON list
  };

  // More rows than this between the bounds cannot be a real queue (each
  // report takes bytes of the queue's 1 MB); only the newest are read.
  static constexpr int c_MaxRows = 1 << 20;

  explicit SessionReportStore(QLDataManager& data) : m_Data(data) {}

  Loaded Load();
  int Append(const std::string& key, const std::string& body);
  void Delete(int row);

private:
  std::string RowKey(int row) const;
  void SetBounds(int first, int next);
  void MoveListIntoRows(Loaded& loaded);
  void Renumber(Loaded& loaded);

  QLDataManager& m_Data;
  int m_First = 0;
  int m_Next = 0;
};

}  // namespace straddle
