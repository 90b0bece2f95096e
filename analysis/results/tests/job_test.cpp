// Opening a job, its geometry model and the statics getters, on test-built results files.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <utime.h>

#include "sample_job.hpp"

namespace {

using namespace results;
using sample::Messages;

// Degrees per radian. The displacement records hold rotations in radians as floats, so the checks
// that multiply by this factor compare to 1e-6 instead of exactly.
constexpr double kDeg = 57.29577950560105;

// Member order matters: messages is declared after results, so it is destroyed first and can still
// detach its sink from a living job. path and built stay within reach so that a test can damage or
// rewrite the saved file and open it again.
struct JobTest : ::testing::Test {
  results::ResultsJob results;
  Messages messages{results};
  std::string path = sv1build::temp_path("JOB.SV1");
  sv1build::Built built;

  // Returns InitialiseJob's answer and leaves the file on disk at path. A second call in the same
  // test overwrites that file and opens it with no CloseJob in between; messages from the earlier
  // opening stay in the list until a test clears them.
  bool open(const sv1build::Job& j) {
    built = sv1build::build(j);
    built.save(path);
    return results.InitialiseJob(path, false);
  }
  // Index of the first label with this text, or -1. Callers cast the result to size_t to index the
  // labels, so the name has to exist in the job: -1 would become a huge index.
  int label(const std::string& text) {
    const auto& l = results.GetResultModel().labels;
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].text == text) return static_cast<int>(i);
    return -1;
  }
  // The job is closed before its file is deleted. The whole parent folder of path goes, so nothing
  // that must outlast the test may be put there.
  void TearDown() override {
    results.CloseJob();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
};

TEST_F(JobTest, ReadsTheParameterBlock) {
  ASSERT_TRUE(open(sample::job()));
  const ResultJobParameters& P = *results.GetJobParameters();
  EXPECT_EQ(P.version, 6084);
  // The text keeps its padding: 12 characters and four trailing blanks. The comment line below is
  // compared by its first 11 characters for the same reason.
  EXPECT_EQ(P.ncalc, "RESULTS TEST    ");
  EXPECT_EQ(P.comment[1].substr(0, 11), "SECOND LINE");
  EXPECT_EQ(P.istat, 1);
  EXPECT_EQ(P.nbran, 2);
  EXPECT_EQ(P.nrhv, 2);
  EXPECT_EQ(P.na, 2);
  EXPECT_EQ(P.nq, 5);
  EXPECT_EQ(P.inod, 1);
  EXPECT_EQ(P.edition, 66);
  EXPECT_EQ(P.design_code, kB313);
  EXPECT_EQ(P.code_year, 2018);
  EXPECT_EQ(P.units, 2);
  EXPECT_EQ(P.length_factor, 1000);
  EXPECT_EQ(P.stress_factor, 1000);
  EXPECT_FLOAT_EQ(static_cast<float>(P.fmu), 0.3f);
  EXPECT_TRUE(messages.shown.empty());
  // The count and the label match the incon entry that sample::job() sets. A version 607 file
  // lacks that record and gives a count of 0, as OlderFileVersions checks.
  const TeeMarkerWarnings t = results.GetTeeMarkerWarnings();
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.labels[0], "A30");
}

TEST_F(JobTest, DesignCodeEditions) {
  struct Case { int index, code, year; };
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 6, 1975}, {3, 6, 1975}, {4, 0, 0}, {10, 7, 1989},
                        {12, 1, 1980}, {45, 9, 2002}, {58, 9, 2012}, {66, 2, 2018}, {67, 0, 0}, {900, 0, 0}};
  for (const Case& c : cases) {
    // Starting from -1 proves that an index with no edition behind it, such as 4 or 900, gets
    // zeros written for code and year and is not just left alone.
    int code = -1, year = -1, version = -1;
    // Version and edition index share one word, version * 65536 + index. Index 66 gives 398721090,
    // which splits back into 6084 and 66.
    ResolveDesignCode(code, year, version, c.index + 6084 * 65536);
    EXPECT_EQ(code, c.code) << c.index;
    EXPECT_EQ(year, c.year) << c.index;
    EXPECT_EQ(version, 6084);
  }
}

