// High tables over the test family (test_family.hpp): the ranking rule, the grid, the marks in the
// views, the pipe colours, the window's rows and the export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"
#include "oxel/framework/high_table.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_family.hpp"

using oxfw::Data;
using oxfw::HighTableEntry;

namespace {

HighTableEntry Candidate(int point, double value, int pipe = -1) {
  HighTableEntry e;
  e.point = point;
  e.pipe = pipe;
  e.value = value;
  return e;
}

struct HighTables : ::testing::Test {
  talvtest::TempDir dir{"hightab"};
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  sample::Messages messages{oxfw::Data::Job};
  Data model;
  testfamily::Table table;

  void SetUp() override {
    testfamily::Register();
    const std::string path = dir.file("JOB.SV1");
    sv1build::build(sample::job()).save(path);
    ASSERT_TRUE(Data::LoadJobResults(path));
    oxfw::GetGfxInterface().MakePositionValid();
  }
  void TearDown() override { testfamily::Unregister(); }
  std::vector<double> Values(int n) const {
    std::vector<double> v;
    for (int k = 0; k < n; ++k) v.push_back(table.entries[static_cast<std::size_t>(k)].value);
    return v;
  }
};

TEST_F(HighTables, TheRankingRule) {
  table.entryCount = 4;
  EXPECT_EQ(table.Offer(Candidate(0, 5)), 0);
  EXPECT_EQ(table.Offer(Candidate(1, -2)), 1);  // negative values rank below positive ones
  EXPECT_EQ(table.Offer(Candidate(2, 5)), 1);   // ties: the one offered first ranks higher
  EXPECT_EQ(table.Offer(Candidate(3, 2e27)), -1);  // not defined: dropped
  EXPECT_EQ(table.entries[3].point, -1);           // fewer candidates than N: the rest stay empty
  EXPECT_EQ(table.Offer(Candidate(3, 5)), 2);
  EXPECT_EQ(table.Offer(Candidate(4, -9)), -1);  // full, and smaller than every entry
  EXPECT_EQ(Values(4), (std::vector<double>{5, 5, 5, -2}));
  EXPECT_EQ(table.entries[0].point, 0);
  EXPECT_EQ(table.entries[1].point, 2);
  EXPECT_EQ(table.entries[2].point, 3);
  EXPECT_EQ(table.entries[4].point, -1);  // beyond N nothing is written
  // Entry count 1000 fills every position.
  testfamily::Table big;
  big.entryCount = 1000;
  for (int k = 0; k < 1001; ++k) big.Offer(Candidate(k, k));
  EXPECT_EQ(big.entries[999].value, 1.0);
  EXPECT_EQ(big.entries[0].value, 1000.0);
}

TEST_F(HighTables, TheGridOfTheStaticsForces) {
  uilib::GridModel grid;
  table.entryCount = 3;
  table.SetUpGrid(grid);
  ASSERT_EQ(grid.GetColumnCount(), 6);
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetColumnHeading(0), "\nBranch");
  EXPECT_EQ(grid.GetColumnHeading(2), "Pipe\nEnd");
  EXPECT_EQ(grid.GetColumnHeading(5), "Fx\n(N)");
  EXPECT_EQ(grid.GetColumnWidth(3), 80);
  EXPECT_EQ(grid.RowHeading(2), "3");
  table.Rebuild(grid);
  // Fx over every pipe end and case: 10 (HOT, A10), 5 (SUS, bend's far end at A30), 1 (SUS, A10).
  EXPECT_EQ(Values(3), (std::vector<double>{10, 5, 1}));
  EXPECT_EQ(grid.GetCellText(0, 0), "1");
  EXPECT_EQ(grid.GetCellText(1, 0), "0");
  EXPECT_EQ(grid.GetCellText(2, 0), "Initial");
  EXPECT_EQ(grid.GetCellText(3, 0), "A10");
  EXPECT_EQ(grid.GetCellText(4, 0), "HOT");
  EXPECT_EQ(grid.GetCellText(5, 0), "10.0");
  EXPECT_EQ(grid.GetCellBackColour(5, 0), oxfw::kHighlightBack);  // above the limit 5
  EXPECT_EQ(grid.GetCellTextColour(5, 0), uilib::Rgb(255, 255, 255));
  EXPECT_EQ(grid.GetCellText(2, 1), "Bend");
  EXPECT_EQ(grid.GetCellText(3, 1), "A30");
  EXPECT_EQ(grid.GetCellBackColour(5, 1), uilib::Rgb(255, 255, 255));  // equal to it
  // Without the HOT case; a case beyond the flags is always scanned.
  EXPECT_TRUE(table.IsCaseScanned(200));
  EXPECT_FALSE(table.IsCaseScanned(-1));
  table.caseFlags[1] = false;
  EXPECT_FALSE(table.IsCaseScanned(1));
  table.Rebuild(grid);
  EXPECT_EQ(Values(3)[0], 5.0);
}

