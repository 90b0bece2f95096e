// The menu command handlers on jobs built in code, with scripted boxes and dialogs and no frame.
#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>
#include <QTableWidget>
#include <memory>

#include "doc_fixture.hpp"
#include "editops_fixture.hpp"
#include "editops/editops.hpp"
#include "frame_fixture.hpp"
#include "editops/exchange.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "uilib/view.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/vorm_reg.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormshell/shell_commands.hpp"
#include "vormshell/troubleshooting.hpp"

namespace {

using namespace vormdoc;
using vormshell::CommandContext;

class ShellCommandsTest : public editops_test::EditopsTest {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    editops::SetMergeDataChooser([this](const editops::TMergeData&) {
      ++merge_questions_;
      return merge_answer_;
    });
    ctx_.rebuild = [this] { ++rebuilds_; };
    ctx_.refresh = [this](bool) { ++refreshes_; };
    vormshell::Dialogs() = {};
  }
  void TearDown() override {
    vormshell::Dialogs() = {};
    editops::SetMergeDataChooser(nullptr);
    ui_.reset();
    EditopsTest::TearDown();
  }

  // One pipe along +y from the point to a new point labelled `end`.
  int BranchUp(int start, const std::string& end, std::vector<int>* points = nullptr) {
    const int index = Doc().GetBranchCount();
    TVormPoint p0;
    Doc().GetPoint(start, p0);
    const int q = Point(p0.x, p0.y + 100.0, p0.z);
    Pipe(start, q, index);
    Label(q, end);
    CBranch br;
    br.start = start;
    br.end = q;
    Doc().AddBranch(br);
    if (points) *points = {start, q};
    return index;
  }
  void SetCurrent(int point, int pipe) { Doc().SetCurrentPoint(point, pipe); }
  TCurrentState State() {
    TCurrentState s;
    Doc().GetCurrentState(s);
    return s;
  }
  // The text of the last box shown.
  std::string LastText() { return scripted_.shown().empty() ? std::string() : scripted_.shown().back().text; }
  int FirstPipeAt(int point) { return Doc().GetFirstPipeAtPoint(point); }

  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
  CommandContext ctx_;
  int rebuilds_ = 0, refreshes_ = 0, merge_questions_ = 0, merge_answer_ = 1;
};

// ---------------------------------------------------------------- labels

TEST_F(ShellCommandsTest, RemoveLabelAtFreeEndReopensTheWholeBranch) {
  std::vector<int> pts;
  const int b = Branch(45, "A1", "B1", -1, 0.0, 0.0, &pts);  // longer than the 40 pipes once moved
  SetCurrent(pts.back(), FirstPipeAt(pts.back()));
  vormshell::RemoveLabel(ctx_);
  CBranch rec;
  EXPECT_FALSE(Doc().GetBranch(b, rec));
  for (int i = 0; i < Doc().GetPipeCount(); ++i) {
    TPipe p;
    ASSERT_TRUE(Doc().GetPipe(i, p));
    EXPECT_EQ(p.branch, Doc().GetBranchCount()) << i;
  }
  EXPECT_EQ(State().near_end, pts.front());
  EXPECT_EQ(Doc().FindLabel("B1"), -1);
  EXPECT_EQ(GetLastUndoText(), "delete label");
  EXPECT_EQ(rebuilds_, 1);
}

TEST_F(ShellCommandsTest, RemoveLabelBetweenBranchesOfEqualDataMergesWithoutQuestions) {
  std::vector<int> p1, p2;
  const int b1 = Branch(2, "A1", "B1", -1, 0.0, 0.0, &p1);
  const int b2 = Branch(3, "", "C1", p1.back(), 0.0, 0.0, &p2);
  SetCurrent(p1.back(), Doc().GetBranchPipeIndices(b2, true)[0]);
  ASSERT_EQ(State().branch, b2);
  vormshell::RemoveLabel(ctx_);
  EXPECT_EQ(merge_questions_, 0);
  CBranch survivor, gone;
  ASSERT_TRUE(Doc().GetBranch(b2, survivor));
  EXPECT_FALSE(Doc().GetBranch(b1, gone));
  EXPECT_EQ(survivor.start, p2.back());
  EXPECT_EQ(survivor.end, p1.front());
  for (int i = 0; i < Doc().GetPipeCount(); ++i) {
    TPipe p;
    Doc().GetPipe(i, p);
    EXPECT_EQ(p.branch, b2);
  }
  EXPECT_EQ(Doc().FindLabel("B1"), -1);
}

