/*
 * Tests a key-value store kept in a SQLite file, using real files in a folder of their own for
 * each test and process. Typical tests write through a store, then close, kill or damage it, open
 * the file again, and check the values, the logged messages and the files beside it. Writes stay
 * pending until the frame's commit, a save or the closing of the store, so the braces around a
 * store matter: leaving them commits and lets go of the file. A log capture must be in place
 * before the action whose messages it counts.
 */
#include "engine/Store.h"

#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
// Only to build a foreign SQLite file on purpose; the store's own header keeps SQLite hidden.
#include <sqlite3.h>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, which the comparison of side files below
// relies on.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff offset = 0) {
  // Opening for both reading and writing keeps the existing bytes, so a part can be overwritten at
  // an offset. That mode fails when there is no file, and the second open then creates one.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the sequence of mt19937, so a seed gives the same bytes on every run.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and the test name keep parallel runs apart. Removing the folder first clears
    // what an earlier process with the same id may have left.
    m_Root = fs::temp_directory_path() / ("straddle-store-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(m_Root);
    fs::create_directories(m_Root);
    // A nested path, so every test also relies on Open creating the parent folders.
    m_File = m_Root / "saves" / "player" / "store.db";
  }
  void TearDown() override { fs::remove_all(m_Root); }

  // The name a rejected file is moved to; the numbers start at 1.
  fs::path Aside(int n) const { return fs::path(m_File.string() + ".corrupt-" + std::to_string(n)); }

  fs::path m_Root;
  fs::path m_File;
};

using Value = std::variant<int, float, std::string>;

struct Entry {
  std::string key;
  Value value;
};

// The type held by the variant picks the setter, so just one of the three runs.
void Write(KeyValueStore& store, const Entry& entry) {
  if (auto* i = std::get_if<int>(&entry.value)) store.SetInt(entry.key, *i);
  if (auto* f = std::get_if<float>(&entry.value)) store.SetFloat(entry.key, *f);
  if (auto* s = std::get_if<std::string>(&entry.value)) store.SetString(entry.key, *s);
}

void ExpectReadsBack(const KeyValueStore& store, const Entry& entry) {
  SCOPED_TRACE("key \"" + entry.key + "\"");
  EXPECT_TRUE(store.HasKey(entry.key));
  if (auto* i = std::get_if<int>(&entry.value)) {
    // The default is a number no entry uses, so a failed read cannot pass for a match.
    EXPECT_EQ(store.GetInt(entry.key, 12345), *i);
  }
  if (auto* f = std::get_if<float>(&entry.value)) {
    float read = store.GetFloat(entry.key, 12345.0f);
    // NaN is not equal to itself, so it needs a check of its own.
    if (std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(read)) << read;
    } else {
      EXPECT_EQ(read, *f);
      // -0.0f == 0.0f holds, so only the sign bit shows whether the minus was kept.
      EXPECT_EQ(std::signbit(read), std::signbit(*f));
    }
  }
  if (auto* s = std::get_if<std::string>(&entry.value)) {
    std::string read = store.GetString(entry.key, "default");
    EXPECT_TRUE(read == *s) << "read " << read.size() << " bytes, wrote " << s->size();
  }
}

TEST_F(StoreTest, EachTypeReadsBackInTheSameFrameAndAfterReopen) {
  const std::vector<Entry> entries = {
      {"int zero", 0},
      {"int negative", -1},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"float fraction", 0.1f},
      {"float negative zero", -0.0f},
      {"float smallest", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float infinity", -std::numeric_limits<float>::infinity()},
      {"float nan", std::numeric_limits<float>::quiet_NaN()},
      {"string empty", std::string()},
      {"string unicode", std::string("pi \xcf\x80, snowman \xe2\x98\x83, die \xf0\x9f\x8e\xb2")},
      {"string embedded nul", std::string("before\0after", 12)},
      {"string long", std::string(200000, 'x')},
  };
  {
    auto store = KeyValueStore::Open(m_File);
    // Shows that the store really uses the file: one that fell back to memory reports an empty
    // path.
    ASSERT_EQ(store->File(), m_File);
    for (const Entry& entry : entries) Write(*store, entry);
    // Still uncommitted: the frame's reads see the frame's writes.
    for (const Entry& entry : entries) ExpectReadsBack(*store, entry);
  }  // closed without CommitPending(): closing commits
  auto reopened = KeyValueStore::Open(m_File);
  for (const Entry& entry : entries) ExpectReadsBack(*reopened, entry);
}

