// The opening cut scene's trigger and hand-over timing, and the companion's tree clearing.
#include <gtest/gtest.h>

#include "game/characters/CutSceneScript.h"
#include "game/characters/Dorthy.h"
#include "game/core/SceneFixture.h"
#include "game/world/LoopTestKit.h"

namespace {

using coretest::SceneFixture;

// Checks when the opening countdown appears, when the game manager reports the restore done and
// when the cut scene object goes. The cut scene tests place the player relative to that object's
// z, step frames and read the outcome from the manager. Countdown() reaches through
// CutSceneObject, so it needs that object live; CountdownShown() tests this first and reports a
// removed cut scene as not shown. The companion test uses a MiniWorld instead and calls the
// collision handler directly.
struct CutScene {
  CutScene() { f.Start(); }
  tl::SceneObject* Countdown() {
    return f.gm().CutSceneObject->Get<game::CutSceneScript>()->CountDown.Get();
  }
  bool CountdownShown() {
    tl::SceneObject* c = f.gm().CutSceneObject.Live() ? Countdown() : nullptr;
    return c && c->ActiveSelf();
  }
  SceneFixture f{false};
};

TEST(CutScene, APlayerStandingStillNeverStartsTheCountdown) {
  CutScene c;
  ASSERT_TRUE(c.f.gm().CutSceneObject->ActiveSelf());
  ASSERT_NE(c.Countdown(), nullptr);
  // These 600 frames outlast the 270 that the sequence takes once triggered, so a countdown
  // started by time alone would show here.
  c.f.Step(10 * 60);
  EXPECT_FALSE(c.CountdownShown());
  EXPECT_FALSE(c.f.gm().RestoreDone());
  EXPECT_TRUE(c.f.gm().CutSceneObject.Live());
  EXPECT_FALSE(c.f.gm().IsSpawningTrees);  // the game waits behind the cut scene
}

TEST(CutScene, JustPastSixteenStartsTheCountdownThenStartsAtFourAndRemovesAtFourAndAHalf) {
  CutScene c;
  game::GameManager& gm = c.f.gm();
  const float origin = gm.CutSceneObject->Position().z;
  c.f.PlaceAt(c.f.player(), origin + 16);  // on the line: not past it
  c.f.Step(30);
  ASSERT_FALSE(c.CountdownShown());

  c.f.PlaceAt(c.f.player(), origin + 16.05f);
  c.f.Step();
  ASSERT_TRUE(c.CountdownShown());
  c.f.PlaceAt(c.f.player(), origin);  // walking back changes nothing now

  // -1 stands for "not seen yet". The loop gives up after 360 frames, so an event that never comes
  // leaves -1 and fails the checks below.
  int restoredAt = -1, removedAt = -1;
  for (int frame = 1; frame <= 6 * 60 && removedAt < 0; ++frame) {
    c.f.Step();
    if (restoredAt < 0 && gm.RestoreDone()) restoredAt = frame;
    if (removedAt < 0 && !gm.CutSceneObject.Live()) removedAt = frame;
    if (restoredAt < 0) {
      EXPECT_TRUE(c.CountdownShown()) << frame;
    }
  }
  EXPECT_NEAR(restoredAt, 4 * 60, 1);
  EXPECT_NEAR(removedAt, 4 * 60 + 30, 1);
  c.f.Step();
  EXPECT_TRUE(gm.IsSpawningTrees);  // the per-frame step runs in full after the removal
}

TEST(Companion, HerContactDestroysTreesOnlyAndCountsNothing) {
  looptest::MiniWorld w;
  w.AddType("Green", 1);
  tl::SceneObject* her = w.scene.CreateObject("Her");
  auto* dorthy = her->Add<game::Dorthy>();
  w.Begin();
  game::Tree* tree = w.PlantTree({0, 0, 3}, "Green00");
  tl::SceneObject* coin = w.scene.CreateObject("Coin");
  coin->SetTag("Coin");
  tl::SceneObject* plain = w.scene.CreateObject("Rock");
  // The references are taken before the contacts because a raw pointer could not be asked
  // afterwards whether its object still exists.
  tl::ObjectRef treeRef(&tree->Object()), coinRef(coin), plainRef(plain);

  dorthy->OnCollisionBegin(looptest::MiniWorld::From(coin));
  dorthy->OnCollisionBegin(looptest::MiniWorld::From(plain));
  dorthy->OnCollisionBegin(looptest::MiniWorld::From(&tree->Object()));
  dorthy->OnCollisionBegin(looptest::MiniWorld::From(nullptr));
  w.Step();
  EXPECT_FALSE(treeRef.Live());
  EXPECT_TRUE(coinRef.Live());
  EXPECT_TRUE(plainRef.Live());
  EXPECT_FALSE(w.store->HasKey("Green00"));  // no felled-tree marker: it comes back
  EXPECT_FALSE(w.store->HasKey("Green"));    // nor counted into the stock
}

}  // namespace
