// The Add Pipe window on a job built in code: one pipe of 1000 mm along +x from point 0 to 1.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fitting_dlg_fixture.hpp"
#include "fittingdlgs/add_pipe_dlg.hpp"
#include "editops/pipe_addition.hpp"
#include "fittingdlgs/entry_points.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "uiwidgets/tree_ctrl.hpp"
#include "vormdoc/job_file.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/label_dialogs.hpp"
#include "uiwidgets/controls.hpp"
#include "vormdoc/undo.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class AddPipe : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    p0 = Point(0);
    p1 = Point(1000);
    a = Pipe(p0, p1, 0);
    Doc().AddBranch(CBranch{});
    SetCurrent(p1, a);
    ClearUndoList();
    AddPipeFrameHooks().post_command = [this](int c) { posted.push_back(c); };
  }
  void TearDown() override {
    AddPipeFrameHooks() = {};
    DialogTest::TearDown();
  }
  TCurrentState State() {
    TCurrentState s;
    Doc().GetCurrentState(s);
    return s;
  }
  TVormPoint Current() {
    TVormPoint p;
    Doc().GetPoint(State().point, p);
    return p;
  }
  int FlangeKey() {
    TFittingKey k;
    k.code = "FL";
    k.kind = "F";
    return Doc().AddFittingKey(k);
  }
  // The job as its file holds it.
  std::string SavedBytes() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("addpipe_" + std::to_string(::getpid()) + ".VWB");
    EXPECT_TRUE(SaveJobFile(Doc(), path.string(), false));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
  }
  int p0 = -1, p1 = -1, a = -1;
  std::vector<int> posted;
};

// The tee dialog of the junction the new pipe makes: "No marker", then OK.
void AcceptTeeDialog() {
  WhenModal(234, [](uilib::CTableDialog& d) {
    auto* tee = dynamic_cast<CTeeDlg*>(&d);
    ASSERT_NE(tee, nullptr);
    uilib::CTreeCtrl* tree = tee->Tree(CTeeDlg::kTypes);
    for (auto* item : tree->Children())
      if (tree->GetItemText(item) == "No marker") tree->SelectItem(item);
    d.SendCommand(uilib::kIdOk);
  });
}

TEST_F(AddPipe, EmptyEditsAreRefusedWithAWordAndOnlyYRunsAlongY) {
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Add Pipe");
  EXPECT_FALSE(dlg.IsShown(TAddPipeDlg::kBackOfFlange));
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kRelative), "Relative");
  EXPECT_TRUE(dlg.IsChecked(TAddPipeDlg::kRelative));
  // All three empty: nothing added, and the window says why.
  dlg.SendCommand(TAddPipeDlg::kAdd);
  EXPECT_EQ(Doc().GetPipeCount(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"X, Y and Z (mm) are all empty: type the pipe's run along one or more of them."}));
  EXPECT_EQ(GetUndoCount(), 0);
  dlg.SendCommand(TAddPipeDlg::kAbsolute);
  for (int id : {TAddPipeDlg::kX, TAddPipeDlg::kY, TAddPipeDlg::kZ}) dlg.SetText(id, "");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  EXPECT_EQ(Shown().back(), "X, Y and Z (mm) are all empty: type the co-ordinates of the pipe's end.");
  EXPECT_EQ(Doc().GetPipeCount(), 1);
  dlg.SendCommand(TAddPipeDlg::kRelative);
  dlg.SetText(TAddPipeDlg::kY, "300");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  ASSERT_EQ(Doc().GetPipeCount(), 2);
  EXPECT_EQ(Current().x, 1000.0);
  EXPECT_EQ(Current().y, 300.0);
  EXPECT_EQ(Current().z, 0.0);
  EXPECT_EQ(GetLastUndoText(), "add pipe");
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kY), "");
}

TEST_F(AddPipe, AbsoluteModeShowsTheCurrentPointAndAddsToTheCoordinates) {
  // The pipe goes to the point through the frame's addition to a point.
  struct Restore {
    ~Restore() { modeldlgs::ResetFrameServices(); }
  } restore;
  std::vector<std::array<double, 3>> to_point;
  modeldlgs::Frame().add_pipe_to_point = [&](double x, double y, double z) {
    to_point.push_back({x, y, z});
    return editops::AddPipeToPoint(x, y, z);
  };
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SendCommand(TAddPipeDlg::kAbsolute);
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kX), "1000");
  dlg.SetText(TAddPipeDlg::kZ, "250");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  EXPECT_EQ(Current().x, 1000.0);
  EXPECT_EQ(Current().z, 250.0);
  EXPECT_EQ(to_point, (std::vector<std::array<double, 3>>{{1000.0, 0.0, 250.0}}));
}