TEST_F(JobTest, AddressDirectoryFollowsTheCounts) {
  ASSERT_TRUE(open(sample::job()));
  const ResultAddressDirectory& D = results.GetAddressDirectory();
  // N = 2, D = 1, W = 0, B = 2, Q = 5, A = 2, T = 0, C = 66, from ipos = 2.
  const int expected_len[14] = {131, 4, 3, 0, 4, 40, 132, 13, 2, 15, 6, 60, 24, 0};
  // The groups lie back to back, so each address is the sum of the lengths before it: 2, 133, 137,
  // 140, 140, 144 and so on. The empty group at k = 3 shares address 140 with the group after it,
  // so an address alone does not show that a group has content.
  int a = 2;
  for (int k = 0; k < 14; ++k) {
    EXPECT_EQ(D.iadr1[k], a) << k;
    EXPECT_EQ(D.leng1[k], expected_len[k]) << k;
    a += expected_len[k];
  }
  EXPECT_EQ(D.lengbr, 26 * 2 + 36);
  // 107 words: 47 up to iadr2[4], then 36 for three displacement sets of 12 (two cases and the
  // extra set), then 24 for two force sets of 12. The extra set is why the two parts differ in
  // length.
  EXPECT_EQ(D.lengpp, 24 * 2 + 12 + 47);
  EXPECT_EQ(D.iadr2[4], 47);
  EXPECT_EQ(D.iadr2[5], 47 + 36);
  EXPECT_EQ(D.code_results, 0);
  EXPECT_EQ(D.cc.last_group, 0);
}

TEST_F(JobTest, GeometryOfBranchesPointsAndBend) {
  ASSERT_TRUE(open(sample::job()));
  const ResultModel& m = results.GetResultModel();
  // The sizes are asserted, not merely expected, because the lines below index straight into these
  // vectors.
  ASSERT_EQ(m.branches.size(), 2u);
  ASSERT_EQ(m.pipes.size(), 3u);
  // A10, the end of the straight, A30, A40: the one-piece branch adds no point of its own.
  ASSERT_EQ(m.points.size(), 4u);
  // Slots are indices into m.pipes and run on through the branches: branch 1 owns pipes 0 and 1,
  // and the first slot of branch 2 is pipe 2.
  EXPECT_EQ(m.branches[0].slots, (std::vector<int>{0, 1}));
  EXPECT_EQ(m.branches[1].slots, (std::vector<int>{2}));
  const ResultPoint& mid = m.points[static_cast<std::size_t>(m.pipes[0].point2)];
  EXPECT_DOUBLE_EQ(mid.x, 1000);  // 500 + 1000 / 2
  EXPECT_DOUBLE_EQ(mid.y, 0);
  // The bend about (1000, 300) of radius 300 from +x to +y ends at (1300, 300).
  ASSERT_EQ(m.arcs.size(), 1u);
  EXPECT_NEAR(m.arcs[0].end[0], 1300, 1e-9);
  EXPECT_NEAR(m.arcs[0].end[1], 300, 1e-9);
  // Fourth arc point at -theta/2 + 3 theta/4 = pi/8 past the middle: y = 300 - 300 cos(3 pi / 8).
  EXPECT_NEAR(m.arcs[0].fourth[0], 300 - 300 * std::cos(3 * M_PI / 8), 1e-9);
  EXPECT_EQ(m.pipes[1].arc, 0);
  // A30 joins the bend of branch 1 and the straight of branch 2.
  const int a30 = label("A30");
  ASSERT_GE(a30, 0);
  const ResultPoint& p30 = m.points[static_cast<std::size_t>(m.labels[static_cast<std::size_t>(a30)].point)];
  EXPECT_EQ(p30.pieces, (std::vector<int>{1, 2}));
  EXPECT_FALSE(results.IsJunction(m.labels[static_cast<std::size_t>(a30)].point));
  // Equal point indices, not just equal coordinates: the two branches share one point at A30, so
  // what is summed at that point sees both pieces.
  EXPECT_EQ(m.pipes[2].point1, m.pipes[1].point2);
}

