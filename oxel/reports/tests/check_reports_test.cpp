// The high table, support check, Appendix H, dynamics and locations reports on jobs built by the
// tests, and the locations set-up dialog.
#include <gtest/gtest.h>

#include <functional>

#include "apph_writer.hpp"
#include "grid/sgrid.hpp"
#include "oxel/framework/check_list.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/reports/check_reports.hpp"
#include "oxel/reports/locations_dialog.hpp"
#include "report_job.hpp"
#include "test_family.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog_testing.hpp"

using oxfw::Data;
using Rows = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;

namespace {

// ---- a job opened in the data model, with files written beside its results file first

struct Job {
  talvtest::TempDir dir{"checkreports"};
  sample::Messages messages{oxfw::Data::Job};
  oxfw::Data model;
  bool ok = false;
  explicit Job(const sv1build::Job& j, const std::function<void(const std::string& base)>& before = {}) {
    const std::string base = dir.file("CHKJOB");
    if (before) before(base);
    sv1build::build(j).save(base + ".SV1");
    ok = Data::LoadJobResults(base + ".SV1");
    oxfw::GetGfxInterface().MakePositionValid();
  }
};

sv1build::Branch Branch(int number, const std::string& l1, std::array<double, 3> g1, int n1, const std::string& l2,
                        std::array<double, 3> g2, int n2) {
  sv1build::Branch b;
  b.number = number;
  b.l1 = l1;
  b.l2 = l2;
  b.g1 = g1;
  b.g2 = g2;
  const std::array<float, 3> d{static_cast<float>(g2[0] - g1[0]), static_cast<float>(g2[1] - g1[1]),
                               static_cast<float>(g2[2] - g1[2])};
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  sv1build::Piece p = sv1build::straight(number, {(g1[0] + g2[0]) / 2, (g1[1] + g2[1]) / 2, (g1[2] + g2[2]) / 2},
                                         {d[0] / length, d[1] / length, d[2] / length}, length);
  p.head.kin = n1;
  p.head.kfin = n2;
  p.forces = {sv1build::F12{}, sv1build::F12{}};
  p.disp = {sv1build::F12{}, sv1build::F12{}};
  b.pieces = {p};
  return b;
}

Rows Table(const rep::Document& d, int n) { return reportjob::TableTexts(d, n); }
const rep::Block* TableBlock(const rep::Document& d, int n) {
  for (const rep::Block& b : d.blocks)
    if (b.kind == rep::Block::Kind::Table && n-- == 0) return &b;
  return nullptr;
}
Strings Paragraphs(const rep::Document& d) {
  Strings p;
  for (const rep::Block& b : d.blocks)
    if (b.kind == rep::Block::Kind::Paragraph) p.push_back(b.text);
  return p;
}
int Tables(const rep::Document& d) {
  int n = 0;
  for (const rep::Block& b : d.blocks) n += b.kind == rep::Block::Kind::Table;
  return n;
}

const Strings kSpacer = {" "};

// ---- support check

// A 10 m line along x under 1 kN/m on three vertical supports at 0, 5 and 10 m, anchors at the
// ends and a constraint in the middle. As a continuous beam of two equal spans L = 5 m under
// w = 1 N/mm the end reactions are 3wL/8 = 1875 N and the middle one 10wL/8 = 6250 N, the pipe
// pushing each support down (FY negative); together 10000 N = w x 10 m. In OPE the pipe lifts
// the first anchor off with 200 N (FY +200); the other two carry 3000 and 7200 N.
sv1build::Job SupportJob() {
  sv1build::Job j;
  j.cases = {"SUS", "OPE", "OCC"};
  j.branches = {Branch(1, "A10", {0, 0, 0}, 1, "A20", {5000, 0, 0}, 21),
                Branch(2, "A20", {5000, 0, 0}, 21, "A30", {10000, 0, 0}, 31)};
  for (auto& b : j.branches) {
    b.pieces[0].forces.resize(3);
    b.pieces[0].disp.resize(3);
  }
  j.anchors = {{1, "A10"}, {2, "A30"}};
  j.anchor_loads = {{sv1build::F6{0, -1875, 0, 0, 0, 0}, sv1build::F6{0, 200, 0, 0, 0, 0}, sv1build::F6{0, 0, 55, 0, 0, 0}},
                    {sv1build::F6{0, -1875, 0, 0, 0, 0}, sv1build::F6{0, -3000, 0, 0, 0, 0}, sv1build::F6{}}};
  j.constraints = {{1, "A20"}};
  j.constraint_loads = {{sv1build::F6{0, -6250, 0, 0, 0, 0}, sv1build::F6{0, -7200, 0, 0, 0, 0}, sv1build::F6{}}};
  return j;
}

struct SupportCheckReport : ::testing::Test {
  Job job{SupportJob()};
  rep::DocumentBackend backend;
  void SetUp() override {
    ASSERT_TRUE(job.ok);
    Data::SupportCheck->flags = {};
    Data::SupportCheck->flags[0] = Data::SupportCheck->flags[1] = true;  // SUS and OPE
    oxrep::SupportCheck::SetDialogRunner([](oxfw::SupportCheckSetup&) { return true; });
    oxfw::GetGfxInterface().SetVerticalAxis("Y");
  }
  void TearDown() override {
    oxrep::SupportCheck::SetDialogRunner({});
    oxfw::GetGfxInterface().SetVerticalAxis("Y");
  }
  const rep::Document& Run() {
    oxrep::SupportCheck r("CHKJOB", job.dir.file("CHKJOB"), backend);
    EXPECT_TRUE(r.BuildReport());
    return backend.last_shown();
  }
};

TEST_F(SupportCheckReport, UpwardLoadsAndTheTotalOfEachExaminedLoadcase) {
  const rep::Document& d = Run();
  const Strings p = Paragraphs(d);
  EXPECT_EQ(p, (Strings{" ", "Supports Check", " ", "Upward loads on vertical constraints for operational cases:",
                        "Loadcases examined:", "SUS, OPE", " ", "Total loads on vertical constraints per loadcase:"}));
  // Table 1: only the anchor lifted in OPE.
  EXPECT_EQ(Table(d, 0), (Rows{kSpacer, {"Label", "Loadcase", "Load (N)"}, kSpacer, {"A10", "OPE", "200"}, kSpacer}));
  // Table 2: the examined loadcases only (OCC has no total), each 10000 N downwards.
  EXPECT_EQ(Table(d, 1), (Rows{kSpacer, {"Loadcase", "Load (N)"}, kSpacer, {"SUS", "10000"}, {"OPE", "10000"}}));
  const rep::Block* t1 = TableBlock(d, 0);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->rows[1].style, rep::kBorderedRow);
  EXPECT_TRUE(t1->rows[1].cells[0].font.bold);
  EXPECT_EQ(t1->rows[3].style, 0);
  EXPECT_EQ(t1->rows[3].cells[2].justification, 0);
  EXPECT_DOUBLE_EQ(t1->rows[3].cells[2].width, 0.9);
  EXPECT_EQ(TableBlock(d, 1)->rows[3].cells[0].width, 1.2);
  // The second part begins on a new page.
  bool pageBreak = false;
  for (const rep::Block& b : d.blocks) pageBreak |= b.kind == rep::Block::Kind::Break;
  EXPECT_TRUE(pageBreak);
}

