#pragma once
#include <cstdint>

namespace tl {

// The game's one source of randomness. Seeded once per run, so a seed and an input script
// reproduce a run exactly. The mapping to ranges is our own (not the standard
// distributions), so the sequence is the same with every standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();                // 64 random bits
  int Range(int a, int b);        // integer in [a, b); a when b <= a
  float Range(float a, float b);  // float in [a, b]
  float Value();                  // float in [0, 1]

  static Random& Global();  // the game's shared source

 private:
  uint64_t state_ = 0;
};

}  // namespace tl
