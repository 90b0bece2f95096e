// The whole hanger cycle on a job analysed by the statics solver: `hanger` picks a spring for
// H1 and a constant-load support for H2 from the shipped catalogues and writes the report, the
// selection results and the support cards; `hangercheck` verifies them against the operational
// analysis of those cards and writes <job>.HSI only when every point passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "cycle_job.hpp"
#include "hanger/selection_points.hpp"
#include "hanger/text.hpp"
#include "results/results.hpp"

namespace {

// The results file these tests read.
results::ResultsJob results_job;

using namespace cycle;

constexpr const char* kMaker = "STANDARD SUPPORTS";

void write_selection_points(const std::string& job) {
  std::ofstream f(job + ".HS3");
  f << "SUS\n1\nEXP\n1\nOPE\nY\n2\n";
  // H1: one spring, variation limit 25 %; H2: no springs, so a constant-load support.
  f << point_line("H1", kMaker, kMaker, "0", 'N', "1", "25") << "\n";
  f << point_line("H2", kMaker, kMaker, "0", ' ', "0", "0") << "\n";
}

// The operational model's cards as the editor leaves them in <job>.HS2 (the hanger points
// carry no support yet).
void write_operational_cards(const std::string& job) {
  std::ofstream f(job + ".HS2");
  f << "1,HANGJOB\n3,1,A,B,0.0,0.0,0.0\n4,0.0,3000.0,0.0\n5,OPE\n*\n";
}

// Vertical load (positive down) and vertical deflection of a label in a case of a results file.
struct PointResult {
  double load = 0, deflection = 0;
};
PointResult read_result(const std::string& file, const std::string& label, int pipe_slot_branch, bool first_end,
                        const std::string& case_name) {
  PointResult r;
  EXPECT_TRUE(results_job.InitialiseJob(file, false));
  std::vector<results::ResultCase> cases;
  results_job.ReadCaseNames(cases);
  int c = -1;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].name == case_name) c = static_cast<int>(i);
  EXPECT_GE(c, 0) << case_name;
  const auto& labels = results_job.GetResultModel().labels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (hanger::Trimmed(labels[i].text) == label) {
      double f[6] = {};
      results_job.GetConstraintForces(static_cast<int>(i), c, f);
      r.load = -f[1];
    }
  double d[6] = {};
  results_job.GetDeflections(pipe_slot_branch, 0, first_end, c, d);
  r.deflection = d[1];
  results_job.CloseJob();
  return r;
}