TEST_F(SupportCheckReport, TheViewsVerticalAxisChoosesTheComponent) {
  // With Z vertical only OCC's 55 N on A10 points up; OCC is examined alone.
  Data::SupportCheck->flags = {};
  Data::SupportCheck->flags[2] = true;
  oxfw::GetGfxInterface().SetVerticalAxis("Z");
  const rep::Document& d = Run();
  EXPECT_EQ(Table(d, 0)[3], (Strings{"A10", "OCC", "55"}));
  EXPECT_EQ(Table(d, 1).back(), (Strings{"OCC", "-55"}));
}

TEST_F(SupportCheckReport, NoExaminedLoadcaseGivesEmptyTables) {
  Data::SupportCheck->flags = {};
  const rep::Document& d = Run();
  EXPECT_EQ(Table(d, 0), (Rows{kSpacer, {"Label", "Loadcase", "Load (N)"}, kSpacer}));
  EXPECT_EQ(Table(d, 1), (Rows{kSpacer, {"Loadcase", "Load (N)"}, kSpacer}));
  const Strings p = Paragraphs(d);
  EXPECT_EQ(p[4], "Loadcases examined:");
  EXPECT_EQ(p[5], " ");  // no line of names
}

TEST_F(SupportCheckReport, CancelGivesNoReport) {
  oxrep::SupportCheck::SetDialogRunner([](oxfw::SupportCheckSetup&) { return false; });
  oxrep::SupportCheck r("CHKJOB", "CHKJOB", backend);
  EXPECT_FALSE(r.BuildReport());
  EXPECT_TRUE(backend.last_shown().blocks.empty());
}