TEST_F(ShellCommandsTest, RemoveLabelBetweenBranchesOfDifferentDataAsksAndCancelKeepsTheJob) {
  CBranchData d1, d2;
  d1.contents_density = 1.0;
  d2.contents_density = 2.0;
  const int i1 = Doc().AddBranchData(d1), i2 = Doc().AddBranchData(d2);
  std::vector<int> p1;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p1, i1);
  Branch(1, "", "C1", p1.back(), 0.0, 0.0, nullptr, i2);
  SetCurrent(p1.back(), FirstPipeAt(p1.back()));
  merge_answer_ = 0;
  const auto before = Doc().EncodeJobFile();
  vormshell::RemoveLabel(ctx_);
  EXPECT_EQ(merge_questions_, 1);
  EXPECT_NE(Doc().FindLabel("B1"), -1);
  EXPECT_EQ(GetLastUndoText(), "delete label");
  PopUndo();
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

TEST_F(ShellCommandsTest, RemoveLabelAtJunctionIsRefusedWith147) {
  std::vector<int> p1;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p1);
  Branch(1, "", "C1", p1.back());
  BranchUp(p1.back(), "D1");
  SetCurrent(p1.back(), FirstPipeAt(p1.back()));
  vormshell::RemoveLabel(ctx_);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(147));
  EXPECT_EQ(scripted_.shown().back().instruction, "VORM");
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(ShellCommandsTest, FreeEndAsksForALabelFromFE) {
  std::vector<int> p;
  Branch(1, "A1", "", -1, 0.0, 0.0, &p);
  SetCurrent(p.back(), FirstPipeAt(p.back()));
  std::string stub;
  vormshell::Dialogs().add_label = [&](QWidget*, const std::string& s) {
    stub = s;
    bool removed = false;
    editops::AddLabelAtCurrentPoint("FE1", removed);
    return true;
  };
  vormshell::FreeEnd(ctx_);
  EXPECT_EQ(stub, "FE");
  const TBranchEndLabel l = editops::GetLabelByName("FE1");
  CPointForce f;
  ASSERT_TRUE(Doc().GetPointForce(l.point_force, f));
  EXPECT_EQ(f.flag, 1);
  EXPECT_EQ(f.values[99][5], UnsetValue);
  EXPECT_EQ(GetLastUndoText(), "add free end");
}

TEST_F(ShellCommandsTest, FreeEndCancelledLeavesOnlyTheUndoStep) {
  std::vector<int> p;
  Branch(1, "A1", "", -1, 0.0, 0.0, &p);
  SetCurrent(p.back(), FirstPipeAt(p.back()));
  vormshell::Dialogs().add_label = [](QWidget*, const std::string&) { return false; };
  const auto before = Doc().EncodeJobFile();
  vormshell::FreeEnd(ctx_);
  EXPECT_EQ(Doc().EncodeJobFile(), before);
  EXPECT_EQ(GetUndoCount(), 1);
}

TEST_F(ShellCommandsTest, FreeEndRefusedForALabelWithASupport) {
  std::vector<int> p;
  Branch(1, "A1", "S1", -1, 0.0, 0.0, &p);
  TBranchEndLabel l = editops::GetLabelByName("S1");
  l.support = Doc().AddSupport(CSupport{});
  Doc().Labels().Set(Doc().FindLabel("S1"), l);
  SetCurrent(p.back(), FirstPipeAt(p.back()));
  vormshell::FreeEnd(ctx_);
  EXPECT_EQ(LastText(), "Only label labels may become free ends. This is not a local label");
  EXPECT_EQ(scripted_.shown().back().instruction, "Free End");
}

// ---------------------------------------------------------------- points

