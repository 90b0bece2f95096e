// The EN 13480 family: one row per stress equation (sigma 1 to 6) of every code combination of
// the current pipe end, shown where the code check found a stress ratio; its ranked table over
// the equations and its three stress ranges (sigma 3, 4 and 5).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "oxel/families/stress_family.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfam {

inline constexpr int kEquations = 6;
inline constexpr int kEquationCombinations = 100;
// "1: Sustained" and the like (the dialog's list) and "SUSTAINED" (the window's first column).
extern const char* const kEquationListTexts[kEquations];
extern const char* const kEquationShortNames[kEquations];

// Row r stands for combination r / 6 and equation r mod 6.
class C13480Params : public oxfw::CResParams {
 public:
  C13480Params();
  bool Configure() override;
  bool IsCaseSelected(int n) override;
  // The framework's flags, then the equation and combination flags rebuilt from the row flags;
  // a group without any selected row keeps them.
  void Load(oxfw::CConfigFile& f, const std::string& group) override;
  void GetDefaultColumns(std::vector<int>& columns) override { columns.insert(columns.end(), {0, 9, 10}); }
  // What the dialog's OK stores: the equation and combination flags, every row flag as their
  // cross product, and column flag i + 1 from column mark i.
  void Apply(const std::vector<bool>& equations, const std::vector<bool>& combinations, const std::vector<bool>& columns);

  std::array<bool, kEquations> equation{};
  std::array<bool, kEquationCombinations> combination{};
};

class C13480ResForm : public oxfw::CResForm {
 public:
  using CResForm::CResForm;
  std::string GetTitle() override { return "BS EN 13480 Stress Results"; }
  void GetRowNames(std::vector<std::string>& names) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return 11; }
  int GetRowCount() override { return kEquations * CombinationCount(); }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  // Lays the rows out again for the current pipe end (which rows pass the ratio test follows it),
  // then writes them.
  void FillGrid() override;
  std::string GetCornerText() override { return "\n\nComb"; }
  int GetRowHeaderWidth() override { return 40; }
  void GetColumnWidths(std::vector<int>& widths) override;
  void GetColumnFlags(std::vector<int>& flags) override;
  void GetColumnLimits(std::vector<double>& limits) override;
  // Selected, and the code check found a stress ratio of at least 1e-10 here.
  bool IsRowShown(int row) override;
  // The layout asks the getter for every row: its messages are shown once.
  void Configure() override;

 protected:
  bool OnInitDialog() override;

 private:
  void WriteRows();
};

class C13480ResSet : public oxfw::CResSet {
 public:
  bool IsAvailable() override;
  std::string GetKey() override { return "BS13480"; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<C13480ResForm>(this); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<C13480Params>(); }
};

// The table's description (table 15) and the ranging family (result type 14, table 14).
const StressFamily& EN13480Family();
struct RangingFamily;
const RangingFamily& EN13480RangingFamily();

// Result types 11 and 14, high tables 15 and 14.
void RegisterEN13480();

}  // namespace oxfam
