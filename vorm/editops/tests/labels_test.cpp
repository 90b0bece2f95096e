// Labels at the current point and the notes index.
#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using namespace editops;

TEST_F(EditopsTest, LabelHalfwaySplitsTheBranchWithItsGroups) {
  std::vector<int> points;
  const int b = Branch(4, "A", "B", -1, 0.0, 0.0, &points);
  TGroup g;
  g.name = "Rack";
  g.members = {b};
  Doc().AddGroup(g);
  Doc().SetCurrentPoint(points[2], 1);
  bool removed = false;
  AddLabelAtCurrentPoint("MIDDLE-LONG", removed);
  EXPECT_FALSE(removed);
  EXPECT_TRUE(LabelNameExists("MIDDLE-L"));
  const CBranch first = GetBranchRecord(b), second = GetBranchRecord(1);
  EXPECT_EQ(first.end, points[2]);
  EXPECT_EQ(second.start, points[2]);
  EXPECT_EQ(second.end, points[4]);
  EXPECT_EQ(second.number, 2);
  std::vector<int> owners;
  for (int i = 0; i < Doc().GetPipeCount(); ++i) {
    TPipe p;
    Doc().GetPipe(i, p);
    owners.push_back(p.branch);
  }
  EXPECT_EQ(owners, (std::vector<int>{0, 0, 1, 1}));
  TGroup after;
  Doc().GetGroup(0, after);
  EXPECT_EQ(after.members, (std::vector<int>{0, 1}));
  EXPECT_EQ(GetCurrentBranch(), b);
}

TEST_F(EditopsTest, LabelAtTheFreeEndCompletesTheBranchBeingDrawn) {
  const int start = Point(0.0);
  Label(start, "L3");
  const int end = Point(100.0);
  Pipe(start, end, 0);
  TCurrentState s;
  Doc().GetCurrentState(s);
  s.point = end;
  s.pipe = 0;
  s.branch = 0;
  s.near_end = start;
  s.branch_data = 5;
  s.loadcase_data = 6;
  TVormPoint p;
  Doc().GetPoint(end, p);
  p.cold_pull = Doc().AddColdPull(CColdPull{});
  Doc().SetPoint(end, p);
  Doc().SetCurrentState(s);
  bool removed = false;
  AddLabelAtCurrentPoint("E", removed);
  EXPECT_TRUE(removed);
  EXPECT_EQ(GetPointRecord(end).cold_pull, -1);
  EXPECT_FALSE(Doc().ColdPulls().InUse(0));
  const CBranch b = GetBranchRecord(0);
  EXPECT_EQ(b.start, start);
  EXPECT_EQ(b.end, end);
  EXPECT_EQ(b.branch_data, 5);
  EXPECT_EQ(b.loadcase_data, 6);
  Doc().GetCurrentState(s);
  EXPECT_EQ(s.near_end, end);
}

TEST_F(EditopsTest, EditAndSetTheCurrentLabel) {
  std::vector<int> points;
  Branch(1, "A", "B", -1, 0.0, 0.0, &points);
  Doc().SetCurrentPoint(points[1], 0);
  EditCurrentLabel("RENAMED-TOO-LONG");
  EXPECT_TRUE(LabelNameExists("RENAMED-"));
  TBranchEndLabel l = GetLabelByName("RENAMED-");
  l.point_force = 3;
  SetCurrentLabel(l);
  EXPECT_EQ(GetLabelByName("RENAMED-").point_force, 3);
  Doc().SetCurrentPoint(Point(9.0), -1);
  const int labels = Doc().Labels().Count();
  EditCurrentLabel("X");
  SetCurrentLabel(l);
  EXPECT_EQ(Doc().Labels().Count(), labels);
  EXPECT_FALSE(LabelNameExists("X"));
}

TEST_F(EditopsTest, NotesIndexInBranchOrder) {
  std::vector<int> a, b;
  Branch(2, "A", "B", -1, 0.0, 0.0, &a);
  Branch(2, "", "C", a.back(), 0.0, 0.0, &b);
  SetPointNote("two\r\nlines", a[1]);
  SetPointNote("shared", a.back());
  SetPointNote("second", b[1]);
  SetPointNote("stray", Point(5.0, 5.0));
  const auto index = GetNotesIndex();
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index[0].text, "two/lines");
  EXPECT_EQ(index[0].branch_number, 1);
  EXPECT_EQ(index[0].label, "");
  EXPECT_EQ(index[1].text, "shared");
  EXPECT_EQ(index[1].label, "B");
  EXPECT_EQ(index[1].branch_number, 1);
  EXPECT_EQ(index[2].point, b[1]);
  EXPECT_EQ(index[2].branch_number, 2);
}

}  // namespace
}  // namespace editops_test
