/*
 * Gathers changes in a pending batch under a mutex and commits them at spaced intervals, from its
 * own thread or from the main loop. The committing side swaps the batch out under the lock and
 * does the disk work after releasing it, so recording a change does not wait for the disk. A batch
 * that fails is merged back beneath newer changes. Flush and Stop skip the interval: they signal
 * the thread, or write directly in main-loop mode.
 */
#include "platform/prefs/PrefsWriter.h"

#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsDatabase.h"
#include "platform/prefs/SaveVolume.h"

namespace tl {

PrefsWriter::PrefsWriter(std::string path, std::chrono::milliseconds interval, WorkMode mode)
    : path_(std::move(path)), interval_(interval), mode_(mode) {}

PrefsWriter::~PrefsWriter() { Stop(); }

bool PrefsWriter::Start(std::unordered_map<std::string, PrefsValue>* loaded) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A thread that has ended but was not joined still counts, because assigning over a joinable
    // std::thread terminates the program.
    if (running_ || thread_.joinable()) return false;
  }
  if (mode_ == WorkMode::MainLoop) {
    db_ = std::make_unique<PrefsDatabase>();
    if (!db_->Open(path_, loaded)) {
      openError_ = db_->Reported() ? std::string() : db_->LastError();
      db_.reset();
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = true;
      stop_ = false;
    }
    pumpTask_ = MainLoopWork::Add([this] { Pump(Clock::now()); });
    return true;
  }
  std::promise<bool> opened;
  std::future<bool> result = opened.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set before the thread exists, because Run clears it when opening fails and a later store
    // here would undo that.
    running_ = true;
    stop_ = false;
  }
  // `loaded` is only written before the promise is kept, so handing it over is safe.
  thread_ = std::thread(&PrefsWriter::Run, this, std::move(opened), loaded);
  if (result.get()) return true;
  // Run has nothing left to do after a false result. Joining leaves thread_ free for another
  // Start.
  thread_.join();
  return false;
}

void PrefsWriter::Put(const std::string& key, PrefsValue value) {
  bool wasEmpty = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wasEmpty = pending_.Empty();
    pending_.values[key] = value;
  }
  // Only the first change of a batch wakes the writer: it sleeps while nothing is pending.
  if (wasEmpty && mode_ == WorkMode::Thread) wake_.notify_one();
}

void PrefsWriter::DeleteAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Earlier values are dropped and later ones collect beside the flag: a=1, wipe, b=2 ends as a
    // wipe followed by b.
    pending_.values.clear();
    pending_.deleteAll = true;
  }
  if (mode_ == WorkMode::Thread) wake_.notify_one();
}

void PrefsWriter::Commit(PrefsBatch frame) {
  bool wasEmpty = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wasEmpty = pending_.Empty();
    if (frame.deleteAll) {
      pending_ = std::move(frame);  // everything pending before the wipe is moot
    } else {
      // Leaves pending_.deleteAll alone, so a wipe still waiting runs before these values.
      for (auto& entry : frame.values) pending_.values[entry.first] = entry.second;
    }
  }
  if (wasEmpty && mode_ == WorkMode::Thread) wake_.notify_one();
}

std::uint64_t PrefsWriter::Commits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commits_;
}

void PrefsWriter::WriteBatch(PrefsBatch batch, bool stopping) {
  if (batch.Empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++commits_;
  }
  if (db_->Write(batch)) {
    if (failing_) Log::Write(fmt::format("prefs: writing {} works again", path_));
    failing_ = false;
    SaveVolume::Persist();
    return;
  }
  if (stopping) {
    Log::Error(fmt::format("prefs: writing {} failed ({}); the last changes are lost", path_,
                           db_->LastError()));
  } else if (!failing_) {
    // One line per run of failures, not one a second while the disk stays full.
    Log::Error(fmt::format("prefs: writing {} failed ({}); retrying in the background", path_,
                           db_->LastError()));
  }
  failing_ = true;
  if (!stopping) Requeue(std::move(batch));
}

