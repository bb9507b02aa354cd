// The game manager's per-frame step: the main loop body, in its fixed order.
#include <limits>

#include "game/ads/AdManager.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerAction.h"
#include "game/core/GameManager.h"
#include "game/core/Lands.h"
#include "game/core/Shown.h"
#include "game/core/StoreKeys.h"
#include "game/core/TapToChop.h"
#include "game/economy/ToolShop.h"
#include "game/ui/ButtonNames.h"
#include "game/ui/HudButtons.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

namespace {
// How far past the middle of the cave the player is clear of its walls, and where a cave that was
// passed stands again: far enough ahead to be seen coming and walked into.
constexpr float kCavePassedBy = 2.5f;
constexpr float kCaveAheadOfPlayer = 15.0f;

}  // namespace

void GameManager::OnFrame() {
  const float dt = GetTime().delta;
  SceneObject* player = _Player.Get();
  const bool fly = FlyModeOn();

  CutSoundDelayTime += dt;                          // 1
  HudButtons::Read(*this);                          // 2
  if (SceneObject* f = floor.Get(); f && player) {  // 3
    const glm::vec3 fp = f->Position();
    f->SetPosition({fp.x, fp.y, player->Position().z});
  }
  if (player) {
    const glm::vec3 p = player->Position();
    if (p.z > ReverseLimit + 25 && !fly) {  // 4
      ReverseLimit = p.z - 25;
      if (CameraController::Instance) CameraController::Instance->minZ = ReverseLimit - 5;
    }
    if (p.z < ReverseLimit) player->SetPosition({p.x, p.y, ReverseLimit});  // 5
  }
  if (SceneObject* cut = CutSceneObject.Get(); cut && cut->ActiveSelf()) return;  // 6

  if (!IsSpawningTrees && !fly) SpawnStep();  // 7

  const float pz = player ? player->Position().z : 0.0f;
  if (CanShowInterstitial && pz > AdZPos && !fly) {  // 8
    if (AdManager::Instance) AdManager::Instance->ShowInterstitialAd();
    CanShowInterstitial = false;
    ArmInterstitialMark(CurrentZ);
  }
  Lands::Detect(*this);                                   // 9
  ToolShop::ShowTools(*this);                             // 10
  SetShown(ElectricSawRewardBtn, !IsElectricSawEnabled);  // the saw's video is not offered
  ToolShop::UpdateUpgradeButton(*this);                   // 11
  if (!fly && player) {                                   // 12
    keys::PlayerX.Set(player->Position().x);
    keys::PlayerZ.Set(player->Position().z);
  }
  if (pz > CurrentZ - 40 && !IsinGrassLand && !IsInRainbowLand) {  // 13
    keys::TreeTypeIndex.Set(TreeTypeIndex);
    keys::CurrentZ.Set(CurrentZ);
  }
  TapToChop::Step(*this);        // 14
  LastPowerUpSpawnedTime += dt;  // 15
}

void GameManager::SpawnStep() {
  if (TypesSpawned < 4) {
    keys::TypesSpawned.Set(TypesSpawned);
    TypesSpawned += 1;
    StartRoutine(TreeTypeIndex < 5 ? StartSpawning() : StartSpawning2());
    return;
  }
  bool landStarted = false;
  if (IsLandChosen) {
    tl::Log::Write(std::string("Chosen ") + (IsInRainbowLand ? "True" : "False"));
    if (IsInRainbowLand) {
      TypesSpawned = 0;
      IsLandChosen = false;
      tl::Log::Write("Rain");
      StartRoutine(StartSpawningRainBowForest());
      landStarted = true;
    } else if (IsinGrassLand) {
      TypesSpawned = 0;
      IsLandChosen = false;
      StartRoutine(StartSpawningGrassForest());
      landStarted = true;
    } else {
      IsLandChosen = false;
    }
  } else {
    SetShown(LoadingScreen, false);
  }
  // A land's stage places the cave at its near end itself. One that is laid in full at once
  // (a restart near the land's end leaves no row to wait for) has already moved the front
  // past the land: the cave put there would stand across the way out.
  if (landStarted) return;
  // The cave waits across the way, but a flight (or its landing, which puts the player past the
  // end of the stage) can carry the player beyond it; no stage would ever start again. The
  // front then moves up to the player, so the cave stands ahead of them once more.
  if (SceneObject* player = _Player.Get()) {
    const float pz = player->Position().z;
    if (pz > CurrentZ + 5 + kCavePassedBy) CurrentZ = pz + kCaveAheadOfPlayer - 5;
  }
  if (SceneObject* cave = CaveEntrance.Get()) {
    const glm::vec3 c = cave->Position();
    cave->SetPosition({c.x, c.y, CurrentZ + 5});
  }
}

}  // namespace game
