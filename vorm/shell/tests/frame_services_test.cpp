// Pipe additions, fitting removal, junction questions and picks: the editing functions with the
// frame's hooks replaced, then the frame's own services, view commands and dialog commands.
#include <gtest/gtest.h>

#include "uilib/help.hpp"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "codedlg/entry_points.hpp"
#include "doc_fixture.hpp"
#include "editops_fixture.hpp"
#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"
#include "frame_fixture.hpp"
#include "fittingdlgs/add_pipe_dlg.hpp"
#include "fittingdlgs/label_window.hpp"
#include "libdlg/fitting_dlg.hpp"
#include "modeldlgs/analysis_params_dlg.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/vorm_dialog.hpp"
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
#include "vormviews/child_view.hpp"
#include "vormviews/gfx_interface.hpp"
#include "vormviews/opengl_view.hpp"
#include "vormviews/view_host.hpp"

namespace {

using namespace vormdoc;

class PipeAdditionTest : public editops_test::EditopsTest {
 protected:
  void SetUp() override {
    uilib::dlgtest::App();
    EditopsTest::SetUp();
    ui_ = std::make_unique<plat::ScopedUiServices>(scripted_);
    hooks_.check_projection_count = [this] { ++checks_; };
    hooks_.bring_into_view = [this](double x, double y, double z) { shown_at_ = {x, y, z}; };
    hooks_.confirm_junction = [this](int kind, int label, const std::array<double, 3>& d) {
      junctions_.push_back({kind, label});
      directions_.push_back(d);
      return accept_;
    };
  }
  void TearDown() override {
    ui_.reset();
    EditopsTest::TearDown();
  }
  TCurrentState State() {
    TCurrentState s;
    Doc().GetCurrentState(s);
    return s;
  }
  void SetCurrent(int point) { Doc().SetCurrentPoint(point, Doc().GetFirstPipeAtPoint(point)); }

  plat::ScriptedUiServices scripted_;
  std::unique_ptr<plat::ScopedUiServices> ui_;
  editops::PipeAdditionHooks hooks_;
  int checks_ = 0;
  bool accept_ = true;
  std::array<double, 3> shown_at_{};
  std::vector<std::pair<int, int>> junctions_;
  std::vector<std::array<double, 3>> directions_;
};

TEST_F(PipeAdditionTest, ToAPointByAVectorAndToALabelClosesTheBranch) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  const int c1 = Point(200.0, 300.0);
  const int label = Label(c1, "C1");
  SetCurrent(p[1]);
  const int open = Doc().GetBranchCount();

  const int first = editops::AddPipeToPoint(200.0, 100.0, 0.0, hooks_);
  EXPECT_EQ(checks_, 1);
  EXPECT_EQ(shown_at_, (std::array<double, 3>{200.0, 100.0, 0.0}));
  TPipe pipe;
  ASSERT_TRUE(Doc().GetPipe(first, pipe));
  EXPECT_EQ(pipe.start, p[1]);
  EXPECT_EQ(pipe.branch, open);
  EXPECT_EQ(State().pipe, first);
  EXPECT_EQ(State().point, pipe.end);
  EXPECT_EQ(State().previous, (std::array<double, 3>{100.0, 0.0, 0.0}));
  EXPECT_EQ(State().current, (std::array<double, 3>{200.0, 100.0, 0.0}));
  EXPECT_EQ(State().near_end, p[1]);

  const int second = editops::AddPipeByVector(0.0, 100.0, 0.0, -1, -1, -1, -1, hooks_);
  EXPECT_EQ(checks_, 2);
  EXPECT_EQ(shown_at_, (std::array<double, 3>{200.0, 200.0, 0.0}));
  ASSERT_TRUE(Doc().GetPipe(second, pipe));
  EXPECT_EQ(pipe.branch, open);

  const int pipes = Doc().GetPipeCount();
  EXPECT_EQ(editops::AddPipeToLabel("C9", hooks_), -1);
  EXPECT_EQ(Doc().GetPipeCount(), pipes);

