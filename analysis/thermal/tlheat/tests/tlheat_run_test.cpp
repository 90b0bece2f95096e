// Runs the tlheat program on thermal binary files built in the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "talvtest/run_program.hpp"
#include "thermbin/thermbin.hpp"

namespace {

using namespace thermbin;

using JobDir = talvtest::TempDir;

struct Result {
  int exit_code = -1;
  std::string console;
};

// Starts tlheat in the job folder with the job name as argument 1.
Result run_tlheat(const JobDir& dir, const std::string& job) {
  const std::string exe = std::string(TALV_BIN_DIR) + "/tlheat";
  const talvtest::RunResult run = talvtest::run({exe, job}, {dir.path(), dir.file("console.txt")});
  return Result{run.exited ? run.status : -1, run.out};
}

// A parameter line: 9 blanks, the label in `width` columns, `gap` blanks, value, 2 blanks, unit.
std::string value_line(std::string label, std::size_t width, int gap, const std::string& value,
                       const std::string& unit) {
  label.resize(width, ' ');
  return std::string(9, ' ') + label + std::string(static_cast<std::size_t>(gap), ' ') + value + "  " + unit;
}

using talvtest::lines_of;

// The job's cards: two runs of one pipe size that differ in expansion coefficient and fluid
// temperature, no change of temperature during the run, one discontinuity pair.
struct Job {
  std::int32_t units = kSi;
  std::vector<RunRec> runs{{1, 1, 0, 0, 1, 1, 0, 0, 1}, {2, 2, 0, -1, 1, 2, 0, 0, 1}};
  std::vector<PipeRec> pipes{{1, 0.2f, 0.01f, 5, 50, 7800, 500, 1.282e-5f, 2e11f, 1.2e-5f},
                             {2, 0.2f, 0.01f, 5, 50, 7800, 500, 1.282e-5f, 2e11f, 1.0e-5f}};
  std::vector<FluidRec> fluids{{1, 1000, 0, 0, 0, 0, 0, -1}};
  std::vector<FltRec> flts{{1, "STEP", 100, 100, 0}, {2, "STEP", 50, 50, 0}};
  std::vector<AfltRec> aflts;
  std::vector<InslRec> insls;
  std::vector<DiscRec> discs{{1, {{1, 2}}}};
  std::vector<TimeRec> times{{1, 0, 100, 50, 25, 0}};

