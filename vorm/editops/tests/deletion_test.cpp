// Deleting points, pipes and branches, fitting runs, notes and the substructure purge.
#include <algorithm>

#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using namespace editops;

// The tests work on one straight branch from A to B, with points at x = 0, 100, 200 and 300 and
// pipes 0 to 2. Its pipes use pipe data 0; record 1 differs from it in one field and is there for
// joins of unlike pipes.
class DeletionTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    Doc().AddPipeData(CPipeData("4 IN", "40", "", UnsetValue, UnsetValue, UnsetValue));
    Doc().AddPipeData(CPipeData("4 IN", "80", "", UnsetValue, UnsetValue, UnsetValue));
    branch_ = Branch(3, "A", "B", -1, 0.0, 0.0, &points_);
  }
  void TearDown() override {
    // The chooser is set outside the document, so it would stay in force for later tests if it
    // were not cleared here.
    SetMergeDataChooser(nullptr);
    EditopsTest::TearDown();
  }
  bool InUse(int point) {
    TVormPoint p;
    // GetPoint returns false for a deleted record, and that result is the test; the point read is
    // not used.
    return Doc().GetPoint(point, p);
  }
  int PipesInUse() { return Doc().Pipes().CountInUse(); }
  std::vector<int> points_;
  int branch_ = -1;
};

TEST_F(DeletionTest, RefusalsChangeNothing) {
  // Starting from -1 shows that the call really wrote a code, also where 0 is expected.
  int code = -1;
  EXPECT_FALSE(DeletePoint(points_[0], code));
  EXPECT_EQ(code, 150);  // label A
  // A free end without a label.
  std::vector<int> spur;
  // The spur serves two cases: its far end is a free end without a label, and its start becomes
  // the third pipe at points_[1].
  Branch(1, "", "", points_[1], 0.0, 0.0, &spur);
  EXPECT_FALSE(DeletePoint(spur[1], code));
  EXPECT_EQ(code, 151);
  // The junction of three pipes at points_[1].
  EXPECT_FALSE(DeletePoint(points_[1], code));
  EXPECT_EQ(code, kJunctionPoint);
  // A reducer on one of the two pipes.
  TPipe p;
  Doc().GetPipe(2, p);
  p.reducer = 0;
  Doc().SetPipe(2, p);
  EXPECT_FALSE(DeletePoint(points_[2], code));
  EXPECT_EQ(code, 153);
  // The three pipes of the branch and the spur are still there.
  EXPECT_EQ(PipesInUse(), 4);
  EXPECT_FALSE(DeletePoint(999, code));
  // For an index that holds no point the call fails with code 0, so a false result can come
  // without a reason code.
  EXPECT_EQ(code, 0);
}

TEST_F(DeletionTest, StrayPointIsRemoved) {
  const int stray = Point(5.0, 5.0);
  int code = -1;
  EXPECT_TRUE(DeletePoint(stray, code));
  EXPECT_FALSE(InUse(stray));
}

