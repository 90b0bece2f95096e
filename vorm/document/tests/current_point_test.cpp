// The current point: setting it, the fit test, advancing, splitting, cutting off bends, turning
// and moving.
#include <gtest/gtest.h>

#include <cmath>

#include "net_fixture.hpp"

using namespace vormdoc;
using vormtest::Net;

namespace {

TCurrentState State(const TDoc& doc) {
  TCurrentState st;
  doc.GetCurrentState(st);
  return st;
}

// A job in "mm" with one labelled branch A-B of one pipe of 1000 along x; current point A on it.
struct Straight : Net {
  int a, b, branch, pipe;
  explicit Straight(double length = 1000.0) {
    TCurrentState st = State(doc);
    st.units[kUnitProjectionLength] = "mm";
    st.units[kUnitBendRadius] = "mm";
    doc.SetCurrentState(st);
    a = Point(0);
    b = Point(length);
    std::vector<int> pipes;
    branch = Run({a, b}, &pipes);
    pipe = pipes[0];
    doc.SetCurrentPoint(a, pipe);
  }
  TVormPoint At(int point) const {
    TVormPoint pt;
    doc.GetPoint(point, pt);
    return pt;
  }
};

}  // namespace

TEST(CurrentPoint, FarEndBecomesNearEnd) {
  Straight s;
  s.doc.SetModified(false);
  s.doc.SetPositionChanged(false);
  EXPECT_TRUE(s.doc.SetCurrentPoint(s.b, s.pipe));
  const TCurrentState st = State(s.doc);
  EXPECT_EQ(st.point, s.b);
  EXPECT_EQ(st.near_end, s.b);
  EXPECT_EQ(st.far_end, s.a);
  EXPECT_EQ(st.branch, s.branch);
  EXPECT_EQ(st.current[0], 1000.0);
  EXPECT_FALSE(s.doc.IsModified());
  EXPECT_TRUE(s.doc.IsPositionChanged());
  s.doc.SetCurrentPoint(s.a, -1);
  EXPECT_EQ(State(s.doc).near_end, s.a);
  EXPECT_EQ(State(s.doc).far_end, -1);
}

TEST(CurrentPoint, MissingPointAndHiddenPipe) {
  Straight s;
  const std::vector<char> before = s.doc.EncodeJobFile();
  EXPECT_TRUE(s.doc.SetCurrentPoint(99, s.pipe));
  EXPECT_EQ(State(s.doc).point, s.a);
  const int other = s.Run({s.Point(0, 5000), s.Point(1000, 5000)});
  TGroup g;
  g.members = {other};
  s.doc.SetWholeModel(false);
  s.doc.SetCurrentGroup(s.doc.AddGroup(g));
  s.doc.SetVisiblePartOnly(true);
  EXPECT_FALSE(s.doc.SetCurrentPoint(s.b, s.pipe));
  EXPECT_EQ(State(s.doc).point, s.a);
  EXPECT_EQ(State(s.doc).near_end, s.a);
}

TEST(CurrentPoint, NozzlePointStartsPipeDataOfTheNozzleSize) {
  Net n;
  TCurrentState st = State(n.doc);
  st.pipe_data = n.doc.PipeDataRecords().Add(CPipeData("2IN", "40", "300", 1.5, 12.5, 0.25));
  n.doc.SetCurrentState(st);
  const int p = n.Point(0);
  const int l = n.Label("N1", p);
  TNozzle nozzle;
  nozzle.nominal = "6IN";
  nozzle.schedule = "STD";
  TBranchEndLabel label;
  n.doc.Labels().Get(l, label);
  label.nozzle = n.doc.AddNozzle(nozzle);
  n.doc.Labels().Set(l, label);
  n.doc.SetModified(false);
  const int records = n.doc.PipeDataRecords().Count();
  EXPECT_TRUE(n.doc.SetCurrentPoint(p, -1));
  EXPECT_FALSE(n.doc.IsModified());
  ASSERT_EQ(n.doc.PipeDataRecords().Count(), records + 1);
  CPipeData d;
  n.doc.GetPipeData(State(n.doc).pipe_data, d);
  EXPECT_EQ(d.nominal.str(), "6IN");
  EXPECT_EQ(d.schedule.str(), "STD");
  EXPECT_EQ(d.rating.str(), "300");
  EXPECT_EQ(d.corrosion, 1.5);
  EXPECT_EQ(d.tolerance, 12.5);
  EXPECT_EQ(d.out_of_round, UnsetValue);  // a fresh record's
}

