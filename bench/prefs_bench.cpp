// One frame's writes to the store against the same writes sent straight to SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {

// The per-frame save of a running game: two position floats, two flags of which one is written
// twice in a frame, two more ints and the spawn front.
const char* const kKeys[8] = {"k0", "k1", "k2", "k3", "k3", "k4", "k5", "k6"};

class BenchDir {
 public:
  BenchDir() {
    char name[] = "/tmp/tl-prefs-bench-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_StoreFrameWrites(benchmark::State& state) {
  tl::Log::SetEcho(false);
  BenchDir dir;
  auto prefs = tl::Prefs::Open(dir.Path());
  if (!prefs->IsPersistent()) {
    state.SkipWithError("no database");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    const float f = static_cast<float>(frame);
    prefs->SetFloat(kKeys[0], f);
    prefs->SetFloat(kKeys[1], f * 0.5f);
    prefs->SetInt(kKeys[2], frame & 1);
    prefs->SetInt(kKeys[3], frame & 2);
    prefs->SetInt(kKeys[4], frame & 1);
    prefs->SetInt(kKeys[5], frame & 4);
    prefs->SetInt(kKeys[6], frame % 7);
    prefs->SetFloat(kKeys[7], f + 40.f);
    ++frame;
  }
  prefs->Close();
}
BENCHMARK(BM_StoreFrameWrites)->Unit(benchmark::kMicrosecond);

// A frame's writes followed by Flush: what a pause or focus loss costs the caller.
void BM_StoreFrameWritesThenFlush(benchmark::State& state) {
  tl::Log::SetEcho(false);
  BenchDir dir;
  auto prefs = tl::Prefs::Open(dir.Path());
  int frame = 0;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) prefs->SetInt(kKeys[i], frame + i);
    prefs->Flush();
    ++frame;
  }
  prefs->Close();
}
// The caller sleeps while the writer works, so CPU time would undercount it.
BENCHMARK(BM_StoreFrameWritesThenFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void BM_DirectSqliteFrameWrites(benchmark::State& state) {
  BenchDir dir;
  const std::string path = dir.Path() + "/direct.db";
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || !Exec(db, "PRAGMA journal_mode = WAL") ||
      !Exec(db, "PRAGMA synchronous = NORMAL") ||
      !Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
      sqlite3_prepare_v2(db,
                         "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                         -1, &upsert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  auto put = [upsert](const char* key, auto value) {
    sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
    if constexpr (std::is_same_v<decltype(value), float>) {
      sqlite3_bind_double(upsert, 2, value);
    } else {
      sqlite3_bind_int(upsert, 2, value);
    }
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  };
  int frame = 0;
  for (auto _ : state) {
    const float f = static_cast<float>(frame);
    put(kKeys[0], f);
    put(kKeys[1], f * 0.5f);
    put(kKeys[2], frame & 1);
    put(kKeys[3], frame & 2);
    put(kKeys[4], frame & 1);
    put(kKeys[5], frame & 4);
    put(kKeys[6], frame % 7);
    put(kKeys[7], f + 40.f);
    ++frame;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_DirectSqliteFrameWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
