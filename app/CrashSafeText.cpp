/*
 * Stores growing text in fixed blocks allocated on demand. Append copies the bytes first and
 * publishes the new size last, with release order; Str and WriteTo read that size once and walk
 * the blocks below it. Append must run on one thread at a time.
 */
#include "CrashSafeText.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

CrashSafeText::~CrashSafeText() {
  for (std::size_t i = 0; i < kMaxBlocks; ++i) delete[] blocks_[i].load();
}

void CrashSafeText::Append(const std::string& s) {
  std::size_t at = size_.load(std::memory_order_relaxed);
  if ((at + s.size()) / kBlock >= kMaxBlocks) return;
  for (std::size_t done = 0; done < s.size();) {
    const std::size_t block = at / kBlock, offset = at % kBlock;
    if (!blocks_[block].load(std::memory_order_relaxed))
      blocks_[block].store(new char[kBlock], std::memory_order_release);
    // A string may straddle blocks: at 1048570, ten bytes split into 6 for block 0 and 4 for block
    // 1.
    const std::size_t n = std::min(kBlock - offset, s.size() - done);
    std::memcpy(blocks_[block].load(std::memory_order_relaxed) + offset, s.data() + done, n);
    done += n;
    at += n;
  }
  size_.store(at, std::memory_order_release);
}

std::string CrashSafeText::Str() const {
  std::string out;
  const std::size_t size = Size();
  out.reserve(size);
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = std::min(kBlock, size - at);
    out.append(blocks_[at / kBlock].load(std::memory_order_acquire), n);
    at += n;
  }
  return out;
}

bool CrashSafeText::WriteTo(int fd) const {
  const std::size_t size = Size();
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = std::min(kBlock, size - at);
    if (!WriteAll(fd, blocks_[at / kBlock].load(std::memory_order_acquire), n)) return false;
    at += n;
  }
  return true;
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    if (w <= 0) return false;
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}
