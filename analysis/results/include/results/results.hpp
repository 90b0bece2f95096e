// Results file library: reads an analysed job's statics results file (.SV1), the code-check
// sections appended to it, and the companion Appendix H results file (.sv2).
//
// A ResultsJob is one open job: InitialiseJob opens it and fills the job's state (page cache,
// job parameters, address directory, geometry model); its getters then read single results
// through the job's page cache. Jobs are independent of each other, so several can be open side
// by side. The library only reads the results file.
//
// Indexes are counted from 0: branch b, piece slot s within the branch, end flag (true for the
// piece's first end), case / combination / range index. Results that the file marks as not
// defined (the single real 2e27) are returned unchanged by every conversion; IsUndefined tells
// them apart.
//
// Messages (open failures, version warnings, index errors) go to a MessageSink: the console
// programs print them to standard error (the default), the results program shows message boxes.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "talv/kinds.hpp"

namespace results {

using i32 = std::int32_t;

// ---------------------------------------------------------------------------------------------
// Messages.

enum class MessageIcon { None, Stop, Warning };
struct Message {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
};
using MessageSink = std::function<void(const Message&)>;

// ---------------------------------------------------------------------------------------------
// Undefined results and units.

// The stored marker of a result that is not defined: the single real 2e27, widened.
inline constexpr double kUndefined = static_cast<double>(2e27f);
inline bool IsUndefined(double v) { return v > 1.998e27; }

// ---------------------------------------------------------------------------------------------
// Paged access to the results file: a word-addressed view of 512-byte records (128 words) with
// one page cache. Word 0 of a file holds its record count; records beyond it read as zeros.

class ResultPageCache {
 public:
  static constexpr int kWordsPerPage = 128;
  static constexpr int kBufferWords = 17000;
  static constexpr int kMaxFiles = 9;

  // Empties the cache over `words` words of the buffer (at most kBufferWords): words / 132 pages.
  void InitResultCache(int words);
  // Attaches file k (1..9) to a stream that the caller keeps open and leaves to the cache (a
  // record that follows the one read last is read without a seek); reads its record count.
  void AttachResultFile(int k, std::istream* stream);
  // Copies `count` words from word address `address` of file `file` into `destination`.
  void ReadResultWords(i32 address, void* destination, int count, int file);

  int record_count(int k) const { return k >= 1 && k <= kMaxFiles ? records_[k - 1] : 0; }
  int page_count() const { return pages_; }
  // Records read from streams since InitResultCache (for tests of the cache).
  long page_loads() const { return loads_; }
  // A record that the record count says exists could not be read in full.
  bool read_error() const { return read_error_; }