  const int third = editops::AddPipeToLabel("C1", hooks_);
  ASSERT_NE(third, -1);
  // Asked once, for the label's point where no pipe meets yet, with the pipe seen from there.
  ASSERT_EQ(junctions_.size(), 1u);
  EXPECT_EQ(junctions_[0], std::make_pair(0, label));
  EXPECT_EQ(directions_[0], (std::array<double, 3>{0.0, -100.0, 0.0}));
  CBranch made;
  ASSERT_TRUE(Doc().GetBranch(open, made));
  EXPECT_EQ(made.start, p[1]);
  EXPECT_EQ(made.end, c1);
  for (int k : {first, second, third}) {
    ASSERT_TRUE(Doc().GetPipe(k, pipe));
    EXPECT_EQ(pipe.branch, open) << k;
  }
  EXPECT_EQ(State().point, c1);
  EXPECT_EQ(State().pipe, third);
  EXPECT_EQ(State().branch, open);
}

TEST_F(PipeAdditionTest, ARefusedJunctionAddsNothing) {
  // H joins two branches; the current point is the free end of a pipe drawn from B1.
  std::vector<int> p, q;
  Branch(1, "A1", "H", -1, 0.0, 0.0, &p);
  Branch(1, "", "B1", p[1], 0.0, 0.0, &q);
  SetCurrent(q[1]);
  editops::AddPipeByVector(0.0, 100.0, 0.0, -1, -1, -1, -1, hooks_);
  const auto before = Doc().EncodeJobFile();
  accept_ = false;
  EXPECT_EQ(editops::AddPipeToLabel("H", hooks_), -1);
  ASSERT_EQ(junctions_.size(), 1u);
  EXPECT_EQ(junctions_[0], std::make_pair(2, Doc().FindLabel("H")));
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

TEST_F(PipeAdditionTest, WithoutAHookOnlyAFifthPipeIsRefused) {
  EXPECT_FALSE(editops::AcceptJunctionWithoutDialog(4));
  for (int kind : {0, 1, 2, 3}) EXPECT_TRUE(editops::AcceptJunctionWithoutDialog(kind)) << kind;
}

// Points a-b-c-d along x, one branch from A1 to D1; pipe k runs from point k to point k+1.
class FittingRemovalTest : public PipeAdditionTest {
 protected:
  void SetUp() override {
    PipeAdditionTest::SetUp();
    Branch(3, "A1", "D1", -1, 0.0, 0.0, &pts_);
    for (int k = 0; k < 3; ++k) pipes_.push_back(Doc().GetBranchPipeIndices(0, true)[static_cast<std::size_t>(k)]);
  }
  void Fit(int pipe, int fitting) {
    TPipe p;
    Doc().GetPipe(pipe, p);
    p.fitting = fitting;
    Doc().SetPipe(pipe, p);
  }
  int FittingOf(int pipe) {
    TPipe p;
    return Doc().GetPipe(pipe, p) ? p.fitting : -2;
  }
  bool PointInUse(int point) {
    TVormPoint p;
    return Doc().GetPoint(point, p);
  }
  std::vector<int> pts_, pipes_;
  int asked_ = 0;
};

TEST_F(FittingRemovalTest, AFlangeBetweenPlainPipesGoesAndThePipesJoin) {
  Fit(pipes_[1], 0);
  editops::FittingRemoval how;
  how.remove_adjacent = [this] { return ++asked_, true; };
  // At b (the flanged pipe's start) b stays as the current point and c is joined away; at c it
  // is the other way round, and with the join flag c goes (an end point replaces a start).
  struct Case {
    int at;
    bool join;
    int kept, gone;
  } cases[] = {{1, false, 1, 2}, {2, false, 2, 1}, {2, true, 1, 2}};
  for (const Case& k : cases) {
    Doc().SetCurrentPoint(pts_[static_cast<std::size_t>(k.at)], pipes_[1]);
    how.join_current = k.join;
    int code = -1;
    EXPECT_TRUE(editops::RemoveCurrentFitting(how, code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(GetLastUndoText(), "remove fitting(s)");
    EXPECT_TRUE(PointInUse(pts_[static_cast<std::size_t>(k.kept)])) << k.at << k.join;
    EXPECT_FALSE(PointInUse(pts_[static_cast<std::size_t>(k.gone)])) << k.at << k.join;
    PopUndo();
  }
  EXPECT_EQ(asked_, 0);
}

TEST_F(FittingRemovalTest, AnAdjacentValveIsRemovedOnlyWhenAgreed) {
  Fit(pipes_[0], 0);
  Fit(pipes_[1], 1);
  Doc().SetCurrentPoint(pts_[0], pipes_[0]);
  editops::FittingRemoval how;
  bool agree = false;
  how.remove_adjacent = [&] { return ++asked_, agree; };
  int code = 0;
  EXPECT_TRUE(editops::RemoveCurrentFitting(how, code));
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(FittingOf(pipes_[0]), -1);
  EXPECT_EQ(FittingOf(pipes_[1]), 1);

  PopUndo();
  Doc().SetCurrentPoint(pts_[0], pipes_[0]);
  agree = true;
  EXPECT_TRUE(editops::RemoveCurrentFitting(how, code));
  EXPECT_EQ(asked_, 2);
  EXPECT_NE(FittingOf(pipes_[1]), 1);  // cleared, or joined into its neighbour

  // Not asked: the adjacent fitting stays without a question.
  PopUndo();
  Doc().SetCurrentPoint(pts_[0], pipes_[0]);
  how.ask = false;
  EXPECT_TRUE(editops::RemoveCurrentFitting(how, code));
  EXPECT_EQ(asked_, 2);
  EXPECT_EQ(FittingOf(pipes_[1]), 1);
}

TEST_F(FittingRemovalTest, APipeWithoutFittingsChangesNothing) {
  Doc().SetCurrentPoint(pts_[1], pipes_[1]);
  const auto before = Doc().EncodeJobFile();
  editops::FittingRemoval how;
  how.remove_adjacent = [this] { return ++asked_, true; };
  int code = 0;
  EXPECT_FALSE(editops::RemoveCurrentFitting(how, code));
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(Doc().EncodeJobFile(), before);
}

// The frame over a job built in code.
class FrameServicesTest : public PipeAdditionTest {
 protected:
  void SetUp() override {
    PipeAdditionTest::SetUp();
    vormdoc::CVormReg("ModelNotes").SetInt("ShowOnLoad", 0);
    frame_ = std::make_unique<vormshell::CMainFrame>(std::filesystem::path(LIBFILES_SHARE_DIR));
  }
  void TearDown() override {
    frame_.reset();
    PipeAdditionTest::TearDown();
  }
  // The job built so far becomes the frame's document.
  TDoc& HandOver() {
    frame_->ReplaceDocument(std::move(host_.doc));
    host_.doc = std::make_unique<TDoc>(vormtest::NewDoc());
    return frame_->Document();
  }
  // The title of the modal dialog the command opens; `seen` runs while it is open, then the
  // dialog is cancelled.
  template <class Run>
  std::string CancelledDialog(Run run, std::function<void()> seen = {}) {
    std::string title;
    QTimer::singleShot(0, [&title, seen] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        title = w->windowTitle().toStdString();
        if (seen) seen();
        w->close();
      }
    });
    run();
    return title;
  }
  std::unique_ptr<vormshell::CMainFrame> frame_;
};

TEST_F(FrameServicesTest, JunctionsAskTheTeeDialogAndAFifthPipeIsRefused) {
  std::vector<int> p;
  Branch(1, "A1", "H", -1, 0.0, 0.0, &p);
  HandOver();
  EXPECT_FALSE(frame_->ConfirmJunction(4, -1, {1.0, 0.0, 0.0}));
  EXPECT_EQ(scripted_.shown().back().text, vormshell::MessageCatalogue(74));
  const std::size_t boxes = scripted_.shown().size();
  for (int kind : {0, 1, 5}) EXPECT_TRUE(frame_->ConfirmJunction(kind, -1, {1.0, 0.0, 0.0})) << kind;
  EXPECT_EQ(scripted_.shown().size(), boxes);
  bool accepted = true;
  const std::string title = CancelledDialog([&] { accepted = frame_->ConfirmJunction(2, 1, {0.0, 1.0, 0.0}); });
  EXPECT_EQ(title, "Additional Tee Data: H");
  EXPECT_FALSE(accepted);
}

TEST_F(FrameServicesTest, RemoveFittingAsksAboutTheAdjacentFittings) {
  std::vector<int> p;
  Branch(2, "A1", "C1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  for (int k = 0; k < 2; ++k) {
    TPipe q;
    job.GetPipe(k, q);
    q.fitting = k;
    job.SetPipe(k, q);
  }
  job.SetCurrentPoint(p[0], 0);
  scripted_.QueueAnswer(6);
  frame_->RunCommand(510);
  ASSERT_FALSE(scripted_.shown().empty());
  EXPECT_EQ(scripted_.shown().back().text,
            "This fitting has been removed but it has adjacent fittings. Remove them as well ?");
  EXPECT_EQ(scripted_.shown().back().caption, "Fitting removed");
  for (int k = 0; k < job.GetPipeCount(); ++k) {
    TPipe q;
    if (job.GetPipe(k, q)) {
      EXPECT_EQ(q.fitting, -1) << k;
    }
  }
  EXPECT_EQ(GetLastUndoText(), "remove fitting(s)");
}

TEST_F(FrameServicesTest, PicksDuringVisualDefinitionToggleBranchesAndRanges) {
  std::vector<int> p, q;
  const int b1 = Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  const int b2 = Branch(1, "", "C1", p[1], 0.0, 0.0, &q);
  TDoc& job = HandOver();
  editops::SetVisualGroupActive(true);
  auto& picked = editops::VisualGroupRecord().record.members;
  job.SetCurrentPoint(p[0], job.GetFirstPipeAtPoint(p[0]));
  frame_->HandleViewPick(false);
  EXPECT_EQ(picked, std::vector<int>{b1});
  EXPECT_EQ(frame_->LastPickedLabel(), job.FindLabel("A1"));
  frame_->HandleViewPick(false);
  EXPECT_TRUE(picked.empty());
  frame_->HandleViewPick(false);
  // A1 to C1 with the modifier: B2 joins; the same range again takes both out.
  job.SetCurrentPoint(q[1], job.GetFirstPipeAtPoint(q[1]));
  frame_->HandleViewPick(true);
  EXPECT_EQ(picked, (std::vector<int>{b1, b2}));
  frame_->HandleViewPick(true);
  EXPECT_TRUE(picked.empty());
  EXPECT_FALSE(frame_->ExcludeGroupBranch(b1));
  editops::SetVisualGroupActive(false);
  EXPECT_FALSE(frame_->IncludeGroupBranch(b1));
}

// The camera's commands and a plain pick draw the 3D view again from its display lists, which
// hold the model in its own coordinates: compiling them again takes many seconds for a large job
// on a software renderer. A pick that defines a visual group changes the branches' colours in
// the lists, so it rebuilds them.
TEST_F(FrameServicesTest, CameraCommandsAndPlainPicksKeepTheThreeDimensionalViewsLists) {
  std::vector<int> p;
  Branch(2, "A1", "B1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  frame_->SwitchView(true);
  auto* view = dynamic_cast<vormviews::COpenGLView*>(frame_->CurrentView());
  ASSERT_NE(view, nullptr);
  for (int command : {32800, 32801, 32802, 32803, 1037, 1006, 51688}) {
    view->listsDirty = false;
    frame_->RunCommand(command);
    EXPECT_FALSE(view->listsDirty) << command;
  }
  // The turn itself is made: 5 degrees to the left from the isometric view.
  frame_->RunCommand(1037);
  const double rotation = uilib::ViewCamera().orientation.GetRotation();
  frame_->RunCommand(32801);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), rotation - 5.0);

  view->listsDirty = false;
  const int pipe = job.GetFirstPipeAtPoint(p[2]);
  ASSERT_TRUE(vormviews::GetGfxInterface().SelectHit(pipe, p[2], false));
  TCurrentState state;
  job.GetCurrentState(state);
  EXPECT_EQ(state.point, p[2]);
  EXPECT_FALSE(view->listsDirty);

  editops::SetVisualGroupActive(true);
  ASSERT_TRUE(vormviews::GetGfxInterface().SelectHit(job.GetFirstPipeAtPoint(p[0]), p[0], false));
  EXPECT_TRUE(view->listsDirty);
  editops::SetVisualGroupActive(false);
}