TEST_F(StoreTest, AnAbsentKeyOrAnotherTypeReadsAsTheDefault) {
  auto store = KeyValueStore::Open(m_File);
  // The string looks like a number on purpose: reading it as an int must give the default, not 12.
  // Likewise the int 5 must not read as 5.0f.
  const std::vector<Entry> entries = {{"an int", 5}, {"a float", 2.5f}, {"a string", std::string("12")}};
  for (const Entry& entry : entries) Write(*store, entry);

  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.key);
    if (!std::holds_alternative<int>(entry.value)) {
      EXPECT_EQ(store->GetInt(entry.key, 7), 7);
    }
    if (!std::holds_alternative<float>(entry.value)) {
      EXPECT_EQ(store->GetFloat(entry.key, 7.5f), 7.5f);
    }
    if (!std::holds_alternative<std::string>(entry.value)) {
      EXPECT_EQ(store->GetString(entry.key, "seven"), "seven");
    }
  }
  EXPECT_FALSE(store->HasKey("absent"));
  EXPECT_EQ(store->GetInt("absent", 7), 7);
  EXPECT_EQ(store->GetFloat("absent", 7.5f), 7.5f);
  EXPECT_EQ(store->GetString("absent", "seven"), "seven");
}

TEST_F(StoreTest, ASetReplacesTheTypeAsWellAsTheValue) {
  auto store = KeyValueStore::Open(m_File);
  store->SetInt("key", 5);
  store->SetString("key", "five");
  // A key has one entry across all types, so the earlier int must be gone rather than hidden
  // behind the string.
  EXPECT_EQ(store->GetInt("key", -1), -1);
  EXPECT_EQ(store->GetString("key"), "five");
}

TEST_F(StoreTest, DeletesLastAcrossReopen) {
  {
    auto store = KeyValueStore::Open(m_File);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    // Commits first, so that the delete below acts on a stored row and is itself left for the
    // closing to commit.
    store->CommitPending();
    store->DeleteKey("b");
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);
  }
  {
    auto store = KeyValueStore::Open(m_File);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    // Written after DeleteAll in the same uncommitted frame, it must survive, so the two have to
    // take effect in the order they were made.
    store->SetInt("after", 4);
  }
  auto store = KeyValueStore::Open(m_File);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(StoreTest, CountsTheFramesWhoseCommitWroteSomething) {
  auto store = KeyValueStore::Open(m_File);
  // Later counts are compared with this one, so the test does not depend on what opening adds.
  const long opened = store->Changes();
  store->CommitPending();
  EXPECT_EQ(store->Changes(), opened) << "a frame without writes changes nothing";
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  EXPECT_EQ(store->Changes(), opened) << "writes wait for the frame's commit";
  store->CommitPending();
  EXPECT_EQ(store->Changes(), opened + 1);
  store->CommitPending();
  EXPECT_EQ(store->Changes(), opened + 1);
  store->SetInt("a", 3);
  store->Save();
  // Asks only for an increase, leaving open how many changes a save counts as.
  EXPECT_GT(store->Changes(), opened + 1);
}

TEST_F(StoreTest, WritesOfEndedFramesSurviveAKilledProcess) {
  // Forks before this process opens a store, since a SQLite connection must not be carried over a
  // fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = KeyValueStore::Open(m_File);
    store->SetInt("saved", 1);
    store->Save();
    store->SetInt("frame end", 2);
    store->SetString("frame end text", "kept");
    store->CommitPending();
    store->SetInt("frame end", 3);  // this frame never ends
    // SIGKILL cannot be caught, so no destructor runs and the closing commit does not happen. The
    // write of 3 is lost and the committed 2 must be read back.
    std::raise(SIGKILL);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child died from its own signal; an earlier failure would leave the checks
  // below without meaning.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  LogCapture log;
  auto store = KeyValueStore::Open(m_File);
  EXPECT_EQ(store->GetInt("saved"), 1);
  EXPECT_EQ(store->GetInt("frame end"), 2);
  EXPECT_EQ(store->GetString("frame end text"), "kept");
  // The killed store is intact, not mistaken for a damaged one.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(fs::exists(Aside(1)));
}

void MakeForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The table has the name the store uses but other columns, so the name alone is not enough to
  // recognise a store.
  EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE entries (name TEXT, score INTEGER); INSERT INTO entries VALUES ('a', 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A real store with enough rows to span pages, then everything past the first page overwritten.
void MakeStoreWithDamagedPages(const fs::path& file) {
  {
    auto store = KeyValueStore::Open(file);
    // The rows hold at least 50000 bytes of text, well over the 8192 asked for below. Leaving the
    // braces closes the store before its file is measured and damaged.
    for (int i = 0; i < 500; ++i) store->SetString("key " + std::to_string(i), std::string(100, 'v'));
  }
  std::uintmax_t size = fs::file_size(file);
  ASSERT_GT(size, 8192u);
  // The first 4096 bytes stay as they were, so the header still looks right and the damage lies
  // behind it.
  WriteBytes(file, Garbage(size - 4096, 2), 4096);
}

// A real store whose header says a schema format SQLite does not know: it opens the file
// and then answers "unsupported file format" to every statement.
void MakeStoreWithUnknownSchemaFormat(const fs::path& file) {
  {
    auto store = KeyValueStore::Open(file);
    store->SetInt("key 1", 5);
  }
  std::string header = ReadBytes(file).substr(0, 100);
  ASSERT_EQ(header.size(), 100u);
  // Byte 47 is the low end of the schema format number. Flipping its lowest bit turns format 4,
  // the highest SQLite knows, into 5.
  WriteBytes(file, std::string(1, static_cast<char>(header[47] ^ 0x01)), 47);
}

TEST_F(StoreTest, AFileThatIsNotAStoreIsSetAsideAndAFreshStoreBegins) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    int expectedAside;
  };
  const fs::path& file = m_File;
  const std::vector<Case> cases = {
      {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(10000, 1)); }, 1},
      {"garbage with its wal side file",
       [](const fs::path& f) {
         WriteBytes(f, Garbage(10000, 3));
         WriteBytes(fs::path(f.string() + "-wal"), Garbage(5000, 4));
       },
       1},
      {"garbage beside an earlier aside file",
       [&file](const fs::path& f) {
         // The name ending in 1 is taken, so the new file must go to 2 and leave this one alone.
         WriteBytes(fs::path(file.string() + ".corrupt-1"), "an earlier one");
         WriteBytes(f, Garbage(10000, 5));
       },
       2},
      {"a database of something else", MakeForeignDatabase, 1},
      {"a store with damaged pages", MakeStoreWithDamagedPages, 1},
      {"a store with one bit flipped in its header", MakeStoreWithUnknownSchemaFormat, 1},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Starts from an empty folder, since files set aside by the previous case would raise the
    // expected number.
    fs::remove_all(m_Root);
    fs::create_directories(m_File.parent_path());
    testCase.make(m_File);
    // The contents are read before the store is opened, because opening moves the files away.
    const std::string original = ReadBytes(m_File);
    const fs::path wal = m_File.string() + "-wal";
    const std::string originalWal = fs::exists(wal) ? ReadBytes(wal) : std::string();
    const std::string earlier = fs::exists(Aside(1)) ? ReadBytes(Aside(1)) : std::string();
    const fs::path aside = Aside(testCase.expectedAside);

    LogCapture log;
    {
      auto store = KeyValueStore::Open(m_File);
      EXPECT_EQ(store->File(), m_File);
      // The case with the changed header had stored 5 under this key, so -1 shows that its old row
      // was not carried over.
      EXPECT_EQ(store->GetInt("key 1", -1), -1);
      store->SetInt("fresh", 1);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARNING);
    // The closing quote matters: the aside path begins with the same text, and without the quote
    // it would match as well.
    EXPECT_TRUE(log.Contains(m_File.string() + "\"")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(aside.string())) << log.Lines()[0].text;
    // Byte comparisons as booleans: printing a mismatch of garbage would drown the report.
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_TRUE(ReadBytes(aside) == original);
    // In cases without a side file both strings are empty, so no stray content may appear beside
    // the moved file either.
    EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == originalWal);
    if (testCase.expectedAside > 1) {
      EXPECT_EQ(ReadBytes(Aside(1)), earlier);
    }

    log.Clear();
    auto reopened = KeyValueStore::Open(m_File);
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_TRUE(log.Lines().empty());
    // A second open must accept the fresh store and not set it aside in turn.
    EXPECT_FALSE(fs::exists(Aside(testCase.expectedAside + 1)));
  }
}

