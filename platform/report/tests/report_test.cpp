#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <filesystem>
#include <regex>

#include "plat/ui_services.hpp"
#include "report/report.hpp"
#include "report/report_builder.hpp"
#include "report/report_window.hpp"
#include "talvtest/pdf_pages.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

std::tm Fixed() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;  // March
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 5;
  return t;
}

struct FixedClock {
  FixedClock() { rep::ReportBuilder::SetClock([] { return std::optional<std::tm>(Fixed()); }); }
  ~FixedClock() { rep::ReportBuilder::SetClock({}); }
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "report_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: what the print dialog leaves with Qt's own statics would be cleaned up
  // after them at the program's end.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace

TEST(ReportBuilder, StartWritesHeaderFileNameAndTitle) {
  FixedClock clock;
  rep::TraceBackend trace;
  rep::ReportBuilder b("CALC-7", "PLANT", trace);
  b.Start("Nozzle Report");
  const std::vector<std::string> want = {
      "SetHeader(TALV Interactive Data Entry System||Calculation ID|CALC-7|Report|Nozzle Report|Created|07-Mar-2026  09:05)",
      "SetFileName(PLANT Nozzle Report)",
      "RAddText( )",
      "TxtFontName(Arial)", "TxtFontSize(14)", "TxtFontBold(1)", "TxtFontItal(1)", "TxtFontUndl(0)",
      "RAddText(Nozzle Report)"};
  EXPECT_EQ(trace.calls, want);
}

TEST(ReportBuilder, EmptyModelNameGivesBlankBeforeReportName) {
  FixedClock clock;
  rep::TraceBackend trace;
  rep::ReportBuilder b("C", "", trace);
  b.Start("Spring Report");
  EXPECT_EQ(trace.calls[1], "SetFileName( Spring Report)");
}

TEST(ReportBuilder, ClockWithoutTimeThrows) {
  rep::ReportBuilder::SetClock([] { return std::optional<std::tm>(); });
  rep::TraceBackend trace;
  rep::ReportBuilder b("C", "M", trace);
  EXPECT_THROW(b.Start("R"), std::invalid_argument);
  EXPECT_TRUE(trace.calls.empty());
  rep::ReportBuilder::SetClock({});
}

TEST(ReportBuilder, CellsKeepThePreviousGeometry) {
  rep::TraceBackend trace;
  rep::ReportBuilder b("C", "M", trace);
  b.AddCell("a", 0, 0, -1);  // the defaults 2.0 by 0.25, left
  b.AddCell("b", 1.5, 0.3, 2);
  b.AddCell("c", -1, 0, -1);  // repeats 1.5 by 0.3, centre
  b.AddCell("d", 0.75, 0, 0);
  const std::vector<std::string> want = {
      "TblCellWidth(2)",   "TblCellHeight(0.25)", "TblCellJust(1)", "RAddCell(a)",
      "TblCellWidth(1.5)", "TblCellHeight(0.3)",  "TblCellJust(2)", "RAddCell(b)",
      "TblCellWidth(1.5)", "TblCellHeight(0.3)",  "TblCellJust(2)", "RAddCell(c)",
      "TblCellWidth(0.75)", "TblCellHeight(0.3)", "TblCellJust(0)", "RAddCell(d)"};
  EXPECT_EQ(trace.calls, want);
}

TEST(ReportBuilder, FontGoesToTableOnlyWhileATableIsOpen) {
  rep::TraceBackend trace;
  rep::ReportBuilder b("C", "M", trace);
  b.BeginTable();
  EXPECT_TRUE(trace.calls.empty());  // BeginTable calls nothing
  b.SetFont("Arial", 9, 0, 1, 1);
  b.SetRowBorders(true);
  b.NextRow();
  b.SetRowBorders(false);
  b.NextRow();
  b.AddTable();
  b.SetFont("Courier", 10, 1, 0, 1);
  const std::vector<std::string> want = {
      "TblFontName(Arial)", "TblFontSize(9)", "TblFontBold(1)", "TblFontItal(0)", "TblFontUndl(0)",
      "RNextRow(102)", "RNextRow(0)", "RAddTable()",
      "TxtFontName(Courier)", "TxtFontSize(10)", "TxtFontBold(0)", "TxtFontItal(1)", "TxtFontUndl(0)"};
  EXPECT_EQ(trace.calls, want);
}

TEST(SafeFileName, SeparatorsAndParentFoldersAreReplaced) {
  const std::pair<const char*, const char*> cases[] = {
      {"PLANT Nozzle Report", "PLANT Nozzle Report"},
      {"../../etc/passwd", "____etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {"..", "_"},
      {"...", "_."},
      {"", "report"},
      {" .hidden", "hidden"},
      {"x..y", "x_y"},
      {"tab\there", "tab_here"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rep::SafeFileName(in), out) << in;
}

namespace {

// A report of one paragraph, a bordered table of two rows and a page break, built through the
// document back end.
rep::Document SampleDocument() {
  FixedClock clock;
  rep::DocumentBackend doc;
  rep::ReportBuilder b("CALC-7", "../PLANT", doc);
  b.Start("Anchor <Report>");
  b.BeginTable();
  b.SetFont("Arial", 9, 0, 1, 1);
  b.SetRowBorders(true);
  b.AddCell("Label", 1.0, 0.2, 1);
  b.AddCell("Fx & Fy", 0.8, 0, 0);
  b.NextRow();
  b.SetRowBorders(false);
  b.SetFont("Arial", 9, 1, 1, 1);
  b.AddCell("A10", 1.0, 0, 1);
  b.AddCell("12.5", 0.8, 0, 0);
  b.NextRow();
  b.AddTable();
  b.AddBreak();
  b.AddText("End");
  b.Display();
  return doc.last_shown();
}

}  // namespace

TEST(DocumentBackend, CollectsParagraphsTablesAndBreaks) {
  const rep::Document d = SampleDocument();
  EXPECT_EQ(d.folder, "..");
  EXPECT_EQ(d.file_name, "PLANT Anchor <Report>");
  ASSERT_EQ(d.header.size(), 8u);
  EXPECT_EQ(d.header[7], "07-Mar-2026  09:05");
  ASSERT_EQ(d.blocks.size(), 5u);
  EXPECT_EQ(d.blocks[0].text, " ");
  EXPECT_EQ(d.blocks[1].text, "Anchor <Report>");
  EXPECT_TRUE(d.blocks[1].font.bold);
  EXPECT_TRUE(d.blocks[1].font.italic);
  EXPECT_FALSE(d.blocks[1].font.underline);
  EXPECT_EQ(d.blocks[1].font.size, 14);
  ASSERT_EQ(d.blocks[2].kind, rep::Block::Kind::Table);
  const auto& rows = d.blocks[2].rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].style, rep::kBorderedRow);
  EXPECT_EQ(rows[1].style, 0);
  EXPECT_TRUE(rows[0].cells[0].font.bold);
  EXPECT_FALSE(rows[1].cells[0].font.bold);
  EXPECT_EQ(rows[1].cells[1].text, "12.5");
  EXPECT_DOUBLE_EQ(rows[1].cells[1].width, 0.8);
  EXPECT_DOUBLE_EQ(rows[1].cells[1].height, 0.2);
  EXPECT_EQ(rows[1].cells[1].justification, rep::kRight);
  EXPECT_EQ(d.blocks[3].kind, rep::Block::Kind::Break);
  EXPECT_EQ(d.blocks[4].text, "End");
}

TEST(DocumentBackend, DisplayStartsAFreshDocument) {
  rep::DocumentBackend doc;
  doc.RAddText("one");
  doc.RAddCell("open row");  // ended by Display
  doc.Display();
  EXPECT_TRUE(doc.document().blocks.empty());
  ASSERT_EQ(doc.last_shown().blocks.size(), 2u);
  EXPECT_EQ(doc.last_shown().blocks[1].rows.size(), 1u);
}

TEST(Html, EscapesTextAndMarksBorderedRowsAndBreaks) {
  const std::string html = rep::ToHtml(SampleDocument());
  EXPECT_NE(html.find("Anchor &lt;Report&gt;"), std::string::npos);
  EXPECT_NE(html.find("Fx &amp; Fy"), std::string::npos);
  EXPECT_NE(html.find("border-bottom:1px solid black;\">Label</td>"), std::string::npos);
  EXPECT_NE(html.find("<td align=\"right\""), std::string::npos);
  EXPECT_NE(html.find("width=\"77\" style=\"height:0.2in;"), std::string::npos);  // 0.8 in
  EXPECT_NE(html.find("page-break-after:always"), std::string::npos);
  EXPECT_NE(html.find("<td>Created</td><td>07-Mar-2026  09:05</td>"), std::string::npos);
}

TEST(Html, SaveWritesTheFileAndRefusesAMissingFolder) {
  talvtest::TempDir dir("report");
  const std::string path = dir.path() + "/r.htm";
  ASSERT_TRUE(rep::SaveHtml(SampleDocument(), path));
  EXPECT_EQ(talvtest::read_file(path), rep::ToHtml(SampleDocument()));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(rep::SaveHtml(SampleDocument(), dir.path() + "/missing/r.htm"));
}

TEST(ReportWindow, PrintsToPdf) {
  App();
  talvtest::TempDir dir("report");
  const std::string path = dir.path() + "/r.pdf";
  ASSERT_TRUE(rep::PrintReportToPdf(SampleDocument(), path));
  EXPECT_EQ(talvtest::read_file(path).substr(0, 5), "%PDF-");
}

TEST(ReportWindow, DisplayOpensAWindowAndReturnsAtOnce) {
  App();
  rep::WindowBackend backend;
  backend.RAddText("Hello report");
  backend.Display();
  ASSERT_NE(backend.last_window(), nullptr);
  EXPECT_TRUE(backend.last_window()->isVisible());
  EXPECT_TRUE(backend.last_window()->view()->toPlainText().contains("Hello report"));
  backend.last_window()->close();
}

// The window's key handler: Escape closes it; a key the text view leaves (Escape is one) comes
// to it. (Keys are handed to the handler: keys sent through the application make Qt's primary
// keyboard, which outlives this program's static application and crashes its end.)
class KeyedReportWindow : public rep::ReportWindow {
 public:
  using rep::ReportWindow::ReportWindow;
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QInputDevice keyboard("test keyboard", 1, QInputDevice::DeviceType::Keyboard);
    QKeyEvent e(QEvent::KeyPress, key, modifiers, 0, 0, 0, QString(), false, 1, &keyboard);
    keyPressEvent(&e);
  }
};

