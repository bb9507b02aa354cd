// A bonus pop-up is raised together with its clock: the player must see both, and the reward
// buttons beside them, on every screen shape.
#include <gtest/gtest.h>

#include <string>

#include "game/world/LoopTestKit.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace {

// The vectors hold x, y, width and height. Two rectangles overlap when on both axes each begins
// before the other ends. Touching edges do not count: with a from 0 to 10 and b starting at 10, 10
// < 10 is false.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST(BonusPopUpPlace, CoversNoClockAndNoRewardButton) {
  for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(720, 1280), glm::ivec2(768, 1024),
                          glm::ivec2(1080, 1920), glm::ivec2(1280, 720)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    testsupport::RealGame g;
    g.Build();
    // The size is set between Build and Begin, so the game already starts on this screen shape.
    g.scene->SetScreenSize(size);
    g.Begin();
    g.Step();
    tl::SceneObject* pop = g.Gm().BonusPopUp.Get();
    pop->SetActive(true);
    // The pop-up was only just activated and no frame follows, so the layout is run by hand before
    // its rectangle is read.
    tl::UiCanvas::LayoutAll(*g.scene);
    const glm::vec4 r = pop->Get<tl::UiRect>()->ScreenRect();
    for (int i = 0; i < 12; ++i) {
      const tl::SceneObject* slot = g.scene->Find("ClockSlot" + std::to_string(i));
      EXPECT_FALSE(Overlap(r, slot->Get<tl::UiRect>()->ScreenRect())) << "covers clock " << i;
    }
    for (const char* b :
         {"CoinRewardBtn", "SpinRewardBtn", "ElectricSawRewardBtn", "AwakeRewardBtn"})
      EXPECT_FALSE(Overlap(r, g.scene->Find(b)->Get<tl::UiRect>()->ScreenRect())) << "covers " << b;
  }
}

}  // namespace