// Values changed with another SQLite client: the type column still says what the store wrote,
// the value itself is something else.
TEST_F(StoreTest, AValueEditedBehindTheStoresBackReadsAsTheDefaultWithOneWarning) {
  using Read = std::function<bool(const KeyValueStore&)>;
  // The defaults differ from what the cases store, so a value that got through would be noticed.
  const Read intDefault = [](const KeyValueStore& s) { return s.GetInt("key", -7) == -7; };
  const Read floatDefault = [](const KeyValueStore& s) { return s.GetFloat("key", -7.0f) == -7.0f; };
  const Read stringDefault = [](const KeyValueStore& s) { return s.GetString("key", "d") == "d"; };
  struct Case {
    const char* name;
    int typeColumn;      // what the store wrote: 1 int, 2 float, 3 string
    const char* stored;  // SQL for the value column
    Read readsDefault;
  };
  // 4294967297 is 2^32 + 1: cut down to 32 bits it would read as 1, a believable wrong answer
  // instead of the default. The casts in the last three cases give the bytes the type text without
  // checking them, so the store has to judge the encoding when it reads.
  const std::vector<Case> cases = {
      {"text where an int was stored", 1, "'abc'", intDefault},
      {"an int past int's range", 1, "4294967297", intDefault},
      {"a blob where an int was stored", 1, "x'01'", intDefault},
      {"text where a float was stored", 2, "'2.5'", floatDefault},
      {"a number where text was stored", 3, "12", stringDefault},
      {"text that is not UTF-8", 3, "CAST(x'41FF42' AS TEXT)", stringDefault},
      {"an overlong UTF-8 form", 3, "CAST(x'C0AF' AS TEXT)", stringDefault},
      {"a UTF-16 surrogate", 3, "CAST(x'EDA080' AS TEXT)", stringDefault},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    fs::remove_all(m_Root);
    {
      auto store = KeyValueStore::Open(m_File);
      store->SetInt("key", 1);
    }
    // The store is closed by now, so the edit meets no lock, and the store opened afterwards sees
    // the changed row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_File.c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE entries SET type = " + std::to_string(testCase.typeColumn) +
                            ", value = " + testCase.stored + " WHERE key = 'key'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    LogCapture log;
    auto store = KeyValueStore::Open(m_File);
    EXPECT_TRUE(testCase.readsDefault(*store));
    EXPECT_TRUE(testCase.readsDefault(*store));  // said once, not at every read
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARNING);
    EXPECT_TRUE(log.Contains("\"key\"")) << log.Lines()[0].text;
    // One bad value costs only that value: the file is kept in place, unlike one that is damaged
    // as a whole.
    EXPECT_FALSE(fs::exists(Aside(1)));
  }
}

TEST_F(StoreTest, OddKeysAreStoredLiterallyAndKeptApart) {
  const std::vector<std::string> keys = {
      "",
      " ",
      "key",
      "KEY",
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87 \xe9\x8d\xb5 \xf0\x9f\x8e\xae",
      "it's",
      "\"double\"",
      "'); DROP TABLE entries; --",
      "x' OR '1'='1",
      "?1",
      "%_*",
      std::string(5000, 'k'),
  };
  {
    auto store = KeyValueStore::Open(m_File);
    // Each key gets its own number, so keys that were mixed up show at once: if "key" and "KEY"
    // were the same, the first would read "value 3" instead of "value 2".
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetString(keys[i], "value " + std::to_string(i));
  }
  auto store = KeyValueStore::Open(m_File);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE("key \"" + keys[i] + "\"");
    EXPECT_EQ(store->GetString(keys[i]), "value " + std::to_string(i));
  }
  // "x" is what would be left of a longer key above if its quote ended the text early.
  EXPECT_FALSE(store->HasKey("x"));
  // A default-constructed view has no data pointer; it is still the empty key, not no key.
  store->SetInt(std::string_view(), 9);
  EXPECT_EQ(store->GetInt(""), 9);
}

TEST_F(StoreTest, AFailingWriteIsLoggedAndTheStoreCarriesOn) {
  // Two stores on one file: while the first holds its frame's write transaction, the second
  // cannot write. That write fails, as a full disk would, and must not take the store down.
  auto first = KeyValueStore::Open(m_File);
  auto second = KeyValueStore::Open(m_File);
  // This write opens the transaction that locks out the second store, and it lasts until the first
  // store commits.
  first->SetInt("first", 1);

  LogCapture log;
  second->SetInt("blocked", 2);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
  EXPECT_TRUE(log.Contains("blocked")) << log.Lines()[0].text;
  // The failed write must not be visible even to the store that tried it.
  EXPECT_FALSE(second->HasKey("blocked"));
  // Ending a frame whose only write failed must leave the store able to write in the next one.
  second->CommitPending();

  first->CommitPending();
  log.Clear();
  second->SetInt("next frame", 3);
  second->CommitPending();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(second->GetInt("first"), 1);
  // The first store was open all along and still sees the other's commit, so its reads are not
  // answered from a copy made at opening.
  EXPECT_EQ(first->GetInt("next frame"), 3);
}

TEST_F(StoreTest, AStoreThatCannotBeMadeFallsBackToMemory) {
  const fs::path blocker = m_Root / "not a folder";
  // A plain file in place of the parent folder makes creating the store fail whatever rights the
  // user running the test has.
  WriteBytes(blocker, "a file where a folder should be");
  const fs::path file = blocker / "store.db";

  LogCapture log;
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::ERROR);
  EXPECT_TRUE(log.Contains(file.string())) << log.Lines()[0].text;
  // An empty path is how a caller can tell that nothing will be kept on disk.
  EXPECT_TRUE(store->File().empty());
  store->SetInt("coins", 5);
  EXPECT_EQ(store->GetInt("coins"), 5);
  EXPECT_EQ(ReadBytes(blocker), "a file where a folder should be");
}

}  // namespace
}  // namespace engine