TEST(ReportWindow, EscapeClosesIt) {
  App();
  QPointer<KeyedReportWindow> w = new KeyedReportWindow(SampleDocument());
  w->show();
  w->Press(Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(w->isVisible());
  w->Press(Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w, nullptr);
}

// The window lies within its screen's work area, however small the screen (that Escape closes it
// is the window census's check, with the keys a user presses).
TEST(ReportWindow, FitsItsScreensWorkArea) {
  App();
  rep::DocumentBackend backend;
  backend.RAddText("Hello report");
  auto* w = new rep::ReportWindow(backend.document());
  w->show();
  const QRect area = w->screen()->availableGeometry();
  const QRect frame = w->frameGeometry();
  EXPECT_TRUE(area.contains(frame)) << area.x() << "," << area.y() << " " << area.width() << " x " << area.height()
                                    << ": " << frame.x() << "," << frame.y() << " " << frame.width() << " x "
                                    << frame.height();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ReportWindow, SaveWritesTheChosenFileUnderTheJobsFolderAndName) {
  App();
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope(ui);
  talvtest::TempDir dir("report");
  rep::ReportWindow w(SampleDocument());
  const std::string path = dir.path() + "/saved.htm";
  ui.QueueFile(path);
  w.OnSave();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].file.initial_name, "../PLANT Anchor <Report>.htm");
  EXPECT_EQ(talvtest::read_file(path), rep::ToHtml(w.document()));
  // A folder that does not exist: one message, no file.
  EXPECT_FALSE(w.SaveTo(dir.path() + "/none/x.htm"));
  EXPECT_EQ(ui.shown().size(), 2u);
}