TEST_F(ShellCommandsTest, ColdPullIsRefusedAtABendAndAllowedInLine) {
  std::vector<int> p1;
  Branch(1, "A1", "", -1, 0.0, 0.0, &p1);
  std::vector<int> p2;
  BranchUp(p1.back(), "C1", &p2);  // a right angle at p1.back()
  SetCurrent(p1.back(), FirstPipeAt(p1.back()));
  EXPECT_FALSE(vormshell::ColdPullAllowed(ctx_));
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(149));
  scripted_.Clear();
  std::vector<int> q;
  Branch(2, "X1", "Y1", -1, 0.0, 900.0, &q);
  SetCurrent(q[1], FirstPipeAt(q[1]));
  EXPECT_TRUE(vormshell::ColdPullAllowed(ctx_));
  SetCurrent(q[0], FirstPipeAt(q[0]));
  EXPECT_TRUE(vormshell::ColdPullAllowed(ctx_));  // one pipe: no check
  EXPECT_TRUE(scripted_.shown().empty());
}

TEST_F(ShellCommandsTest, DeleteLabelledPointShows150AfterItsUndoStep) {
  std::vector<int> p1;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p1);
  Branch(1, "", "C1", p1.back());
  SetCurrent(p1.back(), FirstPipeAt(p1.back()));
  vormshell::DeleteCurrentPoint(ctx_);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(150));
  EXPECT_EQ(GetLastUndoText(), "delete point");
}

// An unlabelled point where three pipes meet has no label to speak of: its refusal says why
// the point stays, not the label message 147.
TEST_F(ShellCommandsTest, DeleteUnlabelledJunctionPointSaysWhy) {
  std::vector<int> p1;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &p1);
  Branch(1, "", "C1", p1[1]);
  ASSERT_FALSE(Doc().HasLabelAtPoint(p1[1]));
  SetCurrent(p1[1], FirstPipeAt(p1[1]));
  const auto before = Doc().EncodeJobFile();
  vormshell::DeleteCurrentPoint(ctx_);
  EXPECT_EQ(LastText(), editops::kJunctionPointText);
  EXPECT_NE(LastText(), vormshell::MessageCatalogue(147));
  EXPECT_EQ(scripted_.shown().back().instruction, "VORM");
  PopUndo();
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

TEST_F(ShellCommandsTest, RemoveSifBendAndColdPullAtThePoint) {
  std::vector<int> p;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &p);
  TVormPoint mid;
  Doc().GetPoint(p[1], mid);
  mid.sif_marker = Doc().AddSIFMarker(CSIFMarker{});
  mid.cold_pull = Doc().AddColdPull(CColdPull{});
  mid.SetBendName("B7");
  Doc().SetPoint(p[1], mid);
  SetCurrent(p[1], FirstPipeAt(p[1]));
  vormshell::RemoveSifMarker(ctx_);
  vormshell::RemoveBend(ctx_);
  vormshell::RemoveColdPull(ctx_);
  Doc().GetPoint(p[1], mid);
  EXPECT_EQ(mid.sif_marker, -1);
  EXPECT_EQ(mid.cold_pull, -1);
  EXPECT_TRUE(mid.bend.empty());
  EXPECT_EQ(GetUndoCount(), 3);
  EXPECT_EQ(rebuilds_, 3);
}

// ---------------------------------------------------------------- renumbering

TEST_F(ShellCommandsTest, RenumberWithoutNozzleShows144) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  SetCurrent(p[0], FirstPipeAt(p[0]));
  vormshell::RenumberBranchesCommand(ctx_);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(144));
  EXPECT_EQ(GetUndoCount(), 0);
}

class RenumberTest : public ShellCommandsTest {
 protected:
  void Nozzle(const std::string& label) {
    TBranchEndLabel l = editops::GetLabelByName(label);
    l.nozzle = Doc().AddNozzle(TNozzle{});
    Doc().Labels().Set(Doc().FindLabel(label), l);
  }
};

TEST_F(RenumberTest, OneNozzleStartsThereWithoutADialog) {
  std::vector<int> p1;
  const int b1 = Branch(1, "A1", "B1", -1, 0.0, 0.0, &p1);
  const int b2 = Branch(1, "", "N1", p1.back());
  Nozzle("N1");
  SetCurrent(p1[0], FirstPipeAt(p1[0]));
  bool asked = false;
  vormshell::Dialogs().first_nozzle = [&](QWidget*, std::string&) { return asked = true; };
  vormshell::RenumberBranchesCommand(ctx_);
  EXPECT_FALSE(asked);
  EXPECT_EQ(LastText(), "Branch renumbering completed successfully.\n\nThe initial nozzle is N1");
  CBranch r1, r2;
  Doc().GetBranch(b1, r1);
  Doc().GetBranch(b2, r2);
  EXPECT_EQ(r2.number, 1);  // the walk starts at the nozzle
  EXPECT_EQ(r1.number, 2);
  EXPECT_EQ(GetLastUndoText(), "renumber branches");
}

