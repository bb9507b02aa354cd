#include "platform/core/HeapReserve.h"

namespace tl {

// A page's memory grows in whole steps of its own and is never handed back; there is nothing
// to keep.
void ReserveHeap(std::size_t) {}

}  // namespace tl
