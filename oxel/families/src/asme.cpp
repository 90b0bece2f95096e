// The ASME III families. Class 2/3 and Equation 9 are stress families over their own
// combinations; the Class 2/3 ranges read the two ranges of a pipe end into one record; level
// A/B rows are pair ranks whose load sets differ from pipe end to pipe end.
#include "oxel/families/asme.hpp"

#include <algorithm>
#include <array>

#include "oxel/families/check_lists.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/result_manager.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
constexpr double kNone = 1e20;
// Short names for the tables below: with M or S the third heading line is the moment or stress
// unit label, with T it is the entry's own text.
constexpr Line3 M = Line3::Moment, S = Line3::Stress, T = Line3::Text;

bool IsAsme() { return Data::HasCodeResults(results::kASME3); }

// An index outside the job's branches gives class 0, so IsClass23 and IsClass1 both answer false
// for it and callers need no range test of their own.
int BranchClass(int branch) {
  const auto& branches = oxfw::Data::Job.GetResultModel().branches;
  return branch >= 0 && branch < static_cast<int>(branches.size()) ? branches[static_cast<std::size_t>(branch)].pclass : 0;
}
bool IsClass23(int branch) { return BranchClass(branch) == 2 || BranchClass(branch) == 3; }
bool IsClass1(int branch) { return BranchClass(branch) == 1; }

// The search goes on behind the inserted text, so a replacement that itself contains `from` is not
// replaced again. `from` must not be empty: an empty text is found at every position and the loop
// would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// ---- Class 2/3

// Entry categories 0 to 4 (sustained, occasional, sustained + occasional, thermal, sustained +
// thermal) read the getter's categories 0, 1, 1, 2, 3; the occasional category gives only its
// moment, the two combined ones only their stress and ratio.
void Class2Slots(int b, int s, bool firstEnd, int n, int k, double slots[kSlots]) {
  // Entry categories 1 and 2 read the same getter category and differ in what they keep: k = 1
  // stores the moment from r[1], k = 2 the stress and ratio from r[2] and r[3].
  static constexpr int kGetterCategory[5] = {0, 1, 1, 2, 3};
  if (k < 0 || k > 4) return;
  double r[4];
  // A getter that writes nothing then leaves undefined values rather than stray numbers in the
  // slots.
  std::fill(r, r + 4, results::kUndefined);
  oxfw::Data::Job.GetClass2Stresses(b, s, firstEnd, n, kGetterCategory[k], r);
  slots[kAngle] = r[0];
  // Slots passed over here keep what the caller put in them, so a combined category shows no
  // moment and the occasional one no stress.
  if (k != 2 && k != 4) slots[kMi] = r[1];
  if (k != 1) {
    slots[kSc] = r[2];
    slots[kRatio] = r[3];
  }
}