TEST_F(AddPipe, FromTheBackOfALoneFlange) {
  // The end pipe of 100 mm from 1000 to 1100 carries a flange; the current point is its end.
  const int p2 = Point(1100);
  TPipe f(p1, p2);
  f.fitting = FlangeKey();
  const int fp = Doc().AddPipe(f);
  SetCurrent(p2, fp);
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Add Pipe From Flange");
  EXPECT_TRUE(dlg.IsChecked(TAddPipeDlg::kBackOfFlange));
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kBackOfFlange), "Relative (from back of flange)");
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kRelative), "Relative (from face of flange)");
  dlg.SetText(TAddPipeDlg::kZ, "500");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  // From the flange pipe's far end (1000, 0, 0), not from the current point.
  EXPECT_EQ(Current().x, 1000.0);
  EXPECT_EQ(Current().z, 500.0);
}

TEST_F(AddPipe, AFlangeFollowedByAValveReadsFaceAndEnd) {
  TPipe p;
  Doc().GetPipe(a, p);
  p.fitting = FlangeKey();
  Doc().SetPipe(a, p);
  const int before = Point(-100);
  TPipe v(before, p0);
  TFittingKey k;
  k.kind = "V";
  v.fitting = Doc().AddFittingKey(k);
  Doc().AddPipe(v);
  SetCurrent(p1, a);
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kBackOfFlange), "Relative (from face of flange)");
  EXPECT_EQ(dlg.GetText(TAddPipeDlg::kRelative), "Relative (from end of flange)");
}

TEST_F(AddPipe, AFifthPipeIsRefusedAndCancelInTheTeeDialogAddsNothing) {
  for (double y : {500.0, -500.0}) Pipe(p1, Point(1000, y), 0);
  Label(p1, "T1");
  const int data_before = State().pipe_data;
  {
    TAddPipeDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    WhenModal(234, [](uilib::CTableDialog& d) { d.SendCommand(uilib::kIdCancel); });
    dlg.SetText(TAddPipeDlg::kZ, "300");
    dlg.SendCommand(TAddPipeDlg::kAdd);
    EXPECT_EQ(Doc().GetPipeCount(), 3);
    EXPECT_EQ(GetUndoCount(), 0);
    EXPECT_EQ(State().pipe_data, data_before);
  }
  Pipe(p1, Point(1000, 0, -500), 0);
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  dlg.SetText(TAddPipeDlg::kZ, "300");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(74)}));
  EXPECT_EQ(Doc().GetPipeCount(), 4);
  EXPECT_EQ(GetUndoCount(), 0);
}

// A pipe of no length is refused by its fields' names before the tee dialog opens, in every mode.
TEST_F(AddPipe, APipeOfNoLengthIsRefusedNamingItsFields) {
  Pipe(p1, Point(2000), 0);
  Label(p1, "T1");  // two pipes meet: a pipe of length would open the tee dialog
  const std::string before = SavedBytes();
  const std::string relative =
      "The pipe's length must be greater than zero: X, Y and Z (mm) cannot all be 0.";
  const std::string on_point =
      "The pipe's length must be greater than zero: X, Y and Z (mm) put its end on the current point.";
  struct Case {
    int mode;
    const char* x;
    const char* y;
    const char* z;
    const std::string& refusal;
  };
  const Case cases[] = {
      {TAddPipeDlg::kRelative, "0", "0", "0", relative},      // typed zeros
      {TAddPipeDlg::kRelative, "0", "", "", relative},        // Y and Z left empty
      {TAddPipeDlg::kRelative, "", "0.00001", "", relative},  // below the model check's measure
      {TAddPipeDlg::kAbsolute, "1000", "0", "0", on_point},   // the current point's co-ordinates
  };
  for (const Case& c : cases) {
    const std::size_t shown = Shown().size();
    TAddPipeDlg dlg(nullptr);
    dt::ShowDialog(dlg);
    dlg.SendCommand(c.mode);
    dlg.SetText(TAddPipeDlg::kX, c.x);
    dlg.SetText(TAddPipeDlg::kY, c.y);
    dlg.SetText(TAddPipeDlg::kZ, c.z);
    dlg.SendCommand(TAddPipeDlg::kAdd);  // no tee dialog opens: nothing would answer it
    ASSERT_EQ(Shown().size(), shown + 1) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(Shown().back(), c.refusal);
    EXPECT_EQ(Doc().GetPipeCount(), 2);
    EXPECT_EQ(GetUndoCount(), 0);
  }
  EXPECT_EQ(SavedBytes(), before);
  // The editing function refuses it on any other road too.
  EXPECT_EQ(editops::AddPipeByVector(0, 0, 0, -1, -1, -1, -1), -1);
  EXPECT_EQ(editops::AddPipeToPoint(1000, 0, 0), -1);
  EXPECT_EQ(SavedBytes(), before);
}

