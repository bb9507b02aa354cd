#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/HeapReserve.h"

// Only the desktop build's C library keeps a reserve; the sanitizers bring allocators of their
// own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define TL_HEAP_RESERVE_KEPT 1
#include <sys/resource.h>
#endif

namespace tl {
namespace {

#ifdef TL_HEAP_RESERVE_KEPT
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}
#endif

// What a stretch of play allocates, small pieces written as they are made, comes from pages the
// reserve brought in: had each fresh page faulted in, this would be a thousand faults.
TEST(HeapReserve, PlayAllocatesFromPagesAlreadyIn) {
#ifndef TL_HEAP_RESERVE_KEPT
  GTEST_SKIP() << "this build's allocator keeps no reserve";
#else
  constexpr std::size_t kPlay = 4u << 20;
  ReserveHeap(2 * kPlay);
  std::vector<std::unique_ptr<char[]>> pieces;
  pieces.reserve(kPlay / 512);
  const long before = MinorFaults();
  for (std::size_t made = 0; made < kPlay; made += 512) {
    pieces.emplace_back(new char[512]);
    pieces.back()[0] = 1;
    pieces.back()[511] = 1;
  }
  EXPECT_LT(MinorFaults() - before, 32);
#endif
}

}  // namespace
}  // namespace tl