StressFamily MakeClass2() {
  StressFamily f;
  f.key = "Class2";
  f.title = f.dialogTitle = "ASME III Class 2/3 Stress Results";
  f.designCode = results::kASME3;
  f.slotGetter = &Class2Slots;
  f.needsCombinations = true;
  // The family object is built once, so whatever depends on the open job is given as a function
  // and read again at each call.
  f.combinationCount = [] { return Data::AsmeBlock.combinations; };
  f.combinationLabel = [](int c, bool full) -> std::string {
    // Combinations are counted from 0 inside and shown from 1. An index without a name gives an
    // empty label instead of reading past the list.
    if (!full) return std::to_string(c + 1);
    const std::vector<std::string> names = Data::GetClass2CombinationNames();
    return c >= 0 && c < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(c)] : "";
  };
  f.headerNames = &Data::GetClass2CombinationNames;
  f.showsBranch = &IsClass23;
  // The number after the third heading text is the entry category that Class2Slots takes as k.
  // Column 4 uses 1 for the occasional moment, column 5 uses 2 for the combined stress, though
  // both come from one getter category.
  f.columns = {
      {"Angle / Mitre Number", "", "Angle /", T, "Mitre No", 0, kAngle, 0, kNone},
      {"Sustained Moment", "Sustained", "Moment", M, "", 0, kMi, 0, kNone},
      {"Sustained Total Stress", "Sustained", "Stress", S, "", 0, kSc, 0, kNone},
      {"Sustained Total Ratio", "Sustained", "Stress", T, "Ratio", 0, kRatio, 3, 1.0},
      {"Occasional Moment", "Occasional", "Moment", M, "", 1, kMi, 0, kNone},
      {"Sustained + Occasional Stress", "Sus+Occ", "Stress", S, "", 2, kSc, 0, kNone},
      {"Sustained + Occasional Stress Ratio", "Sus+Occ", "Stress", T, "Ratio", 2, kRatio, 3, 1.0},
      {"Thermal Moment", "Thermal", "Moment", M, "", 3, kMi, 0, kNone},
      {"Thermal Total Stress", "Thermal", "Stress", S, "", 3, kSc, 0, kNone},
      {"Thermal Stress Ratio", "Thermal", "Stress", T, "Ratio", 3, kRatio, 3, 1.0},
      {"Sustained + Thermal Total Stress", "Sus+Th", "Stress", S, "", 4, kSc, 0, kNone},
      {"Sustained + Thermal Stress Ratio", "Sus+Th", "Stress", T, "Ratio", 4, kRatio, 3, 1.0},
  };
  // The stresses and ratios; the angle and the three moments start hidden.
  f.defaultColumns = {2, 3, 5, 6, 8, 9, 10, 11};
  f.categories = {0, 1, 2, 3, 4};
  f.tableName = "ASME III Class 2/3 Results";
  f.tableDialogTitle = "ASME III Class 2/3 Stress High Table";
  f.tableCategories = {"All Categories", "Sustained", "Occasional", "Sustained + Occasional", "Thermal",
                       "Sustained + Thermal"};
  f.searchFields = {
      {"Moment", kMi, "Moment", M, "", 0, kNone},
      {"Stress", kSc, "Stress", S, "", 0, kNone},
      {"Stress Ratio", kRatio, "Stress", T, "Ratio", 3, 1.0},
  };
  f.defaultSearchField = 2;
  // This takes the table's category field, which is one higher than the entry category because 0
  // stands for all: field 3 is sustained + occasional, while categoryText below gets 2 for the
  // same thing.
  f.titleEnding = [](int field, int) -> std::string {
    static constexpr const char* kEndings[6] = {"(All categories)", "(Sustained)", "(Occasional)",
                                                "(Sustained + Occasional)", "(Thermal)", "(Sustained + Thermal)"};
    return field >= 0 && field < 6 ? kEndings[field] : "";
  };
  f.categoryText = [](int k, int) -> std::string {
    static constexpr const char* kTexts[5] = {"Sustained", "Occasional", "Sust + Occ", "Thermal", "Sust + Th"};
    return k >= 0 && k < 5 ? kTexts[k] : "Error";
  };
  return f;
}

// ---- Class 2/3 ranging: words 0 to 5 of the record are the thermal range's angle, moment,
// stress range and ratio, then the thermal plus sustained range's stress range and ratio; the two
// states are those of the thermal plus sustained range.
constexpr RangeWord Word(int n) { return static_cast<RangeWord>(n); }

