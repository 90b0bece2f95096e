// The BS806-style families: the BS806 and BS7159 case-row windows and tables, the BS806
// occasional family (a stress family over the three parts of each combination) and the
// Appendix H window; the dialog of case rows and columns they share.
#include "oxel/families/bs806.hpp"

#include <algorithm>

#include "oxel/families/check_lists.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_manager.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
// Limit given to the occasional family's entries that have none; only its ratio entries use 1.0.
constexpr double kNone = 1e20;

// The twelve BS806 values: dialog name, heading lines (the third a unit with `unit`).
struct Bs806Column {
  const char* listName;
  const char* line1;
  const char* line2;
  // Selects the third heading line: the current moment or stress label, or the fixed text in line3
  // for Line3::Text.
  Line3 unit;
  // Used only with Line3::Text, hence empty for the moment and stress columns.
  const char* line3;
};
// Position k is at once the dialog entry, the grid column and the index into the getter's twelve
// values. Reordering the entries would put headings over the wrong numbers.
constexpr Bs806Column kBs806Columns[12] = {
    {"Angle/Mitre Number", "Angle/", "Mitre", Line3::Text, "Number"},
    {"In-Plane Moment", "In-plane", "Moment", Line3::Moment, ""},
    {"Out-Plane Moment", "Out-plane", "Moment", Line3::Moment, ""},
    {"Torsional Moment", "Torsional", "Moment", Line3::Moment, ""},
    {"Torsional Stress", "Torsional", "Stress", Line3::Stress, ""},
    {"Longitudinal Pressure Stress", "Longl", "P Stress", Line3::Stress, ""},
    {"Longitudinal Bending Stress", "Longl", "B Stress", Line3::Stress, ""},
    {"Transverse Pressure Stress", "Transverse", "P Stress", Line3::Stress, ""},
    {"Transverse Bending Stress", "Transverse", "B Stress", Line3::Stress, ""},
    {"Non-directional Bending Stress", "Non-dirl", "B Stress", Line3::Stress, ""},
    {"Combined Stress", "Combined", "Stress", Line3::Stress, ""},
    {"Stress Ratio", "", "Stress", Line3::Text, "Ratio"},
};

// The table's search fields: value s + 1 of the getter.
struct Bs806Field {
  const char* listText;
  const char* heading;
  Line3 unit;
};
// The angle is not searchable, so these start at the in-plane moment and sit one place before the
// matching column.
constexpr Bs806Field kBs806Fields[11] = {
    {"In-plane Moment", "In-plane Moment", Line3::Moment},
    {"Out-plane Moment", "Out-plane Moment", Line3::Moment},
    {"Torsional Moment", "Torsional Moment", Line3::Moment},
    {"Torsional Stress", "Torsional Stress", Line3::Stress},
    {"Longitudinal Pressure Stress", "Long P Stress", Line3::Stress},
    {"Longitudinal Bending Stress", "Long B Stress", Line3::Stress},
    {"Transverse Pressure Stress", "Trans P Stress", Line3::Stress},
    {"Transverse Bending Stress", "Trans B Stress", Line3::Stress},
    {"Non-directional Bending Stress", "Non-dirn B Stress", Line3::Stress},
    {"Combined Stress", "Combined Stress", Line3::Stress},
    {"Stress Ratio", "Stress", Line3::Text},
};

// Keeps the array order, because the dialog writes mark i back to column i.
std::vector<std::string> ColumnNames() {
  std::vector<std::string> names;
  for (const Bs806Column& c : kBs806Columns) names.push_back(c.listName);
  return names;
}

// Row j of the table: the loadcase's own name, then the two sectionalised rows.
std::string TableRowName(int j) {
  // With five loadcases, rows 0 to 4 give their names, row 5 gives SECT.MSR and row 6 gives
  // SECT.MHS; other rows give an empty text.
  const std::vector<std::string> names = Data::GetLoadcaseNames();
  const int n = static_cast<int>(names.size());
  if (j >= 0 && j < n) return names[static_cast<std::size_t>(j)];
  if (j == n) return "SECT.MSR";
  if (j == n + 1) return "SECT.MHS";
  return "";
}

