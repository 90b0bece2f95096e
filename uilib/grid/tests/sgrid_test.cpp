#include <gtest/gtest.h>

#include <array>

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include "grid/sgrid.hpp"
#include <QApplication>
#include <QTest>

#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog.hpp"

using namespace uilib;

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "uigrid_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

ColumnDescription Col(const char16_t* heading, int width, int kind = kFreeText, int drop = 0) {
  ColumnDescription d;
  d.heading = heading;
  d.width = width;
  d.kind = kind;
  d.drop_down = drop;
  return d;
}

// A window with an edit before the grid and one after it, in tab order.
class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    previous_beep_ = SetBeepHandler([this] { ++beeps; });
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    before = new QLineEdit(window.get());
    grid = new SGrid(window.get());
    after = new QLineEdit(window.get());
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->SetControlId(1101);
    // Columns: free text, number, upper case, choice from a list.
    grid->Setup(4, 3, 60, 18, {"a", "b", "c"},
                {Col(u"", 60), Col(u"Name", 80), Col(u"Value", 80, kNumberText), Col(u"Code", 80, kUpperCaseText),
                 Col(u"Kind", 80, kChoiceOnly, 1)});
    window->resize(500, 300);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    grid->FitWindow();  // to the window as laid out, taller than the rows
    QApplication::processEvents();  // the layout takes the fitted size
  }
  void TearDown() override {
    window.reset();
    SetBeepHandler(previous_beep_);
  }

  QLineEdit* Editor() { return grid->Editor(); }
  void Type(const char* text) { QTest::keyClicks(Editor(), QString::fromUtf8(text)); }
  QPoint CellCentre(int c, int r) {
    const GridRect g = grid->GetCellRect(c, r, grid->HorizontalPosition(), grid->VerticalPosition());
    return QPoint((g.left + g.right) / 2, (g.top + g.bottom) / 2);
  }
  void FillKinds() {
    QObject::connect(grid, &SGrid::dropListRequested, grid,
                     [this](int c, int r, int id, std::vector<DropItem>* items) {
                       requests.push_back({c, r, id});
                       items->push_back({"Sustained", Rgb(0, 0, 0), 1});
                       items->push_back({"Expansion", Rgb(0, 0, 0), 1});
                       items->push_back({"Occasional", Rgb(200, 0, 0), 2});
                     });
  }

  std::unique_ptr<QWidget> window;
  QLineEdit* before = nullptr;
  SGrid* grid = nullptr;
  QLineEdit* after = nullptr;
  int beeps = 0;
  std::vector<std::array<int, 3>> requests;
  BeepHandler previous_beep_;
};

}  // namespace

TEST_F(GridWindow, TabCommitsTheTypedTextAndMovesOn) {
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SelectCell(0, 0, true);
  ASSERT_TRUE(Editor()->hasFocus());
  Type("pipe");
  EXPECT_EQ(grid->GetCellText(0, 0), "");  // not yet: text reaches the cell at a commit
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->GetCellText(0, 0), "pipe");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 1101);
  EXPECT_EQ(changed[0][1].toInt(), 0);
  EXPECT_EQ(changed[0][2].toInt(), 0);
  EXPECT_EQ(grid->GetCurrentColumn(), 1);
  EXPECT_EQ(grid->GetCurrentRow(), 0);
  // Leaving a cell unchanged tells nothing.
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(changed.count(), 1);
  // Shift+Tab goes back; from column 0 to the last column of the previous row.
  grid->SelectCell(0, 1, true);
  QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid->GetCurrentColumn(), 3);
  EXPECT_EQ(grid->GetCurrentRow(), 0);
}

TEST_F(GridWindow, EnterCommitsAndKeepsTheEditor) {
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SelectCell(1, 2, true);
  Type("42");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->GetCellText(1, 2), "42");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(grid->GetCurrentRow(), 2);
  double v = 0;
  EXPECT_TRUE(grid->GetCellDouble(1, 2, v));
  EXPECT_DOUBLE_EQ(v, 42.0);
}

