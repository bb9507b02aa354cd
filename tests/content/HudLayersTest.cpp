// What a player sees stacked on the HUD of the real scene: the screens that take the player's
// attention cover everything the world raises while they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/chopping/Tree.h"
#include "game/world/LoopTestKit.h"
#include "platform/input/HudOrder.h"

namespace {

struct Layers : testsupport::RealGame {
  Layers() {
    Store().SetInt("Green", 12);  // stock to sell, so coin icons fly
    Start();
    Step(90);
  }
  // Every shown object of the HUD whose name starts with `prefix`.
  std::vector<tl::SceneObject*> Shown(const std::string& prefix) {
    std::vector<tl::SceneObject*> out;
    Collect(built.hud, prefix, out);
    return out;
  }
  static void Collect(tl::SceneObject* o, const std::string& prefix,
                      std::vector<tl::SceneObject*>& out) {
    if (!o || !o->ActiveInHierarchy()) return;
    if (o->Name().rfind(prefix, 0) == 0) out.push_back(o);
    for (int i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), prefix, out);
  }
  // Raises one of each kind of world pop-up: a felled tree's label, the coins of a sale and
  // a bonus pop-up.
  void RaisePopUps() {
    const std::vector<game::Tree*> trees = Trees();
    ASSERT_FALSE(trees.empty());
    // Felled by taps, as the man-help bonus fells: ten taps of a tenth each.
    Gm().IsManHelpEnabled = true;
    for (int i = 0; i < 10; ++i) trees.front()->OnTreeClicked();
    Gm().IsManHelpEnabled = false;
    In().ScriptPress("Sell");
    Step();
    Gm().PopBonus(0);
    Step(5);
  }
};

TEST(HudLayers, ScreensThatTakeAttentionCoverEveryWorldPopUp) {
  struct Case {
    const char* screen;
    bool raisedBefore;  // pop-ups raised before the screen opened, or while it shows
  };
  const Case cases[] = {{"AxeUpgradePop", true}, {"AxeUpgradePop", false}, {"PauseScreen", true},
                        {"PauseScreen", false},  {"AdScreen", true},       {"AdScreen", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + (c.raisedBefore ? " opened after" : " opened before"));
    Layers g;
    tl::SceneObject* screen = g.scene->Find(c.screen);
    ASSERT_NE(screen, nullptr);
    if (c.raisedBefore) g.RaisePopUps();
    screen->SetActive(true);
    g.Step();
    if (!c.raisedBefore) g.RaisePopUps();
    std::vector<tl::SceneObject*> pops;
    for (const char* kind : {"PlusTree", "CoinIcon", "BonusPopUp"}) {
      const auto shown = g.Shown(kind);
      EXPECT_FALSE(shown.empty()) << kind << " was raised";
      pops.insert(pops.end(), shown.begin(), shown.end());
    }
    for (tl::SceneObject* p : pops)
      EXPECT_TRUE(tl::DrawnAbove(*screen, *p)) << p->Name() << " shows over it";
  }
}

TEST(HudLayers, TheFlashNeverHidesThePauseScreenOrAnAdvertisement) {
  // The flash holds in game time, which a pause stops: over the pause screen it would hide
  // the way back.
  Layers g;
  tl::SceneObject* flash = g.Gm().Flash.Get();
  for (const char* name : {"PauseScreen", "AxeUpgradePop", "AdScreen"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(tl::DrawnAbove(*g.scene->Find(name), *flash));
  }
}

}  // namespace
