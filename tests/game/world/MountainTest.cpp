// The scenery ring: placement around the player 0.1 s after the start, recycling by 100.
#include <gtest/gtest.h>

#include <vector>

#include "game/world/LoopTestKit.h"
#include "game/world/Mountain.h"

namespace {

struct Ring : looptest::MiniWorld {
  Ring() {
    for (int i = 0; i < 5; ++i) pieces.push_back(AddPiece(i, {3, 2, 100}));
  }
  tl::SceneObject* AddPiece(int oder, glm::vec3 at) {
    tl::SceneObject* m = scene.CreateObject("Mountain" + std::to_string(oder));
    m->SetPosition(at);
    m->Add<game::Mountain>()->Oder = oder;
    return m;
  }
  float Z(int i) const { return pieces[static_cast<size_t>(i)]->Position().z; }
  std::vector<tl::SceneObject*> pieces;
};

TEST(Mountain, SetPosPlacesTheSlotsAroundThePlayerAfterATenthOfASecond) {
  Ring w;
  tl::SceneObject* odd = w.AddPiece(7, {3, 2, 100});
  w.PlacePlayer(90);  // the scene's z is within the ring's range, so nothing recycles
  w.Begin();
  w.Step(6);  // "SetPos" was asked for in frame 0 (t = 1/60 s): due 0.1 s later, in frame 6
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(w.pieces[static_cast<size_t>(i)]->Position(), glm::vec3(3, 2, 100));
  w.PlacePlayer(500);  // measured from where the player is when "SetPos" runs
  w.Step();            // t = 7/60 s: placed in this frame, before any recycling sees the slots
  const float offsets[5] = {0, 20, 40, -20, -40};
  for (int i = 0; i < 5; ++i) {
    const glm::vec3 p = w.pieces[static_cast<size_t>(i)]->Position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 500 + offsets[i]) << "Oder " << i;
  }
  // An Oder outside 0..4 keeps the scene's place; only the recycling moves it (by 100).
  EXPECT_EQ(odd->Position(), glm::vec3(3, 2, 200));
}

TEST(Mountain, PiecesJumpOneHundredAtMostOnceAFrame) {
  Ring w;
  w.PlacePlayer(0);
  w.Begin();
  w.Step(8);  // placed at 0, 20, 40, -20, -40; the slot 40 behind jumps ahead at once
  ASSERT_FLOAT_EQ(w.Z(0), 0);
  ASSERT_FLOAT_EQ(w.Z(3), -20);
  ASSERT_FLOAT_EQ(w.Z(4), 60);

  w.PlacePlayer(21);  // more than 20 past the pieces at 0 and -20 and -40
  w.Step();
  EXPECT_FLOAT_EQ(w.Z(0), 100);
  EXPECT_FLOAT_EQ(w.Z(1), 20);
  EXPECT_FLOAT_EQ(w.Z(2), 40);
  EXPECT_FLOAT_EQ(w.Z(3), 80);
  EXPECT_FLOAT_EQ(w.Z(4), 60);

  w.PlacePlayer(20);  // exactly 20 past a piece: no jump
  w.pieces[0]->SetPosition({0, 0, 0});
  w.Step();
  EXPECT_FLOAT_EQ(w.Z(0), 0);

  // Far off: one jump a frame, catching up over several frames.
  w.PlacePlayer(421);
  w.Step();
  EXPECT_FLOAT_EQ(w.Z(0), 100);
  w.Step(3);
  EXPECT_FLOAT_EQ(w.Z(0), 400);
  w.Step(3);
  EXPECT_FLOAT_EQ(w.Z(0), 500) << "within [player - 20, player + 80] it rests";

  // Walking back pulls the pieces back 100 at a time once they are more than 80 ahead.
  w.PlacePlayer(419);
  w.Step();
  EXPECT_FLOAT_EQ(w.Z(0), 400);
}

}  // namespace
