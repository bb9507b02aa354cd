/*
 * Converts between anchored positions and object positions, and keeps the anchored one steady
 * while the layout around it changes. Queries such as ScreenRect first call Sync, which updates
 * the ancestors from the root down and then this rect. The state in seen_ tells a moved reference
 * point, which the object follows, from a position written outside, which is accepted.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tl {

const UiRect* UiRect::ParentRect() const {
  const SceneObject* parent = Object().Parent();
  return parent ? parent->Get<UiRect>() : nullptr;
}

glm::vec2 UiRect::ParentSize() const {
  if (const UiRect* pr = ParentRect()) return pr->Size();
  return glm::vec2(Object().GetScene().ScreenSize());
}

glm::vec2 UiRect::Size() const { return ParentSize() * (anchorMax - anchorMin) + sizeDelta; }

glm::vec2 UiRect::ReferencePoint(const UiRect* parentRect) const {
  return ReferencePoint(
      parentRect, parentRect ? parentRect->Size() : glm::vec2(Object().GetScene().ScreenSize()));
}

// For a parent 200 wide with pivot 0.5, the parent's left edge is at -100; anchors at 0.5 add 100,
// so the reference is 0, the parent's centre.
glm::vec2 UiRect::ReferencePoint(const UiRect* parentRect, glm::vec2 p) const {
  const glm::vec2 parentMin = parentRect ? -parentRect->pivot * p : glm::vec2(0);
  return parentMin + p * glm::mix(anchorMin, anchorMax, pivot);
}

// Without a parent rect the frame is the screen, so world position is used even if a plain parent
// object exists.
glm::vec2 UiRect::FramePosition(const UiRect* parentRect) const {
  const SceneObject& o = Object();
  return parentRect ? glm::vec2(o.LocalPosition()) : glm::vec2(o.Position());
}

void UiRect::SetFramePosition(const UiRect* parentRect, glm::vec2 position) const {
  SceneObject& o = Object();
  if (parentRect)
    o.SetLocalPosition({position, o.LocalPosition().z});
  else
    o.SetPosition({position, o.Position().z});
}

// Recurses before syncing, so the topmost rect settles first and each lower one reads a parent
// that is already current.
void UiRect::SyncAncestors(const SceneObject* object) {
  if (!object) return;
  SyncAncestors(object->Parent());
  if (const UiRect* r = object->Get<UiRect>()) r->SyncSelf();
}

void UiRect::Sync() const {
  SyncAncestors(Object().Parent());
  SyncSelf();
}

void UiRect::SyncSelf() const {
  SceneObject* parent = Object().Parent();
  const UiRect* pr = parent ? parent->Get<UiRect>() : nullptr;
  SyncSelf(pr, pr ? pr->Size() : glm::vec2(Object().GetScene().ScreenSize()));
}

void UiRect::SyncSelf(const UiRect* pr, glm::vec2 parentSize) const {
  SceneObject* parent = Object().Parent();
  const glm::vec2 ref = ReferencePoint(pr, parentSize);
  const glm::vec2 pos = FramePosition(pr);
  const ObjectRef parentRef(parent);
  // A new parent or a position written from outside: what is there now is the truth.
  if (!seen_.valid || seen_.parent != parentRef || seen_.parentHasRect != (pr != nullptr) ||
      pos != seen_.position) {
    seen_ = {true, parentRef, pr != nullptr, ref, pos};
    return;
  }
  if (ref == seen_.reference) return;
  // Shifts by the change in reference: with anchors and pivot at 0.5 and a screen widened from 800
  // to 1000, the reference goes from 400 to 500, so x 420 becomes 520 and the offset stays 20.
  SetFramePosition(pr, pos + (ref - seen_.reference));
  seen_.reference = ref;
  seen_.position = FramePosition(pr);  // read back so float round-off is not a "direct move"
}

glm::vec2 UiRect::AnchoredPosition() const {
  Sync();
  const UiRect* pr = ParentRect();
  return FramePosition(pr) - ReferencePoint(pr);
}

void UiRect::SetAnchoredPosition(glm::vec2 position) {
  // Leaves seen_.reference equal to the current reference point, which the lines below build on.
  Sync();
  const UiRect* pr = ParentRect();
  // Writing the place it already has would only mark the whole branch moved.
  if (FramePosition(pr) != seen_.reference + position)
    SetFramePosition(pr, seen_.reference + position);
  // Recorded so that the next Sync does not take this move for one written from outside.
  seen_.position = FramePosition(pr);
}

glm::vec4 UiRect::ScreenRect() const {
  Sync();
  const SceneObject& o = Object();
  const glm::vec2 world(o.Position());
  const glm::vec2 scaled = Size() * glm::vec2(o.LossyScale());
  const glm::vec2 a = world - pivot * scaled;
  const glm::vec2 b = a + scaled;
  // A negative scale or size puts b below a; sorting the corners keeps width and height
  // non-negative.
  const glm::vec2 lo = glm::min(a, b);
  const glm::vec2 hi = glm::max(a, b);
  return {lo, hi - lo};
}

bool UiRect::Contains(glm::vec2 p) const {
  const glm::vec4 r = ScreenRect();
  return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w;
}

}  // namespace tl
