// The label window on jobs built in code: a branch of two pipes along x (points 0, 1, 2) with a
// junction at point 1, and a lone labelled point without pipes.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "fitting_dlg_fixture.hpp"
#include "fittingdlgs/entry_points.hpp"
#include "fittingdlgs/label_window.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "vormdoc/undo.hpp"
#include "vormviews/addable_item.hpp"

using namespace fittingdlgs;
using namespace fittingdlgs_test;

namespace {

class LabelWindow : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    p0 = Point(0);
    p1 = Point(1000);
    p2 = Point(2000);
    Pipe(p0, p1, 0);
    Pipe(p1, p2, 0);
    Pipe(p1, Point(1000, 500), 0);
    lone = Point(0, 0, 3000);
    l2 = Label(p2, "B2");
    l1 = Label(p1, "J1");
    Label(lone, "N1");
  }
  std::vector<std::string> Lines(CLabelDlg& page, int id) { return page.ItemOf(id)->Lines(); }
  std::vector<int> Commands(CLabelDlg& page, int id) {
    std::vector<int> c;
    for (const auto& k : page.ItemOf(id)->Commands()) c.push_back(k.commandId);
    return c;
  }
  TBranchEndLabel LabelRecord(int i) {
    TBranchEndLabel l;
    Doc().GetLabel(i, l);
    return l;
  }
  int p0 = -1, p1 = -1, p2 = -1, lone = -1, l1 = -1, l2 = -1;
};

TEST_F(LabelWindow, AnUnconnectedPointOffersOnlyTheNozzle) {
  SetCurrent(lone, -1);
  CWrapLabelDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  CLabelDlg& page = dlg.LabelPage();
  EXPECT_EQ(page.GetText(CLabelDlg::kName), "N1");
  EXPECT_EQ(Commands(page, CLabelDlg::kNozzle), (std::vector<int>{CLabelDlg::kAdd}));
  for (int id : {CLabelDlg::kDisplacement, CLabelDlg::kSupport, CLabelDlg::kTee, CLabelDlg::kPointForce,
                 CLabelDlg::kFreeEnd, CLabelDlg::kSelectionPoint})
    EXPECT_EQ(Lines(page, id), (std::vector<std::string>{"Unavailable"})) << id;
  TCurrentState s;
  Doc().GetCurrentState(s);
  page.OnItemCommand(CLabelDlg::kNozzle, CLabelDlg::kAdd);
  EXPECT_NE(LabelRecord(2).nozzle, -1);
  EXPECT_EQ(GetLastUndoText(), "add nozzle");
  EXPECT_EQ(Commands(page, CLabelDlg::kNozzle), (std::vector<int>{CLabelDlg::kEdit, CLabelDlg::kDelete}));
  EXPECT_EQ(Commands(page, CLabelDlg::kDisplacement), (std::vector<int>{CLabelDlg::kAdd}));
}

TEST_F(LabelWindow, TeeTextsAndDeletingASupportClearsTheDisplacement) {
  CTee tee;
  tee.type = "T8";
  CSupport anchor;
  anchor.type = 3;
  TBranchEndLabel l = LabelRecord(l1);
  l.tee = Doc().AddTee(tee);
  l.support = Doc().AddSupport(anchor);
  l.anchor_disp = Doc().AddAnchorDisp(CAnchorDisp{});
  Doc().Labels().Set(l1, l);
  SetCurrent(p1, 0);
  CWrapLabelDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  CLabelDlg& page = dlg.LabelPage();
  EXPECT_EQ(Lines(page, CLabelDlg::kTee), (std::vector<std::string>{"TU: Definable tee"}));
  EXPECT_EQ(Lines(page, CLabelDlg::kSupport), (std::vector<std::string>{"Anchor"}));
  EXPECT_EQ(Lines(page, CLabelDlg::kDisplacement), (std::vector<std::string>{"Displacement applied"}));
  // A junction is no branch end: neither a nozzle nor a free end.
  EXPECT_EQ(Lines(page, CLabelDlg::kNozzle), (std::vector<std::string>{"Unavailable"}));
  EXPECT_EQ(Lines(page, CLabelDlg::kFreeEnd), (std::vector<std::string>{"Unavailable"}));
  page.OnItemCommand(CLabelDlg::kSupport, CLabelDlg::kDelete);
  EXPECT_EQ(LabelRecord(l1).support, -1);
  EXPECT_EQ(LabelRecord(l1).anchor_disp, -1);
  EXPECT_EQ(LabelRecord(l1).tee, l.tee);
  EXPECT_EQ(GetLastUndoText(), "delete support");
  EXPECT_EQ(LabelTeeText("T3", 0), "T3: " + TeeTypeName(2, 0));
  EXPECT_EQ(LabelTeeText("TX", 0), "TX: Unknown");
}

