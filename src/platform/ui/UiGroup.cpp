/*
 * Multiplies group alphas by walking from an object up to its root.
 */
#include "platform/ui/UiGroup.h"

#include "platform/core/SceneObject.h"

namespace tl {

void UiGroup::SetAlpha(float alpha) {
  alpha_ = alpha >= 0 ? (alpha <= 1 ? alpha : 1.0f) : 0.0f;  // NaN reads as 0
}

// This group's own alpha counts even while it is disabled; groups above count only when enabled.
float UiGroup::EffectiveAlpha() const {
  const SceneObject* parent = Object().Parent();
  return alpha_ * (parent ? EffectiveAlphaOf(*parent) : 1.0f);
}

float UiGroup::EffectiveAlphaOf(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (!o->Get<UiGroup>()) continue;  // most objects have none: skip the cast search
    // Goes through all components so that several groups on one object multiply: 0.5 and 0.5 give
    // 0.25.
    for (const auto& c : o->Components())
      if (const auto* g = dynamic_cast<const UiGroup*>(c.get()); g && g->Enabled()) a *= g->alpha_;
  }
  return a;
}

}  // namespace tl
