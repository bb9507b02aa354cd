#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace content {

// A new player's hint on how to play, shown until the first chop. A new player is one whose
// store holds no coins, no stock and no upgrade yet.
class FirstChopHint : public tl::Cloneable<FirstChopHint> {
 public:
  static constexpr const char* kText = "drag to walk, stand at a tree to chop";
  tl::ObjectRef hint;

  void OnFirstFrame() override;
  void OnFrame() override;
  const char* TypeName() const override { return "FirstChopHint"; }

 private:
  bool showing_ = false;
  float lastCutDelay_ = 0;
};

}  // namespace content