CaseRowFamily MakeBS806() {
  CaseRowFamily f;
  f.key = "BS806";
  f.title = "BS806 Stress Results";
  f.designCode = results::kBS806;
  f.rows = &Data::GetBS806CaseNames;
  // Makes SetDefaultColumns deselect rows that are placeholders or flagged as occasional.
  f.defaultRowRules = true;
  // In-plane and out-plane moment, combined stress and stress ratio.
  f.defaultColumns = {1, 2, 10, 11};
  f.tableName = "BS806 Results";
  f.tableDialogTitle = "BS806 Stress High Table";
  f.tableCategory = "BS806 Results";
  // Makes the table dialog receive the enabled state of each row; without it no row is disabled
  // there.
  f.tableDisablesRows = true;
  // Acts earlier than the dialog: the table's constructor clears the flags of occasional cases, so
  // a table built without configuring skips them in its initial flags too.
  f.tableOccasionalOff = true;
  return f;
}

CaseRowFamily MakeBS7159() {
  CaseRowFamily f;
  f.key = "BS7159";
  f.title = "BS7159 Stress Results";
  f.designCode = results::kBS7159;
  // Rows are the plain loadcase names, so TableRowName never gets as far as its two sectionalised
  // names for this family.
  f.rows = &Data::GetLoadcaseNames;
  f.defaultColumns = {0, 1, 2, 10, 11};
  f.tableName = "BS7159 Results";
  f.tableDialogTitle = "BS7159 Stress High Table";
  f.tableCategory = "BS7159 Results";
  return f;
}

// The occasional getter's five values (angle, moment, pressure stress, stress, ratio) as slots.
void OccasionalSlots(int b, int s, bool firstEnd, int n, int part, double slots[kSlots]) {
  double r[5];
  // Filled first, so that a value the getter does not write shows as undefined and not as leftover
  // memory.
  std::fill(r, r + 5, results::kUndefined);
  oxfw::Data::Job.GetBS806Occasional(b, s, firstEnd, n, part, r);
  // Only these five slots are written; the others keep what the caller put there, so a column
  // added to this family must use one of the five.
  slots[kAngle] = r[0];
  slots[kMi] = r[1];
  slots[kSp] = r[2];
  slots[kSc] = r[3];
  slots[kRatio] = r[4];
}

