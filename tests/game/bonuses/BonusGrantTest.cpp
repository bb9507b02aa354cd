// What felling a bonus tree grants: the pop-up's catalogue entry, the effect and its clock.
#include <gtest/gtest.h>

#include <functional>

#include "game/bonuses/BonusGame.h"

namespace {

using bonustest::BonusGame;

struct Grant {
  int power;
  int catalogue;
  int clock;
  std::function<bool(BonusGame&)> on;
};

const Grant kGrants[] = {
    {1, 1, 0, [](BonusGame& g) { return g.Action().CutSpeed == 1; }},
    {2, 2, 1, [](BonusGame& g) { return g.Action().CutSpeed == 2; }},
    {3, 3, 2, [](BonusGame& g) { return g.Action().CutSpeed == 3; }},
    {4, 4, 3,
     [](BonusGame& g) { return g.Gm().IsElectricSawEnabled && g.Action().IsElectricSawOn; }},
    {5, 5, 4, [](BonusGame& g) { return g.Gm().IsElectricSawEnabled; }},
    {7, 7, 6, [](BonusGame& g) { return g.Gm().AxePowerMultiplier == 2; }},
    {8, 8, 7, [](BonusGame& g) { return g.Gm().IsManHelpEnabled; }},
    {9, 9, 8, [](BonusGame& g) { return g.Gm().IsPlayerDizzy && g.Action().CutSpeed == -1; }},
    {10, 10, 9, [](BonusGame& g) { return g.Action().IsSpinOn; }},
    {11, 12, 11, [](BonusGame& g) { return g.Action().IsFlyMoodOn; }},  // entry 12, not 11
};

TEST(BonusGrant, EachPowerIndexShowsItsEntryAndStartsItsEffectOnItsClock) {
  for (bool byTaps : {false, true}) {
    for (const Grant& c : kGrants) {
      BonusGame g;
      SCOPED_TRACE(testing::Message()
                   << "power " << c.power << (byTaps ? " by taps" : " by contact"));
      const game::Tree& tree = g.Fell(c.power, byTaps);
      // Taps honour only the power indices 1 to 9: a spin or flight tree grants nothing.
      const bool granted = !byTaps || c.power <= 9;
      EXPECT_EQ(g.PopUpShown(), granted);
      if (granted) {
        EXPECT_EQ(g.PopUpText(), g.Entry(c.catalogue)._Description);
        EXPECT_EQ(g.PopUpIcon(), g.Entry(c.catalogue)._Icon);
        EXPECT_EQ(g.Gm().BonusTreePos, tree.Object().Position());
      }
      g.Step(2);  // the speed bonuses switch one frame later
      EXPECT_EQ(c.on(g), granted);
      g.Step(30);  // the flight's clock shows after its take-off
      for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g.ClockShown(i), granted && i == c.clock) << "clock " << i;
    }
  }
}

TEST(BonusGrant, PowerIndicesOutsideTheTableGrantNothing) {
  for (int p : {0, -1, 12, 99}) {
    BonusGame g;
    g.Fell(p, false);
    g.Step(40);
    EXPECT_FALSE(g.PopUpShown()) << p;
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(g.ClockShown(i)) << p;
  }
}

TEST(BonusPopUp, GrassLandRenamesTheSawAndDizzyEntriesAndThePopUpGoesAfterItsFade) {
  for (bool grass : {false, true}) {
    for (int index = 1; index <= 12; ++index) {
      BonusGame g;
      g.Gm().IsinGrassLand = grass;
      g.Gm().PopBonus(index);
      std::string expected = g.Entry(index)._Description;
      if (grass && index == 9) expected = "Sharpening The Scythe";
      if (grass && index >= 4 && index <= 6) expected = "Electric Mowing";
      EXPECT_EQ(g.PopUpText(), expected) << index << (grass ? " in the grass land" : "");
    }
  }
  // 0.3 s growing, 2 s still, 0.3 s fading.
  BonusGame g;
  g.Gm().PopBonus(3);
  g.Step(150);
  EXPECT_TRUE(g.PopUpShown());
  g.Step(12);
  EXPECT_FALSE(g.PopUpShown());
}

// A new pop-up starts afresh: the tweens of the one before it (growing, waiting, or fading,
// perhaps frozen by a video in the middle) no longer touch it.
TEST(BonusPopUp, ANewPopUpRunsItsOwnTimeWhateverTheOneBeforeWasDoing) {
  struct Case {
    const char* name;
    int framesBefore;  // into the first pop-up's 0.3 s growing, 2 s still, 0.3 s fading
    bool frozen;       // a video held the time still before the second arrived
  };
  const Case cases[] = {{"growing", 6, false},
                        {"still", 60, false},
                        {"fading", 147, false},
                        {"still, frozen", 120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BonusGame g;
    g.Gm().PopBonus(3);
    g.Step(c.framesBefore);
    if (c.frozen) {
      g.scene->SetTimeScale(0);
      g.Step(120);
      g.scene->SetTimeScale(1);
      g.Step(30);  // the reward comes half a second after the video
    }
    g.Gm().PopBonus(10);
    int shownFrames = 0;
    for (int f = 0; f < 300 && g.PopUpShown(); ++f, ++shownFrames) g.Step();
    EXPECT_NEAR(shownFrames, 156, 2);  // its own 2.6 s
    EXPECT_EQ(g.PopUpText(), g.Entry(10)._Description);
  }
}

}  // namespace
