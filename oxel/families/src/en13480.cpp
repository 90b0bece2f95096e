// The EN 13480 family: the per-equation window and its dialog of three check lists, the ranked
// table (the stress-family table with equations for categories) and the three stress ranges.
#include "oxel/families/en13480.hpp"

#include <algorithm>

#include "oxel/families/check_lists.hpp"
#include "oxel/families/ranging.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/result_manager.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

// Shows pipe stresses of six equations for each load combination in a window and a ranked table,
// and describes the thermal ranges for the shared ranging code. Rows and saved cases share one
// numbering, combination times six plus equation, which the parameters split into one flag per
// equation and one per combination. The dialog writes these flags through Apply, and Load rebuilds
// them from the saved cases. The window then asks IsRowShown about each row before writing it, so
// a row needs both flags and a usable stress ratio. Both family descriptions are built once and
// handed to the framework at registration.
const char* const kEquationListTexts[kEquations] = {"1: Sustained", "2: Sust + Occasional", "3: Thermal + Alt Dyn",
                                                    "4: Sust + Th + Alt Dyn", "5: Creep", "6: Support Movement"};
const char* const kEquationShortNames[kEquations] = {"SUSTAINED", "SUST+OCC", "THERM/ALT",
                                                     "SUS+TH/ALT", "CREEP", "SUPPORT MV"};

