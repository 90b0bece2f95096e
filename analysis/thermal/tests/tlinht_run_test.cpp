// Runs the real tlinht program on input files in a temporary job folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "rt/units.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/small_fs.hpp"
#include "thermbin/thermbin.hpp"

namespace {

using talvtest::TempDir;

struct Result {
  int exit_code = -1;
  std::string console;
};

// Starts tlinht in `dir` with the job name as argument 1, its output kept in a file.
Result run_tlinht(const TempDir& dir, const std::string& job) {
  const std::string exe = std::string(TALV_BIN_DIR) + "/tlinht";
  const talvtest::RunResult run = talvtest::run({exe, job}, {dir.path(), dir.file("console.txt")});
  return Result{run.exited ? run.status : -1, run.out};
}

using talvtest::lines_of;

// The last-write date and time of a file in UTC, as "dd-mm-yyyy     hh:mm".
std::string utc_stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "no file " + path;
  std::tm u{};
  gmtime_r(&st.st_mtime, &u);
  char b[96];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d     %02d:%02d", u.tm_mday, u.tm_mon + 1, u.tm_year + 1900, u.tm_hour,
                u.tm_min);
  return b;
}

// A job as the front end writes it: comma-separated, empty fields for values not given.
const char* kJob =
    "NAME,PLANT7\n"
    "TITLE\n"
    "FEEDWATER NOZZLE\n"
    "THERMAL SHOCK\n"
    "\n"
    "\n"
    "\n"
    "UNITS,SI\n"
    "PIPE\n"
    "1,0.2,0.01,21,45,7800,460,,2e+11,1.2e-05\n"
    "FLUID\n"
    "1,,0.6,4180,998,0.001,1.5\n"
    "2,1000,0.6,4180,998,0.001,0\n"
    "FLT\n"
    "1,RAMP,20,200,10\n"
    "2,STEP,200,20,\n"
    "AFLT\n"
    "1,20,0,80,10,80,20,20,30,20,40,$\n"
    "20,50\n"
    "INSL\n"
    "1,0.05,0.04,10,0,20\n"
    "TIME\n"
    "1,0,100,10,5\n"
    "RUN\n"
    "2,1,,-1,1,2,,,1\n"
    "1,1,,1,1,1,,,1\n"
    "3,1,,,2,,,1,1\n"
    "DISC\n"
    "1,1,2\n"
    "END\n";

