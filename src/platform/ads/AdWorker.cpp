/*
 * Plays the part of an ad provider: posted commands become events scheduled at future times, and
 * these are released once the clock reaches them. Time comes only from the stamps on the commands.
 * Advance closes each frame's commands with a Tick, then either wakes the thread and waits for it
 * or handles the batch itself. The schedule and the outbox belong to the handling side and need no
 * lock, while the command queue, the raised events and the counters are exchanged under mutex_.
 */
#include "platform/ads/AdWorker.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace tl {

namespace {
// The service clock sums float frame times; a due time reached within this is reached.
constexpr double kTimeSlack = 1e-6;
}  // namespace

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::InitializationComplete: return "InitializationComplete";
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::FailedToLoad: return "FailedToLoad";
    case AdEvent::Opening: return "Opening";
    case AdEvent::FailedToShow: return "FailedToShow";
    case AdEvent::UserEarnedReward: return "UserEarnedReward";
    case AdEvent::Closed: return "Closed";
    case AdEvent::LeavingApplication: return "LeavingApplication";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// An infinite nextDue_ lets Advance return early until the first command is posted.
AdWorker::AdWorker(const SimulatedAdSettings& settings, Random rng, WorkMode mode)
    : mode_(mode),
      settings_(settings),
      rng_(rng),
      nextDue_(std::numeric_limits<double>::infinity()) {
  if (mode_ == WorkMode::Thread) thread_ = std::thread([this] { Run(); });
}

AdWorker::~AdWorker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the thread cannot miss the wake between testing its condition and
    // going to sleep. Commands still queued are dropped, because Run tests stop_ first.
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AdWorker::Post(AdCommand command) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(std::move(command));
    // Counted together with the push, since Advance compares posted_ with handled_ to find work in
    // progress.
    ++posted_;
  }
  if (mode_ == WorkMode::Thread) wake_.notify_one();
}

uint64_t AdWorker::Wakes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return wakes_;
}

// Schedule keeps the list sorted, so the front is the earliest event.
double AdWorker::NextDue() const {
  return scheduled_.empty() ? std::numeric_limits<double>::infinity() : scheduled_.front().due;
}

// Commands in the thread's hands are those neither handled nor queued: with 5 posted, 2 handled
// and 1 queued, 2 are still being worked on and the first wait holds.
std::vector<AdDelivery> AdWorker::Advance(double now) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Commands the thread took already are finished first: until then nextDue_ and the raised
  // events are those of before them, and this frame would see their events a frame late or
  // not, as the threads happened to run.
  if (mode_ == WorkMode::Thread)
    done_.wait(lock, [&] { return handled_ + commands_.size() >= posted_; });
  // Nothing posted and nothing due: the provider's state cannot change, so it is not woken
  // (the frame asks every frame; the provider has work a few times a minute).
  if (commands_.empty() && now + kTimeSlack < nextDue_) {
    std::vector<AdDelivery> out;
    out.swap(raised_);
    return out;
  }
  // The Tick goes last, so what this frame's commands schedule for `now` or earlier is raised in
  // this same call.
  commands_.push_back({AdCommand::Type::Tick, 0, AdKind::Interstitial, now, {}});
  const uint64_t target = ++posted_;
  if (mode_ == WorkMode::MainLoop) {
    std::vector<AdCommand> batch;
    batch.swap(commands_);
    // HandleBatch locks mutex_ itself, and a std::mutex must not be locked twice by one thread.
    lock.unlock();
    HandleBatch(std::move(batch));
    lock.lock();
  } else {
    wake_.notify_one();
    done_.wait(lock, [&] { return handled_ >= target; });
  }
  std::vector<AdDelivery> out;
  out.swap(raised_);
  return out;
}

void AdWorker::HandleBatch(std::vector<AdCommand> batch) {
  for (const AdCommand& c : batch) Handle(c);
  const double next = NextDue();
  // Events, count and next due time are published under one lock, so a waiter that sees the new
  // handled_ also sees the events that go with it.
  std::lock_guard<std::mutex> lock(mutex_);
  raised_.insert(raised_.end(), std::make_move_iterator(outbox_.begin()),
                 std::make_move_iterator(outbox_.end()));
  outbox_.clear();
  handled_ += batch.size();
  nextDue_ = next;
  ++wakes_;
}

void AdWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !commands_.empty(); });
    if (stop_) return;
    std::vector<AdCommand> batch;
    batch.swap(commands_);
    // Released while the batch is handled, so Post does not block on it; HandleBatch also needs
    // the mutex free.
    lock.unlock();
    HandleBatch(std::move(batch));
    lock.lock();
    done_.notify_all();
  }
}

