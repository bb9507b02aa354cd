// The rows made ahead while playing wait outside the broadphase and join it over a few steps;
// through a walk that chops its way up the forest, and one through the grass land's crops,
// nothing that moves ever comes near a collider still waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/core/SceneSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/RealGame.h"

namespace {

using testsupport::RealGame;

// Runs after the physics world's own step, before any behaviour moves anything again.
struct ClearanceWatch : tl::SceneSystem {
  explicit ClearanceWatch(tl::PhysicsWorld* w) : world(w) {}
  void PhysicsStep(tl::Scene&, float) override {
    closest = std::min(closest, world->WaitingClearance());
    mostWaiting = std::max(mostWaiting, world->WaitingColliders());
  }
  tl::PhysicsWorld* world;
  float closest = std::numeric_limits<float>::infinity();
  size_t mostWaiting = 0;
};

TEST(JoiningInPlay, NothingThatMovesComesNearAWaitingCollider) {
  struct Case {
    const char* name;
    bool grass;
  };
  for (const Case& c : {Case{"forest", false}, Case{"grass land", true}}) {
    SCOPED_TRACE(c.name);
    RealGame game;
    if (c.grass) {  // before the cave, with the grass land chosen: its rows are made ahead
      game.Store().SetInt("IsinGrassLand", 1);
      game.Store().SetFloat("PlayerZ", 0);
      game.Store().SetFloat("CurrentZ", 0);
    }
    game.Build();
    auto* watch = game.scene->AddSystem<ClearanceWatch>(game.scene->System<tl::PhysicsWorld>());
    game.Begin();
    const float startZ = game.Player().Position().z;
    // Walk-and-chop beats, through the cave door (right of the middle) in the grass land.
    for (int f = 0; f < 3000; ++f) {
      const glm::vec3 p = game.Player().Position();
      const bool toDoor = c.grass && p.z < 10 && p.x < 3.4f;
      game.In().ScriptSetAxis("Horizontal", toDoor ? 1.0f : 0.0f);
      game.In().ScriptSetAxis("Vertical", toDoor || f % 90 >= 30 ? 0.0f : 1.0f);
      game.Step();
    }
    EXPECT_GT(game.Player().Position().z, startZ + 20) << "the walk went up the rows";
    EXPECT_GT(watch->mostWaiting, 0u) << "rows made ahead waited";
    EXPECT_GT(watch->closest, 1.0f);
  }
}

}  // namespace