TEST(TlinhtRun, ValidJobWritesBinaryFileReadBackInOrder) {
  talvtest::ScopedEnv utc("TZ", "UTC");
  TempDir dir;
  dir.write("PLANT7_heat.INP", kJob);
  // The input dated 2 January 2020, 03:04 UTC: 1577836800 (1 January 2020) + 86400 + 3 * 3600 + 4 * 60.
  const timespec t{1577934240, 0};
  const timespec both[2] = {t, t};
  ASSERT_EQ(utimensat(AT_FDCWD, dir.file("PLANT7_heat.INP").c_str(), both, 0), 0);
  Result r = run_tlinht(dir, "PLANT7_heat");
  EXPECT_EQ(r.exit_code, 0) << r.console;
  EXPECT_NE(r.console.find("NO ERRORS DETECTED"), std::string::npos) << r.console;

  rt::OpenSpec spec;
  spec.name = dir.file("PLANT7_heat.BIN");
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  ASSERT_EQ(rt::open_unit(20, spec), 0);
  thermbin::Reader reader(20);
  std::vector<thermbin::Record> recs;
  thermbin::Record rec;
  while (reader.next(rec)) recs.push_back(rec);
  rt::close_unit(20);

  std::vector<std::string> words;
  for (const auto& x : recs) words.push_back(thermbin::control_word(x.body).str());
  EXPECT_EQ(words, (std::vector<std::string>{"NAME", "RUN ", "RUN ", "RUN ", "TITL", "PIPE", "FLUI",
                                             "FLUI", "FLT ", "FLT ", "AFLT", "INSL", "DISC", "TIME",
                                             "END "}));
  for (std::size_t k = 0; k < recs.size(); ++k) EXPECT_EQ(recs[k].seq, static_cast<int>(k) + 1);
  const auto& name = std::get<thermbin::NameRec>(recs[0].body);
  EXPECT_EQ(name.name, "PLANT7");
  EXPECT_EQ(name.iunits, 3);
  EXPECT_EQ(name.apad[0], thermbin::kBlankWord);
  // Runs in ascending number; empty fields are card number 0.
  const auto& run1 = std::get<thermbin::RunRec>(recs[1].body);
  EXPECT_EQ(run1.i, 1.0f);
  EXPECT_EQ(run1.insl, 1.0f);
  EXPECT_EQ(run1.init, 0.0f);
  EXPECT_EQ(std::get<thermbin::RunRec>(recs[2].body).insl, -1.0f);
  EXPECT_EQ(std::get<thermbin::RunRec>(recs[3].body).aflt, 1.0f);
  EXPECT_EQ(std::get<thermbin::TitleRec>(recs[4].body).line[1], "THERMAL SHOCK");
  const auto& pipe = std::get<thermbin::PipeRec>(recs[5].body);
  EXPECT_EQ(pipe.npts, 21.0f);
  // Diffusivity not given: 45 / (460 * 7800) = 1.254181e-5 m2/s.
  EXPECT_NEAR(pipe.diffus, 1.254181e-5f, 1e-10f);
  const auto& fluid = std::get<thermbin::FluidRec>(recs[6].body);
  EXPECT_EQ(fluid.film, 0.0f);
  EXPECT_EQ(fluid.vel, 1.5f);
  EXPECT_EQ(fluid.imat, -1);
  EXPECT_EQ(std::get<thermbin::FltRec>(recs[8].body).s, "RAMP");
  EXPECT_EQ(std::get<thermbin::FltRec>(recs[9].body).s, "STEP");
  const auto& aflt = std::get<thermbin::AfltRec>(recs[10].body);
  ASSERT_EQ(aflt.xt.size(), 6u);  // the continuation line belongs to the card
  EXPECT_EQ(aflt.xt[5], (thermbin::Pair{20, 50}));
  EXPECT_EQ(std::get<thermbin::DiscRec>(recs[12].body).ab, (std::vector<thermbin::Pair>{{1, 2}}));
  EXPECT_EQ(std::get<thermbin::TimeRec>(recs[13].body).dt_crit, 5.0f);

  // The listing: the common page header, the banner, the echo and the summary.
  std::vector<std::string> l = lines_of(dir.read("PLANT7_heat.TL6"));
  ASSERT_GT(l.size(), 40u);
  EXPECT_EQ(l[0].substr(0, 13), "\f   ID Number");
  EXPECT_EQ(l[0].substr(41, 16), "PLANT7_heat     ");
  EXPECT_EQ(l[0].substr(59, 4), "TALV");
  EXPECT_EQ(l[0].substr(65, 4), "Heat");
  EXPECT_EQ(l[0].substr(123, 10), "Page     1");
  // Both job files are named with their dates from column 80: the binary file as the run left it.
  EXPECT_EQ(l[1], "      Associated file: PLANT7_heat.INP" + std::string(41, ' ') + "02-01-2020     03:04");
  EXPECT_EQ(l[2], "      Associated file: PLANT7_heat.BIN" + std::string(41, ' ') +
                      utc_stamp(dir.file("PLANT7_heat.BIN")));
  EXPECT_EQ(l[5], std::string(20, ' ') + "T A L V - H E A T   FREE FORMAT DATA INPUT SYSTEM");
  EXPECT_EQ(l[7], std::string(38, ' ') + "VERSION 6.08D  ");
  EXPECT_EQ(l[9].substr(0, 44), std::string(22, ' ') + "PRODUCED BY Q.R.N. AT ");
  EXPECT_EQ(l[12], " 0001" + std::string(15, ' ') + "NAME,PLANT7");
  EXPECT_EQ(l[15], " 0004" + std::string(15, ' ') + "THERMAL SHOCK");
  EXPECT_EQ(l[16], " 0005" + std::string(15, ' '));  // an empty title line
  EXPECT_EQ(l[20], "");
  EXPECT_EQ(l[21], "");
  EXPECT_EQ(l[22], std::string(25, ' ') + "PIPE DESCRIPTION DATA");
  EXPECT_EQ(l[23], std::string(25, ' ') + std::string(21, '*'));
  EXPECT_EQ(l[24], "");
  EXPECT_EQ(l[25], " 0009" + std::string(15, ' ') + "PIPE");
  EXPECT_EQ(l.back(), "           PROGRAM COMPLETED");
  EXPECT_EQ(l[l.size() - 3], "           30 LINES OF DATA READ");
}