TEST_F(RenumberTest, TwoNozzlesAskForTheFirst) {
  std::vector<int> p1;
  Branch(1, "N1", "B1", -1, 0.0, 0.0, &p1);
  Branch(1, "", "N2", p1.back());
  Nozzle("N1");
  Nozzle("N2");
  SetCurrent(p1[0], FirstPipeAt(p1[0]));
  std::string proposed;
  vormshell::Dialogs().first_nozzle = [&](QWidget*, std::string& name) {
    proposed = name;
    name = "N2";
    return true;
  };
  vormshell::RenumberBranchesCommand(ctx_);
  EXPECT_EQ(proposed, "N1");
  EXPECT_EQ(LastText(), "Branch renumbering completed successfully.\n\nThe initial nozzle is N2");
}

TEST_F(RenumberTest, DisjointSystemShows58) {
  std::vector<int> p;
  Branch(1, "N1", "B1", -1, 0.0, 0.0, &p);
  Branch(1, "X1", "Y1", -1, 0.0, 500.0);
  Nozzle("N1");
  SetCurrent(p[0], FirstPipeAt(p[0]));
  vormshell::RenumberBranchesCommand(ctx_);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(58));
  EXPECT_EQ(GetLastUndoText(), "renumber branches");
}

// ---------------------------------------------------------------- substructures

class SubstructureTest : public ShellCommandsTest {
 protected:
  // A1 - B1 - C1 in a current group; X1 a label elsewhere; D1 - E1 outside the group.
  void SetUp() override {
    ShellCommandsTest::SetUp();
    b0_ = Branch(2, "A1", "B1", -1, 0.0, 0.0, &p0_);
    b1_ = Branch(1, "", "C1", p0_.back(), 0.0, 0.0, &p1_);
    Branch(1, "D1", "E1", -1, 0.0, 1000.0, &p2_);
    Label(Point(5000.0, 5000.0), "X1");
    TGroup g;
    g.name = "Pipework";
    g.members = {b0_, b1_};
    Doc().SetCurrentGroup(Doc().AddGroup(g));
    SetCurrent(p0_[1], FirstPipeAt(p0_[1]));
  }
  int b0_ = -1, b1_ = -1;
  std::vector<int> p0_, p1_, p2_;
};

TEST_F(SubstructureTest, CopyAttachesAndNamesPastAnExistingLabel) {
  const int branches = Doc().GetBranchCount();
  vormshell::SubstructureCopyRequest r;
  r.attachments = {{"A1", "E1"}};
  r.prefix = "X";
  ASSERT_TRUE(vormshell::CopySubstructure(ctx_, r));
  EXPECT_EQ(Doc().GetBranchCount(), branches + 2);
  // Visible labels A1, B1, C1: A1 attaches to E1, B1 and C1 are copied as X2 and X3.
  const TBranchEndLabel x2 = editops::GetLabelByName("X2"), x3 = editops::GetLabelByName("X3");
  TVormPoint e1, q2, q3;
  Doc().GetPoint(editops::GetLabelByName("E1").point, e1);
  ASSERT_TRUE(Doc().GetPoint(x2.point, q2));
  ASSERT_TRUE(Doc().GetPoint(x3.point, q3));
  EXPECT_DOUBLE_EQ(q2.x, e1.x + 200.0);
  EXPECT_DOUBLE_EQ(q2.y, e1.y);
  EXPECT_DOUBLE_EQ(q3.x, e1.x + 300.0);
  CBranch c0;
  Doc().GetBranch(branches, c0);
  EXPECT_EQ(c0.start, editops::GetLabelByName("E1").point);
  EXPECT_EQ(c0.end, x2.point);
  EXPECT_EQ(Doc().GetBranchPipeIndices(branches, true).size(), 2u);
  EXPECT_EQ(Doc().CountPipesAtPoint(e1.pipes[0] == -1 ? -1 : editops::GetLabelByName("E1").point), 2);
  const int g = Doc().FindGroup("Fixed substructure 1");
  ASSERT_NE(g, -1);
  EXPECT_EQ(Doc().CurrentGroup(), g);
  EXPECT_EQ(GetLastUndoText(), "copy substructure");
}

