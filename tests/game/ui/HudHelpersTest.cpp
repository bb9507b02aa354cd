// The land-following title and icon, and the frame-time overlay.
#include <gtest/gtest.h>

#include "game/ui/ElectricIconSelector.h"
#include "game/ui/FPSDisplay.h"
#include "game/ui/TextSelector.h"
#include "game/world/LoopTestKit.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {

TEST(HudHelpers, TitleAndElectricIconFollowTheLandWithinAFrame) {
  testsupport::RealGame g;
  g.Start();
  g.Step();
  auto titles = g.scene->FindAll<game::TextSelector>();
  auto icons = g.scene->FindAll<game::ElectricIconSelector>();
  ASSERT_EQ(titles.size(), 1u);
  ASSERT_EQ(icons.size(), 1u);
  tl::UiText* title = titles[0]->Object().Get<tl::UiText>();
  tl::UiImage* icon = icons[0]->Object().Get<tl::UiImage>();
  // The upgrade panel is hidden until opened: its title runs while it shows.
  g.In().ScriptPress("OnUpgradePop");
  g.Step();
  EXPECT_EQ(title->Text(), "AXE UPGRADE");
  EXPECT_EQ(icon->Sprite(), icons[0]->ChainSaw);

  // Into the grass land: between the cave and the land's gate.
  g.Gm().CaveEntrance->SetPosition({0, 0, -100});
  g.Gm().GrassGate2->SetPosition({0, 0, 5000});
  g.Step();
  ASSERT_TRUE(g.Gm().IsinGrassLand);
  g.Step();
  EXPECT_EQ(title->Text(), "SCYTHE UPGRADE");
  EXPECT_EQ(icon->Sprite(), icons[0]->GrassMachine);

  g.Gm().GrassGate2->SetPosition({0, 0, -50});  // and out again
  g.Step(2);
  EXPECT_FALSE(g.Gm().IsinGrassLand);
  EXPECT_EQ(title->Text(), "AXE UPGRADE");
  EXPECT_EQ(icon->Sprite(), icons[0]->ChainSaw);
}

// The panel's title is right in the very frame the panel first opens, in either land: the
// frame is drawn right after the step that showed it.
TEST(HudHelpers, TheUpgradePanelsFirstOpeningShowsTheTitleOfTheLand) {
  for (bool grass : {false, true}) {
    SCOPED_TRACE(grass ? "grass land" : "forest");
    testsupport::RealGame g;
    g.Start();
    g.Step();
    if (grass) {
      g.Gm().CaveEntrance->SetPosition({0, 0, -100});
      g.Gm().GrassGate2->SetPosition({0, 0, 5000});
      g.Step();
      ASSERT_TRUE(g.Gm().IsinGrassLand);
    }
    tl::UiText* title = g.scene->FindAll<game::TextSelector>().at(0)->Object().Get<tl::UiText>();
    g.In().ScriptPress("OnUpgradePop");
    g.Step();
    ASSERT_TRUE(g.Gm().AxeUpgradePop->ActiveSelf());
    EXPECT_EQ(title->Text(), grass ? "SCYTHE UPGRADE" : "AXE UPGRADE");
  }
}

TEST(FPSDisplay, TextShowsMillisecondsAndFramesPerSecond) {
  EXPECT_EQ(game::FPSDisplay::Text(1 / 60.0f), "16.7 ms (60 fps)");
  EXPECT_EQ(game::FPSDisplay::Text(0.0125f), "12.5 ms (80 fps)");
  EXPECT_EQ(game::FPSDisplay::Text(0.05f), "50.0 ms (20 fps)");
  EXPECT_EQ(game::FPSDisplay::Text(1 / 30.0f), "33.3 ms (30 fps)");
}

TEST(FPSDisplay, ConvergesOnTheUnscaledFrameTimeAndDrawsTopLeft) {
  looptest::MiniWorld w;
  auto* fps = w.scene.CreateObject("FrameTime")->Add<game::FPSDisplay>();
  w.scene.SetScreenSize({1920, 1080});
  w.Begin();
  w.scene.SetTimeScale(0);  // paused: still measuring
  w.Step(200);
  EXPECT_NEAR(fps->SmoothedDelta(), 1 / 60.0f, 1e-5f);

  tl::Gui::RunPass(w.scene);
  const auto& labels = tl::Gui::Labels();
  ASSERT_EQ(labels.size(), 1u);
  const tl::GuiLabel& l = labels[0];
  EXPECT_EQ(l.text, "16.7 ms (60 fps)");
  EXPECT_EQ(l.style.fontSize, 21);
  EXPECT_EQ(l.rect, glm::vec4(0, 0, 1920, 21));
  EXPECT_EQ(l.style.alignment, tl::TextStyle::UpperLeft);
  EXPECT_EQ(l.style.color, glm::vec4(0, 0, 0.5f, 1));

  w.scene.SetScreenSize({540, 960});
  tl::Gui::RunPass(w.scene);
  EXPECT_EQ(tl::Gui::Labels().at(0).style.fontSize, 19) << "960 * 2 / 100 rounds toward zero";
}

}  // namespace
