/*
 * Turns tool contacts and taps into damage and fells the tree once its health is used up. Each
 * damage path lowers Health, lets BreakParts shed pieces for that amount, and calls Fell at zero
 * or below. Fell shows the pop-up, grants the bonus and ends in DestroyTree, which counts the
 * stock and removes the object. A destroyed tree still exists until the end of the frame, hence
 * the IsDestroying checks along the way.
 */
#include "game/chopping/Tree.h"

#include <algorithm>
#include <cmath>

#include "game/bonuses/BonusGrant.h"
#include "game/characters/PlayerAction.h"
#include "game/chopping/Axe.h"
#include "game/chopping/BrokenModel.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/SceneTags.h"
#include "game/core/StoreKeys.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace game {

// Full health is taken once here; tap damage and the share of pieces are measured against it, so
// Health has to be set before the first frame.
void Tree::OnFirstFrame() { startHealth = Health; }

void Tree::OnFrame() {
  // Trees left far behind go, uncounted; during a flight they stay however far behind.
  auto* p = PlayerAnimaterScript::Instance;
  if (!p) return;
  CharacterAction* a = PlayerAction();
  if (a && a->IsFlyMoodOn) return;
  if (Object().Position().z < p->Object().Position().z - 30) GetScene().Destroy(&Object());
}

void Tree::OnTriggerBegin(const tl::Contact& c) {
  if (!c.CompareTag(tags::kAxe) || !c.other || Object().IsDestroying()) return;
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // The delay is kept on the game manager and shared by all trees, so several trees hit at nearly
  // the same moment make one sound.
  if (gm->CutSoundDelayTime > 0.04f) {
    if (SoundManager* s = SoundManager::Instance)
      SoundManager::PlayOnce(s->CuttingSource, s->cutClip);
    gm->CutSoundDelayTime = 0;
  }
  CharacterAction* a = PlayerAction();
  float damage;
  // The spin, and the saw in the grass land, fell at one touch. The damage is read before Health
  // is zeroed, because BreakParts needs the amount.
  if ((a && a->IsSpinOn) || (gm->IsElectricSawEnabled && gm->IsinGrassLand)) {
    damage = Health;
    Health = 0;
  } else {
    const Axe* axe = c.other->Get<Axe>();
    // A tool without an Axe component does no damage, and BreakParts then sheds no piece.
    const float d = axe ? (gm->IsinGrassLand ? axe->ScytheDamage : axe->AxeDamage) : 0.0f;
    damage = d * static_cast<float>(gm->AxePowerMultiplier);
    Health -= damage;
  }
  BreakParts(damage);
  if (Health <= 0) Fell(FelledBy::Contact);
}

void Tree::OnTriggerLast(const tl::Contact& c) {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->IsElectricSawEnabled || !c.CompareTag(tags::kAxe)) return;
  // Already felled in this frame (it goes at the end of it): grinding it again would count it
  // twice.
  if (Object().IsDestroying()) return;
  const float damage = Health * 0.1f;
  Health -= damage;
  BreakParts(damage);
  if (Health <= 0) Fell(FelledBy::Contact);
}

void Tree::OnTreeClicked() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->IsManHelpEnabled || Object().IsDestroying()) return;
  // A tenth of the full health, not of what is left: a fresh tree of 100 loses 10 per tap and
  // falls on the tenth.
  const float damage = startHealth * 10 / 100;
  Health -= damage;
  BreakParts(damage);
  if (Health <= 0) Fell(FelledBy::Taps);
}

void Tree::MakeBroken() {
  SceneObject* tpl = BrokenTemplate.Get();
  // The broken copy is made at the first hit and reused by later ones; without a template none is
  // made.
  if (BrokenObject.Live() || !tpl) return;
  SceneObject* broken = GetScene().Instantiate(*tpl, &Object());
  // It stands as the intact model does: a tree's variation turns and sizes that one.
  if (SingleRenderer) broken->CopyLocalRotationAndScale(SingleRenderer->Object());
  BrokenObject = broken;
  if (const BrokenModel* model = broken->Get<BrokenModel>()) BrokenParts = model->Pieces;
}