float f32_at(const std::string& bytes, std::size_t at) {
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

class HangerCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = job_in_temp(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const Outcome r = analyse(job_, weight_thermal_model(), ".SVW");
    ASSERT_EQ(r.code, 0) << r.out;
    write_selection_points(job_);
    write_operational_cards(job_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(fs::path(job_).parent_path());
  }
  std::string job_;
};

TEST_F(HangerCycle, SelectsVerifiesAndWritesTheResults) {
  // What the weight/thermal analysis gives at the two points (H1 is the first end of branch 3,
  // H2 the first end of branch 4, both from 0).
  const PointResult w1 = read_result(job_ + ".SVW", "H1", 2, true, "SUS");
  const PointResult t1 = read_result(job_ + ".SVW", "H1", 2, true, "EXP");
  const PointResult w2 = read_result(job_ + ".SVW", "H2", 3, true, "SUS");
  const PointResult t2 = read_result(job_ + ".SVW", "H2", 3, true, "EXP");
  // 12 m of 1 N/mm pipe: the two hangers carry a good part of it; the riser's growth lifts both.
  ASSERT_GT(w1.load, 2500.0);
  ASSERT_LT(w1.load, 4000.0);
  ASSERT_GT(t1.deflection, 0.0);
  ASSERT_GT(t2.deflection, 0.0);

  const Outcome h = run({bin("hanger"), job_});
  ASSERT_EQ(h.code, 0) << h.out;
  EXPECT_NE(h.out.find("STANDARD SUPPORTS\n"), std::string::npos) << h.out;
  EXPECT_NE(h.out.find("2 selection points\n"), std::string::npos) << h.out;
  EXPECT_NE(h.out.find("H1       : Spring selected\n"), std::string::npos) << h.out;
  EXPECT_NE(h.out.find("H2       : Constant selected\n"), std::string::npos) << h.out;

  // The spring by hand, first fit over V25, V50, V100, V200 and S01..S10 (k = range / travel):
  // V25 with S04 (2500..4000 N) has k = 60 N/mm, and 4000 > W + U k fails for U of about 14 mm;
  // V50 with S04 has k = 30 N/mm and fits; variation 100 U k / W stays under 25 %.
  const double W = w1.load, U = t1.deflection, k = 30.0;
  ASSERT_GT(4000.0, W + U * k);
  ASSERT_LT(4000.0, W + U * 60.0);
  const double d = W / k + U;  // installed deflection
  const auto hs3 = read_lines(job_ + ".HS3");
  ASSERT_EQ(hs3.size(), 11u);  // 9 lines of the editor, 2 result lines
  hanger::SelectionPoints sp;
  {
    std::ifstream in(job_ + ".HS3");
    std::string error;
    ASSERT_TRUE(hanger::ReadPointsFile(in, sp, error)) << error;
    std::vector<std::string> messages;
    hanger::ReadSelectedSupports(in, sp, messages);
    EXPECT_TRUE(messages.empty());
  }
  const hanger::SelectionPoint& s = sp.points[0];
  EXPECT_EQ(s.support_type, hanger::kVariableLoad);
  EXPECT_EQ(s.support_code, "V50");
  EXPECT_EQ(s.size_code, "S04");
  EXPECT_EQ(s.springs, 1);
  EXPECT_NEAR(s.max_travel, 50.0, 1e-9);
  EXPECT_NEAR(s.working_load, W, 0.001);
  EXPECT_NEAR(s.installed_deflection, d, 0.001);
  // The constant-load support: total movement under 50 mm takes T050; the first size above the
  // load of H2 (under 4000 N).
  const hanger::SelectionPoint& c = sp.points[1];
  EXPECT_EQ(c.support_type, hanger::kConstantLoad);
  EXPECT_EQ(c.travel_code, "T050");
  const char* size = w2.load < 2500 ? "C03" : "C04";
  EXPECT_EQ(c.size_code, size);
  EXPECT_NEAR(c.working_load, w2.load, 0.001);

  // Support cards: the force of the constant-load support and the spring before the last "*".
  const auto cards = read_lines(job_ + ".HS2");
  ASSERT_EQ(cards.size(), 9u);
  EXPECT_EQ(cards[4], "8,UNITS,N,N,MM");
  EXPECT_EQ(cards[5], "8,H2,,0.000," + hanger::Fixed(w2.load, 3, 0) + ",0.000,0.000,0.000,0.000");
  EXPECT_EQ(cards[6], "9,UNITS,MM,N,MM");
  // Flexibility 1000 / k = 33.333 mm per 1000 N.
  EXPECT_EQ(cards[7], "9,H1,T,Y,,,,,33.333," + hanger::Fixed(d, 3, 0));
  EXPECT_EQ(cards[8], "*");

  const std::string report = read_all(job_ + ".HNG");
  EXPECT_NE(report.find("   CONSTANT LOAD SUPPORTS\n"), std::string::npos);
  EXPECT_NE(report.find("   VARIABLE LOAD SUPPORTS\n"), std::string::npos);
  EXPECT_NE(report.find("   H1         1  V50        S04       " + hanger::Fixed(W, 2, 9)), std::string::npos) << report;
  EXPECT_EQ(report.find("FAILED TO SELECT"), std::string::npos);

  // The operational analysis models the cards; the spring then carries k (d - U) = W.
  const Outcome o = analyse(job_, operational_model(cards), ".SVO");
  ASSERT_EQ(o.code, 0) << o.out;
  const PointResult op = read_result(job_ + ".SVO", "H1", 2, true, "OPE");
  EXPECT_NEAR(op.load, W, 0.5);

  const Outcome v = run({bin("hangercheck"), job_});
  ASSERT_EQ(v.code, 0) << v.out;
  EXPECT_NE(v.out.find("Label H1       : Passed\n"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("Label H2       : Passed\n"), std::string::npos) << v.out;
  const std::string checked = read_all(job_ + ".HNG");
  EXPECT_EQ(checked.compare(0, report.size(), report), 0);  // appended, not rewritten
  EXPECT_NE(checked.find("TALV Hanger Verification"), std::string::npos);
  EXPECT_NE(checked.find(" Operating data for label H2 : "), std::string::npos);
  // Variation |k d / F - 1| with F = W: (W + U k) / W - 1 = U k / W.
  EXPECT_NE(checked.find(hanger::Fixed(100.0 * U * k / W, 1, 6) + "%      " + "  25.0%"), std::string::npos)
      << checked;

  const std::string hsi = read_all(job_ + ".HSI");
  ASSERT_EQ(hsi.size(), 4u + 2 * 73);
  EXPECT_EQ(hsi[0], 2);
  EXPECT_STREQ(hsi.data() + 4, "H1");
  EXPECT_EQ(hsi[4 + 16], 'S');
  EXPECT_EQ(hsi[4 + 17], 1);
  EXPECT_FLOAT_EQ(f32_at(hsi, 4 + 21), 50.0f);
  EXPECT_FLOAT_EQ(f32_at(hsi, 4 + 25), 4000.0f);
  EXPECT_FLOAT_EQ(f32_at(hsi, 4 + 29), 2500.0f);
  EXPECT_NEAR(f32_at(hsi, 4 + 37), d, 0.001);
  EXPECT_STREQ(hsi.data() + 4 + 41, "V50");
  EXPECT_STREQ(hsi.data() + 4 + 57, "S04");
  EXPECT_STREQ(hsi.data() + 77, "H2");
  EXPECT_EQ(hsi[77 + 16], 'C');
  EXPECT_STREQ(hsi.data() + 77 + 57, size);
}

// An operational model without the selected spring: H1 has no support in the second analysis,
// so its check fails and no verification results file is left.
TEST_F(HangerCycle, AFailedPointLeavesNoVerificationResults) {
  ASSERT_EQ(run({bin("hanger"), job_}).code, 0);
  std::vector<std::string> cards;
  for (const auto& l : read_lines(job_ + ".HS2"))
    if (l.rfind("9,H1,", 0) != 0) cards.push_back(l);
  ASSERT_EQ(analyse(job_, operational_model(cards), ".SVO").code, 0);
  const Outcome v = run({bin("hangercheck"), job_});
  EXPECT_EQ(v.code, 0) << v.out;
  EXPECT_NE(v.out.find("Label H1       : ERROR: label H1 carries no constraint force in loadcase OPE. Failed\n"),
            std::string::npos)
      << v.out;
  EXPECT_NE(v.out.find("Label H2       : Passed\n"), std::string::npos) << v.out;
  EXPECT_FALSE(fs::exists(job_ + ".HSI"));
}

// Every input of the selection is read before any file is written: without the support cards
// file the run ends non-zero naming it as the editor writes it, the report and the selection
// points file as they were; a later run then appends one block of results.
TEST_F(HangerCycle, AMissingSupportCardsFileStopsTheRunBeforeAnyFileIsWritten) {
  std::ofstream(job_ + ".HNG") << "the report of an earlier selection\n";
  const std::vector<std::string> points = read_lines(job_ + ".HS3");
  const std::string cards = read_all(job_ + ".HS2");
  fs::remove(job_ + ".HS2");
  const Outcome r = run({bin("hanger"), job_});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("Error: File " + job_ + ".HS2 not found.\n"), std::string::npos) << r.out;
  EXPECT_EQ(read_all(job_ + ".HNG"), "the report of an earlier selection\n");
  EXPECT_EQ(read_lines(job_ + ".HS3"), points);
  std::ofstream(job_ + ".HS2") << cards;
  ASSERT_EQ(run({bin("hanger"), job_}).code, 0);
  EXPECT_EQ(read_lines(job_ + ".HS3").size(), points.size() + 2);   // one result line per point
}

// A support cards file that is no complete input (cut, of another program, without a load case)
// is refused before any file is written: the rewrite would give the next analysis the cut text
// with the selection's cards, and the report and the selection's results would be of that run.
TEST_F(HangerCycle, ACutOrNonTextSupportCardsFileIsRefused) {
  const std::string cards = read_all(job_ + ".HS2");
  std::string program = read_all(bin("hanger"));
  program.resize(5000);
  std::string with_nul = cards;
  with_nul[3] = '\0';
  const struct {
    std::string text, why;
  } cases[] = {
      {cards.substr(0, cards.find("5,OPE")), "ends without its closing \"*\" card: it is cut or not complete"},
      {cards.substr(0, cards.size() - 2), "ends without its closing \"*\" card"},
      {program, "holds a NUL byte (byte "},
      {with_nul, "holds a NUL byte (byte 4): it is not a file of cards"},
      {"1,HANGJOB\n3,1,A,B,0.0,0.0,0.0\n4,0.0,3000.0,0.0\n5,UNITS,MM,N\n*\n5,OPE\n",
       "holds no load case (\"5\") card before its closing \"*\""},
  };
  std::ofstream(job_ + ".HNG") << "the report of an earlier selection\n";
  const std::string points = read_all(job_ + ".HS3");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::ofstream(job_ + ".HS2", std::ios::binary) << c.text;
    const Outcome r = run({bin("hanger"), job_});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Error: File " + job_ + ".HS2 " + c.why), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("selected"), std::string::npos) << r.out;
    EXPECT_EQ(read_all(job_ + ".HNG"), "the report of an earlier selection\n");
    EXPECT_EQ(read_all(job_ + ".HS3"), points);
    EXPECT_EQ(read_all(job_ + ".HS2"), c.text);
  }
  std::ofstream(job_ + ".HS2") << cards;
  EXPECT_EQ(run({bin("hanger"), job_}).code, 0);
}

