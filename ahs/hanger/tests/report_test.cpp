#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "hanger/report.hpp"

namespace {

namespace fs = std::filesystem;
using hanger::Report;

// The programs get the job path: the header names the job, not its folder cut to the field.
TEST(ReportPageHeader, Columns) {
  EXPECT_EQ(hanger::ReportPageHeader("Hanger Selection", "/a/very/long/folder/PUMPLINE", 3, "15-Dec-26"),
            "\f       Job Name  PUMPLINE          TALV  Hanger Selection  Version  6.08D    Run Date  15-Dec-26"
            "   Page     3\n\n");
  EXPECT_EQ(hanger::ReportPageHeader("Hanger Selection", "A_JOB_NAME_OF_20_CHS", 1, "15-Dec-26").substr(0, 34),
            "\f       Job Name  A_JOB_NAME_OF_20");
}

TEST(Report, PagesAndLineCounts) {
  const fs::path dir = fs::temp_directory_path() / ("hangerreport_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string job = (dir / "JOB").string();
  {
    Report r(job, 0);
    EXPECT_EQ(r.job_file_stamp(), "File data unknown");
    r.NeedLines(999);
    // Heading lines count 3, the title block 2 more on the first page.
    EXPECT_EQ(r.page_number(), 1);
    EXPECT_EQ(r.line_count(), 5);
    for (int i = 0; i < 54; ++i) r.WriteLine("x");
    r.NeedLines(1);  // 59 + 1 < 60 does not hold: a new page
    EXPECT_EQ(r.page_number(), 2);
    EXPECT_EQ(r.line_count(), 3);
    // Held until committed.
    EXPECT_FALSE(fs::exists(job + ".HNG"));
    EXPECT_TRUE(r.Commit());
  }
  std::ifstream in(job + ".HNG");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\n                    TALV Hanger Selection\n                    =====================\n"),
            std::string::npos);
  EXPECT_EQ(text.find("TALV Hanger Selection"), text.rfind("TALV Hanger Selection"));  // title once
  // Mode 1 appends, and needs the report to exist.
  { Report v(job + "X", 1); EXPECT_FALSE(v.is_open()); }
  EXPECT_FALSE(fs::exists(job + "X.HNG"));
  fs::remove_all(dir);
}

}  // namespace