void Tree::BreakParts(float damage) {
  GameManager* gm = GameManager::Instance;
  const bool grass = gm && gm->IsinGrassLand;
  MakeBroken();
  // The copy replaces the intact model once, on the first hit that finds it inactive. In the grass
  // land the intact model stays in view, though pieces still come off.
  if (SceneObject* broken = BrokenObject.Get(); broken && !broken->ActiveSelf() && !grass) {
    broken->SetActive(true);
    if (SingleRenderer) SingleRenderer->SetEnabled(false);
  }
  const int n = static_cast<int>(BrokenParts.size());
  // The damage as a part of full health decides how many pieces go, rounded up: 30 of 100 with 8
  // pieces gives 2.4, so 3. A startHealth of zero counts as the whole tree.
  const float share = startHealth > 0 ? std::clamp(damage / startHealth, 0.0f, 1.0f) : 1.0f;
  const int count = static_cast<int>(std::ceil(share * static_cast<float>(n)));
  if (count <= 0) return;
  tl::Random& rng = GetScene().Rng();
  const bool saw = gm && gm->IsElectricSawEnabled;
  // The last piece never comes off: it stays with the tree until the tree goes.
  for (int i = 0; i < count && partsIndex < n - 1; ++i, ++partsIndex) {
    SceneObject* piece = BrokenParts[static_cast<size_t>(partsIndex)].Get();
    // A piece that is already gone still uses up its turn in the count.
    if (!piece) continue;
    // Here i counts within this hit, not over the whole tree, so the first piece of each hit is
    // thrown and the next three are shredded.
    if (saw && i % 4 != 0) {
      piece->DetachFromParent();
      GetScene().Destroy(piece);  // the saw shreds three of every four pieces
      continue;
    }
    if (auto* body = piece->Get<tl::RigidBody>()) {
      // A kinematic body ignores forces, so this has to come before the impulses.
      body->SetKinematic(false);
      body->AddForce({0, 25, 0}, tl::ForceMode::Impulse);
      const float a = static_cast<float>(rng.Range(0, 350));
      const float b = static_cast<float>(rng.Range(0, 350));
      const float cc = static_cast<float>(rng.Range(0, 350));
      body->AddTorque(glm::vec3(a, b, cc) * 50.0f, tl::ForceMode::Impulse);
    }
    piece->SetActive(true);
    // Detached so that the piece outlives the tree and has its full two seconds even when this hit
    // fells it.
    piece->DetachFromParent();
    GetScene().Destroy(piece, 2.0f);
  }
}

void Tree::ShowPopUp() {
  GameManager* gm = GameManager::Instance;
  // An index outside the list, such as -1, means no pop-up for this tree.
  if (!gm || iconIndex < 0 || iconIndex >= static_cast<int>(gm->PlusTree.size())) return;
  SceneObject* tpl = gm->PlusTree[static_cast<size_t>(iconIndex)].Get();
  if (!tpl) return;
  SceneObject* pop = GetScene().Instantiate(*tpl, tpl->Parent());
  pop->SetActive(true);
  if (tl::Camera* cam = GetScene().MainCamera()) {
    glm::vec3 sp = cam->WorldToScreenPoint(Object().Position());
    // The z of a screen point is its depth from the camera, which a flat pop-up must not take
    // over.
    sp.z = 0;
    pop->SetPosition(sp);
  }
  // The callback runs 1.5 seconds later, so it holds a reference it can test rather than a bare
  // pointer to a pop-up that may be gone.
  tl::ObjectRef popRef(pop);
  if (auto* rect = pop->Get<tl::UiRect>()) {
    tl::Tween::MoveAnchoredY(*rect, rect->AnchoredPosition().y + 250, 1.5f).OnComplete([popRef] {
      if (SceneObject* o = popRef.Get()) o->GetScene().Destroy(o);
    });
  } else {
    GetScene().Destroy(pop, 1.5f);
  }
  // Starts after 1 second and lasts 0.5, so the fade ends together with the rise.
  if (auto* group = pop->Get<tl::UiGroup>()) tl::Tween::Fade(*group, 0, 0.5f).SetDelay(1.0f);
}

void Tree::Fell(FelledBy how) {
  if (Object().IsDestroying()) return;  // one felling per tree, even if two hits land at once
  ShowPopUp();
  // Only a tree felled by contact records its bonus; taps leave the stored one as it was, and so
  // does a PowerIndex of 0.
  if (how == FelledBy::Contact && PowerIndex != 0) keys::LastSpawnBonus.Set(PowerIndex);
  if (CharacterAction* a = PlayerAction()) a->isGetNewLook = true;
  // Granted while the tree is still whole, since the call reads from it; DestroyTree has to stay
  // last.
  GrantBonus(*this, how == FelledBy::Taps);
  DestroyTree();
}

void Tree::DestroyTree() {
  keys::FelledTree(Key).Set(0);
  const IntKey stock = keys::TreeStock(_TypeName);
  // Stops at the largest int instead of wrapping round to a negative stock. It is stored before
  // UpdateTreeCounts, so the new count is in place when that runs.
  stock.Set(SaturatingAdd(stock.Get(), 1));
  if (GameManager* gm = GameManager::Instance) gm->UpdateTreeCounts();
  GetScene().Destroy(&Object());
}

}  // namespace game