TEST(SupportCheckLines, FortyNamesOfEightCharactersGiveFiveLinesOfEight) {
  Strings names;
  for (int k = 0; k < 40; ++k) names.push_back("CASE" + std::to_string(1000 + k));
  const Strings lines = oxrep::JoinIntoLines(names);
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.size(), 78u);  // 8 names of 8 and 7 separators of 2
    EXPECT_NE(l.substr(0, 2), ", ");
  }
  EXPECT_EQ(lines[4].substr(0, 8), "CASE1032");
  EXPECT_TRUE(oxrep::JoinIntoLines({}).empty());
}

// ---- Appendix H

apphwrite::CaseBlocks Assessment(double ratio1, double ratio2, double total1 = 100, double total2 = 200) {
  apphwrite::CaseBlocks b;
  b.c = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, total1, ratio1};
  b.d = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, total2, ratio2};
  return b;
}

TEST(AppendixHReport, PassFailAndToCheckRowsInLabelOrder) {
  // Stresses in N/mm2 in the file; the kN/m2 job shows them times 1000.
  const std::vector<std::string> cases = {"C099", "C100", "C101", "CNEG"};
  const std::vector<apphwrite::Label> entries = {
      {"A30", {Assessment(0.5, 0.6), Assessment(0.5, 0.6), Assessment(0.5, 0.6), Assessment(0.5, 0.6)}},
      {"A10", {Assessment(0.99, 2.0, 12.34), Assessment(1.0, 1.5, 22.5), Assessment(3.0, 1.01, 1, 44.44),
               Assessment(-1, -1, 7.5, 8.25)}}};
  Job job(reportjob::job(), [&](const std::string& base) {
    apphwrite::write_file(base + ".sv2", apphwrite::sv2_bytes(cases, entries));
  });
  ASSERT_TRUE(job.ok);
  ASSERT_TRUE(Data::HasAppHResults());
  rep::DocumentBackend backend;
  oxrep::AppHReport r("CHKJOB", "CHKJOB", backend);
  r.Build();
  const rep::Document& d = backend.last_shown();
  EXPECT_EQ(Paragraphs(d), (Strings{" ", "Appendix H Report", ""}));
  const Rows t = Table(d, 0);
  const Rows want = {kSpacer,
                     {"Label", "Loadcase", "Stress(kN/m2)", "Ratio", "Result"},
                     {"A10", "C099", "12340.0", "0.99", "PASS"},
                     {"", "C100", "22500.0", "1.00", "**FAIL**"},
                     {"", "C101", "44440.0", "1.01", "**FAIL**"},
                     {"", "CNEG", "7500.0", " ", "TO CHECK"},
                     {"", "", "8250.0", " ", "TO CHECK"},
                     kSpacer,
                     {"A30", "C099", "100000.0", "0.50", "PASS"},
                     {"", "C100", "100000.0", "0.50", "PASS"},
                     {"", "C101", "100000.0", "0.50", "PASS"},
                     {"", "CNEG", "100000.0", "0.50", "PASS"},
                     kSpacer};
  EXPECT_EQ(t, want);
}