void AdWorker::Schedule(double due, uint64_t ad, AdKind kind, AdEvent event, std::string message) {
  // The growing order number breaks ties in due time, so a reward scheduled just before a Closed
  // for the same moment is raised first.
  AdDelivery d{due, nextOrder_++, ad, kind, event, std::move(message)};
  auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), d,
                             [](const AdDelivery& a, const AdDelivery& b) {
                               return a.due < b.due || (a.due == b.due && a.order < b.order);
                             });
  scheduled_.insert(at, std::move(d));
}

// Withdraws only what is still scheduled. Removal keeps the remaining events in order, so the list
// stays sorted.
void AdWorker::Cancel(uint64_t ad, std::initializer_list<AdEvent> events) {
  scheduled_.erase(
      std::remove_if(scheduled_.begin(), scheduled_.end(),
                     [&](const AdDelivery& d) {
                       return d.ad == ad && d.event != AdEvent::InitializationComplete &&
                              std::find(events.begin(), events.end(), d.event) != events.end();
                     }),
      scheduled_.end());
}

// Due events form the front of the sorted list, so the scan stops at the first later one and the
// outbox receives them in order.
void AdWorker::RaiseDue(double now) {
  auto end = scheduled_.begin();
  while (end != scheduled_.end() && end->due <= now + kTimeSlack) ++end;
  outbox_.insert(outbox_.end(), std::make_move_iterator(scheduled_.begin()),
                 std::make_move_iterator(end));
  scheduled_.erase(scheduled_.begin(), end);
}

void AdWorker::Handle(const AdCommand& c) {
  // Due times are reckoned from the command's stamp, not from when the batch runs, so thread
  // timing cannot shift an event.
  const double t = c.time;
  switch (c.type) {
    case AdCommand::Type::Initialize:
      Schedule(t + settings_.initLatency, c.ad, c.kind, AdEvent::InitializationComplete);
      break;
    case AdCommand::Type::Load: {
      Cancel(c.ad, {AdEvent::Loaded, AdEvent::FailedToLoad});  // a new load replaces the old
      // One draw per load whatever the fill rate, so changing it keeps the other draws.
      const float draw = rng_.Value();
      // At a fill rate of 0.3 a draw of 0.25 loads and one of 0.4 fails; a rate of 1 or more fills
      // whatever the draw.
      const bool filled =
          settings_.fillRate >= 1 || (settings_.fillRate > 0 && draw < settings_.fillRate);
      if (filled)
        Schedule(t + settings_.loadLatency, c.ad, c.kind, AdEvent::Loaded);
      else
        Schedule(t + settings_.loadLatency, c.ad, c.kind, AdEvent::FailedToLoad,
                 settings_.failureMessage);
      break;
    }
    case AdCommand::Type::Show: {
      const double length =
          c.kind == AdKind::Rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
      Schedule(t, c.ad, c.kind, AdEvent::Opening);
      if (c.kind == AdKind::Interstitial && settings_.leaveApplication)
        Schedule(t, c.ad, c.kind, AdEvent::LeavingApplication);
      // For a 30-second video closed after 10, only Closed comes, at t + 10. Closing after 30 or
      // more counts as watched, so the reward and then Closed come at t + 30.
      if (settings_.watchToEnd || settings_.closeAfterSeconds >= length) {
        if (c.kind == AdKind::Rewarded)
          Schedule(t + length, c.ad, c.kind, AdEvent::UserEarnedReward,
                   fmt::format("{} {}", settings_.rewardType, settings_.rewardAmount));
        Schedule(t + length, c.ad, c.kind, AdEvent::Closed);
      } else {
        Schedule(t + settings_.closeAfterSeconds, c.ad, c.kind, AdEvent::Closed);
      }
      break;
    }
    case AdCommand::Type::FailShow:
      Schedule(t, c.ad, c.kind, AdEvent::FailedToShow, c.message);
      break;
    case AdCommand::Type::Close: {
      // A scheduled Closed is the sign that the ad is showing. If it is due at 130 and Close
      // arrives at 110, it goes together with any pending reward, and a new Closed is due at 110.
      auto closed = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const AdDelivery& d) {
        return d.ad == c.ad && d.event == AdEvent::Closed;
      });
      // Not showing, or ending this very moment anyway: nothing to cut short.
      if (closed == scheduled_.end() || closed->due <= t + kTimeSlack) break;
      Cancel(c.ad, {AdEvent::UserEarnedReward, AdEvent::Closed});
      Schedule(t, c.ad, c.kind, AdEvent::Closed);
      break;
    }
    case AdCommand::Type::Leave: Schedule(t, c.ad, c.kind, AdEvent::LeavingApplication); break;
    case AdCommand::Type::Tick: RaiseDue(t); break;
  }
}

}  // namespace tl