// A number cell holds a number or nothing: what is typed in the notations the grid writes is
// stored, any other text is refused as a whole with a message, the cell keeping what it held.
TEST_F(GridWindow, ANumberCellStoresNumbersAndRefusesOtherTextAsAWhole) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SetCellText(1, 0, "7", false);
  for (const char* typed : {"2e+11", "1.2e-5", "-.5"}) {
    grid->SelectCell(1, 0, true);
    Type(typed);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCellText(1, 0), typed);
  }
  EXPECT_EQ(changed.count(), 3);
  EXPECT_TRUE(ui.shown().empty());
  for (const char* typed : {"2e", "-", "."}) {
    grid->SelectCell(1, 0, true);
    Type(typed);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCellText(1, 0), "-.5") << typed;
    EXPECT_EQ(Editor()->text(), "-.5") << typed;
  }
  EXPECT_EQ(changed.count(), 3);
  ASSERT_EQ(ui.shown().size(), 3u);
  EXPECT_NE(ui.shown()[0].text.find("\"2e\" is not a number"), std::string::npos) << ui.shown()[0].text;
  EXPECT_NE(ui.shown()[0].text.find("keeps -.5"), std::string::npos) << ui.shown()[0].text;
  // Leaving the cell refuses it too; an emptied cell is stored empty.
  grid->SelectCell(1, 1, true);
  Type("3e");
  grid->SelectCell(1, 2, true);
  EXPECT_EQ(grid->GetCellText(1, 1), "");
  EXPECT_EQ(ui.shown().size(), 4u);
  double v = 1;
  EXPECT_FALSE(grid->GetCellDouble(1, 1, v));
}

TEST_F(GridWindow, TabOutOfTheLastCellGoesToTheNextControlAndClosesTheEditor) {
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SelectCell(2, 2, true);
  Type("x");
  QTest::keyClick(Editor(), Qt::Key_Tab);  // to the list column
  QTest::keyClick(Editor(), Qt::Key_Tab);  // last cell: on to the next control
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(grid->GetCurrentRow(), -1);
  EXPECT_EQ(grid->GetCurrentColumn(), -1);
  EXPECT_EQ(grid->GetCellText(2, 2), "X");
  EXPECT_EQ(changed.count(), 1);

  grid->SelectCell(0, 0, true);
  QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(before->hasFocus());
  EXPECT_EQ(grid->GetCurrentRow(), -1);
}

TEST_F(GridWindow, ArrowsMoveBetweenCellsAndStopAtTheEdges) {
  grid->SelectCell(1, 0, true);
  QTest::keyClick(Editor(), Qt::Key_Down);
  EXPECT_EQ(grid->GetCurrentRow(), 1);
  QTest::keyClick(Editor(), Qt::Key_Down);
  QTest::keyClick(Editor(), Qt::Key_Down);  // the last row: stays
  EXPECT_EQ(grid->GetCurrentRow(), 2);
  QTest::keyClick(Editor(), Qt::Key_Up);
  EXPECT_EQ(grid->GetCurrentRow(), 1);
  QTest::keyClick(Editor(), Qt::Key_Right);
  EXPECT_EQ(grid->GetCurrentColumn(), 2);
  QTest::keyClick(Editor(), Qt::Key_Left);
  EXPECT_EQ(grid->GetCurrentColumn(), 1);
  // Ctrl+Left inside a text moves the caret, not the cell.
  Editor()->setText("abc");
  Editor()->setCursorPosition(2);
  QTest::keyClick(Editor(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(grid->GetCurrentColumn(), 1);
}

// A number cell takes every key, so that nothing typed is dropped: the text is judged whole when
// it is stored. "1a0" over 1200 is refused with a word and the cell keeps 1200, never 10.
TEST_F(GridWindow, NumberCellsTakeEveryKeyAndJudgeTheWholeText) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  grid->SetCellText(1, 0, "1200", false);
  grid->SelectCell(1, 0, true);
  Type("1a0");
  EXPECT_EQ(Editor()->text(), "1a0");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->GetCellText(1, 0), "1200");
  EXPECT_EQ(Editor()->text(), "1200");
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text, NotANumberMessage("1a0", "1200"));
  // Signs, points and exponent marks are typed as they come, the text judged as a whole.
  grid->SelectCell(1, 0, true);
  Type("-1.5e+3");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->GetCellText(1, 0), "-1.5e+3");
  grid->SelectCell(1, 0, true);
  Type("1.5.5");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->GetCellText(1, 0), "-1.5e+3");
  EXPECT_EQ(ui.shown().size(), 2u);
  EXPECT_EQ(beeps, 0);

  grid->SelectCell(2, 0, true);
  Type("abc1");
  EXPECT_EQ(Editor()->text(), "ABC1");
}

TEST_F(GridWindow, LockedRowTakesNoTypingButDeleteAndArrowsWork) {
  grid->SetCellText(0, 1, "keep", false);
  grid->SetRowLocked(1, 1);
  grid->SelectCell(0, 1, true);
  Editor()->setCursorPosition(0);
  Type("zz");
  QTest::keyClick(Editor(), Qt::Key_Backspace);
  EXPECT_EQ(Editor()->text(), "keep");
  EXPECT_EQ(beeps, 0);  // silently
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(Editor()->text(), "eep");
  QTest::keyClick(Editor(), Qt::Key_Down);
  EXPECT_EQ(grid->GetCurrentRow(), 2);
  EXPECT_EQ(grid->GetCellText(0, 1), "eep");  // stored at the commit of the move
}

