// The output warnings scan over listings written by the test, and its dialog.
#include <gtest/gtest.h>

#include "oxel/framework/data.hpp"
#include "oxel/reports/output_warnings.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "uiwidgets/list_box.hpp"

namespace {

struct Line {
  std::string text;
  bool heading;
  bool operator==(const Line& o) const { return text == o.text && heading == o.heading; }
};

std::vector<Line> Scan(const std::string& resultsPath) {
  std::vector<Line> lines;
  oxrep::ScanListings(resultsPath, [&](const std::string& t, bool h) { lines.push_back({t, h}); });
  return lines;
}

TEST(OutputWarnings, WarningAndErrorLinesOfEachListingUnderItsHeading) {
  talvtest::TempDir dir("warn");
  dir.write("JOB.TL1", "  *** warning: pipe 3 is short   \r\nplain line\nNO OF WARNING MESSAGES = 1\n");
  dir.write("JOB.TL2", "Warnings in Data: 2\n no of error messages 0\nWARNING AND ERROR on one line\n"
                       "3 ERRORS\nTERROR of the line\nlast line without end: Error");
  // .TL3 missing; .TL4 only summary lines.
  dir.write("JOB.TL4", "No of Warning Messages: 0\n");
  const std::vector<Line> want = {{"Validation output file (.TL1)", true},
                                  {"*** WARNING: PIPE 3 IS SHORT", false},
                                  {"Static analysis output file (.TL2)", true},
                                  {"WARNING AND ERROR ON ONE LINE", false},
                                  {"3 ERRORS", false},
                                  {"TERROR OF THE LINE", false},
                                  {"LAST LINE WITHOUT END: ERROR", false},
                                  {"Dynamic analysis output file (.TL4)", true},
                                  {"No warnings found.", false}};
  EXPECT_EQ(Scan(dir.file("JOB.SV1")), want);
}

TEST(OutputWarnings, BytesThatAreNotTextDoNotEndTheScan) {
  talvtest::TempDir dir("warn");
  const char binary[] = "first\0\x1a\xff\xfe binary\n";
  dir.write("JOB.TL3", std::string(binary, sizeof binary - 1) + "\x1a\nlater warning\n");
  const std::vector<Line> want = {{"Stress post-processor output file (.TL3)", true}, {"LATER WARNING", false}};
  EXPECT_EQ(Scan(dir.file("JOB.SV1")), want);
}

TEST(OutputWarnings, AListingThatCannotBeReadGivesItsHeadingAndNoWarnings) {
  talvtest::TempDir dir("warn");
  std::filesystem::create_directory(dir / "JOB.TL2");  // exists, but no file to read
  const std::vector<Line> want = {{"Static analysis output file (.TL2)", true}, {"No warnings found.", false}};
  EXPECT_EQ(Scan(dir.file("JOB.SV1")), want);
  EXPECT_TRUE(Scan(dir.file("NONE.SV1")).empty());
}

TEST(OutputWarnings, APathShorterThanFourCharactersIsTheJobNameWhole) {
  talvtest::TempDir dir("warn");
  dir.write("ab.TL1", "error\n");
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::vector<Line> lines = Scan("ab");
  std::filesystem::current_path(old);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "ERROR");
}

TEST(OutputWarnings, TheDialogScansOnceItIsShown) {
  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir dir("warn");
  dir.write("JOB.TL1", "warning one\n");
  const std::string previous = oxfw::Data::ResultsPath;
  oxfw::Data::ResultsPath = dir.file("JOB.SV1");
  oxrep::COutputWarningsDlg dlg;
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Output File Warnings");
  EXPECT_EQ(dlg.GetText(uilib::kIdOk), "Close");
  for (int k = 0; k < 10 && !dlg.Scanned(); ++k) QApplication::processEvents();
  ASSERT_TRUE(dlg.Scanned());
  const auto& lines = dlg.Lines().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Validation output file (.TL1)");
  EXPECT_TRUE(lines[0].bold && lines[0].heading);
  EXPECT_EQ(dlg.Lines().ItemHeight(0), 30);
  EXPECT_EQ(lines[1].text, "WARNING ONE");
  EXPECT_FALSE(lines[1].bold || lines[1].heading);
  EXPECT_EQ(lines[1].colour, QColor(0, 0, 0));
  // The window can be made larger, and the list grows with it.
  const int width = dlg.Lines().width();
  dlg.resize(dlg.width() + 300, dlg.height() + 200);
  QApplication::processEvents();
  EXPECT_GT(dlg.Lines().width(), width);
  dlg.SendCommand(uilib::kIdOk);
  EXPECT_EQ(dlg.ResultCode(), uilib::kIdOk);
  oxfw::Data::ResultsPath = previous;
}

}  // namespace
