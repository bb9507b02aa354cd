/*
 * Sorts keys as they are added, so a read can find the two around a time by binary search.
 */
#include "platform/anim/AnimCurve.h"

#include <algorithm>

namespace tl {

AnimCurve::AnimCurve(std::initializer_list<Key> keys) {
  for (const Key& k : keys) AddKey(k.time, k.value);
}

AnimCurve& AnimCurve::AddKey(float time, float value) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  // A key whose time is already taken goes after the earlier one, making a step.
  keys_.insert(at, Key{time, value});
  return *this;
}

float AnimCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  // The end checks above guarantee a key on both sides, so hi is neither begin nor end.
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  if (span <= 0) return hi->value;
  return lo->value + (hi->value - lo->value) * ((time - lo->time) / span);
}

}  // namespace tl