 private:
  void FindResultPage();
  bool Holds(int slot) const;
  int cur_record_ = 0, cur_file_ = 0, cur_slot_ = 0, victim_ = 1;
  int pages_ = 0, dir_len_ = 0, page_start_ = 0;
  std::array<int, kMaxFiles> records_{};
  std::array<std::istream*, kMaxFiles> streams_{};
  // The byte of each stream after the record read last from it (-1: not known).
  std::array<long long, kMaxFiles> next_byte_{};
  std::array<i32, kBufferWords> buf_{};
  long loads_ = 0;
  bool read_error_ = false;
};

// ---------------------------------------------------------------------------------------------
// Opening a job.

// Design codes of the results programs.
enum DesignCode : int {
  kNoCode = 0, kB311 = 1, kB313 = 2, kB314 = 3, kBS3351 = 4, kASME3 = 5, kBS806 = 6, kBS7159 = 7,
  kBS8010 = 8, kEN13480 = 9
};

struct ResultJobParameters {
  int version = 0;                // results-file version (6084 for the current one)
  std::string ncalc;              // 16 characters
  std::array<std::string, 5> comment;  // the first four lines of the file; the fifth stays empty
  int istat = 0;                  // 1 when the file's istat word is 2
  int dynamics = 0;               // 1 when the job has a dynamic analysis
  int na = 0, nbran = 0, nrhv = 0, nq = 0, nlims = 0;
  int edition = 0, design_code = 0, code_year = 0;
  int units = 0;                  // 1 (in, lb), 2 (m, kN), 3 (m, kg)
  int inod = 0, inoww = 0, ncomb = 0;
  int ranging = 0;
  int nspec = 0, ndcomb = 0;
  double fmu = 0;
  int ntees = 0, ncodet = 0;
  talv::VerticalAxis vertical = talv::VerticalAxis::X;  // the file's word (0 X, 1 Y, 2 Z)
  std::array<int, 4> bs806_head{};
  double degrees_per_radian = 57.29577950560105;
  double length_factor = 0, stress_factor = 0;
};

// Layout of the code-check results of one job.
struct CodeCheckLayout {
  i32 branch_table = 0;           // the code-check results address
  std::array<i32, 10> len{};
  std::array<i32, 10> off{};
  i32 lng = 0;                    // words per pipe-piece record
  int last_group = 0;             // 0 when the job has no code-check layout
  bool range = false;             // the layout holds the stress-range groups
};

// The BS806 occasional results table (design code 6 with combinations).
struct BS806OccasionalLayout {
  i32 branch_table = 0, branch_part = 0, piece_head = 0, lng = 0;
  std::array<i32, 4> off{};
};

struct ResultAddressDirectory {
  std::array<i32, 15> leng1{}, iadr1{};
  std::array<i32, 6> leng2{}, iadr2{};
  i32 lengbr = 0, lengpp = 0;
  i32 combination_block = 0, code_results = 0;  // the job's design-code directory pair
  std::array<i32, 2> free_pair{};
  i32 bs806_combinations = 0;     // start of the BS806 combination records
  std::vector<int> bs806_list1, bs806_list2;    // case indices from 0
  CodeCheckLayout cc;
  BS806OccasionalLayout occ;
};

struct Class1Header {
  int load_sets = 0, head1 = 0, combinations = 0, H = 0, C1 = 0, C2 = 0, I = 0, valid_pairs = 0;
  std::vector<int> table;                       // H integers
  std::vector<std::array<int, 2>> pairs;        // I pairs
  int spare = 0;
};

struct TeeMarkerWarnings {
  int count = 0;
  std::array<std::string, 5> labels;
};

// The warning for a file of another version than this program's: it names the file and says
// whether that version is earlier or later.
std::string VersionWarning(const std::string& path, int version);
void ResolveDesignCode(int& code, int& year, int& version, i32 iscm);

// ---------------------------------------------------------------------------------------------
// Geometry model.

struct ResultPoint {
  double x = 0, y = 0, z = 0;
  std::vector<int> pieces;        // the pieces that meet at the point, in the order added
};
struct ResultLabel {
  std::string text;
  int point = -1;
  int support = 0;                // 0 none, 1 anchor, 2 constraint, 3 point force
};
struct ResultBranch {
  int number = 0, pieces = 0;
  std::vector<int> slots;         // piece index of each slot, -1 when empty
  std::string label1, label2;
  std::array<double, 3> g1{}, g2{};
  i32 address = 0;
  int pclass = 0;
};
struct ResultPipe {
  int arc = -1;                   // bend arc index, -1 when not a bend
  int point1 = -1, point2 = -1;
  int branch = -1;
  double diameter = 0, thickness = 0, further = 0;
  int type = 0, number = 0;
  int code1 = 0, code2 = 0;       // end codes; 21 marks a tee end
};
struct BendArcRecord {
  std::array<double, 3> centre{}, a{}, b{};
  double radius = 0;
  std::array<double, 2> fourth{};  // second and third coordinates of the fourth arc point
  std::array<double, 3> end{};
};
struct ResultCase {
  std::string name;
  bool ill_conditioned = false;
  bool not_converged = false;
};
struct ResultModel {
  std::vector<ResultPoint> points;
  std::vector<ResultLabel> labels;
  std::vector<BendArcRecord> arcs;
  std::vector<ResultBranch> branches;
  std::vector<ResultPipe> pipes;
};

bool IsBendType(int type);
std::string LabelToString(const i32 words[2]);

// ---------------------------------------------------------------------------------------------
// Companion Appendix H results file (.sv2).

struct AppHLabelRecord {
  using Block = std::array<unsigned char, 304>;   // 260 bytes of the file, then 44 zero bytes
  std::array<unsigned char, 72> head{};           // 68 bytes of the file, then the real 1.0
  std::vector<Block> a, b;
  std::vector<std::array<double, 12>> c, d;
};

class AppHResultsFile {
 public:
  AppHResultsFile() = default;
  AppHResultsFile(const AppHResultsFile&) = delete;
  AppHResultsFile& operator=(const AppHResultsFile&) = delete;
  ~AppHResultsFile();
  // Opens for reading (and reads the whole file) or for writing. False when it cannot be opened.
  bool Open(const std::string& path, bool write);
  // In write mode writes the content first. The arrays stay.
  void Close();
  bool is_open() const { return open_; }
  // True when the file ended before its counts were met (what was missing is left out).
  bool truncated() const { return truncated_; }

