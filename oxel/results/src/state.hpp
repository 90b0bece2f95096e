// State of the open job, shared by the parts of the library.
#pragma once
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "oxel/results/results.hpp"

namespace oxres::detail {

inline constexpr int kSv1 = 1;   // file number of the results file in the cache
inline constexpr i32 kCurrentVersion = 6084;

struct JobState {
  ResultJobParameters par;
  ResultAddressDirectory dir;
  ResultModel model;
  Class1Header class1;
  TeeMarkerWarnings tee_warnings;
  std::string date;
  std::unique_ptr<std::ifstream> stream;
  i32 file_words = 0;            // words of the results file (record count x 128)
  AppHResultsFile apph_file;
  // Appendix H results of the job.
  std::vector<std::string> apph_cases, apph_labels;
  std::vector<AppHLabelRecord> apph_records;
};
JobState& S();

// An index out of range inside a getter; caught there and reported by name.
struct IndexError {};

// A results file that cannot be read as it stands.
class DamagedFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

i32 word(i32 address);
float real(i32 address);
void words(i32 address, i32* dst, int count);
double dbl(i32 address);

// Conversions that leave an undefined value as it is.
inline double scaled(double v, double factor) { return IsUndefined(v) ? v : v * factor; }
inline double divided(double v, double divisor) { return IsUndefined(v) ? v : v / divisor; }

// Piece index of slot s of branch b; IndexError when there is none.
int piece_of(int b, int s);
// Address of the element record of slot s of branch b.
i32 element_address(int b, int s);

void LoadGeometry();
void HandleRigidsAndSpecials();
void ReadAppH(const std::string& path);
void ClearAppH();
bool HasStressRangingFor(int ncomb);

}  // namespace oxres::detail
