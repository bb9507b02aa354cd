// The upgrade panel tells the player where the tool stands: its level and damage, and "MAX"
// rather than a price once no upgrade is left.
#include <gtest/gtest.h>

#include <string>

#include "game/world/LoopTestKit.h"
#include "platform/ui/UiText.h"

namespace {

TEST(UpgradePanel, ShowsLevelDamageAndMaxAtTheTop) {
  struct Case {
    int level;
    const char* info;
    bool top;
  };
  const Case cases[] = {{1, "LEVEL 1   DAMAGE 100", false},
                        {21, "LEVEL 21   DAMAGE 2100", false},
                        {22, "LEVEL 22   DAMAGE 2200", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    testsupport::RealGame g;
    g.Store().SetInt("AxeDamageLevel", c.level);
    g.Store().SetInt("TotalCoins", 2000000000);
    g.Start();
    g.Step(3);
    g.In().ScriptPress("OnUpgradePop");
    g.Step(2);
    tl::SceneObject* panel = g.Gm().AxeUpgradePop.Get();
    ASSERT_TRUE(panel->ActiveSelf());
    const std::string price = g.Gm().UpgradeAxeRequiredCoinsText->Text();
    EXPECT_EQ(price == "MAX", c.top) << price;
    EXPECT_EQ(g.scene->Find("PriceCoin")->ActiveInHierarchy(), !c.top);
    EXPECT_EQ(g.scene->Find("ToolLevelText")->Get<tl::UiText>()->Text(), c.info);
  }
}

}  // namespace
