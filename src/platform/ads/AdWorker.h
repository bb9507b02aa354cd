#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Random.h"

namespace tl {

enum class AdEvent {
  InitializationComplete,
  Loaded,
  FailedToLoad,
  Opening,
  FailedToShow,
  UserEarnedReward,
  Closed,
  LeavingApplication,
};
const char* AdEventName(AdEvent event);

// Something the main thread asks of the provider, stamped with the service clock.
struct AdCommand {
  enum class Type { Initialize, Load, Show, FailShow, Close, Leave, Tick };
  Type type;
  uint64_t ad = 0;  // the ad object, or the initialisation request
  AdKind kind = AdKind::Interstitial;
  double time = 0;
  std::string message;
};

// An event the provider has raised, waiting for the main thread to deliver it.
struct AdDelivery {
  double due = 0;
  uint64_t order = 0;
  uint64_t ad = 0;
  AdKind kind = AdKind::Interstitial;
  AdEvent event = AdEvent::Loaded;
  std::string message;
};

// The provider's own thread, as a real ad network has: it decides every outcome (fill draws,
// how a show ends) and raises events when they fall due. It never touches game state; what it
// raises waits in a queue that the main thread takes with Advance. The thread sleeps until a
// command is posted or an event falls due. In main-loop mode there is no thread: Advance
// handles the posted commands itself, in the same order, with the same outcomes.
class AdWorker {
 public:
  AdWorker(const SimulatedAdSettings& settings, Random rng, WorkMode mode = DefaultWorkMode());
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  void Post(AdCommand command);
  // Moves the provider's clock to `now`, waits until it has handled everything posted so far
  // (a few microseconds of work, and it keeps runs reproducible), and returns the events
  // raised up to `now`, in order.
  std::vector<AdDelivery> Advance(double now);
  WorkMode Mode() const { return mode_; }
  uint64_t Wakes() const;  // batches the provider has handled: it ran only when woken for work

 private:
  void Run();
  void Handle(const AdCommand& command);
  void Schedule(double due, uint64_t ad, AdKind kind, AdEvent event, std::string message = {});
  void Cancel(uint64_t ad, std::initializer_list<AdEvent> events);
  void RaiseDue(double now);
  void HandleBatch(std::vector<AdCommand> batch);  // the provider's side; publishes the results
  double NextDue() const;  // of the provider's schedule; infinity when nothing is scheduled

  const WorkMode mode_;

  // Touched by the provider's side only (its thread, or Advance in main-loop mode).
  SimulatedAdSettings settings_;
  Random rng_;
  std::vector<AdDelivery> scheduled_;  // by due time, then by order of scheduling
  std::vector<AdDelivery> outbox_;     // raised by the batch being handled
  uint64_t nextOrder_ = 1;

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<AdCommand> commands_;
  std::vector<AdDelivery> raised_;
  uint64_t posted_ = 0;
  uint64_t handled_ = 0;
  uint64_t wakes_ = 0;
  double nextDue_;  // the earliest scheduled event, published after each batch
  bool stop_ = false;

  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace tl
