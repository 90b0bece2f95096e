// The report lines and the anchor, constraint and point-force reports on a test-built job
// (report_job.hpp): rows, blank cells, letters, the transformation note and the contributing
// lines.
#include <gtest/gtest.h>

#include "oxel/reports/reaction_reports.hpp"
#include "report_job.hpp"
#include "uilib/geometry.hpp"

using oxfw::Data;
using oxrep::AncConRepParams;
using oxrep::CCompoundComb;
using oxrep::CStaticComb;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// ---- lines

oxrep::LineList Lines(std::initializer_list<std::pair<int, int>> compounds, int statics = 3) {
  oxrep::LineList l;
  for (int c = 0; c < statics; ++c) l.push_back(std::make_unique<CStaticComb>(true, c));
  for (const auto& [first, second] : compounds) l.push_back(std::make_unique<CCompoundComb>(true, first, second));
  return l;
}

TEST(ReportLines, NamesOfStaticAndCompoundLines) {
  const std::vector<std::string> cases = {"SUS", "OPE", "OCC"};
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{1, 1002}, {1, -1002}, {0, 2}}), cases, false),
            (std::vector<std::string>{"SUS", "OPE", "OCC", "OPE + Dyn2", "OPE - Dyn2", "SUS + OCC"}));
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{0, 1000}, {0, -1000}}), cases, false)[3], "SUS + Dyn Max");
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{0, 1000}, {0, -1000}}), cases, false)[4], "SUS + Dyn Min");
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{0, 1000}, {0, -1000}}), cases, true)[3], "SUS + Extreme 1");
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{0, 1000}, {0, -1000}}), cases, true)[4], "SUS + Extreme 2");
  // A compound on a compound carries the whole name as its base.
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{1, 1003}, {3, 2}}), cases, false)[4], "OPE + Dyn3 + OCC");
  // Trimmed loadcase names, in the compound built on them too.
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{1, 0}}, 2), {"  SUS ", " OPE  "}, false),
            (std::vector<std::string>{"SUS", "OPE", "OPE + SUS"}));
  // Parts that name no earlier line, and a static line of no loadcase.
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{1500, 1}, {0, 9}}), cases, false)[3], "ERROR + OPE");
  EXPECT_EQ(oxrep::BuildLineNames(Lines({{1500, 1}, {0, 9}}), cases, false)[4], "SUS + ERROR");
  oxrep::LineList bad;
  bad.push_back(std::make_unique<CStaticComb>(true, 7));
  EXPECT_EQ(oxrep::BuildLineNames(bad, cases, false)[0], "**Error**");
}

