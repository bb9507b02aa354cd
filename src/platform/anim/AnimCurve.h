#pragma once
#include <vector>

namespace tl {

// Keyframes of one float channel over a clip's time in seconds, read with linear
// interpolation and held flat before the first and after the last key.
class AnimCurve {
 public:
  struct Key {
    float time;
    float value;
  };

  AnimCurve() = default;
  AnimCurve(std::initializer_list<Key> keys);
  AnimCurve& AddKey(float time, float value);  // keeps the keys in time order
  float Evaluate(float time) const;            // 0 for a curve without keys
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace tl