TEST_F(GridWindow, DropDownListOffersTheOwnersChoices) {
  FillKinds();
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SetCellText(3, 1, "Expansion", false);
  grid->SelectCell(3, 1, true);
  ASSERT_TRUE(grid->DropButton()->isVisible());
  EXPECT_EQ(grid->DropButton()->width(), 12);
  QTest::mouseClick(grid->DropButton(), Qt::LeftButton);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (std::array<int, 3>{3, 1, 1101}));
  auto* list = grid->DropList();
  ASSERT_TRUE(list->isVisible());
  // Three items of the grid font's height, and six pixels of frame and margin.
  const int item_height = QFontMetrics([&] { QFont f = grid->font(); f.setPointSize(9); return f; }()).height();
  EXPECT_EQ(list->height(), 3 * item_height + 6);
  EXPECT_GE(list->width(), grid->GetColumnWidth(3) - 1);
  // Sorted: Expansion, Sustained (key 1), Occasional (key 2); the current text is selected: a
  // click on the third item chooses it and commits once.
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 1 + 2 * item_height + item_height / 2));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(grid->GetCellText(3, 1), "Occasional");
  EXPECT_EQ(changed.count(), 1);
  // Choosing the text the cell already holds tells nothing.
  QTest::mouseClick(grid->DropButton(), Qt::LeftButton);
  QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, 1 + 2 * item_height + item_height / 2));
  EXPECT_EQ(changed.count(), 1);
  // Delete clears a choice cell.
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(Editor()->text(), "");
}

TEST_F(GridWindow, ListKeysFollowTheSelectionAndEscapeKeepsIt) {
  FillKinds();
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SelectCell(3, 0, true);
  QTest::keyClick(Editor(), Qt::Key_Down, Qt::ShiftModifier);
  auto* list = grid->DropList();
  ASSERT_TRUE(list->isVisible());
  QTest::keyClick(list, Qt::Key_Down);  // none -> Expansion
  EXPECT_EQ(grid->GetCellText(3, 0), "Expansion");
  QTest::keyClick(list, Qt::Key_Down);  // -> Sustained
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(grid->GetCellText(3, 0), "Sustained");
  EXPECT_EQ(changed.count(), 2);

  // A list opened and closed without a choice leaves the cell as it was.
  grid->SetCellText(3, 2, "free text", false);
  grid->SelectCell(3, 2, true);
  QTest::keyClick(Editor(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(grid->GetCellText(3, 2), "free text");
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(GridWindow, NoItemsLeaveTheListClosed) {
  grid->SelectCell(3, 0, true);
  QTest::keyClick(Editor(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_FALSE(grid->DropList()->isVisible());
}

TEST_F(GridWindow, SettingTheCurrentCellsTextUpdatesTheEditor) {
  grid->SelectCell(0, 0, true);
  grid->SetCellText(0, 0, "from owner", true);
  EXPECT_EQ(Editor()->text(), "from owner");
  grid->SetCellText(0, 0, "quiet", false);
  EXPECT_EQ(Editor()->text(), "from owner");
}

TEST_F(GridWindow, ClicksSelectCellsAndRowHeadings) {
  QSignalSpy selected(grid, &SGrid::cellSelected);
  QSignalSpy rows(grid, &SGrid::rowClicked);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 2));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected[0][1].toInt(), 1);
  EXPECT_EQ(selected[0][2].toInt(), 2);
  EXPECT_EQ(grid->GetCurrentRow(), 2);
  // Right of the last column: nothing.
  const int right = grid->TotalWidth() + 5;
  grid->resize(right + 40, grid->height());
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(right, CellCentre(0, 1).y()));
  EXPECT_EQ(selected.count(), 1);
  EXPECT_EQ(rows.count(), 0);
  // A row heading.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, CellCentre(0, 1).y()));
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  // SelectCell tells unless quiet.
  grid->SelectCell(0, 0, false);
  EXPECT_EQ(selected.count(), 2);
}

TEST_F(GridWindow, ReadOnlyGridsReportRowsAndHighlightCells) {
  QSignalSpy selected(grid, &SGrid::cellSelected);
  QSignalSpy rows(grid, &SGrid::rowClicked);
  grid->SetReadOnly(true);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
  EXPECT_EQ(selected.count(), 0);
  EXPECT_EQ(rows.count(), 0);
  EXPECT_EQ(grid->GetCurrentRow(), -1);
  EXPECT_EQ(grid->HighlightedColumn(), -1);

  grid->SetMarkedRowDisplay(true);
  grid->SetHighlightMode(true);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
  ASSERT_EQ(rows.count(), 1);
  EXPECT_EQ(rows[0][0].toInt(), 1);
  EXPECT_EQ(grid->HighlightedColumn(), 2);
  EXPECT_EQ(grid->HighlightedRow(), 1);
}

TEST_F(GridWindow, RightButtonAndEditorKeysAreReportedAfterTheEvent) {
  QSignalSpy right(grid, &SGrid::rightButtonReleased);
  QSignalSpy keys(grid, &SGrid::editorKeyReleased);
  grid->SetReadOnly(true);
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(70, 30));
  EXPECT_EQ(right.count(), 0);
  ASSERT_TRUE(right.wait(1000));
  EXPECT_EQ(right[0][0].toInt(), 70);
  EXPECT_EQ(right[0][1].toInt(), 30);
  grid->SetReadOnly(false);
  grid->SelectCell(0, 0, true);
  QTest::keyClick(Editor(), Qt::Key_A);
  ASSERT_TRUE(keys.wait(1000));
  EXPECT_EQ(keys[0][0].toInt(), 1234);
}