// What a report is called where it is shown: its job and its title paragraph as they stand.
TEST(ReportTitle, TheJobAndTheTitleAsTheyStand) {
  const auto doc = [](std::vector<std::string> header, std::vector<std::string> paragraphs, std::string file) {
    rep::Document d;
    d.header = std::move(header);
    d.file_name = std::move(file);
    for (const std::string& t : paragraphs) {
      rep::Block b;
      b.text = t;
      d.blocks.push_back(b);
    }
    return d;
  };
  const std::vector<std::string> results = {"TALV Results System", "", "Job Name", "plant", "Results File", "F",
                                            "Created", ""};
  const struct {
    rep::Document d;
    std::string title;
  } cases[] = {
      {doc(results, {" ", "High Table: ASME III Class 2/3 Results"}, "plant High Table ASME III Class 2_3 Results"),
       "plant High Table: ASME III Class 2/3 Results"},
      {doc({"T", "", "Calculation ID", "", "Report", "R", "Created", ""}, {" ", "Spring Report"}, "Spring Report"),
       "Spring Report"},
      {doc({}, {"Hello report"}, ""), "Hello report"},
      {doc(results, {}, "plant Empty"), "plant Empty"},
      {doc(results, {" ", "a\tb\nc"}, "x"), "plant a b c"},
  };
  for (const auto& c : cases) EXPECT_EQ(rep::ReportTitle(c.d), c.title);
  App();
  rep::ReportWindow w(cases[0].d);
  EXPECT_EQ(w.windowTitle().toStdString(), cases[0].title);
}

