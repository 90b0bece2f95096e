// Tee detection of the model reader, apart so that the tests can drive it.
#pragma once
#include <array>
#include <stdexcept>
#include <vector>

#include "xdata/xdata.hpp"

namespace xdata {

// One branch end as tee detection sees it.
struct BranchEnd {
  Label label;
  i32 signed_branch = 0;  // + first end, - last end
  bool straight = false;  // the element at the end is a straight
  float od = 0, thik = 0;
  std::array<float, 3> dc{};
};

// More runs or branch ends at one junction than a tee record can describe.
class JunctionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tees where three or more straight branch ends of the list meet at one label, in the order
// of the ends: per junction the main run (the run of the largest diameter) with each branch end.
std::vector<TEEPIECE_T> find_tees(const std::vector<BranchEnd>& ends);

}  // namespace xdata