TEST(AppendixHReport, ACaseWithoutAResultShowsItsNameAlone) {
  // The second case of A10 holds no defined ratio on either side.
  const std::vector<std::string> cases = {"FIRST", "SECOND", "THIRD"};
  Job job(reportjob::job(), [&](const std::string& base) {
    apphwrite::write_file(base + ".sv2", apphwrite::sv2_bytes(cases, {{"A10", {Assessment(0.5, 0.7, 10),
                                                                              Assessment(2e27, 2e27, 2e27, 2e27),
                                                                              Assessment(0.25, 0.3, 5)}}}));
  });
  ASSERT_TRUE(job.ok);
  rep::DocumentBackend backend;
  oxrep::AppHReport r("CHKJOB", "CHKJOB", backend);
  r.Build();
  const Rows t = Table(backend.last_shown(), 0);
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[2], (Strings{"A10", "FIRST", "10000.0", "0.50", "PASS"}));
  EXPECT_EQ(t[3], (Strings{"", "SECOND"}));  // no figures and no verdict
  EXPECT_EQ(t[4], (Strings{"", "THIRD", "5000.0", "0.25", "PASS"}));
}

// ---- dynamics

TEST(DynamicsReport, SummaryAndParticipatingMasses) {
  Job job(reportjob::job());
  ASSERT_TRUE(job.ok);
  oxfw::Dynamics& dy = Data::DynamicResults;
  dy.type = 3;
  dy.totalMass = 1500.25;
  dy.massUnit = "kg";
  dy.degreesOfFreedom = 250;
  dy.masterCount = 12;
  dy.slaveCount = 1234567;
  dy.participatingMassFactors = {97.5, 0.83, 12};
  dy.participatingMassMatrix = {99.994, -0.004, 100};
  rep::DocumentBackend backend;
  oxrep::DynamicReport r("CHKJOB", "CHKJOB", backend);
  r.Build();
  const rep::Document& d = backend.last_shown();
  EXPECT_EQ(Table(d, 0), (Rows{kSpacer, {"Analysis type:", "Time History"}, kSpacer, {"Mass of system:", "1500.25 kg"},
                               kSpacer, {"Degrees of freedom:", "250"}, kSpacer, {"Number of masters:", "12"}, kSpacer,
                               {"Number of slaves:", "1.23457e+06"}}));
  EXPECT_EQ(Table(d, 1), (Rows{{"X", "Y", "Z"}, {"97.50", "0.83", "12.00"}}));
  EXPECT_EQ(Table(d, 2), (Rows{{"X", "Y", "Z"}, {"99.99", "0.00", "100.00"}}));
  EXPECT_DOUBLE_EQ(TableBlock(d, 1)->rows[0].cells[0].width, 0.7);
  EXPECT_DOUBLE_EQ(TableBlock(d, 1)->rows[1].cells[0].width, 1.0);
  EXPECT_EQ(TableBlock(d, 0)->rows[1].cells[1].width, 2.0);
  const Strings p = Paragraphs(d);
  EXPECT_EQ(p[4], "Total participating masses based on summation of participation factors squared");
  EXPECT_EQ(p.back(), "Total participating masses based on summation with full mass matrix");
  for (int type : {0, 4}) {
    dy.type = type;
    oxrep::DynamicReport again("CHKJOB", "CHKJOB", backend);
    again.Build();
    EXPECT_EQ(Table(backend.last_shown(), 0)[1][1], "Error");
  }
  dy.type = 1;
  oxrep::DynamicReport single("CHKJOB", "CHKJOB", backend);
  single.Build();
  EXPECT_EQ(Table(backend.last_shown(), 0)[1][1], "Single Response Spectra");
  dy.Clear();
  dy.type = 0;
}

// ---- high table

struct WideTable : testfamily::Table {
  int GetColumnCount() override { return 7; }
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override {
    testfamily::Table::GetColumnHeadings(columns);
    columns.push_back({"\nWide", 100, 0});
  }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) override {
    testfamily::Table::FillRow(grid, l, row);
    SetCellText(grid, 6, row, "w" + std::to_string(row));
  }
};

