// Branch copies attached at another label, and point copies.
#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using namespace editops;

// Two branches stand ready before each test: a three-pipe source from A to B with points at x = 0,
// 100, 200 and 300, and a one-pipe target ending at T, (100, 1000, 0). Request builds a copy
// request whose junction callback logs its arguments in calls_ and returns answer_, so a test can
// script the dialog's answer or show that the dialog was not asked.
class CopyTest : public EditopsTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first, as Branch adds to the document it creates.
    EditopsTest::SetUp();
    source_ = Branch(3, "A", "B", -1, 0.0, 0.0, &points_);
    target_ = Branch(1, "T0", "T", -1, 0.0, 1000.0);
  }
  TBranchCopyRequest Request(bool from_start, const std::string& target = "T") {
    TBranchCopyRequest r;
    r.source = source_;
    r.target_label = target;
    r.new_label = "NEW";
    r.from_start = from_start;
    // answer_ is read when the callback runs, not when the request is built. The callback captures
    // this fixture, so a request must not outlive the test.
    r.junction = [this](bool three, int label, const std::array<double, 3>& dir) {
      calls_.push_back({three, label, dir[0]});
      return answer_;
    };
    return r;
  }
  struct Call {
    bool three;
    int label;
    double dx;
  };
  int source_ = -1, target_ = -1;
  std::vector<int> points_;
  std::vector<Call> calls_;
  int answer_ = 1;
};

TEST_F(CopyTest, CopyToAFreeEndLabel) {
  TPipe p;
  Doc().GetPipe(1, p);
  p.fitting = Doc().AddFittingKey(TFittingKey{});  // a valve: the copy gets its own key
  p.rigid = Doc().Rigids().Add(CRigid{});           // a rigid: shared
  Doc().SetPipe(1, p);
  TVormPoint bent;
  Doc().GetPoint(points_[2], bent);
  bent.SetBendName("B1");
  Doc().SetPoint(points_[2], bent);
  // Taken after the records above are added, these counts double as the indices the next new
  // records get: keys is the index expected for the copied fitting key.
  const int points = Doc().GetPointCount(), pipes = Doc().GetPipeCount(), keys = Doc().FittingKeys().Count();

  TBranchCopyRequest r = Request(true);
  ASSERT_TRUE(CopyBranch(r));
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(calls_.empty());
  // The source has four points but the copy adds three, because it starts on the existing point at
  // T.
  EXPECT_EQ(Doc().GetPointCount(), points + 3);
  EXPECT_EQ(Doc().GetPipeCount(), pipes + 3);
  EXPECT_EQ(Doc().GetBranchCount(), 3);
  const TBranchEndLabel made = GetLabelByName("NEW");
  // The copy's points are the source's moved by (T - A) = (100, 1000, 0).
  const TVormPoint end = GetPointRecord(made.point);
  EXPECT_EQ(end.x, 400.0);
  EXPECT_EQ(end.y, 1000.0);
  // New points follow the chain: index points copies points_[1], and points + 1 copies points_[2],
  // which has the bend.
  EXPECT_EQ(GetPointRecord(points + 1).bend.str(), "B1");
  TPipe copied;
  Doc().GetPipe(pipes + 1, copied);
  EXPECT_EQ(copied.fitting, keys);
  EXPECT_EQ(copied.rigid, p.rigid);
  EXPECT_EQ(copied.branch, 2);
  const CBranch b = GetBranchRecord(2);
  EXPECT_EQ(b.start, GetLabelByName("T").point);
  EXPECT_EQ(b.end, made.point);
  EXPECT_EQ(b.number, 3);
  EXPECT_EQ(GetCurrentPoint(), made.point);
}

TEST_F(CopyTest, CopyFromTheEndLabelRepeatsTheStartLabelsSupportAndForce) {
  TBranchEndLabel a;
  const int ai = Doc().FindLabel("A");
  Doc().GetLabel(ai, a);
  CSupport s;
  s.type = 8;
  TUserSupport u;
  u.count = 1;
  // A support of type 8 holds the index of a user support record in i1, so its copy needs a second
  // such record, checked through items below.
  s.i1 = Doc().AddUserSupport(u);
  a.support = Doc().AddSupport(s);
  a.point_force = Doc().AddPointForce(CPointForce{});
  a.tee = 0;
  Doc().Labels().Set(ai, a);
  const int supports = Doc().Supports().Count(), items = Doc().GetUserSupportCount();

  TBranchCopyRequest r = Request(false);
  ASSERT_TRUE(CopyBranch(r));
  const TBranchEndLabel made = GetLabelByName("NEW");
  EXPECT_EQ(made.support, supports);
  EXPECT_EQ(made.point_force, 1);
  EXPECT_EQ(made.tee, -1);
  CSupport copy;
  ASSERT_TRUE(Doc().GetSupport(made.support, copy));
  EXPECT_EQ(copy.i1, items);
  // Backwards from B: the copy runs -100 in x per pipe from T at (100, 1000).
  EXPECT_EQ(GetPointRecord(made.point).x, -200.0);
}

