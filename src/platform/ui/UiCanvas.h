#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tl {

class Scene;
class SceneObject;
class UiRect;

// The root of a HUD. Its UiRect covers the screen from the world origin, so HUD world space
// is screen pixels and the rects below follow the screen when it changes size.
class UiCanvas : public Cloneable<UiCanvas> {
 public:
  int sortOrder = 0;  // canvases draw in ascending order

  // Makes the canvas's UiRect (adding one if missing) cover the screen from the origin.
  void Fit();
  // Fit, then brings every UiRect below up to date. Runs late in every frame; the renderer
  // and the input module may call it again after changing the screen size. A rect whose
  // anchors, pivot, parent and screen are as they were is left alone; the rects below are
  // found again only when the tree under the canvas changes.
  void Layout();
  static void LayoutAll(Scene& scene);

  void OnCreate() override { Fit(); }
  void OnLateFrame() override { Layout(); }
  const char* TypeName() const override { return "UiCanvas"; }

 private:
  static constexpr int kScreenParent = -1;  // the parent has no rect: the screen is its frame
  static constexpr int kOutside = -2;       // the canvas's own rect, its parent outside
  // What a rect's layout was last brought up to date with: while none of it has changed, its
  // layout cannot have, and the pass leaves it alone.
  struct Inputs {
    glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0};
    glm::vec2 parentSize{0}, parentPivot{0};
    uint32_t worldStamp = 0;  // 0: never laid out (stamps start at 1)
    bool operator==(const Inputs&) const = default;
  };
  struct Entry {
    const UiRect* rect;
    int parent;  // index of the parent's entry, or one of the two above
    glm::vec2 size{0};
    Inputs seen{};
  };
  // Copies of a canvas find their own rects: the list never travels with a copy.
  struct Flat {
    Flat() = default;
    Flat(const Flat&) {}
    Flat& operator=(const Flat&) { return *this; }
    std::vector<Entry> entries;
    const SceneObject* root = nullptr;
    uint32_t stamp = 0;
  };
  void Collect(const SceneObject& object, int parentEntry);
  Flat flat_;
};

}  // namespace tl