TEST_F(HighTables, MarksAndRankLabels) {
  Data::LabelCategoryShown.assign(7, true);
  table.entryCount = 4;
  table.rankNumbers = table.scaledXMarks = true;
  table.candidates = {Candidate(1, 8), Candidate(0, 4), Candidate(1, 2)};
  uilib::GridModel grid;
  table.SetUpGrid(grid);
  table.Rebuild(grid);
  // Point 1 holds ranks 1 and 3: one mark sized by rank 1, one label "High 1, 3". The extremes
  // come from the filled positions: smallest 2 -> 0 (not negative), largest 8.
  EXPECT_EQ(Data::HighMarkPoints, (std::vector<int>{1, 0}));
  EXPECT_EQ(Data::HighMarkSizes, (std::vector<double>{1.0, 0.5}));
  ASSERT_EQ(Data::HighRankLabels.size(), 2u);
  EXPECT_EQ(Data::HighRankLabels[0].text, "High 1, 3");
  EXPECT_EQ(Data::HighRankLabels[1].text, "High 2");
  EXPECT_EQ(Data::HighRankLabels[0].dx, 20);
  EXPECT_EQ(Data::HighRankLabels[0].point, 1);
  EXPECT_FALSE(Data::HighRankLabels[0].filtered);
  // The category "High table ranks" off: the labels come filtered.
  Data::LabelCategoryShown[5] = false;
  table.MarkViews();
  EXPECT_TRUE(Data::HighRankLabels[0].filtered);
  // Options off one by one.
  table.rankNumbers = false;
  table.MarkViews();
  EXPECT_TRUE(Data::HighRankLabels.empty());
  EXPECT_EQ(Data::HighMarkSizes.size(), 2u);
  table.rankNumbers = true;
  table.scaledXMarks = false;
  table.MarkViews();
  EXPECT_TRUE(Data::HighMarkSizes.empty());
  EXPECT_EQ(Data::HighRankLabels.size(), 2u);
  table.scaledXMarks = true;
  // Every value equal and positive: size 1 each; all 0, or all equal and negative: no marks.
  const struct {
    double value;
    std::size_t marks;
  } cases[] = {{3, 2}, {0, 0}, {-3, 0}};
  for (const auto& c : cases) {
    table.candidates = {Candidate(0, c.value), Candidate(1, c.value)};
    table.Rebuild(grid);
    EXPECT_EQ(Data::HighMarkPoints.size(), c.marks) << c.value;
    if (c.marks) {
      EXPECT_EQ(Data::HighMarkSizes, (std::vector<double>{1.0, 1.0}));
    }
  }
}

TEST_F(HighTables, PipeColours) {
  // Pipes 0: 0-2, 1: 2-1, 2: 1-3. Entries at point 2 (value 8) and point 1 (value 4).
  table.entryCount = 3;
  table.candidates = {Candidate(2, 8), Candidate(1, 4)};
  uilib::GridModel grid;
  table.SetUpGrid(grid);
  table.Rebuild(grid);
  using C = oxfw::PipeColour;
  // The table's limit is 5: the end at 8 is over it; the bands run from 0 to the limit in steps
  // of 1, so the end at 4 is in the band 3 - 4, in the ramp's orange (220, 100, 0) of 0.8.
  const C none{128, 128, 128}, full{190, 0, 190}, half{220, 100, 0};
  EXPECT_EQ(oxfw::HighPipeStartColours, (std::vector<C>{none, full, half}));
  EXPECT_EQ(oxfw::HighPipeEndColours, (std::vector<C>{full, half, none}));
  // A largest value not above 0: every end gets the no-entry colour.
  table.candidates = {Candidate(2, 0), Candidate(1, -4)};
  table.Rebuild(grid);
  EXPECT_EQ(oxfw::HighPipeStartColours, (std::vector<C>{none, none, none}));
  EXPECT_EQ(oxfw::HighPipeEndColours, (std::vector<C>{none, none, none}));
}

