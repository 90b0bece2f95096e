// The stress-family pattern: the window, parameters, result type and ranked table that every
// code family with code combinations shares, driven by the family's description.
#include "oxel/families/stress_family.hpp"

#include <algorithm>
#include <utility>

#include "oxel/framework/data.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
StressDialog& StressHook() {
  static StressDialog d;
  return d;
}
// An unset extra test counts as passed. The window and the ranked table both ask here, so they are
// offered under the same conditions.
bool FamilyAvailable(const StressFamily& f) {
  return Data::HasCodeResults(f.designCode) && (!f.needsCombinations || f.Count() > 0) && (!f.available || f.available());
}
}  // namespace

void SetStressDialog(StressDialog dialog) { StressHook() = std::move(dialog); }

// Case marks follow the dialog's list, not the combination numbers; caseOf translates them. With
// caseOf {0, 2} and marks {true, false}, combination 2 is switched off and combination 1, which
// was not listed, keeps its state. Marks missing at the end of a list leave their items unchanged.
void ApplyStressSelection(oxfw::CStressParams& params, const StressDialogSpec& spec, const std::vector<bool>& caseMarks,
                          const std::vector<bool>& columnMarks, bool showFullDetails) {
  for (std::size_t i = 0; i < spec.caseOf.size() && i < caseMarks.size(); ++i) params.SetCaseSelected(spec.caseOf[i], caseMarks[i]);
  for (std::size_t n = 0; n < spec.columnNames.size() && n < columnMarks.size(); ++n)
    params.SetColumnSelected(static_cast<int>(n), columnMarks[n]);
  params.showFullDetails = showFullDetails;
}

// A family's own counter takes precedence over the job's combination count, and a negative count
// is treated as none.
int StressFamily::Count() const { return combinationCount ? std::max(combinationCount(), 0) : CombinationCount(); }

// c counts from 0, so the short label of combination 0 is "1". A full name past the end of the
// list comes back empty instead of reading outside it.
std::string StressFamily::Label(int c, bool full) const {
  if (combinationLabel) return combinationLabel(c, full);
  if (!full) return std::to_string(c + 1);
  const std::vector<std::string> names = Data::GetB31CombinationNames();
  return c >= 0 && c < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(c)] : "";
}

std::vector<std::string> StressFamily::Labels(bool full) const {
  // Taken as one list, which saves fetching all the names again for each label.
  if (!combinationLabel && full) return Data::GetB31CombinationNames();
  std::vector<std::string> labels;
  for (int c = 0; c < Count(); ++c) labels.push_back(Label(c, full));
  return labels;
}

// Zero while no job parameters are loaded.
int CombinationCount() { return Data::JobParameters ? std::max(Data::JobParameters->ncomb, 0) : 0; }

// Gives both kinds of getter one slot layout, which the window's columns and the table's search
// fields index. Slots the getter does not write stay undefined.
void ReadStressSlots(const StressFamily& f, int branch, int position, bool atStart, int combination, int category,
                     double slots[kSlots]) {
  if (f.slotGetter) {
    std::fill(slots, slots + kSlots, results::kUndefined);
    f.slotGetter(branch, position, atStart, combination, category, slots);
    return;
  }
  const auto undefined = static_cast<float>(results::kUndefined);
  float m[4] = {undefined, undefined, undefined, undefined};
  float s[9];
  std::fill(s, s + 9, undefined);
  (oxfw::Data::Job.*f.getter)(branch, position, atStart, combination, category, m, s);
  // This order defines the slot numbers: slot 0 comes from s[8], slots 1 to 3 are the moments in
  // reverse, and s[6] and m[3] are not passed on. Changing it would put values under the wrong
  // headings for every family read this way.
  const float values[kSlots] = {s[8], m[2], m[1], m[0], s[1], s[0], s[2], s[3], s[4], s[5], s[7]};
  for (int k = 0; k < kSlots; ++k) slots[k] = values[k];
}

bool CStressFamilyParams::Configure() {
  StressDialogSpec spec;
  spec.title = family_.Text(family_.dialogTitle);
  for (const StressColumn& c : family_.columns) spec.columnNames.push_back(family_.Text(c.listName));
  const std::vector<std::string> labels = family_.Labels(true);
  for (int c = 0; c < static_cast<int>(labels.size()); ++c) {
    // Skipped combinations make list positions and combination numbers differ, so caseOf records
    // the number beside each name. If only combinations 0 and 3 are listed, caseOf is {0, 3}.
    if (family_.listed && !family_.listed(c)) continue;
    spec.caseNames.push_back(labels[static_cast<std::size_t>(c)]);
    spec.caseOf.push_back(c);
  }
  return StressHook() ? StressHook()(*this, spec) : false;
}