TEST_F(JobTest, SupportKindsAndTees) {
  ASSERT_TRUE(open(sample::job()));
  const ResultModel& m = results.GetResultModel();
  EXPECT_EQ(m.labels[static_cast<std::size_t>(label("A10"))].support, 1);  // anchor
  // A40 is in the anchor list and in the constraint list, and the anchor decides its kind.
  EXPECT_EQ(m.labels[static_cast<std::size_t>(label("A40"))].support, 1);  // anchor and constraint
  // A30 has three constraint entries too, yet its kind is 3, so the point-force list takes
  // precedence over them.
  EXPECT_EQ(m.labels[static_cast<std::size_t>(label("A30"))].support, 3);  // in the point-force list
  EXPECT_EQ(results.FindConstraint("NONE"), 0);
  EXPECT_TRUE(results.IsTee(label("A30")));   // branch 1 has a tee marker at its last end
  EXPECT_FALSE(results.IsTee(label("A10")));
  EXPECT_FALSE(results.IsTee3(label("A30")));  // only two branch ends meet there
}

TEST_F(JobTest, CaseNamesAndStatusFlags) {
  ASSERT_TRUE(open(sample::job()));
  std::vector<ResultCase> cases;
  results.ReadCaseNames(cases);
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].name, "SUS");
  // The sample's status words are {2, 1}: 2 sets ill_conditioned alone and 1 sets not_converged
  // alone.
  EXPECT_TRUE(cases[0].ill_conditioned);
  EXPECT_FALSE(cases[0].not_converged);
  EXPECT_EQ(cases[1].name, "HOT");
  EXPECT_FALSE(cases[1].ill_conditioned);
  EXPECT_TRUE(cases[1].not_converged);
}

TEST_F(JobTest, ElementForcesAndMomentsInKilonewtonMetre) {
  ASSERT_TRUE(open(sample::job()));
  double r[6];
  // Arguments are branch, slot, first end or not, case and result, with the indices counted from
  // 0. Forces come back as stored and only the moments are scaled, so 12000 N mm is read as 12.
  results.GetForces(0, 0, true, 0, r);
  const double end1[6] = {1, 2, 3, 12, 24, 36};  // N mm / 1000
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], end1[k]) << k;
  results.GetForces(0, 0, false, 0, r);
  const double end2[6] = {-1, -2, -3, -12, -24, -36};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], end2[k]) << k;
}

TEST_F(JobTest, UndefinedValuesAreNeverConverted) {
  ASSERT_TRUE(open(sample::job()));
  double r[6];
  results.GetForces(0, 0, true, 1, r);
  EXPECT_TRUE(IsUndefined(r[3]));
  // The comparison is exact on purpose: a scaled marker would no longer equal kUndefined. The
  // neighbouring 5000 still becomes 5, so the test for undefined applies to single components and
  // not to the whole set.
  EXPECT_EQ(r[3], kUndefined);  // not 2e27 / 1000
  EXPECT_DOUBLE_EQ(r[4], 5);
  const int a40 = label("A40");
  // r[3] already holds kUndefined from the call above, so it is r[4] going from 5 to 0.001 that
  // shows the anchor values were written.
  results.GetAnchorForces(a40, 0, r);
  EXPECT_EQ(r[3], kUndefined);
  EXPECT_DOUBLE_EQ(r[4], 0.001);
}

TEST_F(JobTest, DeflectionsInDegrees) {
  ASSERT_TRUE(open(sample::job()));
  double r[6];
  // Second end of the first straight in SUS: translations 4, 5, 6 are unchanged and 0.01 rad
  // becomes about 0.573 degrees.
  results.GetDeflections(0, 0, false, 0, r);
  EXPECT_DOUBLE_EQ(r[0], 4);
  EXPECT_DOUBLE_EQ(r[2], 6);
  EXPECT_NEAR(r[3], 0.01 * kDeg, 1e-6);
  EXPECT_NEAR(r[5], 0.03 * kDeg, 1e-6);
  // The extra displacement set follows the cases.
  results.GetDeflections(0, 0, true, 2, r);
  EXPECT_DOUBLE_EQ(r[0], 7);
  EXPECT_NEAR(r[5], 0.5 * kDeg, 1e-6);
}

