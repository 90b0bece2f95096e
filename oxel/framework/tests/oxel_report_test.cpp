#include <gtest/gtest.h>

#include "oxel/framework/oxel_report.hpp"

TEST(OxelReport, SpacerRowIsOneBlankCellWithoutBorders) {
  rep::TraceBackend trace;
  oxfw::OxelReport r("CALC", "MODEL", trace);
  r.BeginTable();
  r.SetRowBorders(true);
  r.AddCell("x", 1.25, 0.3, 0);
  trace.calls.clear();
  r.AddSpacerRow();
  const std::vector<std::string> want = {"TblCellWidth(0.5)", "TblCellHeight(0.3)", "TblCellJust(1)", "RAddCell( )",
                                         "RNextRow(0)"};
  EXPECT_EQ(trace.calls, want);
  EXPECT_FALSE(r.row_borders());
}

TEST(OxelReport, TableFontsGoToTheTableOrTheText) {
  rep::TraceBackend trace;
  oxfw::OxelReport r("CALC", "MODEL", trace);
  r.BeginTable();
  r.SetBoldTableFont();
  r.SetPlainTableFont();
  r.AddTable();
  r.SetBoldTableFont();
  const std::vector<std::string> want = {
      "TblFontName(Arial)", "TblFontSize(9)", "TblFontBold(1)", "TblFontItal(0)", "TblFontUndl(0)",
      "TblFontName(Arial)", "TblFontSize(9)", "TblFontBold(0)", "TblFontItal(0)", "TblFontUndl(0)",
      "RAddTable()",
      "TxtFontName(Arial)", "TxtFontSize(9)", "TxtFontBold(1)", "TxtFontItal(0)", "TxtFontUndl(0)"};
  EXPECT_EQ(trace.calls, want);
}
