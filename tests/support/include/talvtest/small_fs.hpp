// A small file system of its own mounted on a folder of a test, for the faults a disk gives: one
// that fills up, or one mounted read only, where no file can be created or deleted. Mounting needs
// root and a kernel that lets it; `mounted()` says whether it worked, so that a test can skip.
#pragma once
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace talvtest {

class SmallFs {
 public:
  // Mounts a tmpfs of `size` ("64k", "1m") on the folder `at`, which must exist.
  SmallFs(std::string at, const char* size) : at_(std::move(at)) {
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + std::string(size)).c_str()) == 0;
  }
  ~SmallFs() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFs(const SmallFs&) = delete;
  SmallFs& operator=(const SmallFs&) = delete;

  bool mounted() const { return mounted_; }
  // Filled to its last block with files "filler0", "filler1", ...: nothing more fits.
  void fill() {
    const std::string filler(4096, 'x');
    for (int k = 0; k < 100000; ++k) {
      const std::string name = at_ + "/filler" + std::to_string(k);
      std::ofstream(name, std::ios::binary) << filler;
      if (std::filesystem::file_size(name) < filler.size()) break;
    }
  }
  // Mounted again read only: its files stay, nothing can be created, changed or deleted.
  bool make_read_only() { return mounted_ && ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

 private:
  std::string at_;
  bool mounted_ = false;
};

}  // namespace talvtest
