// The flight bonus: the broom stick, the coin trail in the air, and the landing that cuts the
// stage short.
#include <cmath>

#include "game/bonuses/BonusClock.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "game/core/Shown.h"
#include "game/core/StoreKeys.h"
#include "platform/core/Scene.h"

namespace game {

namespace {
// StartFly switches the pair off and DisableFly switches it on again; a null player or an unset
// member is skipped.
void SetMovers(PlayerAnimaterScript* p, bool on) {
  if (!p) return;
  if (p->_S1) p->_S1->SetEnabled(on);
  if (p->_S2) p->_S2->SetEnabled(on);
}
}  // namespace

// Sets the flight state at once, then leaves the rest to two routines that run side by side: one
// lays the coins, the other counts down and undoes what was set here.
void GameManager::StartFly(int bonusIndex, int lastTime) {
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  if (p) SetShown(p->BroomStick, true);
  if (CharacterAction* a = p ? p->_ActionScript.Get() : nullptr) {
    a->IsFlyMoodOn = true;
    a->MaxFlyTime = static_cast<float>(lastTime);
    a->currentFlyTime = 0;
  }
  SetMovers(p, false);
  StartRoutine(SpawnCoinsInAir());
  StartRoutine(DisableFly(BonusCountdowns::Label(*this, bonusIndex), lastTime));
}

tl::Routine GameManager::SpawnCoinsInAir() {
  SceneObject* player = _Player.Get();
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  CharacterAction* a = p ? p->_ActionScript.Get() : nullptr;
  if (!player || !a) co_return;
  tl::Random& rng = GetScene().Rng();
  float z = player->Position().z;
  // The trail's length follows flySpeed and not lastTime: at a speed of 10 it covers 300 units,
  // which is 38 coins at 8 units apart.
  const float endZ = player->Position().z + a->flySpeed * 30;
  const float height = a->FlyYPos;
  int lane = rng.Range(0, 3);
  int count = 15;
  static constexpr float kLaneX[3] = {-3.5f, 0, 3.5f};
  while (z < endZ) {
    --count;
    // Taken before the lane can change, so the coin that brings count to 0 still lies in the old
    // lane and each full run has 15 coins.
    const float x = kLaneX[lane];
    if (count <= 0) {
      count = 15;
      lane = rng.Range(0, 3);  // may be the same lane again
    }
    if (SceneObject* tpl = CoinPrefab.Get()) {
      SceneObject* coin = GetScene().Instantiate(*tpl, CoinsContainer.Get());
      coin->SetPosition({x, height, z});
    }
    // Spreads the work over frames only when z lands exactly on a multiple of 10: from 0 it waits
    // at 0, 40 and 80, while from 0.5 it does not wait and lays the whole trail in one go.
    if (std::fmod(z, 10.0f) == 0) co_await tl::WaitFrame{};
    z += 8;
  }
}

// Runs the flight from take-off to landing. The countdown starts after the first half second and
// the landing adds another before IsFlyMoodOn is cleared, so a lastTime of 10 keeps it set for
// about 11 seconds.
tl::Routine GameManager::DisableFly(tl::Ref<tl::UiText> Text, int lastTime) {
  SetShown(Flash, true);
  if (SceneObject* cave = FlyCave.Get(); cave && _Player)
    cave->SetPosition({0, 0, _Player->Position().z});
  // The cave is already moved to the player's z but appears only after this wait, behind the
  // flash.
  co_await tl::WaitSeconds{0.5f};
  SetShown(FlyCave, true);

  SceneObject* c = Text ? Text->Object().Parent() : nullptr;
  if (c) {
    c->SetActive(true);
    clock::LaunchIcon(*c, 0, 0.01f, false);
  }
  float remaining = static_cast<float>(lastTime);
  // A lastTime of 0 or less goes straight to the landing. The label is tested on every pass
  // because it may go away between frames.
  while (remaining > 0) {
    if (Text) Text->SetText(clock::Text(remaining));
    remaining -= GetTime().delta;
    co_await tl::WaitFrame{};
  }

  // Landing: the flash blinks, the running stage is cut short ahead of the player.
  SetShown(Flash, false);
  co_await tl::WaitFrame{};
  SetShown(Flash, true);
  co_await tl::WaitSeconds{0.5f};
  SkipRestOfStage = true;
  co_await tl::WaitFrame{};
  SetShown(FlyCave, false);
  // Fetched here and not at the start, since the player may have changed during the waits above.
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  if (CharacterAction* a = p ? p->_ActionScript.Get() : nullptr) a->IsFlyMoodOn = false;
  SetMovers(p, true);
  if (p) SetShown(p->BroomStick, false);
  if (Text && Text->Object().Parent()) Text->Object().Parent()->SetActive(false);
  if (keys::IsDorthyFollowing.Get() == 1)
    if (SceneObject* d = _DorthyCharecter.Get(); d && _Player) {
      // Puts her on the ground 3 units behind the player, who has moved far ahead during the
      // flight.
      const glm::vec3 pp = _Player->Position();
      d->SetPosition({pp.x, 0, pp.z - 3});
    }
  co_await tl::WaitSeconds{0.5f};
  SetShown(Flash, false);
}

}  // namespace game
