#pragma once
#include "platform/core/Component.h"

namespace tl {

class Scene;
class SceneObject;

// The root of a HUD. Its UiRect covers the screen from the world origin, so HUD world space
// is screen pixels and the rects below follow the screen when it changes size.
class UiCanvas : public Cloneable<UiCanvas> {
 public:
  int sortOrder = 0;  // canvases draw in ascending order

  // Makes the canvas's UiRect (adding one if missing) cover the screen from the origin.
  void Fit();
  // Fit, then brings every UiRect below up to date. Runs late in every frame; the renderer
  // and the input module may call it again after changing the screen size.
  void Layout();
  static void LayoutAll(Scene& scene);

  void OnCreate() override { Fit(); }
  void OnLateFrame() override { Layout(); }
  const char* TypeName() const override { return "UiCanvas"; }

 private:
  static void LayoutBelow(const SceneObject& object);
};

}  // namespace tl