TEST(HighTableReport, TheOpenWindowAsANumberedTable) {
  uilib::dlgtest::App();
  Job job(reportjob::job());
  ASSERT_TRUE(job.ok);
  testfamily::Register();
  oxfw::RegisterHighTable(0, [] { return std::make_unique<WideTable>(); });
  bool chosen = false;
  oxfw::SetHighSelector([&chosen](oxfw::CHighManager& m) {
    chosen = true;
    m.setActiveNumber(0);
    return true;
  });
  rep::DocumentBackend backend;
  {
    oxfw::CHighManager manager;
    manager.table(0)->entryCount = 3;
    // No window open: the choice of the table comes first.
    oxrep::HiTableReport r("CHKJOB", "CHKJOB", &manager, backend);
    ASSERT_TRUE(r.BuildReport());
    EXPECT_TRUE(chosen);
    const rep::Document& d = backend.last_shown();
    EXPECT_EQ(Paragraphs(d), (Strings{" ", "High Table: Test Forces", " "}));
    const Rows t = Table(d, 0);
    ASSERT_EQ(t.size(), 4u);  // the heading row and the three entries
    EXPECT_EQ(t[0], (Strings{"Num", "Branch", "Pt", "Pipe End", "Label", "Case", "Fx (N)", "Wide"}));
    EXPECT_EQ(t[1][0], "1");
    EXPECT_EQ(t[3][0], "3");
    EXPECT_EQ(t[3][7], "w2");
    const rep::Block* b = TableBlock(d, 0);
    // 100 pixels at 96 an inch, times 1.2: 1.25 inches; the Num column 0.5.
    EXPECT_DOUBLE_EQ(b->rows[0].cells[7].width, 1.25);
    EXPECT_DOUBLE_EQ(b->rows[2].cells[7].width, 1.25);
    EXPECT_DOUBLE_EQ(b->rows[2].cells[0].width, 0.5);
    EXPECT_EQ(b->rows[2].cells[7].justification, 2);  // centred, as the column
    EXPECT_EQ(b->rows[2].cells[4].justification, 1);  // the label column is left-justified
    EXPECT_EQ(b->rows[2].style, rep::kBorderedRow);
    EXPECT_TRUE(b->rows[0].cells[1].font.bold);
    EXPECT_FALSE(b->rows[1].cells[1].font.bold);

    // More entries asked for than the job ranks: the report ends with the last ranked entry.
    manager.table(0)->entryCount = 1000;
    manager.ShowForm();
    oxrep::HiTableReport all("CHKJOB", "CHKJOB", &manager, backend);
    ASSERT_TRUE(all.BuildReport());
    const Rows ranked = Table(backend.last_shown(), 0);
    ASSERT_GT(ranked.size(), 4u);
    EXPECT_LT(ranked.size(), 1001u);
    for (std::size_t k = 1; k < ranked.size(); ++k) {
      EXPECT_EQ(ranked[k][0], std::to_string(k));
      EXPECT_FALSE(ranked[k][1].empty()) << k;
    }
  }
  {
    // No window and no table chosen: no report.
    oxfw::SetHighSelector([](oxfw::CHighManager&) { return false; });
    oxfw::CHighManager manager;
    rep::DocumentBackend none;
    oxrep::HiTableReport r("CHKJOB", "CHKJOB", &manager, none);
    EXPECT_FALSE(r.BuildReport());
    EXPECT_TRUE(none.last_shown().blocks.empty());
  }
  oxfw::SetHighSelector({});
  testfamily::Unregister();
}

// ---- locations

// A10 (0,0,0) anchor at a free end -> A20 (500,0,300) junction -> B5 (500,1000,300), two pipes
// -> C9 (500,1000,1300) constraint at a free end; A20 -> a7 (1500,0,300) free end.
sv1build::Job LocationsJob(int iuno = 2) {
  sv1build::Job j;
  j.iuno = iuno;
  j.cases = {"SUS", "OPE"};
  j.branches = {Branch(1, "A10", {0, 0, 0}, 1, "A20", {500, 0, 300}, 21),
                Branch(2, "A20", {500, 0, 300}, 21, "B5", {500, 1000, 300}, 31),
                Branch(3, "A20", {500, 0, 300}, 21, "a7", {1500, 0, 300}, 41),
                Branch(4, "B5", {500, 1000, 300}, 31, "C9", {500, 1000, 1300}, 51)};
  j.anchors = {{1, "A10"}};
  j.anchor_loads = {{sv1build::F6{}, sv1build::F6{}}};
  j.constraints = {{4, "C9"}};
  j.constraint_loads = {{sv1build::F6{}, sv1build::F6{}}};
  return j;
}

