#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace content {

// On a felled-tree "+N" label: a new label raised where one of the same kind is still rising
// adds itself to that one ("+2", "+3", ...) instead of rising through it.
class PlusLabelMerge : public tl::Cloneable<PlusLabelMerge> {
 public:
  float mergeSeconds = 1.0f;  // while younger than this (before it fades) a label takes more
  float mergeDistance = 120;  // pixels between the points where the two were raised

  int Count() const { return count_; }
  void OnFrame() override { age_ += GetTime().delta; }
  void OnLateFrame() override;
  const char* TypeName() const override { return "PlusLabelMerge"; }

 private:
  bool placed_ = false;
  int count_ = 1;
  float age_ = 0;
  glm::vec2 raisedAt_{0};
};

}  // namespace content