// Calls the range getter twice, without and with the sustained part, and merges the results. From
// the second call come the stress range, the ratio and the states; its angle and moment are
// dropped. The answer is false only when both calls answer false.
bool ReadClass2Ranges(int b, int s, bool atStart, RangeRecord& r) {
  double thermal[10], both[10];
  const bool one = oxfw::Data::Job.GetClass23StressRange(b, s, atStart, false, thermal);
  const bool two = oxfw::Data::Job.GetClass23StressRange(b, s, atStart, true, both);
  if (!one && !two) return false;
  // The position in this list is the word number that the columns and search fields of
  // MakeClass2Ranging use, so both[2] becomes Word(4) and both[3] Word(5). A change of order here
  // must be made there too.
  const double values[6] = {thermal[0], thermal[1], thermal[2], thermal[3], both[2], both[3]};
  std::copy(values, values + 6, r.values);
  // The getter hands whole numbers back as doubles. The undefined marker is tested before the cast
  // and becomes -1, the value RangeRecord uses for no state.
  const auto state = [](double v) { return results::IsUndefined(v) ? -1 : static_cast<int>(v); };
  r.hot[0] = state(both[6]);
  r.hot[1] = state(both[7]);
  r.comb[0] = state(both[8]);
  r.comb[1] = state(both[9]);
  return true;
}

// The record names stay empty, so PerRecord() is false: the window has one row and the table shows
// the two loadcases in columns of their own.
RangingFamily MakeClass2Ranging() {
  RangingFamily f;
  f.key = "Class2Ranging";
  f.title = "ASME III Stress Ranging";
  f.designCode = results::kASME3;
  f.loadcaseHeading = "\nLoadcase/\nComb";
  f.cornerText = "\n\n";
  f.columns = {
      {"Angle/Mitre Number", "\nAngle/\nMitre No.", T, Word(0), 0, kNone},
      {"Thermal Moment", "Thermal\nMoment", M, Word(1), 0, kNone},
      {"Thermal Total Stress", "Thermal\nStress", S, Word(2), 0, kNone},
      {"Thermal Total Stress Ratio", "Thermal\nStress\nRatio", T, Word(3), 3, 1.0},
      {"Thermal + Sust Stress", "Th + Sust\nStress", S, Word(4), 0, kNone},
      {"Thermal + Sust Stress Ratio", "Th + Sust\nStress\nRatio", T, Word(5), 3, 1.0},
  };
  // Columns 0 and 1 are the two loadcase columns, so value column i is number i + 2: 6 and 7 are
  // the thermal + sustained stress and its ratio, entries 4 and 5 above.
  f.defaultColumns = {0, 1, 6, 7};
  f.tableName = "ASME III Class 2/3 Stress Ranging";
  f.tableDialogTitle = "ASME III Class 2/3 Stress Ranging High Table";
  f.searchFields = {
      {"Thermal Moment Range", Word(1), "Thermal Moment Range", M, "", 0, kNone},
      {"Thermal Stress Range", Word(2), "Thermal Stress Range", S, "", 0, kNone},
      {"Thermal Stress Range Ratio", Word(3), "Thermal Stress Range", T, "Ratio", 3, 1.0},
      {"Th + Sust Stress Range", Word(4), "Th + Sus Stress Range", S, "", 0, kNone},
      {"Th + Sust Stress Range Ratio", Word(5), "Th + Sus Stress Range", T, "Ratio", 3, 1.0},
  };
  f.defaultSearchField = 4;
  // Replaces the B31 range getter for both the window and the table.
  f.reader = &ReadClass2Ranges;
  f.valueWidth = 140;
  return f;
}

// ---- Equation 9: combination c names load set table[c] (from 1).
int Equation9CaseIndex(int c) {
  // Outside the table the answer is 0, which lies below the first load set number, so
  // Equation9Listed turns it down.
  const auto& table = Data::AsmeBlock.table;
  return c >= 0 && c < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(c)] : 0;
}
// A combination counts as listed when its load set number has a name. The full label relies on
// this test before it takes name index - 1: a table entry of 5 needs at least five names and shows
// names[4].
bool Equation9Listed(int c) {
  const int index = Equation9CaseIndex(c);
  return index >= 1 && index <= static_cast<int>(Data::GetEquation9CaseNames().size());
}

