// The ad manager on the built-in ad service: rewarded videos and their grants, the no-ads
// notice, the interstitial at a distance mark, and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdManager.h"
#include "game/bonuses/BonusGrant.h"
#include "game/world/LoopTestKit.h"
#include "platform/ads/SimulatedAdService.h"

namespace {

using looptest::kFrame;

// The real game with the ad service's settings of a test.
struct AdGame : testsupport::RealGame {
  explicit AdGame(float fillRate = 1, bool watchToEnd = true)
      : RealGame(Save::PlayedWithCompanion, nullptr, 3) {
    config.ads.fillRate = fillRate;
    config.ads.loadLatency = 1;
    config.ads.videoLength = 5;
    config.ads.interstitialLength = 3;
    options.watchAdsToEnd = watchToEnd;
    Start();
    Step();
    // No bonus tree of the game's own comes up.
    Gm().BonusesTimeDelay = 1e9f;
    for (game::Tree* t : Trees()) t->PowerIndex = 0;
  }
  void StepSeconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  // Steps until the ad on screen is over (bounded); false if it never ended.
  bool WatchToTheEnd() {
    for (int i = 0; i < 60 * 30 && Ads().IsShowing(); ++i) Step();
    return !Ads().IsShowing();
  }
  tl::SimulatedAdService& Ads() { return *built.ads; }
  game::AdManager& Manager() { return *game::AdManager::Instance; }
  game::CharacterAction& Action() { return *game::PlayerAnimaterScript::Instance->_ActionScript; }
  int Coins() { return active->GetInt("TotalCoins", 0); }
  bool Shown(const tl::ObjectRef& o) { return o.Live() && o->ActiveSelf(); }
  bool ClockShown(int i) {
    return Gm().BonusClocks.at(static_cast<size_t>(i))->Object().Parent()->ActiveSelf();
  }
  std::string PopUpText() { return Gm().BonusPopUp->Child(1)->Get<tl::UiText>()->Text(); }
  const std::string& Entry(int i) { return Gm().Bonusses.at(static_cast<size_t>(i))._Description; }
  int Records(const std::string& kind, const std::string& event) {
    for (const tl::AdEventRecord& r : Ads().TakeRecords()) log.push_back(r);
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const tl::AdEventRecord& r) {
      return r.kind == kind && r.event == event;
    }));
  }

  std::vector<tl::AdEventRecord> log;
};

TEST(RewardedVideo, EachButtonGrantsItsRewardOnlyForAWatchedVideo) {
  struct Case {
    const char* button;
    int catalogue;  // the pop-up entry, 0 for none
    int clock;      // the clock that starts, -1 for none
    int reward;     // the reward index the video is watched for
    std::function<bool(AdGame&)> granted;
  };
  const Case cases[] = {
      {"CoinsRewarded", 0, -1, 10, [](AdGame& g) { return g.Coins() == 1234 + 500; }},
      {"ElectricRewarded", 11, 10, 11, [](AdGame& g) { return g.Gm().IsElectricSawEnabled; }},
      {"SpinRewarded", 10, 9, 12, [](AdGame& g) { return g.Action().IsSpinOn; }},
  };
  for (const Case& c : cases) {
    for (bool watched : {true, false}) {
      AdGame g(1, watched);
      SCOPED_TRACE(testing::Message() << c.button << (watched ? " watched" : " closed early"));
      g.active->SetInt("TotalCoins", 1234);
      g.StepSeconds(1.5f);  // the first video has loaded
      g.Press(c.button);
      ASSERT_TRUE(g.Ads().IsShowing());
      EXPECT_EQ(g.Ads().ShowingKind(), tl::AdKind::Rewarded);
      EXPECT_FALSE(g.Shown(g.Gm().NoAdsPopUp));
      ASSERT_TRUE(g.WatchToTheEnd());
      EXPECT_EQ(g.scene->GetTime().scale, 1.0f);
      if (c.catalogue) {
        g.Step(20);
        EXPECT_FALSE(g.Shown(g.Gm().BonusPopUp));  // the grant waits half a second
        g.Step(15);
      }
      EXPECT_EQ(c.granted(g), watched);
      EXPECT_EQ(g.Coins(), 1234 + (watched && !c.catalogue ? 500 : 0));
      if (!c.catalogue && watched) {
        EXPECT_EQ(g.Gm().CoinsText->Text(), game::GameManager::FormatCash(1734));
      }
      EXPECT_EQ(g.Shown(g.Gm().BonusPopUp), watched && c.catalogue != 0);
      if (watched && c.catalogue) {
        EXPECT_EQ(g.PopUpText(), g.Entry(c.catalogue));
        EXPECT_TRUE(g.ClockShown(c.clock));
      }
      EXPECT_EQ(g.Manager().bonusIndex, watched ? 0 : c.reward);  // kept until the next video

      // A new video is made and loaded after every close, watched or not, and it grants too.
      g.StepSeconds(1.5f);
      g.active->SetInt("TotalCoins", 1234);
      g.Press("CoinsRewarded");
      ASSERT_TRUE(g.Ads().IsShowing());
      ASSERT_TRUE(g.WatchToTheEnd());
      EXPECT_EQ(g.Coins(), 1234 + (watched ? 500 : 0));
    }
  }
}

