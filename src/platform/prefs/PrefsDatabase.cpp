/*
 * Loads a table of int and float values from an SQLite file and writes batches back, one
 * transaction each. Opening for writing runs a chain whose order matters: connect, check
 * integrity, check schema, switch to WAL, prepare the write statements, load the rows. An outcome
 * separates a damaged or foreign file, which is renamed away and replaced, from other failures,
 * which leave the file where it is. Reading only reuses the checks and the load, then closes the
 * connection. Failure text collects in lastError_, which the next failure overwrites, so code that
 * needs an older reason copies it first.
 */
#include "platform/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace tl {

namespace {

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The value column has no declared type on purpose: without affinity SQLite keeps each value's
// storage class as bound, so 2.0f stays REAL and reads back as a float, not as the int 2.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Write binds the key as ?1 and the value as ?2. An existing key takes the new value, so a batch
// that is tried again after a failure gives the same rows.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// Load reads the key as column 0 and the value as column 1, so this order must stay.
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";

// SQL NULL comes back as an empty string. The length is taken from SQLite after the text call, so
// text with a zero byte inside is not cut short.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

// Makes at most two attempts: the file as found and, only after a Corrupt outcome, a new file
// under the same name. Whenever it returns false, `loaded` is empty.
bool PrefsDatabase::Open(const std::string& path,
                         std::unordered_map<std::string, PrefsValue>* loaded) {
  path_ = path;
  loaded->clear();
  Outcome outcome = TryOpen(path, loaded);
  if (outcome == Outcome::Ok) return true;
  // TryOpen leaves its connection and statements open when it fails. They have to go before the
  // file is renamed and before a second attempt overwrites the handles.
  Close();
  loaded->clear();
  if (outcome == Outcome::Failed) return false;  // the caller may still read it; it reports

  // MoveAside puts its own failure in lastError_, and the message below needs both reasons.
  const std::string reason = lastError_;
  std::string movedTo;
  if (!MoveAside(path, &movedTo)) {
    Log::Error(fmt::format(
        "prefs: {} is not a readable store ({}) and could not be moved aside ({}); progress is "
        "kept in memory only this run",
        path, reason, lastError_));
    // PrefsWriter checks this flag and leaves its OpenError empty, so one failure is not logged
    // twice.
    reported_ = true;
    return false;
  }
  Log::Error(
      fmt::format("prefs: {} is not a readable store ({}); moved it to {} and starting "
                  "with an empty store",
                  path, reason, movedTo));

  // The old file and its log are gone from this path by now, so this attempt creates an empty
  // database and its table.
  if (TryOpen(path, loaded) == Outcome::Ok) return true;
  Close();
  loaded->clear();
  Log::Error(fmt::format("prefs: cannot create {} ({}); progress is kept in memory only this run",
                         path, lastError_));
  reported_ = true;
  return false;
}

bool PrefsDatabase::OpenReadOnly(const std::string& path,
                                 std::unordered_map<std::string, PrefsValue>* loaded) {
  path_ = path;
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as no file instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    lastError_ = "there is no store file";
    return false;
  }
  // First as an ordinary reader, which sees what another writer has committed; then, when
  // that is refused (a folder where the log cannot be made, a lock held by another program),
  // as an unchanging file, which needs neither.
  std::string uri = "file:";
  // In a URI '?' starts the parameters, '#' the fragment and '%' an escape, so these are written
  // in hex: saves/a#1 becomes file:saves/a%231?immutable=1.
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  const struct {
    const char* name;
    int flags;
  } ways[] = {{path.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
              {uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI}};
  std::string firstError;
  for (const auto& way : ways) {
    loaded->clear();
    const int rc = sqlite3_open_v2(way.name, &db_, way.flags, nullptr);
    Outcome outcome = rc == SQLITE_OK ? Outcome::Ok : Fail(rc, "open");
    if (outcome == Outcome::Ok) {
      // A lock is waited for up to 200 ms here before the second way gets its turn.
      sqlite3_busy_timeout(db_, 200);
      outcome = CheckIntegrity();
      if (outcome == Outcome::Ok) outcome = CheckSchema(/*create=*/false);
      if (outcome == Outcome::Ok) outcome = Load(loaded);
    }
    // Closed after success too, since the values are already in the map. A failed open can also
    // leave a handle that must be closed.
    Close();
    if (outcome == Outcome::Ok) return true;
    // The ordinary reader's reason is the one reported, even when the second way fails
    // differently.
    if (firstError.empty()) firstError = lastError_;
  }
  loaded->clear();
  lastError_ = firstError;
  return false;
}

// Does one attempt and cleans up nothing: on any result but Ok the caller must call Close. The
// checks come before the journal switch and the prepared statements, so a foreign file is turned
// away before anything is written to it.
PrefsDatabase::Outcome PrefsDatabase::TryOpen(const std::string& path,
                                              std::unordered_map<std::string, PrefsValue>* loaded) {
  // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use it at
  // the same time.
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, "open");
  // SQLite may open a write-protected file read-only and still report success. That counts as
  // Failed, not Corrupt, so the file is not moved aside.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    lastError_ = "the file is read-only";
    return Outcome::Failed;
  }
  // A second copy of the game holding the file should delay a write, not fail it at once.
  sqlite3_busy_timeout(db_, 1000);
  // Until the file proves to be ours, closing must not fold a log left beside it into it (nor
  // delete that log): a file that is moved aside stays as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Outcome outcome = CheckIntegrity();
  if (outcome != Outcome::Ok) return outcome;
  outcome = CheckSchema(/*create=*/true);
  if (outcome != Outcome::Ok) return outcome;

  // Switched only once the file is known to be ours, so garbage never gets a -wal beside it.
  sqlite3_stmt* raw = nullptr;
  int step = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &raw, nullptr);
  StatementPtr journal(raw, sqlite3_finalize);
  if (step == SQLITE_OK) step = sqlite3_step(journal.get());
  if (step != SQLITE_ROW) return Fail(step, "switching to WAL");
  const std::string mode = ColumnText(journal.get(), 0);
  if (mode != "wal") {
    Log::Error(fmt::format("prefs: {} cannot use WAL (journal mode {}); writes will be slower",
                           path, mode));
  }
  journal.reset();
  if (!Exec("PRAGMA synchronous = NORMAL")) return Outcome::Failed;

  outcome = Prepare(kUpsert, &upsert_);
  if (outcome != Outcome::Ok) return outcome;
  outcome = Prepare(kDeleteAll, &deleteAll_);
  if (outcome != Outcome::Ok) return outcome;
  outcome = Load(loaded);
  // Comes last because Load can still find the file corrupt. From here on, closing may fold the
  // log into the database as usual.
  if (outcome == Outcome::Ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return outcome;
}

