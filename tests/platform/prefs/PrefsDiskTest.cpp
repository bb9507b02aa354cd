/*
 * Exercises the preference store against real SQLite files: what survives a restart, a kill or a
 * wipe, and what happens when the file is spoiled, in use or cannot be written. A typical test
 * writes through one Prefs, lets it go out of scope, and opens another on the same folder; that
 * order matters, because a second store opened while the first is alive comes up as InUse and
 * saves nothing. Raw SQLite connections read or alter prefs.db from outside, and the log is
 * searched to check that trouble is reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "support/TempDir.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// The store's folder, and the file it keeps there.
struct StoreDir : testsupport::TempDir {
  StoreDir() : TempDir("prefs") {}
  std::string Db() const { return *this / "prefs.db"; }
};

// Binary mode keeps the bytes exactly as given, which the later byte-for-byte comparisons of moved
// files rely on.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs SQL on the file with a connection of its own, as another program would.
void RawExec(const std::string& path, const std::string& sql) {
  // The connection is closed again before returning, so no handle or lock of this helper is left
  // when a store opens the file next.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

std::vector<std::string> ErrorsSince(std::size_t& cursor) {
  std::vector<std::string> errors;
  for (const std::string& line : Log::Since(cursor)) {
    // rfind with start 0 can match only at the very beginning, so this is a prefix test: a line
    // that merely mentions "error: " further in is not counted.
    if (line.rfind("error: ", 0) == 0) errors.push_back(line);
  }
  return errors;
}

class PrefsDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Taken before any store is opened, so the error counts cover this test alone and not lines
    // logged by earlier ones.
    cursor_ = Log::Count();
    ASSERT_FALSE(dir_.Path().empty());
  }
  // Fails the test if the store is not persistent. The previous store on this folder must be
  // closed or destroyed first, hence the inner braces around the stores in the tests.
  std::unique_ptr<Prefs> Reopen() {
    auto prefs = Prefs::Open(dir_.Path());
    EXPECT_TRUE(prefs->IsPersistent());
    return prefs;
  }

  StoreDir dir_;
  std::size_t cursor_ = 0;
};

TEST_F(PrefsDisk, ValuesSurviveARestart) {
  const std::map<std::string, int> ints = {
      {"k0", 0}, {"k1", 1}, {"lo", INT_MIN}, {"hi", INT_MAX}, {"neg", -5}};
  // Compared with exact equality later, so the values include ones that would show a lossy round
  // trip: 0.1f has no exact binary form, and 1e-42f is below the smallest normal float. The key
  // "neg" is also in the int map on purpose.
  const std::map<std::string, float> floats = {
      {"f0", 0.f}, {"whole", 2.f}, {"tenth", 0.1f}, {"neg", -1e30f}, {"tiny", 1e-42f}};
  {
    auto prefs = Reopen();
    for (const auto& entry : ints) prefs->SetInt(entry.first, entry.second);
    for (const auto& entry : floats) prefs->SetFloat(entry.first, entry.second);  // "neg" flips
    // A key holds one value of one type: the later SetFloat replaces the int, so after the restart
    // "swap" is expected among the floats only, just as "neg" is.
    prefs->SetInt("swap", 1);
    prefs->SetFloat("swap", 4.5f);
  }
  auto prefs = Reopen();
  auto expectedInts = ints;
  expectedInts.erase("neg");
  auto expectedFloats = floats;
  expectedFloats["swap"] = 4.5f;
  EXPECT_EQ(prefs->Ints(), expectedInts);
  EXPECT_EQ(prefs->Floats(), expectedFloats);
  EXPECT_EQ(prefs->GetInt("whole", -1), -1);  // 2.0 is still a float after the round trip
  EXPECT_TRUE(ErrorsSince(cursor_).empty());
}

TEST_F(PrefsDisk, DeleteAllPersistsWithTheWritesAroundIt) {
  {
    auto prefs = Reopen();
    prefs->SetInt("old", 1);
    prefs->SetFloat("oldF", 1.f);
  }
  {
    auto prefs = Reopen();
    EXPECT_TRUE(prefs->HasKey("old"));
    prefs->SetInt("lost", 2);  // same batch as the wipe, but before it
    prefs->DeleteAll();
    prefs->SetInt("marker", 1);
  }
  {
    auto prefs = Reopen();
    EXPECT_EQ(prefs->Ints(), (std::map<std::string, int>{{"marker", 1}}));
    EXPECT_TRUE(prefs->Floats().empty());
    prefs->SetInt("next", 3);
    prefs->Flush();  // wipe and writes in separate commits this time
    prefs->DeleteAll();
    prefs->Flush();
    prefs->SetInt("last", 4);
  }
  auto prefs = Reopen();
  EXPECT_EQ(prefs->Ints(), (std::map<std::string, int>{{"last", 4}}));
}

TEST_F(PrefsDisk, FlushMakesChangesVisibleToOtherReaders) {
  auto prefs = Reopen();
  prefs->SetInt("a", 11);
  prefs->SetFloat("b", 0.5f);
  prefs->Flush();
  sqlite3* db = nullptr;
  // A connection separate from the store's sees committed data only, so finding the rows here
  // proves that Flush had committed them by the time it returned.
  ASSERT_EQ(sqlite3_open_v2(dir_.Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 1), 11);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // 0.5 is exact both as a float and as SQLite's double, so plain equality is right here.
  EXPECT_EQ(sqlite3_column_double(stmt, 1), 0.5);
  EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// What another reader of the file sees: the committed values only.
std::map<std::string, int> CommittedInts(const std::string& path) {
  // Stays empty if the file cannot be opened or queried, so a comparison with expected values then
  // fails. A new connection on each call means each result reflects the file at that moment.
  std::map<std::string, int> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] =
          sqlite3_column_int(stmt, 1);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST_F(PrefsDisk, AFrameReachesTheFileWholeAtItsEnd) {
  using Ints = std::map<std::string, int>;
  auto prefs = Reopen();
  prefs->SetInt("coins", 5);
  prefs->SetInt("stock", 3);
  prefs->Flush();
  ASSERT_EQ(CommittedInts(dir_.Db()), (Ints{{"coins", 5}, {"stock", 3}}));

  prefs->BeginFrame();
  prefs->SetInt("coins", 35);
  prefs->Flush();  // the writer wakes in the middle of the frame
  EXPECT_EQ(CommittedInts(dir_.Db()), (Ints{{"coins", 5}, {"stock", 3}}));
  EXPECT_EQ(prefs->GetInt("coins", 0), 35) << "reads see the frame's own writes at once";
  prefs->SetInt("stock", 0);
  prefs->EndFrame();
  prefs->Flush();
  // Both values change together. A reader that saw 35 coins with the stock still at 3 would have
  // caught half a purchase, which is what holding the frame back prevents.
  EXPECT_EQ(CommittedInts(dir_.Db()), (Ints{{"coins", 35}, {"stock", 0}}));

  // A wipe inside a frame takes the frame's earlier writes with it and keeps the later ones.
  prefs->BeginFrame();
  prefs->SetInt("gone", 1);
  prefs->DeleteAll();
  prefs->SetInt("marker", 1);
  prefs->Flush();
  // The wipe is held back along with the frame's writes: until EndFrame, a flush leaves the
  // previously committed rows in place.
  EXPECT_EQ(CommittedInts(dir_.Db()), (Ints{{"coins", 35}, {"stock", 0}}));
  prefs->EndFrame();
  prefs->Flush();
  EXPECT_EQ(CommittedInts(dir_.Db()), (Ints{{"marker", 1}}));

  // Closing inside a frame saves that frame: it is the run's last.
  prefs->BeginFrame();
  prefs->SetInt("last", 2);
  prefs->Close();
  EXPECT_EQ(CommittedInts(dir_.Db()), (Ints{{"marker", 1}, {"last", 2}}));
}

TEST_F(PrefsDisk, KeysWithSqlCharactersAreJustKeys) {
  const std::vector<std::string> keys = {"it's",
                                         "a\"b",
                                         "x; DROP TABLE prefs; --",
                                         "'); DELETE FROM prefs; --",
                                         "%",
                                         "_",
                                         "",
                                         "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
                                         "?1",
                                         "k0"};
  {
    auto prefs = Reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i));
  }
  auto prefs = Reopen();
  // The size check catches keys that were merged or rows that were dropped; the loop then checks
  // that each key got back its own index, not that of another key.
  EXPECT_EQ(prefs->Ints().size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(prefs->GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  }
}

TEST_F(PrefsDisk, StoredValuesOfOtherTypesReadAsAbsent) {
  {
    auto prefs = Reopen();
    prefs->SetInt("good", 1);
  }
  // These rows are valid SQLite but do not fit the store: text, a blob and NULL are not numbers,
  // 1099511627776 is 2 to the 40th and so beyond a 32-bit int, and 1e300 is beyond the range of
  // float.
  RawExec(dir_.Db(),
          "INSERT INTO prefs VALUES ('text', 'hello'), ('blob', x'00ff'), ('null', NULL), "
          "('wide', 1099511627776), ('huge', 1e300)");
  {
    auto prefs = Reopen();
    EXPECT_EQ(prefs->GetInt("good", 0), 1);
    for (const char* key : {"text", "blob", "null", "wide", "huge"}) {
      EXPECT_FALSE(prefs->HasKey(key)) << key;
      EXPECT_EQ(prefs->GetInt(key, -7), -7) << key;
      EXPECT_EQ(prefs->GetFloat(key, -7.f), -7.f) << key;
    }
    const auto errors = ErrorsSince(cursor_);
    // Five unusable rows give one error line, not five, and it names the file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(dir_.Db()), std::string::npos) << errors[0];
    prefs->SetInt("text", 3);  // a proper write replaces the stray row
  }
  EXPECT_EQ(Reopen()->GetInt("text", 0), 3);
}

TEST_F(PrefsDisk, AKilledWriterLeavesAReadableStore) {
  // The child uses this pipe to say that its early values have had time to be committed. Without
  // it the parent could kill too soon and blame the store for values that were still waiting.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto prefs = Prefs::Open(dir_.Path());
    for (int i = 0; i < 200; ++i) prefs->SetInt("early" + std::to_string(i), i);
    prefs->SetFloat("earlyF", 2.5f);
    // Long enough for the writer's once-a-second commit to have taken the values.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const char state = prefs->IsPersistent() ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(1);
    // Runs until the kill. Cycling through 4000 keys keeps changes coming without letting the
    // table grow for ever.
    for (int i = 0;; ++i) {
      prefs->SetInt("late" + std::to_string(i % 4000), i);
      prefs->SetFloat("lateF", static_cast<float>(i));
    }
  }
  // The parent must drop its own write end: otherwise, if the child died before reporting, the
  // read below would wait for ever instead of returning 0.
  close(ready[1]);
  char state = 0;
  const bool signalled = read(ready[0], &state, 1) == 1;
  close(ready[0]);
  // Let the writer commit a batch of the stream or two before the kill lands.
  if (signalled) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // SIGKILL cannot be caught, so no destructor, Close or final flush runs in the child; what is on
  // disk is whatever the writer had got to.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Checked only after the child is killed and reaped, since a failed ASSERT returns at once and
  // would leave it running.
  ASSERT_TRUE(signalled);
  ASSERT_EQ(state, 'y');
  EXPECT_TRUE(WIFSIGNALED(status));

  auto prefs = Reopen();
  // Only the early values have a known outcome. How many of the late ones were committed depends
  // on timing, so they are not checked.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(prefs->GetInt("early" + std::to_string(i), -1), i);
  EXPECT_EQ(prefs->GetFloat("earlyF", 0.f), 2.5f);
  EXPECT_TRUE(ErrorsSince(cursor_).empty());
  EXPECT_FALSE(fs::exists(dir_.Db() + ".corrupt-1"));
  prefs->SetInt("afterwards", 1);
  prefs->Close();
  EXPECT_EQ(Reopen()->GetInt("afterwards", 0), 1);
}

// Fills prefs.db with something that is not a store of ours.
using Spoiler = void (*)(const std::string& db);

void Garbage(const std::string& db) {
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes += "not a database\n";
  WriteFile(db, bytes);
  // A log file beside the database belongs to it and has to be moved with it; left behind, it
  // would sit next to the new, unrelated prefs.db.
  WriteFile(db + "-wal", "stale log");
}

void OtherTables(const std::string& db) {
  // A healthy SQLite file, but without a prefs table.
  RawExec(db, "CREATE TABLE scores (name TEXT, points INTEGER)");
}

void OtherColumns(const std::string& db) {
  // The table name is right and the columns are wrong, so looking for the name alone would not be
  // enough to recognise the store.
  RawExec(db, "CREATE TABLE prefs (name TEXT PRIMARY KEY, amount INTEGER, note TEXT)");
}

void DamagedPages(const std::string& db) {
  RawExec(db,
          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
          "INSERT INTO prefs SELECT 'key' || i, i FROM n;");
  std::fstream file(db, std::ios::binary | std::ios::in | std::ios::out);
  // With 4096-byte pages this overwrites bytes 12288 to 20479, the fourth and fifth pages. The
  // first page, with the header and schema, stays whole, so the file still looks like a store
  // until its rows are read.
  file.seekp(3 * 4096);
  const std::string junk(4096 * 2, '\x5a');
  file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST_F(PrefsDisk, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  const struct {
    const char* name;
    Spoiler spoil;
    bool hasWal;
  } cases[] = {
      {"garbage bytes", Garbage, true},
      {"other tables", OtherTables, false},
      {"other columns", OtherColumns, false},
      {"damaged pages", DamagedPages, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreDir dir;
    const std::string db = dir.Path() + "/prefs.db";
    c.spoil(db);
    // Kept from before the store opens the file, to prove that the moved copy is unchanged to the
    // byte.
    const std::string spoiled = ReadFile(db);
    std::size_t cursor = Log::Count();
    {
      auto prefs = Prefs::Open(dir.Path());
      EXPECT_TRUE(prefs->IsPersistent());
      EXPECT_TRUE(prefs->Ints().empty());
      EXPECT_TRUE(prefs->Floats().empty());
      prefs->SetInt("fresh", 1);
    }
    EXPECT_EQ(ReadFile(db + ".corrupt-1"), spoiled);
    EXPECT_EQ(fs::exists(db + ".corrupt-1-wal"), c.hasWal);
    const auto errors = ErrorsSince(cursor);
    ASSERT_EQ(errors.size(), 1u);
    // The trailing space makes this match the original path itself; without it, the path would
    // also be found as the start of the ".corrupt-1" name checked next.
    EXPECT_NE(errors[0].find(db + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(db + ".corrupt-1"), std::string::npos) << errors[0];
    // Opening once more shows that the replacement is a working store on disk and is not itself
    // moved aside.
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_EQ(prefs->Ints(), (std::map<std::string, int>{{"fresh", 1}}));
  }
}

TEST_F(PrefsDisk, MovingAsideTakesTheFirstFreeName) {
  WriteFile(dir_.Db() + ".corrupt-1", "older");
  Garbage(dir_.Db());
  const std::string spoiled = ReadFile(dir_.Db());
  auto prefs = Reopen();
  EXPECT_TRUE(prefs->Ints().empty());
  EXPECT_EQ(ReadFile(dir_.Db() + ".corrupt-1"), "older");
  // Name 1 is taken, so both the database and its log go to number 2, and the older copy is not
  // overwritten.
  EXPECT_EQ(ReadFile(dir_.Db() + ".corrupt-2"), spoiled);
  EXPECT_EQ(ReadFile(dir_.Db() + ".corrupt-2-wal"), "stale log");
  const auto errors = ErrorsSince(cursor_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(dir_.Db() + ".corrupt-2"), std::string::npos) << errors[0];
}

TEST_F(PrefsDisk, WhenNothingCanBeOpenedTheStoreRunsInMemory) {
  // A folder that cannot be made (a file is in the way), and a database path that is a folder.
  WriteFile(dir_.Path() + "/file", "keep me");
  // Making a folder inside prefs.db turns that path into a non-empty folder, which can neither be
  // opened as a database nor be mistaken for an empty leftover.
  fs::create_directories(dir_.Path() + "/busy/prefs.db/inside");
  for (const std::string& where : {dir_.Path() + "/file/sub", dir_.Path() + "/busy"}) {
    SCOPED_TRACE(where);
    std::size_t cursor = Log::Count();
    auto prefs = Prefs::Open(where);
    EXPECT_FALSE(prefs->IsPersistent());
    prefs->SetInt("a", 1);
    prefs->Flush();
    EXPECT_EQ(prefs->GetInt("a", 0), 1);
    const auto errors = ErrorsSince(cursor);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(where), std::string::npos) << errors[0];
  }
  EXPECT_EQ(ReadFile(dir_.Path() + "/file"), "keep me");
  EXPECT_TRUE(fs::is_directory(dir_.Path() + "/busy/prefs.db/inside"));
}

TEST_F(PrefsDisk, MissingParentFoldersAreMade) {
  const std::string nested = dir_.Path() + "/a/b/c";
  {
    auto prefs = Prefs::Open(nested);
    EXPECT_TRUE(prefs->IsPersistent());
    prefs->SetFloat("x", 1.25f);
  }
  EXPECT_EQ(Prefs::Open(nested)->GetFloat("x", 0.f), 1.25f);
}

TEST_F(PrefsDisk, ASecondStoreOnTheSameFolderReadsItButWritesNothing) {
  // Stays open across the whole inner block; that is what makes the folder busy for the second
  // store.
  auto first = Reopen();
  first->SetInt("TotalCoins", 777);
  first->Flush();
  {
    std::size_t cursor = Log::Count();
    auto second = Prefs::Open(dir_.Path());
    EXPECT_FALSE(second->IsPersistent());
    EXPECT_EQ(second->GetPersistence(), Prefs::Persistence::InUse);
    EXPECT_NE(second->SaveProblem().find("another copy"), std::string::npos)
        << second->SaveProblem();
    EXPECT_EQ(second->GetInt("TotalCoins", 0), 777) << "the progress there is shown";
    const auto errors = ErrorsSince(cursor);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("will not be saved"), std::string::npos) << errors[0];
    second->DeleteAll();  // what a first-run wipe would do
    second->SetInt("TotalCoins", 1);
    second->Flush();
  }
  // The owner must still be able to save after the second store has come and gone. The final map
  // holds 777 and Green, so neither the second's wipe nor its write of 1 reached the file.
  first->SetInt("Green", 3);
  first->Close();
  auto again = Reopen();
  EXPECT_EQ(again->Ints(), (std::map<std::string, int>{{"TotalCoins", 777}, {"Green", 3}}));
  EXPECT_EQ(again->GetPersistence(), Prefs::Persistence::Saved) << "the folder is free again";
}

// Runs `body` in a child process as a user without the power to ignore file permissions, and
// returns its exit status (0: all its checks held).
int InChild(const std::function<int()>& body, uid_t uid) {
  const pid_t child = fork();
  if (child == 0) {
    // Root would get past the read-only modes and make those cases meaningless. The group has to
    // change first, because after setuid the process no longer has the right to change it.
    if (getuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(100);
    // _exit ends the child without running the exit handlers and static destructors it inherited
    // from the test program.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The ranges do not overlap: the body returns bits adding up to at most 15, 100 means the user
  // could not be changed, and a death by signal 9 gives 209.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// A store that can be read but not written: the progress is read, nothing there is wiped or
// moved aside, and the store says that this run's progress will not be saved.
TEST_F(PrefsDisk, AStoreThatCannotBeWrittenIsReadAndLeftAsItIs) {
  const uid_t uid = getuid() == 0 ? 65534 : getuid();
  struct Case {
    const char* what;
    std::function<void(const std::string& dir, const std::string& db)> spoil;
    std::function<void()> inChild;  // limits the child sets on itself
  };
  // Shared with the locking case: the parent keeps the write end open for as long as the lock is
  // to be held. -1 marks a case that has no holder process.
  int holder[2] = {-1, -1};
  const Case cases[] = {
      {"a read-only file",
       [](const std::string&, const std::string& db) { chmod(db.c_str(), 0444); }, [] {}},
      {"a read-only folder",
       [](const std::string& dir, const std::string&) { chmod(dir.c_str(), 0555); }, [] {}},
      {"a full disk", [](const std::string&, const std::string&) {},
       [] {
         // Going over the file size limit normally kills the process with this signal. Ignored, it
         // lets the write fail with an error instead, as on a full disk.
         signal(SIGXFSZ, SIG_IGN);
         const rlimit none{0, 0};
         setrlimit(RLIMIT_FSIZE, &none);
       }},
      {"locked by another program for long",
       [&holder](const std::string&, const std::string& db) {
         // Tells the parent that the lock has been taken; going on earlier could let the store
         // open the file before it is locked.
         int ready[2];
         if (pipe(ready) != 0 || pipe(holder) != 0) return;
         if (fork() == 0) {
           close(holder[1]);  // else its own end keeps the pipe open for ever
           sqlite3* raw = nullptr;
           sqlite3_open(db.c_str(), &raw);
           // The transaction is left open and never committed, so the lock lasts and the 'holder'
           // row disappears when the process ends.
           sqlite3_exec(raw,
                        "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                        "INSERT OR REPLACE INTO prefs VALUES ('holder', 1);",
                        nullptr, nullptr, nullptr);
           if (write(ready[1], "r", 1) != 1) _exit(1);
           char c;
           // Blocks until the parent closes its write end, when read returns 0.
           while (read(holder[0], &c, 1) > 0) {
           }
           _exit(0);  // holds the lock until the test lets go
         }
         char c;
         if (read(ready[0], &c, 1) != 1) ADD_FAILURE() << "the holder did not start";
         close(ready[0]);
         close(ready[1]);
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreDir dir;
    const std::string db = dir.Path() + "/prefs.db";
    {
      auto prefs = Prefs::Open(dir.Path());
      prefs->SetInt("PlayingFirstTime", 1);
      prefs->SetInt("TotalCoins", 777);
    }
    chmod(dir.Path().c_str(), 0755);
    // The child may run as another user, so it is made the owner of the folder and files.
    // Otherwise every case would be unwritable for lack of ownership and not for the reason under
    // test. A group of -1 leaves the group alone.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (chown(entry.path().c_str(), uid, static_cast<gid_t>(-1)) != 0)
        ADD_FAILURE() << entry.path();
    if (chown(dir.Path().c_str(), uid, static_cast<gid_t>(-1)) != 0)
      ADD_FAILURE() << "cannot hand the folder over";
    c.spoil(dir.Path(), db);
    // The user change and the size limit affect a whole process and cannot simply be undone, so
    // they are confined to a child.
    const int status = InChild(
        [&] {
          c.inChild();
          std::size_t cursor = Log::Count();
          // Each check has its own bit, so one status can name several failures: 10 means the
          // progress was not read (2) and nothing was logged (8).
          int failed = 0;
          auto prefs = Prefs::Open(dir.Path());
          if (prefs->GetPersistence() != Prefs::Persistence::ReadOnly) failed |= 1;
          if (prefs->GetInt("TotalCoins", 0) != 777) failed |= 2;
          if (prefs->SaveProblem().empty()) failed |= 4;
          bool said = false;
          for (const std::string& line : ErrorsSince(cursor))
            said = said || line.find("will not be saved") != std::string::npos;
          if (!said) failed |= 8;
          prefs->DeleteAll();
          prefs->SetInt("TotalCoins", 1);
          prefs->Close();
          return failed;
        },
        uid);
    EXPECT_EQ(status, 0) << "1: not read-only, 2: progress not read, 4: no reason, 8: not logged";
    if (holder[1] >= 0) {
      // Closing the write end is what lets the holder exit, so it must come before wait, which
      // would otherwise block for ever. Resetting to -1 keeps the next case from closing these
      // descriptors again.
      close(holder[1]);
      close(holder[0]);
      holder[0] = holder[1] = -1;
      wait(nullptr);
    }
    // Gives back write access so that the check below opens an ordinary store and the folder can
    // be emptied afterwards.
    chmod(dir.Path().c_str(), 0755);
    chmod(db.c_str(), 0644);
    auto prefs = Prefs::Open(dir.Path());
    EXPECT_EQ(prefs->GetInt("TotalCoins", 0), 777) << "what was there is kept";
    EXPECT_FALSE(fs::exists(db + ".corrupt-1"));
  }
}

}  // namespace
}  // namespace tl
