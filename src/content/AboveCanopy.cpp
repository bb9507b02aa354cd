/*
 * On each enable, finds the tree's model through the parent and rewrites only this object's local
 * height from that mesh.
 */
#include "content/AboveCanopy.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/SpriteRenderer.h"

namespace content {

void AboveCanopy::OnEnable() {
  const tl::SceneObject* tree = Object().Parent();
  const tl::SceneObject* model = tree ? tree->FindChild("Model") : nullptr;
  const tl::MeshRenderer* look = model ? model->Get<tl::MeshRenderer>() : nullptr;
  if (!look || !look->mesh) return;  // not on a tree: left where the template puts it
  float top = 0;
  for (const glm::vec3& p : look->mesh->positions) top = std::max(top, p.y);
  top *= model->LocalScale().y;
  const tl::SpriteRenderer* sprite = Object().Get<tl::SpriteRenderer>();
  // Half the sprite's scaled height lifts its centre: a mesh top of 2 at scale 1.5, clearance 0.25
  // and a sprite 1 high give 3.75.
  const float half = sprite ? sprite->size.y * 0.5f * Object().LocalScale().y : 0.0f;
  glm::vec3 p = Object().LocalPosition();
  p.y = top + clearance + half;
  Object().SetLocalPosition(p);
}

}  // namespace content
