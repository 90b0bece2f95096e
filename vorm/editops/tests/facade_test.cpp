// The current document's editing modes, status texts, job parameter queries and label names.
#include "editops_fixture.hpp"
#include "vormdoc/design_codes.hpp"

namespace editops_test {
namespace {

using namespace editops;

class FacadeTest : public EditopsTest {
 protected:
  void SetUp() override {
    EditopsTest::SetUp();
    for (int i = 0; i < 3; ++i) Branch(1, "S" + std::to_string(i), "E" + std::to_string(i), -1, 0.0, 100.0 * i);
    Doc().RemoveBranch(1);  // slots 0 and 2 in use
  }
};

TEST_F(FacadeTest, ModeTableAndStatusTexts) {
  struct Case {
    const char* what;
    bool whole, selective, visual, frozen;
    bool group_editing, selective_display;
    std::vector<int> active;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"no selection", false, false, false, false, false, false, {}, ""},
      {"whole system", true, false, false, false, true, false, {0, 2}, "Editing Group: Entire system"},
      {"selective display", true, true, false, false, false, true, {0, 2}, "Selective Branches: Entire system"},
      {"visual definition", false, false, true, false, true, false, {2, 0, 5}, ""},
      {"frozen list", true, false, false, true, true, false, {0, 2}, "Editing Group: Entire system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc().SetWholeModel(c.whole);
    Doc().SetVisiblePartOnly(c.selective);
    SetVisualGroupActive(c.visual);
    VisualGroupRecord().record.members = {2, 0, 5};
    if (c.frozen) FreezeActiveBranches(true);
    EXPECT_EQ(IsGroupEditing(), c.group_editing);
    EXPECT_EQ(IsSelectiveDisplay(), c.selective_display);
    EXPECT_EQ(GetActiveBranches(), c.active);
    EXPECT_EQ(GetSubstructureStatusText(), c.status);
    FreezeActiveBranches(false);
    SetVisualGroupActive(false);
  }
}

TEST_F(FacadeTest, FrozenListStaysUntilReleasedThenFollowsTheSelection) {
  Doc().SetWholeModel(true);
  FreezeActiveBranches(true);
  Doc().SetWholeModel(false);
  TGroup g;
  g.name = "Rack";
  g.members = {2};
  Doc().SetCurrentGroup(Doc().AddGroup(g));
  EXPECT_EQ(GetActiveBranches(), (std::vector<int>{0, 2}));
  FreezeActiveBranches(true);  // re-copied from itself
  EXPECT_EQ(GetActiveBranches(), (std::vector<int>{0, 2}));
  FreezeActiveBranches(false);
  EXPECT_EQ(GetActiveBranches(), (std::vector<int>{2}));
  EXPECT_EQ(GetSubstructureStatusText(), "Editing Group: Rack");
  ClearSubstructureSelection();
  EXPECT_EQ(GetSubstructureName(), "");
  EXPECT_FALSE(IsGroupEditing());
}

TEST_F(FacadeTest, AdaptingGroupDescriptions) {
  struct Case {
    int item;
    int any;
    const char* loadcase;
    const char* description;
  };
  const std::vector<Case> cases = {
      {21, 0, "", "ALL Manufacturer's tolerance = 100"},
      {21, 1, "", "ANY Manufacturer's tolerance = 100"},
      {2, 0, "OPE1", "OPE1 Pressure = 100"},
      {8, 0, "", "Contents density = 100"},
      {26, 0, "", ""},
  };
  for (const Case& c : cases) {
    AdaptingGroup a;
    a.name = "Hot";
    a.item = c.item;
    a.any_pipe = c.any;
    a.loadcase = c.loadcase;
    a.text = "100";
    Doc().SetCurrentSubstructure(AddAdaptingGroup(a));
    EXPECT_EQ(GetAdaptingGroupDescription(), c.description);
  }
  EXPECT_EQ(GetSubstructureStatusText(), "Editing Group: Hot");
  Doc().SetCurrentSubstructure(0);
  EXPECT_EQ(GetSubstructureStatusText(), "Editing Group: Hot (ALL Manufacturer's tolerance = 100)");
}

TEST_F(FacadeTest, DesignCodeYear) {
  EXPECT_EQ(GetDesignCodeYear(), -1);  // code 0
  SetDesignCodeAndEdition(0, 3);
  EXPECT_EQ(GetDesignCodeYear(), -1);
  SetDesignCodeAndEdition(2, -1);
  EXPECT_EQ(GetDesignCodeYear(), -1);
  const std::vector<std::string> editions = CDesignCode(2).GetEditions();
  int filled = -1, empty = -1;
  for (int s = 0; s < kEditionSlots; ++s) (editions[static_cast<std::size_t>(s)].empty() ? empty : filled) = s;
  ASSERT_NE(filled, -1);
  SetDesignCodeAndEdition(2, filled);
  EXPECT_EQ(GetDesignCodeYear(), std::stoi(editions[static_cast<std::size_t>(filled)].substr(0, 4)));
  // An edition without a year text gives -1, not a conversion error escaping into the command.
  if (empty != -1) {
    SetDesignCodeAndEdition(2, empty);
    EXPECT_EQ(GetDesignCodeYear(), -1);
  }
  SetDesignCodeAndEdition(2, 45);
  EXPECT_EQ(GetDesignCodeYear(), -1);
  SetDesignCodeAndEdition(12, 0);
  EXPECT_EQ(GetDesignCodeYear(), -1);
}

TEST_F(FacadeTest, BranchClassesAndDynamicCases) {
  EXPECT_FALSE(AnyClass1Branch());
  EXPECT_FALSE(AnyClass2Or3Branch());
  CBranchData three;
  three.asme3_class = 3;
  CBranch b;
  Doc().GetBranch(2, b);
  b.branch_data = Doc().AddBranchData(three);
  Doc().SetBranch(2, b);
  EXPECT_FALSE(AnyClass1Branch());
  EXPECT_TRUE(AnyClass2Or3Branch());
  CBranchData one;
  one.asme3_class = 1;
  Doc().GetBranch(1, b);  // a removed branch does not count
  b.branch_data = Doc().AddBranchData(one);
  Doc().Branches().Set(1, b);
  Doc().RemoveBranch(1);
  EXPECT_FALSE(AnyClass1Branch());

  EXPECT_FALSE(HasDynamicCases());
  SetDynamicsAnalysis(true);
  TDynamicsParams dyn;
  Doc().GetDynamicsParams(dyn);
  dyn.type = 1;
  Doc().SetDynamicsParams(dyn);
  EXPECT_FALSE(HasDynamicCases());
  Doc().SpectrumCases().Remove(Doc().SpectrumCases().Add(TSRSCase{}));  // a deleted slot still counts
  EXPECT_TRUE(HasDynamicCases());
  EXPECT_EQ(GetDynamicsAnalysisType(), 1);
  dyn.type = 2;
  Doc().SetDynamicsParams(dyn);
  EXPECT_FALSE(HasDynamicCases());
  dyn.type = 3;
  Doc().SetDynamicsParams(dyn);
  EXPECT_TRUE(HasDynamicCases());
  SetDynamicsAnalysis(false);
  EXPECT_EQ(GetDynamicsAnalysisType(), 0);
}

TEST_F(FacadeTest, CurrentPositionAndRecordDefaults) {
  std::string start, end;
  GetBranchLabelNames(0, start, end);
  EXPECT_EQ(start + "|" + end, "S0|E0");
  GetBranchLabelNames(1, start, end);
  EXPECT_EQ(start + "|" + end, "|");
  // A branch being drawn from label S2's point: the start name comes from the branch start.
  TCurrentState s;
  Doc().GetCurrentState(s);
  s.branch = Doc().GetBranchCount();
  s.near_end = GetLabelByName("S2").point;
  Doc().SetCurrentState(s);
  GetCurrentBranchLabels(start, end);
  EXPECT_EQ(start + "|" + end, "S2|");
  EXPECT_EQ(GetCurrentBranchClass(), 0);
  EXPECT_EQ(GetUnitText(18), "Error");

  const CBranch none = GetBranchRecord(1);
  EXPECT_EQ(none.start, -1);
  EXPECT_EQ(none.number, -1);
  const TVormPoint p = GetPointRecord(999);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.pipes[0], -1);
  EXPECT_TRUE(p.bend.empty());
  EXPECT_EQ(GetLabelByName("nope").point, -1);
  EXPECT_EQ(GetNoteText(-1), "");
  CPointForce f;
  f.flag = 7;
  EXPECT_FALSE(GetPointForce(f, 0));
  EXPECT_EQ(f.flag, 7);
  EXPECT_EQ(GetPointForce(f, AddPointForce(CPointForce{})), true);
  EXPECT_EQ(f.flag, 0);
  EXPECT_EQ(GetComments().size(), 5u);
  EXPECT_FALSE(IsBranchNumberUnused(1));
  EXPECT_TRUE(IsBranchNumberUnused(2));  // branch 1 (number 2) was removed
}

TEST_F(FacadeTest, LabelNames) {
  EXPECT_EQ(GetLabelNames(), (std::vector<std::string>{"S0", "E0", "S1", "E1", "S2", "E2"}));
  Label(0, "L1");
  Label(1, "L2");
  EXPECT_EQ(SuggestLabelName("L", false), "L3");
  for (int i = 0; i < 4; ++i) Doc().AddSupport(CSupport{});
  for (int i = 0; i < 2; ++i) Doc().AddSelectionPoint(TSelectionPoint{});
  EXPECT_EQ(SuggestLabelName("A", true), "A7");
  Label(0, "A7");
  EXPECT_EQ(SuggestLabelName("A", true), "A8");
  // From a prefix of eight characters the number takes the place of the last ones, so the
  // proposal fits a label and is no existing label's.
  Label(1, "LONGNAME");
  EXPECT_EQ(SuggestLabelName("LONGNAME", false), "LONGNAM1");
  Label(1, "LONGNAM1");
  EXPECT_EQ(SuggestLabelName("LONGNAME", false), "LONGNAM2");
  EXPECT_EQ(SuggestLabelName("LONGNAMES", true), "LONGNAM7");

  Label(0, "ABCDE");
  EXPECT_EQ(MakeUniqueLabelName("ABCDE"), "ABCDE_1");
  Label(0, "ABCDE_1");
  EXPECT_EQ(MakeUniqueLabelName("ABCDE"), "ABCDE_2");
  EXPECT_EQ(MakeUniqueLabelName("FREE"), "FREE");
  Label(0, "ABCDEFG");
  EXPECT_EQ(MakeUniqueLabelName("ABCDEFG"), "ABCDEFG1");
  Label(0, "ABCDEFGH");
  EXPECT_EQ(MakeUniqueLabelName("ABCDEFGH"), "X_0");
  Label(0, "X_0");
  EXPECT_EQ(MakeUniqueLabelName("ABCDEFGH"), "X_1");
  // A name longer than a label holds is first cut to its 8 bytes.
  EXPECT_EQ(MakeUniqueLabelName("ABCDEFGHIJ"), "X_1");

  CSupport anchor;
  anchor.type = 3;
  TBranchEndLabel l;
  Doc().GetLabel(0, l);
  l.support = Doc().AddSupport(anchor);
  Doc().Labels().Set(0, l);
  EXPECT_TRUE(IsNozzleOrAnchorLabel(0));
  EXPECT_FALSE(IsNozzleOrAnchorLabel(1));
  EXPECT_FALSE(IsNozzleOrAnchorLabel(-1));
  EXPECT_TRUE(LabelNameExists("E2"));
  EXPECT_FALSE(LabelNameExists("E"));
}

TEST_F(FacadeTest, JobOpenQueryIsReplaceable) {
  EXPECT_FALSE(IsJobOpen());
  SetJobOpenQuery([] { return true; });
  EXPECT_TRUE(IsJobOpen());
  SetJobOpenQuery(nullptr);
  EXPECT_FALSE(IsJobOpen());
}

}  // namespace
}  // namespace editops_test
