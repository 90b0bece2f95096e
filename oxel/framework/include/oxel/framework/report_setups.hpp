// The set-ups of the results program's reports, as plain records that the data model owns, the
// report dialogs edit and the per-job settings file keeps.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace oxfw {

// One line of an anchor, constraint or point-force report.
struct CRepComb {
  explicit CRepComb(bool sel = false) : selected(sel) {}
  virtual ~CRepComb() = default;
  bool selected = false;
};
struct CStaticComb : CRepComb {
  CStaticComb(bool sel, int c) : CRepComb(sel), caseNumber(c) {}
  int caseNumber = 0;
};
struct CCompoundComb : CRepComb {
  CCompoundComb(bool sel, int c, int t) : CRepComb(sel), caseNumber(c), termNumber(t) {}
  int caseNumber = 0, termNumber = 0;
};

struct ReportSetup {
  explicit ReportSetup(std::string t) : title(std::move(t)) {}
  std::string name;
  std::string title;
  bool MaxMin = false, Range = false, Contrib = false;
  std::array<std::array<double, 3>, 3> transformation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::vector<std::unique_ptr<CRepComb>> lines;
  std::vector<int> lineValues;  // one per line
};

struct SupportCheckSetup {
  std::string title = "Supports Check";  // UTF-8
  std::array<bool, 100> flags{};          // flag i: static loadcase i is examined
};

struct LocationsReportSetup {
  std::string title = "Location of Significant Points";
  std::array<bool, 5> categories{true, true, true, true, true};
  std::array<double, 3> start{};
  std::array<std::array<double, 3>, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

// ---- the lines of the reaction reports' set-ups

// Every line selected, one static line per loadcase in loadcase order, positions 0, 1, 2, ...;
// the axes become the identity.
void SetDefaultLines(ReportSetup& s, int loadcaseCount);
void ResetAxes(ReportSetup& s);
// Whether the lines keep the set-up's rules: as many positions as lines, the positions a
// permutation of 0 to n-1, lines 0 to m-1 the static lines of loadcases 0 to m-1 (when there are
// lines), every other static line a loadcase and every compound line built on an earlier line
// with a code that names an earlier line, a dynamic case or one of the two dynamic extremes.
bool HasValidLines(const ReportSetup& s, int loadcaseCount);

}  // namespace oxfw
