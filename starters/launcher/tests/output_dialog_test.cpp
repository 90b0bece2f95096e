#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "fixture.hpp"
#include "launcher/output_dialog.hpp"
#include "launcher/output_lines.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/list_box.hpp"

namespace launcher {
namespace {

using test::DriveUntil;
using test::TempFolder;
using test::WriteFile;

class OutputDialogTest : public testing::Test {
 protected:
  void SetUp() override { OutputLineMarks::Process().Reset(); }

  // The dialog over the test child following the script.
  std::unique_ptr<COutputDlg> DialogFor(const std::string& script, const std::string& title = "TALV Analysis: JOB") {
    WriteFile(dir / "child.script", script);
    return std::make_unique<COutputDlg>(nullptr, std::vector<std::string>{TEST_CHILD, "script", dir / "child.script"},
                                        title);
  }
  // Shows the dialog and waits until its child has been run to the end.
  void RunToEnd(COutputDlg& dlg) {
    uilib::dlgtest::ShowDialog(dlg);
    DriveUntil([&] { return dlg.Started() && !dlg.Running(); });
  }
  std::vector<std::string> Texts(const COutputDlg& dlg) const {
    std::vector<std::string> t;
    for (const auto& l : dlg.Lines()->Lines()) t.push_back(l.text);
    return t;
  }

  uilib::dlgtest::DialogTestEnv env;
  TempFolder dir;
};

TEST_F(OutputDialogTest, CloseIsRefusedInEveryWayWhileTheChildRunsAndWorksAfter) {
  const std::string go = dir / "go";
  auto dlg = DialogFor("print TALV 6.08D run driver\n"
                       "print  *** WARNING- spring travel\n"
                       "print         at node 40\n"
                       "print         at node 50\n"
                       "error  *** ERROR- no anchor\n"
                       "wait " + go + "\n"
                       "print last line\n"
                       "exit 3\n");
  uilib::dlgtest::ShowDialog(*dlg);
  EXPECT_EQ(dlg->windowTitle().toStdString(), "TALV Analysis: JOB");
  bool refused = false;
  DriveUntil(
      [&] {
        if (!refused) {
          if (!dlg->Running() || dlg->Lines()->Lines().size() < 5) return false;
          // The child waits: Close, Enter, Escape and the close box all keep the dialog.
          EXPECT_TRUE(uilib::dlgtest::Click(*dlg, kOutputCloseId));
          QTest::keyClick(dlg.get(), Qt::Key_Return);
          QTest::keyClick(dlg.get(), Qt::Key_Escape);
          dlg->close();
          EXPECT_TRUE(dlg->isVisible());
          EXPECT_TRUE(dlg->Running());
          refused = true;
          WriteFile(go, "");
          return false;
        }
        return dlg->Started() && !dlg->Running();
      },
      [&] { WriteFile(go, ""); });

  ASSERT_EQ(env.ui.shown().size(), 4u);
  for (const plat::ShownBox& b : env.ui.shown()) {
    EXPECT_EQ(b.text, "Process is still running.");
    EXPECT_EQ(b.caption, "Analysis");
    EXPECT_EQ(b.style, plat::MB_OK);
  }
  EXPECT_EQ(Texts(*dlg), (std::vector<std::string>{"TALV 6.08D run driver", " *** WARNING- spring travel",
                                                   "        at node 40", "        at node 50",
                                                   " *** ERROR- no anchor", "last line",
                                                   "Unexpected process failure : returned 3"}));
  const auto& lines = dlg->Lines()->Lines();
  EXPECT_TRUE(lines[0].bold);
  EXPECT_EQ(lines[1].colour, kWarningColour);
  EXPECT_EQ(lines[2].colour, kWarningColour);
  EXPECT_EQ(lines[3].colour, kOrdinaryColour);
  EXPECT_EQ(lines[4].colour, kErrorColour);
  EXPECT_EQ(lines[5].colour, kOrdinaryColour);  // not a continuation line
  EXPECT_EQ(lines[6].colour, kFailureColour);
  EXPECT_TRUE(lines[6].bold);

  // After the end Close shuts the dialog.
  EXPECT_TRUE(uilib::dlgtest::Click(*dlg, kOutputCloseId));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->ResultCode(), plat::IDOK);
  EXPECT_EQ(env.ui.shown().size(), 4u);
}

TEST_F(OutputDialogTest, EscapeClosesOnceTheChildHasEnded) {
  auto dlg = DialogFor("print done\n");
  RunToEnd(*dlg);
  EXPECT_EQ(Texts(*dlg), std::vector<std::string>{"done"});
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(env.ui.shown().empty());
}

TEST_F(OutputDialogTest, ManyLinesArriveInOrderBeforeTheFailureLine) {
  auto dlg = DialogFor("repeat 3000 line\nexit 1\n");
  RunToEnd(*dlg);
  const std::vector<std::string> t = Texts(*dlg);
  ASSERT_EQ(t.size(), 3001u);
  for (int i = 1; i <= 3000; ++i) ASSERT_EQ(t[static_cast<std::size_t>(i - 1)], "line " + std::to_string(i));
  EXPECT_EQ(t.back(), "Unexpected process failure : returned 1");
  EXPECT_EQ(dlg->Result(), 1u);
}

TEST_F(OutputDialogTest, ChildThatCannotStartGivesTheFailureLine) {
  COutputDlg dlg(nullptr, {dir / "no-such-program"}, "TALV Validation: JOB");
  RunToEnd(dlg);
  EXPECT_EQ(Texts(dlg), std::vector<std::string>{"Unexpected process failure : returned 2"});
}

TEST_F(OutputDialogTest, ChildIsStartedOnceOnly) {
  auto dlg = DialogFor("print once\n");
  RunToEnd(*dlg);
  dlg->RunCommand();
  dlg->repaint();
  QApplication::processEvents();
  EXPECT_EQ(Texts(*dlg), std::vector<std::string>{"once"});
}

TEST_F(OutputDialogTest, DialogClosedBeforeItsStartCameRoundStartsNoChild) {
  auto dlg = DialogFor("print never\n");
  dlg->Open();
  dlg->show();
  dlg->grab();  // painted: its start is posted, not yet run
  dlg->SendCommand(kOutputCloseId);
  EXPECT_FALSE(dlg->isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(dlg->Started());
  EXPECT_TRUE(dlg->Lines()->Lines().empty());
}

TEST_F(OutputDialogTest, ControlsFollowTheSizingBorder) {
  auto dlg = DialogFor("print x\n");
  RunToEnd(*dlg);
  QWidget* list = dlg->Control(kOutputListId);
  QWidget* close = dlg->Control(kOutputCloseId);
  const int m = list->x();
  const int n = list->y();
  EXPECT_GT(m, 0);
  EXPECT_GT(n, 0);
  const QSize button = close->size();
  for (QSize s : {QSize(700, 500), QSize(320, 200), dlg->minimumSize()}) {
    dlg->resize(s);
    QApplication::processEvents();
    const QSize c = dlg->size();
    EXPECT_EQ(list->geometry(), QRect(m, n, c.width() - 2 * m, c.height() - button.height() - 3 * n)) << c.width();
    EXPECT_EQ(close->geometry(), QRect(c.width() - button.width() - m, c.height() - button.height() - n,
                                       button.width(), button.height()));
  }
}

}  // namespace
}  // namespace launcher