TEST_F(DeletionTest, JoinWithDifferentPipeDataAsksAndCancelLeavesAll) {
  TPipe p;
  Doc().GetPipe(1, p);
  // Pipe 0 keeps data 0, so the two pipes that meet at points_[1] differ and the chooser has to be
  // asked.
  p.pipe_data = 1;
  Doc().SetPipe(1, p);
  // The current point is the one about to go, so the join must also move the current position.
  Doc().SetCurrentPoint(points_[1], 0);
  int code = -1;
  // An answer of 0 cancels; 1 or more would name the data set to keep.
  SetMergeDataChooser([](const TMergeData&) { return 0; });
  EXPECT_FALSE(DeletePoint(points_[1], code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PipesInUse(), 3);
  EXPECT_TRUE(InUse(points_[1]));

  SetMergeDataChooser([](const TMergeData&) { return 2; });
  ASSERT_TRUE(DeletePoint(points_[1], code));
  EXPECT_EQ(PipesInUse(), 2);
  EXPECT_FALSE(InUse(points_[1]));
  TPipe joined;
  ASSERT_TRUE(Doc().GetPipe(0, joined));
  EXPECT_EQ(joined.pipe_data, 1);  // set 2 chosen
  // The joined pipe runs from pipe 1's far end to pipe 0's far end.
  EXPECT_EQ(joined.start, points_[2]);
  EXPECT_EQ(joined.end, points_[0]);
  EXPECT_EQ(GetCurrentPipe(), 0);
  EXPECT_EQ(GetCurrentPoint(), points_[2]);
  // This point listed pipes 1 and 2 before. Pipe 1 has been merged into pipe 0, so its slot must
  // now name pipe 0.
  const auto slots = GetPointRecord(points_[2]).pipes;
  EXPECT_NE(std::find(slots.begin(), slots.end(), 0), slots.end());
}

TEST_F(DeletionTest, EndPipes) {
  int code = 0;
  // Pipe 1 lies between two other pipes and has no free end.
  EXPECT_FALSE(DeleteEndPipe(1, code));
  EXPECT_EQ(code, 148);
  // The marker 7 survives: for a pipe that does not exist the code is left untouched, whereas
  // DeletePoint sets it to 0.
  code = 7;
  EXPECT_FALSE(DeleteEndPipe(99, code));
  EXPECT_EQ(code, 7);
  std::vector<int> spur;
  Branch(1, "", "", points_[1], 0.0, 0.0, &spur);
  const int pipe = Doc().GetPipeCount() - 1;
  EXPECT_TRUE(DeleteEndPipe(pipe, code));
  EXPECT_FALSE(InUse(spur[1]));
  EXPECT_EQ(GetCurrentPoint(), points_[1]);
}

TEST_F(DeletionTest, BranchOfMoreThanAHundredPipesLeavesNoOrphan) {
  std::vector<int> chain;
  const int big = Branch(120, "", "Z", points_.back(), 0.0, 0.0, &chain);
  ASSERT_EQ(static_cast<int>(Doc().GetBranchPipeIndices(big, true).size()), 120);
  DeleteBranch(big, false);
  // The pipe count includes deleted slots, so GetPipe's result picks out those in use.
  for (int i = 0; i < Doc().GetPipeCount(); ++i) {
    TPipe p;
    if (Doc().GetPipe(i, p)) {
      EXPECT_EQ(p.branch, branch_) << i;
    }
  }
  EXPECT_EQ(PipesInUse(), 3);
  EXPECT_FALSE(InUse(chain.back()));
  EXPECT_FALSE(LabelNameExists("Z"));
  EXPECT_TRUE(InUse(points_.back()));  // shared with the first branch
  EXPECT_EQ(GetCurrentPoint(), points_.back());
  EXPECT_EQ(GetLastUndoText(), "delete branch");
}

TEST_F(DeletionTest, BranchWhoseStartGoesMovesToItsEnd) {
  std::vector<int> tail;
  const int second = Branch(2, "", "C", points_.back(), 0.0, 0.0, &tail);
  DeleteBranch(branch_, false);
  EXPECT_FALSE(InUse(points_[0]));
  // The start point went with the branch, but its end is shared with the second branch and stays,
  // so the current point goes there.
  EXPECT_EQ(GetCurrentPoint(), points_.back());
  EXPECT_TRUE(Doc().Branches().InUse(second));
}

TEST_F(DeletionTest, FittingRunIsClearedAndItsPointsJoined) {
  std::vector<int> run;
  Branch(4, "", "F", points_.back(), 0.0, 0.0, &run);
  for (int i = 3; i <= 5; ++i) {  // pipes 3, 4, 5 carry one valve; pipe 6 is plain
    TPipe p;
    Doc().GetPipe(i, p);
    // The same key on adjoining pipes makes them one run: pipe 3 joins run[0] to run[1], pipe 4
    // goes on to run[2] and pipe 5 to run[3].
    p.fitting = 0;
    Doc().SetPipe(i, p);
  }
  // The call starts at the middle pipe, so the run has to be followed both ways to clear pipes 3
  // and 5 as well.
  RemoveFittingRun(4, run[1]);
  for (int i = 0; i < Doc().GetPipeCount(); ++i) {
    TPipe p;
    if (Doc().GetPipe(i, p)) {
      EXPECT_EQ(p.fitting, -1) << i;
    }
  }
  EXPECT_TRUE(InUse(run[1]));  // the point to keep
  EXPECT_FALSE(InUse(run[2]));
  EXPECT_FALSE(InUse(run[3]));
}

TEST_F(DeletionTest, NotesAndThePurge) {
  SetPointNote("n", points_[1]);
  RemovePointNote(points_[1]);
  EXPECT_EQ(GetPointRecord(points_[1]).note, -1);
  EXPECT_FALSE(Doc().Notes().InUse(0));

  std::string text;
  for (int i = 0; i < 7; ++i) {
    TGroup g;
    g.name = "G" + std::to_string(i);
    // Members 50 to 56 match no branch, so these seven groups lose their only member.
    g.members = {50 + i};
    Doc().AddGroup(g);
  }
  TGroup mixed;
  mixed.name = "Mixed";
  // One member exists and the other does not, so this group is reduced and not removed.
  mixed.members = {branch_, 77};
  Doc().AddGroup(mixed);
  PurgeDeletedBranchesFromGroups(text);
  // At most six removed names are listed, so the seventh group is only counted in "...and 1 more".
  EXPECT_EQ(text,
            "These substructures have been removed as they contained only branches that no longer exist:\n\n"
            "G0\nG1\nG2\nG3\nG4\nG5\n...and 1 more\n\n"
            "These substructures have been modified as they contained some branches that no longer exist:\n\n"
            "Mixed\n");
  // Nothing is left to purge, and the old text must be cleared, not kept.
  PurgeDeletedBranchesFromGroups(text);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace editops_test
