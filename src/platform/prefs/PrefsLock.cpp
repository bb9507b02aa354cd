#include "platform/prefs/PrefsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tl {

PrefsLock::~PrefsLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

PrefsLock::Result PrefsLock::Acquire(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Result::Unavailable;
  // flock, not fcntl: it belongs to this open file, so even a second store in the same process
  // sees it, and SQLite's own fcntl locks on the database are left alone.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Result::Held;
}

}  // namespace tl