struct LocationsReportTest : ::testing::Test {
  rep::DocumentBackend backend;
  void TearDown() override { oxrep::LocationsReport::SetDialogRunner({}); }
  const rep::Document& Run(const std::function<void(oxfw::LocationsReportSetup&)>& setup = {}) {
    oxrep::LocationsReport::SetDialogRunner([setup](oxfw::LocationsReportSetup& s) {
      if (setup) setup(s);
      return true;
    });
    oxrep::LocationsReport r("CHKJOB", "CHKJOB", backend);
    EXPECT_TRUE(r.BuildReport());
    return backend.last_shown();
  }
};

TEST_F(LocationsReportTest, FiveCategoriesShiftedToTheStartCoordinates) {
  Job job(LocationsJob());
  ASSERT_TRUE(job.ok);
  const rep::Document& d = Run([](oxfw::LocationsReportSetup& s) { s.start = {1000, 2000, 0}; });
  EXPECT_EQ(Paragraphs(d), (Strings{" ", "Location of Significant Points", " ", "Initial Label: A10 at ( 1000, 2000, 0 )",
                                    " ", " ", " ", " ", " "}));
  ASSERT_EQ(Tables(d), 5);
  const Strings heads = {"Label", "X", "Y", "Z"};
  EXPECT_EQ(Table(d, 0), (Rows{{"Anchors"}, {"", "Coordinates (mm)"}, heads, {"A10", "1000", "2000", "0"}}));
  EXPECT_EQ(Table(d, 1), (Rows{{"Constraints"}, {"", "Coordinates (mm)"}, heads, {"C9", "1500", "3000", "1300"}}));
  EXPECT_EQ(Table(d, 2), (Rows{{"Junctions"}, {"", "Coordinates (mm)"}, heads, {"A20", "1500", "2000", "300"}}));
  // Byte order: upper case before lower case.
  EXPECT_EQ(Table(d, 3), (Rows{{"System End Points"}, {"", "Coordinates (mm)"}, heads, {"A10", "1000", "2000", "0"},
                               {"C9", "1500", "3000", "1300"}, {"a7", "2500", "2000", "300"}}));
  EXPECT_EQ(Table(d, 4), (Rows{{"Other Labels"}, {"", "Coordinates (mm)"}, heads, {"B5", "1500", "3000", "300"}}));
  const rep::Block* b = TableBlock(d, 0);
  EXPECT_EQ(b->rows[0].cells[0].font.size, 14);
  EXPECT_TRUE(b->rows[0].cells[0].font.italic);
  EXPECT_DOUBLE_EQ(b->rows[0].cells[0].width, 4.0);
  EXPECT_EQ(b->rows[3].style, 0);
  EXPECT_EQ(b->rows[3].cells[1].font.size, 10);
}

TEST_F(LocationsReportTest, UserAxesAndInchJobs) {
  Job job(LocationsJob(1));
  ASSERT_TRUE(job.ok);
  const rep::Document& d = Run([](oxfw::LocationsReportSetup& s) {
    s.start = {1000, 2000, 0};
    s.axes = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    s.categories = {false, false, true, false, false};
  });
  const Strings p = Paragraphs(d);
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[2], "Co-ordinate transformation applied as follows:");
  EXPECT_EQ(p[3], "U: (0,1,0)  V: (-1,0,0)  W: (0,0,1)");
  EXPECT_EQ(p[5], "Initial Label: A10 at ( 1000.0, 2000.0, 0.0 )");
  // A20 at (500, 0, 300) shifted to (1500, 2000, 300): U = y, V = -x, W = z.
  EXPECT_EQ(Table(d, 0), (Rows{{"Junctions"}, {"", "Coordinates (in)"}, {"Label", "U", "V", "W"},
                               {"A20", "2000.0", "-1500.0", "300.0"}}));
}