TEST(TlinhtRun, JobWithErrorsListsThemAndLeavesNoBinaryFile) {
  TempDir dir;
  std::string job = kJob;
  job.replace(job.find("1,0.2,0.01,21"), 13, "1,0.2,0.01,4");  // too few points
  job.replace(job.find("TIME\n1,"), 7, "TIME\n5,");        // runs name TIME card 1
  dir.write("j.INP", job);
  dir.write("J.BIN", "left by an earlier run");  // found under another spelling too
  Result r = run_tlinht(dir, "j");
  EXPECT_EQ(r.exit_code, 2) << r.console;
  EXPECT_FALSE(std::filesystem::exists(dir.file("J.BIN")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("j.BIN")));
  const std::string listing = dir.read("j.TL6");
  for (const char* msg :
       {" LINE   10:ERROR-ILLEGAL NUMBER OF POINTS ACROSS THE THICKNESS",
        " ********** ERROR-TIME CARD    1 NOT DEFINED IN RUN CARD    1",
        "           4 FATAL ERRORS IN DATA:NO OUTPUT FILES PRODUCED"}) {
    EXPECT_NE(listing.find(msg), std::string::npos) << msg;
    EXPECT_NE(r.console.find(msg), std::string::npos) << msg;
  }
  EXPECT_EQ(lines_of(listing).at(2), "      Warning - missing file: j.BIN");
}

TEST(TlinhtRun, InputEndingEarlyOrMissing) {
  TempDir dir;
  std::string job = kJob;
  dir.write("cut.INP", job.substr(0, job.find("DISC")));
  dir.write("cut.BIN", "stale");
  Result r = run_tlinht(dir, "cut");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find(":ERROR-UNEXPECTED END OF DATA-THIS SET OF DATA ABANDONED"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.BIN")));
  // The listing holds the lines read and the message, and names no binary file.
  const std::vector<std::string> l = lines_of(dir.read("cut.TL6"));
  ASSERT_GT(l.size(), 12u);
  EXPECT_EQ(l[2], "      Warning - missing file: cut.BIN");
  EXPECT_EQ(l[12], " 0001" + std::string(15, ' ') + "NAME,PLANT7");
  const std::string listing = dir.read("cut.TL6");
  EXPECT_NE(listing.find(" LINE   28:ERROR-UNEXPECTED END OF DATA-THIS SET OF DATA ABANDONED\n"), std::string::npos);
  EXPECT_NE(listing.find("DATA CHECKING NOT COMPLETE"), std::string::npos);

  dir.write("none.BIN", "stale");
  r = run_tlinht(dir, "none");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.console, " ERROR- UNABLE TO OPEN INPUT FILE  none.INP\n"
                       " ERROR- cannot open none.INP: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.BIN")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.TL6")));
}

// Valid data whose binary file cannot be written: the listing says why and names no binary file.
TEST(TlinhtRun, ABinaryFileThatCannotBeWrittenIsListedAsMissing) {
  TempDir dir;
  dir.write("full.INP", kJob);
  Result r;
  {
    talvtest::ScopedEnv fault("TALV_FAIL_CLOSE", ".BIN");
    r = run_tlinht(dir, "full");
  }
  EXPECT_EQ(r.exit_code, 1) << r.console;
  EXPECT_FALSE(std::filesystem::exists(dir.file("full.BIN")));
  const std::vector<std::string> l = lines_of(dir.read("full.TL6"));
  ASSERT_GT(l.size(), 3u);
  EXPECT_EQ(l[2], "      Warning - missing file: full.BIN");
  const std::string why = " ERROR- BINARY FILE NOT WRITTEN: ";
  EXPECT_EQ(l.back().substr(0, why.size()), why) << l.back();
  EXPECT_NE(l.back().find("full.BIN"), std::string::npos) << l.back();
  EXPECT_NE(l.back().find("Input/output error"), std::string::npos) << l.back();
  EXPECT_NE(r.console.find(l.back()), std::string::npos) << r.console;
}

// An old binary file that cannot be deleted (the job's files on a file system mounted read only):
// the message gives the system's reason. Skipped where no file system can be mounted.
TEST(TlinhtRun, AnOldBinaryFileThatCannotBeDeletedIsNamedWithTheReason) {
  TempDir dir;
  const std::string ro = dir.file("readonly");
  std::filesystem::create_directories(ro);
  talvtest::SmallFs fs(ro, "1m");
  if (!fs.mounted()) GTEST_SKIP() << "no file system can be mounted here";
  std::ofstream(ro + "/held.INP") << kJob;
  std::ofstream(ro + "/held.BIN") << "left by an earlier run";
  ASSERT_TRUE(fs.make_read_only());
  const talvtest::RunResult r =
      talvtest::run({std::string(TALV_BIN_DIR) + "/tlinht", "held"}, {ro, dir.file("console.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" ERROR- UNABLE TO DELETE THE OLD BINARY FILE  held.BIN: Read-only file system\n"), std::string::npos)
      << r.out;
}

}  // namespace