TEST(CurrentPoint, FitTestAgainstTheBendAtTheFarEnd) {
  Straight s;
  CBend bend;
  bend.name = "R150";
  bend.SetRadius(3, 150.0);
  s.doc.AddJobBend(bend);
  s.Pipe(s.b, s.Point(1000, 1000), s.branch);  // a right angle at B
  TVormPoint pt = s.At(s.b);
  pt.SetBendName("R150");
  s.doc.SetPoint(s.b, pt);
  // 1000 - 850 = 150, the bend length R tan 45 deg.
  EXPECT_TRUE(s.doc.FitsOnCurrentPipe(850.0));
  EXPECT_TRUE(s.doc.FitsOnCurrentPipe(850.5));  // within the tolerance 0.5
  EXPECT_FALSE(s.doc.FitsOnCurrentPipe(850.6));
  s.doc.SetCurrentPoint(s.a, 42);
  EXPECT_FALSE(s.doc.FitsOnCurrentPipe(1.0));
}

TEST(Advance, WithinTheToleranceMovesToTheFarEnd) {
  Straight s;
  EXPECT_TRUE(s.doc.AdvanceOnCurrentPipe(999.6, false));
  EXPECT_EQ(State(s.doc).point, s.b);
  EXPECT_EQ(State(s.doc).pipe, s.pipe);
  EXPECT_EQ(State(s.doc).current[0], 1000.0);
  EXPECT_EQ(s.doc.Pipes().Count(), 1);
  Straight keep;
  EXPECT_TRUE(keep.doc.AdvanceOnCurrentPipe(1000.0, true));
  EXPECT_EQ(State(keep.doc).point, keep.a);
}

TEST(Advance, BeyondTheToleranceSplits) {
  Straight s;
  EXPECT_TRUE(s.doc.AdvanceOnCurrentPipe(999.5, false));
  ASSERT_EQ(s.doc.Pipes().Count(), 2);
  const TCurrentState st = State(s.doc);
  EXPECT_EQ(st.pipe, s.pipe);  // the first piece, now ending at the new point
  const TVormPoint n = s.At(st.point);
  EXPECT_DOUBLE_EQ(n.x, 999.5);
  EXPECT_NEAR(s.doc.GetPipeLength(1), 0.5, 1e-9);
  TPipe first, second;
  s.doc.GetPipe(s.pipe, first);
  s.doc.GetPipe(1, second);
  EXPECT_EQ(first.start, s.a);
  EXPECT_EQ(first.end, st.point);
  EXPECT_EQ(second.start, st.point);
  EXPECT_EQ(second.end, s.b);
  EXPECT_EQ(second.branch, s.branch);
  EXPECT_EQ(n.pipes[0], s.pipe);
  EXPECT_EQ(n.pipes[1], 1);
  const TVormPoint b = s.At(s.b);
  EXPECT_EQ(std::count(b.pipes.begin(), b.pipes.end(), s.pipe), 0);
  EXPECT_EQ(std::count(b.pipes.begin(), b.pipes.end(), 1), 1);
  EXPECT_TRUE(s.doc.CheckBranchPaths(false));
  EXPECT_TRUE(s.doc.CheckPipeSlots(false));
}