TEST_F(SubstructureTest, TransferKeepsNozzlePoints) {
  TBranchEndLabel a1 = editops::GetLabelByName("A1");
  a1.nozzle = Doc().AddNozzle(TNozzle{});
  Doc().Labels().Set(Doc().FindLabel("A1"), a1);
  vormshell::TransferSubstructure(ctx_, 10.0, 0.0, 5.0, false);
  TVormPoint a, c;
  Doc().GetPoint(p0_[0], a);
  Doc().GetPoint(p1_.back(), c);
  EXPECT_DOUBLE_EQ(a.x, 0.0);
  EXPECT_DOUBLE_EQ(c.x, 310.0);
  EXPECT_DOUBLE_EQ(c.z, 5.0);
  TVormPoint d;
  Doc().GetPoint(p2_[0], d);
  EXPECT_DOUBLE_EQ(d.x, 0.0);  // outside the group
  EXPECT_EQ(GetLastUndoText(), "transfer substructure");
}

TEST_F(SubstructureTest, RotateAndMirrorNeedOnePointOfAttachment) {
  // A separate group: no boundary label at all.
  EXPECT_EQ(vormshell::MirrorPivotLabel(ctx_), -1);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(152));
  // Joined to the rest at C1: exactly one boundary label.
  BranchUp(p1_.back(), "F1");
  EXPECT_EQ(vormshell::RotatePivotLabel(ctx_), Doc().FindLabel("C1"));
  // ... and at A1 too: two.
  BranchUp(p0_.front(), "G1");
  scripted_.Clear();
  EXPECT_EQ(vormshell::RotatePivotLabel(ctx_), -1);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(152));
}

TEST_F(SubstructureTest, RotateOfTheWholeSystemAsksForThePivot) {
  Doc().SetCurrentGroup(-1);
  Doc().SetWholeModel(true);
  std::string title;
  vormshell::Dialogs().existing_label = [&](QWidget*, const std::string& t, std::string& name) {
    title = t;
    name = "B1";
    return true;
  };
  EXPECT_EQ(vormshell::RotatePivotLabel(ctx_), Doc().FindLabel("B1"));
  EXPECT_EQ(title, "Rotate About?");
}

TEST_F(SubstructureTest, DeleteBranchesLeavesTwoUndoSteps) {
  scripted_.QueueAnswer(6);
  vormshell::DeleteSubstructureBranches(ctx_);
  EXPECT_EQ(GetUndoCount(), 2);
  EXPECT_EQ(GetLastUndoText(), "delete branch");
  CBranch b;
  EXPECT_FALSE(Doc().GetBranch(b0_, b));
  EXPECT_FALSE(Doc().GetBranch(b1_, b));
  EXPECT_EQ(Doc().CurrentGroup(), -1);
  PopUndo();
  EXPECT_EQ(GetLastUndoText(), "delete substructure branches");
}

TEST_F(SubstructureTest, DeleteBranchesCancelledRecordsNothing) {
  scripted_.QueueAnswer(7);
  vormshell::DeleteSubstructureBranches(ctx_);
  EXPECT_EQ(GetUndoCount(), 0);
  EXPECT_EQ(scripted_.shown().back().instruction, "Delete Group");
}

// ---------------------------------------------------------------- moves and views

TEST_F(ShellCommandsTest, ChangeStepsThroughThePipesOfAJunction) {
  std::vector<int> p1;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p1);
  Branch(1, "", "C1", p1.back());
  BranchUp(p1.back(), "D1");
  TVormPoint j;
  Doc().GetPoint(p1.back(), j);
  SetCurrent(p1.back(), j.pipes[0]);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    vormshell::Change(ctx_);
    seen.push_back(State().pipe);
  }
  EXPECT_EQ(seen, (std::vector<int>{j.pipes[1], j.pipes[2], j.pipes[0], j.pipes[1]}));
  // One pipe: the same pipe.
  SetCurrent(p1.front(), FirstPipeAt(p1.front()));
  const int pipe = State().pipe;
  vormshell::Change(ctx_);
  EXPECT_EQ(State().pipe, pipe);
}