// Print readies the printer: the job is named by the report, and printing to a PDF file proposes
// the job's folder and the report's file name, in the print dialog too.
TEST(ReportWindow, PrintToPdfProposesTheJobsFolderAndTheReportsName) {
  App();
  talvtest::TempDir dir("report");
  rep::DocumentBackend backend;
  rep::ReportBuilder b("CALC-7", dir.path() + "/PLANT", backend);
  {
    FixedClock clock;
    b.Start("Anchor Report");
  }
  b.Display();
  const rep::Document& d = backend.last_shown();
  QPrinter printer(QPrinter::HighResolution);
  const QString chosen = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
  rep::PrepareReportPrinter(printer, d);
  const std::string pdf = dir.path() + "/PLANT Anchor Report.pdf";
  EXPECT_EQ(printer.outputFileName().toStdString(), pdf);
  EXPECT_EQ(printer.docName().toStdString(), "CALC-7 Anchor Report");
  if (!chosen.isEmpty()) {
    EXPECT_EQ(printer.printerName(), chosen);
  }
  QPrintDialog dialog(&printer);
  auto* file = dialog.findChild<QLineEdit*>("filename");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->text().toStdString(), pdf);
}

// A printed report gives each page its number at its foot.
TEST(ReportWindow, EveryPrintedPageHasItsNumber) {
  App();
  talvtest::TempDir dir("report");
  rep::DocumentBackend backend;
  for (int i = 0; i < 150; ++i) backend.RAddText("Location line " + std::to_string(i));
  backend.Display();
  const std::string pdf = dir.file("numbered.pdf");
  ASSERT_TRUE(rep::PrintReportToPdf(backend.last_shown(), pdf));
  const std::vector<talvtest::PdfPageWords> pages = talvtest::PdfWords(pdf);
  ASSERT_GE(pages.size(), 3u);
  const std::vector<std::string> texts = talvtest::PdfPageTexts(pdf);
  ASSERT_EQ(texts.size(), pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string want = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
    EXPECT_NE(texts[p].find(want), std::string::npos) << "page " << p + 1 << ":\n" << texts[p];
    // Under the report's lines, on the page.
    double lines = 0, top = -1, bottom = 0;
    for (const talvtest::PdfWord& w : pages[p].words) {
      if (w.text == "Location") lines = std::max(lines, w.y_max);
      if (w.text == "Page") top = w.y_min, bottom = w.y_max;
    }
    EXPECT_GT(top, lines) << "page " << p + 1;
    EXPECT_LT(bottom, pages[p].height) << "page " << p + 1;
  }
}

