// The stress-ranging families: the thermal stress range the code check found for the current
// pipe end (range, ratio, moment ranges, angle and the two hot loadcases with their
// combinations) in a one-row window, and its ranked table over every pipe end.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "oxel/families/stress_family.hpp"

namespace oxfam {

// The words of a range record: range, ratio, in-plane, out-of-plane and torsional moment ranges,
// the two hot loadcases (from 1) and their combinations, the angle or mitre number.
enum RangeWord { kRange = 0, kRangeRatio = 1, kRangeMi = 2, kRangeMo = 3, kRangeMt = 4, kRangeAngle = 9 };

struct RangeRecord {
  double values[10];
  int hot[2] = {-1, -1}, comb[2] = {-1, -1};
};
// Record 0 of the pipe end; every value undefined and every number -1 when the getter writes
// nothing.
RangeRecord ReadRange(int branch, int position, bool atStart, int record = 0);
// "Name/comb": the hot loadcase's name (numbered from 1), "Null" and four blanks for a number
// outside the job's loadcases.
std::string RangeCaseText(int hotCase, int comb);

struct RangeColumn {
  const char* listName;
  std::string heading;  // "Angle/\nMitre\nNumber" and the like; a unit line is added by `unit`
  Line3 unit;
  RangeWord word;
  int decimals;
  double limit;
};

struct RangeSearchField {
  const char* listText;
  RangeWord word;
  const char* heading;
  Line3 unit;
  const char* line2;
  int decimals;
  double limit;
};

struct RangingFamily {
  std::string key, title;
  int designCode = 0;
  std::string loadcaseHeading, cornerText;
  std::vector<RangeColumn> columns;  // the value columns, 2 on
  std::vector<int> defaultColumns;
  std::string tableName, tableDialogTitle;
  std::vector<RangeSearchField> searchFields;
  int defaultSearchField = 0;
  // Families with one range per ranged equation: the window's row names (one row per record),
  // the table's category texts after `allRecords` and the range texts of its "Equation" column.
  // Empty: one record, whose two loadcase columns read "name/comb".
  std::vector<std::string> recordNames, recordCategories, recordTexts;
  std::string allRecords;
  bool PerRecord() const { return !recordNames.empty(); }
  // A reader of the family's own in place of record 0 of the B31 ranges: false when the pipe end
  // has no ranges (its row stays empty and the table passes it over).
  std::function<bool(int branch, int position, bool atStart, RangeRecord& record)> reader;
  int valueWidth = 100;
  // Record `record` of the pipe end, by the family's reader or the B31 range getter.
  bool Read(int branch, int position, bool atStart, int record, RangeRecord& r) const;
};

// The ranging selection dialog: the parameters, the caption and the names of columns 2 on.
using RangingDialog =
    std::function<bool(oxfw::CResParams&, const std::string& title, const std::vector<std::string>& columnNames)>;
void SetRangingDialog(RangingDialog dialog);

class CRangingParams : public oxfw::CResParams {
 public:
  explicit CRangingParams(const RangingFamily& f) : family_(f) {}
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override;

 private:
  const RangingFamily& family_;
};

class CRangingForm : public oxfw::CResForm {
 public:
  CRangingForm(oxfw::CResSet* owner, const RangingFamily& f) : CResForm(owner), family_(f) {}
  std::string GetTitle() override { return family_.title; }
  void GetRowNames(std::vector<std::string>& names) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return 2 + static_cast<int>(family_.columns.size()); }
  int GetRowCount() override { return family_.PerRecord() ? static_cast<int>(family_.recordNames.size()) : 1; }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  void GetColumnWidths(std::vector<int>& widths) override;
  void GetColumnLimits(std::vector<double>& limits) override;
  // The two loadcase columns are always shown.
  bool IsColumnShown(int column) override { return column < 2 || CResForm::IsColumnShown(column); }
  void FillGrid() override;
  std::string GetCornerText() override { return family_.cornerText; }
  int GetRowHeaderWidth() override { return family_.PerRecord() ? 100 : 0; }

 private:
  const RangingFamily& family_;
};

class CRangingResSet : public oxfw::CResSet {
 public:
  explicit CRangingResSet(const RangingFamily& f) : family_(f) {}
  bool IsAvailable() override;
  std::string GetKey() override { return family_.key; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CRangingForm>(this, family_); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CRangingParams>(family_); }

 private:
  const RangingFamily& family_;
};

class CRangingTable : public oxfw::CHighTable {
 public:
  explicit CRangingTable(const RangingFamily& f);
  bool IsAvailable() override;
  std::string GetName() override { return family_.tableName; }
  bool Configure() override;
  std::string GetCaseLabel() override { return family_.PerRecord() ? "Combinations" : "Cases/Combinations"; }
  void Build() override;
  int GetColumnCount() override { return family_.PerRecord() ? 6 : 7; }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override;
  double GetLimit() override;

 private:
  const RangeSearchField* Field() const;
  const RangingFamily& family_;
};

void RegisterRangingFamily(const RangingFamily& f, int resultType, int highTable);

// B31.3 ranging: result type 13, table 4. B31.1 ranging: result type 12, table 6.
const RangingFamily& B313RangingFamily();
const RangingFamily& B311RangingFamily();

// The columns and search fields of the codes that range three moments (B31.3, EN 13480): angle,
// the three moment ranges, the stress range and its ratio; the torsional search field's list
// text is the family's.
std::vector<RangeColumn> ThreeMomentRangeColumns();
std::vector<RangeSearchField> ThreeMomentRangeSearchFields(const char* torsionalText);

// Writes a number in the general format of the listings ("3", "-1", "2.5").
std::string GeneralNumber(double value);

}  // namespace oxfam