// Spreads the getter's seven values over the shared slots. The run moment goes to the in-plane
// slot and pressure plus bending to the total stress slot, so the columns and search fields below
// must ask for kMi and kSc. The category is ignored because the family has just one.
void Equation9Slots(int b, int s, bool firstEnd, int n, int, double slots[kSlots]) {
  double r[7];
  std::fill(r, r + 7, results::kUndefined);
  oxfw::Data::Job.GetClass1StressEq9(b, s, firstEnd, n, r);
  slots[kAngle] = r[0];
  slots[kMi] = r[1];
  slots[kMo] = r[2];  // the branch moment
  slots[kSp] = r[3];
  slots[kSb] = r[4];
  slots[kSc] = r[5];
  slots[kRatio] = r[6];
}

StressFamily MakeEquation9() {
  StressFamily f;
  f.key = "Equation9";
  f.title = "ASME III Class 1 Equation 9 Stress Results";
  f.dialogTitle = "ASME III Class 1 Equation 9 Stresses";
  f.designCode = results::kASME3;
  f.slotGetter = &Equation9Slots;
  f.available = [] { return Data::Class1Present; };
  // Counts the whole table, including entries that Equation9Listed refuses, so that combination
  // numbers stay equal to table positions.
  f.combinationCount = [] { return static_cast<int>(Data::AsmeBlock.table.size()); };
  f.combinationLabel = [](int c, bool full) -> std::string {
    const int index = Equation9CaseIndex(c);
    if (!full) return std::to_string(index);
    return Equation9Listed(c) ? Data::GetEquation9CaseNames()[static_cast<std::size_t>(index - 1)] : "";
  };
  f.listed = &Equation9Listed;
  f.headerNames = &Data::GetEquation9CaseNames;
  f.showsBranch = &IsClass1;
  // The edition is looked up whenever a text is asked for, so the fixed names below can keep
  // saying "Equation 9" whichever job is open.
  f.editionText = [](const std::string& text) { return Is1980Edition() ? Replaced(text, "Equation 9", "Equation 6") : text; };
  f.columns = {
      {"Angle / Mitre No", "", "Angle /", T, "Mitre No.", 0, kAngle, 0, kNone},
      {"Run Moment", "Run", "Moment", M, "", 0, kMi, 0, kNone},
      {"Branch Moment", "Branch", "Moment", M, "", 0, kMo, 0, kNone},
      {"Pressure Stress (PL)", "Pressure", "Stress", S, "", 0, kSp, 0, kNone},
      {"Bending Stress (PB) ", "Bending", "Stress", S, "", 0, kSb, 0, kNone},
      {"Pressure + Bending Stress (PL + PB)", "Pr+Bending", "Stress", S, "", 0, kSc, 0, kNone},
      {"Pressure + Bending Stress Ratio", "Pr+Bending", "Stress", T, "Ratio", 0, kRatio, 3, kNone},
  };
  f.defaultColumns = {3, 4, 5, 6};
  f.categories = {0};
  f.tableName = "ASME III Class 1 Equation 9";
  f.tableDialogTitle = "ASME III Class 1 Equation 9 High Table";
  f.tableCategories = {"Equation 9 Results"};
  f.searchFields = {
      {"Run Moment", kMi, "Run Moment", M, "", 0, kNone},
      {"Branch Moment", kMo, "Branch Moment", M, "", 0, kNone},
      {"Pressure Stress", kSp, "Pressure Stress", S, "", 0, kNone},
      {"Bending Stress", kSb, "Bending Stress", S, "", 0, kNone},
      {"Pressure + Bending Stress", kSc, "Pressure + Bending Stress", S, "", 0, kNone},
      {"PL + PB Stress Ratio", kRatio, "PL + PB Stress Ratio", T, "", 3, kNone},
  };
  f.defaultSearchField = 0;
  // With a single category text the table's category is 0, which CStressTable would otherwise take
  // as a reason for a seventh column naming the category.
  f.categoryColumn = false;
  f.valueWidth = 140;
  return f;
}

// ---- Level A/B
std::string EquationText(const std::string& text) { return Is1980Edition() ? Replaced(text, "13", "10") : text; }

