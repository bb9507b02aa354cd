#include "platform/core/HeapReserve.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace tl {

void ReserveHeap(std::size_t bytes) {
#if defined(__GLIBC__)
  if (bytes == 0) return;
  bytes = std::min<std::size_t>(bytes, std::numeric_limits<int>::max());
  // The heap keeps this much free at its top whenever it gives memory back.
  mallopt(M_TOP_PAD, static_cast<int>(bytes));
  // Setting that stops the C library from raising, as it otherwise would, the size from which
  // a block gets a mapping of its own once such a block is freed; fixed at the largest it would
  // raise it to, big buffers that come and go keep coming from the heap instead of being mapped
  // and faulted in anew each time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  // Filled in blocks small enough to come from the heap itself (larger ones get mappings of
  // their own, which freeing hands back), then freed newest first, so that each one joins the
  // free top of the heap as the one above it has.
  constexpr std::size_t kBlock = 64 * 1024;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<char*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t done = 0; done < bytes; done += kBlock) {
    auto* block = static_cast<char*>(std::malloc(kBlock));
    if (!block) break;
    for (std::size_t at = 0; at < kBlock; at += page) static_cast<volatile char*>(block)[at] = 0;
    blocks.push_back(block);
  }
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
#else
  (void)bytes;
#endif
}

}  // namespace tl
