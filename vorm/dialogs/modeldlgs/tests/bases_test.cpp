#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <fstream>

#include "dlg_fixture.hpp"
#include "grid/sgrid.hpp"
#include "modeldlgs/point_data_dlg.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "talvtest/temp_dir.hpp"

using namespace modeldlgs;
using namespace modeldlgs_test;
using uilib::Kind;

namespace {

const uilib::DialogTemplate& PageTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{900, "Page", {{401, Kind::Edit, "Name:"}, {8, Kind::Button, "&Close"}}};
    for (auto& b : vormshell::WizardPageButtons()) d.controls.push_back(b);
    return d;
  }();
  return t;
}

class Plain : public CVormDialog {
 public:
  Plain() : CVormDialog(PageTemplate(), nullptr) {}
};

class Page : public CNewJobDialog {
 public:
  Page(bool wizard, bool back) : CNewJobDialog(PageTemplate(), nullptr, wizard, back) {}
};

// A modeless window of the owner-slot protocol.
class Window : public vormshell::TErrDialog, public CModeless {
 public:
  explicit Window(int* refreshed) : TErrDialog(PageTemplate(), nullptr), CModeless(nullptr), refreshed_(refreshed) {}
  void Refresh() override { ++*refreshed_; }

 protected:
  void OnCancel() override {
    EndDialog(uilib::kIdCancel);
    EndModeless();
  }

 private:
  int* refreshed_;
};

}  // namespace

using Bases = DialogTest;

TEST_F(Bases, CommandEightIsNoCancelInTheEditorsSecondBase) {
  Plain dlg;
  dt::ShowDialog(dlg);
  dt::Click(dlg, 8);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.ResultCode(), 0);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
}

TEST_F(Bases, WizardPageReadsNextAndHidesBackWithoutIt) {
  Page dlg(true, false);
  dt::ShowDialog(dlg);
  EXPECT_EQ(dlg.Button(uilib::kIdOk)->text(), "&Next");
  EXPECT_FALSE(dlg.Control(vormshell::kIdBack)->isVisible());
  Page menu(false, false);
  dt::ShowDialog(menu);
  EXPECT_EQ(menu.Button(uilib::kIdOk)->text(), "OK");
}

TEST_F(Bases, BackEndsThePageWith996) {
  Page dlg(true, true);
  dt::ShowDialog(dlg);
  EXPECT_TRUE(dlg.Control(vormshell::kIdBack)->isVisible());
  ASSERT_TRUE(dt::Click(dlg, vormshell::kIdBack));
  EXPECT_EQ(dlg.ResultCode(), 996);
  EXPECT_FALSE(dlg.IsGoingForward());
  EXPECT_TRUE(dlg.IsGoingBack());
  Page hidden(true, true);
  dt::ShowDialog(hidden);
  hidden.HideBackButton();
  EXPECT_FALSE(hidden.Control(vormshell::kIdBack)->isVisible());
}

TEST_F(Bases, ClosingAModelessWindowClearsTheFramesSlot) {
  int refreshed = 0;
  CModeless* slot = nullptr;
  CModeless* first = OpenModeless(slot, [&] { return new Window(&refreshed); });
  ASSERT_EQ(slot, first);
  EXPECT_TRUE(ModelessWindow(slot)->isVisible());
  // A second command brings the same window forward.
  EXPECT_EQ(OpenModeless(slot, [&] { return new Window(&refreshed); }), first);
  RefreshModeless(&slot, 1);
  EXPECT_EQ(refreshed, 1);
  // Escape ends the window; it deletes itself and the slot is cleared.
  QTest::keyClick(ModelessWindow(slot), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(slot, nullptr);
  RefreshModeless(&slot, 1);
  EXPECT_EQ(refreshed, 1);
  CModeless* second = OpenModeless(slot, [&] { return new Window(&refreshed); });
  EXPECT_NE(second, nullptr);
  delete ModelessWindow(second);
  EXPECT_EQ(slot, nullptr);
}

TEST_F(Bases, AModelessKindRunModallyIsNotDeleted) {
  int refreshed = 0;
  Window w(&refreshed);
  dt::ShowDialog(w);
  QTest::keyClick(&w, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.ResultCode(), uilib::kIdCancel);
  EXPECT_FALSE(w.HasOwnerSlot());
}

TEST_F(Bases, CopyWindowTextHasStrncpySemantics) {
  QLineEdit edit;
  edit.setText("ABCDEFGHIJKL");
  char buffer[12];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CopyWindowText(&edit, buffer, 9), 12u);
  EXPECT_EQ(std::string(buffer, 9), "ABCDEFGHI");
  EXPECT_EQ(buffer[9], 'x');  // nothing written beyond the size
  edit.setText("AB");
  EXPECT_EQ(CopyWindowText(&edit, buffer, 9), 2u);
  EXPECT_EQ(std::string(buffer), "AB");
  EXPECT_EQ(buffer[8], '\0');
}

