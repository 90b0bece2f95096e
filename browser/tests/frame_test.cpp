#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QTest>
#include <functional>

#include "app.hpp"
#include "dialogs.hpp"
#include "document.hpp"
#include "main_frame.hpp"
#include "printing.hpp"
#include "test_util.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uilib/text.hpp"
#include "view.hpp"

namespace browser {
namespace {

using testing::TempDir;
namespace dt = uilib::dlgtest;

// A listing of `pages` form-feed pages of `lines` lines each, with a warning on every page.
std::string Listing(int pages, int lines) {
  std::string s;
  for (int p = 1; p <= pages; ++p)
    for (int k = 0; k < lines; ++k) {
      if (k == 0) s += "\f";
      s += "PAGE " + std::to_string(p) + " LINE " + std::to_string(k);
      if (k == 2) s += "   *** WARNING: support at node 20 is lifted off";
      s += "\r\n";
    }
  return s;
}

class FrameTest : public ::testing::Test {
 protected:
  CMainFrame& Frame(std::vector<std::string> params) {
    app = std::make_unique<CBrowser2App>(params);
    app->InitInstance();
    return *app->Frame();
  }
  dt::DialogTestEnv env;
  TempDir dir;
  std::unique_ptr<CBrowser2App> app;
};

TEST_F(FrameTest, OpenDocumentsCountAndChildWindows) {
  const std::string a = dir.Write("A.TL2", Listing(2, 10));
  const std::string b = dir.Write("B.TL2", Listing(3, 10));
  CMainFrame& f = Frame({"/TALV", a, b, dir.Path("missing.tl2")});
  EXPECT_EQ(f.openDocuments, 2);
  EXPECT_EQ(f.Mdi()->subWindowList().size(), 2);
  for (QMdiSubWindow* sub : f.Mdi()->subWindowList()) EXPECT_FALSE(sub->windowIcon().isNull()) << "a listing's own icon";
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "Unable to open file " + dir.Path("missing.tl2"));
  // A second window on the same listing does not count as a document.
  f.NewWindow();
  EXPECT_EQ(f.openDocuments, 2);
  delete f.Mdi()->subWindowList().back();
  EXPECT_EQ(f.openDocuments, 2);
  delete f.Mdi()->subWindowList().front();
  EXPECT_EQ(f.openDocuments, 1);
  EXPECT_TRUE(f.Settings().talvMode);
  // Opened listings join the recent files, newest first; a failed one does not.
  EXPECT_EQ(f.RecentFiles(), (std::vector<std::string>{b, a}));
}

// Deleting the active child: its views go while the sub-window is inside its destructor, and
// the menus are brought up to date from the windows that stay (under the sanitizers the dying
// sub-window must not be called).
TEST_F(FrameTest, DeletingTheActiveChildLeavesTheOtherActive) {
  const std::string a = dir.Write("A.TL2", Listing(2, 10));
  const std::string b = dir.Write("B.TL2", Listing(3, 10));
  CMainFrame& f = Frame({"/TALV", a, b});
  ASSERT_EQ(f.Mdi()->subWindowList().size(), 2);
  QMdiSubWindow* active = f.Mdi()->currentSubWindow();
  if (!active) active = f.Mdi()->subWindowList(QMdiArea::ActivationHistoryOrder).back();
  delete active;
  ASSERT_EQ(f.Mdi()->subWindowList().size(), 1);
  EXPECT_EQ(f.openDocuments, 1);
  EXPECT_NE(f.ActiveView(), nullptr);
}

// A listing opened by a relative name is remembered by its absolute, cleaned path, so that the
// recent entry opens from another working folder.
TEST_F(FrameTest, RecentEntryOpensFromAnotherFolder) {
  const std::string listing = dir.Write("SMALL.TL1", Listing(1, 5));
  const std::string folder = listing.substr(0, listing.rfind('/'));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/other")));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder + "/other")));
  CMainFrame& f = Frame({"/TALV", "../other/../SMALL.TL1"});
  EXPECT_EQ(f.openDocuments, 1);
  ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
  ASSERT_FALSE(f.RecentFiles().empty());
  const std::string entry = f.RecentFiles().front();
  QDir::setCurrent(before);
  EXPECT_EQ(entry, QDir::cleanPath(QString::fromStdString(listing)).toStdString());
  EXPECT_TRUE(f.OpenListing(entry));
  EXPECT_EQ(f.openDocuments, 2);
}

TEST_F(FrameTest, OpenCommandSkipsEmptyFilesSilently) {
  CMainFrame& f = Frame({"/TALV"});
  env.ui.QueueFile(dir.Write("empty.tl2", ""));
  f.OnFileOpen();
  EXPECT_EQ(f.openDocuments, 0);
  EXPECT_EQ(env.ui.shown().size(), 1u);  // the file dialog only
  EXPECT_NE(env.ui.shown()[0].file.filter.find("*.tl2"), std::string::npos);
  env.ui.QueueFile(dir.Write("late.tl2", Listing(1, 3)));
  f.OnFileOpen();
  EXPECT_EQ(f.openDocuments, 1);
  EXPECT_TRUE(f.Mdi()->subWindowList().front()->isMaximized());  // the only listing open
}

TEST_F(FrameTest, OneFileIsMaximised) {
  CMainFrame& f = Frame({dir.Write("one.tl3", Listing(1, 5))});
  ASSERT_EQ(f.Mdi()->subWindowList().size(), 1);
  EXPECT_TRUE(f.Mdi()->subWindowList().front()->isMaximized());
  EXPECT_TRUE(f.Settings().talvMode);  // from the extension
}

TEST_F(FrameTest, JumpDialog) {
  // 3 pages of 10 lines: 31 lines with the empty last one, page starts 0, 10, 20 and the end
  // entry 30. The listing has 3 pages: page 4 is refused as too large, with the maximum 3.
  CMainFrame& f = Frame({"/TALV", dir.Write("j.tl2", Listing(3, 10))});
  f.OnJump();
  CJumpDialog* dlg = f.JumpDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->maxPage, 3);
  EXPECT_EQ(dlg->maxLine, 31);
  dt::Type(*dlg, IDC_JUMP_NUMBER, "-x5");  // digits alone are taken: refused as a whole, never 5
  EXPECT_EQ(dlg->GetText(IDC_JUMP_NUMBER), "-x5");
  dlg->SendCommand(IDC_JUMP_TO);
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, uilib::NotAWholeNumberMessage("-x5", ""));
  EXPECT_EQ(f.ActiveView()->State().topLine, 0);
  dt::Type(*dlg, IDC_JUMP_NUMBER, "4", true);
  dlg->SendCommand(IDC_JUMP_TO);
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[1].text, "Page  too large (max 3).");
  EXPECT_EQ(f.ActiveView()->State().topLine, 0);
  // Page 0 is refused in words too, not passed over without one.
  dt::Type(*dlg, IDC_JUMP_NUMBER, "0", true);
  dlg->SendCommand(IDC_JUMP_TO);
  ASSERT_EQ(env.ui.shown().size(), 3u);
  EXPECT_EQ(env.ui.shown()[2].text, "Page 0 does not exist: pages are numbered from 1.");
  EXPECT_EQ(env.ui.shown()[2].caption, "Error");
  EXPECT_EQ(f.ActiveView()->State().topLine, 0);
  dt::Type(*dlg, IDC_JUMP_NUMBER, "2", true);
  dlg->SendCommand(IDC_JUMP_TO);
  EXPECT_EQ(f.ActiveView()->State().topLine, 10);
  EXPECT_EQ(f.StatusLine(), "Current Line: 11");
  EXPECT_EQ(f.StatusPage(), "Current Page: 2");
  dt::Type(*dlg, IDC_JUMP_NUMBER, "3", true);
  dlg->SendCommand(IDC_JUMP_TO);
  EXPECT_EQ(f.ActiveView()->State().topLine, 20);
  EXPECT_EQ(f.StatusPage(), "Current Page: 3");
  dlg->SetChecked(IDC_JUMP_LINE, true);
  dt::Type(*dlg, IDC_JUMP_NUMBER, "1", true);
  dlg->SendCommand(IDC_JUMP_TO);
  EXPECT_EQ(f.StatusLine(), "Current Line: 1");
  dt::Type(*dlg, IDC_JUMP_NUMBER, "32", true);
  dlg->SendCommand(IDC_JUMP_TO);
  EXPECT_EQ(env.ui.shown().back().text, "Line  too large (max 31).");
  dt::Type(*dlg, IDC_JUMP_NUMBER, "00", true);
  dlg->SendCommand(IDC_JUMP_TO);
  EXPECT_EQ(env.ui.shown().back().text, "Line 0 does not exist: lines are numbered from 1.");
  EXPECT_EQ(f.StatusLine(), "Current Line: 1");
}

