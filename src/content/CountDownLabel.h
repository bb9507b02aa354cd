#pragma once
#include "platform/core/Component.h"

namespace content {

// Counts "3", "2", "1" on the label of its object while it is shown (the cut scene's
// countdown); its "GO!" is the GoCue's, raised once the forest is on the screen.
class CountDownLabel : public tl::Cloneable<CountDownLabel> {
 public:
  void OnEnable() override { elapsed_ = 0; }
  float Elapsed() const { return elapsed_; }
  void OnFrame() override;
  const char* TypeName() const override { return "CountDownLabel"; }

 private:
  float elapsed_ = 0;
};

}  // namespace content