TEST_F(GridWindow, ScrollingByPagesAndTheScrolledNotification) {
  grid->Setup(2, 10, 80, 18, {}, {Col(u"", 80), Col(u"A", 80), Col(u"B", 80)});
  grid->setFixedHeight(100);
  window->adjustSize();
  QTest::qWait(10);
  ASSERT_EQ(grid->viewport()->height(), 100);
  EXPECT_EQ(grid->verticalScrollBar()->maximum(), 99);
  QSignalSpy scrolled(grid, &SGrid::scrolled);
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(grid->VerticalPosition(), 30);
  ASSERT_TRUE(scrolled.wait(1000));
  EXPECT_EQ(scrolled[0][0].toInt(), 1101);
  EXPECT_EQ(scrolled[0][1].toInt(), 30);
  EXPECT_TRUE(scrolled[0][2].toBool());
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(grid->VerticalPosition(), 99);
  // A click then hits the cell under the point in the scrolled grid.
  int c = -1, r = -1;
  ASSERT_TRUE(grid->HitTest(100, 50, grid->HorizontalPosition(), grid->VerticalPosition(), c, r));
  EXPECT_EQ(r, (50 - 18 + 99) / 18);
  // Editing a cell out of sight scrolls it into view.
  grid->SelectCell(0, 0, true);
  EXPECT_EQ(grid->VerticalPosition(), 0);
}

TEST_F(GridWindow, ClipboardKeys) {
  grid->Setup(2, 2, 40, 18, {"r1", "r2"}, {Col(u"", 40), Col(u"A", 60), Col(u"B", 60)});
  grid->SetCellText(0, 0, "1", false);
  grid->SetCellText(1, 1, "4", false);
  grid->setFocus();
  ASSERT_TRUE(grid->hasFocus());
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("old");
  QTest::keyClick(grid, Qt::Key_C);  // without Ctrl: nothing
  EXPECT_EQ(clipboard->text(), "old");
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "\tA\tB\r\nr1\t1\t\r\nr2\t\t4");

  clipboard->setText("7\t8\n9");
  grid->SetReadOnly(true);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GetCellText(0, 0), "1");
  grid->SetReadOnly(false);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid->GetCellText(0, 0), "7");
  EXPECT_EQ(grid->GetCellText(1, 0), "8");
  EXPECT_EQ(grid->GetCellText(0, 1), "9");
  EXPECT_EQ(grid->GetCellText(1, 1), "4");

  // In the editor, Ctrl+C copies the editor's selection, not the grid.
  grid->SelectCell(0, 1, true);
  Editor()->setText("part");
  Editor()->selectAll();
  QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "part");
  after->setFocus();  // the editor closes
  grid->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), grid);

  // In highlight mode Ctrl+C copies the highlighted cell alone.
  grid->SetReadOnly(true);
  grid->SetHighlightMode(true);
  grid->SetHighlightedCell(1, 0);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "8");
}