// quick_check returns the single row "ok" for a sound file and otherwise rows describing problems,
// the first of which goes into the error. SQLite reads a file lazily, so one that is no database
// at all can pass the open and be caught here, where Fail turns NOTADB into Corrupt.
PrefsDatabase::Outcome PrefsDatabase::CheckIntegrity() {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
  StatementPtr stmt(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return Fail(rc, "integrity check");
  std::string first;
  int rows = 0;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (rows++ == 0) first = ColumnText(stmt.get(), 0);
  }
  if (rc != SQLITE_DONE) return Fail(rc, "integrity check");
  if (rows != 1 || first != "ok") {
    lastError_ = "integrity check failed: " + first;
    return Outcome::Corrupt;
  }
  return Outcome::Ok;
}

// Accepts a `prefs` table with exactly the columns key and value, and treats a file without tables
// as new. Other tables beside `prefs` are tolerated.
PrefsDatabase::Outcome PrefsDatabase::CheckSchema(bool create) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &raw,
                              nullptr);
  StatementPtr tables(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
  bool hasPrefs = false;
  int others = 0;
  while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
    if (ColumnText(tables.get(), 0) == "prefs") {
      hasPrefs = true;
    } else {
      ++others;
    }
  }
  if (rc != SQLITE_DONE) return Fail(rc, "reading the schema");
  tables.reset();

  if (!hasPrefs) {
    // Tables but no `prefs` means the database belongs to something else, so the table is not
    // added to it.
    if (others > 0) {
      lastError_ = "wrong schema: no prefs table";
      return Outcome::Corrupt;
    }
    if (!create) return Outcome::Ok;  // an empty file: nothing stored yet
    // A failed CREATE says nothing bad about the file, so it is Failed and the file stays in
    // place.
    return Exec(kCreateTable) ? Outcome::Ok : Outcome::Failed;
  }

  rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &raw, nullptr);
  StatementPtr columns(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
  bool key = false;
  bool value = false;
  int count = 0;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    ++count;
    const std::string name = ColumnText(columns.get(), 1);
    // In table_info, column 1 is the name and column 5 the place in the primary key, counted from
    // 1, with 0 for a column outside it.
    const int pk = sqlite3_column_int(columns.get(), 5);
    if (name == "key" && pk == 1) key = true;
    if (name == "value" && pk == 0) value = true;
  }
  if (rc != SQLITE_DONE) return Fail(rc, "reading the schema");
  // The count rejects a table with a third column, which the two flags alone would let through.
  if (count != 2 || !key || !value) {
    lastError_ = "wrong schema: the prefs table does not have the columns (key, value)";
    return Outcome::Corrupt;
  }
  return Outcome::Ok;
}

