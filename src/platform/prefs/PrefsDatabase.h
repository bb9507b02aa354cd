#pragma once
#include <string>
#include <unordered_map>

#include "platform/prefs/PrefsBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tl {

// The SQLite file behind a store. Used only from the writer thread: the connection is opened,
// written, checkpointed and closed there.
class PrefsDatabase {
 public:
  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens or creates the database at `path` for writing and reads every value into `loaded`.
  // A file that is not a readable store is moved aside and a fresh one started. False when it
  // cannot be written: with the reason in LastError(), logged already when Reported().
  bool Open(const std::string& path, std::unordered_map<std::string, PrefsValue>* loaded);
  // Reads every value of the database at `path` without creating, moving or changing anything,
  // and closes it again. False (reason in LastError(), not logged) when it cannot be read.
  bool OpenReadOnly(const std::string& path, std::unordered_map<std::string, PrefsValue>* loaded);
  bool Reported() const { return reported_; }
  bool Write(const PrefsBatch& batch);  // one transaction; false (and rolled back) on failure
  void Checkpoint();                    // makes every committed change durable
  void Close();
  const std::string& LastError() const { return lastError_; }

 private:
  enum class Outcome { Ok, Corrupt, Failed };
  Outcome TryOpen(const std::string& path, std::unordered_map<std::string, PrefsValue>* loaded);
  Outcome CheckIntegrity();
  Outcome CheckSchema(bool create);
  Outcome Load(std::unordered_map<std::string, PrefsValue>* loaded);
  Outcome Prepare(const char* sql, sqlite3_stmt** stmt);
  Outcome Fail(int rc, const std::string& what);
  bool Exec(const char* sql);
  bool MoveAside(const std::string& path, std::string* movedTo);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string lastError_;
  bool reported_ = false;
};

}  // namespace tl