  void write(const std::string& path) const {
    rt::OpenSpec spec;
    spec.name = path;
    spec.form = rt::Form::Unformatted;
    spec.status = rt::Status::Replace;
    ASSERT_EQ(rt::open_unit(60, spec), 0);
    Writer w(60);
    w.put(NameRec{"TESTJOB", {kBlankWord, kBlankWord}, units});
    for (const RunRec& r : runs) w.put(r);
    TitleRec title;
    title.line[0] = "NOZZLE TRANSIENT";
    w.put(title);
    for (const auto& r : pipes) w.put(r);
    for (const auto& r : fluids) w.put(r);
    for (const auto& r : flts) w.put(r);
    for (const auto& r : aflts) w.put(r);
    for (const auto& r : insls) w.put(r);
    for (const auto& r : discs) w.put(r);
    for (const auto& r : times) w.put(r);
    w.put(EndRec{});
    rt::close_unit(60);
  }
};

// Runs the job in a fresh folder whose listing already holds the checker's line.
struct Ran {
  JobDir dir;
  Result result;
  std::vector<std::string> listing;
  explicit Ran(const Job& job) {
    job.write(dir.file("J_heat.BIN"));
    std::ofstream(dir.file("J_heat.TL6")) << "CHECKER LISTING\n";
    result = run_tlheat(dir, "J_heat");
    listing = lines_of(dir.read("J_heat.TL6"));
  }
  int find(const std::string& text, int from = 0) const {
    for (int i = from; i < static_cast<int>(listing.size()); ++i)
      if (listing[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
  }
  // Rows of four numbers after the stress heading.
  std::vector<std::vector<double>> stress_rows() const {
    std::vector<std::vector<double>> rows;
    int i = find("(SECS)       A         B     MN/m**2");
    if (i < 0) return rows;
    for (++i; i < static_cast<int>(listing.size()); ++i) {
      std::istringstream in(listing[static_cast<std::size_t>(i)]);
      std::vector<double> v;
      for (double x; in >> x;) v.push_back(x);
      if (v.size() == 4) rows.push_back(v);
    }
    return rows;
  }
};

TEST(TlheatRun, MissingBinaryFileEndsWithExitCode1) {
  JobDir dir;
  Result r = run_tlheat(dir, "NOJOB_heat");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find(std::string(" CANNOT FIND DATA CHECK FILE\n cannot open NOJOB_heat.BIN: No such file or directory\n")),
            std::string::npos)
      << r.console;
  EXPECT_FALSE(std::filesystem::exists(dir.file("NOJOB_heat.TL6")));
}

TEST(TlheatRun, DamagedBinaryFileEndsWithMessageAndExitCode1) {
  JobDir dir;
  Job().write(dir.file("J_heat.BIN"));
  std::filesystem::resize_file(dir.file("J_heat.BIN"), 60);  // inside the first RUN record
  std::ofstream(dir.file("J_heat.TL6")) << "CHECKER LISTING\n";
  Result r = run_tlheat(dir, "J_heat");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.console.find("TLHEAT STOPPED"), std::string::npos) << r.console;
}

TEST(TlheatRun, ListingContinuesWithRunBlocksAndStresses) {
  Ran ran{Job()};
  ASSERT_EQ(ran.result.exit_code, 0) << ran.result.console;
  ASSERT_FALSE(ran.listing.empty());
  EXPECT_EQ(ran.listing[0], "CHECKER LISTING");
  EXPECT_GE(ran.find("                    OUTPUT TEMPERATURES IN DEGREES C"), 0);
  const int run1 = ran.find("                             LOAD CASE    1");
  const int run2 = ran.find("                             LOAD CASE    2");
  ASSERT_GE(run1, 0);
  ASSERT_GT(run2, run1);
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(run1 + 1)], std::string(29, ' ') + std::string(14, '='));
  // Pipe values F15.4 or E15.6 after a 24-column label; fluid values E15.7 or F15.4 after 20.
  EXPECT_GE(ran.find(value_line("OUTSIDE DIAMETER", 24, 3, "         0.2000", "m"), run1), 0);
  EXPECT_GE(ran.find(value_line("COEFF. OF THERMAL EXPN", 24, 3, "   0.120000E-04", "/Deg.K"), run1), 0);
  EXPECT_GE(ran.find(value_line("FILM COEFFICIENT", 20, 7, "  0.1000000E+04", "W/m**2/Deg.K"), run1), 0);
  EXPECT_GT(ran.find("THERMAL CONDUCTIVITY", ran.find("PARAMETERS FOR FLUID", run1)), run2);  // 0: not printed
  // Type word from column 10, FROM at 34, end temperature at 49, DegC at 58.
  EXPECT_GE(ran.find("         STEP TEMPERATURE CHANGE FROM  100.00 TO  100.00 DegC", run1), 0);
  EXPECT_LT(ran.find("PERFECT INSULATION", run1), run2);
  EXPECT_GT(ran.find("CONSTANT TEMPERATURE", run1), run2);
  EXPECT_GE(ran.find("                   UNIFORM INITIAL TEMP.=  100.0000 DegC", run1), 0);
  EXPECT_GE(ran.find("         TIME STEP FOR CRITICAL VARIABLES (s)           =  25.000", run1), 0);
  // Temperature prints at 0, 50 and 100 s.
  const int t50 = ran.find("                           TIME=  50.000", run1);
  ASSERT_GT(t50, run1);
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(t50 + 2)].substr(0, 44),
            "        1     100.000         2     100.000 ");
  // Critical variables every 25 s.
  const int crit = ran.find("TIME HISTORY OF CRITICAL THERMAL VARIABLES", run1);
  ASSERT_GT(crit, run1);
  EXPECT_GE(ran.find("               75.000          100.000       0.000       0.000", crit), 0);
  // One stress row per common sample: E (alpha_A T_A - alpha_B T_B) = 2e5 * (1.2e-3 - 0.5e-3).
  const auto rows = ran.stress_rows();
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k][0], 25.0 * k, 1e-9);
    EXPECT_NEAR(rows[k][1], 100.0, 0.001);
    EXPECT_NEAR(rows[k][2], 50.0, 0.001);
    EXPECT_NEAR(rows[k][3], 140.0, 0.002);
  }
  // The scratch file is gone.
  for (const auto& e : std::filesystem::directory_iterator(ran.dir.path()))
    EXPECT_EQ(e.path().filename().string().find("SCRATCH"), std::string::npos);
}

