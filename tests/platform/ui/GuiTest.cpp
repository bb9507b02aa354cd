/*
 * Runs GUI passes over a scene and checks the labels they collect from its active objects, then
 * checks that text components can be found by a scene query.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiText.h"

using namespace tl;

namespace {

class Overlay : public Cloneable<Overlay> {
 public:
  int passes = 0;
  void OnGui() override {
    ++passes;
    TextStyle style;
    style.fontSize = 21;
    style.color = {0, 0, 0.5f, 1};
    Gui::Label({0, 0, 540, 21}, "pass " + std::to_string(passes), style);
  }
};

}  // namespace

TEST(GuiTest, LabelsAreCollectedPerPass) {
  Log::SetEcho(false);
  Scene scene;
  SceneObject* o = scene.CreateObject("overlay");
  o->Add<Overlay>();
  scene.Step(1 / 60.f);
  // A pass replaces the labels of the one before: the second must find just "pass 2", not two
  // entries.
  for (int pass = 1; pass <= 2; ++pass) {
    Gui::RunPass(scene);
    ASSERT_EQ(Gui::Labels().size(), 1u);
    const GuiLabel& l = Gui::Labels().front();
    EXPECT_EQ(l.text, "pass " + std::to_string(pass));
    EXPECT_EQ(l.style.fontSize, 21);
    EXPECT_EQ(l.style.TextAlignment(), TextAlign::UpperLeft);
    // The label's rect counts y down from the top, the screen rect up from the bottom: 960 - 0 -
    // 21 = 939.
    EXPECT_EQ(l.ScreenRect(960), glm::vec4(0, 939, 540, 21));  // top strip, y up
  }
  o->SetActive(false);  // hidden objects draw nothing
  Gui::RunPass(scene);
  EXPECT_TRUE(Gui::Labels().empty());
}

TEST(GuiTest, TextLabelsAreFoundInTheScene) {
  Scene scene;
  scene.CreateObject("score")->Add<UiText>()->SetText("1,250");
  scene.CreateObject("timer")->Add<UiText>()->SetText("00:09");
  std::vector<std::string> texts;
  for (UiText* t : scene.FindAll<UiText>()) texts.push_back(t->Text());
  // Comparing whole vectors also pins the order, which is that of creation.
  EXPECT_EQ(texts, (std::vector<std::string>{"1,250", "00:09"}));
}