TEST_F(JobTest, AnchorAndConstraintReactions) {
  ASSERT_TRUE(open(sample::job()));
  double r[6];
  results.GetAnchorForces(label("A10"), 1, r);
  const double a10[6] = {100, 200, 300, 4, 5, 6};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], a10[k]) << k;
  // A40 is the second constraint point: its loads lie at iadr1(11) + 6 (c + nrhv).
  results.GetConstraintForces(label("A40"), 1, r);
  // With c = 1 and nrhv = 2 the offset is 6 * (1 + 2) = 18 words, past both cases of the first
  // constraint point and the first case of the second. Dropping nrhv would read the loads of A30,
  // which are zeros.
  const double a40[6] = {-7, -8, -9, 12, 0, -24};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], a40[k]) << k;
  // A label that carries no anchor leaves the result as it was.
  double untouched[6] = {9, 9, 9, 9, 9, 9};
  results.GetAnchorForces(label("A30"), 0, untouched);
  EXPECT_EQ(untouched[0], 9);
}

TEST_F(JobTest, PointForcesAreTheNegatedSumOfEndForces) {
  ASSERT_TRUE(open(sample::job()));
  const ResultModel& m = results.GetResultModel();
  double r[6];
  // A30: the bend's second end and the opposite first end of branch 2's straight: in equilibrium.
  results.GetPointForces(m.labels[static_cast<std::size_t>(label("A30"))].point, 0, r);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], 0) << k;
  // A10: only the first end of the first straight.
  results.GetPointForces(m.labels[static_cast<std::size_t>(label("A10"))].point, 0, r);
  const double a10[6] = {-1, -2, -3, -12, -24, -36};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(r[k], a10[k]) << k;
}

TEST_F(JobTest, LoadcaseDataOfABranch) {
  ASSERT_TRUE(open(sample::job()));
  std::vector<float> data;
  results.GetLoadcaseData(0, data);
  // Length and first two values match the loadcase block the sample gives branch 1: 28 floats,
  // beginning with the allowable stresses of SUS and HOT.
  ASSERT_EQ(data.size(), 28u);
  EXPECT_FLOAT_EQ(data[0], 137.9f);
  EXPECT_FLOAT_EQ(data[1], 140.0f);
}

TEST_F(JobTest, IndexErrorsAreReportedByName) {
  ASSERT_TRUE(open(sample::job()));
  struct Case { std::function<void()> call; const char* name; };
  double r[6] = {};
  // A bad index reaches the caller as one message and not as an exception. The case limits differ:
  // GetForces already fails at 2, GetDeflections first at 3 because of the extra displacement set.
  // Index -1 is refused as well as those that are too large.
  const Case cases[] = {
      {[&] { results.GetForces(2, 0, true, 0, r); }, "GetForces"},        // no branch 3
      {[&] { results.GetForces(0, 2, true, 0, r); }, "GetForces"},        // no slot 3
      {[&] { results.GetForces(0, 0, true, 2, r); }, "GetForces"},        // no case 3
      {[&] { results.GetDeflections(0, 0, true, 3, r); }, "GetDeflections"},
      {[&] { results.GetAnchorForces(99, 0, r); }, "GetAnchorForces"},
      {[&] { results.GetConstraintForces(-1, 0, r); }, "GetConstraintForces"},
      {[&] { results.GetPointForces(99, 0, r); }, "GetPointForces"},
  };
  for (const Case& c : cases) {
    // Cleared for each call, so the size check below counts the messages of that call alone.
    messages.shown.clear();
    c.call();
    ASSERT_EQ(messages.shown.size(), 1u) << c.name;
    EXPECT_EQ(messages.shown[0].text, std::string("out_of_range in ") + c.name);
    EXPECT_EQ(messages.shown[0].caption, "Result_static error");
  }
}

TEST_F(JobTest, UnitsSystemsScaleMoments) {
  struct Case { int iuno; double divisor; };
  // The sample's 12000 gives 1000 when divided by 12 and 12 when divided by 1000, while the force
  // stays 1 in the three systems.
  for (const Case c : {Case{1, 12}, Case{2, 1000}, Case{3, 1000}}) {
    sv1build::Job j = sample::job();
    j.iuno = c.iuno;
    ASSERT_TRUE(open(j));
    double r[6];
    results.GetForces(0, 0, true, 0, r);
    EXPECT_DOUBLE_EQ(r[0], 1);
    EXPECT_DOUBLE_EQ(r[3], 12000 / c.divisor) << c.iuno;
  }
}