StressFamily MakeBS806Occasional() {
  constexpr Line3 M = Line3::Moment, S = Line3::Stress, T = Line3::Text;
  StressFamily f;
  f.key = "BS8Occ";
  f.title = f.dialogTitle = "BS806 Occasional Results";
  f.designCode = results::kBS806;
  // A function that fills the slots takes the place of the getter used by the B31 families,
  // because this result arrives as five values in another order.
  f.slotGetter = &OccasionalSlots;
  f.needsCombinations = true;
  f.columns = {
      {"Angle/Mitre Number", "", "Angle/", T, "Mitre No", 0, kAngle, 0, kNone},
      {"Sustained Moment", "Sustained", "Moment", M, "", 0, kMi, 0, kNone},
      {"Sustained Pressure Stress", "Sustained", "P Stress", S, "", 0, kSp, 0, kNone},
      {"Sustained Stress", "Sustained", "Stress", S, "", 0, kSc, 0, kNone},
      {"Occasional Moment", "Occasional", "Moment", M, "", 1, kMi, 0, kNone},
      {"Occasional Pressure Stress", "Occasional", "P Stress", S, "", 1, kSp, 0, kNone},
      {"Occasional Stress", "Occasional", "Stress", S, "", 1, kSc, 0, kNone},
      {"Combined Moment", "Combined", "Moment", M, "", 2, kMi, 0, kNone},
      {"Combined Stress", "Combined", "Stress", S, "", 2, kSc, 0, kNone},
      {"Combined Stress Ratio", "Combined", "Stress", T, "Ratio", 2, kRatio, 3, 1.0},
  };
  // Combined stress and its ratio, the last two of the ten columns.
  f.defaultColumns = {8, 9};
  f.categories = {0, 1, 2};
  f.tableName = "BS806 Occasional";
  f.tableDialogTitle = "BS806 Occasional High Table";
  f.tableCategories = {"All Categories", "Sustained", "Occasional", "Sustained + Occasional"};
  f.searchFields = {
      {"Moment", kMi, "Moment", M, "", 0, kNone},
      {"Pressure Stress", kSp, "Pressure Stress", S, "", 0, kNone},
      {"Stress", kSc, "Stress", S, "", 0, kNone},
      {"Stress Ratio", kRatio, "Stress", T, "Ratio", 3, 1.0},
  };
  f.defaultSearchField = 3;
  // Entry 3 of tableCategories is sustained plus occasional, which is part 2 and the only part
  // with a ratio column. It goes with the default search field, Stress Ratio.
  f.defaultCategory = 3;
  f.titleEnding = [](int field, int) -> std::string {
    static constexpr const char* kEndings[4] = {"(All categories)", "(Sustained)", "(Occasional)",
                                                "(Sustained + Occasional)"};
    return field >= 0 && field < 4 ? kEndings[field] : "";
  };
  // Parts run from 0 to 2, one below the table's category entries; other numbers show as "Error".
  f.categoryText = [](int part, int) -> std::string {
    static constexpr const char* kTexts[3] = {"Sustained", "Occasional", "Sust + Occ"};
    return part >= 0 && part < 3 ? kTexts[part] : "Error";
  };
  return f;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The case-row dialog

std::vector<bool> Base806EnabledRows(const std::vector<std::string>& rows, bool occasionalRule) {
  std::vector<bool> enabled(rows.size(), true);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row beyond the end of the flag list counts as not occasional. With flags false, true and
    // rows A, B, %NULL%, the result is enabled, disabled, disabled.
    const bool occasional = occasionalRule && i < Data::Bs806CombinationCases.size() && Data::Bs806CombinationCases[i];
    enabled[i] = rows[i] != "%NULL%" && !occasional;
  }
  return enabled;
}

// Shows the rows and columns as two check lists and writes the marks back to the parameters. The
// parameters change only when the dialog returns true.
bool RunBase806Dialog(oxfw::CResParams& params, const std::vector<std::string>& rows,
                      const std::vector<std::string>& columnNames, bool occasionalRule) {
  std::vector<CheckList> lists(2);
  lists[0].caption = "Loadcases:";
  lists[0].items = rows;
  lists[0].enabled = Base806EnabledRows(rows, occasionalRule);
  // A disabled row opens unmarked even if it was selected before.
  for (std::size_t i = 0; i < rows.size(); ++i)
    lists[0].marks.push_back(lists[0].enabled[i] && params.IsCaseSelected(static_cast<int>(i)));
  lists[1].caption = "Columns:";
  lists[1].items = columnNames;
  for (std::size_t i = 0; i < columnNames.size(); ++i) lists[1].marks.push_back(params.IsColumnSelected(static_cast<int>(i)));
  if (!RunCheckListsDialog("BS806 Stress Results", lists)) return false;
  // Every row is written, so a disabled row ends up deselected whatever its earlier state.
  for (std::size_t i = 0; i < rows.size(); ++i)
    params.SetCaseSelected(static_cast<int>(i), lists[0].IsEnabled(i) && lists[0].IsMarked(i));
  for (std::size_t i = 0; i < columnNames.size(); ++i)
    params.SetColumnSelected(static_cast<int>(i), lists[1].IsMarked(i));
  return true;
}

// ---------------------------------------------------------------------------------------------
// BS806 and BS7159

void CCaseRowParams::SetDefaultColumns() {
  // The base class runs first, so that the deselection below has the last word.
  CResParams::SetDefaultColumns();
  if (!family_.defaultRowRules) return;
  const std::vector<std::string> rows = family_.rows();
  const std::vector<bool> enabled = Base806EnabledRows(rows, true);
  // Only ever switches rows off; the enabled ones keep the state the base class gave them.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!enabled[i]) SetCaseSelected(static_cast<int>(i), false);
}

