// The camera's follow step: the x band, the minimum z, the tilt and the drift during flight.
#include <gtest/gtest.h>

#include "game/characters/CameraController.h"
#include "game/world/LoopTestKit.h"

namespace {

struct Follow : looptest::MiniWorld {
  Follow() {
    cam = scene.CreateObject("Camera");
    follow = cam->Add<game::CameraController>();
    follow->target = player;
    follow->offset = {0.5f, 15, -4.6f};
    follow->minX = -2;
    follow->maxX = 2;
    follow->minZ = -10;
    action->flySpeed = 0;  // the flight's own motion is not under test here
    action->FlyYPos = 0;
    Begin();
  }
  glm::vec3 At(glm::vec3 playerAt, float dt = looptest::kFrame) {
    player->SetPosition(playerAt);
    Step(1, dt);
    return cam->Position();
  }
  tl::SceneObject* cam = nullptr;
  game::CameraController* follow = nullptr;
};

TEST(CameraController, FollowsAtTheOffsetInsideTheBandAndNeverBehindMinZ) {
  struct Case {
    glm::vec3 player;
    glm::vec3 camera;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0.5f, 15, -4.6f}}, {{1.4f, 0, 0}, {1.9f, 15, -4.6f}},
      {{5, 0, 3}, {2, 15, -1.6f}},     // the player beyond the side: x held at maxX
      {{-6, 0, 3}, {-2, 15, -1.6f}},   // and at minX
      {{0, 0, -20}, {0.5f, 15, -10}},  // walking back: held at minZ
  };
  Follow w;
  EXPECT_EQ(game::CameraController::Instance, w.follow);
  for (const Case& c : cases) {
    const glm::vec3 p = w.At(c.player);
    EXPECT_NEAR(p.x, c.camera.x, 1e-5f) << c.player.x;
    EXPECT_NEAR(p.y, c.camera.y, 1e-5f);
    EXPECT_NEAR(p.z, c.camera.z, 1e-5f) << c.player.z;
    EXPECT_NEAR(w.cam->LocalEulerAngles().x, 65, 1e-3f);
  }
  w.follow->minZ = 50;  // raised at run time
  EXPECT_NEAR(w.At({0, 0, 3}).z, 50, 1e-5f);
}

TEST(CameraController, DuringFlightItDriftsToTheCentreLine) {
  Follow w;
  w.At({1.8f, 0, 0});
  ASSERT_NEAR(w.cam->Position().x, 2, 1e-5f);
  w.action->IsFlyMoodOn = true;
  glm::vec3 p = w.At({1.8f, 0, -30});
  EXPECT_NEAR(p.x, 2 - 2 * (10 * looptest::kFrame), 1e-4f) << "a sixth of the way at 60 fps";
  EXPECT_NEAR(p.z, -10, 1e-5f) << "minZ holds in flight too";
  EXPECT_NEAR(w.cam->LocalEulerAngles().x, 50, 1e-3f);
  w.At({5, 0, 0});
  w.At({5, 0, 0});
  EXPECT_LT(w.cam->Position().x, p.x) << "the band does not apply: x keeps drifting to 0";
  p = w.At({-8, 0, 0}, 0.1f);
  EXPECT_NEAR(p.x, 0, 1e-6f) << "a frame of 0.1 s reaches the centre line";

  w.action->IsFlyMoodOn = false;
  p = w.At({-8, 0, 0});
  EXPECT_NEAR(p.x, -2, 1e-5f) << "back in the band at once";
  EXPECT_NEAR(w.cam->LocalEulerAngles().x, 65, 1e-3f);
}

}  // namespace
