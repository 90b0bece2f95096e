#include <cmath>
#include <numbers>

#include "uilib/text.hpp"
#include "dlg_fixture.hpp"
#include "modeldlgs/small_records.hpp"
#include "modeldlgs/split_dialogs.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;
using uilib::Vector3D;

namespace {

constexpr double kTan225 = 0.41421356237309503;  // tan 22.5 deg = sqrt(2) - 1

double Distance(const Vector3D& a, const Vector3D& b) { return (a - b).Length(); }

}  // namespace

TEST(SplitGeometry, RightAngleBendSplitInHalves) {
  // R 100 at P between A (-1000,0,0) and B (0,1000,0), split at 45 deg: D1 = P - R (tan 45 -
  // tan 22.5) along +X, D2 likewise along +Y, T their mid-point.
  const SplitBendPoints g = SplitBendGeometry({-1000, 0, 0}, {0, 0, 0}, {0, 1000, 0}, 100.0, std::numbers::pi / 4);
  EXPECT_NEAR(g.d1.x, -58.579, 5e-4);
  EXPECT_NEAR(g.d1.y, 0.0, 1e-9);
  EXPECT_NEAR(g.d2.y, 58.579, 5e-4);
  EXPECT_NEAR(g.d2.x, 0.0, 1e-9);
  EXPECT_NEAR(g.t.x, -29.289, 5e-4);
  EXPECT_NEAR(g.t.y, 29.289, 5e-4);
  // T on the old arc (centre (-100,100,0), radius 100), and both halves are 45 deg bends of
  // tangent length R tan 22.5 = 41.421.
  EXPECT_NEAR(Distance(g.t, {-100, 100, 0}), 100.0, 1e-9);
  EXPECT_NEAR(Distance(g.d1, g.t), 100.0 * kTan225, 1e-9);
  EXPECT_NEAR(Distance(g.t, g.d2), 100.0 * kTan225, 1e-9);
}

TEST(SplitGeometry, SectionLengthIsCutTowardsZero) {
  EXPECT_DOUBLE_EQ(SectionLength(1234.5678, 2, "m"), 617.283);
  EXPECT_DOUBLE_EQ(SectionLength(1234.5678, 2, "in"), 617.2);
  EXPECT_DOUBLE_EQ(SectionLength(1234.5678, 2, "mm"), 617.0);
  EXPECT_DOUBLE_EQ(SectionLength(1000.0, 3, "ft"), 333.0);
  EXPECT_DOUBLE_EQ(SectionLength(10.0, 0, "mm"), 0.0);
}

namespace {

class SplitBend : public DialogTest {
 protected:
  // A (-1000,0,0) - P (0,0,0) with the 100 mm bend B1 - B (0,1000,0).
  void SetUp() override {
    DialogTest::SetUp();
    TCurrentState s;
    Doc().GetCurrentState(s);
    s.units[3] = "mm";
    Doc().SetCurrentState(s);
    libfiles::CBend b = BendNamed("B1");
    b.SetRadius(3, 100.0);
    b.units = 1;
    ASSERT_TRUE(Doc().AddJobBend(b));
    a = Point(-1000, 0, 0);
    TVormPoint pp(0, 0, 0);
    pp.SetBendName("B1");
    p = Doc().AddPoint(pp);
    c = Point(0, 1000, 0);
    pipe_a = Pipe(a, p, 0);
    Pipe(p, c, 0);
    Label(a, "A");
    Label(c, "B");
    CBranch br;
    br.start = a;
    br.end = c;
    Doc().AddBranch(br);
    SetCurrent(p, pipe_a);
  }
  // The deflections (degrees) of the bends along the chain from A, in order.
  std::vector<double> BendAngles() {
    std::vector<double> out;
    int point = a, pipe = pipe_a;
    for (int step = 0; step < 20; ++step) {
      int next_pipe = pipe, next_point = point;
      Doc().NextPipeAlong(next_pipe, next_point);
      TVormPoint pt;
      Doc().GetPoint(next_point, pt);
      if (next_pipe == -1) break;
      if (!pt.bend.empty()) {
        double x1, y1, z1, x2, y2, z2;
        Doc().GetPipeVector(pipe, x1, y1, z1, true, next_point);
        Doc().GetPipeVector(next_pipe, x2, y2, z2, true, next_point);
        out.push_back(180.0 - std::acos(x1 * x2 + y1 * y2 + z1 * z2) * 180.0 / std::numbers::pi);
      }
      point = next_point;
      pipe = next_pipe;
    }
    return out;
  }
  int a = -1, p = -1, c = -1, pipe_a = -1;
};

}  // namespace