// Treats trouble at two levels: a row with an unusable value is skipped and counted, while a
// failing read drops everything gathered so far.
PrefsDatabase::Outcome PrefsDatabase::Load(std::unordered_map<std::string, PrefsValue>* loaded) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr);
  StatementPtr stmt(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return Fail(rc, "reading values");
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::string key = ColumnText(stmt.get(), 0);
    // The storage class of each row decides between int and float, so a stored 2 and a stored 2.0
    // load as different types.
    const int type = sqlite3_column_type(stmt.get(), 1);
    bool ok = false;
    if (type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 1);
      // SQLite integers have 64 bits. 2147483647 still fits, while 2147483648 is skipped rather
      // than wrapped to a negative number.
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()) {
        (*loaded)[key] = static_cast<int>(v);
        ok = true;
      }
    } else if (type == SQLITE_FLOAT) {
      const double v = sqlite3_column_double(stmt.get(), 1);
      // Infinities convert to float and are kept. A finite double beyond FLT_MAX, such as 1e39,
      // has no float value and casting it is undefined, so it is skipped.
      if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
        (*loaded)[key] = static_cast<float>(v);
        ok = true;
      }
    }
    if (!ok && skipped++ == 0) firstSkipped = key;
  }
  if (rc != SQLITE_DONE) {
    loaded->clear();
    return Fail(rc, "reading values");
  }
  // Skipped rows remain in the table until a wipe or a write to the same key replaces them.
  if (skipped > 0) {
    Log::Error(
        fmt::format("prefs: {} holds {} value(s) that are not 32-bit ints or floats "
                    "(first key \"{}\"); they read as absent",
                    path_, skipped, firstSkipped));
  }
  return Outcome::Ok;
}

// Applies the wipe before the values, so values set after a wipe survive it. The first failing
// step ends the work, and the transaction is undone as a whole.
bool PrefsDatabase::Write(const PrefsBatch& batch) {
  if (db_ == nullptr) {
    lastError_ = "no database";
    return false;
  }
  // IMMEDIATE takes the write lock at the start, so another writer is met here, within the busy
  // timeout, and not halfway through the batch.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (batch.deleteAll) {
    const int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) {
      Fail(rc, "deleting all values");
      ok = false;
    }
  }
  for (auto it = batch.values.begin(); ok && it != batch.values.end(); ++it) {
    // Keys only ever reach SQL as bound parameters.
    sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()),
                      SQLITE_STATIC);
    if (std::holds_alternative<int>(it->second)) {
      sqlite3_bind_int(upsert_, 2, std::get<int>(it->second));
    } else {
      // Widening a float to double is exact, so the cast in Load gives back the very same float.
      sqlite3_bind_double(upsert_, 2, static_cast<double>(std::get<float>(it->second)));
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    // The key was bound as SQLITE_STATIC, a bare pointer into the batch, so it is dropped before
    // the batch can go away.
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
      Fail(rc, "writing \"" + it->first + "\"");
      ok = false;
    }
  }
  if (ok) ok = Exec("COMMIT");
  // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is then on
  // again, and a ROLLBACK would only fail.
  if (!ok && sqlite3_get_autocommit(db_) == 0) {
    // Keeps the reason for the failed write, which a failing ROLLBACK would replace.
    const std::string error = lastError_;
    Exec("ROLLBACK");
    lastError_ = error;
  }
  return ok;
}

