// The job parameters of the run driver, read from the header records of the binary model file.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "starters/design_code.hpp"

namespace starters {

class BinFile {
 public:
  // The file cannot be opened.
  struct OpenFailed {};
  // The file opened but its header records are missing, short or badly framed.
  class Unreadable : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Reads job name + ".bin" (found as rt::find_file finds it). Throws OpenFailed or Unreadable.
  explicit BinFile(const std::string& job_name);

  bool StaticsRequested = false;
  bool DynamicsRequested = false;
  DesignCode Codes{0, false, false};
  // Branches, anchors, constraints, loadcases.
  std::array<std::int32_t, 4> Counts{};

  static constexpr int kUnit = 91;  // unit of the run time's unit table used while reading
};

}  // namespace starters