TEST_F(JobTest, OlderFileVersions) {
  // 607: group 7 without the tee-mark record, so every later group starts 11 words earlier.
  sv1build::Job j = sample::job();
  j.version = 607;
  ASSERT_TRUE(open(j));
  EXPECT_TRUE(messages.any_with("The results file " + path + " was created with an earlier version of TALV (607)"));
  EXPECT_EQ(results.GetTeeMarkerWarnings().count, 0);
  // 13 words less the 11 of the tee-mark record. The anchor read below lies in a later group, so
  // it gives 100 only if the shorter length was carried into the addresses that follow.
  EXPECT_EQ(results.GetAddressDirectory().leng1[7], 2);
  double r[6];
  results.GetAnchorForces(label("A10"), 1, r);
  EXPECT_DOUBLE_EQ(r[0], 100);
  // 603: the short branch head; element records start 9 N + 18 + 12 N + 18 words in.
  j.version = 603;
  ASSERT_TRUE(open(j));
  // 78 words against 88 in version 6084. The element records follow the branch head, so the moment
  // of 12 below is found only with the shorter length.
  EXPECT_EQ(results.GetAddressDirectory().lengbr, 9 * 2 + 18 + 12 * 2 + 18);
  results.GetForces(0, 0, true, 0, r);
  EXPECT_DOUBLE_EQ(r[3], 12);
  // The -1 serves as a marker: for a 603 file GetLoadcaseData leaves the vector as it was, neither
  // clearing nor resizing it.
  std::vector<float> data{-1};
  results.GetLoadcaseData(0, data);
  EXPECT_EQ(data, std::vector<float>{-1});
}

TEST_F(JobTest, NewerVersionWarnsAndOpens) {
  sv1build::Job j = sample::job();
  j.version = 6085;
  // A newer version gives a warning but no refusal: the job opens, and exactly one message is
  // shown.
  EXPECT_TRUE(open(j));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Warning");
  EXPECT_EQ(messages.shown[0].text, "The results file " + path +
                                        " was created with a later version of TALV (6085) than this one (6084).\n"
                                        "Some of its results may not be shown as that version wrote them.");
}

TEST_F(JobTest, DateTextOfTheFile) {
  // Built and saved by hand instead of through open(), because the file time has to be set between
  // saving and opening.
  built = sv1build::build(sample::job());
  built.save(path);
  std::tm t{};
  t.tm_year = 2021 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  // Lets mktime work out whether summer time applies, so that 09:07 stays local time in any time
  // zone.
  t.tm_isdst = -1;
  utimbuf times{std::mktime(&t), std::mktime(&t)};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
  ASSERT_TRUE(results.InitialiseJob(path, false));
  EXPECT_EQ(results.GetResultsFileDate(), "05/03/2021  09:07");
}

TEST_F(JobTest, MissingFileIsNotOpened) {
  EXPECT_FALSE(results.InitialiseJob(path + ".missing", false));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Unable to open file " + path + ".missing");
  EXPECT_EQ(messages.shown[0].caption, "InitialiseJob");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Stop);
  EXPECT_EQ(results.GetResultsFileDate(), "Error");
  EXPECT_TRUE(results.GetResultModel().points.empty());
}

TEST_F(JobTest, FileFoundWhateverTheCaseOfItsName) {
  built = sv1build::build(sample::job());
  built.save(path);
  // Cuts the 7 characters of JOB.SV1 and keeps the folder as it is, so only the case of the file
  // name differs. Where file names are case-sensitive, no file has the exact name that is asked
  // for.
  const std::string lower = path.substr(0, path.size() - 7) + "job.sv1";
  EXPECT_TRUE(results.InitialiseJob(lower, false));
}

