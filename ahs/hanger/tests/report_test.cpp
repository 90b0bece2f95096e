#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "hanger/action.hpp"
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

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A selection run whose report can be written without its inputs.
struct ReportOnly : hanger::Analysis {
  using hanger::Analysis::Analysis;
  hanger::Report& report() { return report_; }
};

// The output units codes of the analysis cards, and the factors from the programs' N and mm:
// 1 lb = 4.4482216152605 N, 1 in = 25.4 mm, 1 kgf = 9.80665 N (the units library keeps its factors
// to six digits: 0.224809 lb a newton).
TEST(ReportUnits, OfTheOutputUnitsCodes) {
  const auto us = hanger::ReportUnitsOf("LBFT");
  ASSERT_TRUE(us);
  EXPECT_EQ(us->force, "lb");
  EXPECT_EQ(us->length, "in");
  EXPECT_NEAR(us->Force(4448.2216152605), 1000.0, 1e-3);
  EXPECT_NEAR(us->Length(8.5344), 0.336, 1e-12);
  const auto kg = hanger::ReportUnitsOf("KGM");
  ASSERT_TRUE(kg);
  EXPECT_EQ(kg->force, "kg");
  EXPECT_EQ(kg->length, "mm");
  EXPECT_NEAR(kg->Force(9.80665), 1.0, 1e-6);
  EXPECT_DOUBLE_EQ(kg->Length(8.5), 8.5);
  const auto si = hanger::ReportUnitsOf("NM");
  ASSERT_TRUE(si);
  EXPECT_EQ(si->force, "N");
  EXPECT_DOUBLE_EQ(si->Force(5.0), 5.0);
  for (const char* bad : {"", "nm", "LB", "IN"}) EXPECT_FALSE(hanger::ReportUnitsOf(bad)) << bad;
}

TEST(ReportUnits, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string force;
  };
  const Case cases[] = {
      {{"hanger"}, false, ""},
      {{"hanger", "JOB"}, true, "N"},
      {{"hanger", "JOB", "/UNITS=LBFT"}, true, "lb"},
      {{"hanger", "JOB", "/UNITS=KGM"}, true, "kg"},
      {{"hanger", "JOB", "/UNITS=FT"}, false, ""},
      {{"hanger", "JOB", "extra"}, false, ""},
  };
  for (const Case& c : cases) {
    std::string job, error;
    hanger::ReportUnits u;
    const bool ok = hanger::ReadCommandLine(static_cast<int>(c.args.size()), c.args.data(), job, u, error);
    EXPECT_EQ(ok, c.ok) << c.args.size() << " " << error;
    if (ok) {
      EXPECT_EQ(job, "JOB");
      EXPECT_EQ(u.force, c.force);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// A job in lb and in: a rigid point carrying 4448.22 N and rising 8.5344 mm is listed as 1000.00 lb
// and 0.336 in under the units "lb" and "in"; the associated file is named as it is on disk.
TEST(Report, SpeaksTheJobsOutputUnitsAndNamesTheJobFileAsOnDisk) {
  const fs::path dir = fs::temp_directory_path() / ("hangerunits_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "HJOB.VWB") << "job";
  const std::string job = (dir / "HJOB").string();
  std::ostringstream console;
  {
    ReportOnly a(job, console);
    a.SetReportUnits(*hanger::ReportUnitsOf("LBFT"));
    hanger::SelectionPoint p;
    p.label = "H1";
    p.support_type = hanger::kRigid;
    p.weight_load = 4448.2216152605;
    p.upward = 8.5344;
    p.downward = -2.54;
    a.points().points.push_back(p);
    a.WriteReport();
    ASSERT_TRUE(a.report().Commit());
  }
  const std::string text = ReadAll(job + ".HNG");
  EXPECT_NE(text.find("Associated file HJOB.VWB     "), std::string::npos) << text;
  // The unit headings hold no blanks inside their brackets: "(in)", not "(in )".
  EXPECT_NE(text.find("\n              Load (lb)  (in)     (in)\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" )"), std::string::npos) << text;
  EXPECT_NE(text.find("   H1         1000.00      0.336    0.100"), std::string::npos) << text;
  EXPECT_EQ(text.find("(N )"), std::string::npos) << text;
  EXPECT_EQ(text.find("(mm)"), std::string::npos) << text;
  fs::remove_all(dir);
}

// The unit lines under the column headings of the three kinds of support, in N and mm: each unit
// in its brackets without a blank inside ("(N)", not "(N )"), the columns as before.
TEST(Report, TheUnitHeadingsHoldNoBlanksInsideTheirBrackets) {
  const fs::path dir = fs::temp_directory_path() / ("hangerheadings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string job = (dir / "HJOB").string();
  std::ostringstream console;
  {
    ReportOnly a(job, console);
    for (const hanger::SupportType type : {hanger::kConstantLoad, hanger::kVariableLoad, hanger::kRigid}) {
      hanger::SelectionPoint p;
      p.label = "P" + std::to_string(static_cast<int>(type));
      p.support_type = type;
      p.springs = 1;
      p.cls_manufacturer = p.vls_manufacturer = "MAKER";
      a.points().points.push_back(p);
    }
    a.WriteReport();
    ASSERT_TRUE(a.report().Commit());
  }
  const std::string text = ReadAll(job + ".HNG");
  for (const std::string& line : {std::string(35, ' ') + "Load (N)     (mm)       (mm)",
                                 "            Off" + std::string(29, ' ') + "Load (N)   Load (N)   (mm)     (mm)",
                                 std::string("              Load (N)   (mm)     (mm)")})
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find(" )"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
