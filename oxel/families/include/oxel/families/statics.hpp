// The statics families of the results program: the pipe/point window (deflections and internal
// forces of the current pipe end), the anchor and constraint reaction windows (movements of the
// supported end and the support's external loads), and their ranked tables.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_manager.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfam {

// What the statics selection dialog is opened with.
struct StaticsDialogSpec {
  std::string title;
  bool includeTimeHistory = true;
  bool namesByQuantity = false;  // the peak names and the time column (pipe/point only)
};
// The statics selection dialog on a parameters object, true after OK (the graphical library
// installs it; without one Configure answers false and nothing changes).
using StaticsDialog = std::function<bool(oxfw::CResParams&, const StaticsDialogSpec&)>;
void SetStaticsDialog(StaticsDialog dialog);
bool RunStaticsDialog(oxfw::CResParams& params, const StaticsDialogSpec& spec);

// What a family's high-table set-up dialog lists; `option` is the family's one option (the
// third item of the option list, after the framework's two).
struct TableDialogSpec {
  std::string title;
  std::vector<std::string> categories, searchFields, options, caseNames;
  bool* option = nullptr;
  std::vector<bool> caseEnabled;  // per case name; empty: every case may be ticked
};
// The families' high-table set-up dialog on a table, true after OK (the graphical library
// installs it; without one Configure answers false and nothing changes).
using TableDialog = std::function<bool(oxfw::CHighTable&, const TableDialogSpec&)>;
void SetTableDialog(TableDialog dialog);
bool RunTableDialog(oxfw::CHighTable& table, const TableDialogSpec& spec);

class CPipePointResParams : public oxfw::CResParams {
 public:
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override { columns.insert(columns.end(), {0, 1, 2}); }
};

class CPipePointResForm : public oxfw::CStaticsResForm {
 public:
  using CStaticsResForm::CStaticsResForm;
  std::string GetTitle() override { return "Pipe/Point Results"; }
  bool HasTimeColumn() override { return true; }
  void FillGrid() override;
};

class CPipePointResSet : public oxfw::CResSet {
 public:
  std::string GetKey() override { return "PipePoint"; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CPipePointResForm>(this); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CPipePointResParams>(); }
};

// Anchors (label kind 1) and constraints (kind 2) share their window and table; the kind chooses
// the getters, the title and the defaults.
enum class Support { Anchor = 1, Constraint = 2 };

class CReactionResParams : public oxfw::CResParams {
 public:
  explicit CReactionResParams(Support kind) : kind_(kind) {}
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override;

 private:
  Support kind_;
};

class CReactionResForm : public oxfw::CStaticsResForm {
 public:
  CReactionResForm(oxfw::CResSet* owner, Support kind) : CStaticsResForm(owner), kind_(kind) {}
  std::string GetTitle() override;
  bool HasTimeColumn() override { return false; }
  void FillGrid() override;

 private:
  Support kind_;
};

class CReactionResSet : public oxfw::CResSet {
 public:
  explicit CReactionResSet(Support kind) : kind_(kind) {}
  std::string GetKey() override { return kind_ == Support::Anchor ? "Anchor" : "Constraint"; }
  // Closing the window ends anchor or constraint stepping.
  void CloseForm() override;
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CReactionResForm>(this, kind_); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CReactionResParams>(kind_); }

 private:
  Support kind_;
};

// The search fields of the statics tables: the resultant, a signed component or a component's
// magnitude; -9999999 for a field outside 0 to 6.
double RankedValue(int searchField, double a, double b, double c);
inline constexpr const char* kSearchFields[7] = {"Resultant", "X", "Y", "Z", "Magnitude of X", "Magnitude of Y",
                                                 "Magnitude of Z"};

// The ranked tables of the three statics families. Undefined values and the dynamic marker are
// never ranked.
class CStaticsTable : public oxfw::CHighTable {
 public:
  CStaticsTable();
  bool IsAvailable() override { return true; }
  bool Configure() override;
  std::string GetTitle() override;
  int GetColumnCount() override;
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override;
  virtual std::string DialogTitle() = 0;
  virtual const char* CategoryWord(int category) = 0;
  virtual const char* CategoryText(int category) = 0;
  bool showComponents = true;

 protected:
  // Offers the triple at the category's offset of six values; an undefined value or the dynamic
  // marker is not offered.
  void OfferValues(oxfw::HighTableEntry e, const double v[6]);
  // From the column on: the components (with the resultant and Show Components) and the value.
  void FillValues(uilib::GridModel& grid, int row, int column);
  virtual bool PerPipeEnd() = 0;
  int Decimals() const { return category <= 1 ? 3 : 0; }
};

class CPipePointTable : public CStaticsTable {
 public:
  std::string GetName() override { return "Pipe/Point Results"; }
  std::string DialogTitle() override { return "Pipe/Point Results High Table"; }
  bool NamesExtremesByQuantity() override { return true; }
  const char* CategoryWord(int category) override;
  const char* CategoryText(int category) override;
  void Build() override;
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;

 protected:
  bool PerPipeEnd() override { return true; }
};

class CReactionTable : public CStaticsTable {
 public:
  explicit CReactionTable(Support kind);
  std::string GetName() override;
  std::string DialogTitle() override { return GetName() + " High Table"; }
  const char* CategoryWord(int category) override;
  const char* CategoryText(int category) override;
  void Build() override;
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;

 protected:
  bool PerPipeEnd() override { return false; }

 private:
  Support kind_;
};

// Writes one row of a statics window: value j under column j when that column is shown; an
// undefined value or the dynamic marker leaves its cell empty.
void WriteStaticsRow(oxfw::CResForm& form, int shownRow, const double* values, int count);

// The code tables' scan: pipe by pipe in model order, case by case (each of the `cases` cases
// the table scans; with no cases once, as case -1), start end first and never a bend's far end
// (its values are held once, at its start). The table's scan location is set for each end; an
// end in no branch is passed over.
void ScanPipeEnds(oxfw::CHighTable& table, int cases,
                  const std::function<void(int point, int pipe, int caseIndex, bool atStart)>& visit);

// Result types 0, 1, 2 and high tables 0, 1, 2.
void RegisterStaticsFamilies();

}  // namespace oxfam
