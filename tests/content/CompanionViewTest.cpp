// The companion, once she follows, stays where the player can see her: in the camera's view
// and above the buttons and the move stick at the bottom of the screen, walking or standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/world/LoopTestKit.h"
#include "platform/core/Camera.h"
#include "platform/ui/UiRect.h"

namespace {

TEST(CompanionView, StaysInViewAboveTheBottomButtons) {
  struct Case {
    const char* what;
    float vertical, horizontal;
  };
  const Case cases[] = {
      {"standing", 0, 0}, {"walking on", 1, 0}, {"walking on and aside", 1, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::RealGame g;
    g.Start();
    g.Step(120);
    g.In().ScriptSetAxis("Vertical", c.vertical);
    g.In().ScriptSetAxis("Horizontal", c.horizontal);
    tl::SceneObject* her = g.Gm()._DorthyCharecter.Get();
    // The bottom buttons and the move stick where the thumb rests.
    const float buttonsTop = [&] {
      float top = 0;
      for (const char* name : {"SellButton", "UpgradeOpenButton", "MoveStick"}) {
        const glm::vec4 r = g.scene->Find(name)->Get<tl::UiRect>()->ScreenRect();
        top = std::max(top, r.y + r.w);
      }
      return top;
    }();
    int checked = 0;
    for (int f = 0; f < 240; ++f) {
      g.Step();
      if (f < 60) continue;  // she catches up first
      const glm::vec3 s =
          g.scene->MainCamera()->WorldToScreenPoint(her->Position() + glm::vec3(0, 0.8f, 0));
      ++checked;
      ASSERT_GT(s.y, buttonsTop) << "frame " << f << ": under the bottom buttons";
      ASSERT_LT(s.y, 960);
      ASSERT_GT(s.x, 0);
      ASSERT_LT(s.x, 540);
    }
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
