#pragma once

namespace tl {

class SceneObject;

// True when `a` is drawn over `b` on the HUD: canvases draw in ascending sort order, and each
// draws its hierarchy depth first, parents before children and earlier siblings before later
// ones, so whatever comes later is on top.
bool DrawnAbove(const SceneObject& a, const SceneObject& b);

}  // namespace tl