TEST_F(GridWindow, HeadingTipsForCutShortHeadings) {
  grid->Setup(2, 2, 0, 32, {}, {Col(u"A very long heading\nsecond line", 30), Col(u"B", 80)});
  std::string text;
  QRect rect;
  ASSERT_TRUE(grid->FindHeadingTip(QPoint(10, 5), text, rect));
  EXPECT_EQ(text, "A very long heading\nsecond line");
  EXPECT_EQ(rect.height(), 32);
  EXPECT_GT(rect.width(), 30);
  EXPECT_FALSE(grid->FindHeadingTip(QPoint(50, 5), text, rect));  // "B" fits
  EXPECT_FALSE(grid->FindHeadingTip(QPoint(10, 40), text, rect));  // below the heading row
  grid->SetHeadingTips(false);
  EXPECT_FALSE(grid->FindHeadingTip(QPoint(10, 5), text, rect));
  grid->SetHeadingTips(true);
  QTest::mouseMove(grid->viewport(), QPoint(10, 5));
  ASSERT_NE(grid->TipWindow(), nullptr);
  EXPECT_TRUE(grid->TipWindow()->isVisible());
  QTest::mouseMove(grid->viewport(), QPoint(50, 5));
  EXPECT_FALSE(grid->TipWindow()->isVisible());
}

TEST_F(GridWindow, TakesThePlaceOfADialogsPlaceholder) {
  const DialogTemplate t{100, "Grid dialog", {{1101, Kind::Placeholder}, {kIdOk, Kind::DialogButton, "OK"}}};
  CTableDialog dialog(t, nullptr);
  auto* g = new SGrid;
  ASSERT_TRUE(g->SubclassDlgItem(1101, &dialog));
  EXPECT_EQ(dialog.Control(1101), g);
  EXPECT_EQ(g->ControlId(), 1101);
  EXPECT_FALSE(g->SubclassDlgItem(1202, &dialog));  // no such control
}

TEST_F(GridWindow, PaintsWithoutASetUp) {
  SGrid fresh;
  fresh.resize(100, 60);
  const QPixmap pixmap = fresh.grab();  // must not touch the empty lists
  EXPECT_FALSE(pixmap.isNull());
}

namespace {

// Counts the pixels of a colour inside a rectangle of an image.
int CountPixels(const QImage& image, const QRect& r, QColor colour) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (image.pixelColor(x, y).rgb() == colour.rgb()) ++n;
  return n;
}

}  // namespace

TEST_F(GridWindow, PaintsCellColoursAndGreyTextWhenDisabled) {
  grid->SetCellText(0, 0, "WWW", false);
  grid->SetCellColours(0, 0, Rgb(255, 0, 0), Rgb(255, 255, 0));
  const GridRect g = grid->GetCellRect(0, 0, 0, 0);
  const QRect cell(g.left + 1, g.top + 2, g.right - g.left - 3, g.bottom - g.top - 3);
  QImage image = grid->viewport()->grab().toImage();
  EXPECT_GT(CountPixels(image, cell, QColor(255, 255, 0)), 0);
  EXPECT_GT(CountPixels(image, cell, QColor(255, 0, 0)), 0);
  // The heading row's line under it is dark, the line between rows light.
  EXPECT_EQ(image.pixelColor(100, 18).rgb(), QColor(80, 80, 80).rgb());
  EXPECT_EQ(image.pixelColor(100, 18 + 18).rgb(), QColor(180, 180, 180).rgb());

  grid->setEnabled(false);
  image = grid->viewport()->grab().toImage();
  EXPECT_GT(CountPixels(image, cell, QColor(255, 255, 0)), 0);  // the background stays
  EXPECT_EQ(CountPixels(image, cell, QColor(255, 0, 0)), 0);    // the text turns grey
  EXPECT_GT(CountPixels(image, cell, QColor(109, 109, 109)), 0);
}

// A number wider than its cell: drawn cut at its end with an ellipsis, so that the cell never
// shows another number ("843008.000" clipped at its aligned side reads "3008.000").
TEST(GridCellText, ATextTooWideForItsCellIsCutAtItsEndWithAMark) {
  App();
  const QFontMetrics m(QApplication::font());
  const QString number = QStringLiteral("843008.000");
  EXPECT_EQ(SGrid::FittedCellText(number, m, m.horizontalAdvance(number)), number);
  const QString cut = SGrid::FittedCellText(number, m, m.horizontalAdvance(QStringLiteral("3008.000")));
  ASSERT_NE(cut, number);
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_TRUE(number.startsWith(cut.chopped(1))) << cut.toStdString();
  EXPECT_LE(m.horizontalAdvance(cut), m.horizontalAdvance(QStringLiteral("3008.000")));
}

