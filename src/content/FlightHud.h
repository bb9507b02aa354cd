#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace content {

// The HUD during a flight: the move stick does nothing then, so it goes away, and a short
// hint says how to steer when the flight begins.
class FlightHud : public tl::Cloneable<FlightHud> {
 public:
  tl::ObjectRef stick;
  tl::ObjectRef swipeHint;  // fades itself out

  void OnFrame() override;
  const char* TypeName() const override { return "FlightHud"; }

 private:
  bool flying_ = false;
};

}  // namespace content
