#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace tl {

class SceneObject;

// A rectangle of the HUD. HUD world space is screen pixels, origin bottom-left, z 0, and an
// object's world position is the pixel position of its rect's pivot.
//
// Parent rect: the UiRect on the direct parent object; without one, the screen
// (0, 0, ScreenSize) in world pixels.
//   P   = size of the parent rect (parent Size(), or the screen size)
//   Size() = P * (anchorMax - anchorMin) + sizeDelta
//   ref = parentMin + P * mix(anchorMin, anchorMax, pivot)     (the anchor reference point)
//         parentMin = -parentPivot * P in the parent's local space (its origin is its pivot),
//                     or (0, 0) in world pixels for the screen
//   AnchoredPosition() = local xy - ref      (world xy - ref when the parent rect is the screen)
// So SetPosition in pixels and SetAnchoredPosition write the same value; under a scaled parent
// one anchored unit is one parent-local unit.
//
// Layout: once a rect has been seen, its anchored position is kept when the screen size, the
// parent's size or pivot, or its own anchors or pivot change; its position follows. A position
// written directly (SetPosition, SetLocalPosition, re-parenting) is taken as it is, even right
// after a resize. Updates are applied lazily by every query below and by UiCanvas::Layout.
// Rotation is ignored by ScreenRect and Contains.
class UiRect : public Cloneable<UiRect> {
 public:
  glm::vec2 anchorMin{0.5f};  // fractions of the parent rect, (0, 0) its bottom-left
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};  // fraction of this rect that sits at the object's position
  glm::vec2 sizeDelta{100, 100};

  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  glm::vec2 Size() const;        // unscaled, in parent-local pixels
  glm::vec2 ParentSize() const;  // size of the parent rect (the screen at the top)
  // x, y, w, h in screen pixels from the bottom-left; includes the lossy scale.
  glm::vec4 ScreenRect() const;
  // Half-open: a rect of zero size contains nothing.
  bool Contains(glm::vec2 screenPoint) const;
  // Brings this rect and the rects above it up to date with the current layout.
  void Sync() const;

  const UiRect* ParentRect() const;  // nullptr when the parent rect is the screen
  const char* TypeName() const override { return "UiRect"; }

 private:
  friend class UiCanvas;
  struct Seen {
    bool valid = false;
    ObjectRef parent;
    bool parentHasRect = false;
    glm::vec2 reference{0};  // anchor reference point at that moment
    glm::vec2 position{0};   // position in the parent frame at that moment
  };
  void SyncSelf() const;
  // The same with the parent's rect and its size already known.
  void SyncSelf(const UiRect* parentRect, glm::vec2 parentSize) const;
  static void SyncAncestors(const SceneObject* object);
  glm::vec2 ReferencePoint(const UiRect* parentRect) const;
  glm::vec2 ReferencePoint(const UiRect* parentRect, glm::vec2 parentSize) const;
  glm::vec2 FramePosition(const UiRect* parentRect) const;
  void SetFramePosition(const UiRect* parentRect, glm::vec2 position) const;

  mutable Seen seen_;
};

}  // namespace tl
