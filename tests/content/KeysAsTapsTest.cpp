// The desktop keys of the real HUD act as taps on their buttons: a button that is not shown
// cannot be pressed by its key either.
#include <gtest/gtest.h>

#include "content/KeyMap.h"
#include "game/world/LoopTestKit.h"
#include "platform/input/Keys.h"

namespace {

TEST(DesktopKeys, WakeUpKeyWorksOnlyWhileItsButtonIsShown) {
  for (bool dizzy : {false, true}) {
    SCOPED_TRACE(dizzy ? "dizzy" : "awake");
    testsupport::RealGame g;
    g.Start();
    content::MapDesktopKeys(g.In());
    g.Gm().IsPlayerDizzy = dizzy;
    g.Step(3);
    g.In().KeyEvent(tl::key::Num4, true);
    g.Step();
    EXPECT_EQ(g.In().GetButtonDown("AwakeRewarded"), dizzy);
  }
}

TEST(DesktopKeys, PanelKeysNeedThePanelShown) {
  testsupport::RealGame g;
  g.Store().SetInt("TotalCoins", 1000000);
  g.Start();
  content::MapDesktopKeys(g.In());
  g.Step(3);
  auto press = [&](int key) {
    g.In().KeyEvent(key, true);
    g.In().KeyEvent(key, false);
    g.Step();
  };
  const int before = g.Store().GetInt("AxeDamageLevel", 1);
  press(tl::key::Enter);  // the panel is closed: its UPGRADE is not there to tap
  EXPECT_EQ(g.Store().GetInt("AxeDamageLevel", 1), before);
  press(tl::key::U);
  ASSERT_TRUE(g.Gm().AxeUpgradePop->ActiveSelf());
  press(tl::key::Enter);
  EXPECT_EQ(g.Store().GetInt("AxeDamageLevel", 1), before + 1);
}

}  // namespace
