#include "talv/tllib.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "rt/units.hpp"
#include "talvtest/temp_dir.hpp"

using namespace TLLIB;

namespace {

// Runs TLINFL with the given argument 1 (none when empty optional) and console input.
class Tlinfl : public ::testing::Test {
 protected:
  void SetUp() override {
    PROG = "";
    out_.str("");
    CONSOLE_OUT = &out_;
  }
  void TearDown() override {
    COMMAND_ARGUMENT_1 = nullptr;
    CONSOLE_IN = nullptr;
    CONSOLE_OUT = nullptr;
  }
  void run(std::optional<std::string> arg, const std::string& typed = "") {
    COMMAND_ARGUMENT_1 = [arg] { return arg; };
    in_.str(typed);
    in_.clear();
    CONSOLE_IN = &in_;
    TLINFL("STATICS");
  }
  std::string job() const { return std::string(JOBNAM.view().substr(0, static_cast<std::size_t>(NL))); }

  std::istringstream in_;
  std::ostringstream out_;
};

// The one reading of a job name, which the hanger programs share with TLINFL.
TEST(JobNameOf, BlanksAtTheEndsAndQuotes) {
  const std::pair<const char*, const char*> cases[] = {
      {"JOB", "JOB"},           {"JOB ", "JOB"},   {"  dir/JOB  ", "dir/JOB"}, {"\" A \"", " A "},
      {"  \"B C\" ", "B C"}, {"   ", ""},        {"", ""},                   {"\"\"", ""},
      {"\"  \"", ""},         {"\"", "\""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(JOB_NAME_OF(text), name) << '[' << text << ']';
}

TEST_F(Tlinfl, QuotedNameKeepsItsBlank) {
  run("\"C:\\jobs\\pipe 1\"");
  EXPECT_EQ(job(), "C:\\jobs\\pipe 1");
  EXPECT_EQ(NL, 14);
  EXPECT_EQ(PROG, "STATICS");
  EXPECT_EQ(out_.str(), "");  // no prompt
}

TEST_F(Tlinfl, LeadingBlanksGoBeforeTheQuotesAreSeen) {
  run("   \"/tmp/a b/job\"");
  EXPECT_EQ(job(), "/tmp/a b/job");
  EXPECT_EQ(NL, 12);
  run("  PIPE1  ");
  EXPECT_EQ(job(), "PIPE1");
  EXPECT_EQ(NL, 5);
}

TEST_F(Tlinfl, PromptsUntilAnswerIsNotBlank) {
  run(std::nullopt, "\n   \nPIPE1\n");
  EXPECT_EQ(job(), "PIPE1");
  EXPECT_EQ(NL, 5);
  EXPECT_EQ(out_.str(), " TALV job name ?  TALV job name ?  TALV job name ? ");
}

// A long name typed at the prompt is the job of that name, as the same name given as argument 1
// is: two jobs whose names share their first 30 letters stay two jobs.
TEST_F(Tlinfl, ANameTypedAtThePromptIsTakenWhole) {
  const std::string name = "PIPING_SYSTEM_AREA_200_LINE_01_REV2";
  run(std::nullopt, name + "\n");
  EXPECT_EQ(job(), name);
  EXPECT_EQ(NL, 35);
  const std::string typed = job();
  run(name);
  EXPECT_EQ(job(), typed);
  run(std::nullopt, "  \"/tmp/a folder/" + name + "\"  \n");
  EXPECT_EQ(job(), "/tmp/a folder/" + name);
}

TEST_F(Tlinfl, BlankArgumentAsksAtTheConsole) {
  run(std::string("   "), "JOB7\r\n");
  EXPECT_EQ(job(), "JOB7");
  EXPECT_EQ(out_.str(), " TALV job name ? ");
}

TEST_F(Tlinfl, EmptyQuotesAskForAName) {
  run(std::string("\"\""), "JOB8\n");
  EXPECT_EQ(job(), "JOB8");
  run(std::string("\"   \""), "JOB9\n");
  EXPECT_EQ(job(), "JOB9");
  run(std::string("\""), "");  // a lone quote character is a name, not quotes
  EXPECT_EQ(job(), "\"");
}

TEST_F(Tlinfl, CallerBlankKeepsTheProgramName) {
  PROG = "STRESS";
  COMMAND_ARGUMENT_1 = [] { return std::optional<std::string>("J"); };
  TLINFL("   ");
  EXPECT_EQ(PROG, "STRESS");
  TLINFL("CLASS1_1980", 6);
  EXPECT_EQ(PROG, "CLASS1");
}

TEST_F(Tlinfl, RecordsDatesOfInputFiles) {
  talvtest::TempDir dir;
  talvtest::write_file(dir.file("pipe.bin"), "x");  // found case-insensitively
  std::filesystem::last_write_time(dir.file("pipe.bin"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  run(dir.file("pipe"));
  EXPECT_EQ(IERRI, 1);
  EXPECT_EQ(IERRB, 0);
  auto t = rt::file_write_time(dir.file("pipe.bin"));
  ASSERT_TRUE(t);
  EXPECT_EQ(DATEB(1), t->day);
  EXPECT_EQ(DATEB(2), t->month);
  EXPECT_EQ(DATEB(3), t->year);
  EXPECT_EQ(TIMEB(1), t->hour);
  EXPECT_EQ(TIMEB(2), t->minute);
}

// The dates taken again after the run has written one file and removed the other: the job name
// typed at the console is kept and nothing more is asked.
TEST_F(Tlinfl, JobFileDatesShowTheFilesAsTheyNowStand) {
  talvtest::TempDir dir;
  talvtest::write_file(dir.file("pipe.INP"), "x");
  run(std::nullopt, dir.file("pipe") + "\n");
  EXPECT_EQ(IERRI, 0);
  EXPECT_EQ(IERRB, 1);
  std::filesystem::remove(dir.file("pipe.INP"));
  talvtest::write_file(dir.file("pipe.BIN"), "x");
  std::filesystem::last_write_time(dir.file("pipe.BIN"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(30));
  JOB_FILE_DATES();
  EXPECT_EQ(job(), dir.file("pipe"));
  EXPECT_EQ(out_.str(), " TALV job name ? ");
  EXPECT_EQ(IERRI, 1);
  EXPECT_EQ(IERRB, 0);
  auto t = rt::file_write_time(dir.file("pipe.BIN"));
  ASSERT_TRUE(t);
  EXPECT_EQ((std::vector<int>{DATEB(1), DATEB(2), DATEB(3), TIMEB(1), TIMEB(2)}),
            (std::vector<int>{t->day, t->month, t->year, t->hour, t->minute}));
}

TEST(TlinflDeathTest, EndOfInputStopsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        COMMAND_ARGUMENT_1 = [] { return std::optional<std::string>(); };
        std::istringstream empty("  \n");
        CONSOLE_IN = &empty;
        TLINFL("STATICS");
      },
      ::testing::ExitedWithCode(1), "standard input has ended");
}

TEST(TlinflDeathTest, Tl5endEndsWithTheCodeGiven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TL5END(3), ::testing::ExitedWithCode(3), "");
}

TEST(Clock, DateInUniversalTimeAndLocalTime) {
  UTC_DATE = [] { return rt::Date{7, 3, 2024}; };
  LOCAL_TIME = [] { return rt::TimeOfDay{9, 5}; };
  rt::FixedText<12> date;
  rt::FixedText<8> time;
  TLDATE(date);
  TLTIME(time);
  EXPECT_EQ(date.view(), "07-Mar-24   ");
  EXPECT_EQ(time.view(), "09.05   ");
  UTC_DATE = [] { return rt::Date{31, 12, 2000}; };
  TLDATE(date);
  EXPECT_EQ(date.view(), "31-Dec-00   ");
  UTC_DATE = rt::utc_date;
  LOCAL_TIME = rt::local_time_of_day;
}

// The text is kept between pages: a date that differs from the last one in only its day, month
// or year (a run across midnight or a new year) is shown anew.
TEST(Clock, DateShownAnewWhenOnlyOnePartChanges) {
  const struct {
    rt::Date d;
    const char* text;
  } cases[] = {{{31, 12, 2026}, "31-Dec-26   "}, {{31, 12, 2026}, "31-Dec-26   "}, {{1, 12, 2026}, "01-Dec-26   "},
               {{1, 11, 2026}, "01-Nov-26   "}, {{1, 11, 2027}, "01-Nov-27   "}, {{1, 11, 2127}, "01-Nov-27   "},
               {{1, 11, 2127}, "01-Nov-27   "}};
  for (const auto& c : cases) {
    UTC_DATE = [d = c.d] { return d; };
    rt::FixedText<12> date;
    TLDATE(date);
    EXPECT_EQ(date.view(), c.text) << c.d.day << "-" << c.d.month << "-" << c.d.year;
  }
  UTC_DATE = rt::utc_date;
}

TEST(Fnddir, FolderEndsInSlash) {
  struct Case {
    const char* path;
    const char* dir;
    int len;
  };
  const Case kCases[] = {{"/opt/talv/bin/statics", "/opt/talv/bin/", 14}, {"/statics", "/", 1}, {"statics", "./", 2}};
  for (const Case& c : kCases) {
    PROGRAM_PATH = [&c] { return std::string(c.path); };
    std::string dir;
    int len = 0;
    FNDDIR(dir, len);
    EXPECT_EQ(dir, c.dir);
    EXPECT_EQ(len, c.len);
    rt::FixedText<255> fixed;
    FNDDIR(fixed, len);
    EXPECT_EQ(fixed, c.dir);
  }
  PROGRAM_PATH = rt::program_path;
}

// TLOPEN and TLCLOS on a job in a temporary folder, the program "beside" it in bin/.
class Channels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.file("bin"));
    std::filesystem::create_directory(dir_.file("jobs"));
    PROGRAM_PATH = [this] { return dir_.file("bin/statics"); };
    JOBNAM = dir_.file("jobs/PIPE1");
    NL = static_cast<int>(JOBNAM.len_trim());
    PROG = "STATICS";
  }
  void TearDown() override {
    PROGRAM_PATH = rt::program_path;
    for (int u = 1; u <= 40; ++u) rt::close_unit(u);
  }
  std::string job_file(const std::string& ext) const { return dir_.file("jobs/PIPE1" + ext); }