TEST_F(LocationsReportTest, AllCategoriesClearedAndAJobWithoutLabels) {
  {
    Job job(LocationsJob());
    ASSERT_TRUE(job.ok);
    const rep::Document& d = Run([](oxfw::LocationsReportSetup& s) { s.categories = {}; });
    EXPECT_EQ(Paragraphs(d), (Strings{" ", "Location of Significant Points", " ", "Initial Label: A10 at ( 0, 0, 0 )"}));
    EXPECT_EQ(Tables(d), 0);
  }
  sv1build::Job empty;
  empty.cases = {"SUS"};
  Job job(empty);
  ASSERT_TRUE(job.ok);
  ASSERT_EQ(oxfw::GetGfxInterface().GetLabelCount(), 0);
  const rep::Document& d = Run();
  EXPECT_EQ(Paragraphs(d), (Strings{" ", "Location of Significant Points"}));
  EXPECT_EQ(Tables(d), 0);
}

TEST(LocationCategories, MergedOnlyAtTheSamePointSortedByTextThenX) {
  std::vector<results::ResultPoint> points(5);
  points[0] = {0, 0, 0, {0}};
  points[1] = {0, 0, 1000, {0, 1}};     // riser top: same text as its foot, two pipes
  points[2] = {-5, 0, 0, {1, 2, 3}};
  points[3] = {7, 0, 0, {2, -1}};
  points[4] = {0, 0, 0, {0}};
  const std::vector<results::ResultLabel> labels = {{"R1", 0, 0}, {"R1", 1, 0}, {"A2", 2, 2}, {"A10", 3, 1},
                                                  {"R1", 4, 0}, {"Z", 9, 0}};
  const auto c = oxrep::LocationCategories(labels, points);
  ASSERT_EQ(c.size(), 5u);
  ASSERT_EQ(c[0].size(), 1u);
  EXPECT_EQ(c[0][0].text, "A10");
  ASSERT_EQ(c[1].size(), 1u);
  EXPECT_EQ(c[1][0].text, "A2");
  ASSERT_EQ(c[2].size(), 1u);  // three pipes
  EXPECT_EQ(c[2][0].text, "A2");
  // One pipe: A10 (one real pipe and an empty slot), R1 at the foot (once: the label at point 4
  // stands at the same place); the riser's top has two pipes and goes to the other labels.
  ASSERT_EQ(c[3].size(), 2u);
  EXPECT_EQ(c[3][0].text, "A10");
  EXPECT_EQ(c[3][1].text, "R1");
  ASSERT_EQ(c[4].size(), 1u);
  EXPECT_DOUBLE_EQ(c[4][0].z, 1000);
  // Same text, different x: both, the smaller x first.
  const auto d = oxrep::LocationCategories({{"P", 3, 0}, {"P", 2, 0}, {"P", 3, 0}}, points);
  ASSERT_EQ(d[4].size(), 0u);
  ASSERT_EQ(d[3].size(), 1u);
  ASSERT_EQ(d[2].size(), 1u);
  const auto e = oxrep::LocationCategories({{"A2", 4, 0}, {"A10", 0, 0}, {"a1", 0, 0}}, points);
  ASSERT_EQ(e[3].size(), 3u);
  EXPECT_EQ(e[3][0].text, "A10");
  EXPECT_EQ(e[3][1].text, "A2");
  EXPECT_EQ(e[3][2].text, "a1");
}

// ---- the locations set-up dialog

struct LocationsDialog : ::testing::Test {
  uilib::dlgtest::DialogTestEnv env;
  Job job{LocationsJob()};
  void SetUp() override { ASSERT_TRUE(job.ok); }
  static void Cell(oxrep::CLocationRepCfgDlg& dlg, int column, int row, const std::string& text) {
    dlg.grid().SetCellText(column, row, text, false);
    dlg.OnAxesCellEdited();
  }
};