// The painted cell of a number too wide for it is the painted cell of its cut text.
TEST_F(GridWindow, ANumberTooWideForItsCellIsPaintedCut) {
  const QString wide = QStringLiteral("843008843008.000");
  const GridRect g = grid->GetCellRect(1, 0, 0, 0);
  const QRect cell(g.left + 1, g.top + 2, 80 - 2, g.bottom - g.top - 3);
  grid->SetCellText(1, 0, wide.toStdString(), false);
  const QImage whole = grid->viewport()->grab().toImage().copy(cell);
  const QString cut = SGrid::FittedCellText(wide, grid->viewport()->fontMetrics(), cell.width());
  ASSERT_NE(cut, wide);
  grid->SetCellText(1, 0, cut.toStdString(), false);
  const QImage shown = grid->viewport()->grab().toImage().copy(cell);
  EXPECT_EQ(whole, shown);
}

TEST_F(GridWindow, HighlightedCellAndMarkedRowAreFilled) {
  grid->SetReadOnly(true);
  grid->SetHighlightMode(true);
  grid->SetMarkedRowDisplay(true);
  grid->SetHighlightedCell(1, 0);
  grid->SetMarkedRow(2);
  const QImage image = grid->viewport()->grab().toImage();
  const GridRect h = grid->GetCellRect(1, 0, 0, 0);
  EXPECT_GT(CountPixels(image, QRect(h.left + 1, h.top + 2, 10, 5), QColor(0, 0, 100)), 0);
  const GridRect m = grid->GetCellRect(0, 2, 0, 0);
  EXPECT_GT(CountPixels(image, QRect(m.left + 1, m.top + 2, 10, 5), QColor(80, 255, 80)), 0);
}

TEST_F(GridWindow, FitToRowsShowsThatManyRowsBesideAScrollBar) {
  grid->FitToRows(2);
  const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
  EXPECT_EQ(grid->sizeHint(), QSize(grid->TotalWidth() + bar, 18 + 2 * 18 + 1));
  grid->FitToRows(3);
  EXPECT_EQ(grid->sizeHint(), QSize(grid->TotalWidth(), grid->TotalHeight()));
}

