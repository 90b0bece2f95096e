#include <gtest/gtest.h>

#include <cmath>

#include "dy_writer.hpp"
#include "oxel/framework/data.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"

using oxfw::Data;
using namespace dywrite;

namespace {

struct DataTest : ::testing::Test {
  talvtest::TempDir dir{"data"};
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  sample::Messages messages{oxfw::Data::Job};
  Data model;  // resets the model when the test ends
  std::string path = dir.file("JOB.SV1");

  void Open() {
    sv1build::build(sample::job()).save(path);
    ASSERT_TRUE(Data::LoadJobResults(path));
  }
  static int Label(const std::string& text) {
    const auto& l = oxfw::Data::Job.GetResultModel().labels;
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].text == text) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

TEST_F(DataTest, LoadingBuildsTheModel) {
  talvtest::write_file(dir.file("JOB.TL2"), "listing");
  Open();
  EXPECT_TRUE(Data::Loaded);
  EXPECT_EQ(Data::JobName, "JOB");
  EXPECT_EQ(Data::ResultsPath, path);
  EXPECT_EQ(Data::ListingPresent, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(Data::GetLoadcaseNames(), (std::vector<std::string>{"SUS", "HOT"}));
  // No dynamics: the statics names alone, no envelopes.
  EXPECT_EQ(Data::GetStaticsCaseNames(true, true), Data::GetLoadcaseNames());
  EXPECT_TRUE(Data::GetDynamicEnvelopeNames().empty());
  const std::size_t labels = oxfw::Data::Job.GetResultModel().labels.size();
  EXPECT_EQ(Data::LabelShown, std::vector<bool>(labels, true));
  EXPECT_EQ(Data::LabelFiltered, std::vector<bool>(labels, false));
  EXPECT_EQ(Data::LabelOffsets.size(), labels);
  EXPECT_EQ(Data::LabelOffsets[0].dx, 30);
  EXPECT_EQ(Data::BranchShown, std::vector<bool>(2, true));
  EXPECT_EQ(Data::LabelCategoryShown, std::vector<bool>(7, true));
  ASSERT_TRUE(Data::AnchorReport && Data::ConstraintReport && Data::PointForcesReport);
  EXPECT_EQ(Data::AnchorReport->title, "Anchor Report");
  EXPECT_EQ(Data::ConstraintReport->title, "Constraint Report");
  EXPECT_EQ(Data::PointForcesReport->title, "Point Forces Report");
  EXPECT_EQ(Data::LocationsReport->title, "Location of Significant Points");
  EXPECT_EQ(Data::SupportCheck->title, "Supports Check");
  // Units system 2: lengths in mm, moments in Nm.
  EXPECT_EQ(Data::GetUnitLabel(0), "(mm)");
  EXPECT_EQ(Data::GetUnitLabel(2), "(Nm)");
  EXPECT_EQ(Data::GetUnitLabel(5), "(Error)");
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(DataTest, LargestStaticDisplacementIsThatOfAnyPipeEnd) {
  Open();
  // Case SUS, second end of the first straight: (4, 5, 6).
  EXPECT_NEAR(Data::GetMaxStaticDisplacement(), std::sqrt(16.0 + 25.0 + 36.0), 1e-9);
}

TEST_F(DataTest, AJobThatCannotBeOpenedLeavesTheModelEmpty) {
  Open();
  const std::string missing = dir.file("NONE.SV1");
  EXPECT_FALSE(Data::LoadJobResults(missing));
  EXPECT_FALSE(Data::Loaded);
  EXPECT_EQ(Data::ResultsPath, missing);
  EXPECT_EQ(Data::JobName, "JOB");
  EXPECT_TRUE(Data::BranchShown.empty());
  EXPECT_FALSE(Data::AnchorReport);
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, "Unable to open file " + missing);
  EXPECT_EQ(ui.shown()[0].caption, "OXEL data error:");
}

TEST_F(DataTest, LocationsOfPipeEnds) {
  Open();
  const auto& pipes = oxfw::Data::Job.GetResultModel().pipes;
  int branch, position, number, type;
  bool atStart;
  std::string label, end;
  // The first straight of branch 1 starts at A10, the branch's first point.
  Data::GetLocationDescription(pipes[0].point1, 0, branch, position, number, atStart, type, label, end);
  EXPECT_EQ(branch, 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(atStart);
  EXPECT_EQ(label, "A10");
  EXPECT_EQ(end, "Initial");
  Data::GetLocationDescription(pipes[0].point2, 0, branch, position, number, atStart, type, label, end);
  EXPECT_EQ(number, pipes[0].number);
  EXPECT_EQ(end, "Final");
  // The bend: its first point is numbered by the straight before it.
  Data::GetLocation(pipes[1].point1, 1, branch, position, number, atStart, type, label, end);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(number, pipes[0].number);
  EXPECT_EQ(end, "Bend");
  Data::GetLocationDescription(0, 99, branch, position, number, atStart, type, label, end);
  EXPECT_EQ(branch, -1);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(end, "");
}

TEST_F(DataTest, SpectrumDynamicsNameTheirCasesAndAnswerTheGetters) {
  Open();
  SpectrumPipe p{1, {}, {}};
  for (int c = 0; c < 5; ++c) {
    Set12 s{};
    s[0] = 10.0f * c;   // force X
    s[6] = 1.0f + c;    // translation X
    p.first.push_back(s);
    p.second.push_back(s);
  }
  Dy2Spectrum(2, {1, 2, 3, 6, 7}, 2, {{p}}).write(dir.file("JOB.DY2"));
  SupportEntry anc{"A10", {0.5f, 0, 0, 0, 0, 0, 7, 8, 9, 0, 0, 0}, {}};
  std::vector<std::vector<SupportEntry>> none(5), anchors(5, {anc});
  Dy3(false, 0, 5, none, anchors).write(dir.file("JOB.DY3"));
  Data::LoadDynamicResults();
  ASSERT_TRUE(Data::HasDynamicResults());
  EXPECT_EQ(Data::GetStaticsCaseNames(false, false),
            (std::vector<std::string>{"SUS", "HOT", "Dyn 1", "Dyn 2", "Dyn 3", "Dyn 6 (Comb)", "Dyn 7 (Comb)"}));
  EXPECT_EQ(Data::GetDynamicEnvelopeNames(),
            (std::vector<std::string>{"+/- Dyn1", "+/- Dyn2", "+/- Dyn3", "+/- Dyn6 (Comb)", "+/- Dyn7 (Comb)"}));
  double out[6];
  Data::GetDynamicAnchorForces(Label("A10"), 4, out);
  EXPECT_DOUBLE_EQ(out[0], 7);
  Data::GetDynamicAnchorDeflections(Label("A10"), 0, out);
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  Data::GetDynamicConstraintForces(Label("A10"), 0, out);  // not a constraint entry
  EXPECT_EQ(out[0], -325381818.0);
  Data::GetDynamicAnchorForces(Label("A10"), 5, out);  // no sixth case
  EXPECT_EQ(out[5], -325381818.0);
  Data::GetDynamicPipeForces(0, 0, true, 3, out);
  EXPECT_DOUBLE_EQ(out[0], 30);
  Data::GetDynamicPipeDeflections(0, 0, false, 3, out);
  EXPECT_DOUBLE_EQ(out[0], 4);
  Data::GetDynamicPipeDeflections(1, 0, false, 3, out);  // no dynamic results for branch 2
  EXPECT_EQ(out[0], -325381818.0);
  double t = 0;
  Data::GetDynamicTimeHistoryValue(0, 0, true, 0, t);
  EXPECT_EQ(t, results::kUndefined);
  EXPECT_TRUE(ui.shown().empty());
  // Closing the job empties the dynamics.
  Data::ResetDataModel();
  EXPECT_FALSE(Data::HasDynamicResults());
}

TEST_F(DataTest, TimeHistoryNamesTwoExtremes) {
  Open();
  Dy2History({{HistoryPipe{}}}).write(dir.file("JOB.DY2"));
  Data::LoadDynamicResults();
  auto names = Data::GetStaticsCaseNames(true, true);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[2], "TH MxMomt");
  EXPECT_EQ(names[3], "TH MxDefl");
  EXPECT_EQ(Data::GetStaticsCaseNames(true, false)[3], "TH Ext2");
  EXPECT_EQ(Data::GetStaticsCaseNames(false, true).size(), 2u);
  EXPECT_EQ(Data::GetDynamicCaseList(true), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Data::GetDynamicCaseList(false).empty());
}

TEST_F(DataTest, BS806CaseNamesAndVerticalAxisFromTheJobParameters) {
  results::ResultJobParameters par;
  par.nrhv = 3;
  Data::Loadcases = {{"W", false, false}, {"T1", false, false}, {"T2", false, false}};
  Data::JobParameters = &par;
  struct Case {
    std::array<int, 4> head;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {"W", "T1", "T2"}},
      {{0, 0, 2, 3}, {"W", "*NIDWSJ*", "%NULL%"}},
      {{1, 0, 4, 0}, {"W", "T1", "T2", "SECT.MSR", "SECT.MHS"}},
      {{0, 2, 0, 1}, {"%NULL%", "T1", "T2", "SECT.MSR", "SECT.MHS"}},
  };
  for (const Case& c : cases) {
    par.bs806_head = c.head;
    EXPECT_EQ(Data::GetBS806CaseNames(), c.names);
  }
  using talv::VerticalAxis;
  for (auto [vertical, axis] : {std::pair{VerticalAxis::X, "X"}, {VerticalAxis::Y, "Y"}, {VerticalAxis::Z, "Z"}}) {
    par.vertical = vertical;
    EXPECT_EQ(Data::GetVerticalAxisName(), axis);
  }
  par.units = 1;
  EXPECT_EQ(Data::GetUnitLabel(2), "(lb.ft)");
  EXPECT_EQ(Data::GetUnitLabel(4), "(psi)");
  par.units = 3;
  EXPECT_EQ(Data::GetUnitLabel(3), "(kgf)");
  Data::JobParameters = nullptr;
  Data::Loadcases.clear();
}