// A number field of the support cards that holds no number, the undefined value or a number beyond
// what an analysis card holds is refused naming its line and field, before any file is written:
// the run took it, wrote its supports and gave the next analysis the file with NaN in it.
TEST_F(HangerCycle, ANumberFieldThatIsNoNumberIsRefusedNamingLineAndField) {
  const std::string cards = read_all(job_ + ".HS2");
  ASSERT_EQ(cards, "1,HANGJOB\n3,1,A,B,0.0,0.0,0.0\n4,0.0,3000.0,0.0\n5,OPE\n*\n");
  std::ofstream(job_ + ".HNG") << "the report of an earlier selection\n";
  const std::string points = read_all(job_ + ".HS3");
  const struct {
    std::string from, to, why;
  } cases[] = {
      {"4,0.0,3000.0", "4,0.0,NaN", "line 3 (\"4,0.0,NaN,0.0\"): FIELD 2 (\"NaN\") IS NOT A NUMBER"},
      {"4,0.0,3000.0", "4,0.0,inf", "line 3 (\"4,0.0,inf,0.0\"): FIELD 2 (\"inf\") IS NOT A NUMBER"},
      {"3,1,A,B,0.0", "3,1,A,B,X", "line 2 (\"3,1,A,B,X,0.0,0.0\"): FIELD 4 (\"X\") IS NOT A NUMBER"},
      {"4,0.0,3000.0", "4,-1E+06,3000.0", "line 3 (\"4,-1E+06,3000.0,0.0\"): FIELD 1 (\"-1E+06\") HOLDS THE UNDEFINED VALUE"},
      {"4,0.0,3000.0", "4,0.0,1E+300",
       "line 3 (\"4,0.0,1E+300,0.0\"): FIELD 2 (\"1E+300\") IS BEYOND 1E+30, THE LARGEST NUMBER AN ANALYSIS CARD HOLDS"},
      {"5,OPE\n", "5,OPE\n8,H2,,0,NaN\n",
       "line 5 (\"8,H2,,0,NaN\"): FIELD 4 (\"NaN\") IS NOT A NUMBER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = cards;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(job_ + ".HS2", std::ios::binary) << text;
    const Outcome r = run({bin("hanger"), job_});
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("Error: File " + job_ + ".HS2 is refused at " + c.why), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("; no file is written.\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_all(job_ + ".HNG"), "the report of an earlier selection\n");
    EXPECT_EQ(read_all(job_ + ".HS3"), points);
    EXPECT_EQ(read_all(job_ + ".HS2"), text);
  }
  std::ofstream(job_ + ".HS2") << cards;
  EXPECT_EQ(run({bin("hanger"), job_}).code, 0);
}

// Results of another job kept under this job's name: refused with both jobs' names, before any
// file is written.
TEST_F(HangerCycle, ResultsOfAnotherJobAreRefused) {
  binmodel::Model other = weight_thermal_model();
  other.h1.ncalc = "OTHERJOB";
  ASSERT_EQ(analyse(job_, other, ".SVW").code, 0);
  std::ofstream(job_ + ".HNG") << "the report of an earlier selection\n";
  const std::string points = read_all(job_ + ".HS3");
  const std::string cards = read_all(job_ + ".HS2");
  const Outcome r = run({bin("hanger"), job_});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("Error: " + job_ + ".SVW holds the results of the job \"OTHERJOB\", not of \"HANGJOB\" of " +
                       job_ + ".HS2.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read_all(job_ + ".HNG"), "the report of an earlier selection\n");
  EXPECT_EQ(read_all(job_ + ".HS3"), points);
  EXPECT_EQ(read_all(job_ + ".HS2"), cards);
}

// The job name is taken as the analysis programs take it: blanks at its ends are no part of it,
// and a name of blanks names no job.
TEST_F(HangerCycle, BlanksAtTheEndsOfTheJobNameAreNoPartOfIt) {
  const Outcome h = run({bin("hanger"), job_ + " "});
  ASSERT_EQ(h.code, 0) << h.out;
  EXPECT_EQ(read_lines(job_ + ".HS3").size(), 11u);   // the points file with the two result lines
  ASSERT_EQ(analyse(job_, operational_model(read_lines(job_ + ".HS2")), ".SVO").code, 0);
  const Outcome v = run({bin("hangercheck"), "  " + job_ + "  "});
  ASSERT_EQ(v.code, 0) << v.out;
  EXPECT_TRUE(fs::exists(job_ + ".HSI"));
  for (const auto& e : fs::directory_iterator(fs::path(job_).parent_path()))
    EXPECT_EQ(e.path().filename().string().find(' '), std::string::npos) << e.path();
  for (const char* program : {"hanger", "hangercheck"}) {
    const Outcome blank = run({bin(program), "   "});
    EXPECT_EQ(blank.code, 2) << program << ": " << blank.out;
    EXPECT_EQ(blank.out, "Fatal Error: You must supply the job name as arg 1\n") << program;
  }
}

// A folder where the report stands is no missing report: the verification says so and stops
// before it writes anything.
TEST_F(HangerCycle, AFolderInTheReportsPlaceIsNamed) {
  ASSERT_EQ(run({bin("hanger"), job_}).code, 0);
  ASSERT_EQ(analyse(job_, operational_model(read_lines(job_ + ".HS2")), ".SVO").code, 0);
  fs::remove(job_ + ".HNG");
  fs::create_directory(job_ + ".HNG");
  const Outcome v = run({bin("hangercheck"), job_});
  EXPECT_EQ(v.code, 1) << v.out;
  EXPECT_NE(v.out.find("Error: cannot open " + job_ + ".HNG: Is a directory\n"), std::string::npos) << v.out;
  EXPECT_EQ(v.out.find("was not found"), std::string::npos) << v.out;
  EXPECT_EQ(v.out.find("Label H1"), std::string::npos) << v.out;
  EXPECT_TRUE(fs::is_directory(job_ + ".HNG"));
  EXPECT_FALSE(fs::exists(job_ + ".HSI"));
}

// A verification whose selection report is gone writes its text to a new report instead of
// losing it.
TEST_F(HangerCycle, AVerificationWithoutItsReportWritesANewOne) {
  ASSERT_EQ(run({bin("hanger"), job_}).code, 0);
  ASSERT_EQ(analyse(job_, operational_model(read_lines(job_ + ".HS2")), ".SVO").code, 0);
  fs::remove(job_ + ".HNG");
  const Outcome v = run({bin("hangercheck"), job_});
  ASSERT_EQ(v.code, 0) << v.out;
  EXPECT_NE(v.out.find("Warning: " + job_ + ".HNG was not found: the verification is written to a new report.\n"),
            std::string::npos)
      << v.out;
  const std::string report = read_all(job_ + ".HNG");
  EXPECT_NE(report.find("TALV Hanger Verification"), std::string::npos) << report;
  EXPECT_NE(report.find(" Operating data for label H2 : "), std::string::npos) << report;
  EXPECT_TRUE(fs::exists(job_ + ".HSI"));
}

}  // namespace

namespace {

TEST(HangercheckProgram, CommandLine) {
  const cycle::Outcome none = cycle::run({cycle::bin("hangercheck")});
  EXPECT_EQ(none.code, 2);
  EXPECT_EQ(none.out, "Fatal Error: You must supply the job name as arg 1\n");
  // Nothing to verify: no selection points file, so no verification results either.
  const std::string job = cycle::job_in_temp("CommandLine");
  const cycle::Outcome r = cycle::run({cycle::bin("hangercheck"), job});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("File " + job + ".HS3 not found.\n"), std::string::npos) << r.out;
  EXPECT_FALSE(cycle::fs::exists(job + ".HSI"));
  cycle::fs::remove_all(cycle::fs::path(job).parent_path());
}

}  // namespace

namespace {

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs `program` on the job with a failed write and then a failed close injected into each file
// of `exts` (in the run time's file layer), every file of the job's folder put back as it was
// before each run: each ends non-zero, without a signal, with the file and the cause, and leaves
// every file of the folder as it was.
void ExpectFailuresLeaveTheFilesAsTheyWere(const std::string& job, const std::string& program,
                                           std::initializer_list<const char*> exts) {
  const fs::path folder = fs::path(job).parent_path();
  std::map<std::string, std::string> before;
  for (const auto& e : fs::directory_iterator(folder)) before[e.path().string()] = read_file(e.path().string());
  for (const char* ext : exts) {
    for (const bool on_close : {false, true}) {
      SCOPED_TRACE(program + " " + ext + (on_close ? ", close fails" : ", disk full"));
      for (const auto& [path, bytes] : before) write_file(path, bytes);
      const char* var = on_close ? "TALV_FAIL_CLOSE" : "TALV_FAIL_WRITE";
      ::setenv(var, on_close ? ext : (std::string(ext) + ":10").c_str(), 1);
      const Outcome r = run({bin(program), job});
      ::unsetenv(var);
      EXPECT_GT(r.code, 0) << r.out;
      EXPECT_LT(r.code, 128) << r.out;
      EXPECT_NE(r.out.find(fs::path(job).filename().string() + ext), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(on_close ? "Input/output error" : "No space left on device"), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << r.out;
      std::map<std::string, std::string> after;
      for (const auto& e : fs::directory_iterator(folder)) after[e.path().string()] = read_file(e.path().string());
      for (const auto& [path, bytes] : after) {
        const auto was = before.find(path);
        EXPECT_TRUE(was != before.end()) << "a new file " << path;
        if (was != before.end()) {
          EXPECT_TRUE(was->second == bytes) << path << " changed";
        }
      }
      EXPECT_EQ(after.size(), before.size());
    }
  }
}

// The selection on a full disk and on a failing close of its report, of the selection points
// file or of the support cards it rewrites: the run ends non-zero with the file and the cause, and every file of the job is left as
// it was (the failures injected in the run time's file layer).
TEST_F(HangerCycle, AFailedWriteOrCloseLeavesTheJobsFilesAsTheyWere) {
  write_file(job_ + ".HNG", "the report of an earlier selection\n");
  ExpectFailuresLeaveTheFilesAsTheyWere(job_, "hanger", {".HNG", ".HS3", ".HS2"});
}

// The verification on a full disk and on a failing close of the report it adds to or of the
// verification results file: the run ends non-zero with the file and the cause, and every file
// of the job is left as it was, an earlier results file included.
TEST_F(HangerCycle, AFailedWriteOrCloseOfTheVerificationLeavesTheJobsFilesAsTheyWere) {
  ASSERT_EQ(run({bin("hanger"), job_}).code, 0);
  ASSERT_EQ(analyse(job_, operational_model(read_lines(job_ + ".HS2")), ".SVO").code, 0);
  write_file(job_ + ".HSI", "the results of an earlier verification\n");
  ExpectFailuresLeaveTheFilesAsTheyWere(job_, "hangercheck", {".HNG", ".HSI"});
}

}  // namespace