TEST_F(FrameServicesTest, TwoPicksWithTheModifierShowThePointToPointVector) {
  std::vector<int> p;
  Branch(2, "A1", "C1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  job.SetCurrentPoint(p[0], job.GetFirstPipeAtPoint(p[0]));
  frame_->HandleViewPick(false);
  EXPECT_EQ(frame_->OffsetFirstPoint(), p[0]);
  job.SetCurrentPoint(p[2], job.GetFirstPipeAtPoint(p[2]));
  bool marked = false;
  const std::string title = CancelledDialog([&] { frame_->HandleViewPick(true); },
                                            [&] { marked = frame_->CentreLineView()->vectorShown; });
  EXPECT_EQ(title, "Point To Point Vector");
  EXPECT_TRUE(marked);
  EXPECT_FALSE(frame_->CentreLineView()->vectorShown);
  EXPECT_EQ(frame_->OffsetFirstPoint(), p[0]);
}

TEST_F(FrameServicesTest, ThePipeServicesOfTheDialogsAreTheFramesAndAreResetWithIt) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  job.SetCurrentPoint(p[1], job.GetFirstPipeAtPoint(p[1]));
  const int pipe = modeldlgs::Frame().add_pipe_by_vector(0.0, 50.0, 0.0, -1, -1, -1, -1);
  TCurrentState s;
  job.GetCurrentState(s);
  EXPECT_EQ(s.pipe, pipe);
  EXPECT_EQ(s.current, (std::array<double, 3>{100.0, 50.0, 0.0}));
  frame_.reset();
  EXPECT_FALSE(modeldlgs::Frame().confirm_junction(4, -1, {0.0, 0.0, 0.0}));
  EXPECT_TRUE(modeldlgs::Frame().confirm_junction(2, -1, {0.0, 0.0, 0.0}));
}