  std::vector<std::string> cases, labels;
  std::vector<AppHLabelRecord> records;

 private:
  void Read(const std::vector<char>& bytes);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
  bool write_ = false, open_ = false, truncated_ = false;
};

// ---------------------------------------------------------------------------------------------
// Combination and load-set lists.

struct CombinationEntry {
  bool sustained = false, occasional = false, thermal = false, dynamic = false, support_movement = false;
  std::string text;
};

// ---------------------------------------------------------------------------------------------
// One open job.

namespace detail {
struct JobState;
}

class ResultsJob {
 public:
  ResultsJob();
  ~ResultsJob();
  ResultsJob(const ResultsJob&) = delete;
  ResultsJob& operator=(const ResultsJob&) = delete;

  // Messages of this job. Replaces the sink; an empty function restores the default (standard
  // error).
  void SetMessageSink(MessageSink sink);
  // The sink in effect (empty for the default).
  MessageSink GetMessageSink() const;
  void ShowMessage(const Message& m) const;
  // "out_of_range in " + name, caption "Result_static error".
  void ReportOutOfRange(const std::string& name) const;

  // The job's page cache, and a read through it.
  ResultPageCache& GetResultPageCache();
  void GetVA(i32 address, void* destination, int count, int file);

  // Opens the results file at `path` (UTF-8) and, with `companion`, its .sv2 file. True when the
  // job is open (also after the version warning); false after a message when the file cannot be
  // opened or is damaged (truncated, counts that do not fit its size, an unknown units system).
  bool InitialiseJob(const std::string& path, bool companion);
  void CloseJob();
  const ResultJobParameters* GetJobParameters() const;
  const ResultAddressDirectory& GetAddressDirectory() const;
  // dd/mm/yyyy  hh:mm of the last write, local time; "Error" when the file's time is not known.
  std::string GetResultsFileDate() const;
  TeeMarkerWarnings GetTeeMarkerWarnings() const;
  Class1Header GetClass1Header() const;

  // Geometry model.
  const ResultModel& GetResultModel() const;
  bool IsJunction(int point) const;
  bool IsTee(int label);
  bool IsTee3(int label) const;
  int FindConstraint(const std::string& text);
  void ReadCaseNames(std::vector<ResultCase>& cases);

  // Statics results. Six values: three translational (x, y, z), three rotational.
  void GetDeflections(int b, int s, bool first_end, int c, double result[6]);
  void GetForces(int b, int s, bool first_end, int c, double result[6]);
  void GetAnchorForces(int label, int c, double result[6]);
  void GetConstraintForces(int label, int c, double result[6]);
  void GetPointForces(int point, int c, double result[6]);
  // The 14 * nrhv words of the branch's load-case data (reals), from version 604 on.
  void GetLoadcaseData(int b, std::vector<float>& result);

  i32 CombinationAddress(int n);
  void GetCombinationParts(int n, bool parts[5]);
  bool HasStressRanging();
  bool HasDynamicCombinations();
  void GetBS806CombinationCases(bool flags[102]);
  void GetCaseSelectionDefaults(bool flags[100]);

  // Code-compliance results.
  void GetB31Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]);
  void Get13480Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]);
  void GetB31StressRange(int b, int s, bool first_end, float stresses[10], int r);
  void GetBS806Stresses(int b, int s, bool first_end, int c, double result[12]);
  void GetBS806Occasional(int b, int s, bool first_end, int n, int type, double result[5]);
  // pairs, when given, has room for 1000 load-set pairs: the first min(I, 1000) are filled.
  void GetClass1StressCondA(int b, int s, bool first_end, int d, double result[10], std::array<int, 2>* pairs);
  void GetClass1StressEq9(int b, int s, bool first_end, int d, double result[7]);
  void GetClass2Stresses(int b, int s, bool first_end, int n, int type, double result[4]);
  bool GetClass23StressRange(int b, int s, bool first_end, bool second, double result[10]);

  // Appendix H results of the companion file.
  int GetAppHCaseCount() const;
  int GetAppHLabelCount() const;
  bool GetAppHCaseName(int i, char buffer[16]) const;
  bool GetAppHLabelName(int i, char buffer[16]) const;
  bool getAppHResults(int a, int b, double result[12]) const;
  double GetAppHStressFactor() const;

  // Combination and load-set lists.
  void BuildCombinationList(std::vector<CombinationEntry>& entries);
  void BuildLoadSetList(std::vector<std::string>& texts);

 private:
  std::unique_ptr<detail::JobState> st_;
};

}  // namespace results
