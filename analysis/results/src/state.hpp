// The state of one open job and the functions that read it, shared by the parts of the library.
#pragma once
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "results/results.hpp"
#include "statics/binmodel.hpp"
#include "statics/sv1layout.hpp"

namespace results::detail {

inline constexpr int kSv1 = 1;   // file number of the results file in the cache
inline constexpr i32 kCurrentVersion = 6084;

// The text of a label of the file, as LabelToString gives it from the label's two words.
inline std::string LabelString(const sv1::Label& label) {
  i32 w[2];
  std::memcpy(w, label.data(), sizeof w);
  return LabelToString(w);
}

// An index out of range inside a getter; caught there and reported by name.
struct IndexError {};

// A results file that cannot be read as it stands.
class DamagedFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Conversions that leave an undefined value as it is.
inline double scaled(double v, double factor) { return IsUndefined(v) ? v : v * factor; }
inline double divided(double v, double divisor) { return IsUndefined(v) ? v : v / divisor; }

// A piece located in the code-check section.
struct Piece {
  int index;
  const ResultPipe* pipe;
  bool bend, rigid;
  i32 base;  // P(b, s): the piece's record in the code-check section
};

// What a ResultsJob holds, and the reading functions that work on it. ResultsJob forwards its
// members here; S() names the state in the functions' bodies.
struct JobState {
  ResultJobParameters par;
  ResultAddressDirectory dir;
  sv1::Layout lay;               // the file's layout, as dir holds it for the file's version
  // The code-check section of the job's design code (the one that applies), and the BS 806
  // occasional section.
  sv1::CodeCheckSection sec_b31;
  sv1::Bs806Section sec_bs806, sec_occasional;
  sv1::Asme3Section sec_asme3;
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
  ResultPageCache cache;
  MessageSink sink;

  JobState& S() { return *this; }
  const JobState& S() const { return *this; }

  // Messages.
  void ShowMessage(const Message& m) const;
  void ReportOutOfRange(const std::string& name) const;

  // Words of the results file through the page cache.
  void GetVA(i32 address, void* destination, int count, int file);
  i32 word(i32 address);
  float real(i32 address);
  void words(i32 address, i32* dst, int count);
  double dbl(i32 address);
  // Records of the file, read and decoded through the layout.
  sv1::BrandsT branch_entry(int b);            // of branch b (from 0)
  sv1::ElementHead element_head(i32 address);
  sv1::BranchEtc branch_head(i32 address);
  binmodel::CombinationT b31_combination(i32 address);
  sv1::Asme3Class2 class2_combination(i32 address);
  sv1::Bs806OccasionalHead bs806_occasional(i32 address);
  sv1::Asme3Block asme3_block();               // the combination block of ASME III
  // The slots of an end part of the ASME III section.
  sv1::Asme3Eq9Slot eq9_slot(i32 address);
  sv1::Asme3RangeSlot range_slot(i32 address);
  sv1::Asme3Class2Slot class2_slot(i32 address);
  sv1::Asme3Class2Ranging class2_ranging(i32 address);
  // The moments and the stresses of an end in the BS 806 occasional section.
  sv1::Bs806OccasionalMoments bs806_occasional_moments(i32 address);
  sv1::Bs806OccasionalStresses bs806_occasional_stresses(i32 address);

  // Opening.
  bool InitialiseJob(const std::string& path, bool companion);
  void CloseJob();
  void need(long long address, long long n, const char* what) const;
  void ComputeAddressDirectory();
  void CheckBranches();
  void CheckValues();
  void ReadCombinationBlock();
  void LayOutCodeCheck();
  void LayOutBS806Occasional();
  void Refuse(const std::string& path, const std::string& why) const;

  // Geometry.
  // Piece index of slot s of branch b; IndexError when there is none.
  int piece_of(int b, int s) const;
  // Address of the element record of slot s of branch b.
  i32 element_address(int b, int s) const;
  void LoadGeometry();
  void HandleRigidsAndSpecials();
  int AddPoint(const std::array<double, 3>& g);
  void AddPipeToPoint(int piece, int point);
  void AddPipeToBranch(int piece, int branch);
  int AddPipe(const ResultPipe& p);
  int AddBendArc(const std::array<double, 3>& g, const std::array<double, 3>& a, const std::array<double, 3>& b,
                 double R, const std::array<double, 3>& start, std::array<double, 3>& end);
  std::string label_at(i32 address);
  bool IsJunction(int point) const;
  bool IsTee(int label);
  bool IsTee3(int label) const;
  int FindConstraint(const std::string& text);
  void ReadCaseNames(std::vector<ResultCase>& cases);

  // Statics results.
  void read6(i32 address, double result[6], double (JobState::*rot)(double) const);
  double moment(double v) const;
  double angle(double v) const;
  const std::string& label_text(int label) const;
  int load_sets();
  void GetDeflections(int b, int s, bool first_end, int c, double result[6]);
  void GetForces(int b, int s, bool first_end, int c, double result[6]);
  void GetAnchorForces(int label, int c, double result[6]);
  void GetConstraintForces(int label, int c, double result[6]);
  void GetPointForces(int point, int c, double result[6]);
  void GetLoadcaseData(int b, std::vector<float>& result);
  i32 CombinationAddress(int n);
  void GetCombinationParts(int n, bool parts[5]);
  bool HasStressRangingFor(int ncomb);
  bool HasStressRanging();
  bool HasDynamicCombinations();
  void GetBS806CombinationCases(bool flags[102]);
  void GetCaseSelectionDefaults(bool flags[100]);

  // Code-compliance results.
  bool has_layout() const;
  Piece locate(int b, int s);
  double bend_angle(const Piece& p, i32 address);
  double bend_position(int type, double a) const;
  double bend_position(const Piece& p, double a) const;
  double L() const;
  double SF() const;
  template <class T>
  void reals(i32 address, T* out, int n);
  bool junction_at(const Piece& p, bool first_end) const;
  void b31_read(const Piece& p, bool first_end, int n, int km, int ks, float moments[4], float stresses[9]);
  void GetB31Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]);
  void Get13480Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]);
  void GetB31StressRange(int b, int s, bool first_end, float stresses[10], int r);
  void GetBS806Stresses(int b, int s, bool first_end, int c, double result[12]);
  void GetBS806Occasional(int b, int s, bool first_end, int n, int type, double result[5]);
  void GetClass1StressCondA(int b, int s, bool first_end, int d, double result[10], std::array<int, 2>* pairs);
  void GetClass1StressEq9(int b, int s, bool first_end, int d, double result[7]);
  void GetClass2Stresses(int b, int s, bool first_end, int n, int type, double result[4]);
  bool GetClass23StressRange(int b, int s, bool first_end, bool second, double result[10]);

  // Appendix H.
  void ReadAppH(const std::string& path);
  void ClearAppH();
  int GetAppHCaseCount() const;
  int GetAppHLabelCount() const;
  bool GetAppHCaseName(int i, char buffer[16]) const;
  bool GetAppHLabelName(int i, char buffer[16]) const;
  bool getAppHResults(int a, int b, double result[12]) const;
  double GetAppHStressFactor() const;

  // Combination lists.
  std::string case_name(i32 v);
  int listed_load_sets();
  void BuildCombinationList(std::vector<CombinationEntry>& entries);
  void BuildLoadSetList(std::vector<std::string>& texts);
};

}  // namespace results::detail