bool CCaseRowParams::Configure() { return RunBase806Dialog(*this, family_.rows(), ColumnNames(), true); }

void CCaseRowParams::GetDefaultColumns(std::vector<int>& columns) {
  // Appends to the caller's list without clearing it.
  columns.insert(columns.end(), family_.defaultColumns.begin(), family_.defaultColumns.end());
}

void CCaseRowForm::GetColumnHeadings(std::vector<std::string>& headings) {
  for (const Bs806Column& c : kBs806Columns) {
    // The angle column becomes "Angle/\nMitre\nNumber", while a moment column ends with the
    // current moment label, so headings follow the units in use.
    const std::string third = c.unit == Line3::Moment ? momentLabel : c.unit == Line3::Stress ? stressLabel : c.line3;
    headings.push_back(std::string(c.line1) + "\n" + c.line2 + "\n" + third);
  }
}

void CCaseRowForm::GetColumnDecimals(std::vector<int>& decimals) {
  // Whole numbers for all twelve columns except the ratio, column 11, which the next line sets to
  // three decimals.
  decimals.assign(12, 0);
  decimals[11] = 3;
}

void CCaseRowForm::GetColumnLimits(std::vector<double>& limits) {
  // Changes only the ratio's limit and leaves the vector's length alone; the test prevents a write
  // past a shorter vector.
  if (limits.size() > 11) limits[11] = 1.0;
}

void CCaseRowForm::FillGrid() {
  // Grid rows count only shown cases, while j stays the case number for the getter. If cases 0 and
  // 2 are shown, case 2 lands in grid row 1.
  int shownRow = 0;
  for (int j = 0; j < GetRowCount(); ++j) {
    if (!IsRowShown(j)) continue;
    double v[12];
    oxfw::Data::Job.GetBS806Stresses(branch_, position_, atStart_, j, v);
    int shownCol = 0;
    // Columns are packed the same way, but k is still passed on beside the grid column. With the
    // defaults 1, 2, 10 and 11, the ratio is written to grid column 3 as column 11.
    for (int k = 0; k < 12; ++k)
      if (IsColumnShown(k)) SetCellValue(shownRow, shownCol++, k, v[k]);
    ++shownRow;
  }
}

bool CCaseRowResSet::IsAvailable() { return Data::HasCodeResults(family_.designCode); }

CCaseRowTable::CCaseRowTable(const CaseRowFamily& f) : family_(f) {
  caseFlags.fill(true);
  // Starts on the stress ratio, the last entry of kBs806Fields.
  searchField = 10;
  // Runs after the fill, so it only removes cases. The loop stops at the shorter of the two lists.
  if (f.tableOccasionalOff)
    for (std::size_t i = 0; i < Data::Bs806CombinationCases.size() && i < caseFlags.size(); ++i)
      caseFlags[i] = !Data::Bs806CombinationCases[i];
}

bool CCaseRowTable::IsAvailable() { return Data::HasCodeResults(family_.designCode); }

bool CCaseRowTable::Configure() {
  TableDialogSpec spec;
  spec.title = family_.tableDialogTitle;
  spec.categories = {family_.tableCategory};
  for (const Bs806Field& s : kBs806Fields) spec.searchFields.push_back(s.listText);
  spec.caseNames = family_.rows();
  // For a family without this rule caseEnabled is not filled here, and the loops over it have
  // nothing to clear.
  if (family_.tableDisablesRows) spec.caseEnabled = Base806EnabledRows(spec.caseNames, true);
  // Clears disabled rows before the dialog opens, so they do not appear ticked. These changes
  // remain even if the dialog is cancelled.
  for (std::size_t i = 0; i < spec.caseEnabled.size() && i < caseFlags.size(); ++i)
    if (!spec.caseEnabled[i]) caseFlags[i] = false;
  if (!RunTableDialog(*this, spec)) return false;
  // A disabled row cannot be ticked, whatever the dialog left.
  for (std::size_t i = 0; i < spec.caseEnabled.size() && i < caseFlags.size(); ++i)
    if (!spec.caseEnabled[i]) caseFlags[i] = false;
  return true;
}

