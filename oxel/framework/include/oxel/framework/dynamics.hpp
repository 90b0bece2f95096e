// Dynamic results of a job: the pipe-end results (.DY2), the anchor and constraint results
// with the model totals (.DY3), and the mode shapes (.DY1), which the dynamics program writes
// beside the results file in framed sequential records.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace oxfw {

using i32 = std::int32_t;

// Forces X, Y, Z, moments X, Y, Z, translations X, Y, Z, rotations X, Y, Z.
using ValueSet = std::array<float, 12>;

// A damaged dynamics file: a record over the size limit, an end inside a record, counts
// beyond the data.
struct DynamicsFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Largest data length of one record.
inline constexpr std::size_t kMaxRecordBytes = 20000;

// Reads records in the sequential record form from bytes held in memory.
class SequentialRecords {
 public:
  explicit SequentialRecords(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  // The next record's data; throws DynamicsFormatError at the end of the data, on a record over
  // kMaxRecordBytes or one that the data ends inside.
  std::vector<unsigned char> Next();

 private:
  std::vector<unsigned char> bytes_;
  std::size_t pos_ = 0;
};

// Reads one record of the file into the buffer (its data bytes).
void ReadSequentialRecord(SequentialRecords& file, std::vector<unsigned char>& buffer);
// The text of the first 4 n bytes, ending at the first NUL.
std::string LabelFromWords(const unsigned char* words, int n);

struct DynamicPipeResult {
  i32 id = 0;
  std::vector<ValueSet> first, second;             // one per case
  std::vector<float> first_markers, second_markers; // time history only
  std::vector<float> first_times, second_times;     // time of occurrence (time history)
};

struct DynamicSupportResult {
  std::string label;
  ValueSet values{};
};

class Dynamics {
 public:
  virtual ~Dynamics() = default;

  // Reads basePath + ".DY2" and ".DY3". unitsSystem gives the moment factor of .DY3 (1: 12,
  // 2 and 3: 1000, else 1). A damaged file shows one message and leaves the object empty;
  // then the result is false. A missing file is no error.
  bool Load(const std::string& basePath, int unitsSystem);
  bool ReadPipeResults();
  bool ReadSupportResults(int unitsSystem);
  void Clear();

  // Throw std::out_of_range for an index outside the results.
  void GetPipeValues(int branch, int position, bool firstEnd, int c, float out[12]) const;
  bool GetSupportValues(bool constraints, const std::string& label, int c, float out[12]) const;
  double GetTimeHistoryValue(int branch, int position, bool firstEnd, int c) const;

  i32 type = 0;  // 0 none, 1 single response spectrum, 2 multiple, 3 time history
  double totalMass = 0;
  std::array<double, 3> participatingMassFactors{}, participatingMassMatrix{};
  i32 degreesOfFreedom = 0, masterCount = 0, slaveCount = 0;
  std::string massUnit;
  i32 caseCount = 0, combinedCaseCount = 0, branchCount = 0;
  std::string basePath;
  std::vector<i32> caseNumbers;
  std::vector<std::vector<DynamicPipeResult>> pipeResults;
  std::vector<std::vector<DynamicSupportResult>> anchorResults, constraintResults;
};

struct ModePipeShape {
  i32 branch = 0, position = 0;
  std::array<float, 12> values{};  // translations and rotations of the first end, then the second
};
struct ModeShape {
  i32 index = 0;
  double frequency = 0;
  std::vector<ModePipeShape> pipes;
};

class ModeShapes {
 public:
  static constexpr double kUnset = -0.325381818;

  ModeShapes() = default;
  ModeShapes(const std::string& path, int modesWanted);
  virtual ~ModeShapes() = default;

  // False when the file is missing or cannot be opened, and after the one message of a damaged
  // file (no modes are kept then).
  bool ReadFile(int modesWanted);
  double GetFrequency(int mode) const;
  bool GetModeDeflections(int mode, int branch, int position, bool firstEnd, double out[6]) const;
  double GetMaxDeflection() const;

  bool orderError = false;
  std::vector<ModeShape> modes;
  i32 modesAvailable = 0;
  i32 modesRead = 0;
  std::string path;
};

// The whole file, or false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace oxfw
