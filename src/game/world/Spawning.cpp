// The forest's stages of tree rows, built ahead of the player as it walks.
#include <string>

#include "game/characters/PlayerAction.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "game/world/StageBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

tl::Routine GameManager::StartSpawning() { return StageBuilder::ForestStage(*this, false); }
tl::Routine GameManager::StartSpawning2() { return StageBuilder::ForestStage(*this, true); }

void GameManager::ArmInterstitialMark(float z) {
  const float pz = _Player.Live() ? _Player->Position().z : 0.0f;
  // A mark still pending is kept, and one at or behind the player is not set.
  if (!CanShowInterstitial && z > pz) {
    CanShowInterstitial = true;
    AdZPos = z;
  }
}

tl::Routine StageBuilder::ForestStage(GameManager& gm, bool randomStage) {
  if (randomStage) tl::Log::Write("StartSpawning2");
  tl::Random& rng = gm.GetScene().Rng();
  // Rows advance this local copy; CurrentZ moves only at the end, so during the stage it still
  // holds the stage's start.
  float rowZ = gm.CurrentZ;
  gm.IsSpawningTrees = true;
  const int k = randomStage ? rng.Range(0, 5) : gm.TreeTypeIndex;
  gm.SkipRestOfStage = false;
  if (k < 0 || k >= static_cast<int>(gm.TreeTypes.size())) {
    tl::Log::Error("no tree type " + std::to_string(k) + " for a forest stage");
    gm.IsSpawningTrees = false;
    // The index advances here too, so the same missing type is not tried again.
    gm.TreeTypeIndex = SaturatingAdd(gm.TreeTypeIndex, 1);
    co_return;
  }
  // This reference is held across the waits below, so TreeTypes must not be resized while a stage
  // runs.
  const TreeType& type = gm.TreeTypes[static_cast<size_t>(k)];
  for (int r = 0; r < type._rowCount && !gm.SkipRestOfStage; ++r) {
    bool spawned = false;
    // In a planted stage, this column may offer a bonus from row 8 on; in a random stage each
    // spawned tree may, so no column is drawn.
    const int b = randomStage ? -1 : rng.Range(1, 9);
    // Odd rows are shifted by 0.6, half the tree spacing, which staggers the rows.
    float x = (r % 2 == 0) ? -6.0f : -5.4f;
    for (int c = 0; c < 10; ++c, x += 1.2f) {
      std::string key;
      if (randomStage) {
        if (rng.Range(0, 100) >= 70) continue;
        key = keys::kRandomStageTreeName;
      } else {
        key = keys::FelledTreeName(type._Color, r, c);
        // The name must match the one marked at felling, so it depends on the row and column
        // staying the same between runs.
        if (keys::FelledTree(key).Stored()) continue;  // felled before
      }
      if (!(rowZ > PlayerObjectZ() - 30)) continue;  // rows far behind are not rebuilt
      OfferBonus(gm, SpawnTree(gm, type, x, rowZ, key), randomStage || (r >= 8 && c == b));
      spawned = true;
    }
    // A row where nothing was spawned is passed without waiting, so felled or distant rows go by
    // within one frame.
    for (int phase = 0; spawned && HoldRow(gm, r, rowZ, phase);) co_await tl::WaitFrame{};
    rowZ += 1.2f;
  }
  // Stored before the mark and the skip below, which both work from the new end of the forest.
  gm.CurrentZ = rowZ;
  gm.ArmInterstitialMark(gm.CurrentZ);
  if (gm.SkipRestOfStage) {
    gm.SkipRestOfStage = false;
    // A skipped stage puts the player 10 units past the last row reached.
    MovePlayerTo(gm, gm.CurrentZ + 10);
  }
  gm.IsSpawningTrees = false;
  // Saturates: every index from 5 on means the random stages, the largest one included.
  gm.TreeTypeIndex = SaturatingAdd(gm.TreeTypeIndex, 1);
}

}  // namespace game
