// The locations, nozzle and spring reports: their call traces on small jobs.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export_fixture.hpp"
#include "plat/ui_services.hpp"
#include "report/report.hpp"
#include "units/units.hpp"
#include "vormdoc/nozzle_flex.hpp"
#include "vormexport/reports.hpp"

namespace {

using exporttest::Job;

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    rep::ReportBuilder::SetClock([] {
      std::tm t{};
      t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5;
      return std::optional<std::tm>(t);
    });
    vormdoc::TAnalysisParams a = job.doc.GetAnalysisParams();
    a.calculation_id = "CALC-1";
    a.model_name = "PLANT";
    job.doc.SetAnalysisParams(a);
  }
  void TearDown() override {
    rep::ReportBuilder::SetClock({});
    uilib::ResetCamera();
  }
  // The content calls only: texts, cells, rows, tables, breaks and the end.
  std::vector<std::string> Content() const {
    std::vector<std::string> out;
    for (const std::string& c : trace.calls)
      for (const char* head : {"RAddText(", "RAddCell(", "RNextRow(", "RAddTable(", "RAddBreak(", "Display("})
        if (c.rfind(head, 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<std::string> Cells() const {
    std::vector<std::string> out;
    for (const std::string& c : trace.calls)
      if (c.rfind("RAddCell(", 0) == 0) out.push_back(c.substr(9, c.size() - 10));
    return out;
  }
  bool Called(const std::string& call) const {
    return std::find(trace.calls.begin(), trace.calls.end(), call) != trace.calls.end();
  }
  Job job;
  rep::TraceBackend trace;
};

// The start every report shares.
std::vector<std::string> StartCalls(const std::string& name) {
  return {"SetHeader(TALV Interactive Data Entry System||Calculation ID|CALC-1|Report|" + name + "|Created|15-Dec-2026  09:05)",
          "SetFileName(PLANT " + name + ")",
          "RAddText( )",
          "TxtFontName(Arial)", "TxtFontSize(14)", "TxtFontBold(1)", "TxtFontItal(1)", "TxtFontUndl(0)",
          "RAddText(" + name + ")"};
}

// ---- locations

TEST_F(Reports, LocationsListEachLabelInItsGroupsInNameOrder) {
  // A tee T at (1000, 0, 0) with a support; end points S and N2 (a nozzle); a label M between two
  // pipes; two labels "D" at the same name but different x.
  const int s = job.Point(0, 0, 0), t = job.Point(1000, 0, 0), e = job.Point(2000, 0, 0), n = job.Point(1000, 500, 0);
  const int m = job.Point(1500, 0, 0);
  job.Run({s, t});
  job.Run({t, m, e});
  job.Run({t, n});
  job.Label("S", s);
  job.Label("T", t, 2);
  job.Label("M", m);
  const int n2 = job.Label("N2", n);
  vormdoc::TBranchEndLabel l;
  job.doc.GetLabel(n2, l);
  l.nozzle = job.doc.AddNozzle(vormdoc::TNozzle());
  job.doc.Labels().Set(n2, l);
  job.Label("E", e);
  const int d2 = job.Point(700.25, 5, 6), d1 = job.Point(300, 7, 8);
  job.Label("D", d2);
  job.Label("D", d1);
  vormexport::LocationsReport(job.doc, trace).Build();

  const auto start = StartCalls("Location of Significant Points");
  ASSERT_GE(trace.calls.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(trace.calls.begin(), trace.calls.begin() + 9), start);
  const std::vector<std::string> group_head = {"", "Coordinates (mm)", "Label", "X", "Y", "Z"};
  std::vector<std::string> expected;
  auto group = [&](const std::string& heading, const std::vector<std::vector<std::string>>& rows) {
    expected.push_back(heading);
    expected.insert(expected.end(), group_head.begin(), group_head.end());
    for (const auto& r : rows) expected.insert(expected.end(), r.begin(), r.end());
  };
  group("Nozzles", {{"N2", "1000.0", "500.0", "0.0"}});
  group("Supports", {{"T", "1000.0", "0.0", "0.0"}});
  group("Junctions", {{"T", "1000.0", "0.0", "0.0"}});
  group("System End Points", {{"E", "2000.0", "0.0", "0.0"}, {"N2", "1000.0", "500.0", "0.0"}, {"S", "0.0", "0.0", "0.0"}});
  group("Other Labels", {{"D", "300.0", "7.0", "8.0"}, {"D", "700.2", "5.0", "6.0"}, {"M", "1500.0", "0.0", "0.0"}});
  EXPECT_EQ(Cells(), expected);
  EXPECT_EQ(trace.calls.back(), "Display()");
}

TEST_F(Reports, LocationsWithoutLabelsAndUnitsOtherThanMillimetres) {
  vormdoc::TCurrentState cs;
  job.doc.GetCurrentState(cs);
  cs.units[vormdoc::kUnitProjectionLength] = "MM";
  job.doc.SetCurrentState(cs);
  const int a = job.Point(1234.56, 0, 0);
  job.Label("A", a);
  vormexport::LocationsReport(job.doc, trace).Build();
  const auto cells = Cells();
  EXPECT_EQ(std::count(cells.begin(), cells.end(), "Coordinates (MM)"), 5);
  EXPECT_NE(std::find(cells.begin(), cells.end(), "1235"), cells.end());
  // The group of A is the last; the first groups are headings without rows.
  EXPECT_EQ(cells.size(), 5u * 7u + 4u);
}

// ---- nozzles

class NozzleReports : public Reports {
 protected:
  // A flexible BS 5500 nozzle on a cylinder, with the flexibilities the calculation gives.
  vormdoc::TNozzle FlexibleNozzle(int shape = 1) {
    vormdoc::TNozzle n;
    n.nominal = "6IN";
    n.schedule = "40";
    n.direction = {0.0, 0.0, -1.0};
    vormdoc::TVesselData& v = n.vessel;
    v.method = 1;
    v.shape = shape;
    v.mean_diameter = 2000;
    v.thickness = 20;
    v.modulus = 200000;
    v.axis = {0.0, 0.0, -1.0};
    v.l1 = v.l2 = 3000;
    v.flexible = 1;
    v.reduction = 50;
    v.reduction_given = 0;  // a percentage entered but not applied
    libfiles::CPipeSize size;
    EXPECT_TRUE(job.doc.FindPipeSize(size, "6IN", "40"));
    const auto section = vormdoc::NozzleSectionFromPipeSize(size);
    const vormdoc::TVesselGeometry g(v, "mm", "N/mm2", "mm");
    vormdoc::NozzleMessages messages;
    double axial = 0, circ = 0, longi = 0;
    job.doc.ComputeNozzleFlexibility(g, section.d, section.t, messages, axial, circ, longi);
    vormdoc::ScaleNozzleFlexibilities(axial, longi, circ, false, 0.0, "mm/N");
    v.radial = axial;
    v.circumferential = circ;
    v.longitudinal = longi;
    return n;
  }
  void AddNozzleLabel(const std::string& name, const vormdoc::TNozzle& n, double x = 0) {
    vormdoc::TBranchEndLabel l;
    l.name = name;
    l.point = job.Point(x, 0, 0);
    l.nozzle = job.doc.AddNozzle(n);
    job.doc.Labels().Add(l);
  }
  bool HasText(const std::string& text) const { return Called("RAddText(" + text + ")"); }
};

TEST(NozzleFlexibilityDiffers, AboveATenthOfAPercentOfTheCalculatedValue) {
  struct Case {
    double calculated, stored;
    bool differs;
  } cases[] = {{1.0, 1.0009, false}, {1.0, 1.0011, true}, {2e-6, 1.999e-6, false}, {0.0, 0.0, false}, {0.0, 1e-9, true}};
  for (const Case& c : cases)
    EXPECT_EQ(vormdoc::NozzleFlexibilityDiffers(c.calculated, c.stored), c.differs) << c.calculated << " " << c.stored;
}

TEST_F(NozzleReports, MatchingNozzleShowsItsStoredValuesAndItsOwnReductionFlag) {
  AddNozzleLabel("N1", FlexibleNozzle());
  vormexport::NozzleReport(job.doc, trace).Build();
  EXPECT_FALSE(HasText("Rigid Nozzles"));
  EXPECT_FALSE(Called("RAddBreak()"));
  EXPECT_TRUE(HasText("Flexible Nozzles"));
  EXPECT_TRUE(HasText("Label: N1"));
  const auto cells = Cells();
  auto after = [&](const std::string& label) {
    const auto it = std::find(cells.begin(), cells.end(), label);
    return it == cells.end() || it + 1 == cells.end() ? std::string("<none>") : *(it + 1);
  };
  EXPECT_EQ(after("Orientation:"), "-Z");
  EXPECT_EQ(after("Vessel type:"), "Cylindrical, orientation Z");
  EXPECT_EQ(after("Mean diameter (mm):"), "2000");
  EXPECT_EQ(after("Distances from stiffener (mm):"), "3000, 3000");
  EXPECT_EQ(after("Flexibility reduction (%):"), "50");
  EXPECT_EQ(after("Flexibility calculation to:"), "PD 5500");
  EXPECT_EQ(after("Pipe size:"), "6IN / 40");
  EXPECT_NE(after("Axial (mm/N):"), "<none>");
  EXPECT_NE(after("Longitudinal (mm/N):"), "<none>");
  EXPECT_NE(after("Circumferential (mm/N):"), "<none>");
  EXPECT_EQ(trace.calls.back(), "Display()");
}

TEST_F(NozzleReports, TamperedNozzleGetsTheErrorParagraph) {
  vormdoc::TNozzle n = FlexibleNozzle();
  n.vessel.longitudinal *= 1.002;
  AddNozzleLabel("N1", n);
  vormexport::NozzleReport(job.doc, trace).Build();
  EXPECT_TRUE(HasText("ERROR: Nozzle flexibilities at N1 do NOT match calculated values!"));
  const auto cells = Cells();
  EXPECT_EQ(std::find(cells.begin(), cells.end(), "Axial (mm/N):"), cells.end());
}

TEST_F(NozzleReports, RigidFirstInNameOrderThenAPageBreak) {
  vormdoc::TNozzle rigid;
  rigid.nominal = "6IN";
  rigid.schedule = "40";
  rigid.direction = {0.123456, 0.8, 0.00001};
  AddNozzleLabel("N2", rigid, 1);
  AddNozzleLabel("N10", rigid, 2);
  AddNozzleLabel("S1", FlexibleNozzle(2), 3);
  vormexport::NozzleReport(job.doc, trace).Build();
  const auto content = Content();
  const auto pos = [&](const std::string& call) { return std::find(content.begin(), content.end(), call) - content.begin(); };
  EXPECT_LT(pos("RAddCell(N10)"), pos("RAddCell(N2)"));
  EXPECT_LT(pos("RAddCell(N2)"), pos("RAddBreak()"));
  EXPECT_LT(pos("RAddBreak()"), pos("RAddText(Flexible Nozzles)"));
  EXPECT_TRUE(Called("RAddCell((0.123, 0.8, 0))"));
  // A sphere's results: axial and circumferential only.
  const auto cells = Cells();
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Circumferential (mm/N):"), cells.end());
  EXPECT_EQ(std::find(cells.begin(), cells.end(), "Longitudinal (mm/N):"), cells.end());
  EXPECT_NE(std::find(cells.begin(), cells.end(), "Spherical"), cells.end());
}

TEST_F(NozzleReports, NoNozzlesGivesOnlyTheTitle) {
  vormexport::NozzleReport(job.doc, trace).Build();
  std::vector<std::string> expected = StartCalls("Nozzles");
  expected.push_back("Display()");
  EXPECT_EQ(trace.calls, expected);
}

TEST_F(NozzleReports, UnknownUnitEndsTheCommandWithAMessage) {
  AddNozzleLabel("N1", FlexibleNozzle());
  vormdoc::TCurrentState cs;
  job.doc.GetCurrentState(cs);
  cs.units[vormdoc::kUnitDiameterThickness] = "XX";
  job.doc.SetCurrentState(cs);
  // The report itself starts nothing before the failure.
  EXPECT_THROW(vormexport::NozzleReport(job.doc, trace).Build(), units::Unit::InvalidUnitException);
  EXPECT_TRUE(trace.calls.empty());
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope(ui);
  EXPECT_NO_THROW(vormexport::RunNozzleReport(nullptr, job.doc));
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_NE(ui.shown()[0].text.find("unit"), std::string::npos);
}

// ---- springs

class SpringReports : public Reports {
 protected:
  void Spring(const std::string& label, int type, double rate, int kind, double preload, const std::string& maker = "",
              const std::string& code = "", const std::string& size = "") {
    vormdoc::CSupport s;
    s.type = type;
    s.d1 = rate;
    s.i2 = kind;
    s.d2 = preload;
    s.manufacturer = maker;
    s.catalogue_type = code;
    s.catalogue_size = size;
    vormdoc::TBranchEndLabel l;
    l.name = label;
    l.point = job.Point(0, 0, 0);
    l.support = job.doc.AddSupport(s);
    job.doc.Labels().Add(l);
  }
  void UserSupport(const std::string& label, const std::vector<vormdoc::TUserSupportLine>& lines) {
    vormdoc::TUserSupport us;
    us.count = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) us.lines[i] = lines[i];
    vormdoc::CSupport s;
    s.type = 8;
    s.i1 = job.doc.AddUserSupport(us);
    vormdoc::TBranchEndLabel l;
    l.name = label;
    l.point = job.Point(0, 0, 0);
    l.support = job.doc.AddSupport(s);
    job.doc.Labels().Add(l);
  }
  static vormdoc::TUserSupportLine Line(const std::string& loadcase, double flexibility, double deflection,
                                        const std::string& direction = "Y", const std::string& type = "T") {
    vormdoc::TUserSupportLine l;
    l.type = type;
    l.direction = direction;
    l.loadcase = loadcase;
    l.flexibility = flexibility;
    l.positive = deflection;
    return l;
  }
  void Loadcases() {
    job.doc.AddLoadcase(vormdoc::CLoadcase("OPE", 6, 1, 0));  // a force loadcase
    job.doc.AddLoadcase(vormdoc::CLoadcase("TH", 4, 2, 0));   // no point loads
  }
};

TEST_F(SpringReports, NonCatalogueSpringPreloadAsDeflectionTimesRate) {
  // Preload kind 2: a deflection of 10 at a rate of 50 is a load of 500.
  Spring("S1", 5, 50, 2, 10);
  vormexport::SpringReport(job.doc, trace).Build();
  std::vector<std::string> expected = StartCalls("Springs in the System");
  const std::vector<std::string> rest = {
      "TxtFontName(Arial)", "TxtFontSize(14)", "TxtFontBold(1)", "TxtFontItal(1)", "TxtFontUndl(0)",
      "RAddText( )", "RAddText(Non-Catalogue Springs)", "RAddText( )",
      "TblFontName(Arial)", "TblFontSize(10)", "TblFontBold(1)", "TblFontItal(0)", "TblFontUndl(0)",
      "TblCellWidth(0.9)", "TblCellHeight(0.25)", "TblCellJust(1)", "RAddCell(Label)",
      "TblCellWidth(0.6)", "TblCellHeight(0.25)", "TblCellJust(1)", "RAddCell(No. Off)",
      "TblCellWidth(1.5)", "TblCellHeight(0.25)", "TblCellJust(0)", "RAddCell(Spring Rate (N/mm))",
      "TblCellWidth(1.5)", "TblCellHeight(0.25)", "TblCellJust(0)", "RAddCell(Preload (N))",
      "RNextRow(102)",
      "TblFontName(Arial)", "TblFontSize(10)", "TblFontBold(0)", "TblFontItal(0)", "TblFontUndl(0)",
      "TblCellWidth(0.9)", "TblCellHeight(0.25)", "TblCellJust(1)", "RAddCell(S1)",
      "TblCellWidth(0.6)", "TblCellHeight(0.25)", "TblCellJust(2)", "RAddCell(1)",
      "TblCellWidth(1.5)", "TblCellHeight(0.25)", "TblCellJust(0)", "RAddCell(50.0)",
      "TblCellWidth(1.5)", "TblCellHeight(0.25)", "TblCellJust(0)", "RAddCell(500.0)",
      "RNextRow(0)", "RAddTable()",
      // Where the values the job does not hold are found.
      "TxtFontName(Arial)", "TxtFontSize(10)", "TxtFontBold(0)", "TxtFontItal(0)", "TxtFontUndl(0)",
      "RAddText( )",
      "RAddText(The working (hot) load, the installed load and the travel of each spring are those of the "
      "analysis: the hanger selection lists them in its report, the job's .HNG file (File > Run hanger "
      "selection...).)",
      "Display()"};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(trace.calls, expected);
}

TEST_F(SpringReports, ValuesNotGivenAreEmptyCells) {
  Spring("S1", 12, uilib::UnsetValue, 2, 10);
  vormexport::SpringReport(job.doc, trace).Build();
  const auto cells = Cells();
  ASSERT_GE(cells.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(cells.end() - 4, cells.end()), (std::vector<std::string>{"S1", "2", "", ""}));
}

TEST_F(SpringReports, CatalogueSpringsGroupedByManufacturerInLabelOrder) {
  Spring("S3", 5, 20, 1, 300, "A", "VS1", "12");
  Spring("S1", 12, 10, 1, 100, " A ", "VS2", "10");
  Spring("S2", 5, 30, 1, 200, "B", "VS3", "14");
  vormexport::SpringReport(job.doc, trace).Build();
  const auto content = Content();
  std::vector<std::string> makers;
  for (const std::string& c : content)
    if (c.rfind("RAddText(Manufacturer: ", 0) == 0) makers.push_back(c);
  EXPECT_EQ(makers, (std::vector<std::string>{"RAddText(Manufacturer: A)", "RAddText(Manufacturer: B)",
                                              "RAddText(Manufacturer: A)"}));
  EXPECT_EQ(std::count(content.begin(), content.end(), "RAddTable()"), 3);
  EXPECT_TRUE(Called("RAddCell( 100.0)"));
  EXPECT_TRUE(Called("RAddCell(Preload (N))"));
}

TEST_F(SpringReports, UserSupportsLikeSpringsAndOthersFiveToARow) {
  Loadcases();
  // Vertical, one stiffness in both loadcases, a deflection only in the force loadcase.
  UserSupport("U1", {Line("OPE", 0.01, 5), Line("TH", 0.01, uilib::UnsetValue)});
  for (int i = 1; i <= 6; ++i) UserSupport("X" + std::to_string(i), {Line("OPE", 0.02, 5, "X")});
  UserSupport("R1", {Line("OPE", uilib::UnsetValue, 5)});  // no flexibility: not listed
  vormexport::SpringReport(job.doc, trace).Build();
  EXPECT_TRUE(Called("RAddText(User-defined Supports modelling Spring Supports)"));
  EXPECT_TRUE(Called("RAddText(User-defined Supports with Flexibility)"));
  const auto content = Content();
  const auto begin = std::find(content.begin(), content.end(), "RAddText(User-defined Supports modelling Spring Supports)");
  // rate 1 / 0.01 = 100; preload 100 N/mm x 5 mm = 500 N
  const std::vector<std::string> spring_rows = {"RAddCell(U1)", "RAddCell(100.0)", "RAddCell(500.000000)", "RNextRow(0)"};
  EXPECT_NE(std::search(begin, content.end(), spring_rows.begin(), spring_rows.end()), content.end());
  const auto others = std::find(content.begin(), content.end(), "RAddText(User-defined Supports with Flexibility)");
  const std::vector<std::string> rows = {"RAddCell(X1)", "RAddCell(X2)", "RAddCell(X3)", "RAddCell(X4)", "RAddCell(X5)",
                                         "RNextRow(102)", "RAddCell(X6)", "RNextRow(102)", "RAddTable()"};
  EXPECT_NE(std::search(others, content.end(), rows.begin(), rows.end()), content.end());
  EXPECT_FALSE(Called("RAddCell(R1)"));
}

TEST_F(SpringReports, SpringLikeRules) {
  Loadcases();
  using L = std::vector<vormdoc::TUserSupportLine>;
  auto like = [&](const L& lines) {
    vormdoc::TUserSupport us;
    us.count = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) us.lines[i] = lines[i];
    return vormexport::IsSpringLikeUserSupport(job.doc, us);
  };
  EXPECT_TRUE(like({}));
  EXPECT_TRUE(like({Line("OPE", 0.01, 5), Line(" TH ", 0.01, uilib::UnsetValue, "")}));
  EXPECT_FALSE(like({Line("OPE", 0.01, 5), Line("TH", 0.02, uilib::UnsetValue)}));  // two stiffnesses
  EXPECT_FALSE(like({Line("OPE", 0.01, uilib::UnsetValue)}));                       // force case without deflection
  EXPECT_FALSE(like({Line("TH", 0.01, 5)}));                                       // deflection outside force cases
  EXPECT_FALSE(like({Line("OPE", 0.01, 5, "X")}));                                 // not vertical
  EXPECT_FALSE(like({Line("OPE", 0.01, 5, "Y", "R")}));                            // rotational
  EXPECT_FALSE(like({Line("HYD", 0.01, 5)}));                                      // no such loadcase
}

TEST_F(SpringReports, NoSpringsGiveOnlyTheTitle) {
  vormexport::SpringReport(job.doc, trace).Build();
  std::vector<std::string> expected = StartCalls("Springs in the System");
  expected.push_back("Display()");
  EXPECT_EQ(trace.calls, expected);
}

}  // namespace
