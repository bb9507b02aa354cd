/*
 * Folds a newly raised label into a nearby sibling of the same name that is still young, adding up
 * the counts and removing the newcomer.
 */
#include "content/PlusLabelMerge.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/UiText.h"

namespace content {

void PlusLabelMerge::OnLateFrame() {
  // Runs in the frame the label was raised, after it was placed and before it is drawn.
  if (placed_) return;
  // Set before any early return, so each label looks for a partner once and can itself take in
  // later ones.
  placed_ = true;
  raisedAt_ = glm::vec2(Object().Position());
  tl::SceneObject* parent = Object().Parent();
  if (!parent) return;
  PlusLabelMerge* into = nullptr;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    tl::SceneObject* o = parent->Child(i);
    if (o == &Object() || !o->ActiveSelf() || o->IsDestroying() || o->Name() != Object().Name())
      continue;
    auto* other = o->Get<PlusLabelMerge>();
    if (!other || !other->placed_ || other->age_ >= mergeSeconds) continue;
    if (glm::distance(other->raisedAt_, raisedAt_) > mergeDistance) continue;
    // Among several matches the youngest wins, as it has the most time left on show.
    if (!into || other->age_ < into->age_) into = other;
  }
  if (!into) return;
  into->count_ += count_;
  for (int i = 0; i < into->Object().ChildCount(); ++i)
    if (auto* text = into->Object().Child(i)->Get<tl::UiText>())
      text->SetText("+" + std::to_string(into->count_));
  GetScene().Destroy(&Object());
}

}  // namespace content