// Damaged files: each is refused with a message and nothing is read past the end.
TEST_F(JobTest, DamagedFilesAreRefused) {
  using Damage = std::function<void(sv1build::Built&)>;
  struct Case { const char* what; Damage damage; const char* message; };
  // The layout of an undamaged build tells the cases which words to overwrite. Counts lie at fixed
  // offsets in the parameter block: nbran at 107, nrhv at 108, the units system at 117.
  const sv1::Layout L0 = sv1build::build(sample::job()).L;
  const i32 main = L0.iadr1[sv1::kMain];
  // One word is changed per case. An nrhv of 400000000 also tests the arithmetic: at 24 words per
  // case an element record would need 9.6e9 words, more than a 32-bit integer holds.
  const Case cases[] = {
      {"count larger than the file", [](sv1build::Built& b) { b.w[0] += 5; }, "truncated"},
      {"record count 0", [](sv1build::Built& b) { b.w[0] = 0; }, "empty"},
      {"ipos beyond the end", [](sv1build::Built& b) { b.w[1] = static_cast<i32>(b.w.size()); }, "parameter block"},
      {"nbran too large", [main](sv1build::Built& b) { b.w[static_cast<std::size_t>(main + 107)] = 1000000; },
       "its record groups lie beyond the end of the file"},
      {"negative nrhv", [main](sv1build::Built& b) { b.w[static_cast<std::size_t>(main + 108)] = -2; }, "negative count"},
      {"huge nrhv", [main](sv1build::Built& b) { b.w[static_cast<std::size_t>(main + 108)] = 400000000; }, ""},
      {"units system 0", [main](sv1build::Built& b) { b.w[static_cast<std::size_t>(main + 117)] = 0; }, "units system 0"},
      {"branch record beyond the end",
       [&](sv1build::Built& b) { b.w[static_cast<std::size_t>(L0.brands(2) + 18)] = static_cast<i32>(b.w.size()) - 10; },
       "branch record 2"},
      {"piece count too large", [&](sv1build::Built& b) { b.w[static_cast<std::size_t>(L0.brands(1) + 1)] = 5000; }, "branch record 1"},
      {"negative piece count", [&](sv1build::Built& b) { b.w[static_cast<std::size_t>(L0.brands(1) + 1)] = -1; }, "negative piece count"},
  };
  for (const Case& c : cases) {
    // A fresh build for each case, so that damage does not add up from one to the next.
    built = sv1build::build(sample::job());
    built.save(path);  // whole records, word 0 set
    c.damage(built);
    {
      // The words are written directly because save() sets word 0 itself and would undo the
      // damaged record counts. The inner block closes the stream, and so flushes it, before the
      // file is opened for reading.
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(reinterpret_cast<const char*>(built.w.data()), static_cast<std::streamsize>(built.w.size() * 4));
    }
    messages.shown.clear();
    EXPECT_FALSE(results.InitialiseJob(path, false)) << c.what;
    ASSERT_EQ(messages.shown.size(), 1u) << c.what;
    EXPECT_EQ(messages.shown[0].caption, "InitialiseJob") << c.what;
    EXPECT_NE(messages.shown[0].text.find("Unable to open file " + path), std::string::npos) << c.what;
    EXPECT_NE(messages.shown[0].text.find(c.message), std::string::npos) << c.what << ": " << messages.shown[0].text;
  }
}

TEST_F(JobTest, TruncatedFileIsRefused) {
  built = sv1build::build(sample::job());
  built.save(path);
  // A record is 128 words or 512 bytes, so 700 bytes remove one whole record and part of another,
  // while word 0 still announces the full count.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 700);
  EXPECT_FALSE(results.InitialiseJob(path, false));
  EXPECT_TRUE(messages.any_with("truncated"));
  // An empty file as well.
  std::ofstream(path, std::ios::trunc).close();
  messages.shown.clear();
  EXPECT_FALSE(results.InitialiseJob(path, false));
  EXPECT_TRUE(messages.any_with("empty"));
}

