#pragma once
#include <string>
#include <vector>

namespace tl {

// A way out of a state, taken when all of its conditions hold, checked after the state has
// advanced in a frame. Built by chaining: AnimTransition::To("Idle").OnTrigger("Idle").
struct AnimTransition {
  enum class When { Trigger, BoolEquals, FloatGreater, FloatLess, ClipEnd };
  struct Condition {
    When when;
    std::string parameter;
    bool boolValue = true;
    float threshold = 0;
  };

  std::string to;
  std::vector<Condition> conditions;  // all must hold; a transition without any is never taken
  float crossfade = -1;               // seconds of pose blending; below 0: the controller's
  // Only for transitions from any state: whether one whose target is already playing restarts
  // it. When not, it still consumes its triggers, so they cannot fire later by surprise.
  bool restart = false;

  static AnimTransition To(std::string state) {
    AnimTransition t;
    t.to = std::move(state);
    return t;
  }
  // The trigger is consumed when the transition is taken.
  AnimTransition& OnTrigger(std::string trigger) {
    conditions.push_back({When::Trigger, std::move(trigger)});
    return *this;
  }
  AnimTransition& IfBool(std::string parameter, bool value) {
    conditions.push_back({When::BoolEquals, std::move(parameter), value});
    return *this;
  }
  AnimTransition& IfGreater(std::string parameter, float threshold) {
    conditions.push_back({When::FloatGreater, std::move(parameter), true, threshold});
    return *this;
  }
  AnimTransition& IfLess(std::string parameter, float threshold) {
    conditions.push_back({When::FloatLess, std::move(parameter), true, threshold});
    return *this;
  }
  // Holds in the frame a clip reaches its end (each loop of a looping clip), and for as long
  // as a clip that does not loop stands at its end.
  AnimTransition& AtEnd() {
    conditions.push_back({When::ClipEnd, ""});
    return *this;
  }
  AnimTransition& Fade(float seconds) {
    crossfade = seconds;
    return *this;
  }
  AnimTransition& Restart(bool value = true) {
    restart = value;
    return *this;
  }
};

}  // namespace tl