// Entries of pipe ends colour their own end only: at point 2, where pipe 0 ends and pipe 1
// starts, pipe 0's end ranks 8 and pipe 1's start 2, in bands of their own; pipe 2's end at
// point 3, not in the table, is unranked, though point 1 (pipe 1's end, pipe 2's start) ranks 4
// for pipe 2 alone. Only entries of points (no pipe) tell the legend that a point shows its highest.
TEST_F(HighTables, EachPipeEndTakesTheColourOfItsOwnEntry) {
  table.entryCount = 3;
  table.candidates = {Candidate(2, 4.5, 0), Candidate(2, 2, 1), Candidate(1, 1, 2)};
  uilib::GridModel grid;
  table.SetUpGrid(grid);
  table.Rebuild(grid);
  using C = oxfw::PipeColour;
  // Bands of 1 up to the largest value 4.5 (below the limit 5), by hand: 4.5 in the fifth band
  // (3.6 - 4.5), 2 in the third (1.8 - 2.7), 1 in the second (0.9 - 1.8).
  const C none = oxfw::kUnrankedColour, top = oxfw::RankedColour(1.0), third = oxfw::RankedColour(0.6),
          second = oxfw::RankedColour(0.4);
  EXPECT_EQ(oxfw::HighPipeStartColours, (std::vector<C>{none, third, second}));
  EXPECT_EQ(oxfw::HighPipeEndColours, (std::vector<C>{top, none, none}));
  EXPECT_TRUE(oxfw::HighColoursLegend.scope.empty());
  // The same values as entries of points: every end at a point in its highest value's band.
  table.candidates = {Candidate(2, 4.5), Candidate(2, 2), Candidate(1, 1)};
  table.Rebuild(grid);
  EXPECT_EQ(oxfw::HighPipeStartColours, (std::vector<C>{none, top, second}));
  EXPECT_EQ(oxfw::HighPipeEndColours, (std::vector<C>{top, second, none}));
  EXPECT_EQ(oxfw::HighColoursLegend.scope, "Colour of the highest value at each point");
}