TEST_F(FrameTest, FindThroughTheFrame) {
  CMainFrame& f = Frame({"/TALV", dir.Write("f.tl2", Listing(3, 10))});
  f.OnFind();
  ASSERT_NE(f.FindDialog(), nullptr);
  CFindDialog* dlg = f.FindDialog();
  dt::Type(*dlg, IDC_FIND_TEXT, "warning");
  dlg->SendCommand(uilib::kIdOk);
  EXPECT_EQ(f.ActiveView()->State().foundLine, 2);
  dlg->SendCommand(uilib::kIdOk);
  EXPECT_EQ(f.ActiveView()->State().foundLine, 12);
  EXPECT_EQ(f.StatusPage(), "Current Page: 2");
  dlg->close();
  QApplication::processEvents();
  EXPECT_EQ(f.FindDialog(), nullptr);
  EXPECT_EQ(f.ActiveView()->State().foundLine, -1);
}

// Cancel, Escape and the close box each end the find dialog: it goes from the screen and is
// deleted, and the frame forgets it (the next Find opens a new one).
TEST_F(FrameTest, FindEndsOnCancelEscapeAndTheCloseBox) {
  CMainFrame& f = Frame({"/TALV", dir.Write("f.tl2", Listing(3, 10))});
  const std::function<void(CFindDialog&)> ends[] = {
      [](CFindDialog& d) { ASSERT_TRUE(dt::Click(d, uilib::kIdCancel)); },
      [](CFindDialog& d) { QTest::keyClick(d.Control(IDC_FIND_TEXT), Qt::Key_Escape); },
      [](CFindDialog& d) { EXPECT_TRUE(d.close()); },
  };
  for (const auto& end : ends) {
    f.OnFind();
    ASSERT_NE(f.FindDialog(), nullptr);
    QPointer<CFindDialog> dlg = f.FindDialog();
    QApplication::processEvents();
    ASSERT_TRUE(dlg->isVisible());
    dt::Type(*dlg, IDC_FIND_TEXT, "warning");
    dlg->SendCommand(uilib::kIdOk);
    EXPECT_EQ(f.ActiveView()->State().foundLine, 2);
    end(*dlg);
    EXPECT_EQ(f.FindDialog(), nullptr);
    EXPECT_EQ(f.ActiveView()->State().foundLine, -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull());
  }
}

