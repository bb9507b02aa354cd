/*
 * Inserts an event behind those of an equal or earlier time, so events sharing a time keep their
 * insertion order.
 */
#include "platform/anim/AnimState.h"

#include <algorithm>

namespace tl {

AnimState& AnimState::AddEvent(float time, std::string method) {
  auto at = std::upper_bound(events.begin(), events.end(), time,
                             [](float t, const Event& e) { return t < e.time; });
  events.insert(at, Event{time, std::move(method)});
  return *this;
}

}  // namespace tl