// The pipe and the tee it makes at a branch's middle label are one step: one Undo leaves the job
// as it was, byte for byte.
TEST_F(AddPipe, APipeWithTheTeeItMakesIsOneUndoStep) {
  Pipe(p1, Point(2000), 0);
  const int t1 = Label(p1, "T1");
  const std::string before = SavedBytes();
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  AcceptTeeDialog();
  dlg.SetText(TAddPipeDlg::kZ, "300");
  dlg.SendCommand(TAddPipeDlg::kAdd);
  ASSERT_EQ(Doc().GetPipeCount(), 3);
  TBranchEndLabel l;
  ASSERT_TRUE(Doc().GetLabel(t1, l));
  EXPECT_NE(l.tee, -1);
  EXPECT_EQ(GetUndoCount(), 1);
  EXPECT_EQ(GetLastUndoText(), "add pipe");
  PopUndo();
  EXPECT_EQ(GetUndoCount(), 0);
  ASSERT_TRUE(Doc().GetLabel(t1, l));
  EXPECT_EQ(l.tee, -1);
  EXPECT_EQ(SavedBytes(), before);
}

TEST_F(AddPipe, OneWindowPerSlotAndTheKeysReachTheFrame) {
  RunAddPipe(nullptr);
  modeldlgs::CModeless* first = AddPipeSlot();
  ASSERT_NE(first, nullptr);
  RunAddPipe(nullptr);
  EXPECT_EQ(AddPipeSlot(), first);
  auto* dlg = dynamic_cast<TAddPipeDlg*>(first);
  ASSERT_NE(dlg, nullptr);
  QTest::keyClick(dlg->Control(TAddPipeDlg::kX), Qt::Key_J);
  QTest::keyClick(dlg->Control(TAddPipeDlg::kX), Qt::Key_L);
  // A key that the edit leaves goes on to the window, past the same filter: one command still.
  QTest::keyClick(dlg->Control(TAddPipeDlg::kX), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(posted, (std::vector<int>{904, 400, 400}));
  EXPECT_EQ(dlg->GetText(TAddPipeDlg::kX), "");  // commands, not letters of the coordinate
  // Y typed in the X edit moves to the Y edit.
  dlg->Control(TAddPipeDlg::kX)->setFocus();
  QTest::keyClick(dlg->Control(TAddPipeDlg::kX), Qt::Key_Y);
  QApplication::processEvents();
  EXPECT_TRUE(dlg->Control(TAddPipeDlg::kY)->hasFocus() || QApplication::focusWidget() == nullptr);
  dlg->SendCommand(uilib::kIdCancel);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(AddPipeSlot(), nullptr);
}

TEST_F(AddPipe, ToALabel) {
  const int p2 = Point(0, 800);
  Label(p2, "A2");
  Label(p1, "A1");
  TAddPipeDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  WhenModal(41, [](uilib::CTableDialog& d) {
    d.SetText(modeldlgs::TExistingLabelDlg::kList, "A1");
    d.SendCommand(uilib::kIdOk);
  });
  dlg.OnAddToLabel();
  WhenModal(41, [](uilib::CTableDialog& d) {
    d.SetText(modeldlgs::TExistingLabelDlg::kList, "A2");
    d.SendCommand(uilib::kIdOk);
  });
  dlg.OnAddToLabel();
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(72)}));
  ASSERT_EQ(Doc().GetPipeCount(), 2);
  EXPECT_EQ(State().point, p2);
  EXPECT_EQ(GetLastUndoText(), "add pipe to label");
}

}  // namespace