void PrefsWriter::Pump(Clock::time_point now) {
  if (mode_ != WorkMode::MainLoop || !db_) return;
  // The default time point means nothing was committed yet, so the first batch goes out at once.
  if (lastCommit_ != Clock::time_point{} && now - lastCommit_ < interval_) return;
  PrefsBatch batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.Empty()) return;
    std::swap(batch, pending_);
  }
  // Set whether or not the write succeeds, so a failed batch also waits an interval before its
  // retry.
  lastCommit_ = now;
  WriteBatch(std::move(batch), false);
}

void PrefsWriter::Flush() {
  if (mode_ == WorkMode::MainLoop) {
    if (!db_) return;
    PrefsBatch batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(batch, pending_);
    }
    WriteBatch(std::move(batch), false);
    // Runs even when nothing was pending, because Pump commits without a checkpoint.
    db_->Checkpoint();
    SaveVolume::Persist();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (!running_) return;
  // Each call takes a number and waits until flushDone_ reaches it. If calls hold 5 and 6 when the
  // writer picks up its batch, that round sets 6 and releases both.
  const std::uint64_t ticket = ++flushRequested_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return flushDone_ >= ticket || !running_; });
}

void PrefsWriter::Stop() {
  if (mode_ == WorkMode::MainLoop) {
    if (!db_) return;
    // Pump is unregistered before the database it uses is closed.
    MainLoopWork::Remove(pumpTask_);
    PrefsBatch batch;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(batch, pending_);
      running_ = false;
    }
    WriteBatch(std::move(batch), true);
    db_->Checkpoint();
    db_->Close();
    db_.reset();
    SaveVolume::Persist();
    return;
  }
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// Reports the result of opening through the promise, then loops: wait, swap the batch out, write
// it, mark flushes done. `loaded` must not be touched after the promise is kept.
void PrefsWriter::Run(std::promise<bool> opened,
                      std::unordered_map<std::string, PrefsValue>* loaded) {
  db_ = std::make_unique<PrefsDatabase>();
  if (!db_->Open(path_, loaded)) {
    openError_ = db_->Reported() ? std::string() : db_->LastError();
    db_.reset();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      running_ = false;
    }
    opened.set_value(false);
    return;
  }
  opened.set_value(true);

  for (;;) {
    PrefsBatch batch;
    std::uint64_t ticket = 0;
    bool stopping = false;
    bool flushing = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto urgent = [&] { return stop_ || flushRequested_ != flushDone_; };
      // Asleep until there is something to write; then the rest of the interval since the
      // last commit gathers the frames that follow into the same transaction.
      wake_.wait(lock, [&] { return urgent() || !pending_.Empty(); });
      // With a 1000 ms interval and a commit at 10.0 s, a change at 10.2 s waits until 11.0 s,
      // while one at 15 s is past the deadline and is written at once.
      if (!urgent()) wake_.wait_until(lock, lastCommit_ + interval_, urgent);
      std::swap(batch, pending_);
      // Read under the same lock as the swap, so changes recorded before that Flush are in this
      // batch or an earlier one.
      ticket = flushRequested_;
      flushing = ticket != flushDone_;
      stopping = stop_;
    }
    if (!batch.Empty()) lastCommit_ = Clock::now();
    WriteBatch(std::move(batch), stopping);
    if (flushing || stopping) db_->Checkpoint();

    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set after the write attempt and checkpoint. It advances after a failed write too, so Flush
      // does not wait through retries.
      flushDone_ = ticket;
      if (stopping) running_ = false;
    }
    flushed_.notify_all();
    if (stopping) break;
  }
  db_->Close();
  db_.reset();
}

void PrefsWriter::Requeue(PrefsBatch failed) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Changes recorded since the swap are newer: a wipe among them makes the failed batch moot,
  // and their values win over the failed ones.
  if (pending_.deleteAll) return;
  pending_.deleteAll = failed.deleteAll;
  // emplace keeps an existing entry: a failed batch a=1, b=2 merged into a pending a=5 gives a=5,
  // b=2.
  for (auto& entry : failed.values) pending_.values.emplace(entry.first, entry.second);
}

}  // namespace tl
