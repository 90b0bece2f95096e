#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <fstream>

#include "plat/folders.hpp"
#include "test_env.hpp"
#include "uigraphics/graph.hpp"

namespace uilib {
namespace {

using gtest_env::Surroundings;

struct AxisCase {
  const char* what;
  std::vector<double> values;
  bool log;
  double min, max;
  int ticks;
};

// Each case worked by hand from the rounding rule:
//  20, 500: unit 100, 0..500, 5 steps doubled to 10 -> 11 ticks.
//  20, 400: unit 100, 0..400, 4 steps doubled to 8 -> 9 ticks.
//  0, 1001: unit 1000, 0..2000 in 2 steps; doubling and dropping the empty last step three
//           times gives 0..1125 in 9 steps of 125 -> 10 ticks.
//  -3.2, 7.9: unit 10, -10..10 in 2 steps; 4 steps of 5 drop the first (-10..-5 is empty),
//           then 6 steps of 2.5 from -5 to 10 -> 7 ticks.
//  0.001, 0.0042: unit 0.001, 0.001..0.005 in 4 steps, 8 steps of 0.0005, the last empty
//           -> 0.001..0.0045, 8 ticks.
//  all 21.1: unit 10, min trunc(2.11 - 1) * 10 = 10, max trunc(1 + 2) * 10 = 30, 9 ticks.
//  all 5: unit 1, 4..6; all 0: unit 1e-7, -1e-7..1e-7.
//  log 1..1000: exponents 0..3, 3 steps doubled to 6 -> 7 ticks.
const AxisCase kAxisCases[] = {
    {"20 and 500", {20, 500}, false, 0, 500, 11},
    {"20 and 400", {20, 400}, false, 0, 400, 9},
    {"0 and 1001", {0, 1001}, false, 0, 1125, 10},
    {"0 and 1000", {0, 1000}, false, 0, 1000, 11},
    {"-3.2 and 7.9", {-3.2, 7.9}, false, -5, 10, 7},
    {"0.001 and 0.0042", {0.001, 0.0042}, false, 0.001, 0.0045, 8},
    {"all 21.1", {21.1, 21.1, 21.1}, false, 10, 30, 9},
    {"single 5", {5}, false, 4, 6, 9},
    {"all 0", {0, 0}, false, -1e-7, 1e-7, 9},
    {"log 1..1000", {1, 10, 100, 1000}, true, 0, 3, 7},
};

TEST(GraphAutoScale, RoundedRangesOnBothAxes) {
  Surroundings env;
  for (const AxisCase& c : kAxisCases) {
    SCOPED_TRACE(c.what);
    // The same values on x, and on y against a fixed x, so both axes follow the one rule.
    GraphData d;
    for (double v : c.values) d.points.push_back({v, v});
    d.log_x = d.log_y = c.log;
    GraphSettings s;
    ASSERT_TRUE(AutoScaleGraph(d, s));
    const double tol = 1e-9 * std::max(1.0, std::fabs(c.max));
    EXPECT_NEAR(s.x_min, c.min, tol);
    EXPECT_NEAR(s.x_max, c.max, tol);
    EXPECT_EQ(s.x_ticks, c.ticks);
    EXPECT_NEAR(s.y_min, c.min, tol);
    EXPECT_NEAR(s.y_max, c.max, tol);
    EXPECT_EQ(s.y_ticks, c.ticks);
  }
}

struct WholeAxisCase {
  const char* what;
  double first, last;  // x from first to last in steps of 1 (node numbers)
  std::vector<double> ticks;
};

// The horizontal axis of node numbers, worked by hand: the unit is 1 at least, and a step is
// halved only while it stays whole.
//  1..5: unit 1, 1..5 in 4 steps; 8 steps of 0.5 would not be whole -> 1, 2, 3, 4, 5 (the
//        plain rule gives 9 ticks at 0.5 steps).
//  1..2: unit 0.1 raised to 1, 1..2 in 1 step; halving gives 0.5 -> 1, 2.
//  1..3: unit 1, 2 steps; halving gives 0.5 -> 1, 2, 3.
//  1..11: unit 1, 10 steps, no halving -> 1 to 11 (as the plain rule).
//  1..12: unit 10, 0..20 in 2 steps; 4 steps of 5, the last (15..20) empty -> 0..15 in 3;
//         6 steps of 2.5 would not be whole -> 0, 5, 10, 15.
//  1..20: unit 10, 0..20 in 2 steps; 4 steps of 5, none empty; 8 of 2.5 not whole.
//  1..50: unit 10, 0..50 in 5 steps; 10 steps of 5 -> 0, 5, ..., 50 (as the plain rule).
//  -3..4: unit 1, -4..4 in 8 steps, no halving (as the plain rule).
//  5..5: one node: unit 1, 4..6; 8 steps of 0.25 and 4 of 0.5 are not whole -> 4, 5, 6.
const WholeAxisCase kWholeAxisCases[] = {
    {"1..5", 1, 5, {1, 2, 3, 4, 5}},
    {"1..2", 1, 2, {1, 2}},
    {"1..3", 1, 3, {1, 2, 3}},
    {"1..11", 1, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"1..12", 1, 12, {0, 5, 10, 15}},
    {"1..20", 1, 20, {0, 5, 10, 15, 20}},
    {"1..50", 1, 50, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
    {"-3..4", -3, 4, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},
    {"5..5", 5, 5, {4, 5, 6}},
};

TEST(GraphAutoScale, AnAxisOfWholeNumbersStepsByWholeNumbers) {
  Surroundings env;
  for (const WholeAxisCase& c : kWholeAxisCases) {
    SCOPED_TRACE(c.what);
    // Temperatures 20 to 40 against the nodes, as a profile through a wall.
    GraphData d;
    d.whole_x = true;
    for (double x = c.first; x <= c.last; x += 1.0)
      d.points.push_back({x, c.last > c.first ? 20.0 + 20.0 * (x - c.first) / (c.last - c.first) : 20.0});
    GraphSettings s;
    ASSERT_TRUE(AutoScaleGraph(d, s));
    // The tick values as the graph labels them: minimum + i * (maximum - minimum) / (ticks - 1).
    ASSERT_EQ(s.x_ticks, static_cast<int>(c.ticks.size()));
    for (int i = 0; i < s.x_ticks; ++i)
      EXPECT_NEAR(s.x_min + i * (s.x_max - s.x_min) / (s.x_ticks - 1), c.ticks[static_cast<std::size_t>(i)], 1e-9)
          << "tick " << i;
    if (c.last > c.first) {
      // The temperatures keep the plain rule: 20..40, unit 10, 2 steps doubled twice -> 2.5 apart.
      EXPECT_NEAR(s.y_min, 20.0, 1e-9);
      EXPECT_NEAR(s.y_max, 40.0, 1e-9);
      EXPECT_EQ(s.y_ticks, 9);
    }
  }
  // The same nodes on a plain axis keep the rule's halves: 1..5 in 8 steps of 0.5.
  GraphData plain;
  for (int x = 1; x <= 5; ++x) plain.points.push_back({static_cast<double>(x), 20.0});
  GraphSettings s;
  ASSERT_TRUE(AutoScaleGraph(plain, s));
  EXPECT_EQ(s.x_ticks, 9);
}

TEST(GraphAutoScale, DataThatCannotBeGraphed) {
  Surroundings env;
  GraphSettings s;
  GraphData none;
  EXPECT_FALSE(AutoScaleGraph(none, s));
  EXPECT_EQ(s.x_max, 100.0);  // nothing changed
  EXPECT_EQ(s.x_ticks, 0);

  GraphData log_zero;
  log_zero.points = {{1, 1}, {0, 2}};
  log_zero.log_x = true;
  EXPECT_FALSE(AutoScaleGraph(log_zero, s));

  GraphData log_negative_y;
  log_negative_y.points = {{1, 10}, {2, -1}};
  log_negative_y.log_y = true;
  GraphSettings t;
  EXPECT_FALSE(AutoScaleGraph(log_negative_y, t));
  // The horizontal axis was scaled before the failure: x 1..2 has unit 0.1, so 1 to 2 in 10 steps.
  EXPECT_NEAR(t.x_min, 1.0, 1e-12);
  EXPECT_NEAR(t.x_max, 2.0, 1e-12);
  EXPECT_EQ(t.x_ticks, 11);
}

TEST(GraphAutoScale, LargeValuesStillGetARangeAroundThem) {
  Surroundings env;
  // 1e10 + 1 and 1e10 + 2 (beyond the start extremes of +-9e9): range 1, unit 0.1, quotients
  // near 1e11 (beyond 32 bits). In floating point at that size the rounding up by 0.9999999 may
  // take one unit more, so the check is a range of about 1 around the data in 10 or 11 steps.
  GraphData d;
  d.points = {{1e10 + 1, 0}, {1e10 + 2, 1}};
  GraphSettings s;
  ASSERT_TRUE(AutoScaleGraph(d, s));
  EXPECT_LE(s.x_min, 1e10 + 1);
  EXPECT_GE(s.x_max, 1e10 + 2);
  EXPECT_LE(s.x_max - s.x_min, 1.2);
  EXPECT_GE(s.x_ticks, 11);
  EXPECT_LE(s.x_ticks, 12);
}

TEST(GraphAutoScale, NotANumberIsRefused) {
  Surroundings env;
  GraphData d;
  d.points = {{1, 1}, {std::nan(""), 2}};
  GraphSettings s;
  EXPECT_FALSE(AutoScaleGraph(d, s));
  d.points = {{1, 1}, {HUGE_VAL, 2}};
  EXPECT_FALSE(AutoScaleGraph(d, s));
}

// ---- Graph.ini ------------------------------------------------------------------------------

TEST(GraphSettingsFile, DefaultsWithoutFile) {
  Surroundings env;
  GraphSettings s;
  EXPECT_EQ(s.line_width, 1);
  EXPECT_EQ(s.cross_size, 1);
  EXPECT_FALSE(s.monochrome);
  EXPECT_TRUE(s.grid_lines);
  EXPECT_EQ(s.x_max, 100.0);
  EXPECT_EQ(s.x_min, 0.0);
  EXPECT_EQ(s.y_max, 100.0);
  EXPECT_EQ(s.y_min, 0.0);
}

TEST(GraphSettingsFile, ReadsTheFourOptions) {
  Surroundings env;
  std::ofstream(plat::GetUserDataFolder() + "/Graph.ini")
      << "**[Graph]**\nCrossSize=0\nGridlines=0\nLineWidth=4\nMonochrome=7\n";
  GraphSettings s;
  EXPECT_EQ(s.line_width, 4);
  EXPECT_EQ(s.cross_size, 0);
  EXPECT_TRUE(s.monochrome);  // any number but 0 is true
  EXPECT_FALSE(s.grid_lines);
}

TEST(GraphSettingsFile, WrittenOnlyBySave) {
  Surroundings env;
  const std::string path = plat::GetUserDataFolder() + "/Graph.ini";
  {
    GraphSettings copy;
    copy.line_width = 5;
  }  // a discarded copy writes nothing
  EXPECT_FALSE(std::ifstream(path).good());

  GraphSettings s;
  s.line_width = 3;
  s.cross_size = 2;
  s.monochrome = true;
  s.grid_lines = false;
  std::string error;
  ASSERT_TRUE(s.Save(&error)) << error;
  GraphSettings back;
  EXPECT_EQ(back.line_width, 3);
  EXPECT_EQ(back.cross_size, 2);
  EXPECT_TRUE(back.monochrome);
  EXPECT_FALSE(back.grid_lines);
}

TEST(GraphSettingsFile, FailedWriteIsReported) {
  Surroundings env;
  const std::string folder = plat::GetUserDataFolder();
  // A folder in the place of the file cannot be replaced by the new file.
  std::filesystem::create_directory(folder + "/Graph.ini");
  GraphSettings s;
  std::string error;
  EXPECT_FALSE(s.Save(&error));
  EXPECT_EQ(error, "Unable to save the graph options to " + folder + "/Graph.ini");
}

// ---- Drawing ----------------------------------------------------------------------------------

// Counts the pixels of exactly that colour.
int CountColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

class GraphDrawing : public ::testing::Test {
 protected:
  GraphDrawing() {
    for (int i = 0; i <= 10; ++i) data.points.push_back({i * 10.0, (i * 10.0) * (i * 10.0) / 100.0});
    settings.title = u"Sample";
    EXPECT_TRUE(AutoScaleGraph(data, settings));
  }
  QImage Render(bool printing) {
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    DrawGraph(p, img.rect(), data, settings, printing);
    p.end();
    return img;
  }
  Surroundings env;
  GraphData data;
  GraphSettings settings;
};

const QRgb kSeriesRed = qRgb(180, 0, 0);
const QRgb kCrossBlue = qRgb(0, 0, 180);
const QRgb kGridGrey = qRgb(160, 160, 160);

TEST_F(GraphDrawing, ScreenShowsSeriesCrossesAndGrid) {
  const QImage img = Render(false);
  EXPECT_GT(CountColour(img, kSeriesRed), 100);
  EXPECT_GT(CountColour(img, kCrossBlue), 50);
  EXPECT_GT(CountColour(img, kGridGrey), 500);
}

TEST_F(GraphDrawing, PrintOptionsApplyOnPaperOnly) {
  settings.monochrome = true;
  settings.grid_lines = false;
  const QImage paper = Render(true);
  EXPECT_EQ(CountColour(paper, kSeriesRed), 0);
  EXPECT_EQ(CountColour(paper, kCrossBlue), 0);
  EXPECT_LT(CountColour(paper, kGridGrey), 20);  // a few smoothed text edges may hit the grey
  const QImage screen = Render(false);  // the screen keeps colour and grid
  EXPECT_GT(CountColour(screen, kSeriesRed), 100);
  EXPECT_GT(CountColour(screen, kGridGrey), 500);
}

TEST_F(GraphDrawing, CrossSizeZeroRemovesCrossesAndTwoDoublesThem) {
  settings.cross_size = 0;
  EXPECT_EQ(CountColour(Render(false), kCrossBlue), 0);
  EXPECT_EQ(CountColour(Render(true), kCrossBlue), 0);
  data.points = {{50, 50}};  // one cross, away from the axes
  settings.x_min = settings.y_min = 0;
  settings.x_max = settings.y_max = 100;
  settings.cross_size = 1;
  const int one = CountColour(Render(true), kCrossBlue);
  settings.cross_size = 2;
  const int two = CountColour(Render(true), kCrossBlue);
  EXPECT_GT(one, 0);
  EXPECT_NEAR(two, 2 * one, 3);  // two diagonals twice as long, the centre pixel shared
}

TEST_F(GraphDrawing, PointsOutsideTheRangeAreDrawnOverTheMargins) {
  data.points = {{50, 50}, {150, 50}};
  settings.x_min = settings.y_min = 0;
  settings.x_max = settings.y_max = 100;
  const QImage img = Render(false);
  // Red pixels right of the plot area: the series runs on past x maximum.
  int right_of_area = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 760; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (kSeriesRed & 0xFFFFFF)) ++right_of_area;
  EXPECT_GT(right_of_area, 0);
}

TEST_F(GraphDrawing, WindowPaintsTheGraph) {
  SGraph graph;
  graph.SetData(&data, &settings);
  graph.resize(640, 480);
  const QImage img = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0u);  // the black frame
  EXPECT_EQ(img.pixel(320, 2) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_GT(CountColour(img, kSeriesRed), 100);
}

TEST_F(GraphDrawing, PrintsOnePdfPage) {
  const std::string pdf = env.folder.file("graph.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  ASSERT_TRUE(PrintGraphPage(printer, data, settings));
  const std::string text = env.folder.read("graph.pdf");
  EXPECT_NE(text.find("/Count 1"), std::string::npos);
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(GraphDrawing, PrinterThatCannotStartIsReported) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(env.folder.file("no/such/folder/graph.pdf")));
  EXPECT_FALSE(PrintGraphPage(printer, data, settings));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].caption, "Error");
  EXPECT_EQ(env.ui.shown()[0].text.rfind("Error in StartDoc error", 0), 0u);
}

}  // namespace
}  // namespace uilib
