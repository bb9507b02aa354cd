#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/prefs/PrefsBatch.h"

namespace tl {

// Writes a store's changes behind the frame: the game thread records them in a pending batch,
// a background thread swaps the batch out and commits it in one transaction, at least once per
// interval. The SQLite connection lives on that thread alone.
class PrefsWriter {
 public:
  explicit PrefsWriter(std::string path,
                       std::chrono::milliseconds interval = std::chrono::milliseconds(1000));
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Starts the thread, which opens the database; blocks until the stored values are read.
  // False when no database could be used (logged); the thread has ended then.
  bool Start(std::unordered_map<std::string, PrefsValue>* loaded);
  // Why Start failed; empty when the reason was logged already.
  const std::string& OpenError() const { return openError_; }
  void Put(const std::string& key, PrefsValue value);
  void DeleteAll();
  // Adds a frame's changes (a wipe among them first) as one unit: no commit holds part of it.
  void Commit(PrefsBatch frame);
  void Flush();  // blocks until every change recorded so far is committed and checkpointed
  void Stop();   // flushes, then ends the thread

 private:
  void Run(std::promise<bool> opened, std::unordered_map<std::string, PrefsValue>* loaded);
  void Requeue(PrefsBatch failed);

  const std::string path_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;     // the writer waits on it
  std::condition_variable flushed_;  // Flush waits on it
  PrefsBatch pending_;
  std::uint64_t flushRequested_ = 0;
  std::uint64_t flushDone_ = 0;
  bool stop_ = false;
  bool running_ = false;
  std::string openError_;  // written by the thread before Start returns false
  std::thread thread_;
};

}  // namespace tl