// Appends to the list, so columns already in it stay.
void CStressFamilyParams::GetDefaultColumns(std::vector<int>& columns) {
  columns.insert(columns.end(), family_.defaultColumns.begin(), family_.defaultColumns.end());
}

// A form without an owner, or whose owner has other parameters, counts as showing details.
bool CStressFamilyForm::ShowsDetails() {
  const auto* p = owner() ? dynamic_cast<oxfw::CStressParams*>(owner()->params()) : nullptr;
  return !p || p->showFullDetails;
}

void CStressFamilyForm::GetRowNames(std::vector<std::string>& names) {
  names = family_.Labels(ShowsDetails());
}

void CStressFamilyForm::GetColumnHeadings(std::vector<std::string>& headings) {
  for (const StressColumn& c : family_.columns) {
    // The third line is taken from the form's current unit labels for moments and stresses; other
    // columns bring their own fixed text.
    const std::string third = c.unit == Line3::Moment ? momentLabel : c.unit == Line3::Stress ? stressLabel : c.line3;
    headings.push_back(family_.Text(std::string(c.line1) + "\n" + c.line2 + "\n" + third));
  }
}

void CStressFamilyForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals.clear();
  for (const StressColumn& c : family_.columns) decimals.push_back(c.decimals);
}

void CStressFamilyForm::GetColumnLimits(std::vector<double>& limits) {
  // A limit of 1e20 or more means none, and the entry already in the list is then left as it was.
  for (std::size_t k = 0; k < family_.columns.size() && k < limits.size(); ++k)
    if (family_.columns[k].limit < 1e20) limits[k] = family_.columns[k].limit;
}

// Number labels get a fixed width. Families with names of their own are measured once, a negative
// headerWidth_ meaning not measured yet, and the result is kept for later calls. Without a window
// each character counts as 7 pixels, so a 10-character name needs 70.
int CStressFamilyForm::GetRowHeaderWidth() {
  if (!ShowsDetails()) return 75;
  if (!family_.combinationLabel && !family_.headerNames) return ComputeRowHeaderWidth();
  if (headerWidth_ < 0) {
    headerWidth_ = 0;
    for (const std::string& name : family_.headerNames ? family_.headerNames() : family_.Labels(true))
      headerWidth_ = std::max(headerWidth_, Window() ? Window()->TextWidth(name) : 7 * static_cast<int>(name.size()));
  }
  return headerWidth_;
}

// Reads each category once per row and hands its slots to the columns of that category, so one row
// can combine several categories.
void CStressFamilyForm::FillGrid() {
  // On a branch the family does not cover, nothing is written to the grid.
  if (family_.showsBranch && !family_.showsBranch(branch_)) return;
  const std::size_t count = family_.columns.size();
  std::vector<double> values(count);
  int shownRow = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!IsRowShown(r)) continue;
    // Cleared for each row, otherwise a column whose category is not read would repeat the value
    // of the row before.
    std::fill(values.begin(), values.end(), results::kUndefined);
    for (int category : family_.categories) {
      double slots[kSlots];
      ReadStressSlots(family_, branch_, position_, atStart_, r, category, slots);
      for (std::size_t k = 0; k < count; ++k)
        if (family_.columns[k].category == category) values[k] = slots[family_.columns[k].slot];
    }
    // Hidden rows and columns take no grid position: r and k number the full set, while shownRow
    // and shownCol number what is on screen.
    int shownCol = 0;
    for (std::size_t k = 0; k < count; ++k)
      if (IsColumnShown(static_cast<int>(k))) SetCellValue(shownRow, shownCol++, static_cast<int>(k), values[k]);
    ++shownRow;
  }
}

bool CStressResSet::IsAvailable() { return FamilyAvailable(family_); }

CStressTable::CStressTable(const StressFamily& f) : family_(f) {
  caseFlags.fill(true);
  searchField = f.defaultSearchField;
  category = f.defaultCategory;
  showCombinationDetails = true;
}

bool CStressTable::IsAvailable() { return FamilyAvailable(family_); }