void CCaseRowTable::Build() {
  // Keeps the index searchField + 1 within the twelve values and leaves the table without offers
  // when the field is out of range.
  if (searchField < 0 || searchField > 10) return;
  // The callback runs per pipe end and case. It takes branch and position from the table's scan
  // members, so it relies on those matching the end being visited.
  ScanPipeEnds(*this, static_cast<int>(family_.rows().size()), [&](int point, int pipe, int j, bool start) {
    double v[12];
    oxfw::Data::Job.GetBS806Stresses(scanBranch, scanPosition, start, j, v);
    oxfw::HighTableEntry entry;
    entry.point = point;
    entry.pipe = pipe;
    entry.caseIndex = j;
    // Skips the angle in value 0: field 0 reads the in-plane moment from v[1], and field 10 reads
    // the ratio from v[11].
    entry.value = v[searchField + 1];
    Offer(entry);
  });
}

void CCaseRowTable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  AddLocationColumns(columns);
  // FillRow writes the case name to column 4, so the location columns added before this must
  // number four.
  columns.push_back({"\nLoadcase", 80, 1});
  // An invalid field still gets a value column, which keeps the column count the same as for a
  // valid one.
  if (searchField < 0 || searchField > 10) {
    columns.push_back({"Error\n", 100, 0});
    return;
  }
  const Bs806Field& f = kBs806Fields[searchField];
  // The second line is the unit text for moments or stresses; the only field left over is the
  // ratio, which has no unit.
  const std::string second = f.unit == Line3::Moment ? unitTexts[4] : f.unit == Line3::Stress ? unitTexts[3] : "Ratio";
  columns.push_back({std::string(f.heading) + "\n" + second, 100, 0});
}

void CCaseRowTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.endText);
  SetCellText(grid, 3, row, l.labelText);
  // The stored entry holds only the case number; the name is looked up when the row is drawn.
  SetCellText(grid, 4, row, TableRowName(e.caseIndex));
  // Three decimals for the ratio, none for moments and stresses, as in the results grid.
  SetCellValue(grid, 5, row, e.value, searchField == 10 ? 3 : 0);
}

void RegisterCaseRowFamily(const CaseRowFamily& f, int resultType, int highTable) {
  // The factories keep a reference to the family, not a copy, so it must outlive the registration.
  // The families here are function statics and meet that.
  oxfw::RegisterResultType(resultType, [&f] { return std::make_unique<CCaseRowResSet>(f); });
  oxfw::RegisterHighTable(highTable, [&f] { return std::make_unique<CCaseRowTable>(f); });
}

// ---------------------------------------------------------------------------------------------
// Appendix H

namespace {
// Decides which cases take two rows. RowCases, GetRowNames and FillGrid all use it and must agree,
// or values would appear beside the wrong names.
bool IsSectionalised(const std::string& name) { return name == "SECT.MSR" || name == "SECT.MHS"; }
}  // namespace

bool CAppHParams::Configure() {
  // The occasional rule is off, so only %NULL% rows are disabled; the five names match the five
  // values of one side.
  return RunBase806Dialog(*this, Data::GetAppHCaseNames(), {"fp", "f1c", "f2c", "ftot", "Stress Ratio"}, false);
}

std::vector<int> CAppHResForm::RowCases() {
  std::vector<int> cases;
  const std::vector<std::string> names = Data::GetAppHCaseNames();
  // Adds the case number once per grid row. For cases A, SECT.MSR, B the result is 0, 1, 1, 2.
  for (std::size_t b = 0; b < names.size(); ++b) cases.insert(cases.end(), IsSectionalised(names[b]) ? 2 : 1, static_cast<int>(b));
  return cases;
}

void CAppHResForm::GetRowNames(std::vector<std::string>& names) {
  names.clear();
  for (const std::string& name : Data::GetAppHCaseNames()) {
    if (IsSectionalised(name)) {
      names.push_back(name + " (1)");
      names.push_back(name + " (2)");
    } else {
      names.push_back(name);
    }
  }
}

// Counts rows, not cases, since a sectionalised case adds two.
int CAppHResForm::GetRowCount() { return static_cast<int>(RowCases().size()); }

