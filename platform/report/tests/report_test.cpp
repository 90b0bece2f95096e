#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <filesystem>

#include "plat/ui_services.hpp"
#include "report/report.hpp"
#include "report/report_builder.hpp"
#include "report/report_window.hpp"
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
  static QApplication app(argc, argv);
  return app;
}

}  // namespace

TEST(ReportBuilder, StartWritesHeaderFileNameAndTitle) {
  FixedClock clock;
  rep::TraceBackend trace;
  rep::ReportBuilder b("CALC-7", "PLANT", trace);
  b.Start("Nozzle Report");
  const std::vector<std::string> want = {
      "SetHeader(TALV Interactive Data Entry System||Job Name|CALC-7|Report|Nozzle Report|Created|07-Mar-2026  09:05)",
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
  EXPECT_EQ(d.file_name, "__PLANT Anchor <Report>");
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
  EXPECT_NE(html.find("width:0.8in; height:0.2in;"), std::string::npos);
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

TEST(ReportWindow, SaveWritesTheChosenFileUnderTheSafeName) {
  App();
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope(ui);
  talvtest::TempDir dir("report");
  rep::ReportWindow w(SampleDocument());
  const std::string path = dir.path() + "/saved.htm";
  ui.QueueFile(path);
  w.OnSave();
  ASSERT_EQ(ui.shown().size(), 1u);
  EXPECT_EQ(ui.shown()[0].file.initial_name, "__PLANT Anchor <Report>.htm");
  EXPECT_EQ(talvtest::read_file(path), rep::ToHtml(w.document()));
  // A folder that does not exist: one message, no file.
  EXPECT_FALSE(w.SaveTo(dir.path() + "/none/x.htm"));
  EXPECT_EQ(ui.shown().size(), 2u);
}