TEST_F(LabelWindow, FreeEndAndPointForceShareTheReference) {
  SetCurrent(p2, 1);
  CWrapLabelDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  CLabelDlg& page = dlg.LabelPage();
  page.OnItemCommand(CLabelDlg::kFreeEnd, CLabelDlg::kAdd);
  EXPECT_EQ(Lines(page, CLabelDlg::kFreeEnd), (std::vector<std::string>{"This is a free end"}));
  EXPECT_EQ(Commands(page, CLabelDlg::kFreeEnd), (std::vector<int>{CLabelDlg::kDelete}));
  EXPECT_EQ(Commands(page, CLabelDlg::kPointForce), (std::vector<int>{CLabelDlg::kAdd}));
  EXPECT_TRUE(Lines(page, CLabelDlg::kPointForce).empty());
  CPointForce f;
  ASSERT_TRUE(Doc().GetPointForce(LabelRecord(l2).point_force, f));
  EXPECT_EQ(f.flag, 1);
  page.OnItemCommand(CLabelDlg::kFreeEnd, CLabelDlg::kDelete);
  EXPECT_EQ(LabelRecord(l2).point_force, -1);
}

TEST_F(LabelWindow, RenamesAreCheckedAndTheWindowFollowsTheCurrentPoint) {
  SetCurrent(p2, 1);
  CWrapLabelDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  CLabelDlg& page = dlg.LabelPage();
  page.OnLabelKillFocus();  // the name it has: nothing
  page.SetText(CLabelDlg::kName, "J1");
  page.OnLabelKillFocus();
  page.SetText(CLabelDlg::kName, "");
  page.OnLabelKillFocus();
  EXPECT_EQ(Shown(), (std::vector<std::string>{Msg(65), Msg(64)}));
  EXPECT_EQ(GetUndoCount(), 0);
  page.SetText(CLabelDlg::kName, "E1");
  page.OnLabelKillFocus();
  page.SetText(CLabelDlg::kName, "E2");
  page.OnLabelKillFocus();
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_EQ(LabelRecord(l2).name.str(), "E2");
  SetCurrent(p0, 0);
  dlg.Refresh();
  EXPECT_FALSE(dlg.IsShown(CWrapLabelDlg::kLabelPage));
  EXPECT_TRUE(dlg.IsShown(CWrapLabelDlg::kNoLabelPage));
  SetCurrent(p1, 0);
  dlg.Refresh();
  EXPECT_TRUE(dlg.IsShown(CWrapLabelDlg::kLabelPage));
  EXPECT_EQ(page.GetText(CLabelDlg::kName), "J1");
}

TEST_F(LabelWindow, CommandFourHundredAndOneOpensOneWindow) {
  SetCurrent(p2, 1);
  const auto& entries = FittingDialogEntries();
  const auto it = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.command == 401; });
  ASSERT_NE(it, entries.end());
  it->run(nullptr);
  modeldlgs::CModeless* first = LabelWindowSlot();
  ASSERT_NE(first, nullptr);
  it->run(nullptr);
  EXPECT_EQ(LabelWindowSlot(), first);
  dynamic_cast<CWrapLabelDlg*>(first)->NoLabelPage().SendCommand(uilib::kIdClose);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(LabelWindowSlot(), nullptr);
}

}  // namespace

namespace {

class LabelWindowLayout : public LabelWindow {};

// Each of the seven attachment items gets room for its title, text and commands inside the
// window, and a click on an item's "Add" opens the item's dialog.
TEST_F(LabelWindowLayout, EveryAttachmentItemShowsAndItsAddOpensItsDialog) {
  SetCurrent(p2, -1);
  CWrapLabelDlg dlg(nullptr);
  dt::ShowDialog(dlg);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  CLabelDlg& page = dlg.LabelPage();
  const QImage shot = dlg.grab().toImage();
  shot.save(QString::fromStdString(::testing::TempDir() + "label_window.png"));
  const QRect window = dlg.rect();
  for (int id = CLabelDlg::kNozzle; id <= CLabelDlg::kSelectionPoint; ++id) {
    vormviews::CAddableItem* item = page.ItemOf(id);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible()) << id;
    EXPECT_GE(item->height(), item->sizeHint().height()) << id;
    EXPECT_GE(item->width(), item->sizeHint().width()) << id;
    EXPECT_GT(item->sizeHint().height(), 20) << id;
    const QRect in_window(item->mapTo(&dlg, QPoint(0, 0)), item->size());
    EXPECT_TRUE(window.contains(in_window)) << id;
  }
  // The support item of the branch end: its "Add" link, where the item painted it.
  vormviews::CAddableItem* support = page.ItemOf(CLabelDlg::kSupport);
  ASSERT_EQ(Commands(page, CLabelDlg::kSupport), (std::vector<int>{CLabelDlg::kAdd}));
  const QRect link = support->Commands().front().hitRect;
  ASSERT_FALSE(link.isEmpty());
  std::string opened;
  QTimer::singleShot(0, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened = modal->windowTitle().toStdString();
      modal->close();
    }
  });
  QTest::mouseClick(support, Qt::LeftButton, Qt::NoModifier, link.center());
  EXPECT_FALSE(opened.empty());
}

}  // namespace