  talvtest::TempDir dir_;
};

TEST_F(Channels, ListingKindsOverwriteOrAppend) {
  talvtest::write_file(job_file(".TL2"), "old line one\nold line two\n");
  int ierr = -1;
  TLOPEN(10, ".TL2", 1, 0, ierr);
  ASSERT_EQ(ierr, 0);
  rt::write_line(10, "new");
  TLCLOS(10);
  EXPECT_EQ(talvtest::read_file(job_file(".TL2")), "new\n");

  TLOPEN(10, ".TL2", 2, 0, ierr);
  ASSERT_EQ(ierr, 0);
  rt::write_line(10, "more");
  TLCLOS(10, 2);
  EXPECT_EQ(talvtest::read_file(job_file(".TL2")), "new\nmore\n");
}

TEST_F(Channels, KindsThatNeedAnExistingFile) {
  int ierr = -1;
  TLOPEN(11, ".BIN", 5, 0, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_FALSE(rt::unit_is_open(11));
  EXPECT_FALSE(std::filesystem::exists(job_file(".BIN")));
  TLOPEN(12, ".SV1", 8, 128, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_FALSE(std::filesystem::exists(job_file(".SV1")));

  talvtest::write_file(dir_.file("jobs/pipe1.bin"), "");  // other spelling
  TLOPEN(11, ".BIN", 5, 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(rt::unit_is_open(11));
  // Kind 5 is read-only.
  EXPECT_THROW(rt::write_record(11, "abc", 3), rt::IoError);
}

TEST_F(Channels, BadKindsAndTheBlankName) {
  int ierr = -1;
  for (int mode : {0, -3, 12, 19}) {
    TLOPEN(13, ".XXX", mode, 0, ierr);
    EXPECT_EQ(ierr, 2) << mode;
  }
  TLOPEN(13, ".XXX", 26, 0, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_FALSE(rt::unit_is_open(13));
}

TEST_F(Channels, DirectScratchFileInTheJobsFolder) {
  int ierr = -1;
  TLOPEN(7, ".IGN", 27, 128, ierr);
  ASSERT_EQ(ierr, 0);
  const std::string name = dir_.file("jobs/SCRATCH_PIPE1_STATICS_007.TMP");
  EXPECT_EQ(rt::unit_name(7), name);
  std::int32_t rec[128] = {};
  rec[127] = 42;
  rt::write_direct(7, 2, rec, sizeof rec);
  EXPECT_EQ(std::filesystem::file_size(name), 1024u);  // two records of 4 x 128 bytes
  TLCLOS(7, 1);
  EXPECT_TRUE(std::filesystem::exists(name));  // a plain close keeps it
  TLOPEN(7, ".IGN", 10, 128, ierr);
  ASSERT_EQ(ierr, 0);
  TLCLOS(7, 9);  // nothing done
  EXPECT_TRUE(rt::unit_is_open(7));
  TLCLOS(7, 3);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_FALSE(rt::unit_is_open(7));
}

TEST_F(Channels, ScratchNamesDifferByProgramAndUnit) {
  std::string a, b, c;
  GET_SCRATCH_NAME(a, "PIPE1", "STATICS", 7);
  GET_SCRATCH_NAME(b, "PIPE1", "STRESS", 7);
  GET_SCRATCH_NAME(c, "PIPE1", "STATICS", 8);
  EXPECT_EQ(a, "SCRATCH_PIPE1_STATICS_007.TMP");
  EXPECT_EQ(b, "SCRATCH_PIPE1_STRESS_007.TMP");
  EXPECT_EQ(c, "SCRATCH_PIPE1_STATICS_008.TMP");
  GET_SCRATCH_NAME(a, "/data/run 3/PIPE1   ", "STATICS  ", 1234);
  EXPECT_EQ(a, "/data/run 3/SCRATCH_PIPE1_STATICS_1234.TMP");

  int ierr = -1;
  for (int kind : {6, 11}) {
    TLOPEN(20 + kind, ".ABC", kind, 0, ierr);
    ASSERT_EQ(ierr, 0) << kind;
    char unit[16];
    std::snprintf(unit, sizeof unit, "%03d", 20 + kind);
    EXPECT_EQ(rt::unit_name(20 + kind), dir_.file(std::string("jobs/SCRATCH_PIPE1_STATICS_") + unit + ".TMP"));
  }
}

TEST_F(Channels, SupportFilesComeFromTheProgramsFolder) {
  int ierr = -1;
  talvtest::write_file(dir_.file("jobs/TL5MOD.REC"), "in the job's folder\n");
  TLOPEN(7, ".XXX", 24, 0, ierr);
  EXPECT_EQ(ierr, 1);
  talvtest::write_file(dir_.file("bin/TL5MOD.REC"), "bulletin\n");
  talvtest::write_file(dir_.file("bin/FATIGUE.DAT"), "");
  TLOPEN(7, ".XXX", 24, 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::string line;
  ASSERT_TRUE(rt::read_line(7, line));
  EXPECT_EQ(line, "bulletin");
  TLOPEN(8, "", 25, 0, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rt::unit_name(8), dir_.file("bin/FATIGUE.DAT"));
  EXPECT_THROW(rt::write_record(8, "abc", 3), rt::IoError);  // read-only like kind 5
}

TEST_F(Channels, EveryKindNamesItsFile) {
  struct Kind {
    int mode;
    bool must_exist, scratch;
  };
  const Kind kKinds[] = {{1, false, false}, {2, false, false}, {3, true, false}, {4, false, false},
                         {5, true, false},  {6, false, true},  {7, false, false}, {8, true, false},
                         {9, true, false},  {10, false, true}, {11, false, true}};
  for (const Kind& k : kKinds) {
    SCOPED_TRACE("kind " + std::to_string(k.mode));
    const std::string ext = ".K" + std::to_string(k.mode);
    int ierr = -1;
    if (k.must_exist) {
      TLOPEN(14, ext, k.mode, 128, ierr);
      EXPECT_EQ(ierr, 1);
      EXPECT_FALSE(rt::unit_is_open(14));
      talvtest::write_file(job_file(ext), "");
    }
    TLOPEN(14, ext, k.mode, 128, ierr);
    ASSERT_EQ(ierr, 0);
    std::string scratch;
    GET_SCRATCH_NAME(scratch, JOBNAM.view(), "STATICS", 14);
    const std::string name = rt::unit_name(14);
    EXPECT_EQ(name, k.scratch ? scratch : job_file(ext));
    EXPECT_TRUE(std::filesystem::exists(name));
    TLCLOS(14, 3);
    EXPECT_FALSE(std::filesystem::exists(name));
  }
}

TEST_F(Channels, ExtensionLengthArgument) {
  int ierr = -1;
  TLOPEN(9, ".TL3XYZ", 1, 0, ierr, 4);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(rt::unit_name(9), job_file(".TL3"));
}

}  // namespace