// The stress of a pair does not depend on the output unit system (the degrees Fahrenheit are
// taken from 32 degF).
TEST(TlheatRun, DiscontinuityStressSameInFahrenheit) {
  Job job;
  job.units = kFps;
  Ran ran{job};
  ASSERT_EQ(ran.result.exit_code, 0) << ran.result.console;
  EXPECT_GE(ran.find("                    OUTPUT TEMPERATURES IN DEGREES F"), 0);
  const auto rows = ran.stress_rows();
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) {
    EXPECT_NEAR(row[1], 212.0, 0.002);
    EXPECT_NEAR(row[2], 122.0, 0.002);
    EXPECT_NEAR(row[3], 140.0, 0.003);
  }
}

// Run B on its own time card: rows only where the sample times of A (0, 25, ... 100 s) and B
// meet within 0.003 s. B samples at t0, t0 + step, ... up to its finish time.
struct PairTimesCase {
  const char* name;
  TimeRec time_b;
  std::vector<double> row_times;
};

class PairTimes : public testing::TestWithParam<PairTimesCase> {};

TEST_P(PairTimes, RowsAtCommonSampleTimes) {
  const PairTimesCase& c = GetParam();
  Job job;
  job.times.push_back(c.time_b);
  job.runs[1].time = 2;
  Ran ran{job};
  ASSERT_EQ(ran.result.exit_code, 0) << ran.result.console;
  ASSERT_GE(ran.find("DISCONTINUITY STRESS ANALYSIS"), 0);
  const auto rows = ran.stress_rows();
  ASSERT_EQ(rows.size(), c.row_times.size()) << c.name;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_NEAR(rows[k][0], c.row_times[k], 1e-9) << c.name;
    EXPECT_NEAR(rows[k][3], 140.0, 0.002) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, PairTimes,
    testing::Values(PairTimesCase{"every_other_sample", {2, 0, 100, 50, 50, 0}, {0, 50, 100}},
                    PairTimesCase{"no_critical_step_first_sample_only", {2, 0, 100, 50, 0, 0}, {0}},
                    PairTimesCase{"never_coinciding", {2, 10.01f, 100, 0, 25, 0}, {}},
                    PairTimesCase{"within_3_ms", {2, 25.002f, 100, 0, 25, 0}, {25, 50, 75}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TlheatRun, NoTemperatureStepPrintsNoTemperatures) {
  Job job;
  job.times = {{1, 0, 100, 0, 25, 0}};
  Ran ran{job};
  ASSERT_EQ(ran.result.exit_code, 0);
  EXPECT_LT(ran.find("PIPE WALL TEMPERATURE/TIME HISTORY"), 0);
  EXPECT_LT(ran.find("TIME="), 0);
  EXPECT_GE(ran.find("TIME HISTORY OF CRITICAL THERMAL VARIABLES"), 0);
}

TEST(TlheatRun, PairWithUnknownRunPrintsNotAvailable) {
  Job job;
  job.discs = {{1, {{1, 7}}}};
  Ran ran{job};
  ASSERT_EQ(ran.result.exit_code, 0);
  const int head = ran.find("DISCONTINUITY STRESS ANALYSIS");
  ASSERT_GE(head, 0);
  EXPECT_GE(ran.find("                 CASE  1  AND CASE  7", head), 0);
  EXPECT_GE(ran.find("     *** LOAD CASE DATA NOT AVAILABLE ***", head), 0);
}

// A run whose solution fails is reported; the next run is solved; the exit code says so.
TEST(TlheatRun, FailedSolutionGivesNonZeroExit) {
  Job job;
  job.fluids.push_back({2, 0, 0, 0, 0, 0, 0, -1});  // no film coefficient and nothing to compute it
  job.runs[0].flui = 2;
  job.discs.clear();
  Ran ran{job};
  EXPECT_EQ(ran.result.exit_code, 2);
  const int err = ran.find(" IN SOLUTION ROUTINE - CONSULT QRN FOR DETAILS");
  ASSERT_GE(err, 0);
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(err)].substr(0, 6), " ERROR");
  // The next line says which file, run and time, and what failed, on the console too.
  const std::string why =
      " *** J_heat.BIN, LOAD CASE 1: THE SOLUTION FAILED AT TIME 0 S: THE FILM COEFFICIENT AT THE INNER SURFACE IS "
      "NOT A NUMBER: FLUID CARD 2 GIVES NO FILM COEFFICIENT, AND ITS CONDUCTIVITY, DENSITY, SPECIFIC HEAT AND "
      "VISCOSITY DO NOT GIVE ONE";
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(err + 1)], why);
  EXPECT_NE(ran.result.console.find(why), std::string::npos) << ran.result.console;
  const int run2 = ran.find("LOAD CASE    2");
  EXPECT_GT(run2, err);
  // The failed run has no critical-variable table; the second has one.
  EXPECT_GT(ran.find("TIME HISTORY OF CRITICAL THERMAL VARIABLES"), run2);
}