namespace {
// Stands for no limit; the ratio's limit of 1.0 is the real one among these descriptions.
constexpr double kNone = 1e20;
constexpr Line3 M = Line3::Moment, S = Line3::Stress, T = Line3::Text;

// The window's value columns 1 to 10: list name, heading lines, output slot, decimals, limit.
struct WindowColumn {
  const char* listName;
  const char* line1;
  const char* line2;
  // Moment and Stress take the third heading line from the form's current unit labels; only Text
  // uses line3.
  Line3 unit;
  const char* line3;
  StressSlot slot;
  int decimals;
  double limit;
};
// Entry k - 1 describes window column k, because column 0 holds the equation text. The ratio must
// stay last, since GetColumnLimits sets its limit at index 10.
constexpr WindowColumn kWindowColumns[10] = {
    {"Angle/Mitre Number", "Angle/", "Mitre", T, "Number", kAngle, 0, kNone},
    {"In-Plane Moment", "In-plane", "Moment", M, "", kMi, 0, kNone},
    {"Out-Plane Moment", "Out-plane", "Moment", M, "", kMo, 0, kNone},
    {"Torsional Moment", "Torsional", "Moment", M, "", kMt, 0, kNone},
    {"Pressure Stress", "Pressure", "Stress", S, "", kSp, 0, kNone},
    {"Direct Stress", "Direct", "Stress", S, "", kSa, 0, kNone},
    {"Bending Stress", "Bending", "Stress", S, "", kSb, 0, kNone},
    {"Torsional Stress", "Torsional", "Stress", S, "", kSt, 0, kNone},
    {"Total Stress", "Total", "Stress", S, "", kSc, 0, kNone},
    {"Stress Ratio", "", "Stress", T, "Ratio", kRatio, 3, 1.0},
};

int Combinations() { return CombinationCount(); }

StressFamily Make13480() {
  StressFamily f;
  f.key = "BS13480";
  f.title = f.dialogTitle = "BS EN 13480 Stress Results";
  f.designCode = results::kEN13480;
  f.getter = &results::ResultsJob::Get13480Stresses;
  f.categories = {0, 1, 2, 3, 4, 5};
  f.tableName = "BS EN 13480 Results";
  f.tableDialogTitle = "BS EN 13480 Stress High Table";
  f.tableCategories = {"All stress equations", "Sigma 1: SUSTAINED",    "Sigma 2: SUS + OCC",
                       "Sigma 3: THERMAL/ALT", "Sigma 4: SUS + TH/ALT", "Sigma 5: CREEP",
                       "Sigma 6: SUPPORT MVMT"};
  f.searchFields = {
      {"In-plane Moment", kMi, "In-plane Moment", M, "", 0, kNone},
      {"Out-plane Moment", kMo, "Out-plane Moment", M, "", 0, kNone},
      {"Torsional Moment", kMt, "Torsional Moment", M, "", 0, kNone},
      {"Pressure Stress", kSp, "Pressure Stress", S, "", 0, kNone},
      {"Direct Stress", kSa, "Direct Stress", S, "", 0, kNone},
      {"Bending Stress", kSb, "Bending Stress", S, "", 0, kNone},
      {"Torsional Stress", kSt, "Torsional Stress", S, "", 0, kNone},
      {"Total Stress", kSc, "Total Stress", S, "", 0, kNone},
      {"Stress Ratio", kRatio, "Stress", T, "Ratio", 3, 1.0},
  };
  // Counted from zero, so 8 is the ninth field, Stress Ratio.
  f.defaultSearchField = 8;
  // The index here follows tableCategories, where 0 means all equations and sigma 1 is 1. In
  // categoryText below 0 is already sigma 1, so the two text arrays are offset by one.
  f.titleEnding = [](int field, int) -> std::string {
    static constexpr const char* kEndings[7] = {"(All equations)", "(Sustained)", "(Sus + Occ)",  "(Thermal/Alt)",
                                                "(Sus + Th/Alt)",  "(Creep)",     "(Support Mvmt)"};
    return field >= 0 && field < 7 ? kEndings[field] : "";
  };
  f.categoryText = [](int equation, int) -> std::string {
    static constexpr const char* kTexts[6] = {"Sustained",    "Sus + Occ", "Thermal/Alt",
                                              "Sus + Th/Alt", "Creep",     "Support Mvmt"};
    return equation >= 0 && equation < 6 ? kTexts[equation] : "Error";
  };
  f.tableOption.clear();
  f.numberedCombinations = true;
  f.categoryHeading = "\nEquation";
  f.rankOnlyWithRatio = true;
  return f;
}

RangingFamily Make13480Ranging() {
  RangingFamily f;
  f.key = "13480Ranging";
  f.title = "BS EN 13480 Stress Ranging";
  f.designCode = results::kEN13480;
  f.loadcaseHeading = "\n\nComb";
  f.cornerText = "\nSigma:\nAnalysis";
  f.columns = ThreeMomentRangeColumns();
  // Columns 0 and 1 are the two combinations of the range and 2 to 7 the six value columns, so all
  // eight start selected.
  f.defaultColumns = {0, 1, 2, 3, 4, 5, 6, 7};
  f.tableName = "BS EN 13480 Stress Ranging";
  f.tableDialogTitle = "BS EN 13480 Ranging High Table";
  f.searchFields = ThreeMomentRangeSearchFields("Torsional Moment");
  f.defaultSearchField = 4;
  // The three record lists run in parallel: entry i names record i in the window, in the dialog
  // and in the ranked table. In the dialog allRecords comes first, which makes record i category i
  // + 1. Add or reorder records in all three together.
  f.recordNames = {"3: TH/ALT", "4: SUS+TH/ALT", "5: CREEP"};
  f.allRecords = "All thermal stress ranging";
  f.recordCategories = {"Sigma 3: THERMAL/ALTDYN", "Sigma 4: SUS + TH/ALTDYN", "Sigma 5: CREEP"};
  f.recordTexts = {"3: THERM/ALT", "4: SUS + TH/ALT", "5: CREEP"};
  return f;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// C13480Params

C13480Params::C13480Params() {
  // Everything starts selected, and Load keeps this state when no saved case is selected.
  equation.fill(true);
  combination.fill(true);
}

// Offers the current flags as check lists and stores the answer through Apply. The lists are
// local, so a cancelled dialog, or none installed, returns false and leaves the parameters as they
// were.
bool C13480Params::Configure() {
  const int n = Combinations();
  std::vector<CheckList> lists(3);
  lists[0].caption = "Combinations:";
  for (int c = 0; c < n; ++c) {
    lists[0].items.push_back("Combination " + std::to_string(c + 1));
    // The bound is tested before the array is read; a combination beyond kEquationCombinations has
    // no flag and is offered unmarked.
    lists[0].marks.push_back(c < kEquationCombinations && combination[static_cast<std::size_t>(c)]);
  }
  lists[1].caption = "Columns:";
  for (int i = 0; i < 10; ++i) {
    lists[1].items.push_back(kWindowColumns[i].listName);
    lists[1].marks.push_back(IsColumnSelected(i + 1));
  }
  lists[2].caption = "Equations (sigma):";
  for (int e = 0; e < kEquations; ++e) {
    lists[2].items.push_back(kEquationListTexts[e]);
    lists[2].marks.push_back(equation[static_cast<std::size_t>(e)]);
  }
  if (!RunCheckListsDialog("BS EN 13480 Stress Results", lists)) return false;
  // The dialog shows combinations, columns, equations, while Apply takes equations, combinations,
  // columns, hence the indexes 2, 0, 1.
  Apply(lists[2].marks, lists[0].marks, lists[1].marks);
  return true;
}

void C13480Params::Apply(const std::vector<bool>& equations, const std::vector<bool>& combinations,
                         const std::vector<bool>& columns) {
  // A list shorter than expected counts as unmarked from its end on.
  const auto marked = [](const std::vector<bool>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) && v[static_cast<std::size_t>(i)]; };
  for (int e = 0; e < kEquations; ++e) equation[static_cast<std::size_t>(e)] = marked(equations, e);
  const int n = Combinations();
  for (int c = 0; c < std::min(n, kEquationCombinations); ++c) combination[static_cast<std::size_t>(c)] = marked(combinations, c);
  // The saved case is marked only when its equation and its combination both are. Row 8, for
  // example, is equation index 8 % 6 = 2 and combination index 8 / 6 = 1, that is sigma 3 of
  // combination 2.
  for (int r = 0; r < kEquations * n; ++r) SetCaseSelected(r, marked(equations, r % kEquations) && marked(combinations, r / kEquations));
  // Columns beyond the end of the list keep their present selection.
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) SetColumnSelected(i + 1, columns[static_cast<std::size_t>(i)]);
}