// "Colour Model" of the high-table window: the model in the table's colours with a legend of
// five bands from the largest value (or the limit) down and the unranked colour; off again with
// the window.
TEST_F(HighTables, TheModelInTheColoursOfTheTable) {
  // A ratio whose largest value 2.466 lies above its limit 1: its own band above the limit, then
  // five bands of 0.2 from the limit down (none of them above it: every value there is drawn in
  // the band above the limit), the unranked colour; every bound with three decimals.
  const oxfw::HighColourLegend legend = oxfw::MakeColourLegend("Stress ratio", 2.466, "Stress Ratio", "", 1.0);
  EXPECT_EQ(legend.title, "Stress ratio");
  EXPECT_EQ(legend.QuantityLine(), "Stress Ratio (no unit)");
  EXPECT_EQ(legend.note, "Bands relative to the limit");
  ASSERT_EQ(legend.bands.size(), 7u);
  EXPECT_EQ(legend.bands[0].text, "Above 1.000");
  EXPECT_EQ(legend.bands[0].colour, oxfw::kOverLimitColour);
  EXPECT_EQ(legend.bands[1].text, "0.800 - 1.000");
  EXPECT_EQ(legend.bands[1].colour, oxfw::RankedColour(1.0));
  EXPECT_EQ(legend.bands[4].text, "0.200 - 0.400");
  EXPECT_EQ(legend.bands[5].text, "0.000 - 0.200");
  EXPECT_EQ(legend.bands[6].text, "Not ranked");
  EXPECT_EQ(legend.bands[6].colour, oxfw::kUnrankedColour);
  EXPECT_EQ(oxfw::MakeColourLegend("T", 2.0).note, "Bands relative to the largest value");
  // Each value takes the colour of its band, the band's swatch in the legend: by hand, bands of
  // 0.2 of the limit 1 for the largest 2.466 (upper bounds inclusive), of 1.6 for the largest 8
  // without a limit.
  const struct {
    double value, largest, limit;
    oxfw::PipeColour colour;
  } values[] = {{2.0, 2.466, 1.0, oxfw::kOverLimitColour},  {1.0, 2.466, 1.0, oxfw::RankedColour(1.0)},
                {0.81, 2.466, 1.0, oxfw::RankedColour(1.0)}, {0.8, 2.466, 1.0, oxfw::RankedColour(0.8)},
                {0.5, 2.466, 1.0, oxfw::RankedColour(0.6)},  {0.0, 2.466, 1.0, oxfw::RankedColour(0.2)},
                {8.0, 8.0, 1e20, oxfw::RankedColour(1.0)},   {3.3, 8.0, 1e20, oxfw::RankedColour(0.6)},
                {-1.0, 8.0, 1e20, oxfw::RankedColour(0.2)}};
  for (const auto& v : values) EXPECT_EQ(oxfw::BandColour(v.value, v.largest, v.limit), v.colour) << v.value;
  // One number of decimals for all the bounds, by the largest value.
  const struct {
    double largest;
    std::size_t band;
    const char* text;
  } bounds[] = {{25000.0, 1, "15000 - 20000"}, {12345.0, 4, "0 - 2469"}, {500.0, 0, "400.0 - 500.0"},
                {500.0, 4, "0.0 - 100.0"}, {5.0, 4, "0.000 - 1.000"}};
  for (const auto& b : bounds) EXPECT_EQ(oxfw::MakeColourLegend("T", b.largest).bands[b.band].text, b.text) << b.largest;
  EXPECT_EQ(oxfw::MakeColourLegend("T", 1.0, "Total Stress", "(kN/m2)").QuantityLine(), "Total Stress (kN/m2)");
  EXPECT_EQ(oxfw::MakeColourLegend("T", 1.0, "Moment", "N m").QuantityLine(), "Moment (N m)");
  EXPECT_TRUE(oxfw::MakeColourLegend("None", 0.0).bands.empty());
  EXPECT_TRUE(oxfw::MakeColourLegend("None", std::nan("")).bands.empty());

  oxfw::CHighManager m;
  m.SetActive(0);
  ASSERT_NE(m.form(), nullptr);
  {
    // Configure... from the window's menu brings the window to the front again after the dialog.
    auto& w = dynamic_cast<oxfw::ModelFormWindow&>(*m.form()->Window());
    const int shows = w.shows();
    m.form()->OnCommand(oxfw::kCmdConfigure);
    EXPECT_GT(w.shows(), shows);
  }
  const std::size_t pipes = oxfw::Data::Job.GetResultModel().pipes.size();
  EXPECT_FALSE(oxfw::HighColoursDrawn(pipes));
  const int generation = oxfw::HighColoursGeneration;
  m.form()->OnCommand(oxfw::kCmdColourModel);
  EXPECT_TRUE(oxfw::HighColoursDrawn(pipes));
  EXPECT_NE(oxfw::HighColoursGeneration, generation);
  EXPECT_EQ(oxfw::HighColoursLegend.title, "Test Forces");
  // The quantity and unit of the value column ("Fx" over the force unit); values up to 10 over
  // the table's limit of 5: its band first, the bounds of the bands up to 5 with three decimals.
  EXPECT_EQ(oxfw::HighColoursLegend.quantity, "Fx");
  EXPECT_FALSE(oxfw::HighColoursLegend.unit.empty());
  EXPECT_EQ(oxfw::HighColoursLegend.unit, m.activeTable()->unitTexts[2]);
  ASSERT_FALSE(oxfw::HighColoursLegend.bands.empty());
  EXPECT_EQ(oxfw::HighColoursLegend.bands[0].text, "Above 5.000");
  // The legend lists exactly the colours the pipe ends take.
  const auto listed = [](const oxfw::PipeColour& c) {
    for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands)
      if (b.colour == c) return true;
    return false;
  };
  for (const auto* ends : {&oxfw::HighPipeStartColours, &oxfw::HighPipeEndColours})
    for (const oxfw::PipeColour& c : *ends) EXPECT_TRUE(listed(c)) << c.red << " " << c.green << " " << c.blue;
  for (const oxfw::ColourBand& b : oxfw::HighColoursLegend.bands) {
    const auto& s = oxfw::HighPipeStartColours;
    const auto& e = oxfw::HighPipeEndColours;
    EXPECT_TRUE(std::find(s.begin(), s.end(), b.colour) != s.end() || std::find(e.begin(), e.end(), b.colour) != e.end())
        << b.text;
  }
  // The lists must hold a colour for every pipe end: a model of another size shows none.
  EXPECT_FALSE(oxfw::HighColoursDrawn(pipes + 1));
  m.form()->OnCommand(oxfw::kCmdColourModel);
  EXPECT_FALSE(oxfw::HighColoursDrawn(pipes));
  m.form()->OnCommand(oxfw::kCmdColourModel);
  m.CloseForm();
  EXPECT_FALSE(oxfw::HighColoursShown);
}