TEST_F(LocationsDialog, OpensOnTheSetupAndStoresItOnOk) {
  oxfw::LocationsReportSetup s;
  s.start = {1, 2.5, 0};
  s.categories = {true, false, true, true, true};
  oxrep::CLocationRepCfgDlg dlg(s);
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Locations Report Setup");
  EXPECT_EQ(dlg.GetText(1030), "Location of Significant Points");
  EXPECT_EQ(dlg.GetText(1065), "A10");
  EXPECT_EQ(dlg.GetText(1086), "Initial label coordinates (mm):");
  EXPECT_EQ(dlg.GetText(1056), "2.5");
  EXPECT_EQ(dlg.categories().count(), 5);
  EXPECT_EQ(dlg.categories().GetText(3), "System End-Points");
  EXPECT_EQ(dlg.categories().GetCheck(1), 0);
  EXPECT_EQ(dlg.grid().GetCellText(0, 0), "1");
  EXPECT_EQ(dlg.grid().GetCellText(1, 0), "0");
  // U = (2, 0, 0) is stored as (1, 0, 0); an unreadable start co-ordinate as 0.
  Cell(dlg, 0, 0, "2");
  dlg.SetText(1057, "");
  dlg.SetText(1030, "Plant grid");
  dlg.categories().SetCheck(1, 1);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_TRUE(env.ui.shown().empty());
  EXPECT_EQ(s.title, "Plant grid");
  EXPECT_EQ(s.axes[0], (oxrep::Vec3{1, 0, 0}));
  EXPECT_EQ(s.start, (std::array<double, 3>{1, 2.5, 0}));
  EXPECT_TRUE(s.categories[1]);
}

TEST_F(LocationsDialog, AnEmptyCellOrAxesNotAtRightAnglesAreRefused) {
  oxfw::LocationsReportSetup s;
  oxrep::CLocationRepCfgDlg dlg(s);
  uilib::dlgtest::ShowDialog(dlg);
  // U = (0, 1, 0), V = (-1, 0, 0) fill W with (0, 0, 1).
  Cell(dlg, 0, 0, "0");
  Cell(dlg, 1, 0, "1");
  Cell(dlg, 0, 1, "-1");
  Cell(dlg, 1, 1, "0");
  EXPECT_EQ(dlg.grid().GetCellText(2, 2), "1");
  EXPECT_EQ(dlg.grid().GetCellText(0, 2), "0");
  // An empty V cell empties W; OK refuses with message 6.
  Cell(dlg, 2, 1, "");
  EXPECT_EQ(dlg.grid().GetCellText(2, 2), "");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "These axes do not form a right-handed set.");
  EXPECT_FALSE(dlg.ResultCode() == uilib::kIdOk);
  // U = (1, 1, 0) and V = (0, 1, 0) are not at right angles: refused too.
  Cell(dlg, 0, 0, "1");
  Cell(dlg, 1, 0, "1");
  Cell(dlg, 2, 0, "0");
  Cell(dlg, 0, 1, "0");
  Cell(dlg, 1, 1, "1");
  Cell(dlg, 2, 1, "0");
  dlg.SendCommand(uilib::kIdOk);
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[1].text, "These axes do not form a right-handed set.");
  EXPECT_FALSE(dlg.ResultCode() == uilib::kIdOk);
  EXPECT_EQ(s.axes, oxrep::kIdentityAxes);
}

TEST_F(LocationsDialog, CalculateShowsTheAxesDialogsResult) {
  oxfw::LocationsReportSetup s;
  oxrep::CLocationRepCfgDlg dlg(s);
  uilib::dlgtest::ShowDialog(dlg);
  oxrep::Axes given{};
  dlg.SetAxesRunner([&given](oxrep::Axes& a) {
    given = a;
    a = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    return true;
  });
  Cell(dlg, 1, 1, "");  // an empty cell is handed over as 0
  dlg.SendCommand(1071);
  EXPECT_EQ(given[1], (oxrep::Vec3{0, 0, 0}));
  EXPECT_EQ(dlg.grid().GetCellText(2, 0), "1");
  EXPECT_EQ(dlg.grid().GetCellText(1, 2), "1");
  dlg.SetAxesRunner([](oxrep::Axes& a) {
    a = {};
    return false;  // Cancel leaves the grid
  });
  dlg.SendCommand(1071);
  EXPECT_EQ(dlg.grid().GetCellText(2, 0), "1");
}

TEST_F(LocationsDialog, AJobWithoutLabelsShowsAnEmptyInitialLabel) {
  sv1build::Job empty;
  empty.cases = {"SUS"};
  Job other(empty);
  ASSERT_TRUE(other.ok);
  oxfw::LocationsReportSetup s;
  oxrep::CLocationRepCfgDlg dlg(s);
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(1065), "");
}

}  // namespace
