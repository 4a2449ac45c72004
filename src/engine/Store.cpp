#include "engine/Store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include <sqlite3.h>

#include "engine/Log.h"

namespace engine {
namespace {

// The type column: what a key holds, so a read of another type can answer the default.
enum class ValueType : int { INT = 1, FLOAT = 2, STRING = 3 };

constexpr const char* c_CreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* c_TableInfo = "PRAGMA table_info(entries)";
constexpr const char* c_Select = "SELECT type, value FROM entries WHERE key = ?1";
constexpr const char* c_Exists = "SELECT 1 FROM entries WHERE key = ?1";
constexpr const char* c_Upsert = "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* c_Delete = "DELETE FROM entries WHERE key = ?1";
constexpr const char* c_DeleteAll = "DELETE FROM entries";
constexpr const char* c_Begin = "BEGIN";
constexpr const char* c_Commit = "COMMIT";
constexpr const char* c_InMemoryName = ":memory:";

// Side files SQLite keeps next to a database. They belong to the file they sit beside: left behind
// when that file is set aside, a stale journal or WAL could be replayed into the fresh store.
constexpr const char* c_SideFileSuffixes[] = {"-wal", "-shm", "-journal"};

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One use of a prepared statement: binds, steps, and on leaving resets the statement and drops
// its bindings, so the next use starts clean and no bound view outlives the call that bound it.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : m_Statement(statement) {}
  ~StatementUse() {
    if (!m_Statement) return;
    sqlite3_reset(m_Statement);
    sqlite3_clear_bindings(m_Statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  void BindText(int index, std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.data() ? text.data() : "";
    Remember(sqlite3_bind_text64(m_Statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8));
  }
  void BindInt(int index, sqlite3_int64 value) { Remember(sqlite3_bind_int64(m_Statement, index, value)); }
  void BindDouble(int index, double value) { Remember(sqlite3_bind_double(m_Statement, index, value)); }

  // SQLITE_ROW or SQLITE_DONE, else the first error met while binding or stepping.
  int Step() {
    if (!m_Statement) return SQLITE_MISUSE;
    if (m_BindResult != SQLITE_OK) return m_BindResult;
    return sqlite3_step(m_Statement);
  }
  sqlite3_stmt* Get() const { return m_Statement; }

private:
  void Remember(int result) {
    if (m_BindResult == SQLITE_OK) m_BindResult = result;
  }

  sqlite3_stmt* m_Statement;
  int m_BindResult = SQLITE_OK;
};

std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted = "\"";
  quoted += Utf8(path);
  quoted += '"';
  return quoted;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += std::string(suffix);
  return result;
}

std::string ErrorText(sqlite3* db, int code) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(code); }

const char* SqliteTypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "a whole number";
    case SQLITE_FLOAT: return "a number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "nothing";
  }
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      point = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      point = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      point = byte & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and points past U+10FFFF are not UTF-8.
    constexpr std::uint32_t c_Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < c_Smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Why a store could not be opened. Unreadable means the file itself is damaged or foreign, so
// setting it aside helps; otherwise the place is at fault (permissions, a full disk, a missing
// folder) and the file is left where it is.
struct OpenFailure {
  bool unreadable = false;
  std::string reason;
};

// Only a fault of the place keeps the file where it is: moving it aside would not help and
// could lose saves that a later launch, with permission or space again, reads back. Anything
// else (not a database, damaged pages, a header SQLite does not understand, a schema it
// cannot read) is the file's own fault, and no later launch would read it either.
bool IsUnreadableCode(int code) {
  switch (code & 0xFF) {
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT: return false;
    default: return true;
  }
}

OpenFailure FailureOf(sqlite3* db, int code, std::string_view step) {
  return {IsUnreadableCode(code), std::string(step) + ": " + ErrorText(db, code)};
}

std::optional<OpenFailure> Execute(sqlite3* db, const char* sql) {
  int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code, sql);
  return std::nullopt;
}

std::optional<OpenFailure> Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  if (code != SQLITE_OK) return FailureOf(db, code, sql);
  return std::nullopt;
}

// quick_check can list every damaged page; the log line keeps the start, on one line.
std::string OneLine(std::string text) {
  constexpr std::size_t c_MaxLength = 160;
  std::replace(text.begin(), text.end(), '\n', ' ');
  if (text.size() > c_MaxLength) text = text.substr(0, c_MaxLength) + "...";
  return text;
}

