// Branch, pipe and loadcase data edits of the dialogs and the Model Data pane.
#include "editops_fixture.hpp"

namespace editops_test {
namespace {

using namespace editops;

// Three separate one-pipe branches refer to branch data records in the order r1_, r2_, r1_. The
// first and last share a record while the middle one differs, which lets the tests tell an edit
// that gives a branch a new record from one that changes a shared record under its other users.
class DataEditsTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    CBranchData one, two;
    one.contents_density = 1.0;
    two.contents_density = 2.0;
    // The index returned here is overwritten by the next line, so r1_ ends up as the record with
    // density 1.
    r1_ = Doc().AddBranchData(CBranchData{});  // record 0 stays
    r1_ = Doc().AddBranchData(one);
    r2_ = Doc().AddBranchData(two);
    a_ = Branch(1, "A0", "A1", -1, 0.0, 0.0, nullptr, r1_);
    b_ = Branch(1, "B0", "B1", -1, 0.0, 100.0, nullptr, r2_);
    c_ = Branch(1, "C0", "C1", -1, 0.0, 200.0, nullptr, r1_);
  }
  CBranch Get(int i) { return GetBranchRecord(i); }
  int r1_ = -1, r2_ = -1, a_ = -1, b_ = -1, c_ = -1;
};

TEST_F(DataEditsTest, GroupEditOverABAPrimeGivesTwoEqualNewRecords) {
  Doc().SetWholeModel(true);
  ApplyBranchDataProperty("0.5", "INSULATION THICKNESS");
  EXPECT_EQ(GetLastUndoText(), "edit group insulation thickness");
  const int ra = Get(a_).branch_data, rb = Get(b_).branch_data, rc = Get(c_).branch_data;
  // The record is renewed where it changes from one branch to the next. The order r1_, r2_, r1_
  // therefore gives three new records, although the first and third are equal in content.
  EXPECT_NE(ra, rc);
  EXPECT_NE(ra, rb);
  CBranchData da, dc, db;
  Doc().GetBranchData(ra, da);
  Doc().GetBranchData(rc, dc);
  Doc().GetBranchData(rb, db);
  EXPECT_EQ(da.insulation_thickness, 0.5);
  EXPECT_EQ(dc.contents_density, 1.0);
  EXPECT_EQ(db.contents_density, 2.0);
  EXPECT_FALSE(Doc().BranchDataRecords().InUse(r1_));  // nothing refers to the old records
  EXPECT_FALSE(Doc().BranchDataRecords().InUse(r2_));
}

TEST_F(DataEditsTest, BadClassChangesNothingButKeepsTheGroupUndoStep) {
  Doc().SetWholeModel(true);
  const int records = Doc().BranchDataRecords().Count();
  ApplyBranchDataProperty("4", "ASME CLASS");
  // The group undo step is there although the value 4 was not accepted, so an undo entry does not
  // prove that data changed.
  EXPECT_EQ(GetLastUndoText(), "edit group ASME III class");
  EXPECT_EQ(Doc().BranchDataRecords().Count(), records);
  EXPECT_EQ(Get(a_).branch_data, r1_);
  // The class is read from the number in front of the colon, so the list text "2: NC" gives 2.
  ApplyBranchDataProperty("2: NC", "ASME CLASS");
  CBranchData d;
  Doc().GetBranchData(Get(b_).branch_data, d);
  EXPECT_EQ(d.asme3_class, 2);
}

