#include "services/SessionReportStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "services/QLDataManager.h"

namespace straddle {
namespace {

// One report as a row or a list entry holds it; false when it is not such a record.
bool ReadRecord(const nlohmann::json& entry, std::string& key, std::string& body) {
  if (!entry.is_object()) return false;
  auto k = entry.find("key");
  auto b = entry.find("body");
  if (k == entry.end() || b == entry.end() || !k->is_string() || !b->is_string()) return false;
  key = k->get<std::string>();
  body = b->get<std::string>();
  return true;
}

bool ReadRecordText(const std::string& text, std::string& key, std::string& body) {
  std::string error;
  std::optional<nlohmann::json> json = engine::Assets::ParseJson(text, error);
  return json && ReadRecord(*json, key, body);
}

}  // namespace

std::string SessionReportStore::RowKey(int row) const {
  return std::string(QLDataManager::REPORT_ROW) + std::to_string(row) + "_";
}

void SessionReportStore::SetBounds(int first, int next) {
  if (first != m_First) m_Data.SetInt(QLDataManager::REPORTS_FIRST, first);
  if (next != m_Next) m_Data.SetInt(QLDataManager::REPORTS_NEXT, next);
  m_First = first;
  m_Next = next;
}

SessionReportStore::Loaded SessionReportStore::Load() {
  Loaded loaded;
  m_First = m_Data.GetInt(QLDataManager::REPORTS_FIRST, 0);
  m_Next = m_Data.GetInt(QLDataManager::REPORTS_NEXT, 0);
  if (m_First < 0 || m_Next < m_First) {
    // Bounds no run of ours writes: start over, the rows they named are lost.
    ++loaded.unreadable;
    m_Data.SetInt(QLDataManager::REPORTS_FIRST, 0);
    m_Data.SetInt(QLDataManager::REPORTS_NEXT, 0);
    m_First = m_Next = 0;
  }
  const int first = m_Next - m_First > c_MaxRows ? m_Next - c_MaxRows : m_First;
  for (int row = first; row < m_Next; ++row) {
    const std::string key = RowKey(row);
    if (!m_Data.HasKey(key)) continue;
    Row report{row, {}, {}};
    if (ReadRecordText(m_Data.GetString(key, ""), report.key, report.body)) {
      loaded.rows.push_back(std::move(report));
    } else {
      m_Data.DeleteKey(key);
      ++loaded.unreadable;
    }
  }
  MoveListIntoRows(loaded);
  SetBounds(loaded.rows.empty() ? m_Next : loaded.rows.front().index, m_Next);
  // Numbers run out only after two billion reports, or with bounds edited by hand.
  if (m_Next > std::numeric_limits<int>::max() / 2) Renumber(loaded);
  return loaded;
}

// Earlier versions kept the whole queue as one JSON list under one key.
void SessionReportStore::MoveListIntoRows(Loaded& loaded) {
  if (!m_Data.HasKey(QLDataManager::PENDING_REPORTS)) return;
  const std::string text = m_Data.GetString(QLDataManager::PENDING_REPORTS, "[]");
  std::string error;
  std::optional<nlohmann::json> list = engine::Assets::ParseJson(text, error);
  if (!list || !list->is_array()) {
    loaded.listUnreadable = true;
  } else {
    for (const nlohmann::json& entry : *list) {
      Row report;
      if (!ReadRecord(entry, report.key, report.body)) {
        ++loaded.unreadable;
        continue;
      }
      report.index = Append(report.key, report.body);
      loaded.rows.push_back(std::move(report));
    }
  }
  m_Data.DeleteKey(QLDataManager::PENDING_REPORTS);
}

void SessionReportStore::Renumber(Loaded& loaded) {
  int row = 0;
  for (Row& report : loaded.rows) {
    const std::string text = m_Data.GetString(RowKey(report.index), "");
    m_Data.DeleteKey(RowKey(report.index));
    m_Data.SetString(RowKey(row), text);
    report.index = row++;
  }
  SetBounds(0, row);
}

int SessionReportStore::Append(const std::string& key, const std::string& body) {
  const int row = m_Next;
  const nlohmann::json record = {{"key", key}, {"body", body}};
  m_Data.SetString(RowKey(row), record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  SetBounds(m_First, row + 1);
  return row;
}

void SessionReportStore::Delete(int row) {
  m_Data.DeleteKey(RowKey(row));
  // Only the oldest moves the lower bound; any other leaves a gap that loading passes over.
  if (row == m_First) SetBounds(row + 1, m_Next);
}

}  // namespace straddle