// quick_check answers a single row "ok", or rows that describe the damage.
std::optional<OpenFailure> CheckIntegrity(sqlite3* db) {
  Statement check;
  if (auto failure = Prepare(db, "PRAGMA quick_check", check)) return failure;
  StatementUse use(check.get());
  int code = use.Step();
  if (code != SQLITE_ROW) return FailureOf(db, code, "PRAGMA quick_check");
  const unsigned char* text = sqlite3_column_text(check.get(), 0);
  std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
  if (verdict != "ok") return OpenFailure{true, "PRAGMA quick_check: " + OneLine(verdict)};
  return std::nullopt;
}

// A file without the table is fine (it is created next); one whose table has other columns was
// written by something else, and reading it as a store would misread its rows.
std::optional<OpenFailure> CheckTableShape(sqlite3* db) {
  Statement info;
  if (auto failure = Prepare(db, c_TableInfo, info)) return failure;
  StatementUse use(info.get());
  std::vector<std::string> columns;
  bool keyIsPrimary = false;
  int code = SQLITE_OK;
  while ((code = use.Step()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.get(), 1);
    columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "");
    if (columns.back() == "key") keyIsPrimary = sqlite3_column_int(info.get(), 5) == 1;
  }
  if (code != SQLITE_DONE) return FailureOf(db, code, c_TableInfo);
  if (columns.empty()) return std::nullopt;
  const std::vector<std::string> expected = {"key", "type", "value"};
  if (columns != expected || !keyIsPrimary) return OpenFailure{true, "table entries has the wrong shape"};
  return std::nullopt;
}

std::optional<OpenFailure> CreateParentFolders(const std::filesystem::path& file) {
  std::filesystem::path parent = file.parent_path();
  if (parent.empty()) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(parent, error);
  if (error) return OpenFailure{false, "cannot create folder " + Quoted(parent) + ": " + error.message()};
  return std::nullopt;
}

bool PathIsTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) || std::filesystem::is_symlink(path, error);
}

// "<file>.corrupt-<N>", N the first number for which neither the file nor its side files exist.
std::filesystem::path FirstFreeAsidePath(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = WithSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = PathIsTaken(candidate);
    for (const char* suffix : c_SideFileSuffixes) taken = taken || PathIsTaken(WithSuffix(candidate, suffix));
    if (!taken) return candidate;
  }
}

// Moves the file and its side files to the aside path. Side files go first: if one cannot be
// moved, the file stays put and nothing is half set aside.
std::optional<OpenFailure> MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code error;
  for (const char* suffix : c_SideFileSuffixes) {
    std::filesystem::path side = WithSuffix(file, suffix);
    if (!PathIsTaken(side)) continue;
    std::filesystem::rename(side, WithSuffix(aside, suffix), error);
    if (error) return OpenFailure{false, "cannot move " + Quoted(side) + " aside: " + error.message()};
  }
  std::filesystem::rename(file, aside, error);
  if (error) return OpenFailure{false, "cannot move " + Quoted(file) + " aside: " + error.message()};
  return std::nullopt;
}

}  // namespace

struct KeyValueStore::Impl {
  explicit Impl(std::filesystem::path file = {}) : m_File(std::move(file)) {}

  Database m_Db;  // declared first, so it closes after the statements are finalized
  std::filesystem::path m_File;
  long m_Changes = 0;  // commits and checkpoints that reached the file
  Statement m_Select, m_Exists, m_Upsert, m_Delete, m_DeleteAll, m_Begin, m_Commit;
  mutable std::set<std::string, std::less<>> m_Mismatched;  // keys already reported

  std::optional<OpenFailure> Connect(const std::string& name);
  std::optional<OpenFailure> PrepareStatements();

  bool InTransaction() const { return m_Db && !sqlite3_get_autocommit(m_Db.get()); }
  void BeginFrameTransaction();
  void Commit();
  // Steps a lookup of key; true when the key holds a type value, then column 1 of the use.
  // A value whose own SQLite type differs from its type column (edited by hand, or written by
  // something else) is logged and reads as absent.
  bool Lookup(StatementUse& use, std::string_view key, ValueType type) const;
  void LogMismatch(std::string_view key, const char* expected, const std::string& found) const;
  void RunWrite(StatementUse& use, const char* what, std::optional<std::string_view> key);
  void LogFailure(const char* what, std::optional<std::string_view> key, int code) const;
};

