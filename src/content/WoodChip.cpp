#include "content/WoodChip.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace content {

void WoodChip::OnLateFrame() {
  // Late, so a piece chopped off in this frame is never drawn as canopy in the air.
  if (!chip || Object().Parent()) return;
  if (auto* r = Object().Get<tl::MeshRenderer>(); r && r->mesh != chip) r->mesh = chip;
}

}  // namespace content
