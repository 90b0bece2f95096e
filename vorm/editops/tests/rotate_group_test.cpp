// Group rotation: right-handed turns about every axis checked against hand-worked turns, axis
// texts of definable supports, and a model turned with its directions and warnings.
#include <cmath>

#include "editops/group_ops.hpp"
#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using uilib::Vector3D;

void ExpectNear(const Vector3D& v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

// Right-handed quarter turns: x -> y about z, y -> z about x, z -> x about y; a third of a turn
// about (1,1,1) takes x to y (it permutes the axes x -> y -> z).
TEST(Turns, RightHandedAboutEveryAxis) {
  ExpectNear(editops::TurnVector({1, 0, 0}, {0, 0, 1}, 90.0), 0, 1, 0);
  ExpectNear(editops::TurnVector({0, 1, 0}, {1, 0, 0}, 90.0), 0, 0, 1);
  ExpectNear(editops::TurnVector({0, 0, 1}, {0, 2, 0}, 90.0), 1, 0, 0);
  ExpectNear(editops::TurnVector({1, 0, 0}, {1, 1, 1}, 120.0), 0, 1, 0);
  ExpectNear(editops::TurnVector({0, 1, 0}, {1, 1, 1}, 120.0), 0, 0, 1);
  ExpectNear(editops::TurnVector({1, 2, 3}, {0, 0, 0}, 90.0), 1, 2, 3);
}

TEST(Turns, DirectionTextsOfDefinableSupports) {
  std::string text = "X";
  double x = UnsetValue, y = UnsetValue, z = UnsetValue;
  editops::RotateDirection(editops::DirectionMode::TextOrNumbers, &text, x, y, z, {0, 0, 1}, 90.0);
  EXPECT_EQ(text, "Y");
  EXPECT_EQ(x, UnsetValue);
  EXPECT_EQ(z, UnsetValue);
  text = "X";
  editops::RotateDirection(editops::DirectionMode::TextOrNumbers, &text, x, y, z, {0, 0, 1}, 45.0);
  EXPECT_EQ(text, "");
  EXPECT_NEAR(x, 0.707107, 1e-6);
  EXPECT_NEAR(y, 0.707107, 1e-6);
  EXPECT_NEAR(z, 0.0, 1e-12);
  text = "-Z";
  x = y = z = UnsetValue;
  editops::RotateDirection(editops::DirectionMode::TextOrNumbers, &text, x, y, z, {1, 0, 0}, 90.0);
  EXPECT_EQ(text, "Y");  // -z turned a quarter about x is +y
  // Numbers only: all unset or all zero stays.
  x = y = z = UnsetValue;
  editops::RotateDirection(editops::DirectionMode::Numbers, nullptr, x, y, z, {0, 0, 1}, 90.0);
  EXPECT_EQ(x, UnsetValue);
  x = 0.0, y = UnsetValue, z = 2.0;
  editops::RotateDirection(editops::DirectionMode::Numbers, nullptr, x, y, z, {0, 1, 0}, 90.0);
  EXPECT_NEAR(x, 2.0, 1e-12);
  EXPECT_NEAR(y, 0.0, 1e-12);
  EXPECT_NEAR(z, 0.0, 1e-12);
}

class RotateGroupTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    // P (1,0,0) - Q (2,0,0) - R (3,0,0), labels P, Q and R; Q ends both branches.
    TVormPoint p0;
    p_ = Point(1.0);
    q_ = Point(2.0);
    r_ = Point(3.0);
    Pipe(p_, q_, 0);
    Pipe(q_, r_, 1);
    for (auto [pt, name] : {std::pair{p_, "P"}, std::pair{q_, "Q"}, std::pair{r_, "R"}}) Label(pt, name);
    CBranch b;
    b.start = p_;
    b.end = q_;
    Doc().AddBranch(b);
    b.start = q_;
    b.end = r_;
    Doc().AddBranch(b);
    Doc().SetWholeModel(true);
  }
  void TearDown() override {
    ui_.reset();
    EditopsTest::TearDown();
  }
  TVormPoint At(int i) {
    TVormPoint p;
    Doc().GetPoint(i, p);
    return p;
  }

  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
  int p_ = -1, q_ = -1, r_ = -1;
};

TEST_F(RotateGroupTest, PointsTurnAboutThePivotLabel) {
  editops::RotateGroup(90.0, false, Doc().FindLabel("P"), {0, 0, 1}, false);
  EXPECT_NEAR(At(p_).x, 1.0, 1e-12);
  EXPECT_NEAR(At(q_).x, 1.0, 1e-12);  // (2,0,0) about (1,0,0): (1,1,0)
  EXPECT_NEAR(At(q_).y, 1.0, 1e-12);
  EXPECT_NEAR(At(r_).y, 2.0, 1e-12);
}

TEST_F(RotateGroupTest, ZeroAxisChangesNothing) {
  const auto before = Doc().EncodeJobFile();
  editops::RotateGroup(90.0, true, Doc().FindLabel("P"), {0, 0, 0}, true);
  EXPECT_EQ(Doc().EncodeJobFile(), before);
  EXPECT_TRUE(scripted_.shown().empty());
}

