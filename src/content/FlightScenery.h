#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace content {

// A ring of forest patches under a flight, so that flying reads as flying over something:
// shown only while the fly mode is on, each patch that falls behind the player goes round to
// the front.
class FlightScenery : public tl::Cloneable<FlightScenery> {
 public:
  std::vector<tl::ObjectRef> patches;  // children, laid end to end
  float patchLength = 40;
  float behind = 20;  // a patch this far behind the player goes to the front

  void OnLateFrame() override;
  const char* TypeName() const override { return "FlightScenery"; }

 private:
  bool shown_ = false;
};

}  // namespace content