TEST_F(CopyTest, JunctionDialogAndItsCancel) {
  Branch(1, "", "X", GetLabelByName("T").point, 0.0, 0.0);  // two pipes at T now
  const int points = Doc().GetPointCount(), pipes = Doc().GetPipeCount(), labels = Doc().Labels().Count();
  answer_ = 2;
  TBranchCopyRequest r = Request(true);
  EXPECT_FALSE(CopyBranch(r));
  // A false result with code 0 tells a cancelled dialog from a refusal, which carries a code such
  // as 74.
  EXPECT_EQ(r.code, 0);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_FALSE(calls_[0].three);
  EXPECT_EQ(calls_[0].label, Doc().FindLabel("T"));
  // The copy's first pipe runs (100, 0, 0); the dialog gets this as a unit vector, hence 1 and not
  // 100.
  EXPECT_EQ(calls_[0].dx, 1.0);
  EXPECT_EQ(Doc().GetPointCount(), points);
  EXPECT_EQ(Doc().GetPipeCount(), pipes);
  EXPECT_EQ(Doc().Labels().Count(), labels);
}

TEST_F(CopyTest, FourPipesAtTheTargetRefuseWith74) {
  const int t = GetLabelByName("T").point;
  // Three spurs and the target's own pipe make four pipes at T.
  for (int i = 0; i < 3; ++i) Branch(1, "", "", t, 0.0, 0.0);
  const int pipes = Doc().GetPipeCount();
  TBranchCopyRequest r = Request(true);
  EXPECT_FALSE(CopyBranch(r));
  EXPECT_EQ(r.code, 74);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(Doc().GetPipeCount(), pipes);
}

TEST_F(CopyTest, UnreadableSourceOrTargetDoesNothing) {
  TBranchCopyRequest r = Request(true, "NONE");
  // An unknown target label or source index still returns true, so the result alone does not prove
  // that a branch was made.
  EXPECT_TRUE(CopyBranch(r));
  r = Request(true);
  r.source = 42;
  EXPECT_TRUE(CopyBranch(r));
  EXPECT_EQ(Doc().GetBranchCount(), 2);
}

TEST_F(CopyTest, PointCopiesAndLabelNames) {
  TVormPoint p;
  Doc().GetPoint(points_[1], p);
  p.note = Doc().AddNote(CNote{"n"});
  p.cold_pull = Doc().AddColdPull(CColdPull{});
  Doc().SetPoint(points_[1], p);
  const int copy = CopyPoint(points_[1], 1.0, 2.0, 3.0);
  const TVormPoint c = GetPointRecord(copy);
  EXPECT_EQ(c.x, 101.0);
  EXPECT_EQ(c.z, 3.0);
  EXPECT_EQ(c.pipes[0], -1);
  // The original holds note 0 and cold pull 0, so 1 shows that the copy has records of its own.
  EXPECT_EQ(c.note, 1);
  EXPECT_EQ(c.cold_pull, 1);
  EXPECT_EQ(CopyPoint(999, 0, 0, 0), -1);

  Label(points_[1], "AB1");
  Label(points_[2], "AB2");
  TBranchEndLabel l = GetLabelByName("A");
  l.tee = Doc().AddTee(CTee{});
  int counter = 1;
  // AB1 and AB2 are taken, so the counter runs from 1 to 3 for the name and is left at 4 for the
  // next call. The label is changed in place: its name, point and tee become those of the copy.
  const int made = CopyLabelledPoint(l, 0.0, 10.0, 0.0, counter, "AB");
  EXPECT_EQ(l.name.str(), "AB3");
  EXPECT_EQ(counter, 4);
  EXPECT_EQ(l.point, made);
  EXPECT_EQ(l.tee, 1);
  EXPECT_TRUE(LabelNameExists("AB3"));
  // A stub that fills the whole name still gives a free name.
  TBranchEndLabel m = GetLabelByName("A");
  Label(points_[1], "ABCDEFGH");
  counter = 1;
  CopyLabelledPoint(m, 0.0, 0.0, 0.0, counter, "ABCDEFGH");
  EXPECT_EQ(m.name.str(), "X_0");
}

}  // namespace
}  // namespace editops_test
