// The stress-ranging pattern: the one-row window, parameters, result type and ranked table of
// the codes' thermal stress ranges, driven by the family's description.
#include "oxel/families/ranging.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "oxel/framework/data.hpp"
#include "results/results.hpp"

namespace oxfam {

using oxfw::Data;

namespace {
// Reads thermal stress ranges at pipe ends and shows them in a small window and a ranked table,
// both laid out by a family description. The window gets its records through the family's Read,
// which uses either the family's own reader or the job's range words. Families with separate
// records get one row per record and show bare combination numbers; the others get a single row
// whose two ends show loadcase and combination. In the table, Build packs the record or case
// numbers into the entry's family fields, and FillRow must unpack them in the same way.
RangingDialog& RangingHook() {
  static RangingDialog d;
  return d;
}
bool JobHasRanging(int code) {
  // The results test comes first, so the ranging setting is read only for a job that has results
  // of this code.
  return Data::HasCodeResults(code) && Data::JobParameters->ranging != 0;
}
// Copies the bits instead of converting the number, because some words of the float record hold
// integers. An integer 3 stored this way reads as a float of about 4e-45, which a plain cast would
// turn into 0.
int AsInteger(float word) {
  std::int32_t i;
  std::memcpy(&i, &word, sizeof i);
  return i;
}
// The inverse of AsInteger, used to place an integer default in a float word.
float AsWord(std::int32_t i) {
  float f;
  std::memcpy(&f, &i, sizeof f);
  return f;
}
std::string UnitLine(Line3 unit, const std::string& moment, const std::string& stress, const char* text) {
  return unit == Line3::Moment ? moment : unit == Line3::Stress ? stress : text;
}
}  // namespace

void SetRangingDialog(RangingDialog dialog) { RangingHook() = std::move(dialog); }

// Splits the ten words of one record: 5 and 6 are the hot cases and 7 and 8 the combinations, all
// integers, while the rest are values. The words are filled beforehand, so any that the job leaves
// alone come back as undefined values or as case number -1.
RangeRecord ReadRange(int branch, int position, bool atStart, int record) {
  const auto undefined = static_cast<float>(results::kUndefined);
  float w[10];
  std::fill(w, w + 10, undefined);
  for (int k = 5; k <= 8; ++k) w[k] = AsWord(-1);
  oxfw::Data::Job.GetB31StressRange(branch, position, atStart, w, record);
  RangeRecord r;
  // The integer words have no meaning as values, so their places are marked undefined.
  for (int k = 0; k < 10; ++k) r.values[k] = (k >= 5 && k <= 8) ? results::kUndefined : w[k];
  r.hot[0] = AsInteger(w[5]);
  r.hot[1] = AsInteger(w[6]);
  r.comb[0] = AsInteger(w[7]);
  r.comb[1] = AsInteger(w[8]);
  return r;
}

// Without a reader this succeeds for any record number, even if nothing was found, and the values
// then stay undefined. With a reader the record number is not passed on, the record is cleared
// first, and the reader's result decides whether there is a row.
bool RangingFamily::Read(int branch, int position, bool atStart, int record, RangeRecord& r) const {
  if (!reader) {
    r = ReadRange(branch, position, atStart, record);
    return true;
  }
  r = RangeRecord{};
  std::fill(r.values, r.values + 10, results::kUndefined);
  return reader(branch, position, atStart, r);
}

// The case number counts from one. Case 2 with combination 3 gives the second loadcase name
// followed by /3; 0, -1 or a number past the last name gives the Null text instead.
std::string RangeCaseText(int hotCase, int comb) {
  const std::vector<std::string> names = Data::GetLoadcaseNames();
  const bool known = hotCase >= 1 && hotCase <= static_cast<int>(names.size());
  return (known ? names[static_cast<std::size_t>(hotCase - 1)] : std::string("Null    ")) + "/" + std::to_string(comb);
}

bool CRangingParams::Configure() {
  std::vector<std::string> names;
  // Only the value columns are offered, not the two leading loadcase columns.
  for (const RangeColumn& c : family_.columns) names.push_back(c.listName);
  return RangingHook() ? RangingHook()(*this, family_.title, names) : false;
}

void CRangingParams::GetDefaultColumns(std::vector<int>& columns) {
  columns.insert(columns.end(), family_.defaultColumns.begin(), family_.defaultColumns.end());
}

// Moment and stress headings have two lines because GetColumnHeadings appends the unit as a third;
// Text headings bring all three themselves.
std::vector<RangeColumn> ThreeMomentRangeColumns() {
  constexpr double kNone = 1e20;
  return {
      {"Angle/Mitre Number", "Angle/\nMitre\nNumber", Line3::Text, kRangeAngle, 0, kNone},
      {"In-plane Moment", "In-plane\nMoment", Line3::Moment, kRangeMi, 0, kNone},
      {"Out-plane Moment", "Out-plane\nMoment", Line3::Moment, kRangeMo, 0, kNone},
      {"Torsional Moment", "Torsional\nMoment", Line3::Moment, kRangeMt, 0, kNone},
      {"Total Stress", "Total\nStress", Line3::Stress, kRange, 0, kNone},
      {"Stress Ratio", "\nStress\nRatio", Line3::Text, kRangeRatio, 3, 1.0},
  };
}

// The argument changes only the text in the search list; the table heading stays Torsional Moment.
std::vector<RangeSearchField> ThreeMomentRangeSearchFields(const char* torsionalText) {
  constexpr double kNone = 1e20;
  return {
      {"In-plane Moment", kRangeMi, "In-plane Moment", Line3::Moment, "", 0, kNone},
      {"Out-plane Moment", kRangeMo, "Out-plane Moment", Line3::Moment, "", 0, kNone},
      {torsionalText, kRangeMt, "Torsional Moment", Line3::Moment, "", 0, kNone},
      {"Stress Range", kRange, "Stress Range", Line3::Stress, "", 0, kNone},
      {"Stress Range Ratio", kRangeRatio, "Stress Range", Line3::Text, "Ratio", 3, 1.0},
  };
}

std::string GeneralNumber(double value) {
  char text[32];
  // The format drops trailing zeros, so a combination number 3 passed as a double prints as 3.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void CRangingForm::GetRowNames(std::vector<std::string>& names) {
  // A family without separate records still needs one row, so it gets a placeholder name.
  names = family_.PerRecord() ? family_.recordNames : std::vector<std::string>{"dummy"};
}

void CRangingForm::GetColumnHeadings(std::vector<std::string>& headings) {
  headings = {family_.loadcaseHeading, family_.loadcaseHeading};
  for (const RangeColumn& c : family_.columns) {
    std::string h = c.heading;
    if (c.unit != Line3::Text) h += "\n" + UnitLine(c.unit, momentLabel, stressLabel, "");
    headings.push_back(h);
  }
}

void CRangingForm::GetColumnDecimals(std::vector<int>& decimals) {
  decimals = {0, 0};
  for (const RangeColumn& c : family_.columns) decimals.push_back(c.decimals);
}

void CRangingForm::GetColumnWidths(std::vector<int>& widths) {
  // Per-record windows show only a combination number here, the others a loadcase name as well,
  // hence the wider column.
  const int loadcase = family_.PerRecord() ? 40 : 100;
  widths = {loadcase, loadcase};
  widths.resize(family_.columns.size() + 2, 66);
}

void CRangingForm::GetColumnLimits(std::vector<double>& limits) {
  // Value column k is window column k + 2. Entries without a limit keep what the caller put there,
  // and the size test stops at the end of a shorter list.
  for (std::size_t k = 0; k < family_.columns.size() && k + 2 < limits.size(); ++k)
    if (family_.columns[k].limit < 1e20) limits[k + 2] = family_.columns[k].limit;
}

void CRangingForm::FillGrid() {
  for (int row = 0; row < GetRowCount(); ++row) {
    RangeRecord r;
    // A failed read leaves this row unwritten, and later rows keep their own positions.
    if (!family_.Read(branch_, position_, atStart_, row, r)) continue;
    // Value columns are packed from grid column 2 on, while the unpacked column number is still
    // passed along with the value.
    int shownCol = 2;
    for (std::size_t k = 0; k < family_.columns.size(); ++k) {
      const int column = static_cast<int>(k) + 2;
      if (IsColumnShown(column)) SetCellValue(row, shownCol++, column, r.values[family_.columns[k].word]);
    }
    for (int i = 0; i < 2; ++i)
      Grid().SetCellText(i, row, family_.PerRecord() ? GeneralNumber(r.comb[i]) : RangeCaseText(r.hot[i], r.comb[i]),
                         false);
  }
}

bool CRangingResSet::IsAvailable() { return JobHasRanging(family_.designCode); }

CRangingTable::CRangingTable(const RangingFamily& f) : family_(f) {
  caseFlags.fill(true);
  searchField = f.defaultSearchField;
}

bool CRangingTable::IsAvailable() { return JobHasRanging(family_.designCode); }

bool CRangingTable::Configure() {
  TableDialogSpec spec;
  spec.title = family_.tableDialogTitle;
  spec.categories = {"Stress Ranging"};
  if (family_.PerRecord()) {
    // All records become category 0 and record i category i + 1, the numbering that Build tests
    // against.
    spec.categories = {family_.allRecords};
    spec.categories.insert(spec.categories.end(), family_.recordCategories.begin(), family_.recordCategories.end());
  }
  for (const RangeSearchField& s : family_.searchFields) spec.searchFields.push_back(s.listText);
  return RunTableDialog(*this, spec);
}

// Returns null for a search field out of range. Callers must check: Build then ranks nothing,
// GetLimit reports no limit, and the heading reads Error.
const RangeSearchField* CRangingTable::Field() const {
  return searchField >= 0 && searchField < static_cast<int>(family_.searchFields.size())
             ? &family_.searchFields[static_cast<std::size_t>(searchField)]
             : nullptr;
}

double CRangingTable::GetLimit() { return Field() ? Field()->limit : 1e20; }

void CRangingTable::Build() {
  const RangeSearchField* field = Field();
  if (!field) return;
  ScanPipeEnds(*this, 0, [&](int point, int pipe, int, bool start) {
    oxfw::HighTableEntry entry;
    entry.point = point;
    entry.pipe = pipe;
    if (family_.PerRecord()) {
      for (int i = 0; i < static_cast<int>(family_.recordNames.size()); ++i) {
        // Category 0 takes every record; category 2, for example, takes only i = 1.
        if (category != 0 && category != i + 1) continue;
        entry.family1 = i;
        entry.value = ReadRange(scanBranch, scanPosition, start, i).values[field->word];
        Offer(entry);
      }
      // Leaves only the callback for this pipe end; the scan goes on with the next.
      return;
    }
    RangeRecord r;
    if (!family_.Read(scanBranch, scanPosition, start, 0, r)) return;
    // Hot cases are stored counting from zero and FillRow adds the one back, while combinations
    // are stored unchanged. A hot case of -1 becomes -2 here and -1 again there, which prints as
    // Null.
    entry.family1 = r.hot[0] - 1;
    entry.family2 = r.hot[1] - 1;
    entry.family3 = r.comb[0];
    entry.family4 = r.comb[1];
    entry.value = r.values[field->word];
    Offer(entry);
  });
}

// The column order must match FillRow: four location columns, then one record column or two
// loadcase columns, then the value in column 5 or 6.
void CRangingTable::GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) {
  AddLocationColumns(columns);
  if (family_.PerRecord()) {
    columns.push_back({"\nEquation", 100, 1});
  } else {
    columns.push_back({"Loadcase\n/Comb", 100, 1});
    columns.push_back({"Loadcase\n/Comb", 100, 1});
  }
  const RangeSearchField* f = Field();
  if (!f) {
    columns.push_back({"Error\n", 100, 0});
    return;
  }
  columns.push_back({std::string(f->heading) + "\n" + UnitLine(f->unit, unitTexts[4], unitTexts[3], f->line2), family_.valueWidth, 0});
}

