// The bonus clocks' text and lifetime, and the effects they switch off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bonuses/BonusGame.h"
#include "game/bonuses/BonusClock.h"

namespace {

using bonustest::BonusGame;

TEST(BonusClock, TextReadsMinutesAndCeiledSeconds) {
  const struct {
    float remaining;
    bool pad;
    const char* text;
  } cases[] = {
      {10, true, "00:10"},   {9.5f, true, "00:10"},  {9, true, "00:09"},   {0.01f, true, "00:01"},
      {60, true, "01:00"},   {59.99f, true, "00:60"}, {59, true, "00:59"},  {125, true, "02:05"},
      {600, true, "10:00"},  {75.5f, false, "01:16"}, {5, false, "00:5"},   {9, false, "00:9"},
      {10, false, "00:10"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::clock::Text(c.remaining, c.pad), c.text) << c.remaining << " pad " << c.pad;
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

TEST(BonusClock, SixtySecondClockReadsOneMinuteThenSixtyThenFiftyNine) {
  BonusGame g;
  g.Gm().ActivateManHelpBonus(7, 60);
  EXPECT_EQ(g.ClockText(7), "01:00");
  g.Step();
  EXPECT_EQ(g.ClockText(7), "00:60");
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
  EXPECT_EQ(g.ClockText(1), "00:2");  // speed clocks leave the seconds unpadded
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

TEST(BonusEffects, TwoMultipliersFiveSecondsApartEachResetToOneAtTheirOwnEnd) {
  BonusGame g;
  g.Gm().ActivatePowerMultiplierBonus(6, 2);
  g.Step(300);
  g.Gm().ActivatePowerMultiplierBonus(6, 4);
  EXPECT_EQ(g.Gm().AxePowerMultiplier, 4);
  g.Step(595);
  EXPECT_TRUE(g.ClockShown(6));
  EXPECT_EQ(g.Gm().AxePowerMultiplier, 4);
  g.Step(10);  // 15 s after the first
  EXPECT_FALSE(g.ClockShown(6));
  EXPECT_EQ(g.Gm().AxePowerMultiplier, 1);
  g.Gm().AxePowerMultiplier = 3;
  g.Step(285);
  EXPECT_EQ(g.Gm().AxePowerMultiplier, 3);  // the second still counts on the hidden clock
  g.Step(15);  // 15 s after the second
  EXPECT_EQ(g.Gm().AxePowerMultiplier, 1);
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