// ---- tables on the page

namespace {

// The anchor report's heading rows: a spacer of 0.5 in, then blank 2.9 in and two group headings
// of 2.0 in, then Label 0.9, Loadcase 1.3 and six components of 0.7 in; one row of values.
rep::Document AnchorLikeDocument() {
  rep::DocumentBackend doc;
  rep::ReportBuilder b("CALC", "/jobs/PLANT", doc);
  FixedClock clock;
  b.Start("Anchor Report");
  b.BeginTable();
  b.SetRowBorders(true);
  b.AddCell(" ", 0.5, 0, 1);
  b.NextRow();
  b.AddCell("", 2.9, 0, 1);
  b.AddCell("External Forces (N)", 2.0, 0, 1);
  b.AddCell("External Moments (Nm)", 2.0, 0, 1);
  b.NextRow();
  b.AddCell("Label", 0.9, 0, 1);
  b.AddCell("Loadcase", 1.3, 0, 1);
  for (const char* c : {"FX", "FY", "FZ", "MX", "MY", "MZ"}) b.AddCell(c, 0.7, 0, 0);
  b.NextRow();
  b.SetRowBorders(false);
  b.AddCell("A10", 0.9, 0, 1);
  b.AddCell("SUS", 1.3, 0, 1);
  for (const char* c : {"-1.0", "-2.0", "-3.0", "-4.0", "-5.0", "-6.0"}) b.AddCell(c, 0.7, 0, 0);
  b.NextRow();
  b.AddTable();
  b.Display();
  return doc.last_shown();
}

// The left edge, in the document's 1/96 inch, of the first block that holds exactly the text.
double LeftOf(QTextDocument& text, const QString& cell) {
  for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
    if (block.text() == cell) return text.documentLayout()->blockBoundingRect(block).left();
  // Cells are in the table's frames: walk every block of the document.
  QTextCursor found = text.find(cell, 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
  if (found.isNull()) return -1;
  return text.documentLayout()->blockBoundingRect(found.block()).left();
}

}  // namespace

// Each cell stands where the widths before it in its row put it, whatever the other rows hold.
TEST(Html, RowsOfDifferentCellWidthsKeepTheirOwnColumns) {
  App();
  QTextDocument text;
  rep::LayOutReport(text, AnchorLikeDocument());
  text.setTextWidth(2000);
  const double x0 = LeftOf(text, "Label");
  ASSERT_GE(x0, 0);
  // In inches from the table's left edge, 96 to the inch, within 0.1 in: a grid column as narrow
  // as the 0.1 in between 4.9 and 5.0 in gets a little more room for its cell padding.
  const std::pair<const char*, double> cells[] = {
      {"Loadcase", 0.9}, {"FX", 2.2}, {"FY", 2.9}, {"MZ", 5.7}, {"External Forces (N)", 2.9},
      {"External Moments (Nm)", 4.9}, {"SUS", 0.9}, {"-6.0", 5.7}};
  for (const auto& [cell, inches] : cells) {
    const double x = LeftOf(text, cell);
    EXPECT_NEAR(x - x0, inches * 96, 9.6) << cell;
  }
}

// A word never breaks inside a cell: "Loadcase" in a column of 1.2 in under a spacer row of
// 0.5 in, and in a column narrower than the word, is one line.
TEST(Html, AWordInACellIsNeverBroken) {
  App();
  for (double width : {1.2, 0.3}) {
    SCOPED_TRACE(width);
    rep::DocumentBackend doc;
    doc.TblFontName("Arial");
    doc.TblFontSize(9);
    doc.TblFontBold(1);
    doc.TblCellWidth(0.5);
    doc.RAddCell(" ");
    doc.RNextRow(102);
    doc.TblCellWidth(width);
    doc.RAddCell("Loadcase");
    doc.RAddCell("Load (N)");
    doc.RNextRow(102);
    doc.RAddTable();
    doc.Display();
    QTextDocument text;
    rep::LayOutReport(text, doc.last_shown());
    text.setTextWidth(800);
    const QTextCursor found = text.find("Loadcase");
    ASSERT_FALSE(found.isNull());
    text.documentLayout()->blockBoundingRect(found.block());  // lays the block out
    ASSERT_NE(found.block().layout(), nullptr);
    EXPECT_EQ(found.block().layout()->lineCount(), 1);
  }
}

// A report starts from the default fonts: the blank above its title is not underlined by the
// report shown before it, and a blank paragraph shows no underline in any case.
TEST(DocumentBackend, EachReportStartsFromTheDefaultFonts) {
  FixedClock clock;
  rep::DocumentBackend doc;
  for (int k = 0; k < 2; ++k) {
    rep::ReportBuilder b("CALC", "PLANT", doc);
    b.Start("Report");
    b.SetFont("Arial", 14, 1, 1, 0);  // the title font stays at the end of the report
    b.AddText("underlined");
    b.Display();
    ASSERT_GE(doc.last_shown().blocks.size(), 1u);
    EXPECT_EQ(doc.last_shown().blocks[0].text, " ");
    EXPECT_FALSE(doc.last_shown().blocks[0].font.underline) << "report " << k;
  }
  rep::Document d;
  rep::Block blank;
  blank.text = "  ";
  blank.font.underline = true;
  d.blocks.push_back(blank);
  EXPECT_EQ(rep::ToHtml(d).find("underline"), std::string::npos);
}

// Every column of a table is on the page: a table wider than an upright page turns the page, one
// wider than a turned page is drawn smaller; the page break starts a new page.
TEST(ReportWindow, EveryColumnOfAWideTableIsInThePdf) {
  App();
  talvtest::TempDir dir("report");
  for (int columns : {6, 12, 20}) {
    SCOPED_TRACE(columns);
    rep::DocumentBackend doc;
    doc.RAddText("Wide");
    for (int row = 0; row < 2; ++row) {
      doc.TblCellWidth(0.9);
      for (int c = 0; c < columns; ++c) doc.RAddCell((row == 0 ? "Col" : "V") + std::to_string(c + 1));
      doc.RNextRow(row == 0 ? 102 : 0);
    }
    doc.RAddTable();
    doc.RAddBreak();
    doc.RAddText("Second page");
    doc.Display();
    const std::string pdf = dir.file("wide" + std::to_string(columns) + ".pdf");
    ASSERT_TRUE(rep::PrintReportToPdf(doc.last_shown(), pdf));
    const std::string text = talvtest::PdfText(pdf);
    for (int c = 0; c < columns; ++c) {
      EXPECT_NE(text.find("Col" + std::to_string(c + 1)), std::string::npos) << c + 1;
      EXPECT_NE(text.find("V" + std::to_string(c + 1)), std::string::npos) << c + 1;
    }
    EXPECT_EQ(talvtest::PdfPageCount(pdf), 2);
  }
}

namespace {

// A report like the reaction reports: a table of `labels` labels, each a row with its name and
// `cases` - 1 rows with a blank first cell, under a blank row and two bold heading rows, the
// labels apart by blank rows; `wide` makes the table too wide for an upright page.
rep::Document LabelTable(int labels, int cases, bool wide) {
  rep::DocumentBackend doc;
  doc.SetHeader("TALV Results System", "", "Job Name", "J", "Results File", "F", "Created", "");
  doc.RAddText("Constraint Report");
  doc.TblCellWidth(0.5);
  doc.RAddCell(" ");
  doc.RNextRow(102);
  doc.TblFontBold(1);
  doc.TblCellWidth(2.2);
  doc.RAddCell("");
  doc.TblCellWidth(wide ? 4.0 : 2.1);
  doc.RAddCell("Forces");
  doc.RAddCell("Moments");
  doc.RNextRow(102);
  doc.TblCellWidth(0.9);
  doc.RAddCell("Label");
  doc.TblCellWidth(1.3);
  doc.RAddCell("Loadcase");
  doc.TblCellWidth(wide ? 1.3 : 0.7);
  for (const char* axis : {"FX", "FY", "FZ", "MX", "MY", "MZ"}) doc.RAddCell(axis);
  doc.RNextRow(102);
  doc.TblFontBold(0);
  for (int l = 0; l < labels; ++l) {
    if (l > 0) {
      doc.TblCellWidth(0.5);
      doc.RAddCell(" ");
      doc.RNextRow(0);
    }
    for (int c = 0; c < cases; ++c) {
      doc.TblCellWidth(0.9);
      doc.RAddCell(c == 0 ? "L" + std::to_string(l + 1) : "");
      doc.TblCellWidth(1.3);
      doc.RAddCell("C" + std::to_string(l + 1) + "." + std::to_string(c + 1));
      doc.TblCellWidth(wide ? 1.3 : 0.7);
      for (int k = 0; k < 6; ++k) doc.RAddCell(std::to_string(100 * k + c));
      doc.RNextRow(0);
    }
  }
  doc.RAddTable();
  doc.Display();
  return doc.last_shown();
}

}  // namespace

TEST(ReportRows, HeadingRowsAndGroups) {
  const rep::Document d = LabelTable(3, 3, false);
  const rep::Block* table = nullptr;
  for (const rep::Block& b : d.blocks)
    if (b.kind == rep::Block::Kind::Table) table = &b;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(rep::HeadingRows(*table), 3u);  // the blank row and the two bold rows
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < table->rows.size(); ++i)
    if (rep::StartsGroup(*table, i)) starts.push_back(i);
  // Each label's row; the blank row between two labels closes the group before it.
  EXPECT_EQ(starts, (std::vector<std::size_t>{3, 7, 11}));
  // A table of bold rows alone has no headings to repeat.
  rep::Block bold;
  bold.rows = {table->rows[1], table->rows[2]};
  EXPECT_EQ(rep::HeadingRows(bold), 0u);
}

