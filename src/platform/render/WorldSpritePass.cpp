/*
 * Collects the visible sprites of a scene, sorts them by view depth and sends them as quads
 * through the caller's SpriteBatch. Draw restarts that batch, so quads still waiting in it are
 * lost.
 */
#include "platform/render/WorldSpritePass.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/SpriteShapes.h"
#include "platform/ui/SpriteRenderer.h"

namespace tl {

void WorldSpritePass::Draw(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProj,
                           SpriteBatch& batch, RenderStats& stats) {
  struct Item {
    const SpriteRenderer* r;
    float depth;
  };
  std::vector<Item> items;
  for (SpriteRenderer* r : scene.FindAll<SpriteRenderer>()) {
    if (!r->Enabled() || !r->sprite || !r->Object().ActiveInHierarchy()) continue;
    const glm::vec4 v = view * glm::vec4(r->Object().Position(), 1);
    if (v.z > 0) continue;  // behind the camera (view space looks down -z)
    items.push_back({r, v.z});
  }
  if (items.empty()) return;
  // View depths are negative in front of the camera, so ascending order puts -10 before -2, the
  // farthest first. The stable sort keeps sprites at equal depth in scene order, which avoids
  // flicker between frames.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.depth < b.depth; });
  // Camera axes in world space: the rows of the view matrix.
  const glm::vec3 camRight(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 camUp(view[0][1], view[1][1], view[2][1]);
  batch.Begin();
  for (const Item& it : items) {
    const SpriteRenderer& r = *it.r;
    const SceneObject& o = r.Object();
    const glm::vec3 scale = o.LossyScale();
    // A negative scale would swap the corners; abs keeps the size positive, so mirrored objects
    // are not flipped.
    const glm::vec2 size = r.size * glm::vec2(std::abs(scale.x), std::abs(scale.y));
    const glm::vec3 right = (r.billboard ? camRight : o.Right()) * (size.x * 0.5f);
    const glm::vec3 up = (r.billboard ? camUp : o.Up()) * (size.y * 0.5f);
    const glm::vec3 c = o.Position();
    SpriteBatch::QuadDesc q;
    q.corners[0] = c - right - up;
    q.corners[1] = c + right - up;
    q.corners[2] = c + right + up;
    q.corners[3] = c - right + up;
    q.color = r.sprite->color * r.color;
    q.accent = r.sprite->accent * r.color;
    q.shape = SpriteShapes::Id(r.sprite->shape);
    q.size = size;
    batch.Add(q);
  }
  stats.worldSprites += items.size();
  glEnable(GL_DEPTH_TEST);
  // Blended quads are tested against depth but do not write it, so their transparent parts cannot
  // hide later ones.
  glDepthMask(GL_FALSE);
  batch.Flush(viewProj, stats);
  // Clearing the depth buffer obeys this mask too, so it must be on again.
  glDepthMask(GL_TRUE);
}

}  // namespace tl