// Answers from the two flag arrays and not from the base class's case flags, so Apply and Load
// must keep both in step.
bool C13480Params::IsCaseSelected(int n) {
  return n >= 0 && n < kCases && equation[static_cast<std::size_t>(n % kEquations)] &&
         combination[static_cast<std::size_t>(n / kEquations)];
}

void C13480Params::Load(oxfw::CConfigFile& f, const std::string& group) {
  CResParams::Load(f, group);
  const int rows = std::min(kEquations * Combinations(), kCases);
  bool any = false;
  // The base version is named explicitly: the class's own IsCaseSelected would read the arrays
  // that are about to be rebuilt.
  for (int r = 0; r < rows && !any; ++r) any = CResParams::IsCaseSelected(r);
  if (!any) return;
  equation.fill(false);
  combination.fill(false);
  // An equation or combination is on if any of its rows was saved. Saved rows 0 and 7 switch on
  // equations 1 and 2 and combinations 1 and 2, which selects rows 0, 1, 6 and 7. Apply saves full
  // products of the two lists, and those come back unchanged.
  for (int r = 0; r < rows; ++r)
    if (CResParams::IsCaseSelected(r)) {
      equation[static_cast<std::size_t>(r % kEquations)] = true;
      combination[static_cast<std::size_t>(r / kEquations)] = true;
    }
}

// ---------------------------------------------------------------------------------------------
// C13480ResForm

void C13480ResForm::GetRowNames(std::vector<std::string>& names) {
  names.clear();
  // Each combination number is repeated six times, so the name of row r is r / 6 + 1; the equation
  // is written into column 0 by WriteRows.
  for (int c = 0; c < Combinations(); ++c) names.insert(names.end(), kEquations, std::to_string(c + 1));
}

