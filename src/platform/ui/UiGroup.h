#pragma once
#include "platform/core/Component.h"

namespace tl {

class SceneObject;

// Alpha applied to an object and everything below it; nested groups multiply.
class UiGroup : public Cloneable<UiGroup> {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);  // clamped to [0, 1]
  // This group's alpha times that of every enabled group above it.
  float EffectiveAlpha() const;
  // The alpha that applies to `object`: the product of the enabled groups on it and above it.
  static float EffectiveAlphaOf(const SceneObject& object);
  const char* TypeName() const override { return "UiGroup"; }

 private:
  float alpha_ = 1;
};

}  // namespace tl