TEST(ReportLines, DisplayOrderAndCopies) {
  EXPECT_EQ(oxrep::DisplayOrder({2, 0, 1}), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(oxrep::DisplayOrder({0, 5}), (std::vector<int>{0}));  // shorter: not a permutation
  oxrep::LineList l = Lines({{1, -1002}});
  l[1]->selected = false;
  const oxrep::LineList copy = oxrep::CopyLines(l);
  ASSERT_EQ(copy.size(), 4u);
  EXPECT_FALSE(copy[1]->selected);
  const auto* c = dynamic_cast<const CCompoundComb*>(copy[3].get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->termNumber, -1002);
  EXPECT_TRUE(oxrep::HoldsDynamicCase(*copy[3]));
  EXPECT_FALSE(oxrep::HoldsDynamicCase(*copy[0]));
}

// ---- reports

struct Reports : ::testing::Test {
  reportjob::Opened job;
  rep::DocumentBackend backend;

  void SetUp() override {
    ASSERT_TRUE(job.ok);
    oxrep::SetSetupRunner([](AncConRepParams& s) {
      if (s.lines.empty()) oxfw::SetDefaultLines(s, static_cast<int>(Data::GetLoadcaseNames().size()));
      return true;
    });
  }
  void TearDown() override {
    oxrep::SetSetupRunner({});
    Data::DynamicResults.Clear();
    Data::DynamicResults.type = 0;
  }
  template <class R>
  const rep::Document& Run() {
    R r("REPJOB", "/jobs/REPJOB", backend);
    EXPECT_TRUE(r.BuildReport());
    return backend.last_shown();
  }
  static Rows Table(const rep::Document& d, int n) { return reportjob::TableTexts(d, n); }
  static std::vector<std::string> Paragraphs(const rep::Document& d) {
    std::vector<std::string> p;
    for (const rep::Block& b : d.blocks)
      if (b.kind == rep::Block::Kind::Paragraph) p.push_back(b.text);
    return p;
  }
  // Dynamic cases 1 and 2 with anchor and constraint values (forces, moments, translations,
  // rotations) per case.
  static void SetDynamics(const oxfw::ValueSet& anchor1, const oxfw::ValueSet& anchor2, const std::string& label = "A10") {
    oxfw::Dynamics& d = Data::DynamicResults;
    d.type = 1;
    d.caseNumbers = {1, 2};
    d.caseCount = 2;
    d.pipeResults = {{oxfw::DynamicPipeResult{}}};
    d.anchorResults = {{{label, anchor1}}, {{label, anchor2}}};
    d.constraintResults = {{{"A20", anchor1}}, {{"A20", anchor2}}};
  }
  static void AddCompound(AncConRepParams& s, int first, int second, bool selected = true) {
    s.lineValues.push_back(static_cast<int>(s.lines.size()));
    s.lines.push_back(std::make_unique<CCompoundComb>(selected, first, second));
  }
};

const std::vector<std::string> kSpacer = {" "};

TEST_F(Reports, AnchorReportWithTheGlobalAxes) {
  const rep::Document& d = Run<oxrep::AnchorReport>();
  EXPECT_EQ(d.header[0], "TALV Results System");
  EXPECT_EQ(d.header[3], "REPJOB");
  EXPECT_EQ(d.header[4], "Results File");
  EXPECT_EQ(d.file_name.substr(d.file_name.size() - 13), "Anchor Report");
  const std::vector<std::string> p = Paragraphs(d);
  EXPECT_EQ(p, (std::vector<std::string>{" ", "Anchor Report", "", ""}));  // no transformation note
  const Rows forces = Table(d, 0);
  ASSERT_EQ(forces.size(), 5u);
  EXPECT_EQ(forces[0], kSpacer);
  EXPECT_EQ(forces[1], (std::vector<std::string>{"", "External Forces (N)", "External Moments (Nm)"}));
  EXPECT_EQ(forces[2], (std::vector<std::string>{"Label", "Loadcase", "X", "Y", "Z", "X", "Y", "Z"}));
  EXPECT_EQ(forces[3], (std::vector<std::string>{"A10", "SUS", "10", "20", "30", "1", "2", "3"}));
  // The name trimmed, the label only in the first row; the moment not defined is blank.
  EXPECT_EQ(forces[4], (std::vector<std::string>{"", "OPE", "100", "200", "300", "-4", "5", " "}));
  const Rows movements = Table(d, 1);
  ASSERT_EQ(movements.size(), 5u);
  EXPECT_EQ(movements[1], (std::vector<std::string>{"", "Deflections (mm)", "Rotations (deg)"}));
  EXPECT_EQ(movements[3], (std::vector<std::string>{"A10", "SUS", "0.100", "0.200", "0.300", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(movements[4], (std::vector<std::string>{"", "OPE", "1.500", "-2.500", "3.250", "0.000", "0.000", "0.000"}));
  // Headings bordered and bold, data rows plain and without borders.
  const rep::Block* table = nullptr;
  for (const rep::Block& b : d.blocks)
    if (b.kind == rep::Block::Kind::Table) { table = &b; break; }
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows[2].style, rep::kBorderedRow);
  EXPECT_TRUE(table->rows[2].cells[0].font.bold);
  EXPECT_EQ(table->rows[3].style, 0);
  EXPECT_FALSE(table->rows[3].cells[2].font.bold);
  EXPECT_EQ(table->rows[3].cells[2].width, 0.7);
  EXPECT_EQ(table->rows[3].cells[2].justification, 0);
}

// U = (0, 1, 0), V = (-1, 0, 0): F = (100, 200, 300) reads (200, -100, 300) in U, V, W, and
// the extremes are those of the turned values.
TEST_F(Reports, UserAxesTurnTheRowsAndTheExtremes) {
  AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 2);
  s.transformation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  s.MaxMin = s.Range = s.Contrib = true;
  const rep::Document& d = Run<oxrep::AnchorReport>();
  const std::vector<std::string> p = Paragraphs(d);
  ASSERT_GE(p.size(), 4u);
  EXPECT_EQ(p[2], "Co-ordinate transformation applied as follows:");
  EXPECT_EQ(p[3], "U: (0,1,0)  V: (-1,0,0)  W: (0,0,1)");
  for (const rep::Block& b : d.blocks)
    if (b.kind == rep::Block::Kind::Paragraph && b.text == p[2]) {
      EXPECT_TRUE(b.font.italic);
      EXPECT_FALSE(b.font.bold);
      EXPECT_EQ(b.font.size, 9);
    }
  const Rows t = Table(d, 0);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[2], (std::vector<std::string>{"Label", "Loadcase", "U", "V", "W", "U", "V", "W"}));
  EXPECT_EQ(t[3], (std::vector<std::string>{"A10", "SUS", "20", "-10", "30", "2", "-1", "3"}));
  // The moment vector of OPE has an undefined term: all three turned moments are blank.
  EXPECT_EQ(t[4], (std::vector<std::string>{"", "OPE", "200", "-100", "300", " ", " ", " "}));
  EXPECT_EQ(t[5], kSpacer);
  EXPECT_EQ(t[6], (std::vector<std::string>{"", "Maximum", "200", "-10", "300", "2", "-1", "3"}));
  EXPECT_EQ(t[7], (std::vector<std::string>{"", "Minimum", "20", "-100", "30", "2", "-1", "3"}));
  EXPECT_EQ(t[8], (std::vector<std::string>{"", "Range", "180", "90", "270", "0", "0", "0"}));
}

// OPE = 100, OPE + Dyn2 = 130, OPE - Dyn2 = 70 in Fx: Maximum 130, Minimum 70, Range 60.
TEST_F(Reports, MaximumMinimumRangeAndTheContributingLines) {
  SetDynamics({5, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 2);
  s.lines[0]->selected = false;
  AddCompound(s, 1, 1002);
  AddCompound(s, 1, -1002);
  s.MaxMin = s.Range = true;
  const rep::Document& d = Run<oxrep::AnchorReport>();
  const Rows t = Table(d, 0);
  ASSERT_EQ(t.size(), 6u);  // headings, then the label's three rows only
  EXPECT_EQ(t[3], (std::vector<std::string>{"A10", "Maximum", "130", "200", "300", "-4", "5", " "}));
  EXPECT_EQ(t[4], (std::vector<std::string>{"", "Minimum", "70", "200", "300", "-4", "5", " "}));
  EXPECT_EQ(t[5], (std::vector<std::string>{"", "Range", "60", "0", "0", "0", "0", " "}));
  EXPECT_EQ(Table(d, 1)[3], (std::vector<std::string>{"A10", "Maximum", "2.500", "-2.500", "3.250", "0.000", "0.000", "0.000"}));
  const std::vector<std::string> p = Paragraphs(d);
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[p.size() - 2], "Contributing cases as follows:");
  EXPECT_EQ(p.back(), "OPE, OPE + Dyn2, OPE - Dyn2");
}

TEST_F(Reports, TheContributingLinesBreakAfterSeventyCharacters) {
  AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 2);
  for (int k = 0; k < 7; ++k) AddCompound(s, 0, 1);  // "SUS + OPE"
  s.MaxMin = true;
  const std::vector<std::string> p = Paragraphs(Run<oxrep::AnchorReport>());
  ASSERT_GE(p.size(), 3u);
  // 3 + 5 + 6 * 11 = 74 characters after the sixth compound: the paragraph ends there.
  EXPECT_EQ(p[p.size() - 3], "Contributing cases as follows:");
  EXPECT_EQ(p[p.size() - 2], "SUS, OPE, SUS + OPE, SUS + OPE, SUS + OPE, SUS + OPE, SUS + OPE, SUS + OPE");
  EXPECT_EQ(p.back(), "SUS + OPE");
}

