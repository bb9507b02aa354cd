/*
 * Sets each piece at an offset from the player shortly after start, then shifts it along z as the
 * player moves, so five pieces cover an endless walk.
 */
#include "game/world/Mountain.h"

#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/CallNames.h"
#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace game {

void Mountain::OnFirstFrame() { Invoke(calls::kSetPos, 0.1f); }

void Mountain::SetPos() {
  static constexpr float kOffsets[5] = {0, 20, 40, -20, -40};
  if (Oder < 0 || Oder > 4 || !PlayerAnimaterScript::Instance) return;
  const float z = PlayerAnimaterScript::Instance->Object().Position().z + kOffsets[Oder];
  Object().SetPosition({0, 0, z});
}

void Mountain::OnFrame() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->_Player) return;
  const float pz = gm->_Player->Position().z;
  const float z = Object().Position().z;
  // Five slots 20 apart make 100, so a full jump keeps the spacing. A piece at 0 jumps to 100 once
  // the player passes 20, and returns only when the player drops below 20 again.
  if (pz > z + 20)
    Object().Translate({0, 0, 100});
  else if (pz < z - 80)
    Object().Translate({0, 0, -100});
}

bool Mountain::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name, {{calls::kSetPos, &Mountain::SetPos}});
}

}  // namespace game
