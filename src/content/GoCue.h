#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace content {

// The countdown's "GO!": raised once the count has reached "1" and the first rows of the
// forest stand in the camera's picture, never over the empty field before them.
class GoCue : public tl::Cloneable<GoCue> {
 public:
  tl::ObjectRef countDown;  // with a CountDownLabel
  tl::ObjectRef go;         // the "GO!" label; fades itself out
  int treesInView = 10;     // how much forest counts as "on the screen"

  void OnFrame() override;
  const char* TypeName() const override { return "GoCue"; }

 private:
  bool armed_ = false, done_ = false;
  bool ForestInView() const;
};

}  // namespace content