// A fitted grid in a dialog's layout, as the dialogs place it (top left in its cell beside a
// label): the laid-out window is as tall as its headings and the rows it shows, however few.
TEST(GridInALayout, FittedWindowIsAsTallAsItsRows) {
  App();
  struct Case {
    int rows, heading, fit_rows;  // fit_rows < 0: FitWindow, else FitToRows(fit_rows)
  };
  const Case cases[] = {{1, 0, -1}, {1, 20, -1}, {2, 18, -1}, {5, 20, -1}, {8, 18, 1}, {8, 0, 2}};
  for (const Case& c : cases) {
    QDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* grid = new SGrid;  // made on its own, as the dialogs make theirs: its client is taller than the rows
    layout->addWidget(grid, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(new QPushButton("OK", &dlg));
    grid->SetColumnCount(1);
    grid->SetRowCount(c.rows);
    grid->SetHeadingHeight(c.heading);
    grid->SetRowHeadingWidth(0);
    grid->SetColumn(0, 1, kChoiceOnly, 80, 0);
    if (c.fit_rows < 0) grid->FitWindow();
    else grid->FitToRows(c.fit_rows);
    dlg.show();
    QApplication::processEvents();
    // Headings, the rows shown and the closing grid line (the grid has no frame of its own).
    const int shown = c.fit_rows < 0 ? c.rows : c.fit_rows;
    const int rows_height = grid->GetHeadingHeight() + shown * grid->GetRowHeight(0) + 1;
    EXPECT_EQ(grid->frameWidth(), 0);
    EXPECT_EQ(grid->height(), rows_height) << c.rows << " rows, heading " << c.heading << ", fit " << c.fit_rows;
    EXPECT_EQ(grid->viewport()->height(), rows_height) << c.rows << " rows, fit " << c.fit_rows;
  }
}

TEST_F(GridWindow, EditorClosesWhenItsRowGoesAway) {
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SelectCell(0, 2, true);
  Type("typed");
  grid->SetRowCount(2);
  EXPECT_EQ(grid->GetCurrentRow(), -1);
  EXPECT_FALSE(Editor()->isVisible());
  grid->SetRowCount(3);
  EXPECT_EQ(grid->GetCellText(0, 2), "");
  EXPECT_EQ(changed.count(), 0);
}

TEST(GridPrinting, ScaleRectMultipliesAndTruncatesTheFourCoordinates) {
  struct Case {
    QRect in;
    double scale;
    QRect out;  // left, top, right and bottom edges past the rectangle: 10, 20, 40, 60 scaled
  } cases[] = {
      {QRect(10, 20, 30, 40), 1.0, QRect(10, 20, 30, 40)},
      {QRect(10, 20, 30, 40), 2.5, QRect(QPoint(25, 50), QPoint(100 - 1, 150 - 1))},
      {QRect(10, 20, 30, 40), 0.3, QRect(QPoint(3, 6), QPoint(12 - 1, 18 - 1))},  // 3.0, 6.0, 12.0, 18.0
      {QRect(7, 9, 4, 4), 1.5, QRect(QPoint(10, 13), QPoint(16 - 1, 19 - 1))},    // 10.5, 13.5, 16.5, 19.5
  };
  for (const auto& c : cases) EXPECT_EQ(SGrid::ScaleRect(c.in, c.scale), c.out) << c.scale;
}

// The grid drawn onto another device at three times the screen's scale, from its second row on:
// the heading row on top, then rows 1 and 2, every line at three times its screen place.
TEST_F(GridWindow, PrintsOntoAnotherDeviceAtItsScale) {
  grid->SetCellText(0, 1, "WWWW", false);
  QImage page(3 * grid->TotalWidth() + 10, 3 * 100, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    grid->PrintGrid(p, 3.0, 1, 2);
  }
  // Heading height 18, row height 18 (screen pixels).
  EXPECT_EQ(page.pixelColor(300, 3 * 18).rgb(), QColor(80, 80, 80).rgb());          // under the headings
  EXPECT_EQ(page.pixelColor(300, 3 * (18 + 18)).rgb(), QColor(180, 180, 180).rgb());  // between the rows
  EXPECT_EQ(page.pixelColor(300, 3 * (18 + 36)).rgb(), QColor(Qt::white).rgb());      // none after the last
  EXPECT_EQ(page.pixelColor(300, 3 * (18 + 54)).rgb(), QColor(Qt::white).rgb());
  // Row 1's text stands in the first band under the headings, inside its scaled cell.
  const GridRect g = grid->GetCellRect(0, 0, 0, 0);  // where row 1 is drawn
  const QRect cell = SGrid::ScaleRect(QRect(g.left + 1, g.top + 2, g.right - g.left - 3, g.bottom - g.top - 3), 3.0);
  int dark = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) dark += qGray(page.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
}

// Printing through a print preview: the page is drawn at the printer's scale (printer pixels per
// screen pixel) and the preview shows it as one page; Escape closes it.
TEST_F(GridWindow, PrintsIntoAPrintPreviewAtThePrintersScale) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dlg(&printer, window.get());
  double scale = 0;
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* pr) {
    QPainter p(pr);
    scale = double(pr->logicalDpiX()) / grid->logicalDpiX();
    grid->PrintGrid(p, scale, 0, grid->GetRowCount());
  });
  int pages = -1;
  QTimer::singleShot(0, [&] {
    if (auto* w = dlg.findChild<QPrintPreviewWidget*>()) pages = w->pageCount();
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_EQ(pages, 1);
  EXPECT_GT(scale, 1.0);  // the printer's pixels are finer than the screen's
}

// As in a spreadsheet: a second click into the cell just opened, then typing, replaces its text
// (it does not go in where the click put the caret); F2 edits in place, with the caret at the
// end and Left and Right moving it; a double-click edits in place with the caret where it was
// clicked; Return goes back to replacing.
TEST_F(GridWindow, TypingReplacesACellsTextUntilF2OrADoubleClickEditsInPlace) {
  grid->SetCellText(0, 0, "Ambient", false);
  grid->SetCellText(0, 1, "Ambient", false);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
  ASSERT_TRUE(Editor()->isVisible());
  const QPoint middle(Editor()->width() / 2, Editor()->height() / 2);
  QTest::mouseClick(Editor(), Qt::LeftButton, Qt::NoModifier, middle);
  Type("200");
  EXPECT_EQ(Editor()->text().toStdString(), "200");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->GetCellText(0, 0), "200");
  // F2: in place, at the end; the arrows move the caret, not the cell.
  QTest::keyClick(Editor(), Qt::Key_F2);
  Type("5");
  QTest::keyClick(Editor(), Qt::Key_Left);
  QTest::keyClick(Editor(), Qt::Key_Left);
  Type("x");
  EXPECT_EQ(grid->GetCurrentColumn(), 0);
  EXPECT_EQ(Editor()->text().toStdString(), "20x05");
  QTest::keyClick(Editor(), Qt::Key_Escape);  // takes it back and selects the cell's text again
  Type("7");
  EXPECT_EQ(Editor()->text().toStdString(), "7");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->GetCellText(0, 0), "7");
  // A double-click on another cell: in place, the caret where it was clicked.
  const QPoint at = CellCentre(0, 1);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_EQ(grid->GetCurrentRow(), 1);
  EXPECT_FALSE(Editor()->hasSelectedText());
  const int caret = Editor()->cursorPositionAt(Editor()->mapFrom(grid->viewport(), at));
  EXPECT_EQ(Editor()->cursorPosition(), caret);
  Type("X");
  EXPECT_EQ(Editor()->text().toStdString(), std::string("Ambient").insert(static_cast<std::size_t>(caret), "X"));
  // The same on the editor itself, once it is open on the cell.
  QTest::keyClick(Editor(), Qt::Key_Escape);
  QTest::mouseDClick(Editor(), Qt::LeftButton, Qt::NoModifier, QPoint(2, Editor()->height() / 2));
  Type("Y");
  EXPECT_EQ(Editor()->text().toStdString(), "YAmbient");
}

