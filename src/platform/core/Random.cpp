#include "platform/core/Random.h"

namespace tl {

void Random::Seed(uint64_t seed) { state_ = seed; }

// splitmix64: tiny, fast, and good enough for gameplay draws.
uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Multiply-shift keeps the bias far below anything a game can notice.
  const unsigned __int128 wide = static_cast<unsigned __int128>(Next()) * span;
  return static_cast<int>(a + static_cast<int64_t>(wide >> 64));
}

float Random::Value() {
  // 24 bits of mantissa, divided by 2^24 - 1 so both ends are reachable.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Random& Random::Global() {
  static Random r(1);
  return r;
}

}  // namespace tl
