// The ASME III families: Class 2/3 results, table and stress ranges on branches of class 2 and
// 3; Class 1 Equation 9 (Equation 6 in the 1980 edition) results and table; Class 1 level A/B
// results by load-set pair rank with their table.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "oxel/families/ranging.hpp"
#include "oxel/families/stress_family.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfam {

// The one edition rule of the Class 1 families: a code year before 1981 is the 1980 edition
// (Equation 6, Equation 10).
bool Is1980Edition();

// The level A/B pair ranks a window or table takes: the job's pairs, at most the 500 that flags
// can select.
int LevelABPairRows();

class CLevelAParams : public oxfw::CResParams {
 public:
  bool Configure() override;
  void GetDefaultColumns(std::vector<int>& columns) override { columns.insert(columns.end(), {3, 4, 5, 6, 7, 8}); }
};

class CLevelAResForm : public oxfw::CResForm {
 public:
  using CResForm::CResForm;
  std::string GetTitle() override { return "ASME III Class 1 Level A(B) Stress Results"; }
  void GetRowNames(std::vector<std::string>& names) override;
  void GetColumnHeadings(std::vector<std::string>& headings) override;
  int GetColumnCount() override { return 10; }
  int GetRowCount() override { return LevelABPairRows(); }
  void GetColumnDecimals(std::vector<int>& decimals) override;
  // Rows headed by the two load-set numbers of their pair at this pipe end; on a branch not of
  // class 1 no values and empty headings.
  void FillGrid() override;
  std::string GetCornerText() override { return "\n\nLoad Set Pair"; }
  void GetColumnLimits(std::vector<double>& limits) override;
};

class CLevelAResSet : public oxfw::CResSet {
 public:
  bool IsAvailable() override;
  std::string GetKey() override { return "LevelA"; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<CLevelAResForm>(this); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<CLevelAParams>(); }
};

class CLevelATable : public oxfw::CHighTable {
 public:
  CLevelATable() { caseFlags.fill(true); }
  bool IsAvailable() override;
  std::string GetName() override { return "ASME III Class 1 Level A/B"; }
  bool Configure() override;
  std::string GetCaseLabel() override { return "Load Set Pairs (sorted by Peak Stress)"; }
  void Build() override;
  int GetColumnCount() override { return 6; }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& location, int row) override;
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override;
  void GetCaseNames(std::vector<std::string>& names) override;
};

const StressFamily& Class2Family();
const RangingFamily& Class2RangingFamily();
const StressFamily& Equation9Family();

// Class 2/3: result type 8, table 12; Class 2/3 ranging: type 15, table 13; Equation 9: type 10,
// table 10; level A/B: type 9, table 11.
void RegisterClass2();
void RegisterClass2Ranging();
void RegisterEquation9();
void RegisterLevelAB();
// All four.
void RegisterASME3();

}  // namespace oxfam