struct LevelAColumn {
  const char* listName;
  const char* line1;
  const char* line2;
  Line3 unit;
  const char* line3;
};
// Entry c describes v[c] of ReadLevelA, and the same number is the column flag in the parameters.
// The order must therefore follow the getter's output.
constexpr LevelAColumn kLevelAColumns[10] = {
    {"Angle / Mitre no", "", "Angle /", T, "Mitre No."},
    {"Run Moment", "Run", "Moment", M, ""},
    {"Branch Moment Range", "Branch", "Moment", M, ""},
    {"Primary + Secondary Stress", "Pri + Sec", "Stress", S, ""},
    {"Peak Stress", "Peak", "Stress", S, ""},
    {"Alternating Stress", "Alt", "Stress", S, ""},
    {"Thermal Stress Range", "Thermal", "Stress", S, ""},
    {"Equation 13 Stress", "Eq 13", "Stress", S, ""},
    {"Thermal Stress Ratchet", "Thermal", "Stress Ratchet", T, "Ratio"},
    {"Ke", "", "Ke", T, ""},
};

struct LevelAField {
  const char* listText;
  const char* heading;
  Line3 unit;
  const char* line2;
};
// The angle cannot be searched for, so field f ranks v[f + 1]: field 2, primary + secondary
// stress, reads v[3]. Build and FillRow depend on this shift.
constexpr LevelAField kLevelAFields[9] = {
    {"Run Moment", "Run Moment", M, ""},
    {"Branch Moment", "Branch Moment", M, ""},
    {"Primary + Secondary Stress", "Pri + Sec Stress", S, ""},
    {"Peak Stress", "Peak Stress", S, ""},
    {"Alternating Stress", "Alt Stress", S, ""},
    {"Thermal Stress Range", "Thermal Stress Range", S, ""},
    {"Equation 13 Stress", "Eq 13 Stress", S, ""},
    {"Thermal Stress Ratchet", "Th Stress Ratchet", T, "Ratio"},
    {"ke", "", T, "ke"},
};

// Ranks count from 0 and names from 1; a count of zero gives an empty list.
std::vector<std::string> PairNames(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back("Pair " + std::to_string(k + 1));
  return names;
}

// The pair's two load-set numbers, "3 7"; empty for a rank without a pair entry.
std::string PairText(const std::vector<std::array<int, 2>>& pairs, int k) {
  if (k < 0 || k >= static_cast<int>(pairs.size()) || k >= 1000) return "";
  const auto& p = pairs[static_cast<std::size_t>(k)];
  return std::to_string(p[0]) + " " + std::to_string(p[1]);
}

// The ten values and the pair list of a pipe end and pair rank.
void ReadLevelA(int b, int s, bool atStart, int k, double v[10], std::vector<std::array<int, 2>>& pairs) {
  // The getter writes through a bare pointer, so the list is brought to its full 1000 entries
  // before the call. Callers reuse one vector, and assign also clears the pairs of the pipe end
  // read before.
  pairs.assign(1000, {0, 0});
  std::fill(v, v + 10, results::kUndefined);
  oxfw::Data::Job.GetClass1StressCondA(b, s, atStart, k, v, pairs.data());
  // Cut only after the call, so that PairText finds no entry, and gives an empty text, for a rank
  // at or beyond this count.
  pairs.resize(static_cast<std::size_t>(std::clamp(Data::AsmeBlock.I, 0, 1000)));
}
}  // namespace

// Years up to 1980 count as the old edition, 1981 no longer does. Without job parameters the
// answer is false and the texts keep their newer equation numbers.
bool Is1980Edition() { return Data::JobParameters && Data::JobParameters->code_year < 1981; }

// The window has one case flag per rank, so ranks beyond kCases get no row. The table limits its
// ranks by kCaseFlags instead.
int LevelABPairRows() { return std::clamp(Data::AsmeBlock.I, 0, oxfw::CResParams::kCases); }

// ---------------------------------------------------------------------------------------------
// Level A/B window