TEST_F(Bases, ShowWindowWithChildrenDisablesDirectChildren) {
  QWidget page;
  auto* child = new QLabel("a", &page);
  auto* inner = new QLabel("b", child);
  ShowWindowWithChildren(&page, false);
  EXPECT_FALSE(page.isEnabled());
  EXPECT_FALSE(child->isEnabled());
  EXPECT_TRUE(page.isHidden());
  ShowWindowWithChildren(&page, true);
  EXPECT_TRUE(child->isEnabled());
  EXPECT_TRUE(inner->isEnabled());
  EXPECT_FALSE(page.isHidden());
}

TEST_F(Bases, FitDialogHeightToOkEndsBelowTheButton) {
  Plain dlg;
  dt::ShowDialog(dlg);
  dlg.resize(dlg.width(), dlg.height() + 300);
  FitDialogHeightToOK(&dlg);
  QWidget* ok = dlg.Control(uilib::kIdOk);
  const int bottom = ok->mapTo(&dlg, QPoint(0, ok->height())).y();
  EXPECT_GT(dlg.height(), bottom);
  EXPECT_LT(dlg.height(), bottom + 30);
}

// ---- the point table base

namespace {

const uilib::DialogTemplate& TableTemplate() {
  static const uilib::DialogTemplate t{295, "Points", {
      {1265, Kind::Placeholder},
      {1128, Kind::Button, "Load (File)"},
      {1315, Kind::Button, "Save (File)"},
      {uilib::kIdOk, Kind::DialogButton, "OK"},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

class Table : public CPointDataDlg {
 public:
  explicit Table(int max) : CPointDataDlg(TableTemplate(), nullptr, max) {}
  int loads = 0;

 protected:
  bool OnInitDialog() override {
    CPointDataDlg::OnInitDialog();
    SetupGrid();
    return true;
  }
  void OnLoadFile() override {
    CPointDataDlg::OnLoadFile();
    ++loads;
  }
};

}  // namespace

TEST_F(Bases, PointTableOrdersBySecondColumnAndLoadsThroughTheVirtualHandler) {
  talvtest::TempDir dir;
  dir.write("points.txt", "1.5,9\n2 3\none two\n4,5,6\n7\t1.23456789\n");
  const std::string file = dir.file("points.txt");
  Table t(-1);
  dt::ShowDialog(t);
  EXPECT_EQ(t.GetGrid().GetRowCount(), 500);
  EXPECT_FALSE(t.IsOrderedByX());
  env.ui.QueueFile(file);
  ASSERT_TRUE(dt::Click(t, 1128));
  EXPECT_EQ(t.loads, 1);
  // Lines of two numbers only, sorted by the second value.
  EXPECT_EQ(t.GetGrid().GetCellText(0, 0), "7");
  EXPECT_EQ(t.GetGrid().GetCellText(1, 0), "1.23457");
  EXPECT_EQ(t.GetGrid().GetCellText(0, 1), "2");
  EXPECT_EQ(t.GetGrid().GetCellText(0, 2), "1.5");
  EXPECT_EQ(t.GetGrid().GetCellText(0, 3), "");
  // An unreadable file changes nothing.
  env.ui.QueueFile(dir.file("missing.txt"));
  dt::Click(t, 1128);
  EXPECT_EQ(t.GetGrid().GetCellText(0, 0), "7");
  EXPECT_EQ(t.GetGrid().GetCellText(0, 2), "1.5");
}
