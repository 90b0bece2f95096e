// The stress families with code combinations: one row per code combination of the current pipe
// end, columns of moments, stresses and ratios by category. A family is a description (its key,
// design code, getter, column table and search fields) over these shared classes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oxel/families/statics.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_set.hpp"
#include "results/results.hpp"

namespace oxfam {

// The value slots a stress getter's outputs are read into: the bend angle or mitre number, the
// in-plane, out-of-plane and torsional moments, then the pressure, direct, bending, torsional,
// expansion and total stresses and the stress ratio.
enum StressSlot { kAngle, kMi, kMo, kMt, kSp, kSa, kSb, kSt, kSe, kSc, kRatio, kSlots };

// Third heading line of a column: a text, or the moment or stress unit label.
enum class Line3 { Text, Moment, Stress };

struct StressColumn {
  const char* listName;
  const char* line1;
  const char* line2;
  Line3 unit;
  const char* line3;  // with Line3::Text
  int category;       // the getter's category
  StressSlot slot;
  int decimals;
  double limit;  // 1e20: never highlighted
};

struct StressSearchField {
  const char* listText;
  StressSlot slot;
  const char* heading;  // first line of the value column
  Line3 unit;
  const char* line2;    // with Line3::Text
  int decimals;
  double limit;
};

// The getter's outputs for one pipe end, combination and category: four moments (torsional,
// out-of-plane, in-plane, a fourth) and nine stresses (direct, pressure, bending, torsional,
// expansion, total, a seventh, ratio, angle).
using StressGetter = void (results::ResultsJob::*)(int b, int s, bool firstEnd, int n, int category, float moments[4],
                                                float stresses[9]);

struct StressFamily {
  std::string key, title, dialogTitle;
  int designCode = 0;
  StressGetter getter = nullptr;
  std::vector<StressColumn> columns;
  std::vector<int> defaultColumns;
  std::vector<int> categories;  // the getter's categories in call order
  // The high table.
  std::string tableName, tableDialogTitle;
  std::vector<std::string> tableCategories;  // list texts; index k selects categories[k - 1]
  std::vector<StressSearchField> searchFields;
  int defaultSearchField = 0;
  // Title ending and category text by the table's category field or an entry's getter category
  // and the search field.
  std::function<std::string(int field, int searchField)> titleEnding;
  std::function<std::string(int category, int searchField)> categoryText;
  // The table's one option after the framework's two (empty: none).
  std::string tableOption = "Show Combination Details";
  // Combinations shown and listed by number only.
  bool numberedCombinations = false;
  // The heading and width of the category column of "all categories".
  std::string categoryHeading = "\nCategory";
  int categoryWidth = 80;
  // Only values whose stress ratio is at least 1e-10 are ranked.
  bool rankOnlyWithRatio = false;
  // A getter of the family's own that writes the value slots (in place of `getter`).
  std::function<void(int b, int s, bool firstEnd, int n, int category, double slots[kSlots])> slotGetter;
  // Offered only to jobs with code combinations.
  bool needsCombinations = false;
  int defaultCategory = 0;
  // The family's combinations, when they are not the job's code combinations: their count and
  // the label of each, its name (`full`) or its number; `listed` says which the dialog offers.
  std::function<int()> combinationCount;
  std::function<std::string(int c, bool full)> combinationLabel;
  std::function<bool(int c)> listed;
  // The names the row header is measured over (empty: the combinations' names).
  std::function<std::vector<std::string>()> headerNames;
  // A further availability test, and which branches the window fills (empty: every one).
  std::function<bool()> available;
  std::function<bool(int branch)> showsBranch;
  // Texts that follow the open job's edition (titles, headings, list texts).
  std::function<std::string(const std::string&)> editionText;
  // The table's category column with "all categories" and its value column's width.
  bool categoryColumn = true;
  int valueWidth = 100;

  int Count() const;
  std::string Label(int c, bool full) const;
  std::vector<std::string> Labels(bool full) const;
  std::string Text(const std::string& text) const { return editionText ? editionText(text) : text; }
};

// The getter's outputs as value slots; every slot undefined when the getter writes nothing.
void ReadStressSlots(const StressFamily& f, int branch, int position, bool atStart, int combination, int category,
                     double slots[kSlots]);
int CombinationCount();

// What the stress families' selection dialog lists: the caption, the combinations (item i
// stands for case flag caseOf[i]) and the column names (item n is column n), with the tick box
// "Show combination details in full".
struct StressDialogSpec {
  std::string title;
  std::vector<std::string> caseNames, columnNames;
  std::vector<int> caseOf;
};
// The dialog on the parameters; true after OK (the graphical library installs it; without one
// Configure changes nothing).
using StressDialog = std::function<bool(oxfw::CStressParams&, const StressDialogSpec& spec)>;
void SetStressDialog(StressDialog dialog);
// What the dialog's OK stores: case flag caseOf[i] from case item i, column flag n from column
// item n and the tick box.
void ApplyStressSelection(oxfw::CStressParams& params, const StressDialogSpec& spec, const std::vector<bool>& caseMarks,
                          const std::vector<bool>& columnMarks, bool showFullDetails);

class CStressFamilyParams : public oxfw::CStressParams {
 public:
  explicit CStressFamilyParams(const StressFamily& f) : family_(f) {}
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override;

 private:
  const StressFamily& family_;
};

class CStressFamilyForm : public oxfw::CResForm {
 public:
  CStressFamilyForm(oxfw::CResSet* owner, const StressFamily& f) : CResForm(owner), family_(f) {}
  std::string GetTitle() override { return family_.Text(family_.title); }
  void GetRowNames(std::vector<std::string>& names) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return static_cast<int>(family_.columns.size()); }
  int GetRowCount() override { return std::min(family_.Count(), oxfw::CResParams::kCases); }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  void GetColumnLimits(std::vector<double>& limits) override;
  void FillGrid() override;
  std::string GetCornerText() override { return "\n\nComb"; }
  int GetRowHeaderWidth() override;

 private:
  bool ShowsDetails();
  const StressFamily& family_;
  int headerWidth_ = -1;
};

class CStressResSet : public oxfw::CResSet {
 public:
  explicit CStressResSet(const StressFamily& f) : family_(f) {}
  bool IsAvailable() override;
  std::string GetKey() override { return family_.key; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CStressFamilyForm>(this, family_); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CStressFamilyParams>(family_); }

 private:
  const StressFamily& family_;
};

// The ranked table over every pipe end (a bend once), combination and category.
class CStressTable : public oxfw::CHighTable {
 public:
  explicit CStressTable(const StressFamily& f);
  bool IsAvailable() override;
  std::string GetName() override { return family_.Text(family_.tableName); }
  bool Configure() override;
  std::string GetTitle() override;
  std::string GetCaseLabel() override { return "Combinations"; }
  void Build() override;
  int GetColumnCount() override { return category == 0 && family_.categoryColumn ? 7 : 6; }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override;
  double GetLimit() override;

 private:
  const StressSearchField* Field() const;
  const StressFamily& family_;
};

// Registers a family's result type and high table by number.
void RegisterStressFamily(const StressFamily& f, int resultType, int highTable);

// B31.3: result type 3, high table 3. B31.1: result type 4, high table 5.
const StressFamily& B313Family();
const StressFamily& B311Family();
void RegisterB313();
void RegisterB311();

}  // namespace oxfam