// A second saw would be refused, so the saw's video is not offered while a saw runs: its
// button is hidden and a press starts no video (nor the no-ads notice); it comes back after.
TEST(RewardedVideo, TheSawsVideoIsNotOfferedWhileASawRuns) {
  for (float fill : {1.0f, 0.0f}) {
    SCOPED_TRACE(fill == 1 ? "videos ready" : "no videos");
    AdGame g(fill);
    g.StepSeconds(1.5f);
    ASSERT_TRUE(g.Shown(g.Gm().ElectricSawRewardBtn));
    g.Gm().ActivateElectricBonus(3, 10);
    g.Step();
    EXPECT_FALSE(g.Shown(g.Gm().ElectricSawRewardBtn));
    g.Press("ElectricRewarded");
    EXPECT_FALSE(g.Ads().IsShowing());
    EXPECT_FALSE(g.Shown(g.Gm().NoAdsPopUp));
    g.StepSeconds(10.1f);
    ASSERT_FALSE(g.Gm().IsElectricSawEnabled);
    EXPECT_TRUE(g.Shown(g.Gm().ElectricSawRewardBtn));
    g.Press("ElectricRewarded");
    EXPECT_EQ(g.Ads().IsShowing(), fill == 1);
    EXPECT_EQ(g.Shown(g.Gm().NoAdsPopUp), fill == 0);
  }
}

TEST(RewardedVideo, WithNoVideoTheNoticeShowsForOnePointSixSecondsAndNothingIsGranted) {
  for (const char* button :
       {"CoinsRewarded", "ElectricRewarded", "SpinRewarded", "AwakeRewarded"}) {
    AdGame g(0);
    SCOPED_TRACE(button);
    g.StepSeconds(1.5f);
    g.Press(button);
    EXPECT_FALSE(g.Ads().IsShowing());
    EXPECT_TRUE(g.Shown(g.Gm().NoAdsPopUp));
    g.StepSeconds(1.5f);
    EXPECT_TRUE(g.Shown(g.Gm().NoAdsPopUp));
    g.Step(9);
    EXPECT_FALSE(g.Shown(g.Gm().NoAdsPopUp));
    g.Step(60);
    EXPECT_EQ(g.Coins(), 0);
    EXPECT_FALSE(g.Gm().IsElectricSawEnabled);
    EXPECT_FALSE(g.Action().IsSpinOn);
    EXPECT_FALSE(g.Shown(g.Gm().BonusPopUp));
  }
}

TEST(RewardedVideo, TheWakeUpRewardOnlyClearsTheDizzyFlag) {
  for (bool dizzy : {true, false}) {
    AdGame g;
    SCOPED_TRACE(dizzy ? "dizzy" : "not dizzy");
    if (dizzy) g.Gm().ActivateDizzyPlayerBonus(8);
    g.StepSeconds(1.5f);
    const float cutSpeed = g.Action().CutSpeed;
    g.Press("AwakeRewarded");
    ASSERT_TRUE(g.Ads().IsShowing());
    // The video plays on while the game's own clocks run; the spell holds until the reward.
    EXPECT_EQ(g.Gm().IsPlayerDizzy, dizzy);
    ASSERT_TRUE(g.WatchToTheEnd());
    EXPECT_FALSE(g.Gm().IsPlayerDizzy);
    g.Step();
    EXPECT_EQ(g.Action().CutSpeed, dizzy ? 0.0f : cutSpeed);
    EXPECT_FALSE(g.ClockShown(8));
    EXPECT_EQ(g.Coins(), 0);
    EXPECT_FALSE(g.Shown(g.Gm().BonusPopUp));
  }
}