TEST_F(ShellCommandsTest, JumpGoesToTheFarEndAndOnToTheNextPipe) {
  std::vector<int> p;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &p);
  const std::vector<int> pipes = Doc().GetBranchPipeIndices(0, true);
  SetCurrent(p[0], pipes[0]);
  vormshell::Jump(ctx_);
  EXPECT_EQ(State().point, p[1]);
  EXPECT_EQ(State().pipe, pipes[1]);
  // To a free end: its only pipe stays, now at its far end.
  vormshell::Jump(ctx_);
  EXPECT_EQ(State().point, p[2]);
  EXPECT_EQ(State().pipe, pipes[1]);
  // And back: at the middle point the next pipe is taken.
  vormshell::Jump(ctx_);
  EXPECT_EQ(State().point, p[1]);
  EXPECT_EQ(State().pipe, pipes[0]);
}

TEST_F(ShellCommandsTest, JumpFromAnUnlabelledFreeEndIsRefusedWith146) {
  std::vector<int> p;
  Branch(1, "A1", "", -1, 0.0, 0.0, &p);
  SetCurrent(p.back(), FirstPipeAt(p.back()));
  vormshell::JumpCommand(ctx_, true);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(146));
  EXPECT_EQ(State().point, p.back());
}

TEST_F(ShellCommandsTest, JumpDuringVisualDefinitionPicksTheBranch) {
  std::vector<int> p1;
  const int b0 = Branch(2, "A1", "B1", -1, 0.0, 0.0, &p1);
  const int b1 = Branch(1, "", "C1", p1.back());
  SetCurrent(p1[0], FirstPipeAt(p1[0]));
  editops::SetVisualGroupActive(true);
  std::vector<int> picked;
  ctx_.include_group_branch = [&](int b) { picked.push_back(b); };
  vormshell::JumpCommand(ctx_, true);
  EXPECT_EQ(picked, std::vector<int>{b0});
  EXPECT_EQ(State().point, p1.back());  // the next labelled point
  EXPECT_EQ(Doc().GetBranchOfPipe(State().pipe), b1);
}

// Rows of the view direction table by vertical axis, checked against the table written out.
TEST(ViewAlong, TableByVerticalAxis) {
  struct Row {
    int command;
    char axis;
    double rotation, elevation;
  };
  const Row rows[] = {
      {32824, 'X', 0, -90}, {32824, 'Y', 180, 0}, {32824, 'Z', 270, 0},
      {32819, 'X', 0, 90},  {32819, 'Y', 0, 0},    {32819, 'Z', 90, 0},
      {32821, 'X', 270, 0}, {32821, 'Y', 0, -90},  {32821, 'Z', 180, 0},
      {32825, 'X', 180, 0}, {32825, 'Y', 270, 0},  {32825, 'Z', 0, -90},
      {32822, 'X', 0, 0},   {32822, 'Y', 90, 0},   {32822, 'Z', 0, 90},
      {32825, 'Q', 180, 0},
  };
  for (const Row& r : rows) {
    double rotation = -1, elevation = -1;
    ASSERT_TRUE(vormshell::ViewAlongAngles(r.command, std::string(1, r.axis), rotation, elevation));
    EXPECT_EQ(rotation, r.rotation) << r.command << r.axis;
    EXPECT_EQ(elevation, r.elevation) << r.command << r.axis;
  }
  double a, b;
  EXPECT_FALSE(vormshell::ViewAlongAngles(1037, "Y", a, b));
}

TEST_F(ShellCommandsTest, ViewAlongAndUserViewsSetTheCamera) {
  editops::SetVerticalAxis("Y");
  vormshell::ViewAlong(ctx_, 32821);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 0.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), -90.0);
  editops::SetVerticalAxis("Z");
  vormshell::ViewAlong(ctx_, 32825);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), -90.0);

  uilib::UserViewList views;
  uilib::UserView a, b;
  a.name = "A";
  a.SetRotation(10.0);
  a.SetElevation(20.0);
  b.name = "B";
  b.SetRotation(-30.0);
  b.SetElevation(40.0);
  views.Add(a);
  views.Add(b);
  vormshell::ApplyUserView(ctx_, views, 1525);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), -30.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 40.0);
  const int refreshes = refreshes_;
  vormshell::ApplyUserView(ctx_, views, 1530);  // no such entry: nothing
  EXPECT_EQ(refreshes_, refreshes);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), -30.0);
  editops::SetVerticalAxis("Y");
}

