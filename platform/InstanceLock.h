// Keeps a second copy of the game off the same data dir: an exclusive flock on <dataDir>/douse.lock,
// which the OS drops when the process dies, however it dies.
#pragma once
#include <string>

class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  // False when another process holds the lock, or when the lock file cannot be created (Error() says which).
  bool Acquire(const std::string& dataDir);
  void Release();
  bool Held() const { return m_fd >= 0; }
  // Why the last Acquire failed; empty after a success.
  const std::string& Error() const { return m_error; }
  // True when the last Acquire failed because another process holds the lock.
  bool HeldElsewhere() const { return m_heldElsewhere; }

 private:
  int m_fd = -1;
  std::string m_error;
  bool m_heldElsewhere = false;
};
