#include "dlg_fixture.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/coords_dialogs.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;

using Row = std::array<std::string, 3>;

TEST(PointVector, LengthCosinesAndAnglesOfA345Vector) {
  // |(3,4,0)| = 5; cos = 3/5, 4/5, 0; acos(0.6) = 53.13 deg, acos(0.8) = 36.87 deg.
  const PointVectorTexts t = ComputePointVector({0, 0, 0}, {3, 4, 0}, "m");
  EXPECT_EQ(t.rows[2], (Row{"3.000", "4.000", "0.000"}));
  EXPECT_EQ(t.rows[3], (Row{"0.600", "0.800", "0.000"}));
  EXPECT_EQ(t.rows[4], (Row{"53.1", "36.9", "90.0"}));
  EXPECT_EQ(t.length, "5.000 m");
}

TEST(PointVector, AxisVectorsAndTheZeroVector) {
  const PointVectorTexts plus = ComputePointVector({1, 1, 1}, {11, 1, 1}, "mm");
  EXPECT_EQ(plus.rows[3], (Row{"1.000", "0.000", "0.000"}));
  EXPECT_EQ(plus.rows[4], (Row{"0.0", "90.0", "90.0"}));
  const PointVectorTexts minus = ComputePointVector({0, 0, 0}, {-2, 0, 0}, "mm");
  EXPECT_EQ(minus.rows[4][0], "180.0");
  const PointVectorTexts zero = ComputePointVector({5, 6, 7}, {5, 6, 7}, "mm");
  EXPECT_EQ(zero.rows[3], (Row{"0.000", "0.000", "0.000"}));
  EXPECT_EQ(zero.rows[4], (Row{"90.0", "90.0", "90.0"}));
  EXPECT_EQ(zero.length, "0 mm");
}

TEST(PointVector, DecimalsFollowTheLengthUnit) {
  EXPECT_EQ(VectorDecimals("mm"), 0);
  EXPECT_EQ(VectorDecimals("in"), 1);
  EXPECT_EQ(VectorDecimals("m"), 3);
  EXPECT_EQ(VectorDecimals("MM"), 3);  // exact comparison
  const PointVectorTexts in = ComputePointVector({0, 0, 0}, {1.26, 0, 0}, "in");
  EXPECT_EQ(in.rows[1][0], "1.3");
  EXPECT_EQ(in.length, "1.3 in");
}

TEST(PointVector, CurrentCoordinatesAreCutTowardsZero) {
  EXPECT_EQ(CurrentCoordinatesText(1.23456, -2.5, 0.0, "mm"), "(1.234,-2.5,0) mm");
  EXPECT_EQ(CurrentCoordinatesText(-1.23456, 1000.9999, 2.0, "in"), "(-1.234,1000.999,2) in");
}

namespace {

class Coords : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Branch(2, "A", "B", -1, 0.0, 0.0, &points);
    TVormPoint p;
    Doc().GetPoint(points[1], p);
    p.y = 50.0;
    p.z = 7.0;
    Doc().SetPoint(points[1], p);
    SetCurrent(points[1], 0);
  }
  TVormPoint At(int i) {
    TVormPoint p;
    Doc().GetPoint(points[static_cast<std::size_t>(i)], p);
    return p;
  }
  std::vector<int> points;
};

}  // namespace

TEST_F(Coords, AbsoluteWithOnlyYGivenMovesAlongY) {
  TCoordsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Transfer Point (Change Coordinates)");
  EXPECT_EQ(dlg.GetText(TCoordsDlg::kCurrent), "(100,50,7) mm");
  EXPECT_TRUE(dlg.IsChecked(TCoordsDlg::kRelative));
  ASSERT_TRUE(dt::Click(dlg, TCoordsDlg::kAbsolute));
  EXPECT_EQ(dlg.GetText(TCoordsDlg::kX), "100");
  EXPECT_EQ(dlg.GetText(TCoordsDlg::kY), "50");
  dlg.SetText(TCoordsDlg::kX, "");
  dlg.SetText(TCoordsDlg::kZ, "");
  dt::Type(dlg, TCoordsDlg::kY, "-25", true);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_DOUBLE_EQ(At(1).x, 100.0);
  EXPECT_DOUBLE_EQ(At(1).y, -25.0);
  EXPECT_DOUBLE_EQ(At(1).z, 7.0);
  EXPECT_EQ(GetLastUndoText(), "transfer point");
}