TEST_F(SplitBend, OpensWithTheAngleAndHalfOfIt) {
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Split Bend");
  EXPECT_EQ(dlg.GetText(TSplitBendDlg::kAngleText), "Current angle is 90 degrees");
  EXPECT_EQ(dlg.GetText(TSplitBendDlg::kAngle), "45");
  EXPECT_EQ(dlg.GetText(TSplitBendDlg::kFromA), "A");
  EXPECT_EQ(dlg.GetText(TSplitBendDlg::kFromB), "B");
  EXPECT_TRUE(dlg.IsChecked(TSplitBendDlg::kFromA));
  EXPECT_EQ(dlg.HelpId(), 77);
}

TEST_F(SplitBend, SplitAtAnAngleMakesTwoBendsAndAStraightJoint) {
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, TSplitBendDlg::kAngle, "30", true);
  ASSERT_TRUE(dt::Click(dlg, TSplitBendDlg::kSplitAtAngle));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  const std::vector<double> angles = BendAngles();
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 30.0, 1e-9);
  EXPECT_NEAR(angles[1], 60.0, 1e-9);
  TVormPoint pt;
  Doc().GetPoint(p, pt);
  EXPECT_TRUE(pt.bend.empty());
  EXPECT_NEAR(std::hypot(pt.x + 100.0, pt.y - 100.0), 100.0, 1e-9);  // on the old arc
  EXPECT_EQ(GetLastUndoText(), "split bend");
  EXPECT_EQ(editops::GetCurrentPoint(), p);
}

TEST_F(SplitBend, AngleCountedFromTheOtherSide) {
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TSplitBendDlg::kFromB);
  dt::Type(dlg, TSplitBendDlg::kAngle, "30", true);
  dt::Click(dlg, TSplitBendDlg::kSplitAtAngle);
  const std::vector<double> angles = BendAngles();
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], 60.0, 1e-9);
  EXPECT_NEAR(angles[1], 30.0, 1e-9);
}

TEST_F(SplitBend, ThreeSectorsAreThreeThirtyDegreeBendsInOneUndoStep) {
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, TSplitBendDlg::kSectors, "3");
  ASSERT_TRUE(dt::Click(dlg, TSplitBendDlg::kSplitIntoSectors));
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  const std::vector<double> angles = BendAngles();
  ASSERT_EQ(angles.size(), 3u);
  for (double x : angles) EXPECT_NEAR(x, 30.0, 1e-9);
  EXPECT_EQ(GetUndoCount(), 1);
  EXPECT_EQ(GetLastUndoText(), "split bend into sectors");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SplitBend, RefusedAnglesAndSectorCounts) {
  struct Case {
    int control;
    std::string text;
    int code;
  };
  for (const Case& c : {Case{TSplitBendDlg::kAngle, "90", 128}, Case{TSplitBendDlg::kAngle, "0", 128},
                        Case{TSplitBendDlg::kAngle, "", 128}, Case{TSplitBendDlg::kSectors, "1", 129},
                        Case{TSplitBendDlg::kSectors, "", 129}}) {
    env.ui.Clear();
    TSplitBendDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SetText(c.control, c.text);
    dt::Click(dlg, c.control == TSplitBendDlg::kAngle ? TSplitBendDlg::kSplitAtAngle : TSplitBendDlg::kSplitIntoSectors);
    EXPECT_TRUE(dlg.isVisible()) << c.text;
    ASSERT_EQ(Shown().size(), 1u) << c.text;
    EXPECT_EQ(Shown()[0], Msg(c.code));
    EXPECT_EQ(GetUndoCount(), 0);
    EXPECT_EQ(BendAngles().size(), 1u);
  }
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdCancel);
}

TEST_F(SplitBend, AMitreWarnsOnceWhateverTheSectors) {
  libfiles::CBend b;
  Doc().FindJobBend("B1", b);
  b.type = 3;
  Doc().SetJobBend(b);
  TSplitBendDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Type(dlg, TSplitBendDlg::kSectors, "4");
  dt::Click(dlg, TSplitBendDlg::kSplitIntoSectors);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], Msg(200));
  EXPECT_EQ(BendAngles().size(), 4u);
}

namespace {

class SplitPipe : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Branch(3, "A", "B", -1, 0.0, 0.0, &points);  // straight: 0, 100, 200, 300
    SetCurrent(points[1], 1);                   // the middle pipe, from its start
  }
  int Pieces() { return Doc().Pipes().CountInUse(); }
  std::vector<int> points;
};

}  // namespace

TEST_F(SplitPipe, OpensWithTheEndsAndHidesTheBendChoiceOnAStraight) {
  TSplitPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle(), "Split Pipe");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kEnd1), "(100,0,0) - towards A");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kEnd2), "(200,0,0) - towards B");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kLength), "100");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kEnd1Label), "End 1 (mm):");
  EXPECT_TRUE(dlg.IsChecked(TSplitPipeDlg::kAtMidPoint));
  EXPECT_FALSE(dlg.IsShown(TSplitPipeDlg::kAtBendEnds));
  EXPECT_FALSE(dlg.IsShown(TSplitPipeDlg::kValue));
  dt::Click(dlg, TSplitPipeDlg::kAtDistance);
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kValueLabel), "Distance (mm):");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kValue), "50");
  dt::Click(dlg, TSplitPipeDlg::kEqualSections);
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kValueLabel), "Number of sections:");
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kValue), "2");
  dt::Click(dlg, TSplitPipeDlg::kAtMidPoint);
  EXPECT_FALSE(dlg.IsShown(TSplitPipeDlg::kValue));
}

