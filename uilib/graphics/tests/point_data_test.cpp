#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid/grid_model.hpp"
#include "test_env.hpp"
#include "uigraphics/point_data.hpp"
#include "uilib/geometry.hpp"

namespace uilib {
namespace {

using gtest_env::Surroundings;

// The mix-in over a grid model alone: no window, boxes through the scripted services.
class Table : public CBasePointDataDlg {
 public:
  Table(int max, bool by_x) : max_(max), by_x_(by_x) { SetupGrid(); }
  QWidget* GetDialogWnd() override { return nullptr; }
  SBaseGrid& GetGrid() override { return grid; }
  int GetMaxPoints() override { return max_; }
  bool IsOrderedByX() override { return by_x_; }
  void Row(int r, const std::string& x, const std::string& y) {
    grid.SetCellText(0, r, x, false);
    grid.SetCellText(1, r, y, false);
  }
  std::vector<GraphPoint> Points() {
    std::vector<GraphPoint> p;
    GetPoints(p);
    return p;
  }
  GridModel grid;

 private:
  int max_;
  bool by_x_;
};

MATCHER_P2(Pt, x, y, "") { return arg.x == x && arg.y == y; }
using ::testing::ElementsAre;

class PointTables : public ::testing::Test {
 protected:
  Surroundings env;
};

TEST_F(PointTables, SetupAndCompleteRowsOrdered) {
  Table unlimited(-1, true);
  EXPECT_EQ(unlimited.grid.GetRowCount(), 500);
  EXPECT_EQ(unlimited.grid.GetColumnCount(), 2);
  EXPECT_EQ(unlimited.grid.GetColumnHeading(0), "X");
  Table t(100, true);
  EXPECT_EQ(t.grid.GetRowCount(), 100);
  t.Row(0, "20", "1.5");
  t.Row(1, "  ", "3");
  t.Row(2, "10", "2");
  EXPECT_THAT(t.Points(), ElementsAre(Pt(10.0, 2.0), Pt(20.0, 1.5)));
  Table by_y(100, false);
  by_y.Row(0, "1", "9");
  by_y.Row(1, "2", "3");
  EXPECT_THAT(by_y.Points(), ElementsAre(Pt(2.0, 3.0), Pt(1.0, 9.0)));
}

TEST_F(PointTables, DoubleArraysPadWithUnsetAndKeepEqualKeysInGridOrder) {
  Table t(100, true);
  t.Row(0, "5", "1");
  t.Row(1, "2", "7");
  t.Row(3, "5", "0");
  double x[5], y[5];
  int count = -1;
  t.GetPointsToDoubleArrays(x, y, count, 5);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(x[0], 2);
  EXPECT_EQ(y[0], 7);
  EXPECT_EQ(y[1], 1);  // equal keys keep their grid order
  EXPECT_EQ(y[2], 0);
  EXPECT_EQ(x[3], UnsetValue);
  EXPECT_EQ(y[4], UnsetValue);
}

TEST_F(PointTables, FileLinesOfTwoWordsOnly) {
  const auto p = ParsePointLines("100,2.5\n50  \t1.25\n7\n1,2,3\n\nabc,5\r\n");
  EXPECT_THAT(p, ElementsAre(Pt(100.0, 2.5), Pt(50.0, 1.25), Pt(0.0, 5.0)));
}

TEST_F(PointTables, FileLinesOfTwoWholeNumbersOnly) {
  const auto p = ParsePointLines("100,2.5\nabc,5\r\n1x,2\n-3e2,4.\r\n", true);
  EXPECT_THAT(p, ElementsAre(Pt(100.0, 2.5), Pt(-300.0, 4.0)));
}

TEST_F(PointTables, LoadIntoEmptyTable) {
  env.folder.write("p.txt", "100,2.5\n50  \t1.25\n7\n1,2,3\n\n");
  Table t(100, true);
  t.LoadFromPath(env.folder.file("p.txt"));
  EXPECT_THAT(t.Points(), ElementsAre(Pt(50.0, 1.25), Pt(100.0, 2.5)));
  EXPECT_EQ(t.grid.GetCellText(0, 0), "50");
  EXPECT_EQ(t.grid.GetCellText(1, 1), "2.5");
  EXPECT_TRUE(env.ui.shown().empty());  // no merge question with an empty table
}

TEST_F(PointTables, MergeOrOverwrite) {
  env.folder.write("p.txt", "15,3\n");
  Table merged(100, true);
  merged.Row(0, "20", "1.5");
  merged.Row(1, "10", "2");
  env.ui.QueueAnswer(plat::IDYES);
  merged.LoadFromPath(env.folder.file("p.txt"));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "Merge with existing data?\nPress Yes to merge or No to overwrite");
  EXPECT_EQ(env.ui.shown()[0].caption, "Load From File");
  EXPECT_THAT(merged.Points(), ElementsAre(Pt(10.0, 2.0), Pt(15.0, 3.0), Pt(20.0, 1.5)));