// ---------------------------------------------------------------- edit menu

TEST_F(ShellCommandsTest, CodeComplianceWithoutDesignCodeShows145) {
  ASSERT_EQ(editops::GetDesignCode(), 0);
  vormshell::CodeCompliance(ctx_);
  EXPECT_EQ(LastText(), vormshell::MessageCatalogue(145));
}

TEST_F(ShellCommandsTest, RemoveAllSelectionPointsAsksAndUndoBringsThemBack) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  TBranchEndLabel l = editops::GetLabelByName("B1");
  l.selection_point = Doc().AddSelectionPoint(TSelectionPoint{});
  Doc().Labels().Set(Doc().FindLabel("B1"), l);
  scripted_.QueueAnswer(2);
  vormshell::RemoveAllSelectionPoints(ctx_);
  EXPECT_EQ(GetUndoCount(), 0);
  EXPECT_NE(editops::GetLabelByName("B1").selection_point, -1);
  scripted_.QueueAnswer(6);
  vormshell::RemoveAllSelectionPoints(ctx_);
  EXPECT_EQ(editops::GetLabelByName("B1").selection_point, -1);
  vormshell::OnUndo(ctx_);
  EXPECT_NE(editops::GetLabelByName("B1").selection_point, -1);
}

// ---------------------------------------------------------------- troubleshooting

TEST_F(ShellCommandsTest, TroubleshootingRepairsABrokenModelAndUndoRestoresIt) {
  std::vector<int> p;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &p);
  Point(777.0, 777.0);  // a free-floating point
  const auto before = Doc().EncodeJobFile();
  int rebuilt = 0;
  vormshell::TTroubleshootingDlg dlg(nullptr, [&] { ++rebuilt; });
  dlg.Open();
  EXPECT_EQ(dlg.Status(), "Unchecked.");
  EXPECT_FALSE(dlg.RepairEnabled());
  dlg.OnCheck();
  const auto lines = dlg.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Free-floating points found (ERROR)"), lines.end());
  EXPECT_TRUE(dlg.RepairEnabled());
  EXPECT_EQ(dlg.Status(),
            "Data consistency checks have found issues.\nYou are advised to attempt Repair or contact Tarvek Verazizud "
            "Systems");
  dlg.OnRepair();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(GetLastUndoText(), "repair model errors");
  EXPECT_EQ(dlg.Status(), "Data consistency checks complete\nNo issues found.");
  EXPECT_FALSE(dlg.RepairEnabled());
  PopUndo();
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

TEST_F(ShellCommandsTest, InternalDataTablesShowSlotsAndDeletedRows) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  const int gone = Point(9.0);
  Doc().RemovePoint(gone);
  vormshell::TTablesDlg dlg(nullptr);
  dlg.Open();
  EXPECT_EQ(dlg.View()->rowCount(), 0);
  dlg.ShowTable(0);
  ASSERT_EQ(dlg.View()->columnCount(), 10);
  ASSERT_EQ(dlg.View()->rowCount(), 3);
  EXPECT_EQ(dlg.View()->item(1, 1)->text().toStdString(), "100");
  EXPECT_EQ(dlg.View()->item(2, 1)->text().toStdString(), "(Deleted)");
  dlg.ShowTable(2);
  EXPECT_EQ(dlg.View()->item(0, 1)->text().toStdString(), "A1");
  dlg.ShowTable(5);
  ASSERT_EQ(dlg.View()->rowCount(), 5);
  EXPECT_EQ(dlg.View()->item(3, 0)->text().toStdString(), "Branch Start Point");
}

}  // namespace

namespace {

// The frame's command table holds the handlers; commands whose dialog is not built stay out.
TEST(MenuCommands, InstalledInTheCommandTable) {
  vormshell::InstallShellCommands();
  for (int id : {201, 209, 211, 303, 305, 306, 405, 408, 511, 602, 603, 800, 801, 802, 803, 804, 805, 902, 903, 904,
                 905, 1304, 1524, 1548, 32821, 32874, 32880, 32918, 32921})
    EXPECT_NE(vormshell::FindCommand(id), nullptr) << id;
  for (int id : {304, 1549}) EXPECT_EQ(vormshell::FindCommand(id), nullptr) << id;
}

}  // namespace