void CAppHResForm::GetColumnHeadings(std::vector<std::string>& headings) {
  headings = {"fp\n" + stressLabel, "f1c\n" + stressLabel, "f2c\n" + stressLabel, "ftot\n" + stressLabel, "Stress\nRatio"};
}

void CAppHResForm::GetColumnLimits(std::vector<double>& limits) {
  // Column 4 is the stress ratio, the only one limited here.
  if (limits.size() > 4) limits[4] = 1.0;
}

bool CAppHResForm::IsRowShown(int row) {
  const std::vector<int> cases = RowCases();
  // Rows are translated to cases before the selection is read, so both rows of a sectionalised
  // case appear or disappear together. Without an owner or parameters, no row is shown.
  return row >= 0 && row < static_cast<int>(cases.size()) && owner() && owner()->params() &&
         owner()->params()->IsCaseSelected(cases[static_cast<std::size_t>(row)]);
}

void CAppHResForm::FillGrid() {
  oxfw::GfxInterface& gfx = GetGfxInterface();
  const int label = gfx.FindLabelIndex(gfx.GetCurrentPoint());
  // Without a label at the current point, or without an entry for that label, nothing is written
  // to the grid.
  if (label < 0) return;
  const int entry = Data::FindAppHEntry(label);
  if (entry < 0) return;
  const std::vector<std::string> names = Data::GetAppHCaseNames();
  int shownRow = 0;
  // Side 0 is r[0] to r[4] and side 1 is r[5] to r[9], each ending in its ratio. Each call fills
  // one grid row and moves to the next.
  const auto writeSide = [&](const double r[12], int side) {
    int shownCol = 0;
    for (int k = 0; k < 5; ++k)
      if (IsColumnShown(k)) SetCellValue(shownRow, shownCol++, k, r[5 * side + k]);
    ++shownRow;
  };
  for (std::size_t b = 0; b < names.size(); ++b) {
    // Unselected cases do not advance shownRow, which matches the rows hidden by IsRowShown.
    if (!owner() || !owner()->params() || !owner()->params()->IsCaseSelected(static_cast<int>(b))) continue;
    // A case the entry cannot deliver leaves every value undefined, never an earlier case's.
    double r[12];
    std::fill(r, r + 12, results::kUndefined);
    Data::GetAppendixHResult(entry, static_cast<int>(b), r);
    if (IsSectionalised(names[b])) {
      // Both sides of a sectionalised case are shown, with their ratios replaced by the undefined
      // value.
      r[4] = r[9] = results::kUndefined;
      writeSide(r, 0);
      writeSide(r, 1);
    } else {
      // Other cases get one row, from the side with the larger ratio: 0.62 against 0.81 shows r[5]
      // to r[9]. Equal ratios, including two undefined ones, show side 0.
      writeSide(r, r[4] > r[9] ? 1 : 0);
    }
  }
}

bool CAppHResSet::IsAvailable() { return Data::HasAppHResults(); }

// ---------------------------------------------------------------------------------------------

const CaseRowFamily& BS806Family() {
  // Created on the first call; the factories registered below hold a reference to this one object.
  static const CaseRowFamily f = MakeBS806();
  return f;
}

const CaseRowFamily& BS7159Family() {
  static const CaseRowFamily f = MakeBS7159();
  return f;
}

const StressFamily& BS806OccasionalFamily() {
  static const StressFamily f = MakeBS806Occasional();
  return f;
}

// Result type first, then high table. Each number must be unique among the registrations of its
// kind.
void RegisterBS806() { RegisterCaseRowFamily(BS806Family(), 5, 7); }
void RegisterBS806Occasional() { RegisterStressFamily(BS806OccasionalFamily(), 6, 8); }
void RegisterBS7159() { RegisterCaseRowFamily(BS7159Family(), 7, 9); }
void RegisterAppendixH() {
  // Registers a result type only; Appendix H has no high table here.
  oxfw::RegisterResultType(16, [] { return std::make_unique<CAppHResSet>(); });
}

}  // namespace oxfam
