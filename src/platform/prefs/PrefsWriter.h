#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/core/BackgroundWork.h"
#include "platform/prefs/PrefsBatch.h"

namespace tl {

class PrefsDatabase;

// Writes a store's changes behind the frame: the game thread records them in a pending batch,
// which is committed in one transaction at most once per interval. In thread mode a
// background thread owns the SQLite connection and sleeps while nothing is pending; in
// main-loop mode the connection lives on the game thread and Pump commits between frames.
class PrefsWriter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit PrefsWriter(std::string path,
                       std::chrono::milliseconds interval = std::chrono::milliseconds(1000),
                       WorkMode mode = DefaultWorkMode());
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Opens the database (on the writer thread in thread mode) and reads the stored values;
  // blocks until they are read. False when no database could be used (logged). In main-loop
  // mode it also registers Pump with the main loop's work.
  bool Start(std::unordered_map<std::string, PrefsValue>* loaded);
  // Why Start failed; empty when the reason was logged already.
  const std::string& OpenError() const { return openError_; }
  void Put(const std::string& key, PrefsValue value);
  void DeleteAll();
  // Adds a frame's changes (a wipe among them first) as one unit: no commit holds part of it.
  void Commit(PrefsBatch frame);
  void Flush();  // blocks until every change recorded so far is committed and checkpointed
  void Stop();   // flushes, then ends the thread (or leaves the main loop)

  // Main-loop mode: commits what is pending when the last commit is an interval old at `now`.
  // Does nothing in thread mode.
  void Pump(Clock::time_point now);
  WorkMode Mode() const { return mode_; }
  std::uint64_t Commits() const;  // batches committed so far (or tried, when writing failed)

 private:
  void Run(std::promise<bool> opened, std::unordered_map<std::string, PrefsValue>* loaded);
  // Writes one batch; on failure logs once per run of failures and puts it back unless stopping.
  void WriteBatch(PrefsBatch batch, bool stopping);
  void Requeue(PrefsBatch failed);

  const std::string path_;
  const std::chrono::milliseconds interval_;
  const WorkMode mode_;
  std::unique_ptr<PrefsDatabase> db_;  // the writer thread's, or the main loop's
  bool failing_ = false;               // touched only where db_ is
  Clock::time_point lastCommit_{};     // likewise
  int pumpTask_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the writer waits on it
  std::condition_variable flushed_;  // Flush waits on it
  PrefsBatch pending_;
  std::uint64_t flushRequested_ = 0;
  std::uint64_t flushDone_ = 0;
  std::uint64_t commits_ = 0;
  bool stop_ = false;
  bool running_ = false;
  std::string openError_;  // written by the thread before Start returns false
  std::thread thread_;
};

}  // namespace tl