// Printed, a report runs onto further pages upright when its table fits across, each page's
// table starting with its headings and no label's rows parted; a table too wide turns the page.
TEST(ReportWindow, EveryPageStartsWithTheHeadingsAndKeepsALabelsRowsTogether) {
  App();
  talvtest::TempDir dir("pages");
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide);
    const int labels = 40, cases = 5;
    const std::string pdf = dir.file(wide ? "wide.pdf" : "upright.pdf");
    ASSERT_TRUE(rep::PrintReportToPdf(LabelTable(labels, cases, wide), pdf));
    bool upright = false;
    ASSERT_TRUE(talvtest::PdfPagesUpright(pdf, upright));
    EXPECT_EQ(upright, !wide);
    const std::vector<std::string> pages = talvtest::PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 3u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const std::string& t = pages[p];
      std::smatch row;
      ASSERT_TRUE(std::regex_search(t, row, std::regex("C[0-9]+\\.[0-9]+ "))) << "page " << p + 1;
      const std::size_t headings = t.find("Loadcase");
      ASSERT_NE(headings, std::string::npos) << "page " << p + 1 << ":\n" << t;
      EXPECT_LT(headings, static_cast<std::size_t>(row.position(0))) << "page " << p + 1;
      EXPECT_NE(t.find("Forces"), std::string::npos) << "page " << p + 1;
    }
    for (int l = 1; l <= labels; ++l) {
      const std::string first = "C" + std::to_string(l) + ".1 ", last = "C" + std::to_string(l) + "." + std::to_string(cases) + " ";
      int page = -1, lastPage = -2;
      for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p].find(first) != std::string::npos) page = static_cast<int>(p);
        if (pages[p].find(last) != std::string::npos) lastPage = static_cast<int>(p);
      }
      EXPECT_EQ(page, lastPage) << "label L" << l;
    }
  }
}

// A report longer than its window opens at its top, not scrolled to its end.
TEST(ReportWindow, OpensAtTheTop) {
  App();
  rep::DocumentBackend backend;
  for (int i = 0; i < 400; ++i) backend.RAddText("Location line " + std::to_string(i));
  auto* w = new rep::ReportWindow(backend.document());
  w->show();
  QScrollBar* bar = w->view()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(w->view()->textCursor().position(), 0);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