std::optional<OpenFailure> KeyValueStore::Impl::Connect(const std::string& name) {
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  m_Db.reset(raw);
  if (code != SQLITE_OK) return FailureOf(raw, code, "open");
  sqlite3_extended_result_codes(raw, 1);
  // Judge the file without changing it. SQLite adopts any -wal beside it and on the last close
  // would checkpoint it into the file and delete it: a file then set aside would lose its WAL,
  // perhaps holding the newest saves. For the same reason the checks run before switching to WAL,
  // which rewrites the header.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (auto failure = CheckIntegrity(raw)) return failure;
  if (auto failure = CheckTableShape(raw)) return failure;
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (auto failure = Execute(raw, "PRAGMA journal_mode=WAL")) return failure;
  // NORMAL under WAL: a commit survives a killed process; only a power cut can lose the last ones.
  if (auto failure = Execute(raw, "PRAGMA synchronous=NORMAL")) return failure;
  if (auto failure = Execute(raw, c_CreateTable)) return failure;
  return PrepareStatements();
}

std::optional<OpenFailure> KeyValueStore::Impl::PrepareStatements() {
  sqlite3* db = m_Db.get();
  const std::pair<const char*, Statement*> statements[] = {
      {c_Select, &m_Select},       {c_Exists, &m_Exists}, {c_Upsert, &m_Upsert}, {c_Delete, &m_Delete},
      {c_DeleteAll, &m_DeleteAll}, {c_Begin, &m_Begin},   {c_Commit, &m_Commit}};
  for (const auto& [sql, statement] : statements) {
    if (auto failure = Prepare(db, sql, *statement)) return failure;
  }
  return std::nullopt;
}

void KeyValueStore::Impl::BeginFrameTransaction() {
  if (!m_Db || InTransaction()) return;
  StatementUse use(m_Begin.get());
  int code = use.Step();
  // Without the transaction the write still lands, just committed on its own.
  if (code != SQLITE_DONE) LogFailure("begin transaction", std::nullopt, code);
}

void KeyValueStore::Impl::Commit() {
  if (!InTransaction()) return;
  StatementUse use(m_Commit.get());
  int code = use.Step();
  if (code != SQLITE_DONE)
    LogFailure("commit", std::nullopt, code);
  else
    ++m_Changes;
}

bool KeyValueStore::Impl::Lookup(StatementUse& use, std::string_view key, ValueType type) const {
  use.BindText(1, key);
  int code = use.Step();
  if (code == SQLITE_DONE) return false;
  if (code != SQLITE_ROW) {
    LogFailure("read", key, code);
    return false;
  }
  if (sqlite3_column_int(use.Get(), 0) != static_cast<int>(type)) return false;
  const int actual = sqlite3_column_type(use.Get(), 1);
  switch (type) {
    case ValueType::INT: {
      if (actual != SQLITE_INTEGER) {
        LogMismatch(key, "a whole number", SqliteTypeName(actual));
        return false;
      }
      const sqlite3_int64 value = sqlite3_column_int64(use.Get(), 1);
      if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        LogMismatch(key, "a whole number", "the number " + std::to_string(value) + ", out of range");
        return false;
      }
      return true;
    }
    case ValueType::FLOAT:
      // NULL is how SQLite keeps a NaN.
      if (actual != SQLITE_FLOAT && actual != SQLITE_NULL) {
        LogMismatch(key, "a number", SqliteTypeName(actual));
        return false;
      }
      return true;
    case ValueType::STRING: {
      if (actual != SQLITE_TEXT) {
        LogMismatch(key, "text", SqliteTypeName(actual));
        return false;
      }
      const unsigned char* text = sqlite3_column_text(use.Get(), 1);
      const int size = sqlite3_column_bytes(use.Get(), 1);
      // Everything downstream (JSON, the text renderer) takes strings as UTF-8.
      if (text && !IsValidUtf8(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)))) {
        LogMismatch(key, "text", "bytes that are not UTF-8");
        return false;
      }
      return true;
    }
  }
  return false;
}

void KeyValueStore::Impl::LogMismatch(std::string_view key, const char* expected, const std::string& found) const {
  // Said once per key: a value read every frame would otherwise fill the log.
  if (!m_Mismatched.insert(std::string(key)).second) return;
  Log::Warning("Store: \"" + std::string(key) + "\" in " + (m_File.empty() ? std::string("memory") : Quoted(m_File)) +
               " should hold " + expected + " but holds " + found + "; it reads as the default");
}

void KeyValueStore::Impl::RunWrite(StatementUse& use, const char* what, std::optional<std::string_view> key) {
  int code = use.Step();
  if (code != SQLITE_DONE) LogFailure(what, key, code);
}

