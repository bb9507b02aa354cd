// What the forest's stages and the special lands' share: making a tree, the row waits, the
// bonus offer.
#include "game/world/StageBuilder.h"

#include "game/characters/PlayerAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"

namespace game {

float StageBuilder::PlayerObjectZ() {
  auto* p = PlayerAnimaterScript::Instance;
  return p ? p->Object().Position().z : 0.0f;
}

Tree* StageBuilder::SpawnTree(GameManager& gm, const TreeType& type, float x, float z,
                              const std::string& key) {
  SceneObject* tpl = type.TreePrefab.Get();
  if (!tpl) return nullptr;
  const glm::quat rot = gm.TreePrefab.Live() ? gm.TreePrefab->Rotation() : glm::quat(1, 0, 0, 0);
  SceneObject* o = gm.GetScene().Instantiate(*tpl, glm::vec3(x, 0, z), rot);
  Tree* tree = o->Get<Tree>();
  if (tree) {
    tree->Key = key;
    tree->_TypeName = type._Color;
  }
  return tree;
}

bool StageBuilder::SpreadFrame(const GameManager& gm, int r) {
  // Creation is spread over frames: after rows 0, 3, 6, ... unless the loading screen is up.
  const bool loading = gm.LoadingScreen.Live() && gm.LoadingScreen->ActiveSelf();
  return r % 3 == 0 && !loading;
}

bool StageBuilder::WaitingForPlayer(const GameManager& gm, float rowZ) {
  const bool behind = gm._Player.Live() && gm._Player->Position().z < rowZ - 25;
  return (behind || FlyModeOn()) && !gm.SkipRestOfStage;
}

void StageBuilder::AfterDistanceWait(GameManager& gm) {
  if (gm.LoadingScreen.Live() && gm.LoadingScreen->ActiveSelf()) {
    gm.LoadingScreen->SetActive(false);
    if (gm.LogoSplash) gm.LogoSplash->SetActive(true);
  }
}

bool StageBuilder::HoldRow(GameManager& gm, int r, float rowZ, int& phase) {
  switch (phase) {
    case 0:  // frame spreading
      phase = 1;
      if (SpreadFrame(gm, r)) return true;
      [[fallthrough]];
    case 1:  // the distance wait begins
      phase = 2;
      return WaitingForPlayer(gm, rowZ);
    default:  // after each frame of the distance wait
      AfterDistanceWait(gm);
      return WaitingForPlayer(gm, rowZ);
  }
}

void StageBuilder::OfferBonus(GameManager& gm, Tree* tree, bool candidate) {
  // The random number is drawn only when the tree is offered and the gate is open.
  if (tree && candidate && gm.LastPowerUpSpawnedTime >= gm.BonusesTimeDelay &&
      gm.GetScene().Rng().Range(0, 100) < 50)
    gm.SetTreePowerIndex(tree);
}

void StageBuilder::MovePlayerTo(GameManager& gm, float z) {
  if (SceneObject* p = gm._Player.Get()) {
    const glm::vec3 pp = p->Position();
    p->SetPosition({pp.x, pp.y, z});
  }
}

}  // namespace game