TEST(Split, ThreePiecesAndTheLimits) {
  Straight s(900.0);
  EXPECT_TRUE(s.doc.SplitCurrentPipe(300.0, false, 3));
  EXPECT_EQ(s.doc.Points().Count(), 4);  // two new points
  EXPECT_EQ(s.doc.Pipes().Count(), 3);   // two new pipes
  const TCurrentState st = State(s.doc);
  EXPECT_EQ(st.point, 3);
  EXPECT_EQ(st.pipe, 2);
  EXPECT_DOUBLE_EQ(s.At(3).x, 600.0);
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(s.doc.GetPipeLength(p), 300.0, 1e-9);
  EXPECT_EQ(s.doc.GetBranchPipeIndices(s.branch, true), (std::vector<int>{0, 1, 2}));

  Straight exact(900.0);
  EXPECT_TRUE(exact.doc.SplitCurrentPipe(450.0, true, 3));  // (n - 1) L = length: a zero last piece
  EXPECT_EQ(exact.doc.GetPipeLength(2), 0.0);
  EXPECT_EQ(State(exact.doc).point, exact.a);  // kept
  Straight over(900.0);
  EXPECT_FALSE(over.doc.SplitCurrentPipe(451.0, false, 3));
  EXPECT_EQ(over.doc.Pipes().Count(), 1);
}

TEST(Split, PiecesOwnTheirRecords) {
  Straight s;
  TPipe p;
  s.doc.GetPipe(s.pipe, p);
  p.fitting = s.doc.FittingKeys().Add(TFittingKey{});
  p.reducer = s.doc.Reducers().Add(CReducer{});
  p.special = s.doc.SpecialDataRecords().Add(CSpecialData{});
  p.rigid = s.doc.Rigids().Add(CRigid{});
  s.doc.SetPipe(s.pipe, p);
  ASSERT_TRUE(s.doc.SplitCurrentPipe(400.0, false, 2));
  TPipe a, b;
  s.doc.GetPipe(s.pipe, a);
  s.doc.GetPipe(1, b);
  EXPECT_NE(a.fitting, b.fitting);
  EXPECT_NE(a.reducer, b.reducer);
  EXPECT_NE(a.special, b.special);
  EXPECT_NE(a.rigid, b.rigid);
  s.doc.RemovePipe(1, false);
  EXPECT_TRUE(s.doc.FittingKeys().InUse(a.fitting));
  EXPECT_TRUE(s.doc.Reducers().InUse(a.reducer));
  EXPECT_TRUE(s.doc.SpecialDataRecords().InUse(a.special));
  EXPECT_TRUE(s.doc.Rigids().InUse(a.rigid));
}

TEST(Split, InsertFittingAtALength) {
  Straight s;
  EXPECT_TRUE(s.doc.InsertFittingOnCurrentPipe(200.0, 5, false));
  TPipe p;
  s.doc.GetPipe(State(s.doc).pipe, p);
  EXPECT_EQ(p.fitting, 5);
  EXPECT_EQ(p.start, s.a);
  EXPECT_NEAR(s.doc.GetPipeLength(State(s.doc).pipe), 200.0, 1e-9);
  // The current pipe is the piece behind the new point: 800 do not fit on it.
  EXPECT_FALSE(s.doc.InsertReducerOnCurrentPipe(800.0, 3, false));
  s.doc.SelectNextPipeAtPoint();
  EXPECT_TRUE(s.doc.InsertReducerOnCurrentPipe(800.0, 3, false));  // the rest, to B
  EXPECT_EQ(State(s.doc).point, s.b);
  s.doc.GetPipe(State(s.doc).pipe, p);
  EXPECT_EQ(p.reducer, 3);
  EXPECT_EQ(p.fitting, -1);
}

