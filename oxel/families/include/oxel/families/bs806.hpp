// The BS806-style families: BS806 and BS7159 (one row per case row of the current pipe end, the
// twelve BS806 values) with their ranked tables, the Appendix H window (one row per Appendix H
// case, two for the sectionalised cases, at the label of the current point) and their common
// selection dialog of case rows and columns.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oxel/families/stress_family.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfam {

// Which case rows the dialog leaves unticked and disabled: a row named exactly "%NULL%" and,
// with `occasionalRule`, a loadcase that a BS806 combination uses as a static occasional case.
std::vector<bool> Base806EnabledRows(const std::vector<std::string>& rows, bool occasionalRule);
// The dialog of case rows ("Loadcases:") and columns under the caption "BS806 Stress Results";
// after OK case flag i and column flag i are the marks (a disabled row is stored off).
bool RunBase806Dialog(oxfw::CResParams& params, const std::vector<std::string>& rows,
                      const std::vector<std::string>& columnNames, bool occasionalRule);

// A family of case rows over `GetBS806Stresses`.
struct CaseRowFamily {
  std::string key, title;
  int designCode = 0;
  std::function<std::vector<std::string>()> rows;  // the window's and the dialog's case rows
  bool defaultRowRules = false;  // a fresh selection leaves the dialog's disabled rows off
  std::vector<int> defaultColumns;
  // The table.
  std::string tableName, tableDialogTitle, tableCategory;
  bool tableDisablesRows = false;  // the set-up dialog disables rows as the selection dialog does
  bool tableOccasionalOff = false;  // a new table leaves the occasional-only loadcases out
};

class CCaseRowParams : public oxfw::CResParams {
 public:
  explicit CCaseRowParams(const CaseRowFamily& f) : family_(f) {}
  void SetDefaultColumns() override;
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override;

 private:
  const CaseRowFamily& family_;
};

class CCaseRowForm : public oxfw::CResForm {
 public:
  CCaseRowForm(oxfw::CResSet* owner, const CaseRowFamily& f) : CResForm(owner), family_(f) {}
  std::string GetTitle() override { return family_.title; }
  void GetRowNames(std::vector<std::string>& names) override { names = family_.rows(); }
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return 12; }
  int GetRowCount() override { return static_cast<int>(family_.rows().size()); }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  void FillGrid() override;
  std::string GetCornerText() override { return "\n\nLoadcase"; }
  void GetColumnLimits(std::vector<double>& limits) override;

 private:
  const CaseRowFamily& family_;
};

class CCaseRowResSet : public oxfw::CResSet {
 public:
  explicit CCaseRowResSet(const CaseRowFamily& f) : family_(f) {}
  bool IsAvailable() override;
  std::string GetKey() override { return family_.key; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CCaseRowForm>(this, family_); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CCaseRowParams>(family_); }

 private:
  const CaseRowFamily& family_;
};

// Ranks value s + 1 of `GetBS806Stresses` over every pipe end (a bend once) and case row.
class CCaseRowTable : public oxfw::CHighTable {
 public:
  explicit CCaseRowTable(const CaseRowFamily& f);
  bool IsAvailable() override;
  std::string GetName() override { return family_.tableName; }
  bool Configure() override;
  void Build() override;
  int GetColumnCount() override { return 6; }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override;
  void GetCaseNames(std::vector<std::string>& names) override { names = family_.rows(); }
  double GetLimit() override { return searchField == 10 ? 1.0 : 1e20; }

 private:
  const CaseRowFamily& family_;
};

void RegisterCaseRowFamily(const CaseRowFamily& f, int resultType, int highTable);

// The Appendix H window: rows by Appendix H case, the side with the smaller stress ratio, both
// sides of "SECT.MSR" and "SECT.MHS".
class CAppHParams : public oxfw::CResParams {
 public:
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override { columns.insert(columns.end(), {0, 1, 2, 3, 4}); }
};

class CAppHResForm : public oxfw::CResForm {
 public:
  using CResForm::CResForm;
  std::string GetTitle() override { return "BS806 Appendix H Results"; }
  void GetRowNames(std::vector<std::string>& names) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return 5; }
  int GetRowCount() override;
  void GetColumnDecimals(std::vector<int>& decimals) override { decimals = {0, 0, 0, 0, 2}; }
  void FillGrid() override;
  std::string GetCornerText() override { return "Loadcase\n(Loadset)"; }
  int GetRowHeaderWidth() override { return 100; }
  void GetColumnLimits(std::vector<double>& limits) override;
  // The row's case is selected.
  bool IsRowShown(int row) override;

 private:
  // The case of each row.
  std::vector<int> RowCases();
};

class CAppHResSet : public oxfw::CResSet {
 public:
  bool IsAvailable() override;
  std::string GetKey() override { return "AppendixH"; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CAppHResForm>(this); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CAppHParams>(); }
};

const CaseRowFamily& BS806Family();
const CaseRowFamily& BS7159Family();
const StressFamily& BS806OccasionalFamily();

// BS806: result type 5, table 7; BS806 occasional: type 6, table 8; BS7159: type 7, table 9;
// Appendix H: type 16.
void RegisterBS806();
void RegisterBS806Occasional();
void RegisterBS7159();
void RegisterAppendixH();

}  // namespace oxfam