TEST_F(FrameServicesTest, AGroupChangeRecordsDisjointnessAndClosesTheAddPipeWindow) {
  const int b1 = Branch(1, "A1", "B1");
  const int b2 = Branch(1, "C1", "D1", -1, 0.0, 500.0);
  TDoc& job = HandOver();
  TGroup apart("APART"), one("ONE");
  apart.members = {b1, b2};
  one.members = {b1};
  const int g_apart = job.AddGroup(apart), g_one = job.AddGroup(one);
  frame_->RunCommand(501);
  ASSERT_NE(fittingdlgs::AddPipeSlot(), nullptr);

  job.SetCurrentGroup(g_apart);
  frame_->OnGroupChanged();
  EXPECT_TRUE(frame_->IsGroupDisjoint());
  EXPECT_TRUE(frame_->Snapshot(801).disjoint);
  EXPECT_EQ(fittingdlgs::AddPipeSlot(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A connected group, and then no fixed group at all, are not disjoint.
  job.SetCurrentGroup(g_one);
  frame_->OnGroupChanged();
  EXPECT_FALSE(frame_->IsGroupDisjoint());
  job.SetCurrentGroup(g_apart);
  frame_->OnGroupChanged();
  ASSERT_TRUE(frame_->IsGroupDisjoint());
  job.SetCurrentGroup(-1);
  frame_->OnGroupChanged();
  EXPECT_FALSE(frame_->IsGroupDisjoint());
}

TEST_F(FrameServicesTest, EditingComplianceDataRunsTheCodeComplianceCommand) {
  // Without a design code, command 211 tells so (message 145); the service does the same.
  HandOver();
  const std::size_t before = scripted_.shown().size();
  frame_->EditComplianceData();
  ASSERT_EQ(scripted_.shown().size(), before + 1);
  EXPECT_EQ(scripted_.shown().back().text, vormshell::MessageCatalogue(145));
}

TEST_F(FrameServicesTest, TheSeventeenthPipeDrawnFromALabelWarns) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  job.SetCurrentPoint(p[1], job.GetFirstPipeAtPoint(p[1]));
  const std::size_t before = scripted_.shown().size();
  // The new branch's pipes carry the index of the branch slot still to come: 16 give no warning.
  for (int k = 0; k < 16; ++k) frame_->AddPipeByVector(0.0, 10.0, 0.0, -1, -1, -1, -1);
  EXPECT_EQ(scripted_.shown().size(), before);
  frame_->AddPipeToPoint(100.0, 200.0, 0.0);
  ASSERT_EQ(scripted_.shown().size(), before + 1);
  EXPECT_EQ(scripted_.shown().back().instruction, "WARNING");
  EXPECT_EQ(scripted_.shown().back().text,
            "TALV allows a maximum of 20 projections per branch.\n This branch has 17 pipes, and generating analysis "
            "data may split some of these.\nYou may wish to add a branch end label.");
  // The pipe is added anyway.
  TCurrentState s;
  job.GetCurrentState(s);
  EXPECT_EQ(s.current, (std::array<double, 3>{100.0, 200.0, 0.0}));
}

TEST_F(FrameServicesTest, AnUnlabelledEndOrADisabledLabelWrapWindowKeepsTheCurrentPoint) {
  std::vector<int> p;
  Branch(1, "A1", "B1", -1, 0.0, 0.0, &p);
  TDoc& job = HandOver();
  job.SetCurrentPoint(p[1], job.GetFirstPipeAtPoint(p[1]));
  frame_->AddPipeByVector(0.0, 10.0, 0.0, -1, -1, -1, -1);
  EXPECT_FALSE(frame_->MayLeaveCurrentPoint());
  EXPECT_EQ(scripted_.shown().back().text, vormshell::MessageCatalogue(146));
  EXPECT_EQ(scripted_.shown().back().instruction, "VORM");

  job.SetCurrentPoint(p[1], job.GetFirstPipeAtPoint(p[1]));
  EXPECT_TRUE(frame_->MayLeaveCurrentPoint());
  frame_->RunCommand(401);
  QWidget* window = modeldlgs::ModelessWindow(fittingdlgs::LabelWindowSlot());
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(frame_->MayLeaveCurrentPoint());
  window->setEnabled(false);
  const std::size_t boxes = scripted_.shown().size();
  EXPECT_FALSE(frame_->MayLeaveCurrentPoint());
  EXPECT_FALSE(vormviews::GetViewHost()->MayChangeCurrentPosition());
  EXPECT_EQ(scripted_.shown().size(), boxes);
  window->setEnabled(true);
  EXPECT_TRUE(frame_->MayLeaveCurrentPoint());
  delete window;
  EXPECT_EQ(fittingdlgs::LabelWindowSlot(), nullptr);
}

TEST_F(FrameServicesTest, TheRigidPartsLibraryIsTheUsersAlone) {
  libdlg::CRigidLibDlg dlg(frame_.get());
  EXPECT_EQ(dlg.GetUserLibraryFile(), "usrrig.dat");
  EXPECT_EQ(dlg.GetSystemLibraryFile(), "");
  EXPECT_EQ(dlg.GetKindLetter(), "R");
  EXPECT_EQ(dlg.GetKindName(), "Rigids");
}

TEST_F(FrameServicesTest, AnalysisParametersOkRenamesTheJob) {
  HandOver();
  QTimer::singleShot(0, [] {
    auto* dlg = dynamic_cast<modeldlgs::TAnalysisParamsDlg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    using D = modeldlgs::TAnalysisParamsDlg;
    dlg->SetText(D::kModelName, "NEWNAME");
    dlg->SetText(D::kCalculationId, "CALC1");
    dlg->Combo(D::kDesignCode)->setCurrentIndex(2);
    dlg->OnDesignCodeChange();
    dlg->SetChecked(D::kStatics, true);
    dlg->Combo(D::kOutputUnits)->setCurrentIndex(1);
    dlg->SetText(D::kPoisson, "0.3");
    dlg->SendCommand(uilib::kIdOk);
    if (dlg->isVisible()) dlg->close();  // refused: the test fails below, without hanging
  });
  frame_->RunCommand(206);
  EXPECT_EQ(frame_->JobName(), "NEWNAME");
  EXPECT_EQ(GetLastUndoText(), "edit analysis parameters");
}

TEST_F(FrameServicesTest, HelpContentsOpensTheContentsTopicOfTheEditorsHelp) {
  std::string opened;
  uilib::SetHelpViewer([&](QWidget*, const std::string& page) { opened = page; });
  frame_->RunCommand(1301);
  uilib::SetHelpViewer(nullptr);
  const std::string tail = "vorm/html/contents.htm";
  ASSERT_GE(opened.size(), tail.size()) << "no page opened";
  EXPECT_EQ(opened.substr(opened.size() - tail.size()), tail);
}

}  // namespace