// The first character typed replaces the cell's text, also a point in a number cell that holds
// one, and in an upper-case cell the letters come in upper case.
TEST_F(GridWindow, TheFirstCharacterReplacesTheCellsText) {
  grid->SetCellText(1, 0, "1.5", false);
  grid->SelectCell(1, 0, true);
  Type(".25");
  EXPECT_EQ(Editor()->text().toStdString(), ".25");
  grid->SetCellText(2, 0, "OLD", false);
  grid->SelectCell(2, 0, true);
  Type("ab");
  EXPECT_EQ(Editor()->text().toStdString(), "AB");
}

// A choice cell takes a choice of its list typed as well as chosen: the text typed is matched
// against the owner's choices when it is stored (letters of either case), the choice's own text
// is stored; another text is refused with a word and the cell keeps what it held.
TEST_F(GridWindow, AChoiceCellTakesATypedChoiceAndRefusesAnyOtherText) {
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices use(ui);
  FillKinds();
  QSignalSpy changed(grid, &SGrid::cellChanged);
  grid->SetCellText(3, 0, "Expansion", false);
  grid->SelectCell(3, 0, true);
  Type("occasional");
  EXPECT_EQ(Editor()->text(), "occasional");
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->GetCellText(3, 0), "Occasional");
  EXPECT_EQ(Editor()->text(), "Occasional");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(ui.shown().empty());
  grid->SelectCell(3, 0, true);
  Type("Hydro");
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->GetCellText(3, 0), "Occasional");
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].text,
            NotAChoiceMessage("Hydro", {"Expansion", "Sustained", "Occasional"}, "Occasional"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(beeps, 0);
}

namespace {

// In a dialog: Return in a cell stores the text without pressing the default button, Escape
// takes back what was typed without cancelling the dialog, and a click into a cell followed by
// typing replaces the cell's text.
// A dialog of a grid over an OK button that is the default button.
struct GridDialog {
  QApplication& app = App();  // before the first widget
  QDialog dlg;
  SGrid* grid = new SGrid(&dlg);
  GridDialog() {
    auto* layout = new QVBoxLayout(&dlg);
    auto* ok = new QPushButton("OK", &dlg);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(grid);
    layout->addWidget(ok);
    grid->Setup(2, 2, 60, 18, {"a", "b"}, {Col(u"", 60), Col(u"Temperature", 100), Col(u"Pressure", 100)});
  }
};

TEST(GridInADialog, ReturnEscapeAndTypingActOnTheCell) {
  GridDialog d;
  QDialog& dlg = d.dlg;
  SGrid* grid = d.grid;
  grid->SetCellText(0, 0, "Ambient", true);
  dlg.resize(400, 200);
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  grid->FitWindow();  // to the window as laid out, taller than the rows
  const GridRect g = grid->GetCellRect(0, 0, grid->HorizontalPosition(), grid->VerticalPosition());
  const QPoint centre((g.left + g.right) / 2, (g.top + g.bottom) / 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  ASSERT_TRUE(grid->Editor()->isVisible());
  QTest::keyClicks(grid->Editor(), "200");
  EXPECT_EQ(grid->Editor()->text().toStdString(), "200");
  QTest::keyClick(grid->Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->GetCellText(0, 0), "200");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
  QTest::keyClicks(grid->Editor(), "350");
  QTest::keyClick(grid->Editor(), Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(grid->Editor()->text().toStdString(), "200");
  EXPECT_EQ(grid->GetCellText(0, 0), "200");
}

// Return and Enter on the grid itself (its editor closed) stay in the grid: the dialog's default
// button is not pressed.
TEST(GridInADialog, ReturnOnTheGridDoesNotPressTheDefaultButton) {
  GridDialog d;
  d.dlg.show();
  QApplication::processEvents();
  d.grid->setFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(d.grid, key);
    EXPECT_TRUE(d.dlg.isVisible()) << key;
    EXPECT_EQ(d.dlg.result(), 0) << key;
  }
}

}  // namespace
