// examples/SAMPLE.INP through free, statics and DSGC13, then opened by the results framework.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/job_settings.hpp"
#include "oxel/framework/label_kinds.hpp"
#include "oxel/framework/result_manager.hpp"
#include "sample_run.hpp"
#include "test_family.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

using oxfw::Data;
using oxfw::GfxInterface;

namespace {

class SampleJob : public oxeltest::SampleJobSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ran_);
    ASSERT_TRUE(Data::LoadJobResults(dir_->file("SAMPLE.SV1")));
    uilib::ResetCamera();
    uilib::SetViewportSize(800, 600);
    gfx.MakePositionValid();
  }
  // The position is a pipe of the job with one of its ends.
  void ExpectValidPosition() const {
    int point, pipe;
    gfx.GetCurrentPosition(point, pipe);
    results::ResultPipe p;
    ASSERT_TRUE(gfx.GetPipe(pipe, p));
    EXPECT_TRUE(point == p.point1 || point == p.point2);
  }

  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  Data model;
  GfxInterface gfx;
};

TEST_F(SampleJob, CaseNamesAndTheLargestDisplacementAreTheLibrarys) {
  std::vector<results::ResultCase> cases;
  oxfw::Data::Job.ReadCaseNames(cases);
  const std::vector<std::string> names = Data::GetLoadcaseNames();
  ASSERT_EQ(names.size(), 3u);  // SUS, OPE, EXP
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], cases[i].name);
  // Every end of every piece of every branch, straight from the library's getter.
  double most = 1e-5;
  const auto& model = oxfw::Data::Job.GetResultModel();
  for (int c = 0; c < 3; ++c)
    for (std::size_t b = 0; b < model.branches.size(); ++b)
      for (std::size_t s = 0; s < model.branches[b].slots.size(); ++s) {
        if (model.branches[b].slots[s] < 0) continue;
        for (bool first : {true, false}) {
          double d[6];
          oxfw::Data::Job.GetDeflections(static_cast<int>(b), static_cast<int>(s), first, c, d);
          if (results::IsUndefined(d[0]) || results::IsUndefined(d[1]) || results::IsUndefined(d[2])) continue;
          most = std::max(most, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        }
      }
  EXPECT_GT(most, 1e-3);
  EXPECT_DOUBLE_EQ(Data::GetMaxStaticDisplacement(), most);
}

TEST_F(SampleJob, TheCaptionAtTheFirstPointOfBranchOne) {
  const results::ResultBranch& b = oxfw::Data::Job.GetResultModel().branches.at(0);
  results::ResultPipe first;
  ASSERT_TRUE(gfx.GetPipe(b.slots.at(0), first));
  ASSERT_TRUE(gfx.SetCurrent(b.slots[0], first.point1));
  const std::string caption = gfx.GetCaption();
  const std::string tail = "Branch 1  Pt 0  Initial";
  ASSERT_GE(caption.size(), tail.size());
  EXPECT_EQ(caption.substr(caption.size() - tail.size()), tail) << caption;
  EXPECT_EQ(caption.rfind("Label A10  ", 0), 0u) << caption;
}

TEST_F(SampleJob, JumpEndsInEveryMode) {
  for (int mode = 0; mode <= 7; ++mode) {
    gfx.SetSteppingMode(mode);
    ExpectValidPosition();
    gfx.Jump();
    ExpectValidPosition();
    gfx.Jump();
    ExpectValidPosition();
  }
  gfx.SetSteppingMode(0);
}

TEST_F(SampleJob, ChangeCyclesTheTeesPipes) {
  const auto& points = oxfw::Data::Job.GetResultModel().points;
  int tee = -1;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].pieces.size() == 3) tee = static_cast<int>(i);
  ASSERT_GE(tee, 0);
  const std::vector<int> pipes = points[static_cast<std::size_t>(tee)].pieces;
  ASSERT_TRUE(gfx.SetCurrent(pipes[0], tee));
  for (int k : {1, 2, 0}) {
    gfx.Change();
    int point, pipe;
    gfx.GetCurrentPosition(point, pipe);
    EXPECT_EQ(point, tee);
    EXPECT_EQ(pipe, pipes[static_cast<std::size_t>(k)]);
  }
  // The tee is a junction with a label: Jump in mode 7 stops there.
  gfx.SetSteppingMode(oxfw::kStepJunctions);
  int point, pipe;
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(point, tee);
  gfx.SetSteppingMode(0);
  gfx.Jump();
  gfx.SetSteppingMode(oxfw::kStepJunctions);
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(point, tee);
}

