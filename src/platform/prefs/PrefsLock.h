#pragma once
#include <string>

namespace tl {

// An advisory lock on a file beside the store, held while a store writes to its folder, so a
// second copy of the program on the same folder knows it is not alone.
class PrefsLock {
 public:
  enum class Result { Held, InUse, Unavailable };  // Unavailable: no lock file can be made

  PrefsLock() = default;
  ~PrefsLock();  // releases
  PrefsLock(const PrefsLock&) = delete;
  PrefsLock& operator=(const PrefsLock&) = delete;

  Result Acquire(const std::string& path);

 private:
  int fd_ = -1;
};

}  // namespace tl
