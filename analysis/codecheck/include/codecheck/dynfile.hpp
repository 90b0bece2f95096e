// The dynamics results file (.DYN): unformatted sequential records, written by the dynamics
// program outside this suite and read by the code checks.
//
//   record 1            nbran, nlc, notp, icue, then nlc dynamic case numbers
//   per branch          ibn, numpp
//   per piece           piece type, npts            (right after its branch record)
//   per point           nlc x nwd reals: for case i, nwd consecutive values
//                       (nwd = 6 when icue = 2: forces x, y, z, moments x, y, z in global axes;
//                        else 4: axial force, torsion, out-of-plane and in-plane moment)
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
struct DynFile {
  std::int32_t notp = 0, icue = 2;
  std::vector<std::int32_t> cases;
  std::vector<DynBranch> branches;
  int nwd() const { return icue == 2 ? 6 : 4; }
};

// Writes the file in the record layout above on unit `unit` (opened and closed here).
// Throws rt::IoError when the file cannot be written.
void write_dyn_file(const std::string& path, const DynFile& d, int unit = 91);

}  // namespace codecheck