// The result windows of the test family over the sample: the window of the current pipe end
// shows the library's values; the high table ranks Fx over every pipe end and case.
TEST_F(SampleJob, TheTestFamilysWindowAndHighTable) {
  testfamily::Register();
  {
    oxfw::CResManager m;
    m.OpenResultSet(0);
    oxfw::CResForm& form = *m.resultSet(0)->form();
    int branch, position, number;
    bool atStart;
    gfx.LocateCurrentPipe(branch, position, number, atStart);
    ASSERT_GE(branch, 0);
    double d[6], f[6];
    oxfw::Data::Job.GetDeflections(branch, position, atStart, 1, d);
    oxfw::Data::Job.GetForces(branch, position, atStart, 1, f);
    const uilib::GridModel& g = form.Grid();
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(g.RowHeading(1), Data::GetLoadcaseNames()[1]);
    double shown = 0;
    ASSERT_TRUE(g.GetCellDouble(0, 1, shown));
    EXPECT_NEAR(shown, d[0], 5e-4);
    ASSERT_TRUE(g.GetCellDouble(3, 1, shown));
    EXPECT_NEAR(shown, f[0], 0.5);
    // The high table: in descending order, its first the largest Fx of the library.
    oxfw::CHighManager& h = *m.highManager();
    h.table(0)->entryCount = 1000;
    h.SetActive(0);
    const auto& entries = h.table(0)->entries;
    double most = -1e30;
    const auto& model = oxfw::Data::Job.GetResultModel();
    for (int c = 0; c < 3; ++c)
      for (std::size_t b = 0; b < model.branches.size(); ++b)
        for (std::size_t s = 0; s < model.branches[b].slots.size(); ++s) {
          if (model.branches[b].slots[s] < 0) continue;
          for (bool first : {true, false}) {
            oxfw::Data::Job.GetForces(static_cast<int>(b), static_cast<int>(s), first, c, f);
            if (!results::IsUndefined(f[0])) most = std::max(most, f[0]);
          }
        }
    EXPECT_DOUBLE_EQ(entries[0].value, most);
    for (int k = 1; k < 1000 && entries[static_cast<std::size_t>(k)].point != -1; ++k)
      EXPECT_GE(entries[static_cast<std::size_t>(k - 1)].value, entries[static_cast<std::size_t>(k)].value);
    std::vector<oxfw::GridExportColumn> columns;
    std::vector<std::vector<oxfw::GridExportCell>> rows;
    h.ExportGrid(columns, rows);
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(rows.size(), 1000u);
  }
  testfamily::Unregister();
}

// The frame's groups and the result windows' groups of the .OXS: written, read into a job opened
// afresh, written again: the same file.
TEST_F(SampleJob, SettingsWrittenReadAndWrittenAgainAreIdentical) {
  testfamily::Register();
  const oxfw::FrameWindow frame;
  const std::string first = dir_->file("SAMPLE.OXS"), second = dir_->file("AGAIN.OXS");
  {
    oxfw::CResManager m;
    m.OpenResultSet(0);
    m.OpenStressResults();
    m.resultSet(0)->params()->SetCaseSelected(2, false);
    m.resultSet(3)->MoveForm({40, 50, 400, 300});
    gfx.SetSteppingMode(oxfw::kStepBends);
    gfx.Jump();
    std::string path;
    ASSERT_TRUE(oxfw::GetJobSettingsPath(path));
    EXPECT_EQ(path, first);
    ASSERT_TRUE(oxfw::SaveJobSettings(gfx, frame, &m));
  }
  ASSERT_TRUE(Data::LoadJobResults(dir_->file("SAMPLE.SV1")));
  GfxInterface fresh;
  fresh.MakePositionValid();
  oxfw::CResManager again;
  ASSERT_TRUE(oxfw::LoadJobSettings(fresh, frame, &again));
  // The windows reopen where they were; the stepping mode is the saved one.
  fresh.SetSteppingMode(oxfw::kStepAnchors);
  ASSERT_TRUE(oxfw::LoadJobSettings(fresh, frame, &again));
  EXPECT_FALSE(again.resultSet(0)->params()->IsCaseSelected(2));
  EXPECT_EQ(again.resultSet(3)->GetFormRect(), (oxfw::FormRect{40, 50, 400, 300}));
  EXPECT_EQ(fresh.GetSteppingMode(), oxfw::kStepBends);
  oxfw::CConfigFile out(second);
  oxfw::JobSettings::SaveAll(out, fresh, frame);
  again.SaveStates(out);
  ASSERT_TRUE(out.Write());
  EXPECT_EQ(talvtest::read_file(first), talvtest::read_file(second));
  testfamily::Unregister();
}

// The tee's label is a junction; a label where one pipe ends an end-point.
TEST_F(SampleJob, LabelKinds) {
  const auto& model = oxfw::Data::Job.GetResultModel();
  bool junction = false, endPoint = false;
  for (std::size_t i = 0; i < model.labels.size(); ++i) {
    const results::ResultLabel& l = model.labels[i];
    if (l.support == 1 || l.support == 2 || l.point < 0) continue;
    const std::size_t pipes = model.points[static_cast<std::size_t>(l.point)].pieces.size();
    const int kind = oxfw::ResultLabelKind(static_cast<int>(i));
    if (pipes == 3) {
      EXPECT_EQ(kind, oxfw::kJunctionLabel);
      junction = true;
    }
    if (pipes == 1) {
      EXPECT_EQ(kind, oxfw::kEndPointLabel);
      endPoint = true;
    }
  }
  EXPECT_TRUE(junction);
  (void)endPoint;
}

}  // namespace
