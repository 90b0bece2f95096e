// What the three statics families share: the dialog hooks, the search fields and the ranked
// table's columns and insertion.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "results/results.hpp"
#include "talv/kinds.hpp"

namespace oxfam {

namespace {
// Built on the first call, so a dialog can be set while other source files are still initialising
// their own statics.
StaticsDialog& Dialog() {
  static StaticsDialog d;
  return d;
}
TableDialog& TableHook() {
  static TableDialog d;
  return d;
}
}  // namespace

void SetStaticsDialog(StaticsDialog dialog) { Dialog() = std::move(dialog); }
// With no dialog set the result is false, the same answer a dialog can give itself, so callers
// need no separate test for a missing hook.
bool RunStaticsDialog(oxfw::CResParams& params, const StaticsDialogSpec& spec) {
  return Dialog() ? Dialog()(params, spec) : false;
}
void SetTableDialog(TableDialog dialog) { TableHook() = std::move(dialog); }
bool RunTableDialog(oxfw::CHighTable& table, const TableDialogSpec& spec) {
  return TableHook() ? TableHook()(table, spec) : false;
}

// Visits pipe by pipe, then case by case, then end by end. Before each visit the table's scan
// fields describe the end being visited, so the callback may read them instead of looking the end
// up again.
void ScanPipeEnds(oxfw::CHighTable& table, int cases,
                  const std::function<void(int point, int pipe, int caseIndex, bool atStart)>& visit) {
  // An end's location is the same for every case: looked up once per pipe.
  struct Location {
    int branch = -1, position = -1, pipeType = 0;
    bool atStart = false;
    std::string label;
  };
  const auto& pipes = oxfw::Data::Job.GetResultModel().pipes;
  for (std::size_t e = 0; e < pipes.size(); ++e) {
    Location ends[2];
    // A bend is visited at point1 only; other pieces are visited at both ends.
    const bool bend = talv::is_bend(talv::piece_kind(pipes[e].type));
    for (int k = 0; k < (bend ? 1 : 2); ++k) {
      table.SetLocation(k == 0 ? pipes[e].point1 : pipes[e].point2, static_cast<int>(e));
      // SetLocation reports through the table's scan fields, so they are copied out before the
      // second end overwrites them.
      ends[k] = {table.scanBranch, table.scanPosition, table.scanPipeType, table.scanAtStart, table.scanLabel};
    }
    // With cases = 3, j runs 0, 1, 2. With cases = 0 it starts at -1 and stops before 0, which
    // gives one pass for results that have no cases; that pass skips the case filter below.
    for (int j = cases > 0 ? 0 : -1; j < std::max(cases, 0); ++j) {
      if (j >= 0 && !table.IsCaseScanned(j)) continue;
      for (int k = 0; k < (bend ? 1 : 2); ++k) {
        const Location& l = ends[k];
        if (l.branch < 0) continue;
        // Put back for each visit, because the lookups above left the fields at the pipe's last
        // end.
        table.scanBranch = l.branch;
        table.scanPosition = l.position;
        table.scanPipeType = l.pipeType;
        table.scanAtStart = l.atStart;
        table.scanLabel = l.label;
        visit(k == 0 ? pipes[e].point1 : pipes[e].point2, static_cast<int>(e), j, k == 0);
      }
    }
  }
}

// Field 0 is the resultant, so 3, 4 and 12 give 13. Fields 1 to 3 rank by signed component, and 4
// to 6 by size, where -8 ranks above 5.
double RankedValue(int searchField, double a, double b, double c) {
  switch (searchField) {
    case 0: return std::sqrt(a * a + b * b + c * c);
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return std::fabs(a);
    case 5: return std::fabs(b);
    case 6: return std::fabs(c);
    default: return -9999999.0;
  }
}

CStaticsTable::CStaticsTable() { caseFlags.fill(true); }

bool CStaticsTable::Configure() {
  TableDialogSpec spec;
  spec.title = DialogTitle();
  for (int c = 0; c < 4; ++c) spec.categories.push_back(CategoryText(c));
  spec.searchFields.assign(std::begin(kSearchFields), std::end(kSearchFields));
  spec.options = {"Show Components"};
  spec.caseNames = oxfw::Data::GetStaticsCaseNames(true, NamesExtremesByQuantity());
  spec.option = &showComponents;
  return RunTableDialog(*this, spec);
}

std::string CStaticsTable::GetTitle() {
  const char* word = category >= 0 && category <= 3 ? CategoryWord(category) : "";
  return GetName() + ": " + word;
}

// Must agree with the columns GetColumnHeadings adds: a per-end table showing components has 5 + 4
// = 9, and a plain table by label has 2 + 1 = 3.
int CStaticsTable::GetColumnCount() {
  const int location = PerPipeEnd() ? 5 : 2;
  return location + (searchField == 0 && showComponents ? 4 : 1);
}

void CStaticsTable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  if (PerPipeEnd())
    AddLocationColumns(columns);
  else
    columns.push_back({"\nLabel", 80, 1});
  columns.push_back({"\nLoadcase", 80, 1});
  if (searchField == 0 && showComponents)
    for (const char* axis : {"\nX", "\nY", "\nZ"}) columns.push_back({axis, 70, 0});
  // Units: length, angle, force, moment by category.
  static constexpr int kUnit[4] = {0, 1, 2, 4};
  // Category 3 takes unit text 4, not 3, because text 3 is the stress unit.
  const std::string unit = category >= 0 && category <= 3 ? unitTexts[static_cast<std::size_t>(kUnit[category])] : "";
  const std::string field = searchField >= 0 && searchField <= 6 ? kSearchFields[searchField] : "Error";
  columns.push_back({field + "\n" + unit, 100, 0});
}

// v holds two triples: categories 1 and 3 read v[3] to v[5], the others v[0] to v[2]. A single
// missing component drops the whole entry, so no resultant is formed from part of a triple.
void CStaticsTable::OfferValues(oxfw::HighTableEntry e, const double v[6]) {
  const int o = category == 1 || category == 3 ? 3 : 0;
  for (int k = o; k < o + 3; ++k)
    if (results::IsUndefined(v[k]) || v[k] == oxfw::kDynamicNotFound) return;
  e.value = RankedValue(searchField, v[o], v[o + 1], v[o + 2]);
  if (searchField < 0 || searchField > 6) return;
  // The same condition guards the reading in FillValues, so components are stored exactly when
  // they will be shown.
  if (searchField == 0 && showComponents) {
    e.real1 = v[o];
    e.real2 = v[o + 1];
    e.real3 = v[o + 2];
  }
  Offer(e);
}

// The column passed in is the first one after the location and loadcase; with components the
// ranked value lands three columns further on.
void CStaticsTable::FillValues(uilib::GridModel& grid, int row, int column) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  if (searchField == 0 && showComponents)
    for (double x : {e.real1, e.real2, e.real3}) SetCellValue(grid, column++, row, x, Decimals());
  SetCellValue(grid, column, row, e.value, Decimals());
}

// j counts all columns and shownCol only the visible ones. With column 1 hidden, values[2] goes to
// shown column 1 but is still passed with its own number 2.
void WriteStaticsRow(oxfw::CResForm& form, int shownRow, const double* values, int count) {
  int shownCol = 0;
  for (int j = 0; j < count; ++j) {
    if (!form.IsColumnShown(j)) continue;
    // A value that was not found leaves its cell alone, yet the shown column still advances, so
    // later values stay under their headings.
    if (values[j] != oxfw::kDynamicNotFound) form.SetCellValue(shownRow, shownCol, j, values[j]);
    ++shownCol;
  }
}

}  // namespace oxfam
