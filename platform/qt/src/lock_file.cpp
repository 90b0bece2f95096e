#include "plat/lock_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "plat/folders.hpp"

namespace plat {

std::string NamedLock::PathFor(const std::string& name) {
  return GetRuntimeFolder() + "/talv-" + name + ".lock";
}

bool NamedLock::Create(const std::string& name) {
  Release();
  int fd = open(PathFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Shared, so that several holders may run; blocks only while a tester holds it briefly.
  while (flock(fd, LOCK_SH) != 0) {
    if (errno != EINTR) {
      int e = errno;
      close(fd);
      errno = e;
      return false;
    }
  }
  fd_ = fd;
  return true;
}

void NamedLock::Release() {
  if (fd_ >= 0) {
    close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
  }
}

bool NamedLock::Exists(const std::string& name) {
  int fd = open(PathFor(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;  // never made: nobody holds it
  bool held = false;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    held = (errno == EWOULDBLOCK);
    break;
  }
  close(fd);
  return held;
}

}  // namespace plat
