// Listings written by the tests into a temporary folder of the shared test support.
#pragma once
#include <string>

#include "talvtest/temp_dir.hpp"

namespace browser::testing {

class TempDir {
 public:
  // Writes the bytes as the named file and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    dir_.write(name, bytes);
    return dir_.file(name);
  }
  std::string Path(const std::string& name) const { return dir_.file(name); }

 private:
  talvtest::TempDir dir_{"browser"};
};

}  // namespace browser::testing
