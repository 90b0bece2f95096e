// A marker that one program of the suite runs, which others can test: the model editor holds
// its marker "VORM" while it runs and the library manager refuses to run beside it.
// It is a lock file in the runtime folder (GetRuntimeFolder): every holder keeps a shared
// flock on it, so the marker stands while any holder runs and vanishes with the last one,
// also when a holder crashes. The file itself stays; only the lock counts.
#pragma once
#include <string>

namespace plat {

class NamedLock {
 public:
  NamedLock() = default;
  ~NamedLock() { Release(); }
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // Takes the marker of that name; false (errno kept) when the lock file cannot be opened.
  bool Create(const std::string& name);
  void Release();
  bool Held() const { return fd_ >= 0; }

  // True when some process holds the marker of that name. The test holds the lock file only
  // for a moment and never creates it.
  static bool Exists(const std::string& name);

  // Path of the lock file of a marker.
  static std::string PathFor(const std::string& name);

 private:
  int fd_ = -1;
};

}  // namespace plat