  Table replaced(100, true);
  replaced.Row(0, "20", "1.5");
  env.ui.QueueAnswer(plat::IDNO);
  replaced.LoadFromPath(env.folder.file("p.txt"));
  EXPECT_THAT(replaced.Points(), ElementsAre(Pt(15.0, 3.0)));
}

TEST_F(PointTables, OverwriteWithFileWithoutPointsEmptiesTheTable) {
  env.folder.write("none.txt", "just words here\n\n1\n");
  Table t(100, true);
  t.Row(0, "20", "1.5");
  env.ui.QueueAnswer(plat::IDNO);
  t.LoadFromPath(env.folder.file("none.txt"));
  EXPECT_EQ(env.ui.shown().back().text, "No data points found");
  EXPECT_TRUE(t.Points().empty());
  EXPECT_EQ(t.grid.GetCellText(0, 0), "");
}

TEST_F(PointTables, UnreadableFileLeavesTheTableAsItWas) {
  Table t(100, true);
  t.Row(0, "20", "1.5");
  t.Row(1, "10", "2");
  t.LoadFromPath(env.folder.file("missing.txt"));
  t.LoadFromPath(env.folder.path());  // a folder cannot be read as a file
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[0].text, "Unable to read the file " + env.folder.file("missing.txt"));
  EXPECT_EQ(t.grid.GetCellText(0, 0), "20");
  EXPECT_EQ(t.grid.GetCellText(1, 1), "2");
}

TEST_F(PointTables, LimitKeepsTheSmallestKeys) {
  std::string text;
  for (int i = 120; i >= 1; --i) text += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
  env.folder.write("many.txt", text);
  Table t(100, true);
  t.LoadFromPath(env.folder.file("many.txt"));
  EXPECT_EQ(env.ui.shown().back().text, "Maximum number of data points exceeded");
  const auto p = t.Points();
  ASSERT_EQ(p.size(), 100u);
  EXPECT_EQ(p.front().x, 1);
  EXPECT_EQ(p.back().x, 100);
}

TEST_F(PointTables, UnlimitedTableGrows) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += std::to_string(i) + " 1\n";
  env.folder.write("big.txt", text);
  Table t(-1, true);
  t.LoadFromPath(env.folder.file("big.txt"));
  EXPECT_EQ(t.grid.GetRowCount(), 610);
  EXPECT_EQ(t.Points().size(), 600u);
}

TEST_F(PointTables, SaveWritesOrderedLines) {
  Table t(100, true);
  t.Row(0, "20", "1.5");
  t.Row(1, "", "3");
  t.Row(2, "10", "2");
  ASSERT_TRUE(t.SaveToPath(env.folder.file("out.txt")));
  EXPECT_EQ(env.folder.read("out.txt"), "10,2\n20,1.5\n");
  EXPECT_FALSE(t.SaveToPath(env.folder.file("no/such/folder.txt")));
  EXPECT_EQ(env.ui.shown().back().text, "Unable to write the file " + env.folder.file("no/such/folder.txt"));
}

TEST_F(PointTables, FileDialogsThroughTheServices) {
  env.folder.write("p.txt", "1,2\n");
  Table t(100, true);
  env.ui.QueueFile(env.folder.file("p.txt"));
  t.LoadFromFile();
  EXPECT_THAT(t.Points(), ElementsAre(Pt(1.0, 2.0)));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].file.filter, "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|");
  EXPECT_TRUE(env.ui.shown()[0].file.must_exist);
  t.LoadFromFile();  // cancelled: nothing happens
  EXPECT_THAT(t.Points(), ElementsAre(Pt(1.0, 2.0)));
}

TEST(SortPairs, StableByKey) {
  double k[] = {3, 1, 3, 2};
  double v[] = {30, 10, 31, 20};
  SortPairedArrays(k, v, 4);
  EXPECT_EQ(std::vector<double>(k, k + 4), (std::vector<double>{1, 2, 3, 3}));
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{10, 20, 30, 31}));
}

}  // namespace
}  // namespace uilib