bool CStressTable::Configure() {
  TableDialogSpec spec;
  spec.title = family_.Text(family_.tableDialogTitle);
  for (const std::string& c : family_.tableCategories) spec.categories.push_back(family_.Text(c));
  for (const StressSearchField& s : family_.searchFields) spec.searchFields.push_back(family_.Text(s.listText));
  if (!family_.tableOption.empty()) {
    spec.options = {family_.tableOption};
    // The dialog gets a pointer to the table's own flag, so a change made through it acts on the
    // table directly.
    spec.option = &showCombinationDetails;
  }
  spec.caseNames = family_.Labels(!family_.numberedCombinations);
  return RunTableDialog(*this, spec);
}

std::string CStressTable::GetTitle() {
  return family_.titleEnding ? GetName() + ": " + family_.titleEnding(category, searchField) : GetName();
}

// Null when searchField is outside the family's list; callers must test for it before use.
const StressSearchField* CStressTable::Field() const {
  return searchField >= 0 && searchField < static_cast<int>(family_.searchFields.size())
             ? &family_.searchFields[static_cast<std::size_t>(searchField)]
             : nullptr;
}

double CStressTable::GetLimit() { return Field() ? Field()->limit : 1e20; }

// Offers one entry for each pipe end, combination and selected category, so the same end can rank
// several times. An invalid search field offers nothing.
void CStressTable::Build() {
  const StressSearchField* field = Field();
  if (!field) return;
  // The scan is capped at kCaseFlags combinations, even if the family has more.
  ScanPipeEnds(*this, std::min(family_.Count(), kCaseFlags), [&](int point, int pipe, int j, bool start) {
    for (std::size_t k = 0; k < family_.categories.size(); ++k) {
      // Category 0 takes them all; otherwise the choice counts from 1, so category 2 selects
      // categories[1].
      if (category != 0 && category != static_cast<int>(k) + 1) continue;
      double slots[kSlots];
      ReadStressSlots(family_, scanBranch, scanPosition, start, j, family_.categories[k], slots);
      // For families that ask for it, results with a ratio of practically zero are left out
      // whichever field is ranked.
      if (family_.rankOnlyWithRatio && slots[kRatio] < 1e-10) continue;
      oxfw::HighTableEntry entry;
      entry.point = point;
      entry.pipe = pipe;
      entry.caseIndex = j;
      // Keeps the getter's category, not the position in the list, since FillRow turns it into the
      // category text.
      entry.family1 = family_.categories[k];
      entry.value = slots[field->slot];
      Offer(entry);
    }
  });
}

// The order has to match FillRow: four location columns, the combination, the category if shown,
// then the value.
void CStressTable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  AddLocationColumns(columns);
  if (family_.numberedCombinations)
    columns.push_back({"\nComb", 60, 0});
  else if (!family_.combinationLabel && !family_.headerNames)
    AddCombinationColumn(columns);
  else
    columns.push_back({"\nComb", showCombinationDetails ? MeasureCaseNameWidth(family_.headerNames ? family_.headerNames() : family_.Labels(true)) : 60, 1});
  // FillRow tests the same condition; if the two differed, the value would fall under the wrong
  // heading.
  if (category == 0 && family_.categoryColumn) columns.push_back({family_.categoryHeading, family_.categoryWidth, 1});
  const StressSearchField* f = Field();
  if (!f) {
    columns.push_back({"Error\n", 100, 0});
    return;
  }
  // Moments and stresses show the current unit text; other fields show their own second line.
  const std::string second = f->unit == Line3::Moment ? unitTexts[4] : f->unit == Line3::Stress ? unitTexts[3] : f->line2;
  columns.push_back({family_.Text(std::string(f->heading)) + "\n" + second, family_.valueWidth, 0});
}

// The row number serves as both the index into the ranked entries and the grid row.
void CStressTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.endText);
  SetCellText(grid, 3, row, l.labelText);
  // A negative case index means no combination, so the cell is not written. Numbered families show
  // the number even with details switched on.
  if (e.caseIndex >= 0) SetCellText(grid, 4, row, family_.Label(e.caseIndex, showCombinationDetails && !family_.numberedCombinations));
  int column = 5;
  if (category == 0 && family_.categoryColumn) SetCellText(grid, column++, row, family_.categoryText(e.family1, searchField));
  const StressSearchField* f = Field();
  SetCellValue(grid, column, row, e.value, f ? f->decimals : 0);
}

// Both factories hold the family by reference and run later, so f must outlive the registrations;
// a temporary would leave them dangling.
void RegisterStressFamily(const StressFamily& f, int resultType, int highTable) {
  oxfw::RegisterResultType(resultType, [&f] { return std::make_unique<CStressResSet>(f); });
  oxfw::RegisterHighTable(highTable, [&f] { return std::make_unique<CStressTable>(f); });
}

}  // namespace oxfam
