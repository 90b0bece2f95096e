// tlinht on damaged thermal input: cut at sampled points, fields with numbers far out of range,
// tables longer than the solver takes, very long lines, continuation chains and binary bytes.
// It ends by itself every time, and a file it refuses gets its message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "talvtest/run_program.hpp"

namespace {

using talvtest::TempDir;

const std::string kJob =
    "NAME,SWEEP\n"
    "TITLE\n"
    "SWEEP OF DAMAGED INPUT\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "UNITS,SI\n"
    "PIPE\n"
    "1,0.2,0.01,5,45,7800,460,,2e+11,1.2e-05\n"
    "FLUID\n"
    "1,1000,0.6,4180,998,0.001,0\n"
    "FLT\n"
    "1,RAMP,20,200,10\n"
    "AFLT\n"
    "1,20,0,80,10,$\n"
    "20,50\n"
    "INIT\n"
    "1,20,20,20,20,20\n"
    "TIME\n"
    "1,0,20,10,5\n"
    "RUN\n"
    "1,1,1,0,1,1,,,1\n"
    "2,1,,-1,1,,,1,1\n"
    "DISC\n"
    "1,1,2\n"
    "END\n";

talvtest::RunResult run_on(const TempDir& dir, const std::string& text) {
  dir.write("S_heat.INP", text);
  return talvtest::run({std::string(TALV_BIN_DIR) + "/tlinht", "S_heat"}, {dir.path(), dir.file("console.txt")});
}

void expect_ended(const talvtest::RunResult& r, const std::string& what) {
  ASSERT_TRUE(r.exited) << what << ": " << r.out;
  EXPECT_LT(r.status, 128) << what;
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(TlinhtSweep, CutInputEndsWithoutASignal) {
  TempDir dir;
  const talvtest::RunResult whole = run_on(dir, kJob);
  ASSERT_EQ(whole.status, 0) << whole.out;
  for (std::size_t n = 0; n < kJob.size(); n += 11) expect_ended(run_on(dir, kJob.substr(0, n)), "cut at " + std::to_string(n));
}

TEST(TlinhtSweep, FieldsFarOutOfRangeAreRefused) {
  TempDir dir;
  const std::pair<const char*, const char*> cases[] = {
      {"0.01,5,45", "0.01,99999999999,45"}, {"0.01,5,45", "0.01,-1e39,45"},
      {"0.01,5,45", "0.01,1e39,45"},        {"1,0,20,10,5", "1,0,1e39,10,5"},
      {"1,1,2\n", "99999999999,1,2\n"},
      {"1,1,1,0,1,1,,,1", "1,1e39,1,0,1,1,,,1"}, {"1,1,2\n", "1,-1e39,1e39\n"},
  };
  for (const auto& [from, to] : cases) {
    const talvtest::RunResult r = run_on(dir, replaced(kJob, from, to));
    expect_ended(r, to);
    EXPECT_NE(r.status, 0) << to << ": " << r.out;
    EXPECT_NE(r.out.find("ERROR"), std::string::npos) << to << ": " << r.out;
  }
}

// A print step so small that the run would print without end is refused, with the limit named;
// no binary file is written.
TEST(TlinhtSweep, PrintStepsBeyondThePrintLimitAreRefused) {
  TempDir dir;
  for (const char* time : {"1,0,100,1e-30,5", "1,0,100,0.001", "1,0,20,10,1e-6"}) {
    const talvtest::RunResult r = run_on(dir, replaced(kJob, "1,0,20,10,5", time));
    expect_ended(r, time);
    EXPECT_EQ(r.status, 2) << time << ": " << r.out;
    EXPECT_NE(r.out.find(":ERROR-TIME STEP GIVES MORE THAN 10000 PRINTED TIMES"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("S_heat.BIN"))) << time;
  }
}

// A listing that cannot be created is named with the system's reason; the readable input is not
// blamed.
TEST(TlinhtSweep, ListingThatCannotBeCreatedIsNamed) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("S_heat.TL6"));
  const talvtest::RunResult r = run_on(dir, kJob);
  expect_ended(r, "listing");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out.find("UNABLE TO OPEN INPUT FILE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ERROR- cannot create S_heat.TL6: Is a directory"), std::string::npos)
      << r.out;
}

// Values after a card number, eight to a line joined by continuations.
std::string table(const std::string& value, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += (k > 0 && k % 8 == 0 ? ",$\n" : ",") + value;
  return s;
}

TEST(TlinhtSweep, TablesLongerThanTheSolverTakesAreRefused) {
  TempDir dir;
  std::string pairs;
  for (int k = 0; k < 60; ++k) pairs += (k > 0 && k % 4 == 0 ? ",$\n20," : ",20,") + std::to_string(k);
  const std::string temps = table("20", 60), disc = table("1,2", 40);
  for (const std::string& job : {replaced(kJob, "1,20,0,80,10,$\n20,50\n", "1" + pairs + "\n"),
                                 replaced(kJob, "1,20,20,20,20,20\n", "1" + temps + "\n"),
                                 replaced(kJob, "1,1,2\n", "1" + disc + "\n")}) {
    const talvtest::RunResult r = run_on(dir, job);
    expect_ended(r, "long table");
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("TOO MANY"), std::string::npos) << r.out;
  }
}

TEST(TlinhtSweep, LongLinesContinuationsAndBinaryBytesEndWithoutASignal) {
  TempDir dir;
  std::string chain = "1,20,0";
  for (int k = 0; k < 5000; ++k) chain += ",$\n20";
  std::string binary;
  for (int k = 0; k < 4096; ++k) binary += static_cast<char>((k * 131 + 7) & 0xFF);
  const std::string jobs[] = {
      replaced(kJob, "SWEEP OF DAMAGED INPUT", std::string(200000, 'X')),
      replaced(kJob, "1,0.2,0.01,5", "1," + std::string(100000, '9') + ",0.01,5"),
      replaced(kJob, "1,20,0,80,10,$\n20,50\n", chain + "\n"),
      replaced(kJob, "UNITS,SI\n", binary + "\n"),
      kJob.substr(0, 40) + std::string(1000, '\0') + kJob.substr(40),
      binary,
      std::string(300000, ','),
      std::string(100000, '$'),
  };
  for (const std::string& job : jobs) expect_ended(run_on(dir, job), "job of " + std::to_string(job.size()) + " bytes");
}

}  // namespace