bool CLevelAParams::Configure() {
  std::vector<CheckList> lists(2);
  lists[0].caption = "Load Set Pairs (by Pk Stress)";
  lists[0].items = PairNames(LevelABPairRows());
  // The item number is the case flag number, both here and when the marks are stored below.
  for (std::size_t k = 0; k < lists[0].items.size(); ++k) lists[0].marks.push_back(IsCaseSelected(static_cast<int>(k)));
  lists[1].caption = "Columns:";
  for (int k = 0; k < 10; ++k) {
    lists[1].items.push_back(EquationText(kLevelAColumns[k].listName));
    lists[1].marks.push_back(IsColumnSelected(k));
  }
  // Leaves before the first flag is stored, so a cancelled dialog changes nothing in the
  // parameters.
  if (!RunCheckListsDialog("ASME III Class 1 Level A(B) Stresses", lists)) return false;
  for (std::size_t k = 0; k < lists[0].items.size(); ++k) SetCaseSelected(static_cast<int>(k), lists[0].IsMarked(k));
  for (std::size_t k = 0; k < lists[1].items.size(); ++k) SetColumnSelected(static_cast<int>(k), lists[1].IsMarked(k));
  return true;
}

// These rank names are placeholders until FillGrid writes the load set numbers, which are known
// only once a pipe end has been read.
void CLevelAResForm::GetRowNames(std::vector<std::string>& names) { names = PairNames(GetRowCount()); }

void CLevelAResForm::GetColumnHeadings(std::vector<std::string>& headings) {
  for (const LevelAColumn& c : kLevelAColumns) {
    const std::string third = c.unit == M ? momentLabel : c.unit == S ? stressLabel : c.line3;
    // "Eq 13" stands in the first line, so that is the line put through EquationText; the 1980
    // edition then reads "Eq 10".
    headings.push_back(EquationText(std::string(c.line1)) + "\n" + c.line2 + "\n" + third);
  }
}

void CLevelAResForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals.assign(10, 0);
  // The thermal stress ratchet ratio and Ke are plain factors; the moments and stresses are shown
  // as whole numbers.
  decimals[8] = decimals[9] = 3;
}

void CLevelAResForm::GetColumnLimits(std::vector<double>& limits) {
  // Sets a limit for Ke alone; the other columns keep what the caller filled in. The size test
  // guards against a shorter list.
  if (limits.size() > 9) limits[9] = 1.0;
}

void CLevelAResForm::FillGrid() {
  uilib::GridModel& g = Grid();
  if (!IsClass1(branch_)) {
    // A pipe end outside class 1 has no pairs, so the headings are blanked rather than left with
    // the pair numbers of the end shown before.
    for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeading(r, "");
    return;
  }
  std::vector<std::array<int, 2>> pairs;
  int shownRow = 0;
  for (int k = 0; k < GetRowCount(); ++k) {
    // k is the pair rank and shownRow the grid row. They drift apart once a rank is hidden: with
    // rank 0 hidden, rank 1 fills row 0. Columns are packed the same way by c and shownCol.
    if (!IsRowShown(k)) continue;
    double v[10];
    ReadLevelA(branch_, position_, atStart_, k, v, pairs);
    if (shownRow < g.GetRowCount()) g.SetRowHeading(shownRow, PairText(pairs, k));
    int shownCol = 0;
    for (int c = 0; c < 10; ++c)
      if (IsColumnShown(c)) SetCellValue(shownRow, shownCol++, c, v[c]);
    ++shownRow;
  }
}

bool CLevelAResSet::IsAvailable() { return IsAsme() && Data::AsmeBlock.I > 0; }

// ---------------------------------------------------------------------------------------------
// Level A/B table

bool CLevelATable::IsAvailable() { return IsAsme() && Data::AsmeBlock.I > 0; }

void CLevelATable::GetCaseNames(std::vector<std::string>& names) {
  // Uses the same limit as Build, so name k belongs to the entries with caseIndex k.
  names = PairNames(std::clamp(Data::AsmeBlock.I, 0, kCaseFlags));
}