TEST_F(RotateGroupTest, DirectionsTurnOnceWithWarnings) {
  // Q: a point force; shared by both branches, it turns once.
  TBranchEndLabel q = editops::GetLabelByName("Q");
  CPointForce f;
  f.values[0] = {1, 0, 0, 0, 0, 1};
  q.point_force = Doc().AddPointForce(f);
  Doc().Labels().Set(Doc().FindLabel("Q"), q);
  // R: a definable support with the line "X".
  TUserSupport us;
  us.count = 1;
  us.lines[0].type = "T";
  us.lines[0].direction = "X";
  CSupport s;
  s.type = 8;
  s.i1 = Doc().AddUserSupport(us);
  TBranchEndLabel r = editops::GetLabelByName("R");
  r.support = Doc().AddSupport(s);
  Doc().Labels().Set(Doc().FindLabel("R"), r);
  // General cold pull at Q with entry 3 given only, axial one at R.
  CColdPull general;
  general.axial = 0;
  general.dx[3] = 1.0;
  general.dy[3] = 0.0;
  general.dz[3] = 0.0;
  TVormPoint pq = At(q_);
  pq.cold_pull = Doc().AddColdPull(general);
  Doc().SetPoint(q_, pq);
  // A special part on the second pipe.
  CSpecialData sd;
  sd.axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const int old_special = Doc().AddSpecialData(sd);
  TPipe pipe;
  Doc().GetPipe(1, pipe);
  pipe.special = old_special;
  Doc().SetPipe(1, pipe);

  editops::RotateGroup(90.0, false, Doc().FindLabel("P"), {0, 0, 1}, true);

  CPointForce turned;
  Doc().GetPointForce(editops::GetLabelByName("Q").point_force, turned);
  EXPECT_NEAR(turned.values[0][0], 0.0, 1e-12);
  EXPECT_NEAR(turned.values[0][1], 1.0, 1e-12);  // once, not twice (that would give -1 in x)
  EXPECT_NEAR(turned.values[0][5], 1.0, 1e-12);
  EXPECT_EQ(turned.values[1][0], UnsetValue);
  TUserSupport us2;
  CSupport s2;
  Doc().GetSupport(editops::GetLabelByName("R").support, s2);
  Doc().GetUserSupport(s2.i1, us2);
  EXPECT_EQ(us2.lines[0].direction.str(), "Y");
  CColdPull pull;
  Doc().GetColdPull(At(q_).cold_pull, pull);
  EXPECT_NEAR(pull.dy[3], 1.0, 1e-12);
  EXPECT_EQ(pull.dx[0], UnsetValue);
  Doc().GetPipe(1, pipe);
  EXPECT_NE(pipe.special, old_special);
  CSpecialData sd2;
  Doc().SpecialDataRecords().Get(pipe.special, sd2);
  EXPECT_NEAR(sd2.axes[1], 1.0, 1e-12);
  CSpecialData untouched;
  Doc().SpecialDataRecords().Get(old_special, untouched);
  EXPECT_EQ(untouched.axes[0], 1.0);

  ASSERT_EQ(scripted_.shown().size(), 2u);
  EXPECT_EQ(scripted_.shown()[0].caption, "Warning");
  EXPECT_EQ(scripted_.shown()[0].text, "Special part orientation at branch 2 rotated");
  EXPECT_EQ(scripted_.shown()[1].caption, "Group Rotate - Warning");
  EXPECT_EQ(scripted_.shown()[1].text,
            "Point force at Q rotated\nDefinable support at R rotated: Check this support\n");
}

TEST_F(RotateGroupTest, NozzlePointsStayWithoutTheNozzleFlag) {
  TBranchEndLabel r = editops::GetLabelByName("R");
  TNozzle n;
  n.direction = {1, 0, 0};
  r.nozzle = Doc().AddNozzle(n);
  CAnchorDisp d;
  d.values[0] = {1, 0, 0, 0, 0, 0};
  r.anchor_disp = Doc().AddAnchorDisp(d);
  Doc().Labels().Set(Doc().FindLabel("R"), r);
  editops::RotateGroup(90.0, false, Doc().FindLabel("P"), {0, 0, 1}, false);
  EXPECT_NEAR(At(r_).x, 3.0, 1e-12);
  TNozzle n2;
  Doc().GetNozzle(r.nozzle, n2);
  EXPECT_EQ(n2.direction[0], 1.0);
  CAnchorDisp d2;
  Doc().GetAnchorDisp(r.anchor_disp, d2);
  EXPECT_EQ(d2.values[0][0], 1.0);

  editops::RotateGroup(90.0, true, Doc().FindLabel("P"), {0, 0, 1}, false);
  Doc().GetNozzle(r.nozzle, n2);
  EXPECT_NEAR(n2.direction[1], 1.0, 1e-12);
  EXPECT_NEAR(At(r_).y, 2.0, 1e-12);
}

}  // namespace
}  // namespace editops_test
