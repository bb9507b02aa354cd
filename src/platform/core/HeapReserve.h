#pragma once
#include <cstddef>

namespace tl {

// Keeps `bytes` of free heap above what is in use, with its pages already in: what the frames
// allocate later (objects made during play) then comes from memory the process has, instead
// of every fresh page faulting in during the frame that first writes to it. On a virtual
// machine one such fault costs as much as copying a small object tree. Called again, it tops
// the reserve up, which is cheap once its pages are in. Where the C library offers no such
// control it does nothing.
void ReserveHeap(std::size_t bytes);

}  // namespace tl