void PrefsDatabase::Checkpoint() {
  if (db_ == nullptr) return;
  // With synchronous = NORMAL a commit is safe from a crash of the game but not from a power
  // cut; a checkpoint syncs the log and copies it into the database.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // PASSIVE does not wait for other connections. Busy is no error: the commits stay in the log for
  // a later checkpoint.
  if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
    Log::Error(fmt::format("prefs: checkpoint of {} failed: {}", path_, sqlite3_errmsg(db_)));
  }
}

// Statements go before the connection, because close_v2 keeps a connection alive while statements
// remain. Nulling the pointers makes a repeated call harmless, and lastError_ is left for the
// caller to read.
void PrefsDatabase::Close() {
  if (upsert_ != nullptr) sqlite3_finalize(upsert_);
  if (deleteAll_ != nullptr) sqlite3_finalize(deleteAll_);
  upsert_ = nullptr;
  deleteAll_ = nullptr;
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefsDatabase::Outcome PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** stmt) {
  const int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
  if (rc == SQLITE_OK) return Outcome::Ok;
  // The schema was checked, so a statement that does not fit it means a table we did not make.
  lastError_ = fmt::format("wrong schema: {}", sqlite3_errmsg(db_));
  // SQLITE_ERROR is the code for SQL that does not fit the schema. Other codes go through Fail,
  // which replaces the text set above.
  return (rc & 0xff) == SQLITE_ERROR ? Outcome::Corrupt : Fail(rc, "preparing statements");
}

// Records the text and sorts the code into Corrupt or Failed. Call it before any other SQLite call
// on the connection, since errmsg describes the latest one. The handle is null when the open could
// not even allocate it.
PrefsDatabase::Outcome PrefsDatabase::Fail(int rc, const std::string& what) {
  const char* message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  lastError_ = fmt::format("{} failed: {}", what, message);
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Corrupt : Outcome::Failed;
}

bool PrefsDatabase::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  lastError_ = fmt::format("{} failed: {}", sql, message != nullptr ? message : sqlite3_errstr(rc));
  // SQLite allocated the text, so it is released here once copied; freeing null does nothing.
  sqlite3_free(message);
  return false;
}

// Renames the database and its sidecars to the first free numbered name: with prefs.db.corrupt-1
// taken, prefs.db becomes prefs.db.corrupt-2. The connection must be closed by then.
bool PrefsDatabase::MoveAside(const std::string& path, std::string* movedTo) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const char* sidecars[] = {"-wal", "-shm"};
  for (int n = 1; n < 10000; ++n) {
    const std::string target = fmt::format("{}.corrupt-{}", path, n);
    // A leftover sidecar alone also makes a number taken, since a rename could overwrite it.
    if (fs::exists(target, ec) || fs::exists(target + "-wal", ec) ||
        fs::exists(target + "-shm", ec)) {
      continue;
    }
    fs::rename(path, target, ec);
    if (ec) {
      lastError_ = ec.message();
      return false;
    }
    for (const char* suffix : sidecars) {
      // A stale log left beside the fresh file would be replayed into it: move it or give up.
      if (!fs::exists(path + suffix, ec)) continue;
      // SQLite finds a log by the database's name plus suffix, so the moved set still belongs
      // together.
      fs::rename(path + suffix, target + suffix, ec);
      if (ec) {
        lastError_ = fmt::format("{}{}: {}", path, suffix, ec.message());
        return false;
      }
    }
    *movedTo = target;
    return true;
  }
  // Reached only when all 9999 numbers are taken.
  lastError_ = "no free name to move it to";
  return false;
}

}  // namespace tl