// Code 1000 and -1000 take the first and second entries of the dynamic list, -1002 subtracts
// case 2; a case missing from the list, or -1000 with one entry only, is blank.
TEST_F(Reports, DynamicPartsAndPartsThatNameNothing) {
  SetDynamics({5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  AncConRepParams& s = *Data::AnchorReport;
  oxfw::SetDefaultLines(s, 2);
  AddCompound(s, 0, 1000);   // SUS + Dyn Max
  AddCompound(s, 0, -1000);  // SUS + Dyn Min
  AddCompound(s, 0, -1002);  // SUS - Dyn2
  AddCompound(s, 0, 1007);   // SUS + Dyn7: not in the list
  AddCompound(s, 4, 1);      // SUS - Dyn2 + OPE: a compound on a compound
  Rows t = Table(Run<oxrep::AnchorReport>(), 0);
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[5], (std::vector<std::string>{"", "SUS + Dyn Max", "15", "26", "37", "9", "2", "3"}));
  EXPECT_EQ(t[6], (std::vector<std::string>{"", "SUS + Dyn Min", "40", "20", "30", "1", "2", "3"}));
  EXPECT_EQ(t[7], (std::vector<std::string>{"", "SUS - Dyn2", "-20", "20", "30", "1", "2", "3"}));
  EXPECT_EQ(t[8], (std::vector<std::string>{"", "SUS + Dyn7", " ", " ", " ", " ", " ", " "}));
  EXPECT_EQ(t[9], (std::vector<std::string>{"", "SUS - Dyn2 + OPE", "80", "220", "330", "-3", "7", " "}));

  // One entry in the dynamic list: the second entry is not read.
  Data::DynamicResults.caseNumbers = {1};
  Data::DynamicResults.anchorResults.resize(1);
  t = Table(Run<oxrep::AnchorReport>(), 0);
  EXPECT_EQ(t[5][2], "15");
  EXPECT_EQ(t[6], (std::vector<std::string>{"", "SUS + Dyn Min", " ", " ", " ", " ", " ", " "}));
  EXPECT_EQ(t[7][2], " ");  // case 2 is gone
}

// A label the dynamic getters do not find: every compound with a dynamic part is blank, the
// static lines and a static compound keep their numbers.
TEST_F(Reports, ALabelWithoutDynamicResults) {
  SetDynamics({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ELSEWHERE");
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    AncConRepParams& s = which == 0 ? *Data::AnchorReport : *Data::ConstraintReport;
    oxfw::SetDefaultLines(s, 2);
    AddCompound(s, 0, 1001);
    AddCompound(s, 0, 1);
    if (which == 0) Data::DynamicResults.constraintResults = {{{"ELSEWHERE", {}}}, {{"ELSEWHERE", {}}}};
    const Rows t = which == 0 ? Table(Run<oxrep::AnchorReport>(), 0) : Table(Run<oxrep::ConstraintReport>(), 0);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[5], (std::vector<std::string>{"", "SUS + Dyn1", " ", " ", " ", " ", " ", " "}));
    EXPECT_NE(t[3][2], " ");
    EXPECT_NE(t[6][2], " ");
  }
}

// Forces with deflections in the first table, moments with rotations in the second.
TEST_F(Reports, ConstraintReportPairsForcesWithDeflections) {
  const rep::Document& d = Run<oxrep::ConstraintReport>();
  const Rows first = Table(d, 0), second = Table(d, 1);
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[1], (std::vector<std::string>{"", "External Forces (N)", "Deflections (mm)"}));
  EXPECT_EQ(first[3], (std::vector<std::string>{"A20", "SUS", "1", "2", "3", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(first[4], (std::vector<std::string>{"", "OPE", "-7", "-8", "-9", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(second[1], (std::vector<std::string>{"", "External Moments (Nm)", "Rotations (deg)"}));
  EXPECT_EQ(second[3], (std::vector<std::string>{"A20", "SUS", "4", "5", "6", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(second[4], (std::vector<std::string>{"", "OPE", "0", "0", "-24", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(Paragraphs(d)[1], "Constraint Report");
}

TEST_F(Reports, PointForceReportShowsTheLoadAtThePoint) {
  const rep::Document& d = Run<oxrep::PointForceReport>();
  const Rows first = Table(d, 0), second = Table(d, 1);
  ASSERT_EQ(first.size(), 5u);
  // Only A30 (kind 3); the deflections of the branch end A30 (second end of branch 2).
  EXPECT_EQ(first[3], (std::vector<std::string>{"A30", "SUS", "0", "50", "0", "0.500", "0.600", "0.700"}));
  EXPECT_EQ(first[4], (std::vector<std::string>{"", "OPE", "-1", "-2", "-3", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(second[3], (std::vector<std::string>{"A30", "SUS", "0", "0", "-7", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(Paragraphs(d)[1], "Point Forces Report");
}

// Labels hidden in the views are left out; blocks after the first are parted by a spacer row,
// and the lines and the extremes of one label too.
TEST_F(Reports, HiddenLabelsAndSpacerRows) {
  AncConRepParams& s = *Data::ConstraintReport;
  oxfw::SetDefaultLines(s, 2);
  s.lines[1]->selected = false;
  s.MaxMin = s.Contrib = true;
  Rows t = Table(Run<oxrep::ConstraintReport>(), 0);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[3], (std::vector<std::string>{"A20", "SUS", "1", "2", "3", "0.000", "0.000", "0.000"}));
  EXPECT_EQ(t[4], kSpacer);
  EXPECT_EQ(t[5][1], "Maximum");
  EXPECT_EQ(t[5][0], "");
  for (auto* flags : {&Data::LabelShown, &Data::LabelOnHiddenBranch, &Data::LabelFiltered}) {
    const bool hidden = flags == &Data::LabelShown ? false : true;
    (*flags)[1] = hidden;
    t = Table(Run<oxrep::ConstraintReport>(), 0);
    EXPECT_EQ(t.size(), 3u);  // headings only
    (*flags)[1] = !hidden;
  }
}

TEST_F(Reports, CancelledSetUpShowsNothing) {
  oxrep::SetSetupRunner([](AncConRepParams&) { return false; });
  oxrep::AnchorReport r("REPJOB", "/jobs/REPJOB", backend);
  EXPECT_FALSE(r.BuildReport());
  EXPECT_TRUE(backend.document().blocks.empty());
  EXPECT_TRUE(backend.last_shown().blocks.empty());
  oxrep::SetSetupRunner({});
  EXPECT_FALSE(r.BuildReport());  // no dialog installed: no report
}

// A job with two anchors: the first block has no spacer row above it, the second has one.
TEST(ReportBlocks, EveryBlockAfterTheFirstHasASpacerRow) {
  sv1build::Job j = reportjob::job();
  j.force_labels.clear();
  j.anchors.push_back({2, "A30"});
  j.anchor_loads.push_back({sv1build::F6{7, 0, 0, 0, 0, 0}, sv1build::F6{8, 0, 0, 0, 0, 0}});
  reportjob::Opened job(j);
  ASSERT_TRUE(job.ok);
  oxrep::SetSetupRunner([](AncConRepParams& s) {
    oxfw::SetDefaultLines(s, 2);
    return true;
  });
  rep::DocumentBackend backend;
  oxrep::AnchorReport r("REPJOB", "/jobs/REPJOB", backend);
  ASSERT_TRUE(r.BuildReport());
  oxrep::SetSetupRunner({});
  const Rows t = Reports::Table(backend.last_shown(), 0);
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[3][0], "A10");
  EXPECT_EQ(t[5], kSpacer);
  EXPECT_EQ(t[6], (std::vector<std::string>{"A30", "SUS", "7", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(t[7][0], "");
}

}  // namespace