TEST(Split, CutOffTheBendAtTheFarEnd) {
  Straight s;
  CBend bend;
  bend.name = "R150";
  bend.SetRadius(3, 150.0);
  s.doc.AddJobBend(bend);
  s.Pipe(s.b, s.Point(1000, 1000), s.branch);
  TVormPoint pt = s.At(s.b);
  pt.SetBendName("R150");
  s.doc.SetPoint(s.b, pt);
  const int points = s.doc.Points().Count();
  EXPECT_TRUE(s.doc.SplitCurrentPipeAtBends());
  ASSERT_EQ(s.doc.Points().Count(), points + 1);
  EXPECT_NEAR(s.At(points).x, 850.0, 1e-9);  // 150 before B
  EXPECT_EQ(State(s.doc).point, s.a);
  // The current pipe is the piece from A to the new point.
  TPipe current;
  s.doc.GetPipe(State(s.doc).pipe, current);
  EXPECT_TRUE(current.start == s.a || current.end == s.a);
  EXPECT_NEAR(s.doc.GetPipeLength(State(s.doc).pipe), 850.0, 1e-9);
  EXPECT_TRUE(s.doc.CheckBranchPaths(false));
  Straight tight(250.0);
  tight.doc.AddJobBend(bend);
  tight.Pipe(tight.b, tight.Point(250, 1000), tight.branch);
  tight.Pipe(tight.a, tight.Point(0, 1000), tight.branch);
  for (int p : {tight.a, tight.b}) {
    TVormPoint q = tight.At(p);
    q.SetBendName("R150");
    tight.doc.SetPoint(p, q);
  }
  EXPECT_FALSE(tight.doc.SplitCurrentPipeAtBends());  // 150 + 150 > 250
}

TEST(Move, FlangedPipeIsDraggedPlainPipeStretched) {
  for (bool flanged : {true, false}) {
    Straight s;
    const int c = s.Point(2000);
    TPipe next(s.b, c);
    next.branch = s.branch;
    if (flanged) next.fitting = 0;
    s.doc.AddPipe(next);
    s.doc.SetCurrentPoint(s.b, s.pipe);
    s.doc.MoveCurrentPoint(true, 1, 0, 0);
    EXPECT_EQ(s.At(s.b).x, 1001.0);
    EXPECT_EQ(s.At(c).x, flanged ? 2001.0 : 2000.0);
    EXPECT_EQ(s.At(s.a).x, 0.0);
    EXPECT_EQ(State(s.doc).current[0], 1001.0);
  }
}

TEST(Move, AbsoluteCoordinatesWithComponentsNotGiven) {
  Straight s;
  s.doc.MoveCurrentPoint(false, 50.0, UnsetValue, UnsetValue);
  const TVormPoint a = s.At(s.a);
  EXPECT_EQ(a.x, 50.0);
  EXPECT_EQ(a.y, 0.0);
  EXPECT_EQ(a.z, 0.0);
}

TEST(Move, RingOfFittingPipesMovesEachPointOnce) {
  Net n;
  const int a = n.Point(0), b = n.Point(1000), c = n.Point(0, 1000);
  for (auto [from, to] : {std::pair{a, b}, {b, c}, {c, a}}) {
    TPipe p(from, to);
    p.fitting = 0;
    n.doc.AddPipe(p);
  }
  n.doc.MovePointWithFittingPipes(a, -1, 0, 0, 10);
  for (int p : {a, b, c}) {
    TVormPoint pt;
    n.doc.GetPoint(p, pt);
    EXPECT_EQ(pt.z, 10.0) << p;
  }
}

TEST(CurrentPoint, NextPipeAndRegainingThePoint) {
  Straight s;
  const int side = s.Pipe(s.a, s.Point(0, 1000), -1);
  s.doc.SelectNextPipeAtPoint();
  EXPECT_EQ(State(s.doc).pipe, side);
  s.doc.SelectNextPipeAtPoint();
  EXPECT_EQ(State(s.doc).pipe, s.pipe);
  EXPECT_TRUE(s.doc.EnsureValidCurrentPoint());
  s.doc.RemovePoint(s.a);
  EXPECT_TRUE(s.doc.EnsureValidCurrentPoint());
  EXPECT_EQ(State(s.doc).point, 2);  // the last point in use
  EXPECT_EQ(State(s.doc).pipe, side);
  Net empty;
  EXPECT_FALSE(empty.doc.EnsureValidCurrentPoint());
}
