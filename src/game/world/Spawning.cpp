// The forest's stages of tree rows, built ahead of the player as it walks.
#include <string>

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/characters/PlayerAction.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

float PlayerObjectZ() {
  auto* p = PlayerAnimaterScript::Instance;
  return p ? p->Object().Position().z : 0.0f;
}

Tree* GameManager::SpawnTree(const TreeType& type, float x, float z, const std::string& key) {
  SceneObject* tpl = type.TreePrefab.Get();
  if (!tpl) return nullptr;
  const glm::quat rot = TreePrefab.Live() ? TreePrefab->Rotation() : glm::quat(1, 0, 0, 0);
  SceneObject* o = GetScene().Instantiate(*tpl, glm::vec3(x, 0, z), rot);
  Tree* tree = o->Get<Tree>();
  if (tree) {
    tree->Key = key;
    tree->_TypeName = type._Color;
  }
  return tree;
}

bool GameManager::SpreadFrame(int r) const {
  // Creation is spread over frames: after rows 0, 3, 6, ... unless the loading screen is up.
  const bool loading = LoadingScreen.Live() && LoadingScreen->ActiveSelf();
  return r % 3 == 0 && !loading;
}

bool GameManager::WaitingForPlayer(float rowZ) const {
  const bool behind = _Player.Live() && _Player->Position().z < rowZ - 25;
  return (behind || FlyModeOn()) && !SkipRestOfStage;
}

void GameManager::AfterDistanceWait() {
  if (LoadingScreen.Live() && LoadingScreen->ActiveSelf()) {
    LoadingScreen->SetActive(false);
    if (LogoSplash) LogoSplash->SetActive(true);
  }
}

bool GameManager::HoldRow(int r, float rowZ, int& phase) {
  switch (phase) {
    case 0:  // frame spreading
      phase = 1;
      if (SpreadFrame(r)) return true;
      [[fallthrough]];
    case 1:  // the distance wait begins
      phase = 2;
      return WaitingForPlayer(rowZ);
    default:  // after each frame of the distance wait
      AfterDistanceWait();
      return WaitingForPlayer(rowZ);
  }
}

void GameManager::OfferBonus(Tree* tree, bool candidate) {
  // The random number is drawn only when the tree is offered and the gate is open.
  if (tree && candidate && LastPowerUpSpawnedTime >= BonusesTimeDelay &&
      GetScene().Rng().Range(0, 100) < 50)
    SetTreePowerIndex(tree);
}

tl::Routine GameManager::StartSpawning() { return ForestStage(false); }
tl::Routine GameManager::StartSpawning2() { return ForestStage(true); }

tl::Routine GameManager::ForestStage(bool randomStage) {
  if (randomStage) tl::Log::Write("StartSpawning2");
  tl::Random& rng = GetScene().Rng();
  float rowZ = CurrentZ;
  IsSpawningTrees = true;
  const int k = randomStage ? rng.Range(0, 5) : TreeTypeIndex;
  SkipRestOfStage = false;
  if (k < 0 || k >= static_cast<int>(TreeTypes.size())) {
    tl::Log::Error("no tree type " + std::to_string(k) + " for a forest stage");
    IsSpawningTrees = false;
    TreeTypeIndex = SaturatingAdd(TreeTypeIndex, 1);
    co_return;
  }
  const TreeType& type = TreeTypes[static_cast<size_t>(k)];
  for (int r = 0; r < type._rowCount && !SkipRestOfStage; ++r) {
    bool spawned = false;
    const int b = randomStage ? -1 : rng.Range(1, 9);
    float x = (r % 2 == 0) ? -6.0f : -5.4f;
    for (int c = 0; c < 10; ++c, x += 1.2f) {
      std::string key;
      if (randomStage) {
        if (rng.Range(0, 100) >= 70) continue;
        key = "R";
      } else {
        key = type._Color + std::to_string(r) + std::to_string(c);
        if (Store().HasKey(key)) continue;  // felled before
      }
      if (!(rowZ > PlayerObjectZ() - 30)) continue;  // rows far behind are not rebuilt
      OfferBonus(SpawnTree(type, x, rowZ, key), randomStage || (r >= 8 && c == b));
      spawned = true;
    }
    for (int phase = 0; spawned && HoldRow(r, rowZ, phase);) co_await tl::WaitFrame{};
    rowZ += 1.2f;
  }
  CurrentZ = rowZ;
  const float pz = _Player.Live() ? _Player->Position().z : 0.0f;
  if (!CanShowInterstitial && CurrentZ > pz) {
    CanShowInterstitial = true;
    AdZPos = CurrentZ;
  }
  if (SkipRestOfStage) {
    SkipRestOfStage = false;
    if (SceneObject* p = _Player.Get()) {
      const glm::vec3 pp = p->Position();
      p->SetPosition({pp.x, pp.y, CurrentZ + 10});
    }
  }
  IsSpawningTrees = false;
  // Saturates: every index from 5 on means the random stages, the largest one included.
  TreeTypeIndex = SaturatingAdd(TreeTypeIndex, 1);
}

}  // namespace game
