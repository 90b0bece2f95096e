// The pipe/point family: deflections, rotations, internal forces and moments of the current pipe
// end for every static loadcase and dynamic case, and their ranked table over every pipe end.
#include <algorithm>

#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
int StaticCaseCount() { return Data::JobParameters ? Data::JobParameters->nrhv : 0; }

// The six deflections (or forces) and the time of one row at one pipe end; every value starts
// undefined, so a getter that writes nothing leaves empty cells.
void ReadPipeEnd(bool forces, int branch, int position, bool atStart, int c, double v[6]) {
  std::fill(v, v + 6, results::kUndefined);
  const int statics = StaticCaseCount();
  if (c < statics) {
    if (forces)
      oxfw::Data::Job.GetForces(branch, position, atStart, c, v);
    else
      oxfw::Data::Job.GetDeflections(branch, position, atStart, c, v);
  } else if (forces) {
    Data::GetDynamicPipeForces(branch, position, atStart, c - statics, v);
  } else {
    Data::GetDynamicPipeDeflections(branch, position, atStart, c - statics, v);
  }
}
}  // namespace

bool CPipePointResParams::Configure() { return RunStaticsDialog(*this, {"Pipe/Point Results", true, true}); }

void CPipePointResForm::FillGrid() {
  const int statics = StaticCaseCount();
  int shownRow = 0;
  for (int i = 0; i < GetRowCount(); ++i) {
    if (!IsRowShown(i)) continue;
    double v[13];
    ReadPipeEnd(false, branch_, position_, atStart_, i, v);
    ReadPipeEnd(true, branch_, position_, atStart_, i, v + 6);
    v[12] = results::kUndefined;
    if (i >= statics) Data::GetDynamicTimeHistoryValue(branch_, position_, atStart_, i - statics, v[12]);
    WriteStaticsRow(*this, shownRow++, v, GetColumnCount());
  }
}

const char* CPipePointTable::CategoryWord(int c) {
  static constexpr const char* kWords[4] = {"Deflection", "Rotation", "Internal Force", "Internal Moment"};
  return kWords[c];
}

const char* CPipePointTable::CategoryText(int c) {
  static constexpr const char* kTexts[4] = {"Deflections", "Rotations", "Internal Forces", "Internal Moments"};
  return kTexts[c];
}

void CPipePointTable::Build() {
  const int cases = static_cast<int>(Data::GetStaticsCaseNames(true, true).size());
  const std::vector<results::ResultPipe> pipes = oxfw::Data::Job.GetResultModel().pipes;
  for (std::size_t p = 0; p < pipes.size(); ++p)
    for (int c = 0; c < std::min(cases, kCaseFlags); ++c) {
      if (!IsCaseScanned(c)) continue;
      for (bool start : {true, false}) {
        const int point = start ? pipes[p].point1 : pipes[p].point2;
        SetLocation(point, static_cast<int>(p));
        if (scanBranch < 0) continue;
        double v[6];
        ReadPipeEnd(category >= 2, scanBranch, scanPosition, start, c, v);
        oxfw::HighTableEntry e;
        e.point = point;
        e.pipe = static_cast<int>(p);
        e.caseIndex = c;
        OfferValues(e, v);
      }
    }
}

void CPipePointTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.atStart ? "Initial" : "Final");
  SetCellText(grid, 3, row, l.labelText);
  SetCellText(grid, 4, row, l.caseName);
  FillValues(grid, row, 5);
}

}  // namespace oxfam