TEST_F(JobTest, AfterARefusalTheEarlierParametersRemainAndReadsGiveZeros) {
  ASSERT_TRUE(open(sample::job()));
  std::ofstream(path, std::ios::trunc).close();
  EXPECT_FALSE(results.InitialiseJob(path, false));
  // A refused opening empties the model but keeps the parameters of the last good one, so nbran =
  // 2 here does not mean that there are branches to read.
  EXPECT_EQ(results.GetJobParameters()->nbran, 2);
  EXPECT_TRUE(results.GetResultModel().branches.empty());
  double r[6] = {5, 5, 5, 5, 5, 5};
  results.GetForces(0, 0, true, 0, r);  // no branch: reported, nothing read
  // The fives survive: with no branches the index check fails before the array is written, so the
  // caller sees its own values and not zeros.
  EXPECT_EQ(r[0], 5);
}

// Geometry edge cases on their own small jobs.
TEST_F(JobTest, RigidPiecesTakeTheirDiameterFromTheirNeighbours) {
  using namespace sv1build;
  Job j;
  Branch b;
  b.l1 = "P1";
  b.l2 = "P5";
  Piece p1 = straight(1, {50, 0, 0}, {1, 0, 0}, 100, 100);
  Piece r1 = straight(2, {150, 0, 0}, {1, 0, 0}, 100, 50);
  // Type 4 makes the piece rigid. Both rigid pieces are given a diameter of 50, which does not
  // appear in the results below.
  r1.head.ippty = 4;
  Piece r2 = r1;
  r2.head.g = {250, 0, 0};
  Piece p2 = straight(4, {350, 0, 0}, {1, 0, 0}, 100, 200);
  b.pieces = {p1, r1, r2, p2};
  j.branches = {b};
  ASSERT_TRUE(open(j));
  const ResultModel& m = results.GetResultModel();
  EXPECT_DOUBLE_EQ(m.pipes[1].diameter, 120);  // 1.2 x 100
  EXPECT_DOUBLE_EQ(m.pipes[2].diameter, 240);  // 1.2 x 200, more than its sized neighbour
  EXPECT_DOUBLE_EQ(m.pipes[3].diameter, 200);
}