namespace {

// The frame runs the handlers with its own context.
using FrameCommandsTest = shelltest::FrameFixture;

TEST_F(FrameCommandsTest, AttributesToggleWritesOneThenZero) {
  frame_->RunCommand(32856);
  EXPECT_EQ(vormdoc::CVormReg("Display").GetInt("Attributes", -1), 1);
  frame_->RunCommand(32856);
  EXPECT_EQ(vormdoc::CVormReg("Display").GetInt("Attributes", -1), 0);
}

TEST_F(FrameCommandsTest, ViewAlongThroughTheFrame) {
  editops::SetVerticalAxis("Y");
  frame_->RunCommand(32824);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 180.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 0.0);
}

}  // namespace

namespace {

class FileCommandsTest : public ShellCommandsTest {
 protected:
  talvtest::TempDir dir_{"shellcmd"};
  talvtest::ScopedEnv env_{"TALV_DATA_DIR", dir_.path()};
};

TEST_F(FileCommandsTest, PointForceFileAppliedOrItsErrorShown) {
  Doc().AddLoadcase(CLoadcase("SUS", 1, 0, 0));
  Branch(1, "L1", "L2");
  dir_.write("f.txt", "L1,SUS,1,2,3,4,5,6\n");
  scripted_.QueueFile(dir_.file("f.txt"));
  scripted_.QueueAnswer(201);
  vormshell::ApplyPointForceFileCommand(ctx_);
  EXPECT_EQ(LastText(), "Point force change file applied.");
  EXPECT_EQ(scripted_.shown().back().instruction, "Point Force Change File");
  EXPECT_EQ(rebuilds_, 1);
  dir_.write("g.txt", "L7,SUS,1,2,3,4,5,6\n");
  scripted_.QueueFile(dir_.file("g.txt"));
  vormshell::ApplyPointForceFileCommand(ctx_);
  EXPECT_EQ(LastText(), "Error: L7 is not a branch end label");
  EXPECT_EQ(rebuilds_, 1);
}

TEST_F(FileCommandsTest, ExportThenImportReportsAndWithoutFileFails) {
  vormshell::ImportSubstructureCommand(ctx_);
  EXPECT_EQ(LastText(), "Substructure import failed.\n\nNo exported substructure found.");
  Branch(1, "A1", "B1");
  Doc().SetWholeModel(true);
  vormshell::ExportSubstructureCommand(ctx_);
  EXPECT_EQ(LastText(), "Substructure copied to temporary file.");
  editops::SetLoadcaseMapChooser([](const auto&, const auto&, editops::LoadcaseMap&) { return true; });
  vormshell::ImportSubstructureCommand(ctx_);
  editops::SetLoadcaseMapChooser(nullptr);
  EXPECT_EQ(LastText(),
            "Substructure imported successfully.\n\nPlease check imported loadcase data, definable supports, anchor "
            "displacements, point forces \nand cold pull carefully as these may be affected by differences in "
            "loadcase definitions.");
  EXPECT_EQ(Doc().GetBranchCount(), 2);
  EXPECT_EQ(GetUndoCount(), 0);
}

}  // namespace

namespace {

// Undo keeps the view as the engineer left it: its zoom and pan as well as its orientation.
TEST_F(ShellCommandsTest, UndoKeepsZoomAndPan) {
  std::vector<int> points;
  Branch(2, "A", "B", -1, 0.0, 0.0, &points);
  uilib::Viewport& vp = Doc().GetCamera().viewport;
  vp.SetZoom(3.5);
  vp.SetCentre(120.0, -40.0);
  PushUndo("add pipe");
  BranchUp(points.back(), "C");
  vormshell::OnUndo(ctx_);
  EXPECT_EQ(Doc().GetBranchCount(), 1);
  const uilib::Viewport& after = Doc().GetCamera().viewport;
  EXPECT_DOUBLE_EQ(after.GetZoom(), 3.5);
  EXPECT_DOUBLE_EQ(after.GetCentre().x, 120.0);
  EXPECT_DOUBLE_EQ(after.GetCentre().y, -40.0);
  EXPECT_EQ(rebuilds_, 1);
}

}  // namespace