TEST_F(Coords, RelativeOffsetsAndEmptyFields) {
  // Nothing given, or (absolute) X emptied and the rest as shown: nothing moves, and Undo gets no
  // step that would change nothing.
  for (const bool absolute : {false, true}) {
    Doc().SetModified(false);
    TCoordsDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    if (absolute) {
      ASSERT_TRUE(dt::Click(dlg, TCoordsDlg::kAbsolute));
      dlg.SetText(TCoordsDlg::kX, "");
    }
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
    EXPECT_DOUBLE_EQ(At(1).x, 100.0);
    EXPECT_EQ(GetUndoCount(), 0) << absolute;
    EXPECT_FALSE(Doc().IsModified()) << absolute;
  }
  TCoordsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TCoordsDlg::kAbsolute);
  dt::Click(dlg, TCoordsDlg::kRelative);
  EXPECT_EQ(dlg.GetText(TCoordsDlg::kX), "");
  dt::Type(dlg, TCoordsDlg::kX, "10");
  dt::Type(dlg, TCoordsDlg::kZ, "-7");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_DOUBLE_EQ(At(1).x, 110.0);
  EXPECT_DOUBLE_EQ(At(1).y, 50.0);
  EXPECT_DOUBLE_EQ(At(1).z, 0.0);
}

// A move onto the other end of one of the point's pipes would leave it of no length: refused by
// the fields' names, nothing moved, no step.
TEST_F(Coords, AMoveThatLeavesAPipeOfNoLengthIsRefused) {
  const std::string refusal =
      "The pipe's length must be greater than zero: X, Y and Z (mm) put the point on the other end of one of its pipes.";
  struct Case {
    bool absolute;
    const char* x;
    const char* y;
    const char* z;
  };
  for (const Case& c : {Case{true, "200", "0", "0"}, Case{false, "-100", "-50", "-7"}}) {
    const std::size_t shown = Shown().size();
    TCoordsDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    if (c.absolute) dt::Click(dlg, TCoordsDlg::kAbsolute);
    dlg.SetText(TCoordsDlg::kX, c.x);
    dlg.SetText(TCoordsDlg::kY, c.y);
    dlg.SetText(TCoordsDlg::kZ, c.z);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_TRUE(dlg.isVisible()) << c.x;
    ASSERT_EQ(Shown().size(), shown + 1) << c.x;
    EXPECT_EQ(Shown().back(), refusal);
    EXPECT_DOUBLE_EQ(At(1).x, 100.0);
    EXPECT_DOUBLE_EQ(At(1).y, 50.0);
    EXPECT_EQ(GetUndoCount(), 0);
  }
}

TEST_F(Coords, ANozzlePointAsksFirst) {
  TBranchEndLabel l;
  l.point = points[1];
  l.name = "N1";
  l.nozzle = Doc().AddNozzle(TNozzle());
  Doc().AddLabel(l);
  ASSERT_TRUE(Doc().IsNozzlePoint(points[1]));
  int checks = 0;
  Frame().check_nozzle_pipe_size = [&] { ++checks; };
  TCoordsDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, TCoordsDlg::kX, "5");
  env.ui.QueueAnswer(plat::IDNO);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "This point is a nozzle. Are you sure ?");
  EXPECT_EQ(env.ui.shown()[0].caption, "Transfer point");
  EXPECT_EQ(GetUndoCount(), 0);
  env.ui.QueueAnswer(plat::IDYES);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_DOUBLE_EQ(At(1).x, 105.0);
  EXPECT_EQ(checks, 1);
}

TEST_F(Coords, PointToPointVectorShowsBothPointsInColours) {
  COffsetDlg dlg(nullptr, points[0], points[1]);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Point To Point Vector");
  uilib::SGrid& g = dlg.VectorGrid();
  EXPECT_EQ(g.GetColumnCount(), 3);
  EXPECT_EQ(g.GetRowCount(), 5);
  EXPECT_EQ(g.GetColumnHeading(0), "X");
  EXPECT_EQ(g.GetColumnHeading(2), "Z");
  EXPECT_EQ(g.RowHeading(0), "From: A ");
  EXPECT_EQ(g.RowHeading(1), "To: ");
  EXPECT_EQ(g.RowHeading(3), "Direction Cosines: ");
  EXPECT_EQ(g.GetCellText(0, 2), "100");
  EXPECT_EQ(g.GetCellText(1, 2), "50");
  EXPECT_EQ(g.GetCellTextColour(0, 2), uilib::Rgb(102, 0, 0));
  EXPECT_EQ(g.GetCellTextColour(0, 4), uilib::Rgb(0, 68, 0));
  EXPECT_EQ(g.GetCellBackColour(0, 0), uilib::Rgb(255, 255, 255));
  // |(100, 50, 7)| = sqrt(12549) = 112.02
  EXPECT_EQ(dlg.LengthGrid().GetCellText(0, 0), "112 mm");
  dt::Click(dlg, uilib::kIdClose);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdClose);
  EXPECT_EQ(GetUndoCount(), 0);
}
