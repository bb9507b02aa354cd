#include "game/characters/Coin.h"

#include "game/chopping/PlayerAnimaterScript.h"
#include "platform/core/Scene.h"

namespace game {

void Coin::OnFrame() {
  tl::SceneObject& self = Object();
  // 10 degrees per frame about its own x axis, whatever the frame rate.
  self.SetLocalRotation(self.LocalRotation() *
                        glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
  auto* p = PlayerAnimaterScript::Instance;
  if (p && self.Position().z < p->Object().Position().z - 30)
    GetScene().Destroy(self.Parent() ? self.Parent() : &self);
}

}  // namespace game
