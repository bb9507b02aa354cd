// The rainbow forest and the grass land: sub-stages of their own tree types between the cave
// and the land's gate.
#include <string>

#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "game/world/StageBuilder.h"
#include "platform/core/Scene.h"

namespace game {

tl::Routine GameManager::StartSpawningRainBowForest() {
  return StageBuilder::SpecialLand(*this, true);
}
tl::Routine GameManager::StartSpawningGrassForest() {
  return StageBuilder::SpecialLand(*this, false);
}

// The routine lays one row, then yields a frame at a time until the player is within 25 of it. The
// running position stays in rowZ and reaches gm.CurrentZ only at the end.
tl::Routine StageBuilder::SpecialLand(GameManager& gm, bool rainbow) {
  tl::Random& rng = gm.GetScene().Rng();
  float rowZ = gm.CurrentZ;
  SceneObject* gate = (rainbow ? gm.RainbowGate2 : gm.GrassGate2).Get();
  if (SceneObject* cave = gm.CaveEntrance.Get()) {
    const glm::vec3 c = cave->Position();
    cave->SetPosition({c.x, c.y, rowZ + 5});
  }
  if (gate) {
    const float y = rainbow ? (gm.CaveEntrance.Live() ? gm.CaveEntrance->Position().y : 0.0f)
                            : gate->Position().y;
    gate->SetPosition({0, y, rowZ + 5000});  // parked far ahead while the land is built
  }
  rowZ += rng.Range(25.0f, 26.0f);
  gm.IsSpawningTrees = true;
  // Rainbow takes tree types 5 to 8 and grass 9 to 14; a shorter TreeTypes table ends the land
  // early.
  const int first = rainbow ? 5 : 9;
  const int types = rainbow ? 4 : 6;
  for (int k = 0; k < types; ++k) {
    const int index = first + k;
    gm.SkipRestOfStage = false;
    if (index >= static_cast<int>(gm.TreeTypes.size())) break;
    const TreeType& type = gm.TreeTypes[static_cast<size_t>(index)];
    const bool wide = rainbow && index == 7;
    const int slots = rainbow ? (wide ? 5 : 10) : 20;
    // Slots start at x = -6, so ten at 1.2 reach 4.8, five wide ones at 2.4 reach 3.6 and twenty
    // at 0.6 reach 5.4.
    const float dx = rainbow ? (wide ? 2.4f : 1.2f) : 0.6f;
    const float dz = wide ? 3.2f : 1.6f;
    for (int r = 0;; ++r) {
      // Setting the flag also ends the distance wait in HoldRow, so a skip takes effect at the
      // next row and drops only the current tree type.
      if (gm.SkipRestOfStage) {
        gm.SkipRestOfStage = false;
        MovePlayerTo(gm, keys::PlayerZ.Get() + 40);
        break;
      }
      if (r >= type._rowCount) break;
      bool spawned = false;
      const int m = rainbow ? rng.Range(2, 4) : 1;
      const int b = rng.Range(1, 5);
      float x = (r % 2 == 0) ? -6.0f : -5.4f;
      for (int j = 0; j < slots; ++j, x += dx) {
        // Odd rainbow rows are thinned: with m = 3 only slots 0, 3, 6 and 9 get a tree.
        if (rainbow && r % 2 == 1 && j % m != 0) continue;
        // A row 30 or more behind the player gets no trees and so no waits, which lets the builder
        // catch up within a frame.
        if (!(rowZ > PlayerObjectZ() - 30)) continue;
        const std::string key = keys::FelledTreeName(type._Color, r, j);
        // With b = 3 the candidate is slot 6, which a five-slot row lacks, so that row offers no
        // bonus.
        OfferBonus(gm, SpawnTree(gm, type, x, rowZ, key), j == 2 * b);
        spawned = true;
      }
      for (int phase = 0; spawned && HoldRow(gm, r, rowZ, phase);) co_await tl::WaitFrame{};
      rowZ += dz;
    }
    gm.ArmInterstitialMark(rowZ);
  }
  gm.IsSpawningTrees = false;
  if (rainbow && keys::IsDorthyFollowing.Get() == 0)
    if (SceneObject* d = gm.Dorthy.Get()) {
      const glm::vec3 dp = d->Position();
      d->SetPosition({dp.x, dp.y, rowZ - 20});
    }
  // The gate is brought back from its parking place before the gap is added, so CurrentZ ends 30.2
  // to 35.2 beyond it.
  if (gate) gate->SetPosition({0, gate->Position().y, rowZ});
  rowZ += rng.Range(30.2f, 35.2f);
  gm.CurrentZ = rowZ;
  if (!rainbow) gm.ArmInterstitialMark(gm.CurrentZ);
}

}  // namespace game
