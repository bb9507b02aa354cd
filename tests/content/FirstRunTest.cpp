// A first run: the countdown's "GO!" comes only once the forest is on the screen, and a hint
// says how to play until the first chop.
#include <gtest/gtest.h>

#include <string>

#include "game/chopping/Tree.h"
#include "game/world/LoopTestKit.h"
#include "platform/core/Camera.h"
#include "platform/ui/UiText.h"

namespace {

// Trees whose foot is inside the camera's picture.
int TreesOnScreen(testsupport::RealGame& g) {
  int n = 0;
  for (game::Tree* t : g.Trees()) {
    const glm::vec3 s = g.scene->MainCamera()->WorldToScreenPoint(t->Object().Position());
    if (s.z > 0 && s.x >= 0 && s.x < 540 && s.y >= 0 && s.y < 960) ++n;
  }
  return n;
}

TEST(FirstRun, GoShowsOnlyOverTheForest) {
  testsupport::RealGame g(testsupport::RealGame::Save::Fresh);
  g.Start();
  g.In().ScriptSetAxis("Vertical", 1);
  int goFrames = 0;
  for (int f = 0; f < 60 * 20; ++f) {
    g.Step();
    // Whatever label says it: the countdown's own or one that takes over from it.
    bool go = false;
    for (const tl::UiText* t : g.scene->FindAll<tl::UiText>())
      go = go || (t->Object().ActiveInHierarchy() && t->Text() == "GO!");
    if (!go) continue;
    ++goFrames;
    ASSERT_GT(TreesOnScreen(g), 10) << "GO! over an empty field, frame " << f;
  }
  EXPECT_GT(goFrames, 10) << "GO! was hardly seen";
}

}  // namespace

namespace {

TEST(FirstRun, HintShowsForANewPlayerUntilTheFirstChop) {
  struct Case {
    const char* what;
    bool newPlayer;
  };
  for (const Case& c : {Case{"a new player", true}, Case{"a returning player", false}}) {
    SCOPED_TRACE(c.what);
    testsupport::RealGame g;
    if (!c.newPlayer) g.Store().SetInt("TotalCoins", 40);
    g.Start();
    g.Step(30);
    tl::SceneObject* hint = g.scene->Find("FirstChopHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->ActiveSelf(), c.newPlayer);
    g.In().ScriptSetAxis("Vertical", 1);  // up to the first row, then stand: he chops by himself
    bool chopped = false;
    for (int f = 0; f < 600 && !chopped; ++f) {
      if (f == 100) g.In().ScriptSetAxis("Vertical", 0);
      g.Step();
      for (game::Tree* t : g.Trees()) chopped = chopped || t->Health < t->StartHealth();
      for (const game::TreeType& t : g.Gm().TreeTypes)
        chopped = chopped || g.Store().GetInt(t._Color, 0) > 0;
      if (!chopped) {
        EXPECT_EQ(hint->ActiveSelf(), c.newPlayer) << "frame " << f;
      }
    }
    ASSERT_TRUE(chopped);
    g.Step();
    EXPECT_FALSE(hint->ActiveSelf()) << "the hint stays after the first chop";
  }
}

}  // namespace