void C13480ResForm::GetColumnHeadings(std::vector<std::string>& headings) {
  headings = {"\nSigma:\nEquation"};
  for (const WindowColumn& c : kWindowColumns) {
    const std::string third = c.unit == Line3::Moment ? momentLabel : c.unit == Line3::Stress ? stressLabel : c.line3;
    headings.push_back(std::string(c.line1) + "\n" + c.line2 + "\n" + third);
  }
}

void C13480ResForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals = {0};
  for (const WindowColumn& c : kWindowColumns) decimals.push_back(c.decimals);
}

void C13480ResForm::GetColumnWidths(std::vector<int>& widths) {
  widths = {100};
  widths.resize(11, 66);
}

void C13480ResForm::GetColumnFlags(std::vector<int>& flags) {
  flags = {1};
  flags.resize(11, 0);
}

void C13480ResForm::GetColumnLimits(std::vector<double>& limits) {
  // Index 10 is the stress ratio; the size test protects against a shorter list.
  if (limits.size() > 10) limits[10] = 1.0;
}

// Hides rows that are not selected, and also rows whose ratio is undefined or practically zero.
// The stresses are read here just for the ratio, and WriteRows reads them again for the cells.
bool C13480ResForm::IsRowShown(int row) {
  if (!owner() || !owner()->params() || !owner()->params()->IsCaseSelected(row)) return false;
  double slots[kSlots];
  ReadStressSlots(EN13480Family(), branch_, position_, atStart_, row / kEquations, row % kEquations, slots);
  return !oxfw::IsUndefinedValue(slots[kRatio]) && slots[kRatio] >= 1e-10;
}

void C13480ResForm::Configure() {
  // The scope object is a named local so that it lasts until the base call returns.
  oxfw::OneMessageScope oneMessage;
  CResForm::Configure();
}

bool C13480ResForm::OnInitDialog() {
  oxfw::OneMessageScope oneMessage;
  return CResForm::OnInitDialog();
}

void C13480ResForm::FillGrid() {
  BuildGrid();
  WriteRows();
}

// Packs the shown rows and columns together, so grid positions differ from logical ones. If row 0
// is hidden, row 1 goes to grid row 0; with only columns 1 and 3 shown, column 3 goes to grid
// column 2 but still takes its value from kWindowColumns[2].
void C13480ResForm::WriteRows() {
  int shownRow = 0;
  for (int r = 0; r < GetRowCount(); ++r) {
    if (!IsRowShown(r)) continue;
    const int e = r % kEquations;
    Grid().SetCellText(0, shownRow, std::to_string(e + 1) + ": " + kEquationShortNames[e], false);
    double slots[kSlots];
    ReadStressSlots(EN13480Family(), branch_, position_, atStart_, r / kEquations, e, slots);
    int shownCol = 1;
    for (int k = 1; k <= 10; ++k)
      if (IsColumnShown(k)) SetCellValue(shownRow, shownCol++, k, slots[kWindowColumns[k - 1].slot]);
    ++shownRow;
  }
}

bool C13480ResSet::IsAvailable() {
  return Data::HasCodeResults(results::kEN13480);
}

const StressFamily& EN13480Family() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const StressFamily f = Make13480();
  return f;
}

const RangingFamily& EN13480RangingFamily() {
  static const RangingFamily f = Make13480Ranging();
  return f;
}

void RegisterEN13480() {
  oxfw::RegisterResultType(11, [] { return std::make_unique<C13480ResSet>(); });
  oxfw::RegisterHighTable(15, [] { return std::make_unique<CStressTable>(EN13480Family()); });
  // The factories made there keep a reference to the family, which the static object behind
  // EN13480RangingFamily outlives.
  RegisterRangingFamily(EN13480RangingFamily(), 14, 14);
}

}  // namespace oxfam