// The band colours stand out on the black screen and on white paper: a contrast ratio of at
// least 3 against both, by the relative luminance of sRGB colours (the published web-content
// accessibility formula: a channel c/255 is linear as c/12.92 up to 0.04045, else
// ((c + 0.055)/1.055)^2.4; L = 0.2126 R + 0.7152 G + 0.0722 B; ratio (L1 + 0.05)/(L2 + 0.05)).
// The largest values take the strongest colour: the top band's chroma (largest minus smallest
// channel) is the greatest of the ramp's.
TEST_F(HighTables, TheBandColoursReadOnBlackAndOnWhite) {
  const auto luminance = [](const oxfw::PipeColour& c) {
    const auto linear = [](int v) {
      const double x = v / 255.0;
      return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
  };
  const auto chroma = [](const oxfw::PipeColour& c) {
    return std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
  };
  std::vector<oxfw::PipeColour> colours{oxfw::kUnrankedColour, oxfw::kOverLimitColour};
  for (double h : {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}) colours.push_back(oxfw::RankedColour(h));
  for (const oxfw::PipeColour& c : colours) {
    const double l = luminance(c);
    EXPECT_GE((l + 0.05) / 0.05, 3.0) << c.red << " " << c.green << " " << c.blue;
    EXPECT_GE(1.05 / (l + 0.05), 3.0) << c.red << " " << c.green << " " << c.blue;
  }
  for (double h : {0.0, 0.2, 0.4, 0.6, 0.8}) EXPECT_GT(chroma(oxfw::RankedColour(1.0)), chroma(oxfw::RankedColour(h))) << h;
  // The top colour is red, the lowest blue.
  EXPECT_GT(oxfw::RankedColour(1.0).red, 2 * oxfw::RankedColour(1.0).green);
  EXPECT_GT(oxfw::RankedColour(0.0).blue, oxfw::RankedColour(0.0).red);
}

TEST_F(HighTables, TheManagerAndItsWindow) {
  oxfw::CHighManager m;
  EXPECT_EQ(m.tables().size(), 2u);  // numbers 0 and 3
  EXPECT_EQ(m.GetFormTitle(), "Error");
  std::vector<oxfw::GridExportColumn> columns;
  std::vector<std::vector<oxfw::GridExportCell>> rows;
  m.ExportGrid(columns, rows);
  EXPECT_TRUE(columns.empty());
  m.table(0)->entryCount = 20;  // 12 pipe ends and cases: the last 8 rows stay empty
  m.SetActive(0);
  EXPECT_EQ(testfamily::S().configured, 1);
  ASSERT_NE(m.form(), nullptr);
  EXPECT_EQ(m.GetFormTitle(), "High Table: Test Forces");
  auto& w = dynamic_cast<oxfw::ModelFormWindow&>(*m.form()->Window());
  EXPECT_EQ(w.title(), "High Table: Test Forces");
  EXPECT_EQ(w.Grid().GetCellText(5, 0), "10.0");
  // A click on the second row (the bend's far end at A30) moves the views there.
  oxfw::GfxInterface& gfx = oxfw::GetGfxInterface();
  m.form()->OnRowPicked(1);
  int point, pipe;
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(pipe, 1);
  EXPECT_EQ(point, 1);
  EXPECT_EQ(m.form()->MarkedRow(), 1);
  // An empty row moves nothing and is marked.
  m.form()->OnRowPicked(15);
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(pipe, 1);
  EXPECT_EQ(m.form()->MarkedRow(), 15);
  m.form()->MarkRow(0, 0);
  EXPECT_EQ(m.form()->MarkedRow(), 0);
  m.form()->MarkRow(3, 1);  // point 3 is ranked on pipe 2 only
  EXPECT_EQ(m.form()->MarkedRow(), -1);
  // Export: headings on one line, widths in inches, alignment by the justification flag.
  m.ExportGrid(columns, rows);
  ASSERT_EQ(columns.size(), 6u);
  EXPECT_EQ(columns[0].heading, "Branch");
  EXPECT_EQ(columns[2].heading, "Pipe End");
  EXPECT_DOUBLE_EQ(columns[0].width, 45.0 / 96.0);
  EXPECT_DOUBLE_EQ(columns[3].width, 80.0 / 96.0);
  EXPECT_EQ(columns[0].alignment, 2);
  EXPECT_EQ(columns[3].alignment, 1);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0][4].text, "HOT");
  EXPECT_EQ(rows[11][1].text, "0");
  EXPECT_EQ(rows[12][0].text, "");
  // Closing the window ends the marks; no table stays active.
  Data::HighMarkPoints = {1};
  m.CloseForm();
  EXPECT_EQ(m.form(), nullptr);
  EXPECT_EQ(m.activeNumber(), -1);
  EXPECT_TRUE(Data::HighMarkPoints.empty());
  m.SetActive(-1);
  EXPECT_FALSE(m.IsFormOpen());
  EXPECT_EQ(testfamily::S().configured, 1);
}

}  // namespace
