/*
 * Drives the simulated ad service through a scene and checks which events reach the game, in what
 * order and on which thread. A test asks the service for an ad, subscribes to its events, then
 * loads and shows it; the outcome arrives only as the scene is stepped, on the stepping thread.
 * The fixture holds the time scale at 0, so latencies and video lengths must run on unscaled time.
 * Later tests cover ads that are destroyed, dropped or outlive the service, the record log, seeded
 * fills and the replacement of bad settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {
namespace {

constexpr float kFrame = 1 / 60.f;

// A fill rate of 1 makes each load succeed, so tests that are not about failures do not depend on
// the seed. The half second of latency is 30 frames of kFrame.
SimulatedAdSettings Quick() {
  SimulatedAdSettings s;
  s.fillRate = 1;
  s.loadLatency = 0.5f;
  s.videoSeconds = 2;
  s.interstitialSeconds = 1;
  return s;
}

// A scene with the service in it; time scale 0, as while an ad plays over a paused game.
struct Fixture {
  // The initializer of ads calls into scene, so scene has to stay declared before ads: members are
  // built in declaration order.
  explicit Fixture(const SimulatedAdSettings& settings = Quick(), uint64_t seed = 7)
      : ads(scene.AddSystem<SimulatedAdService>(settings, Random(seed))) {
    scene.Begin();
    scene.SetTimeScale(0);
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest whole frame, so a quotient that lands just under an integer
    // does not lose one. Seconds(0.45f) makes 27 steps and Seconds(0.1f) makes 6.
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) scene.Step(kFrame);
  }
  Scene scene;
  SimulatedAdService* ads;
};

// Every event of a rewarded video as "Event" (plus the argument's text), and the thread it
// arrived on.
struct RewardedLog {
  explicit RewardedLog(RewardedAd& ad) {
    // The handlers copy this lambda, and with it the pointer to the log. The log must therefore
    // stay at its address and be alive whenever the ad raises an event.
    auto note = [this](std::string what) {
      events.push_back(std::move(what));
      threads.push_back(std::this_thread::get_id());
    };
    ad.OnLoaded.Subscribe([=](RewardedAd&, const AdEventArgs&) { note("Loaded"); });
    ad.OnFailedToLoad.Subscribe(
        [=](RewardedAd&, const AdError& e) { note("FailedToLoad " + e.message); });
    ad.OnOpening.Subscribe([=](RewardedAd&, const AdEventArgs&) { note("Opening"); });
    ad.OnFailedToShow.Subscribe(
        [=](RewardedAd&, const AdError& e) { note("FailedToShow " + e.message); });
    ad.OnUserEarnedReward.Subscribe([=](RewardedAd&, const Reward& r) {
      note("Reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
    ad.OnClosed.Subscribe([=](RewardedAd&, const AdEventArgs&) { note("Closed"); });
  }
  std::vector<std::string> events;
  // Filled in step with events, so threads[i] is the thread that delivered events[i].
  std::vector<std::thread::id> threads;
};

TEST(SimulatedAdServiceTest, InitializationCompletesOnTheMainThreadOnlyWhenPumped) {
  Fixture f;
  EXPECT_EQ(f.scene.System<AdService>(), f.ads);  // how the game finds its service
  int calls = 0;
  std::thread::id where;
  f.ads->Initialize([&] {
    ++calls;
    where = std::this_thread::get_id();
  });
  // Give the worker every chance to call back on its own thread, which it must not do.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The callback waits for a step of the scene, even if the service was ready long before.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(f.ads->IsInitialized());
  f.scene.Step(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_TRUE(f.ads->IsInitialized());
  // Sixty more frames must not repeat the callback.
  f.Seconds(1);
  EXPECT_EQ(calls, 1);
}

TEST(SimulatedAdServiceTest, LoadsCompleteOrFailAfterTheLatencyInUnscaledTime) {
  struct Case {
    float fillRate;
    const char* expected;
    bool loaded;
  };
  for (const Case& c : {Case{1, "Loaded", true}, Case{0, "FailedToLoad Nobody home", false}}) {
    SCOPED_TRACE(c.expected);
    SimulatedAdSettings s = Quick();
    s.fillRate = c.fillRate;
    s.failureMessage = "Nobody home";
    Fixture f(s);
    auto ad = f.ads->CreateRewarded("unit-r");
    RewardedLog log(*ad);
    ad->Load(f.ads->DefaultRequest());
    // 27 frames are 0.45 s, short of the 0.5 s latency; the 6 frames further down bring it to 0.55
    // s, just past it. Neither result would come if the latency ran on scaled time, which stands
    // still here.
    f.Seconds(0.45f);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    f.Seconds(0.1f);
    ASSERT_EQ(log.events, std::vector<std::string>{c.expected});
    EXPECT_EQ(log.threads[0], std::this_thread::get_id());
    EXPECT_EQ(ad->IsLoaded(), c.loaded);
  }
}

TEST(SimulatedAdServiceTest, ShownVideoEndsWithRewardOrClosesEarlyWithout) {
  struct Case {
    const char* name;
    bool watchToEnd;
    bool pressClose;  // the close button, half way through
    std::vector<std::string> expected;
  };
  const std::vector<std::string> watched = {"Loaded", "Opening", "Reward Reward 1", "Closed"};
  const std::vector<std::string> cut = {"Loaded", "Opening", "Closed"};
  const Case cases[] = {
      {"watched", true, false, watched},
      {"closed by setting", false, false, cut},
      {"close button", true, true, cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedAdSettings s = Quick();
    s.watchToEnd = c.watchToEnd;
    // Set in all three cases, yet the first must still run to its reward: the early close applies
    // only when watchToEnd is false.
    s.closeAfterSeconds = 0.5f;
    Fixture f(s);
    auto ad = f.ads->CreateRewarded("unit-r");
    RewardedLog log(*ad);
    ad->Load(f.ads->DefaultRequest());
    f.Seconds(0.6f);
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());  // shown once
    ASSERT_TRUE(f.ads->IsShowing());
    EXPECT_EQ(f.ads->ShowingKind(), AdKind::Rewarded);
    EXPECT_EQ(f.ads->ShowingAdUnitId(), "unit-r");
    f.Seconds(0.25f);
    // 15 frames of the 2 s video have gone, which leaves 1.75 s; the tolerance is a little over
    // one frame. The case that closes by setting expects the same figure, so the remainder counts
    // to the end of the video and not to the early close.
    EXPECT_NEAR(f.ads->RemainingSeconds(), 1.75f, 0.02f);
    if (c.pressClose) f.ads->RequestClose();
    f.Seconds(2);
    EXPECT_EQ(log.events, c.expected);
    EXPECT_FALSE(f.ads->IsShowing());
    EXPECT_EQ(f.ads->RemainingSeconds(), 0);
  }
}

TEST(SimulatedAdServiceTest, VideoThatCannotShowSaysWhy) {
  Fixture f;
  auto first = f.ads->CreateRewarded("unit-r");
  auto second = f.ads->CreateRewarded("unit-r");
  RewardedLog firstLog(*first);
  RewardedLog secondLog(*second);
  first->Show();  // not loaded yet
  // The refused Show above does not spoil the ad: it can still be loaded and shown afterwards.
  first->Load(f.ads->DefaultRequest());
  second->Load(f.ads->DefaultRequest());
  f.Seconds(0.6f);
  first->Show();
  second->Show();  // the first is on screen
  f.scene.Step(kFrame);
  EXPECT_EQ(firstLog.events,
            (std::vector<std::string>{"FailedToShow Ad not loaded", "Loaded", "Opening"}));
  EXPECT_EQ(secondLog.events,
            (std::vector<std::string>{"Loaded", "FailedToShow Another ad is showing"}));
  // A refusal because of another ad does not use up the loaded video, unlike a Show that succeeds.
  EXPECT_TRUE(second->IsLoaded());  // still there for later
}

TEST(SimulatedAdServiceTest, DetachedHandlersAndDestroyedAdsHearNothing) {
  Fixture f;
  auto kept = f.ads->CreateInterstitial("unit-i");
  auto destroyed = f.ads->CreateInterstitial("unit-i");
  int keptLoaded = 0, detachedLoaded = 0, destroyedEvents = 0;
  kept->OnLoaded.Subscribe([&](InterstitialAd&, const AdEventArgs&) { ++keptLoaded; });
  const EventId id =
      kept->OnLoaded.Subscribe([&](InterstitialAd&, const AdEventArgs&) { ++detachedLoaded; });
  destroyed->OnLoaded.Subscribe([&](InterstitialAd&, const AdEventArgs&) { ++destroyedEvents; });
  kept->Load(f.ads->DefaultRequest());
  destroyed->Load(f.ads->DefaultRequest());
  // Both loads are already under way here. Unsubscribing and destroying must hold back results
  // that were requested earlier, not just later ones.
  EXPECT_TRUE(kept->OnLoaded.Unsubscribe(id));
  destroyed->Destroy();
  f.Seconds(1);
  EXPECT_EQ(keptLoaded, 1);
  EXPECT_EQ(detachedLoaded, 0);
  EXPECT_EQ(destroyedEvents, 0);
  EXPECT_FALSE(destroyed->IsLoaded());
  // Load and Show on a destroyed ad do nothing at all: there is no event, not even a failure, and
  // nothing goes on screen.
  destroyed->Load(f.ads->DefaultRequest());
  destroyed->Show();
  f.Seconds(1);
  EXPECT_EQ(destroyedEvents, 0);
  EXPECT_FALSE(f.ads->IsShowing());
}

TEST(SimulatedAdServiceTest, InterstitialReplacedWhileOpeningStillLeavesTheScreen) {
  // The game destroys the interstitial on screen from its opening handler and asks for the
  // next one; the old one must fall silent and the screen must still clear.
  Fixture f;
  std::shared_ptr<InterstitialAd> current;
  std::vector<std::string> events;
  // Held in a std::function because the opening handler calls it again by name. The second call
  // runs while the first ad is still raising OnOpening, and it destroys that ad and replaces the
  // test's own reference to it, so the raise has to survive both.
  std::function<void()> request = [&] {
    if (current) current->Destroy();
    current = f.ads->CreateInterstitial("unit-i");
    current->OnLoaded.Subscribe(
        [&](InterstitialAd&, const AdEventArgs&) { events.push_back("Loaded"); });
    current->OnOpening.Subscribe([&](InterstitialAd&, const AdEventArgs&) {
      events.push_back("Opening");
      request();
    });
    current->OnClosed.Subscribe(
        [&](InterstitialAd&, const AdEventArgs&) { events.push_back("Closed"); });
    current->Load(f.ads->DefaultRequest());
  };
  request();
  f.Seconds(0.6f);
  current->Show();
  // 0.1 s into the 1 s interstitial, its owner has already destroyed it, but it still occupies the
  // screen.
  f.Seconds(0.1f);
  EXPECT_TRUE(f.ads->IsShowing());
  f.Seconds(1);
  EXPECT_FALSE(f.ads->IsShowing());
  // The second "Loaded" belongs to the replacement, ready half a second after it was requested. No
  // "Closed" appears because the ad that left the screen had been destroyed.
  EXPECT_EQ(events, (std::vector<std::string>{"Loaded", "Opening", "Loaded"}));
  EXPECT_TRUE(current->IsLoaded());
}

TEST(SimulatedAdServiceTest, RecordsListEveryDeliveredEvent) {
  SimulatedAdSettings s = Quick();
  s.leaveApplication = true;
  Fixture f(s);
  std::shared_ptr<InterstitialAd> ad;
  f.ads->Initialize([&] {
    ad = f.ads->CreateInterstitial("unit-i");
    ad->Load(f.ads->DefaultRequest());
    // The only reference goes away at the end of this statement, so its load must leave no entry
    // in the records checked below.
    f.ads->CreateRewarded("dropped")->Load(f.ads->DefaultRequest());  // nobody holds it
  });
  // The first of these 36 frames runs the callback that starts the load, which leaves 35 for a
  // latency of 30.
  f.Seconds(0.6f);
  ASSERT_TRUE(ad && ad->IsLoaded());
  ad->Show();
  f.Seconds(1.1f);
  struct Expect {
    const char* kind;
    const char* event;
    const char* unit;
  };
  const Expect expected[] = {
      {"service", "InitializationComplete", ""}, {"interstitial", "Loaded", "unit-i"},
      {"interstitial", "Opening", "unit-i"},     {"interstitial", "LeavingApplication", "unit-i"},
      {"interstitial", "Closed", "unit-i"},
  };
  auto records = f.ads->TakeRecords();
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].kind, expected[i].kind);
    EXPECT_EQ(records[i].event, expected[i].event);
    EXPECT_EQ(records[i].adUnitId, expected[i].unit);
  }
  EXPECT_TRUE(f.ads->TakeRecords().empty());
}

TEST(SimulatedAdServiceTest, SameSeedSameFills) {
  auto outcomes = [](uint64_t seed) {
    SimulatedAdSettings s = Quick();
    s.fillRate = 0.5f;
    Fixture f(s, seed);
    std::string out;
    // Keeps the ads alive until their results are in; an ad that nobody holds reports nothing.
    std::vector<std::shared_ptr<RewardedAd>> ads;
    for (int i = 0; i < 24; ++i) {
      auto ad = f.ads->CreateRewarded("unit-r");
      ad->OnLoaded.Subscribe([&](RewardedAd&, const AdEventArgs&) { out += 'L'; });
      ad->OnFailedToLoad.Subscribe([&](RewardedAd&, const AdError&) { out += 'F'; });
      ad->Load(f.ads->DefaultRequest());
      ads.push_back(ad);
      // One frame between loads spreads the results out, so the string spells the outcomes in
      // request order.
      f.scene.Step(kFrame);
    }
    // The last load was requested one frame ago, so its 0.5 s latency still has to pass.
    f.Seconds(1);
    return out;
  };
  const std::string a = outcomes(11);
  EXPECT_EQ(a.size(), 24u);
  EXPECT_EQ(a, outcomes(11));
  EXPECT_NE(a, outcomes(12));
  EXPECT_NE(a.find('L'), std::string::npos);
  EXPECT_NE(a.find('F'), std::string::npos);
}

TEST(SimulatedAdServiceTest, BadSettingsAreReportedAndReplaced) {
  Log::SetEcho(false);
  std::size_t cursor = Log::Count();
  SimulatedAdSettings s;
  s.fillRate = 1.5f;
  s.loadLatency = -1;
  // Validated returns a corrected copy: each value out of range goes back to its default and costs
  // one log line, with fillRate reported first.
  const SimulatedAdSettings v = s.Validated();
  auto lines = Log::Since(cursor);
  Log::SetEcho(true);
  EXPECT_EQ(v.fillRate, SimulatedAdSettings().fillRate);
  EXPECT_EQ(v.loadLatency, SimulatedAdSettings().loadLatency);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("fillRate"), std::string::npos);
}

TEST(SimulatedAdServiceTest, AdOutlivingItsServiceIsHarmless) {
  std::shared_ptr<RewardedAd> ad;
  {
    SimulatedAdService service(Quick(), Random(3));
    ad = service.CreateRewarded("unit-r");
    // The service is destroyed with this load still pending. After that the ad is an empty shell:
    // Load and Show must return quietly and IsLoaded must stay false.
    ad->Load(service.DefaultRequest());
  }
  ad->Load(AdRequest{});
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace
}  // namespace tl