// Closing the frame with Find (and Jump) open closes them too: no window stays, so the
// application's event loop ends as the program's would (a guard ends it otherwise).
TEST_F(FrameTest, ClosingTheFrameClosesItsModelessDialogs) {
  CMainFrame& f = Frame({"/TALV", dir.Write("f.tl2", Listing(3, 10))});
  f.OnJump();
  f.OnFind();
  QPointer<CFindDialog> find = f.FindDialog();
  QApplication::processEvents();
  ASSERT_TRUE(find && find->isVisible());
  ASSERT_TRUE(f.JumpDialog()->isVisible());
  QTimer::singleShot(0, &f, [&f] { f.close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  guard.start(10000);
  EXPECT_EQ(QApplication::exec(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(find.isNull());
  EXPECT_EQ(f.JumpDialog(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST_F(FrameTest, JumpDialogEndsOnCloseAndEscape) {
  CMainFrame& f = Frame({"/TALV", dir.Write("j.tl2", Listing(3, 10))});
  f.OnJump();
  QApplication::processEvents();
  ASSERT_TRUE(f.JumpDialog()->isVisible());
  ASSERT_TRUE(dt::Click(*f.JumpDialog(), uilib::kIdClose));
  EXPECT_FALSE(f.JumpDialog()->isVisible());
  f.OnJump();
  QApplication::processEvents();
  QTest::keyClick(f.JumpDialog()->Control(IDC_JUMP_NUMBER), Qt::Key_Escape);
  EXPECT_FALSE(f.JumpDialog()->isVisible());
  f.OnJump();
  QApplication::processEvents();
  EXPECT_TRUE(f.JumpDialog()->close());
  EXPECT_FALSE(f.JumpDialog()->isVisible());
}

TEST_F(FrameTest, HighlightAndMarginDialogs) {
  CMainFrame& f = Frame({"/TALV", dir.Write("h.tl2", Listing(1, 5))});
  std::vector<std::string> texts = f.Settings().highlightTexts;
  CHighlightDialog h(texts, &f);
  dt::ShowDialog(h);
  EXPECT_EQ(h.GetText(CHighlightDialog::kFirstRow), "WARNING");
  EXPECT_EQ(h.GetText(CHighlightDialog::kFirstRow + 1), "ERROR");
  dt::Type(h, CHighlightDialog::kFirstRow + 2, " note ");
  h.SendCommand(uilib::kIdOk);
  EXPECT_EQ(texts, (std::vector<std::string>{"WARNING", "ERROR", "NOTE"}));

  int left = 5, top = 3, row = 20, scale = 110;
  MarginDialog m(left, top, row, scale, &f);
  dt::ShowDialog(m);
  EXPECT_EQ(m.GetText(IDC_SCALING), "110");
  dt::Type(m, IDC_LEFT_MARGIN, "8", true);
  m.SetText(IDC_SCALING, "");
  m.SendCommand(uilib::kIdOk);
  EXPECT_EQ(left, 8);
  EXPECT_EQ(scale, 110);
}

TEST_F(FrameTest, ColourDialogStoresTheColourEvenOnCancel) {
  auto saved = CListDialog::Chooser();
  CListDialog::Chooser() = [](ColorRef c, QWidget*) { return c; };  // Cancel
  CListDialog d(true, nullptr);
  dt::ShowDialog(d);
  EXPECT_FALSE(d.Button(IDC_EDIT_COLOUR)->isEnabled());
  d.List(IDC_COLOUR_LIST)->setCurrentRow(4);
  EXPECT_TRUE(d.Button(IDC_EDIT_COLOUR)->isEnabled());
  d.SendCommand(IDC_EDIT_COLOUR);
  EXPECT_EQ(CReg("TALVScreen").GetString("Background Color", ""), "16777215");
  CListDialog::Chooser() = saved;
}

TEST_F(FrameTest, CloseWritesWindowsAndSettings) {
  CMainFrame& f = Frame({"/TALV", dir.Write("c.tl2", Listing(1, 5))});
  f.OnPrintEOF();
  EXPECT_EQ(CReg("TALVSettings").GetInt("EOF flag", 7), 7);  // nothing written yet
  f.close();
  EXPECT_EQ(CReg("TALVSettings").GetInt("EOF flag", 7), 0);
  EXPECT_EQ(CReg("TALVWindows").GetInt("Window State", 0), 1);
  EXPECT_EQ(CReg("TALVSettings").GetString("Highlight1", ""), "WARNING");
}

TEST_F(FrameTest, SplitIntoFourViewsOfOneListing) {
  CMainFrame& f = Frame({"/TALV", dir.Write("s.tl2", Listing(2, 10))});
  auto* client = qobject_cast<CChildClient*>(f.Mdi()->subWindowList().front()->widget());
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->Split());
  EXPECT_EQ(client->PaneCount(), 2);
  EXPECT_TRUE(client->Split());
  EXPECT_EQ(client->PaneCount(), 4);
  EXPECT_FALSE(client->Split());
  EXPECT_EQ(f.openDocuments, 1);
  delete f.Mdi()->subWindowList().front();
  EXPECT_EQ(f.openDocuments, 0);
}

TEST_F(FrameTest, KeysScrollByLineScreenAndListingPage) {
  CMainFrame& f = Frame({"/TALV", dir.Write("k.tl2", Listing(4, 50))});
  CBrowser2View* v = f.ActiveView();
  v->resize(600, 300);
  QTest::keyClick(v, Qt::Key_Down);
  EXPECT_EQ(v->State().topLine, 1);
  QTest::keyClick(v, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(v->State().topLine, 50);
  EXPECT_EQ(f.StatusPage(), "Current Page: 2");
  QTest::keyClick(v, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(v->State().topLine, 100);
  QTest::keyClick(v, Qt::Key_PageUp, Qt::ShiftModifier);
  EXPECT_EQ(v->State().topLine, 50);
  QTest::keyClick(v, Qt::Key_PageDown);
  EXPECT_EQ(v->State().topLine, 50 + v->State().screenLines);
  QTest::keyClick(v, Qt::Key_End);
  EXPECT_EQ(v->State().topLine, LargestTopLine(201, v->State().screenLines));
  QTest::keyClick(v, Qt::Key_Home);
  EXPECT_EQ(v->State().topLine, 0);
  EXPECT_EQ(f.StatusLine(), "Current Line: 1");
  QTest::keyClick(v, Qt::Key_Right);
  EXPECT_EQ(v->State().firstColumn, 1);
}

// A rerun rewrites the listing while it is shown: the view keeps inside what the file holds.
TEST_F(FrameTest, RewrittenListingIsShownAgain) {
  const std::string path = dir.Write("r.tl2", Listing(4, 50));
  CMainFrame& f = Frame({"/TALV", path});
  CBrowser2View* v = f.ActiveView();
  v->State().topLine = 180;
  dir.Write("r.tl2", Listing(1, 10));
  ASSERT_TRUE(v->Doc().ReloadIfChanged());
  EXPECT_EQ(v->Doc().File().LineCount(), 11);
  EXPECT_EQ(v->State().topLine, 10);
  v->viewport()->grab();  // paints without touching lines that are gone
}

// Share of dark pixels in a band of the picture.
double DarkShare(const QImage& img, int x0, int x1, int y) {
  int dark = 0;
  for (int x = x0; x < x1; ++x) dark += qGray(img.pixel(x, y)) < 100;
  return double(dark) / std::max(1, x1 - x0);
}

// Line 2 of every page holds a warning: it is drawn inverted (text colour behind), the lines
// around it plainly; the found line is inverted as well.
TEST_F(FrameTest, WarningLinesAreDrawnInverted) {
  CMainFrame& f = Frame({"/TALV", dir.Write("w.tl2", Listing(1, 8))});
  CBrowser2View* v = f.ActiveView();
  ASSERT_NE(v, nullptr);
  v->resize(800, 400);
  const QFontMetrics fm(v->DrawFont(), v);
  const int lh = fm.height() + fm.leading(), cw = fm.averageCharWidth();
  const int x0 = 5 * cw, x1 = x0 + 12 * cw;
  const auto middle = [&](int line) { return 5 + line * lh + lh / 2; };  // below the page's break line
  QImage img = v->viewport()->grab().toImage();
  EXPECT_GT(DarkShare(img, x0, x1, middle(2)), 0.6);
  EXPECT_LT(DarkShare(img, x0, x1, middle(1)), 0.4);
  EXPECT_LT(DarkShare(img, x0, x1, middle(3)), 0.4);
  v->State().foundLine = 4;
  img = v->viewport()->grab().toImage();
  EXPECT_GT(DarkShare(img, x0, x1, middle(4)), 0.6);
}

// Counts the pages of a PDF file.
int PdfPages(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray data = f.readAll();
  int n = 0;
  for (qsizetype at = 0; (at = data.indexOf("/Type /Page", at)) >= 0; at += 5)
    if (!data.mid(at, 12).endsWith('s')) ++n;
  return n;
}

TEST_F(FrameTest, HiddenStartPrintsTheLastListingToPdfAndEnds) {
  const std::string pdf = dir.Path("out.pdf");
  const std::vector<int> seen;
  int maxPage = 0;
  auto old = SetPrintDialogHook([&](QPrinter& pr, QWidget*, int max, PrintChoice& c) {
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(QString::fromStdString(pdf));
    maxPage = max;
    c = PrintChoice{false, 1, max};
    return true;
  });
  const std::string first = dir.Write("first.tl2", Listing(1, 5));
  const std::string last = dir.Write("last.tl2", Listing(3, 10));
  CMainFrame& f = Frame({"/TALV", "/HIDDEN", first, last});
  EXPECT_TRUE(app->Finished());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(maxPage, 3);           // the last listing's 3 pages
  EXPECT_EQ(PdfPages(pdf), 3);     // each listing page on its own sheet
  SetPrintDialogHook(old);
}

TEST_F(FrameTest, HiddenStartWithoutListingPrintsNothing) {
  bool asked = false;
  auto old = SetPrintDialogHook([&](QPrinter&, QWidget*, int, PrintChoice&) { return asked = true; });
  Frame({"/TALV", "/HIDDEN", dir.Path("none.tl2")});
  EXPECT_TRUE(app->Finished());
  EXPECT_FALSE(asked);
  SetPrintDialogHook(old);
}

TEST_F(FrameTest, PrintedPageRangeAndSheets) {
  // 5 pages of 10 lines; pages 2 to 3 in the dialog print listing pages 2 and 3.
  CMainFrame& f = Frame({"/TALV", dir.Write("p.tl2", Listing(5, 10))});
  const std::string pdf = dir.Path("range.pdf");
  std::string proposed;
  auto old = SetPrintDialogHook([&](QPrinter& pr, QWidget*, int, PrintChoice& c) {
    proposed = pr.outputFileName().toStdString();
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(QString::fromStdString(pdf));
    c = PrintChoice{true, 2, 3};
    return true;
  });
  f.OnPrint(false);
  EXPECT_EQ(PdfPages(pdf), 2);
  // Printing to a file proposes the listing's name and folder, not the home folder.
  EXPECT_EQ(proposed, QFileInfo(QString::fromStdString(dir.Path("p.tl2.pdf"))).absoluteFilePath().toStdString());
  SetPrintDialogHook(old);
}

TEST_F(FrameTest, PrintMetricsFollowScaleAndTopMargin) {
  QPrinter pr(QPrinter::HighResolution);
  pr.setOutputFormat(QPrinter::PdfFormat);
  BrowserSettings s;
  s.talvMode = true;
  s.ReadSettings();
  s.rowDisplacement = 0;
  s.topMargin = 0;
  s.scaleFactor = 100;
  const PrintMetrics full = ComputePrintMetrics(s, &pr);
  s.scaleFactor = 50;
  const PrintMetrics half = ComputePrintMetrics(s, &pr);
  EXPECT_NEAR(half.linesPerPage, 2 * full.linesPerPage, 1);
  s.scaleFactor = 100;
  s.topMargin = 5;
  EXPECT_EQ(ComputePrintMetrics(s, &pr).linesPerPage, full.linesPerPage - 5);
  s.scaleFactor = 0;  // no division by zero
  EXPECT_GE(ComputePrintMetrics(s, &pr).linesPerPage, 1);
}


// Print setup: Cancel keeps the orientation; OK with landscape stores it, and the next print,
// the print preview and the sheet metrics all use it, so that a 138-column listing fits.
TEST_F(FrameTest, PrintSetupKeepsTheOrientationForPrintAndPreview) {
  CMainFrame& f = Frame({"/TALV", dir.Write("wide.tl2", Listing(2, 10))});
  bool landscape = false;
  auto oldSetup = SetPageSetupHook([&](QPrinter& pr, QWidget*) {
    if (!landscape) return false;  // Cancel
    EXPECT_EQ(pr.pageLayout().orientation(), QPageLayout::Portrait);  // what was stored
    pr.setPageOrientation(QPageLayout::Landscape);
    return true;
  });
  f.OnPrintSetup();
  EXPECT_EQ(f.Settings().orientation, 1);
  landscape = true;
  f.OnPrintSetup();
  EXPECT_EQ(f.Settings().orientation, 2);
  SetPageSetupHook(oldSetup);
  EXPECT_EQ(CReg("TALVSettings").GetInt("Orientation", 0), 2);
  BrowserSettings next;
  next.talvMode = true;
  next.ReadSettings();
  EXPECT_EQ(next.orientation, 2);  // the next start

  // Metrics on the same printer, portrait and landscape.
  QPrinter pr(QPrinter::HighResolution);
  pr.setOutputFormat(QPrinter::PdfFormat);
  BrowserSettings s = f.Settings();
  s.orientation = 1;
  ApplyPageSetup(pr, s);
  const int portrait = ComputePrintMetrics(s, &pr).charsPerLine;
  s.orientation = 2;
  ApplyPageSetup(pr, s);
  const int wide = ComputePrintMetrics(s, &pr).charsPerLine;
  EXPECT_GT(wide, portrait);
  EXPECT_GE(wide, 138);

  // The printed sheets are landscape: the first page's box is wider than high.
  const std::string pdf = dir.Path("wide.pdf");
  auto oldPrint = SetPrintDialogHook([&](QPrinter& p, QWidget*, int max, PrintChoice& c) {
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    c = PrintChoice{false, 1, max};
    return true;
  });
  f.OnPrint(false);
  SetPrintDialogHook(oldPrint);
  EXPECT_EQ(PdfPages(pdf), 2);
  QFile file(QString::fromStdString(pdf));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  const qsizetype box = data.indexOf("/MediaBox [");
  ASSERT_GE(box, 0);
  const QList<QByteArray> n = data.mid(box + 11, 40).split(']').front().simplified().split(' ');
  ASSERT_EQ(n.size(), 4);
  EXPECT_GT(n[2].toDouble(), n[3].toDouble());

  // The preview shows the page as it will print; closing it with Escape ends it.
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dlg) return;
    seen = true;
    EXPECT_EQ(dlg->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  f.OnPreview();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace browser