TEST_F(DataEditsTest, SingleEditCutsADensityAtItsBlankAndLeavesSharers) {
  Doc().SetCurrentPoint(GetLabelByName("A1").point, 0);
  // Emptying the list first makes the count below depend on the edits alone.
  ClearUndoList();
  // An empty density, a text that is no number, an empty tolerance and an unknown key each change
  // nothing. Unlike a group edit, a single edit that is turned down leaves no undo step.
  ApplyBranchDataProperty("", "CONTENTS DENSITY");
  ApplyBranchDataProperty("abc", "CLADDING DENSITY");
  ApplyPipeDataProperty("", "TOLERANCE");
  ApplyBranchDataProperty("x", "NO SUCH KEY");
  EXPECT_EQ(GetUndoCount(), 0);
  ApplyBranchDataProperty("1000 (water)", "CONTENTS DENSITY");
  EXPECT_EQ(GetLastUndoText(), "edit contents density");
  CBranchData d;
  Doc().GetBranchData(Get(a_).branch_data, d);
  EXPECT_EQ(d.contents_density, 1000.0);
  // The third branch shared r1_ with the edited one and still refers to it, because the edit went
  // into a new record.
  EXPECT_EQ(Get(c_).branch_data, r1_);
  ApplyPipeDataProperty("10 IN LONG NAME", "NOMINAL");
  CPipeData p;
  TPipe pipe;
  Doc().GetPipe(0, pipe);
  Doc().GetPipeData(pipe.pipe_data, p);
  // The nominal size keeps eight characters, so "10 IN LONG NAME" is cut after "LO".
  EXPECT_EQ(p.nominal.str(), "10 IN LO");
}

TEST_F(DataEditsTest, BranchDataForTheDialogSingleNewAndGroup) {
  std::string title = "Branch Data", heading, material;
  int number = 0;
  CBranchData data;
  std::array<bool, 13> varies{};
  // An existing branch: its labels and number; the current branch data record.
  GetBranchDataForDialog(false, b_, title, heading, number, data, varies, material);
  EXPECT_EQ(title, "Branch Data");
  EXPECT_EQ(heading, "Branch from B0 to B1");
  EXPECT_EQ(number, Get(b_).number);
  // A branch still being drawn from the label at the current point, numbered 1 when new.
  Doc().SetCurrentPoint(GetLabelByName("C1").point, 0);
  // An index equal to the branch count stands for a branch that is not stored yet.
  GetBranchDataForDialog(true, Doc().GetBranchCount(), title, heading, number, data, varies, material);
  EXPECT_EQ(heading, "New branch starting from C1");
  EXPECT_EQ(number, 1);
  EXPECT_EQ(material, "");  // no material code: nothing found
  // Group editing: the merge of the branches, contents density varying (1 and 2), material not.
  Doc().SetWholeModel(true);
  // A marker text, to show that group mode leaves the heading as the caller passed it.
  heading = "kept";
  GetBranchDataForDialog(false, a_, title, heading, number, data, varies, material);
  EXPECT_EQ(title, "Branch Data (Substructure)");
  EXPECT_EQ(heading, "kept");
  // Flag 1 belongs to the contents density and flag 0 to the material.
  EXPECT_TRUE(varies[1]);
  EXPECT_FALSE(varies[0]);
  // A single branch keeps the caller's flags: a material flag set gives "Varying".
  Doc().SetWholeModel(false);
  // The group call has set flags in this array, and a single branch does not clear them, so they
  // are reset by hand.
  varies = {};
  varies[0] = true;
  GetBranchDataForDialog(false, a_, title, heading, number, data, varies, material);
  EXPECT_EQ(material, "Varying");
}

