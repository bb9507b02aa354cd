#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

// Text that only grows, kept so that a fatal signal's handler can still write it out: blocks
// are never moved or freed while the text lives, and a line counts only once all of it is in.
class CrashSafeText {
 public:
  CrashSafeText() = default;
  ~CrashSafeText();
  CrashSafeText(const CrashSafeText&) = delete;
  CrashSafeText& operator=(const CrashSafeText&) = delete;

  void Append(const std::string& s);
  std::string Str() const;
  std::size_t Size() const { return size_.load(std::memory_order_acquire); }
  // Writes the text to an open file with write(2) alone; safe in a signal handler.
  bool WriteTo(int fd) const;

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  static constexpr std::size_t kMaxBlocks = 1 << 14;  // 16 GiB; a longer session stops adding
  std::unique_ptr<std::atomic<char*>[]> blocks_ { new std::atomic<char*>[ kMaxBlocks ]() };
  std::atomic<std::size_t> size_{0};
};

// Writes all of `n` bytes with write(2); false on an error.
bool WriteAll(int fd, const char* data, std::size_t n);
