// The legacy model import converter: loads a legacy model database (".VD1" settings, ".VD2"
// points, fitting table and orientation table, ".VD3" the tree of sheets) and writes the
// keyword file (".CNV") that the model editor imports.
//
// The database is only read. ".VD3" is copied into a scratch paged file; the points go into a
// second scratch paged file; both lie in the temporary folder and are removed at the end. The
// keyword file is built in memory and written only when the whole export succeeded; the run
// removes an older keyword file first, so a failed run leaves none behind.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "textconv/keyword_file.hpp"
#include "vormconv/tree_store.hpp"

namespace vormconv {

// Absent values of the database: the real with the bit pattern CD9B2776 and the integer
// EC9B1146.
float RNUL();
inline constexpr std::int32_t kNulInt = -325381818;
bool RISNUL(float x);

// Database base name and keyword file name of an argument: leading and trailing blanks dropped,
// a last ".VD3" or ".vd3" removed (no other spelling); the keyword file is the base + ".CNV".
struct Names {
  std::string base;  // database files are base + ".VD1" / ".VD2" / ".VD3"
  std::string cnv;
};
Names NamesOf(std::string argument);

// Converts VALUE from unit FROM to unit TO (two-letter codes of the units sheet) into RESULT;
// temperature codes "C" and "F" leave RESULT as it was. An unknown code gives a console warning
// through `warn` and counts with the factor 1.
void CONUNT(float VALUE, const std::string& FROM, const std::string& TO, float& RESULT,
            const std::function<void(const std::string&)>& warn);

// Field layouts of the keyword lines: text w (Aw), integer w (Iw), fixed w.d (Fw.d), general
// 14.7. An absent real is an empty position.
std::string TXT(std::string_view s, int w);
std::string INT(long long v, int w);
std::string FIX(float x, int w, int d);
std::string GEN(float x);
std::string FMTREL(float x);         // F12.4, 12 blanks when absent
std::string FMTINT(std::int32_t k);  // I8, 8 blanks for the absent integer
std::string INFLD(long long ival, int nw, int mind, std::string_view just);

struct Point {
  float x = 0, y = 0, z = 0;
  std::array<std::int32_t, 4> pipes{};
  bool valid = false;
};

struct Orientation {
  std::int32_t key = 0;
  std::string t6 = std::string(6, ' '), t4 = std::string(4, ' ');
  std::int32_t w = 0;
};

class Converter {
 public:
  // Console lines (progress, warnings) go to `out`.
  explicit Converter(std::function<void(const std::string&)> out);
  ~Converter();

  // The whole run on one argument: returns 0 after writing the keyword file, else prints the
  // reason and returns 1 with no keyword file left.
  int Run(const std::string& argument);

  // --- for tests and the export groups ---
  void LOAD(const Names& n);     // throws BadDatabase, Stop
  std::string EXPORT();          // the keyword file's text
  Point PointAt(int n);
  TreeStore& Tree() { return tree_; }

 private:
  // Start-up.
  void LDPS1(const std::string& base);
  void CopyTree(const std::string& path);
  void SYS022();
  // Sheet access: go to a sheet and a path of sons; read the data of the node reached.
  bool At(std::initializer_list<int> path);
  bool Data(Words& out, int nmax);
  bool ReadAt(std::initializer_list<int> path, Words& out, int nmax);
  // Export groups.
  void TITLES();
  void UNITS();
  void LIBRARY();
  void LOADCASES();
  void LABELS();
  void GEOMETRY();
  void DYNAMICS();
  void DESIGNCODE();
  // Pieces of the groups.
  void FITTINGS(int fit, bool fwd);
  void WRCNST(int lab);
  void WRPTFC(int sheet, int lab, const char* kw);
  bool SYSLAB(int lab, int& flags, std::string& name, int& index);
  bool USRORI(int key, float v[3]);
  struct Fitting {
    std::string name, type, size1, size2, cls, c8;
    float v[6] = {};
    std::int32_t ival = 0;
    float xv = 0;
  };
  bool USRFIT_READ(Fitting& f);
  bool GO2FIT(int namecode, int& index, std::string& size1, std::string& size2, std::string& cls);
  struct Branch {
    int number = 0, start = 0, end = 0;
    float r[10] = {};  // R1..R9 at 1..9
    std::string name, cls;
  };
  bool SYSBRA(int number, Branch& b);
  bool VALBRA(int point, int branch);
  struct Pipe {
    int number = 0, a = 0, b = 0, fita = 0, fitb = 0, branch = 0;
    float v1 = 0, v2 = 0;
    std::string s1, s2, s3;
  };
  bool PIPETR(int number, Pipe& p);
  std::vector<int> BranchOrder();
  void FINBRA(const Branch& b, std::vector<int>& points, std::vector<int>& pipes);
  void CLS2BN(bool& has1, bool& has23);
  void TALSXX(int code);
  void TALS13();
  void TALS17();
  std::string LCNAME(std::int32_t n) const;
  // A count of a sheet's entries (pages, rows, load sets), each a node of the tree: refused, naming
  // the sheet, when it is below 0 or beyond the nodes the file can hold, before it is used (a
  // count of NaN's bits would have the conversion look up two thousand million pages).
  int Count(std::int32_t n, const std::string& what) const;
  // A keyword line; a value that is not a number (NaN, Infinity, as the run time writes them) is
  // refused, naming the line and the record read last, from which a damaged database gave it.
  void Line(const std::string& s);
  void Warn(const std::string& s) { out_(s); }

  std::function<void(const std::string&)> out_;
  TreeStore tree_;
  cnv::KeywordWriter kw_;
  std::string scratch_dir_;
  std::string last_record_;  // the path of the record ReadAt read last ("4,1")
  int np_ = 0;
  std::vector<std::array<std::int32_t, 2>> fit_;  // the fitting table, records 1..NF
  std::vector<Orientation> ori_;
  std::string version_ = "      ";
  std::vector<std::string> lcnames_;  // load case names 1..N (8 characters each)
  // Job data.
  std::string jobname_ = std::string(16, ' '), statics_ = " ", dynamics_ = " ", dcode_ = std::string(6, ' '),
              dyear_ = "  ", output_ = "    ", defbend_ = std::string(8, ' '), axes_ = "XYZ";
  std::array<std::string, 5> titles_;
  float ambient_;
  std::string units_[30];  // unit codes 1..29 as translated
  bool have_units_ = false;
  float branch_factor_ = 1, coldpull_factor_ = 1;
  // Label cache of SYSLAB.
  int last_label_ = 0;
  Words last_label_rec_;
  int last_pipe_ = 0;
  Pipe pipe_;
};

}  // namespace vormconv