TEST_F(DataEditsTest, LoadcaseDataInPlaceOrAsANewRecord) {
  CLoadcaseData own, shared;
  own.items[2][0] = 1.0f;
  TCurrentState s;
  Doc().GetCurrentState(s);
  CBranch a = Get(a_), b = Get(b_), c = Get(c_);
  // One branch alone uses this record, so storing may overwrite it. The next record has two users
  // and must not be changed for both.
  a.loadcase_data = Doc().AddLoadcaseData(own);
  b.loadcase_data = c.loadcase_data = Doc().AddLoadcaseData(shared);
  Doc().SetBranch(a_, a);
  Doc().SetBranch(b_, b);
  Doc().SetBranch(c_, c);
  s.branch = a_;
  // The current state carries the branch and its record index separately, and both have to be set
  // to match.
  s.loadcase_data = a.loadcase_data;
  Doc().SetCurrentState(s);
  CLoadcaseData edited;
  edited.items[2][0] = 9.0f;
  const int records = Doc().LoadcaseDataRecords().Count();
  StoreLoadcaseData(edited);
  EXPECT_EQ(Doc().LoadcaseDataRecords().Count(), records);
  s.branch = b_;
  s.loadcase_data = b.loadcase_data;
  Doc().SetCurrentState(s);
  StoreLoadcaseData(edited);
  EXPECT_EQ(Doc().LoadcaseDataRecords().Count(), records + 1);
  // The count before the call is the index of the added record. The local b still holds the old
  // index, which the next line uses to show that the third branch kept the shared record.
  EXPECT_EQ(Get(b_).loadcase_data, records);
  EXPECT_EQ(Get(c_).loadcase_data, b.loadcase_data);
  EXPECT_EQ(GetCurrentLoadcaseData().items[2][0], 9.0f);
}

TEST_F(DataEditsTest, CommonLoadcaseDataFlagsTheDifferingColumn) {
  // Three loadcases are needed so that position 2, where the two records differ, lies within the
  // job.
  for (const char* n : {"L1", "L2", "L3"}) Doc().AddLoadcase(CLoadcase(n, 6, 0, 0));
  CLoadcaseData x, y;
  y.items[7][2] = 3.0f;
  CBranch a = Get(a_), b = Get(b_);
  a.loadcase_data = Doc().AddLoadcaseData(x);
  b.loadcase_data = Doc().AddLoadcaseData(y);
  Doc().SetBranch(a_, a);
  Doc().SetBranch(b_, b);
  Doc().SetWholeModel(true);
  CLoadcaseData common;
  LoadcaseFlags flags{};
  GetCommonLoadcaseData(common, flags);
  // Counting the set flags shows that the one difference marks nothing else.
  int set = 0;
  for (const auto& row : flags)
    for (bool f : row) set += f;
  EXPECT_EQ(set, 1);
  // The flags are indexed by loadcase first and column second, the other way round from items. The
  // difference in table 7 at loadcase 2 appears as column 4.
  EXPECT_TRUE(flags[2][4]);
}

TEST_F(DataEditsTest, GroupPipeAndBranchDataThroughTheDialogs) {
  Doc().SetWholeModel(true);
  CBranchData common;
  common.material = "STEEL";
  std::array<bool, 13> varies{};
  // A true flag leaves a branch's own value alone and a false one writes the common value. With
  // only flag 0 cleared, the material is replaced while the densities 1 and 2 stay.
  varies.fill(true);
  varies[0] = false;
  ApplyBranchDataToActiveBranches(common, varies);
  CBranchData da, db;
  Doc().GetBranchData(Get(a_).branch_data, da);
  Doc().GetBranchData(Get(b_).branch_data, db);
  EXPECT_EQ(da.material.str(), "STEEL");
  EXPECT_EQ(da.contents_density, 1.0);
  EXPECT_EQ(db.contents_density, 2.0);
  CPipeData pipe_common("6 IN", "", "", UnsetValue, UnsetValue, UnsetValue);
  std::array<bool, 6> pv{};
  pv.fill(true);
  pv[0] = false;
  ApplyPipeDataToActiveBranches(pipe_common, pv);
  for (int i = 0; i < 3; ++i) {
    TPipe p;
    CPipeData d;
    Doc().GetPipe(i, p);
    Doc().GetPipeData(p.pipe_data, d);
    EXPECT_EQ(d.nominal.str(), "6 IN");
  }
  // The last argument turns the branch round, so its start becomes the point of A1, which was its
  // end.
  StoreBranchData(a_, 17, common, true);
  EXPECT_EQ(Get(a_).number, 17);
  EXPECT_EQ(Get(a_).start, GetLabelByName("A1").point);
}

}  // namespace
}  // namespace editops_test
