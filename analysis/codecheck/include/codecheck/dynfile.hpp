// The dynamics results file (.DYN): unformatted sequential records, written by the dynamics
// program outside this suite and read by the code checks.
//
//   record 1            nbran, nlc, notp, icue, then nlc dynamic case numbers
//   per branch          ibn, numpp
//   per piece           piece type, npts            (right after its branch record)
//   per point           nlc x nwd reals: for case i, nwd consecutive values
//                       (nwd = 6 when icue = 2: forces x, y, z, moments x, y, z in global axes;
//                        else 4: axial force, torsion, out-of-plane and in-plane moment)
//   per connection      ib1, ib2, ib3, then a record of 6 nlc reals
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace codecheck {

struct DynPiece {
  std::int32_t type = 1;
  std::vector<std::vector<float>> points;   // each nlc x nwd values
};
struct DynBranch {
  std::int32_t ibn = 0;
  std::vector<DynPiece> pieces;
};
// A branch connection: the legs' branch numbers (run, run, branch) and 6 values per case.
struct DynConnection {
  std::int32_t ib1 = 0, ib2 = 0, ib3 = 0;
  std::vector<float> values;
};
struct DynFile {
  std::int32_t notp = 0, icue = 2;
  std::vector<std::int32_t> cases;
  std::vector<DynBranch> branches;
  std::vector<DynConnection> connections;   // written after the branches (notp gives the count)
  int nwd() const { return icue == 2 ? 6 : 4; }
};

// Writes the file in the record layout above on unit `unit` (opened and closed here).
// Throws rt::IoError when the file cannot be written.
void write_dyn_file(const std::string& path, const DynFile& d, int unit = 91);

}  // namespace codecheck
