#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimCurve.h"
#include "platform/anim/AnimTransition.h"

namespace tl {

// One state of an animator: a clip (its length, whether it loops, its events and the curves of
// the channels it moves) and the transitions that leave it.
struct AnimState {
  struct Event {
    float time;          // seconds into the clip
    std::string method;  // called by name on the components of the animator's object
  };

  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = false;
  float speed = 1;
  // Optional float parameter scaling the speed: speed x speedFromParam(value), or
  // speed x value when no mapping is given. A negative result counts as 0.
  std::string speedParameter;
  std::function<float(float)> speedFromParam;
  std::vector<Event> events;  // kept in time order by AddEvent
  std::vector<AnimTransition> transitions;
  std::map<std::string, AnimCurve> curves;  // by channel name

  AnimState& AddEvent(float time, std::string method);
  AnimState& AddTransition(AnimTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
  }
  AnimCurve& Curve(const std::string& channel) { return curves[channel]; }
  AnimState& SpeedFrom(std::string parameter, std::function<float(float)> mapping = nullptr) {
    speedParameter = std::move(parameter);
    speedFromParam = std::move(mapping);
    return *this;
  }
};

}  // namespace tl
