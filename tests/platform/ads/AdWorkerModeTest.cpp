// The provider on its own thread and on the main loop: the same commands give the same events
// at the same moments, and asking with nothing due never wakes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdWorker.h"

namespace tl {
namespace {

struct Seen {
  double at;
  uint64_t ad;
  AdEvent event;
  std::string message;
  bool operator==(const Seen& o) const {
    return at == o.at && ad == o.ad && event == o.event && message == o.message;
  }
};

// Loads that fill or fail by the draw, a video watched to the end, an interstitial closed
// early, stepped at 60 frames a second for 30 seconds.
std::vector<Seen> Play(WorkMode mode) {
  SimulatedAdSettings settings;
  settings.fillRate = 0.5f;
  settings.loadLatency = 1;
  settings.videoSeconds = 3;
  settings.interstitialSeconds = 2;
  AdWorker worker(settings, Random(42), mode);
  std::vector<Seen> seen;
  double now = 0;
  for (int frame = 0; frame < 1800; ++frame) {
    now += 1.0 / 60;
    if (frame == 1) worker.Post({AdCommand::Type::Initialize, 1, AdKind::Interstitial, now, {}});
    if (frame % 120 == 2) worker.Post({AdCommand::Type::Load, 2, AdKind::Rewarded, now, {}});
    if (frame % 150 == 3) worker.Post({AdCommand::Type::Load, 3, AdKind::Interstitial, now, {}});
    if (frame == 400) worker.Post({AdCommand::Type::Show, 2, AdKind::Rewarded, now, {}});
    if (frame == 900) worker.Post({AdCommand::Type::Show, 3, AdKind::Interstitial, now, {}});
    if (frame == 930) worker.Post({AdCommand::Type::Close, 3, AdKind::Interstitial, now, {}});
    for (const AdDelivery& d : worker.Advance(now)) seen.push_back({now, d.ad, d.event, d.message});
  }
  return seen;
}

// Both modes where the platform has threads; the main loop alone where it has none.
std::vector<WorkMode> Modes() {
  if (DefaultWorkMode() == WorkMode::Thread) return {WorkMode::Thread, WorkMode::MainLoop};
  return {WorkMode::MainLoop};
}

TEST(AdWorkerMode, MainLoopAndThreadRaiseTheSameEventsAtTheSameFrames) {
  if (DefaultWorkMode() != WorkMode::Thread) GTEST_SKIP() << "no threads on this platform";
  const std::vector<Seen> threaded = Play(WorkMode::Thread);
  const std::vector<Seen> looped = Play(WorkMode::MainLoop);
  ASSERT_GT(threaded.size(), 20u);
  EXPECT_TRUE(threaded == looped);
  bool rewarded = false, failed = false;
  for (const Seen& s : looped) {
    rewarded = rewarded || s.event == AdEvent::UserEarnedReward;
    failed = failed || s.event == AdEvent::FailedToLoad;
  }
  EXPECT_TRUE(rewarded && failed) << "the run covers rewards and failed loads";
}

TEST(AdWorkerMode, AskingWithNothingDueNeverWakesTheProvider) {
  for (WorkMode mode : Modes()) {
    SCOPED_TRACE(mode == WorkMode::Thread ? "thread" : "main loop");
    SimulatedAdSettings settings;
    settings.loadLatency = 2;
    AdWorker worker(settings, Random(1), mode);
    double now = 0;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(worker.Advance(now += 0.01).empty());
    EXPECT_EQ(worker.Wakes(), 0u) << "idle frames";

    worker.Post({AdCommand::Type::Load, 9, AdKind::Interstitial, now, {}});
    EXPECT_TRUE(worker.Advance(now).empty());
    EXPECT_EQ(worker.Wakes(), 1u) << "a posted command is handled at the next frame";
    for (int i = 0; i < 150; ++i) EXPECT_TRUE(worker.Advance(now += 0.01).empty());
    EXPECT_EQ(worker.Wakes(), 1u) << "waiting for the load's latency";
    std::vector<AdDelivery> due;
    while (due.empty() && now < 10) due = worker.Advance(now += 0.01);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].event, AdEvent::Loaded);
    EXPECT_NEAR(now, 1.0 + 2.0, 0.011);
    EXPECT_EQ(worker.Wakes(), 2u) << "woken once more, when the load fell due";
  }
}

}  // namespace
}  // namespace tl