TEST(TlheatRun, ArbitraryTransientAndInsulationBlocks) {
  Job job;
  job.runs = {{1, 1, 0, 4, 1, 0, 0, 3, 1}};
  job.discs.clear();
  job.aflts = {{3, {{20, 0}, {40, 10}, {60, 20}, {80, 30}, {90, 40}, {95, 50}}}};
  job.insls = {{4, 0.05f, 0.04f, 8.0f, 0, 15.0f}};
  Ran ran{job};
  ASSERT_EQ(ran.result.exit_code, 0) << ran.result.console;
  // The first temperature of the table is the uniform start temperature.
  EXPECT_GE(ran.find("UNIFORM INITIAL TEMP.=   20.0000 DegC"), 0);
  const int table = ran.find("                              ARBITRARY FLUID TEMPERATURE NUMBER     3");
  ASSERT_GE(table, 0);
  const std::string group = "      Temp.      Time";
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(table + 2)],
            "          " + group.substr(1) + "   " + group.substr(1) + "   " + group.substr(1) + "   " +
                group.substr(1));
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(table + 3)],
            "         (    20.000 ,   0.000) (    40.000 ,  10.000) (    60.000 ,  20.000) (    80.000 ,  30.000)");
  EXPECT_EQ(ran.listing[static_cast<std::size_t>(table + 4)],
            "         (    90.000 ,  40.000) (    95.000 ,  50.000)");
  // The insulation block shows the card's values, not the equivalent film of the solver.
  EXPECT_GE(ran.find("                   INSULATION NUMBER  4"), 0);
  EXPECT_GE(ran.find(value_line("THERMAL CONDUCTIVITY", 20, 6, "      0.0400", "W/m/Deg.K")), 0);
  EXPECT_GE(ran.find(value_line("FILM COEFFICIENT", 20, 6, "      8.0000", "W/m**2/Deg.K")), 0);
  EXPECT_LT(ran.find("HEAT FLOW AT OUT.BD."), 0);  // 0: not printed
}

}  // namespace
