// The statics families over examples/SAMPLE.INP run through free, statics and DSGC13: every cell
// of the pipe/point, anchor and constraint windows is the results library's value, and the
// ranked tables hold the library's largest values.
#include <gtest/gtest.h>

#include "family_fixture.hpp"

using oxfw::Data;

namespace {

class StaticsFamilies : public familytest::FamilyJob {};

TEST_F(StaticsFamilies, PipePointWindowShowsBothEndsOfThePipe) {
  oxfw::CResForm& form = Open(0);
  EXPECT_EQ(form.GetTitle(), "Pipe/Point Results");
  const uilib::GridModel& g = form.Grid();
  ASSERT_EQ(g.GetRowCount(), 3);  // SUS, OPE, EXP; no dynamics
  ASSERT_EQ(g.GetColumnCount(), 13);
  EXPECT_EQ(g.GetColumnHeading(12), "Time\nOccurred");
  const auto& pipe = oxfw::Data::Job.GetResultModel().pipes.at(2);
  for (int point : {pipe.point1, pipe.point2}) {
    ASSERT_TRUE(gfx().SetCurrent(2, point));
    manager_->RefreshAll();
    int branch, position, number;
    bool atStart;
    gfx().LocateCurrentPipe(branch, position, number, atStart);
    EXPECT_EQ(atStart, point == pipe.point1);
    for (int c = 0; c < 3; ++c) {
      double d[6], f[6];
      oxfw::Data::Job.GetDeflections(branch, position, atStart, c, d);
      oxfw::Data::Job.GetForces(branch, position, atStart, c, f);
      for (int j = 0; j < 6; ++j) {
        ExpectCell(g, j, c, d[j], 3);
        ExpectCell(g, 6 + j, c, f[j], 0);
      }
      EXPECT_EQ(g.GetCellText(12, c), "");
    }
  }
}

TEST_F(StaticsFamilies, NewWindowsShowTheirDefaultColumns) {
  const struct {
    int type;
    std::vector<std::string> first;
  } cases[] = {{0, {"dx", "dy", "dz"}}, {1, {"Fx", "Fy", "Fz", "Mx", "My", "Mz"}}, {2, {"dx", "dy", "dz", "Fx", "Fy", "Fz"}}};
  for (const auto& c : cases) {
    manager_->OpenResultSet(c.type);
    const uilib::GridModel& g = manager_->resultSet(c.type)->form()->Grid();
    ASSERT_EQ(g.GetColumnCount(), static_cast<int>(c.first.size())) << c.type;
    for (std::size_t k = 0; k < c.first.size(); ++k)
      EXPECT_EQ(g.GetColumnHeading(static_cast<int>(k)).substr(0, 2), c.first[k]) << c.type;
  }
  // One statics window at a time.
  EXPECT_EQ(manager_->resultSet(0)->form(), nullptr);
  EXPECT_EQ(manager_->resultSet(1)->form(), nullptr);
}

TEST_F(StaticsFamilies, ReactionWindowsShowTheSupportsLoads) {
  for (int kind : {1, 2}) {
    int label = -1, pipe = -1;
    ASSERT_TRUE(FindSupport(kind, label, pipe)) << kind;
    ASSERT_TRUE(gfx().SetCurrent(pipe, oxfw::Data::Job.GetResultModel().labels[static_cast<std::size_t>(label)].point));
    oxfw::CResForm& form = Open(kind);
    ASSERT_EQ(form.Grid().GetColumnCount(), 12);
    int branch, position, number;
    bool atStart;
    gfx().LocateCurrentPipe(branch, position, number, atStart);
    for (int c = 0; c < 3; ++c) {
      double d[6], f[6];
      oxfw::Data::Job.GetDeflections(branch, position, atStart, c, d);
      if (kind == 1)
        oxfw::Data::Job.GetAnchorForces(label, c, f);
      else
        oxfw::Data::Job.GetConstraintForces(label, c, f);
      for (int j = 0; j < 6; ++j) {
        ExpectCell(form.Grid(), j, c, d[j], 3);
        ExpectCell(form.Grid(), 6 + j, c, f[j], 0);
      }
    }
    // A point that carries no such support: row names and empty cells.
    const auto& p = oxfw::Data::Job.GetResultModel().pipes.at(static_cast<std::size_t>(pipe));
    const int other = p.point1 == oxfw::Data::Job.GetResultModel().labels[static_cast<std::size_t>(label)].point ? p.point2 : p.point1;
    const int otherLabel = gfx().FindLabelIndex(other);
    if (otherLabel < 0 || oxfw::Data::Job.GetResultModel().labels[static_cast<std::size_t>(otherLabel)].support != kind) {
      ASSERT_TRUE(gfx().SetCurrent(pipe, other));
      manager_->RefreshAll();
      for (int c = 0; c < 3; ++c)
        for (int j = 0; j < 12; ++j) EXPECT_EQ(form.Grid().GetCellText(j, c), "");
      EXPECT_EQ(form.Grid().RowHeading(0), Data::GetLoadcaseNames()[0]);
    }
  }
}

TEST_F(StaticsFamilies, ClosingAReactionWindowEndsReactionStepping) {
  for (int kind : {1, 2}) {
    manager_->OpenResultSet(kind);
    gfx().SetSteppingMode(kind == 1 ? oxfw::kStepAnchors : oxfw::kStepConstraints);
    manager_->resultSet(kind)->DestroyFormWindow();
    EXPECT_EQ(gfx().GetSteppingMode(), oxfw::kStepPipes) << kind;
  }
  // Bend stepping is not reaction stepping: closing leaves it.
  manager_->OpenResultSet(1);
  gfx().SetSteppingMode(oxfw::kStepBends);
  manager_->resultSet(1)->DestroyFormWindow();
  EXPECT_EQ(gfx().GetSteppingMode(), oxfw::kStepBends);
  gfx().SetSteppingMode(oxfw::kStepPipes);
}

// The largest ranked value of every table over the library's values, scanned here afresh.
TEST_F(StaticsFamilies, TablesRankTheLibrarysLargestValues) {
  oxfw::CHighManager& h = *manager_->highManager();
  const auto& model = oxfw::Data::Job.GetResultModel();
  // Pipe/point, internal forces, resultant with components.
  auto* pipes = dynamic_cast<oxfam::CPipePointTable*>(h.table(0));
  ASSERT_NE(pipes, nullptr);
  pipes->category = 2;
  pipes->entryCount = 1000;
  h.SetActive(0);
  double most = -1;
  for (std::size_t b = 0; b < model.branches.size(); ++b)
    for (std::size_t s = 0; s < model.branches[b].slots.size(); ++s) {
      if (model.branches[b].slots[s] < 0) continue;
      for (int c = 0; c < 3; ++c)
        for (bool first : {true, false}) {
          double f[6];
          oxfw::Data::Job.GetForces(static_cast<int>(b), static_cast<int>(s), first, c, f);
          if (!results::IsUndefined(f[0])) most = std::max(most, std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]));
        }
    }
  const auto& e = pipes->entries;
  EXPECT_NEAR(e[0].value, most, 1e-9 * most);
  EXPECT_NEAR(std::sqrt(e[0].real1 * e[0].real1 + e[0].real2 * e[0].real2 + e[0].real3 * e[0].real3), e[0].value, 1e-6);
  int ranked = 0;
  for (int k = 0; k < 1000 && e[static_cast<std::size_t>(k)].point != -1; ++k, ++ranked) {
    if (k > 0) {
      EXPECT_GE(e[static_cast<std::size_t>(k - 1)].value, e[static_cast<std::size_t>(k)].value);
    }
  }
  EXPECT_EQ(ranked, 2 * 3 * static_cast<int>(model.pipes.size()));  // every pipe end and case
  EXPECT_EQ(pipes->GetColumnCount(), 9);
  EXPECT_EQ(pipes->GetTitle(), "Pipe/Point Results: Internal Force");
  std::vector<oxfw::HighTableColumn> columns;
  pipes->GetColumnHeadings(columns);
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[8].heading, "Resultant\n" + pipes->unitTexts[2]);
  // Anchors: external force resultant.
  auto* anchors = h.table(1);
  ASSERT_NE(anchors, nullptr);
  anchors->entryCount = 100;
  h.SetActive(1);
  double anchorMost = -1;
  int count = 0;
  for (std::size_t i = 0; i < model.labels.size(); ++i) {
    if (model.labels[i].support != 1) continue;
    for (int c = 0; c < 3; ++c) {
      double f[6] = {results::kUndefined};
      oxfw::Data::Job.GetAnchorForces(static_cast<int>(i), c, f);
      if (results::IsUndefined(f[0])) continue;
      ++count;
      anchorMost = std::max(anchorMost, std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]));
    }
  }
  ASSERT_GT(count, 0);
  EXPECT_NEAR(anchors->entries[0].value, anchorMost, 1e-9 * anchorMost);
  EXPECT_EQ(anchors->entries[static_cast<std::size_t>(count)].point, -1);
  EXPECT_EQ(anchors->entries[0].pipe, -1);
  EXPECT_EQ(anchors->GetColumnCount(), 6);
}

}  // namespace
