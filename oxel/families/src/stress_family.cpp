// The stress-family pattern: the window, parameters, result type and ranked table that every
// code family with code combinations shares, driven by the family's description.
#include "oxel/families/stress_family.hpp"

#include <algorithm>
#include <utility>

#include "oxel/framework/data.hpp"
#include "oxel/results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
StressDialog& StressHook() {
  static StressDialog d;
  return d;
}
bool JobHasCode(int code) { return Data::JobParameters && Data::JobParameters->design_code == code; }
bool FamilyAvailable(const StressFamily& f) {
  return JobHasCode(f.designCode) && (!f.needsCombinations || CombinationCount() > 0);
}
}  // namespace

void SetStressDialog(StressDialog dialog) { StressHook() = std::move(dialog); }

int CombinationCount() { return Data::JobParameters ? std::max(Data::JobParameters->ncomb, 0) : 0; }

void ReadStressSlots(const StressFamily& f, int branch, int position, bool atStart, int combination, int category,
                     double slots[kSlots]) {
  if (f.slotGetter) {
    std::fill(slots, slots + kSlots, oxres::kUndefined);
    f.slotGetter(branch, position, atStart, combination, category, slots);
    return;
  }
  const auto undefined = static_cast<float>(oxres::kUndefined);
  float m[4] = {undefined, undefined, undefined, undefined};
  float s[9];
  std::fill(s, s + 9, undefined);
  f.getter(branch, position, atStart, combination, category, m, s);
  const float values[kSlots] = {s[8], m[2], m[1], m[0], s[1], s[0], s[2], s[3], s[4], s[5], s[7]};
  for (int k = 0; k < kSlots; ++k) slots[k] = values[k];
}

bool CStressFamilyParams::Configure() {
  std::vector<std::string> names;
  for (const StressColumn& c : family_.columns) names.push_back(c.listName);
  return StressHook() ? StressHook()(*this, family_.dialogTitle, names) : false;
}

void CStressFamilyParams::GetDefaultColumns(std::vector<int>& columns) {
  columns.insert(columns.end(), family_.defaultColumns.begin(), family_.defaultColumns.end());
}

bool CStressFamilyForm::ShowsDetails() {
  const auto* p = owner() ? dynamic_cast<oxfw::CStressParams*>(owner()->params()) : nullptr;
  return !p || p->showFullDetails;
}

void CStressFamilyForm::GetRowNames(std::vector<std::string>& names) {
  names = Data::GetB31CombinationNames();
  if (!ShowsDetails())
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::to_string(i + 1);
}

void CStressFamilyForm::GetColumnHeadings(std::vector<std::string>& headings) {
  for (const StressColumn& c : family_.columns) {
    const std::string third = c.unit == Line3::Moment ? momentLabel : c.unit == Line3::Stress ? stressLabel : c.line3;
    headings.push_back(std::string(c.line1) + "\n" + c.line2 + "\n" + third);
  }
}

void CStressFamilyForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals.clear();
  for (const StressColumn& c : family_.columns) decimals.push_back(c.decimals);
}

void CStressFamilyForm::GetColumnLimits(std::vector<double>& limits) {
  for (std::size_t k = 0; k < family_.columns.size() && k < limits.size(); ++k)
    if (family_.columns[k].limit < 1e20) limits[k] = family_.columns[k].limit;
}

int CStressFamilyForm::GetRowHeaderWidth() { return ShowsDetails() ? ComputeRowHeaderWidth() : 75; }

void CStressFamilyForm::FillGrid() {
  const std::size_t count = family_.columns.size();
  std::vector<double> values(count);
  int shownRow = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!IsRowShown(r)) continue;
    std::fill(values.begin(), values.end(), oxres::kUndefined);
    for (int category : family_.categories) {
      double slots[kSlots];
      ReadStressSlots(family_, branch_, position_, atStart_, r, category, slots);
      for (std::size_t k = 0; k < count; ++k)
        if (family_.columns[k].category == category) values[k] = slots[family_.columns[k].slot];
    }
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
  spec.title = family_.tableDialogTitle;
  spec.categories = family_.tableCategories;
  for (const StressSearchField& s : family_.searchFields) spec.searchFields.push_back(s.listText);
  if (!family_.tableOption.empty()) {
    spec.options = {family_.tableOption};
    spec.option = &showCombinationDetails;
  }
  if (family_.numberedCombinations)
    for (int c = 0; c < CombinationCount(); ++c) spec.caseNames.push_back(std::to_string(c + 1));
  else
    spec.caseNames = Data::GetB31CombinationNames();
  return RunTableDialog(*this, spec);
}

std::string CStressTable::GetTitle() { return GetName() + ": " + family_.titleEnding(category, searchField); }

const StressSearchField* CStressTable::Field() const {
  return searchField >= 0 && searchField < static_cast<int>(family_.searchFields.size())
             ? &family_.searchFields[static_cast<std::size_t>(searchField)]
             : nullptr;
}

double CStressTable::GetLimit() { return Field() ? Field()->limit : 1e20; }

void CStressTable::Build() {
  const StressSearchField* field = Field();
  if (!field) return;
  ScanPipeEnds(*this, std::min(CombinationCount(), kCaseFlags), [&](int point, int pipe, int j, bool start) {
    for (std::size_t k = 0; k < family_.categories.size(); ++k) {
      if (category != 0 && category != static_cast<int>(k) + 1) continue;
      double slots[kSlots];
      ReadStressSlots(family_, scanBranch, scanPosition, start, j, family_.categories[k], slots);
      if (family_.rankOnlyWithRatio && slots[kRatio] < 1e-10) continue;
      oxfw::HighTableEntry entry;
      entry.point = point;
      entry.pipe = pipe;
      entry.caseIndex = j;
      entry.family1 = family_.categories[k];
      entry.value = slots[field->slot];
      Offer(entry);
    }
  });
}

void CStressTable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  AddLocationColumns(columns);
  if (family_.numberedCombinations)
    columns.push_back({"\nComb", 60, 0});
  else
    AddCombinationColumn(columns);
  if (category == 0) columns.push_back({family_.categoryHeading, family_.categoryWidth, 1});
  const StressSearchField* f = Field();
  if (!f) {
    columns.push_back({"Error\n", 100, 0});
    return;
  }
  const std::string second = f->unit == Line3::Moment ? unitTexts[4] : f->unit == Line3::Stress ? unitTexts[3] : f->line2;
  columns.push_back({std::string(f->heading) + "\n" + second, 100, 0});
}

void CStressTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.endText);
  SetCellText(grid, 3, row, l.labelText);
  std::string comb = std::to_string(e.caseIndex + 1);
  if (showCombinationDetails && !family_.numberedCombinations) {
    const std::vector<std::string> names = Data::GetB31CombinationNames();
    comb = e.caseIndex >= 0 && e.caseIndex < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(e.caseIndex)] : "";
  }
  SetCellText(grid, 4, row, comb);
  int column = 5;
  if (category == 0) SetCellText(grid, column++, row, family_.categoryText(e.family1, searchField));
  const StressSearchField* f = Field();
  SetCellValue(grid, column, row, e.value, f ? f->decimals : 0);
}

void RegisterStressFamily(const StressFamily& f, int resultType, int highTable) {
  oxfw::RegisterResultType(resultType, [&f] { return std::make_unique<CStressResSet>(f); });
  oxfw::RegisterHighTable(highTable, [&f] { return std::make_unique<CStressTable>(f); });
}

}  // namespace oxfam
