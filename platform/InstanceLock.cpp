#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::Acquire(const std::string& dataDir) {
  if (m_fd >= 0) return true;
  m_error.clear();
  m_heldElsewhere = false;
  std::error_code ec;
  if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
  std::string path = (std::filesystem::path(dataDir.empty() ? "." : dataDir) / "douse.lock").string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // In a folder this process may not write (its store is then read read-only, and the game says that
  // nothing is saved), the lock file of an earlier run is locked through a handle that only reads.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    const int cannotWrite = errno;
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // With no lock file there to read, the cause is still that the folder cannot be written.
    if (fd < 0 && errno == ENOENT) errno = cannotWrite;
  }
  if (fd < 0) {
    m_error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    m_heldElsewhere = err == EWOULDBLOCK;
    m_error = m_heldElsewhere ? "another instance is using " + dataDir
                              : "cannot lock " + path + ": " + std::strerror(err);
    return false;
  }
  // The holder's pid, for whoever wonders which process has it.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;
  }
  m_fd = fd;
  return true;
}

void InstanceLock::Release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}
