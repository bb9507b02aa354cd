// The bonus clocks' text and lifetime, and the effects they switch off.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/bonuses/BonusClock.h"
#include "game/bonuses/BonusGame.h"

namespace {

using bonustest::BonusGame;

TEST(BonusClock, TextReadsMinutesAndSecondsOfTheSecondsLeftRoundedUp) {
  const struct {
    float remaining;
    const char* text;
  } cases[] = {
      {10, "00:10"},     {9.5f, "00:10"},   {9, "00:09"},  {0.01f, "00:01"},  {60, "01:00"},
      {59.99f, "01:00"}, {59.01f, "01:00"}, {59, "00:59"}, {119.5f, "02:00"}, {125, "02:05"},
      {600, "10:00"},    {75.5f, "01:16"},  {5, "00:05"},  {0, "00:00"},      {-1, "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::clock::Text(c.remaining), c.text) << c.remaining;
}

// Every distinct text a clock showed, in order, until it was hidden; and the frames it took.
struct Recording {
  std::vector<std::string> texts;
  int frames = 0;
};
Recording Record(BonusGame& g, int clock, int maxFrames) {
  Recording r;
  r.texts.push_back(g.ClockText(clock));
  while (g.ClockShown(clock) && r.frames < maxFrames) {
    g.Step();
    ++r.frames;
    if (g.ClockText(clock) != r.texts.back()) r.texts.push_back(g.ClockText(clock));
  }
  return r;
}

TEST(BonusClock, TenSecondSawCountsDownToOneAndHidesAtTheEnd) {
  BonusGame g;
  g.Gm().ActivateElectricBonus(3, 10);
  ASSERT_TRUE(g.ClockShown(3));
  EXPECT_TRUE(g.Gm().IsElectricSawEnabled);
  g.Step();
  EXPECT_TRUE(g.Shown(g.Rig().ChainSaw));
  EXPECT_FALSE(g.Shown(g.Rig().Axe));
  const Recording r = Record(g, 3, 700);
  const std::vector<std::string> expected = {"00:10", "00:09", "00:08", "00:07", "00:06",
                                             "00:05", "00:04", "00:03", "00:02", "00:01"};
  EXPECT_EQ(r.texts, expected);  // never 00:00
  EXPECT_NEAR(r.frames + 1, 600, 2);
  EXPECT_FALSE(g.Gm().IsElectricSawEnabled);
  EXPECT_FALSE(g.Action().IsElectricSawOn);
  EXPECT_TRUE(g.Action().CanDoAction);
  g.Step();
  EXPECT_FALSE(g.Shown(g.Rig().ChainSaw));
  EXPECT_TRUE(g.Shown(g.Rig().Axe));
}

// Every clock shows the seconds left rounded up, as minutes and seconds of two digits each:
// a minute reads 01:00 until 59 s or less remain, never 00:60.
TEST(BonusClock, SixtySecondClockReadsOneMinuteThenFiftyNine) {
  BonusGame g;
  g.Gm().ActivateManHelpBonus(7, 60);
  EXPECT_EQ(g.ClockText(7), "01:00");
  g.Step();
  EXPECT_EQ(g.ClockText(7), "01:00");
  g.Step(60);  // a frame of slack for the summed frame times
  EXPECT_EQ(g.ClockText(7), "00:59");
  EXPECT_TRUE(g.Gm().IsManHelpEnabled);
}

TEST(BonusClock, TheSpeedBonusSwitchesOneFrameLaterAndTheFirstToEndClearsTheSharedCutSpeed) {
  BonusGame g;
  g.Gm().BonusTimers = {75.5f, 1.5f, 10};
  g.Gm().ActivateYellowBonus();
  EXPECT_FALSE(g.ClockShown(0));
  EXPECT_EQ(g.Action().CutSpeed, 0);
  g.Step();
  EXPECT_TRUE(g.ClockShown(0));
  EXPECT_EQ(g.Action().CutSpeed, 1);
  EXPECT_EQ(g.ClockText(0), "01:16");

  g.Gm().ActivateGreenBonus();
  g.Step();
  EXPECT_EQ(g.Action().CutSpeed, 2);
  EXPECT_EQ(g.ClockText(1), "00:02");  // padded like every other clock
  const Recording r = Record(g, 1, 200);
  EXPECT_NEAR(r.frames, 90, 2);
  EXPECT_EQ(g.Action().CutSpeed, 0);  // while the yellow clock still counts
  EXPECT_TRUE(g.ClockShown(0));
}

TEST(BonusClock, AClockWhoseHolderIsEmptyStillShowsCountsAndEnds) {
  BonusGame g;
  tl::SceneObject* holder = g.Clock(3)->Child(0);
  ASSERT_EQ(holder->ChildCount(), 1u);
  g.scene->Destroy(holder->Child(0));
  g.Step();
  ASSERT_EQ(holder->ChildCount(), 0u);
  g.Gm().ActivateElectricBonus(3, 2);
  EXPECT_TRUE(g.ClockShown(3));
  g.Step();
  EXPECT_TRUE(g.Shown(g.Rig().ChainSaw));  // left to the per-frame step
  const Recording r = Record(g, 3, 200);
  EXPECT_EQ(r.texts, (std::vector<std::string>{"00:02", "00:01"}));
  EXPECT_FALSE(g.ClockShown(3));
  EXPECT_FALSE(g.Gm().IsElectricSawEnabled);
}

TEST(BonusClock, TheIconFliesOutAndIsBackHiddenInItsHolder) {
  BonusGame g;
  tl::SceneObject* holder = g.Clock(7)->Child(1);  // the man-help clock keeps it second
  tl::SceneObject* icon = holder->Child(0);
  tl::ObjectRef iconRef(icon);
  g.Gm().ActivateManHelpBonus(7, 60);
  EXPECT_NE(icon->Parent(), holder);
  g.Step(12);
  EXPECT_TRUE(icon->ActiveSelf());
  g.Step(90);
  ASSERT_TRUE(iconRef.Live());
  EXPECT_EQ(icon->Parent(), holder);
  EXPECT_FALSE(icon->ActiveSelf());
}

TEST(BonusEffects, ASecondSawWhileOneRunsShowsItsPopUpButNeitherExtendsNorStartsAClock) {
  BonusGame g;
  g.Fell(4, false);
  g.Step(120);
  g.Fell(5, false);
  EXPECT_EQ(g.PopUpText(), g.Entry(5)._Description);
  int frames = 0;
  while (g.Gm().IsElectricSawEnabled && frames < 1000) {
    EXPECT_FALSE(g.ClockShown(4));
    g.Step();
    ++frames;
  }
  EXPECT_NEAR(frames + 120, 600, 2);  // the first saw's 10 s
  EXPECT_FALSE(g.ClockShown(3));
}

// A second grant of a running bonus takes over its clock: the bonus runs until the last
// grant's time is up, on one clock that stays shown, and it is switched off once.
TEST(BonusEffects, ASecondGrantOfARunningBonusRunsItUntilTheLastGrantsTimeIsUp) {
  struct Case {
    const char* name;
    int clock;
    float seconds;  // each grant's time
    std::function<void(BonusGame&)> grant;
    std::function<bool(BonusGame&)> on;
  };
  const Case cases[] = {
      {"spin", 9, 12, [](BonusGame& g) { g.Gm().StartSpin(9, 12); },
       [](BonusGame& g) { return g.Action().IsSpinOn; }},
      {"yellow speed", 0, 10, [](BonusGame& g) { g.Gm().ActivateYellowBonus(); },
       [](BonusGame& g) { return g.Action().CutSpeed == 1; }},
      {"power multiplier", 6, 15, [](BonusGame& g) { g.Gm().ActivatePowerMultiplierBonus(6, 2); },
       [](BonusGame& g) { return g.Gm().AxePowerMultiplier == 2; }},
      {"man help", 7, 60, [](BonusGame& g) { g.Gm().ActivateManHelpBonus(7, 60); },
       [](BonusGame& g) { return g.Gm().IsManHelpEnabled; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BonusGame g;
    g.Gm().BonusTimers = {10, 10, 10};
    c.grant(g);
    g.Step(300);  // 5 s later, a second grant
    c.grant(g);
    const int total = static_cast<int>((5 + c.seconds) * 60);
    int lastOn = 0, hiddenWhileOn = 0;
    for (int f = 300; f < total + 60; ++f) {
      g.Step();
      if (c.on(g)) {
        lastOn = f;
        if (!g.ClockShown(c.clock)) ++hiddenWhileOn;
      }
    }
    EXPECT_NEAR(lastOn, total, 3);  // on until the second grant's time is up
    EXPECT_EQ(hiddenWhileOn, 0);
    EXPECT_FALSE(g.ClockShown(c.clock));
    EXPECT_FALSE(c.on(g));
  }
}

TEST(BonusEffects, DizzyEndsAtTheNextStepOnceTheFlagIsCleared) {
  BonusGame g;
  g.Gm().ActivateDizzyPlayerBonus(8);
  EXPECT_EQ(g.Action().CutSpeed, -1);
  g.Step(120);
  ASSERT_TRUE(g.ClockShown(8));
  g.Action().IsSharpning = true;
  g.Action().CanDoAction = false;
  g.Gm().IsPlayerDizzy = false;
  g.Step();
  EXPECT_FALSE(g.ClockShown(8));
  EXPECT_EQ(g.Action().CutSpeed, 0);
  EXPECT_FALSE(g.Action().IsSharpning);
  EXPECT_TRUE(g.Action().CanDoAction);
  EXPECT_FALSE(g.Gm().IsPlayerDizzy);
}

TEST(BonusEffects, SpinRunsForItsTimeThenStops) {
  BonusGame g;
  g.Gm().StartSpin(9, 2);
  EXPECT_TRUE(g.Action().IsSpinOn);
  const Recording r = Record(g, 9, 200);
  EXPECT_NEAR(r.frames, 120, 2);
  EXPECT_FALSE(g.Action().IsSpinOn);
}

}  // namespace