namespace {

// The frame alone, with its own new document.
using FrameDialogCommandsTest = shelltest::FrameFixture;

TEST_F(FrameDialogCommandsTest, ANewDocumentHoldsTheDefaultDataUnmodified) {
  TCurrentState s;
  frame_->Document().GetCurrentState(s);
  CBranchData b;
  CPipeData p;
  EXPECT_TRUE(frame_->Document().GetBranchData(s.branch_data, b));
  EXPECT_TRUE(frame_->Document().GetPipeData(s.pipe_data, p));
  EXPECT_FALSE(frame_->Document().IsModified());
}

TEST_F(FrameDialogCommandsTest, TheViewAnswersZoomByDraggingAndThePans) {
  vormviews::CChildView* view = frame_->CentreLineView();
  ASSERT_FALSE(view->IsZoomByDragging());
  frame_->RunCommand(1003);
  EXPECT_TRUE(view->IsZoomByDragging());
  frame_->RunCommand(1003);
  EXPECT_FALSE(view->IsZoomByDragging());
  // Each pan puts the view centre on the model point ten pixels from the window centre.
  const double scale = uilib::ViewCamera().viewport.GetScale();
  ASSERT_GT(scale, 0.0);
  const uilib::Vector3D start = uilib::ViewCamera().viewport.GetCentre();
  frame_->RunCommand(32851);
  const uilib::Vector3D right = uilib::ViewCamera().viewport.GetCentre();
  EXPECT_NE(right.x, start.x);
  EXPECT_DOUBLE_EQ(right.y, start.y);
  frame_->RunCommand(32850);
  EXPECT_NEAR(uilib::ViewCamera().viewport.GetCentre().x, start.x, 1e-9);
  frame_->RunCommand(32852);
  const uilib::Vector3D up = uilib::ViewCamera().viewport.GetCentre();
  EXPECT_NE(up.y, start.y);
  frame_->RunCommand(32853);
  EXPECT_NEAR(uilib::ViewCamera().viewport.GetCentre().y, start.y, 1e-9);
}

TEST_F(FrameDialogCommandsTest, LoadcaseAndModelDialogCommandsHaveHandlers) {
  for (int id : {206, 207, 208, 301, 510, 700, 701, 702, 32834, 32876, 32878, 1301, 1003, 32850, 32851, 32852,
                 32853})
    EXPECT_TRUE(vormshell::FindCommand(id) || vormshell::FindViewCommand(id) ||
                modeldlgs::FindModelDialogEntry(id))
        << id;
}

// Loadcase > Data is a window of its own with OK and Cancel (modal), not a modeless one.
TEST_F(FrameDialogCommandsTest, LoadcaseDataIsAWindowWithOkAndCancel) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = d->TemplateId() == 284;
    d->EndDialog(uilib::kIdCancel);
  });
  frame_->RunCommand(702);
  EXPECT_TRUE(seen);
  EXPECT_EQ(codedlg::LoadcaseDataSlot(), nullptr);
}

TEST_F(FrameDialogCommandsTest, ViewingDirectionRowsTurnTheCamera) {
  editops::SetVerticalAxis("Y");
  uilib::ViewDirectionActions* actions = frame_->ViewActions();
  ASSERT_NE(actions, nullptr);
  actions->ViewAlong(4);  // -Y: looking up the vertical axis
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 0.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 90.0);
  actions->ViewAlong(3);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), -90.0);
  actions->ApplyUserView(30.0, 20.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetRotation(), 30.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().orientation.GetElevation(), 20.0);
  editops::SetVerticalAxis("Z");
  double rotation = 0.0, elevation = 0.0;
  ASSERT_TRUE(vormshell::ViewDirectionAngles(4, "Z", rotation, elevation));
  EXPECT_EQ(std::make_pair(rotation, elevation), std::make_pair(0.0, 0.0));
  ASSERT_TRUE(vormshell::ViewDirectionAngles(4, "X", rotation, elevation));
  EXPECT_EQ(std::make_pair(rotation, elevation), std::make_pair(90.0, 0.0));
  EXPECT_FALSE(vormshell::ViewDirectionAngles(7, "Y", rotation, elevation));
  editops::SetVerticalAxis("Y");
}

}  // namespace