TEST(RewardedVideo, AVideoBonusTreeGrantsTheLongSawAfterItsVideoOrAtOnceWithoutOne) {
  for (bool loaded : {true, false}) {
    AdGame g(loaded ? 1.0f : 0.0f);
    SCOPED_TRACE(loaded ? "video loaded" : "no video");
    g.StepSeconds(1.5f);
    tl::Log::Clear();
    game::Tree& tree = *g.scene->FindAll<game::Tree>().front();
    tree.PowerIndex = 6;
    game::GrantBonus(tree, false);
    EXPECT_EQ(g.Gm().BonusTreePos, tree.Object().Position());
    const std::vector<std::string> lines = tl::Log::All();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Video To Avail"), 1);
    EXPECT_EQ(g.Ads().IsShowing(), loaded);
    EXPECT_EQ(g.Gm().IsElectricSawEnabled, !loaded);
    EXPECT_EQ(g.Shown(g.Gm().BonusPopUp), !loaded);
    if (loaded) {
      ASSERT_TRUE(g.WatchToTheEnd());
      EXPECT_FALSE(g.Gm().IsElectricSawEnabled);
      g.Step(35);
    }
    EXPECT_TRUE(g.Gm().IsElectricSawEnabled);
    EXPECT_TRUE(g.ClockShown(5));
    EXPECT_EQ(g.PopUpText(), g.Entry(6));
    // 15 s on clock 5.
    int frames = 0;
    while (g.ClockShown(5) && frames < 1200) {
      g.Step();
      ++frames;
    }
    EXPECT_NEAR(frames, loaded ? 895 : 900, 3);  // the grant came 30 of the 35 frames in
    EXPECT_FALSE(g.Gm().IsElectricSawEnabled);
  }
}

TEST(Interstitial, ShowsOnlyWhenLoadedAndAFreshOneIsRequestedAfterEachOpeningAndClose) {
  AdGame g;
  // Loaded after a second; before that the call does nothing.
  g.Manager().ShowInterstitialAd();
  EXPECT_FALSE(g.Ads().IsShowing());
  g.StepSeconds(1.5f);
  const int loadedBefore = g.Records("interstitial", "Loaded");
  EXPECT_EQ(loadedBefore, 1);
  g.Manager().ShowInterstitialAd();
  ASSERT_TRUE(g.Ads().IsShowing());
  EXPECT_EQ(g.Ads().ShowingKind(), tl::AdKind::Interstitial);
  ASSERT_TRUE(g.WatchToTheEnd());
  g.StepSeconds(1.5f);
  // Opening and closing each requested the next one; the newest has loaded.
  EXPECT_GE(g.Records("interstitial", "Loaded"), 2);
  g.Manager().ShowInterstitialAd();
  EXPECT_TRUE(g.Ads().IsShowing());
  ASSERT_TRUE(g.WatchToTheEnd());
}

TEST(Interstitial, TheDistanceMarkShowsOneAndReArmsAtTheFront) {
  AdGame g;
  g.StepSeconds(1.5f);
  game::GameManager& gm = g.Gm();
  const float pz = gm._Player->Position().z;
  gm.CanShowInterstitial = true;
  gm.SetInterstitialMark(pz - 1);
  gm.CurrentZ = pz + 50;
  g.Step();
  EXPECT_TRUE(g.Ads().IsShowing());
  EXPECT_TRUE(gm.CanShowInterstitial);
  EXPECT_FLOAT_EQ(gm.InterstitialMark(), pz + 50);
}

TEST(AdManager, TeardownLeavesAPlayingVideoWithoutHandlers) {
  AdGame g;
  g.StepSeconds(1.5f);
  g.Press("CoinsRewarded");
  ASSERT_TRUE(g.Ads().IsShowing());
  tl::Log::Clear();
  g.scene->Destroy(&g.Manager().Object());
  g.Step();
  EXPECT_EQ(game::AdManager::Instance, nullptr);
  g.StepSeconds(6);
  const std::vector<std::string> lines = tl::Log::All();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "HandleRewardedAdClosed event received"), 0);
  EXPECT_EQ(g.Coins(), 0);
  // The buttons now find no ad manager and show the notice.
  g.Press("CoinsRewarded");
  EXPECT_TRUE(g.Shown(g.Gm().NoAdsPopUp));
}

}  // namespace
