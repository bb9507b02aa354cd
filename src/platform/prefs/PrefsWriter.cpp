#include "platform/prefs/PrefsWriter.h"

#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsDatabase.h"

namespace tl {

PrefsWriter::PrefsWriter(std::string path, std::chrono::milliseconds interval)
    : path_(std::move(path)), interval_(interval) {}

PrefsWriter::~PrefsWriter() { Stop(); }

bool PrefsWriter::Start(std::unordered_map<std::string, PrefsValue>* loaded) {
  if (thread_.joinable()) return false;
  std::promise<bool> opened;
  std::future<bool> result = opened.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    stop_ = false;
  }
  // `loaded` is only written before the promise is kept, so handing it over is safe.
  thread_ = std::thread(&PrefsWriter::Run, this, std::move(opened), loaded);
  if (result.get()) return true;
  thread_.join();
  return false;
}

void PrefsWriter::Put(const std::string& key, PrefsValue value) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.values[key] = value;
}

void PrefsWriter::DeleteAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.values.clear();
  pending_.deleteAll = true;
}

void PrefsWriter::Commit(PrefsBatch frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (frame.deleteAll) {
    pending_ = std::move(frame);  // everything pending before the wipe is moot
    return;
  }
  for (auto& entry : frame.values) pending_.values[entry.first] = entry.second;
}

void PrefsWriter::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!running_) return;
  const std::uint64_t ticket = ++flushRequested_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return flushDone_ >= ticket || !running_; });
}

void PrefsWriter::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void PrefsWriter::Run(std::promise<bool> opened,
                      std::unordered_map<std::string, PrefsValue>* loaded) {
  PrefsDatabase db;
  if (!db.Open(path_, loaded)) {
    openError_ = db.Reported() ? std::string() : db.LastError();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    opened.set_value(false);
    return;
  }
  opened.set_value(true);

  bool failing = false;
  for (;;) {
    PrefsBatch batch;
    std::uint64_t ticket = 0;
    bool stopping = false;
    bool flushing = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, interval_, [&] { return stop_ || flushRequested_ != flushDone_; });
      std::swap(batch, pending_);
      ticket = flushRequested_;
      flushing = ticket != flushDone_;
      stopping = stop_;
    }

    if (!batch.Empty()) {
      if (db.Write(batch)) {
        if (failing) Log::Write(fmt::format("prefs: writing {} works again", path_));
        failing = false;
      } else {
        if (stopping) {
          Log::Error(fmt::format("prefs: writing {} failed ({}); the last changes are lost",
                                 path_, db.LastError()));
        } else if (!failing) {
          // One line per run of failures, not one a second while the disk stays full.
          Log::Error(fmt::format("prefs: writing {} failed ({}); retrying in the background",
                                 path_, db.LastError()));
        }
        failing = true;
        if (!stopping) Requeue(std::move(batch));
      }
    }
    if (flushing || stopping) db.Checkpoint();

    {
      std::lock_guard<std::mutex> lock(mutex_);
      flushDone_ = ticket;
      if (stopping) running_ = false;
    }
    flushed_.notify_all();
    if (stopping) break;
  }
  db.Close();
}

void PrefsWriter::Requeue(PrefsBatch failed) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Changes recorded since the swap are newer: a wipe among them makes the failed batch moot,
  // and their values win over the failed ones.
  if (pending_.deleteAll) return;
  pending_.deleteAll = failed.deleteAll;
  for (auto& entry : failed.values) pending_.values.emplace(entry.first, entry.second);
}

}  // namespace tl