void KeyValueStore::Impl::LogFailure(const char* what, std::optional<std::string_view> key, int code) const {
  if (!m_Db) return;  // a store left without any database said so once, when it opened
  std::string text = std::string("Store: ") + what;
  if (key) text += " \"" + std::string(*key) + "\"";
  text +=
      " failed in " + (m_File.empty() ? std::string("memory") : Quoted(m_File)) + ": " + ErrorText(m_Db.get(), code);
  Log::Error(text);
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

KeyValueStore::~KeyValueStore() { CommitPending(); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
  auto impl = std::make_unique<Impl>(file);
  std::optional<OpenFailure> failure = CreateParentFolders(file);
  if (!failure) failure = impl->Connect(Utf8(file));
  if (failure && failure->unreadable) {
    impl = std::make_unique<Impl>(file);  // closes the file before it is moved
    std::filesystem::path aside = FirstFreeAsidePath(file);
    std::string reason = failure->reason;
    failure = MoveAside(file, aside);
    if (!failure) {
      Log::Warning("Store: " + Quoted(file) + " cannot be read as a store (" + reason + "); moved it aside to " +
                   Quoted(aside) + " and began a fresh store");
      failure = impl->Connect(Utf8(file));
    }
  }
  if (!failure) return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
  Log::Error("Store: cannot open " + Quoted(file) + " (" + failure->reason +
             "); this session's saves are kept in memory only");
  return OpenInMemory();
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  if (auto failure = impl->Connect(c_InMemoryName)) {
    // Left with no database at all: every read answers its default and writes are dropped.
    Log::Error("Store: cannot open an in-memory store (" + failure->reason + "); nothing will be kept");
    impl = std::make_unique<Impl>();
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

bool KeyValueStore::HasKey(std::string_view key) const {
  StatementUse use(m_Impl->m_Exists.get());
  use.BindText(1, key);
  int code = use.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE) m_Impl->LogFailure("read", key, code);
  return code == SQLITE_ROW;
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  StatementUse use(m_Impl->m_Select.get());
  if (!m_Impl->Lookup(use, key, ValueType::INT)) return fallback;
  return static_cast<int>(sqlite3_column_int64(use.Get(), 1));
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  StatementUse use(m_Impl->m_Select.get());
  if (!m_Impl->Lookup(use, key, ValueType::FLOAT)) return fallback;
  // SQLite stores a NaN as NULL; the type column says it was a float, so NaN is what was written.
  if (sqlite3_column_type(use.Get(), 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(sqlite3_column_double(use.Get(), 1));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  StatementUse use(m_Impl->m_Select.get());
  if (!m_Impl->Lookup(use, key, ValueType::STRING)) return std::string(fallback);
  const unsigned char* text = sqlite3_column_text(use.Get(), 1);
  int size = sqlite3_column_bytes(use.Get(), 1);  // after column_text, so it counts the UTF-8 bytes
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  m_Impl->BeginFrameTransaction();
  StatementUse use(m_Impl->m_Upsert.get());
  use.BindText(1, key);
  use.BindInt(2, static_cast<int>(ValueType::INT));
  use.BindInt(3, value);
  m_Impl->RunWrite(use, "SetInt", key);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  m_Impl->BeginFrameTransaction();
  StatementUse use(m_Impl->m_Upsert.get());
  use.BindText(1, key);
  use.BindInt(2, static_cast<int>(ValueType::FLOAT));
  use.BindDouble(3, value);
  m_Impl->RunWrite(use, "SetFloat", key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  m_Impl->BeginFrameTransaction();
  StatementUse use(m_Impl->m_Upsert.get());
  use.BindText(1, key);
  use.BindInt(2, static_cast<int>(ValueType::STRING));
  use.BindText(3, value);
  m_Impl->RunWrite(use, "SetString", key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  m_Impl->BeginFrameTransaction();
  StatementUse use(m_Impl->m_Delete.get());
  use.BindText(1, key);
  m_Impl->RunWrite(use, "DeleteKey", key);
}

void KeyValueStore::DeleteAll() {
  m_Impl->BeginFrameTransaction();
  StatementUse use(m_Impl->m_DeleteAll.get());
  m_Impl->RunWrite(use, "DeleteAll", std::nullopt);
}

void KeyValueStore::Save() {
  CommitPending();
  // Under synchronous=NORMAL a commit reaches the WAL but not the disk; a checkpoint syncs both,
  // so what the player saved on purpose also survives a power cut. PASSIVE never waits on readers.
  if (m_Impl->m_Db && !m_Impl->m_File.empty()) {
    int moved = 0;
    sqlite3_wal_checkpoint_v2(m_Impl->m_Db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &moved);
    if (moved > 0) ++m_Impl->m_Changes;
  }
}

void KeyValueStore::CommitPending() { m_Impl->Commit(); }

const std::filesystem::path& KeyValueStore::File() const { return m_Impl->m_File; }

long KeyValueStore::Changes() const { return m_Impl->m_Changes; }

}  // namespace engine
