// The sample job's results file opened with the families registered, for the families' chain
// tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "oxel/families/statics.hpp"
#include "oxel/families/stress_family.hpp"
#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/result_manager.hpp"
#include "plat/ui_services.hpp"
#include "sample_run.hpp"

namespace familytest {

using oxfw::Data;

class FamilyJob : public oxeltest::SampleJobSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ran_);
    ASSERT_TRUE(Data::LoadJobResults(dir_->file("SAMPLE.SV1")));
    gfx().MakePositionValid();
    gfx().SetSteppingMode(oxfw::kStepPipes);
    oxfam::RegisterStaticsFamilies();
    oxfam::RegisterB313();
    oxfam::RegisterB311();
    manager_ = std::make_unique<oxfw::CResManager>();
  }
  void TearDown() override {
    manager_.reset();
    for (int n = 0; n <= 16; ++n) {
      oxfw::RegisterResultType(n, nullptr);
      oxfw::RegisterHighTable(n, nullptr);
    }
  }
  static oxfw::GfxInterface& gfx() { return oxfw::CBaseForm::GetGfxInterface(); }
  // Opens result type n with every column shown.
  oxfw::CResForm& Open(int n) {
    manager_->OpenResultSet(n);
    oxfw::CResSet& set = *manager_->resultSet(n);
    for (int c = 0; c < oxfw::CResParams::kColumns; ++c) set.params()->SetColumnSelected(c, true);
    set.form()->BuildGrid();
    set.form()->Refresh();
    return *set.form();
  }
  // The cell holds the value to its decimals, or is empty for an undefined value.
  static void ExpectCell(const uilib::GridModel& g, int column, int row, double value, int decimals) {
    if (oxres::IsUndefined(value)) {
      EXPECT_EQ(g.GetCellText(column, row), "") << column << "," << row;
      return;
    }
    double shown = 0;
    ASSERT_TRUE(g.GetCellDouble(column, row, shown)) << column << "," << row;
    EXPECT_NEAR(shown, value, 0.5 * std::pow(10.0, -decimals) + 1e-9) << column << "," << row;
  }
  // The first label of the support kind and a pipe at its point.
  static bool FindSupport(int kind, int& label, int& pipe) {
    const auto& model = oxres::GetResultModel();
    for (std::size_t i = 0; i < model.labels.size(); ++i) {
      const int point = model.labels[i].point;
      if (model.labels[i].support != kind || point < 0) continue;
      if (gfx().FindLabelIndex(point) != static_cast<int>(i)) continue;
      const auto& pieces = model.points[static_cast<std::size_t>(point)].pieces;
      if (pieces.empty()) continue;
      label = static_cast<int>(i);
      pipe = pieces[0];
      return true;
    }
    return false;
  }

  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  Data model;
  std::unique_ptr<oxfw::CResManager> manager_;
};

}  // namespace familytest