TEST_F(JobTest, BendsWithoutATurnOrOfHalfACircleStayFinite) {
  using namespace sv1build;
  Job j;
  Branch b;
  b.l1 = "S";
  b.l2 = "E";
  b.g2 = {0, 0, 0};
  Piece lead = straight(1, {50, 0, 0}, {1, 0, 0}, 100);
  // Tangents a and at are equal here and opposite in the next bend. Their cross product is zero
  // both times, so the tangents alone do not fix the plane of the bend; the centre, 300 along +y
  // from the start (100, 0), is needed for that.
  Piece none;
  none.head.ippty = 2;
  none.head.g = {100, 300, 0};
  none.head.a = {1, 0, 0};
  none.head.at = {1, 0, 0};
  none.head.bendr = 300;
  Piece half = none;
  half.head.g = {100, 300, 0};
  half.head.at = {-1, 0, 0};
  b.pieces = {lead, none, half, lead};
  j.branches = {b};
  ASSERT_TRUE(open(j));
  const ResultModel& m = results.GetResultModel();
  ASSERT_EQ(m.arcs.size(), 2u);
  // No turn: the bend starts and ends where the straight ended.
  EXPECT_DOUBLE_EQ(m.arcs[0].end[0], 100);
  EXPECT_DOUBLE_EQ(m.arcs[0].end[1], 0);
  // Half a circle about (100, 300) from (100, 0): it ends at (100, 600).
  EXPECT_NEAR(m.arcs[1].end[0], 100, 1e-9);
  EXPECT_NEAR(m.arcs[1].end[1], 600, 1e-9);
  // A division by zero in either bend would show up as an infinity or NaN, also in the points
  // after it, since a piece starts where the one before it ended.
  for (const ResultPoint& p : m.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(JobTest, ThreeBranchEndsWithTeeCodesMakeATee) {
  using namespace sv1build;
  Job j;
  // One straight per branch, with k1 as the code at its first end and k2 at its last. The pieces
  // share one centre, so it is the labels that tell which ends meet.
  auto branch = [](i32 n, const char* l1, const char* l2, i32 k1, i32 k2) {
    Branch b;
    b.number = n;
    b.l1 = l1;
    b.l2 = l2;
    Piece p = straight(1, {0, 0, 0}, {1, 0, 0}, 10);
    p.head.kin = k1;
    p.head.kfin = k2;
    b.pieces = {p};
    return b;
  };
  // At T the codes are 21 at the end of branch 1 and at the starts of branches 2 and 3. At U three
  // ends meet as well, but branch 5 starts with 1, so the number of ends is not enough.
  j.branches = {branch(1, "T1", "T", 1, 21), branch(2, "T", "T2", 21, 1), branch(3, "T", "T3", 21, 1),
                branch(4, "U1", "U", 1, 21), branch(5, "U", "U2", 1, 1), branch(6, "U", "U3", 21, 1)};
  ASSERT_TRUE(open(j));
  EXPECT_TRUE(results.IsTee3(label("T")));
  EXPECT_FALSE(results.IsTee3(label("U")));  // branch 5 lacks the code at its first end
  const ResultModel& m = results.GetResultModel();
  EXPECT_TRUE(results.IsJunction(m.labels[static_cast<std::size_t>(label("T"))].point));
}

}  // namespace

namespace {

// Two jobs open side by side: each answers from its own file, and closing one leaves the other
// reading. The second job differs in its units (inches: moments / 12), case names, the first
// force of its first piece and its branch count.
TEST(TwoJobs, EachAnswersWithItsOwnNumbersAndOutlivesTheOther) {
  results::ResultsJob first, second;
  // Declared after the jobs so that the sinks are detached while both jobs still exist.
  Messages first_messages(first), second_messages(second);
  const std::string path_a = sv1build::temp_path("FIRST.SV1"), path_b = sv1build::temp_path("SECOND.SV1");
  sv1build::Job a = sample::job();
  sv1build::Job b = sample::job();
  b.iuno = 1;
  b.cases = {"DEAD", "WARM"};
  b.branches[0].pieces[0].forces[0][0] = 41;
  // Dropping branch 2 removes A40, so the anchor and constraint lists that name it are cut down
  // too. The remaining anchor keeps one load set for each of the two cases.
  b.branches.resize(1);
  b.anchors = {{1, "A10"}};
  b.anchor_loads = {{sv1build::F6{}, sv1build::F6{}}};
  b.constraints.clear();
  b.constraint_loads.clear();
  sv1build::build(a).save(path_a);
  sv1build::build(b).save(path_b);
  ASSERT_TRUE(first.InitialiseJob(path_a, false));
  ASSERT_TRUE(second.InitialiseJob(path_b, false));

  auto force = [](results::ResultsJob& job, int k) {
    double r[6];
    job.GetForces(0, 0, true, 0, r);
    return r[k];
  };
  auto first_case = [](results::ResultsJob& job) {
    std::vector<ResultCase> cases;
    job.ReadCaseNames(cases);
    return cases.empty() ? std::string() : cases[0].name;
  };
  // Interleaved reads: 1 N and 12000 N mm / 1000 in the first; 41 lb and 12000 lb in / 12 in the
  // second.
  EXPECT_DOUBLE_EQ(force(first, 0), 1);
  EXPECT_DOUBLE_EQ(force(second, 0), 41);
  EXPECT_DOUBLE_EQ(force(first, 3), 12);
  EXPECT_DOUBLE_EQ(force(second, 3), 1000);
  EXPECT_EQ(first.GetJobParameters()->units, 2);
  EXPECT_EQ(second.GetJobParameters()->units, 1);
  EXPECT_EQ(first.GetResultModel().branches.size(), 2u);
  EXPECT_EQ(second.GetResultModel().branches.size(), 1u);
  EXPECT_EQ(first_case(first), "SUS");
  EXPECT_EQ(first_case(second), "DEAD");

  first.CloseJob();
  // The same reads as before the close: a stream, cache or units factor shared between the jobs
  // would show up here.
  EXPECT_DOUBLE_EQ(force(second, 0), 41);
  EXPECT_DOUBLE_EQ(force(second, 3), 1000);
  EXPECT_EQ(first_case(second), "DEAD");
  EXPECT_TRUE(first_messages.shown.empty());
  EXPECT_TRUE(second_messages.shown.empty());
  second.CloseJob();
  std::filesystem::remove_all(std::filesystem::path(path_a).parent_path());  // both files' folder
}

}  // namespace