void CRangingTable::FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) {
  const oxfw::HighTableEntry& e = entries[static_cast<std::size_t>(row)];
  SetCellInt(grid, 0, row, l.branch);
  SetCellInt(grid, 1, row, l.pointNumber);
  SetCellText(grid, 2, row, l.endText);
  SetCellText(grid, 3, row, l.labelText);
  const RangeSearchField* f = Field();
  if (family_.PerRecord()) {
    const auto i = static_cast<std::size_t>(e.family1);
    if (e.family1 >= 0 && i < family_.recordTexts.size()) SetCellText(grid, 4, row, family_.recordTexts[i]);
    SetCellValue(grid, 5, row, e.value, f ? f->decimals : 0);
    return;
  }
  // A negative combination means that this end of the range was not set, so its cell stays empty.
  if (e.family3 >= 0) SetCellText(grid, 4, row, RangeCaseText(e.family1 + 1, e.family3));
  if (e.family4 >= 0) SetCellText(grid, 5, row, RangeCaseText(e.family2 + 1, e.family4));
  SetCellValue(grid, 6, row, e.value, f ? f->decimals : 0);
}

// Both factories capture the family by reference and run later, so it must outlive the
// registrations. A static object will do, a temporary will not.
void RegisterRangingFamily(const RangingFamily& f, int resultType, int highTable) {
  oxfw::RegisterResultType(resultType, [&f] { return std::make_unique<CRangingResSet>(f); });
  oxfw::RegisterHighTable(highTable, [&f] { return std::make_unique<CRangingTable>(f); });
}

}  // namespace oxfam