bool CLevelATable::Configure() {
  TableDialogSpec spec;
  spec.title = "ASME III Class 1 Level A/B High Table";
  spec.categories = {"Level A/B Results"};
  for (const LevelAField& f : kLevelAFields) spec.searchFields.push_back(EquationText(f.listText));
  GetCaseNames(spec.caseNames);
  return RunTableDialog(*this, spec);
}

void CLevelATable::Build() {
  // Headings use the same range test, so a field outside 0 to 8 gives an "Error" column over a
  // table without entries.
  if (searchField < 0 || searchField > 8) return;
  const int ranks = std::clamp(Data::AsmeBlock.I, 0, kCaseFlags);
  std::vector<std::array<int, 2>> pairs;
  // ScanPipeEnds sets scanBranch and scanPosition before each visit, and the lambda reads them
  // instead of taking them as arguments.
  ScanPipeEnds(*this, ranks, [&](int point, int pipe, int k, bool start) {
    if (!IsClass1(scanBranch)) return;
    double v[10];
    ReadLevelA(scanBranch, scanPosition, start, k, v, pairs);
    oxfw::HighTableEntry entry;
    entry.point = point;
    entry.pipe = pipe;
    entry.caseIndex = k;
    entry.value = v[searchField + 1];
    // The load sets behind a rank change from one pipe end to the next, so their text is stored
    // with the entry; FillRow could not tell it from caseIndex.
    entry.text = PairText(pairs, k);
    Offer(entry);
  });
}

void CLevelATable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  // The location takes the first four columns, the pair is column 4 and the value column 5.
  // FillRow writes to these fixed numbers, so both must change together.
  AddLocationColumns(columns);
  columns.push_back({"\nLoad Set Pair", 100, 1});
  if (searchField < 0 || searchField > 8) {
    columns.push_back({"Error\n", 100, 0});
    return;
  }
  const LevelAField& f = kLevelAFields[searchField];
  const std::string second = f.unit == M ? unitTexts[4] : f.unit == S ? unitTexts[3] : f.line2;
  columns.push_back({EquationText(f.heading) + "\n" + second, 100, 0});
}

void CLevelATable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.endText);
  SetCellText(grid, 3, row, l.labelText);
  SetCellText(grid, 4, row, e.text);
  // Fields 7 and 8 are the ratchet ratio and ke, v[8] and v[9], with three decimals as in the
  // window.
  SetCellValue(grid, 5, row, e.value, searchField == 7 || searchField == 8 ? 3 : 0);
}

// ---------------------------------------------------------------------------------------------

const StressFamily& Class2Family() {
  // Built at the first call and kept until the program ends. The forms, parameters and tables hold
  // a reference to the family, not a copy, so it has to outlive them.
  static const StressFamily f = MakeClass2();
  return f;
}

const RangingFamily& Class2RangingFamily() {
  static const RangingFamily f = MakeClass2Ranging();
  return f;
}

const StressFamily& Equation9Family() {
  static const StressFamily f = MakeEquation9();
  return f;
}

// The result type comes first, then the high table number. They are separate series, so Equation 9
// can use 10 for both, but within a series a number must stay unique.
void RegisterClass2() { RegisterStressFamily(Class2Family(), 8, 12); }
void RegisterClass2Ranging() { RegisterRangingFamily(Class2RangingFamily(), 15, 13); }
void RegisterEquation9() { RegisterStressFamily(Equation9Family(), 10, 10); }
void RegisterLevelAB() {
  // Level A/B has classes of its own, so it registers its factories directly rather than through a
  // family description.
  oxfw::RegisterResultType(9, [] { return std::make_unique<CLevelAResSet>(); });
  oxfw::RegisterHighTable(11, [] { return std::make_unique<CLevelATable>(); });
}
void RegisterASME3() {
  RegisterClass2();
  RegisterClass2Ranging();
  RegisterEquation9();
  RegisterLevelAB();
}

}  // namespace oxfam
