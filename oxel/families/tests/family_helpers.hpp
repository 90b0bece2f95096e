// What the families' tests share: every family registered by number and taken off again, a
// result type opened with all its columns, and a cell compared with a value to its decimals.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "oxel/families/asme.hpp"
#include "oxel/families/bs806.hpp"
#include "oxel/families/check_lists.hpp"
#include "oxel/families/en13480.hpp"
#include "oxel/families/ranging.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/families/stress_family.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_manager.hpp"
#include "results/results.hpp"
#include "plat/ui_services.hpp"

namespace familytest {

inline oxfw::GfxInterface& gfx() { return oxfw::CBaseForm::GetGfxInterface(); }

inline void RegisterAllFamilies() {
  oxfam::RegisterStaticsFamilies();
  oxfam::RegisterB313();
  oxfam::RegisterB311();
  oxfam::RegisterEN13480();
  oxfam::RegisterBS806();
  oxfam::RegisterBS806Occasional();
  oxfam::RegisterBS7159();
  oxfam::RegisterAppendixH();
  oxfam::RegisterASME3();
}

inline void UnregisterAllFamilies() {
  for (int n = 0; n <= 16; ++n) {
    oxfw::RegisterResultType(n, nullptr);
    oxfw::RegisterHighTable(n, nullptr);
  }
}

// Opens result type n with every column shown.
inline oxfw::CResForm& OpenAllColumns(oxfw::CResManager& manager, int n) {
  manager.OpenResultSet(n);
  oxfw::CResSet& set = *manager.resultSet(n);
  for (int c = 0; c < oxfw::CResParams::kColumns; ++c) set.params()->SetColumnSelected(c, true);
  set.form()->BuildGrid();
  set.form()->Refresh();
  return *set.form();
}

// The cell holds the value to its decimals, or is empty for an undefined value.
inline void ExpectCell(const uilib::GridModel& g, int column, int row, double value, int decimals) {
  if (results::IsUndefined(value)) {
    EXPECT_EQ(g.GetCellText(column, row), "") << column << "," << row;
    return;
  }
  double shown = 0;
  ASSERT_TRUE(g.GetCellDouble(column, row, shown)) << column << "," << row;
  EXPECT_NEAR(shown, value, 0.5 * std::pow(10.0, -decimals) + 1e-9) << column << "," << row;
}

// The numbers of the result types and of the high tables the open job offers.
inline std::vector<int> AvailableTypes(const oxfw::CResManager& m) {
  std::vector<int> n;
  for (const auto& [number, set] : m.resultSets())
    if (set->IsAvailable()) n.push_back(number);
  return n;
}
inline std::vector<int> AvailableTables(const oxfw::CResManager& m) {
  std::vector<int> n;
  for (const auto& [number, table] : m.highManager()->tables())
    if (table->IsAvailable()) n.push_back(number);
  return n;
}

// Row `row` of the table filled into a grid laid out by the table, at an empty location.
inline void FillTableRow(oxfw::CHighTable& t, uilib::GridModel& grid, int row) {
  t.SetUpGrid(grid);
  t.FillRow(grid, oxfw::HighTableLocation{}, row);
}

}  // namespace familytest
