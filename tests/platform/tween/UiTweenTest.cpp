/*
 * Steps a scene by a fixed sixtieth of a second and checks, at known frames, the tweens that drive
 * UI values: anchored position and group alpha. The fixture puts a rect and a group on one object,
 * so tweens of either component have the same owner and can be ended together by destroying or
 * stopping that object.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

using namespace tl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class UiTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    scene.AddSystem<TweenSystem>();
    popup = scene.CreateObject("popup");
    rect = popup->Add<UiRect>();
    group = popup->Add<UiGroup>();
    scene.Begin();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }

  Scene scene;
  SceneObject* popup = nullptr;
  UiRect* rect = nullptr;
  UiGroup* group = nullptr;
};

}  // namespace

// The felled-tree pop-up: rises for 1.5 s, fading out over its last 0.5 s, then goes.
TEST_F(UiTweenTest, RiseAndDelayedFadeEndTogether) {
  rect->SetAnchoredPosition({40, 100});
  bool destroyed = false;
  glm::vec2 landed(0);
  long moveEnd = -1, fadeEnd = -1;
  Tween::MoveAnchoredY(*rect, rect->AnchoredPosition().y + 250, 1.5f).OnComplete([&] {
    destroyed = true;
    landed = rect->AnchoredPosition();
    moveEnd = scene.GetTime().frame;
    // The object is freed only at the end of the frame, so the fade that finishes in this same
    // frame still completes and its callback can read the group.
    scene.Destroy(popup);
  });
  Tween::Fade(*group, 0, 0.5f).SetDelay(1).OnComplete([&] {
    fadeEnd = scene.GetTime().frame;
    EXPECT_EQ(group->Alpha(), 0);
  });
  Steps(60);
  EXPECT_EQ(group->Alpha(), 1);
  // At 60 of 90 frames the quadratic ease-out has covered 1 - (1/3)^2 = 8/9 of the rise, about y
  // 322, so the 287.5 asked for is passed with room to spare.
  EXPECT_GT(rect->AnchoredPosition().y, 100 + 250 * 0.75f);
  Steps(15);
  // The fade started at frame 60, so this is its half time: three quarters done, 0.25 left.
  EXPECT_NEAR(group->Alpha(), 0.25f, 0.01f);
  EXPECT_EQ(rect->AnchoredPosition().x, 40);
  Steps(14);
  EXPECT_FALSE(destroyed);
  Steps(1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(landed, glm::vec2(40, 350));
  EXPECT_EQ(fadeEnd, moveEnd);
  EXPECT_EQ(scene.Find("popup"), nullptr);  // the fade's frame freed the copy
}

TEST_F(UiTweenTest, AnchoredMoveReadsItsStartAfterTheDelay) {
  rect->SetAnchoredPosition({200, -50});
  Tween::MoveAnchored(*rect, {0, 30}, 0.5f).SetDelay(0.5f);
  Steps(15);
  rect->SetAnchoredPosition({100, 10});
  // The first 15 frames use up the delay and the other 15 are half of the move, so x has gone from
  // 100 to 25 and y from 10 to 25.
  Steps(15 + 15);
  EXPECT_NEAR(rect->AnchoredPosition().x, 100 - 100 * 0.75f, 0.2f);
  EXPECT_NEAR(rect->AnchoredPosition().y, 10 + 20 * 0.75f, 0.05f);
  Steps(15);
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0, 30));
  // Stopping a rect's object stops its tweens too.
  Tween::Fade(*group, 0, 1);
  Steps(1);
  Tween::Stop(*popup);
  const float alpha = group->Alpha();
  Steps(60);
  EXPECT_EQ(group->Alpha(), alpha);
}
