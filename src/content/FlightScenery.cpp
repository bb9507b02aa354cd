/*
 * Keeps a strip of patches under the flying player by moving the rear ones ahead. At take-off they
 * are placed before they are activated, so they do not appear at their old positions.
 */
#include "content/FlightScenery.h"

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "platform/core/SceneObject.h"

namespace content {

void FlightScenery::OnLateFrame() {
  const game::PlayerAnimaterScript* p = game::PlayerAnimaterScript::Instance;
  const game::CharacterAction* a = p ? p->_ActionScript.Get() : nullptr;
  const bool flying = a && a->IsFlyMoodOn;
  const float ring = patchLength * static_cast<float>(patches.size());
  const float pz = a ? a->Object().Position().z : 0.0f;
  if (flying && !shown_) {
    // Laid out afresh from just behind the player at each take-off.
    for (size_t i = 0; i < patches.size(); ++i)
      if (tl::SceneObject* o = patches[i].Get())
        o->SetPosition({0, 0, pz - behind + patchLength * static_cast<float>(i)});
  }
  // A loop, since one long move can need several rounds; patchLength must be above 0 for it to
  // end. With four patches of 40 and the player at 100, a patch at 30 ends at 70, short of 80, and
  // goes to 190.
  if (flying)
    for (const tl::ObjectRef& r : patches)
      if (tl::SceneObject* o = r.Get())
        while (o->Position().z + patchLength < pz - behind)
          o->SetPosition(o->Position() + glm::vec3(0, 0, ring));
  if (flying != shown_)
    for (const tl::ObjectRef& r : patches)
      if (tl::SceneObject* o = r.Get()) o->SetActive(flying);
  shown_ = flying;
}

}  // namespace content