TEST_F(SplitPipe, MidPointOfAPipeInMetresIsCut) {
  SetLengthUnit("m");
  TVormPoint p;
  Doc().GetPoint(points[2], p);
  p.x = 100.0 + 1234.5678;
  Doc().SetPoint(points[2], p);
  TSplitPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Pieces(), 4);
  TVormPoint cut;
  Doc().GetPoint(Doc().GetPointCount() - 1, cut);
  EXPECT_NEAR(cut.x, 100.0 + 617.283, 1e-9);
  EXPECT_EQ(GetLastUndoText(), "split pipe");
}

TEST_F(SplitPipe, EqualSectionsFromTwoToFifty) {
  struct Case {
    std::string n;
    bool accepted;
  };
  for (const Case& c : {Case{"51", false}, Case{"1", false}, Case{"x", false}, Case{"4", true}}) {
    env.ui.Clear();
    TSplitPipeDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Click(dlg, TSplitPipeDlg::kEqualSections);
    dlg.SetText(TSplitPipeDlg::kValue, c.n);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_EQ(dlg.ResultCode(), c.accepted ? uilib::kIdOk : 0) << c.n;
    if (!c.accepted) {
      ASSERT_EQ(Shown().size(), 1u);
      // A text that is no number is refused by the field itself, before the range check.
      EXPECT_EQ(Shown()[0], std::string(c.n) == "x" ? uilib::NotANumberMessage("x", "2") : Msg(245));
    }
  }
  EXPECT_EQ(Pieces(), 6);  // the middle pipe in four
}

TEST_F(SplitPipe, SectionsTooShortForTheUnitAreRefused) {
  // 100 mm in 50 is 2 mm; a 30 mm pipe in 50 would be pieces of 0 mm.
  TVormPoint p;
  Doc().GetPoint(points[2], p);
  p.x = 130.0;
  Doc().SetPoint(points[2], p);
  TSplitPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TSplitPipeDlg::kEqualSections);
  dlg.SetText(TSplitPipeDlg::kValue, "50");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], Msg(91));
  EXPECT_EQ(Pieces(), 3);
}

// A distance at or beyond the pipe's end is refused by the pipe's length; one of zero or less by
// the field's own name.
TEST_F(SplitPipe, DistancesOutsideThePipeAreRefused) {
  const std::string not_positive = "Distance (mm) must be greater than zero.";
  const std::pair<const char*, std::string> cases[] = {
      {"100", Msg(91)}, {"150", Msg(91)}, {"0", not_positive}, {"-500", not_positive}, {"", Msg(91)}};
  for (const auto& [text, said] : cases) {
    env.ui.Clear();
    TSplitPipeDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dt::Click(dlg, TSplitPipeDlg::kAtDistance);
    dlg.SetText(TSplitPipeDlg::kValue, text);
    dt::Click(dlg, uilib::kIdOk);
    EXPECT_TRUE(dlg.isVisible()) << text;
    ASSERT_EQ(Shown().size(), 1u) << text;
    EXPECT_EQ(Shown()[0], said);
  }
  EXPECT_EQ(Pieces(), 3);
  TSplitPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dt::Click(dlg, TSplitPipeDlg::kAtDistance);
  dlg.SetText(TSplitPipeDlg::kValue, "30");
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  EXPECT_EQ(Pieces(), 4);
  TVormPoint cut;
  Doc().GetPoint(Doc().GetPointCount() - 1, cut);
  EXPECT_DOUBLE_EQ(cut.x, 130.0);
}

TEST_F(SplitBend, SplitPipeCutsAtTheBendsTangentPoint) {
  SetCurrent(a, pipe_a);
  TSplitPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(TSplitPipeDlg::kEnd1), "(-1000,0,0) - A");
  ASSERT_TRUE(dlg.IsShown(TSplitPipeDlg::kAtBendEnds));
  ASSERT_TRUE(dt::Click(dlg, TSplitPipeDlg::kAtBendEnds));
  dt::Click(dlg, uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  // The tangent point of the 100 mm bend lies 100 mm before P.
  bool found = false;
  for (int i = 0; i < Doc().GetPointCount(); ++i) {
    TVormPoint pt;
    if (Doc().GetPoint(i, pt) && std::fabs(pt.x + 100.0) < 1e-6 && std::fabs(pt.y) < 1e-9) found = true;
  }
  EXPECT_TRUE(found);
}
