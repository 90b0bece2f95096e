// The companion Appendix H results file (.sv2): a test writer of the format, reading it with a
// job, the governing assessment, unit factors, and files that end early.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "rt/binio.hpp"
#include "apph_writer.hpp"
#include "sample_job.hpp"

namespace {

using namespace results;
using sample::Messages;
using namespace apphwrite;

CaseBlocks assessment(double ratio_c, double ratio_d) {
  CaseBlocks b;
  b.fill = 0x5A;
  b.c = {10, 0, 0, 0, 0, 0, 0, 17, 18, 0, 110, ratio_c};
  b.d = {20, 0, 0, 0, 0, 0, 0, 27, 28, 0, 210, ratio_d};
  return b;
}

struct AppHTest : ::testing::Test {
  results::ResultsJob results;
  Messages messages{results};
  std::string sv1 = sv1build::temp_path("APPH.SV1");
  std::string sv2 = sv1build::temp_path("APPH.sv2");
  void open_job(int iuno) {
    sv1build::Job j = sample::job();
    j.iuno = iuno;
    sv1build::Built b = sv1build::build(j);
    b.save(sv1);
    ASSERT_TRUE(results.InitialiseJob(sv1, true));
  }
  void TearDown() override {
    results.CloseJob();
    std::filesystem::remove_all(std::filesystem::path(sv1).parent_path());
  }
};

TEST_F(AppHTest, ReadsCasesLabelsAndTheGoverningAssessment) {
  const std::vector<std::string> cases{"OPERATING", "SIXTEEN_CHARS_AB"};
  write_file(sv2, sv2_bytes(cases, {{"P10", {assessment(0.8, 1.2), assessment(-1, 0.5)}},
                                    {"P20", {assessment(1.0, 1.0), assessment(-1, -2)}}}));
  open_job(2);
  ASSERT_EQ(results.GetAppHCaseCount(), 2);
  ASSERT_EQ(results.GetAppHLabelCount(), 2);
  char name[16];
  ASSERT_TRUE(results.GetAppHCaseName(1, name));
  EXPECT_EQ(std::string(name, 16), "SIXTEEN_CHARS_AB");
  ASSERT_TRUE(results.GetAppHLabelName(0, name));
  EXPECT_STREQ(std::string(name, 16).c_str(), "P10");
  EXPECT_FALSE(results.GetAppHCaseName(2, name));
  EXPECT_FALSE(results.GetAppHLabelName(-1, name));

  struct Case { int label, c; double governing_stress, governing_ratio; };
  // Units system 2: N/mm2 to kN/m2 is 1000.
  const Case table[] = {
      {0, 0, 110 * 1000.0, 0.8},  // C governs with the smaller ratio
      {0, 1, 110 * 1000.0, -1},   // C's negative ratio is the smaller one
      {1, 0, 210 * 1000.0, 1.0},  // equal ratios: D
      {1, 1, -1, -1},             // both negative: no result
  };
  for (const Case& t : table) {
    double r[12];
    ASSERT_TRUE(results.getAppHResults(t.label, t.c, r));
    EXPECT_DOUBLE_EQ(r[10], t.governing_stress) << t.label << " " << t.c;
    EXPECT_DOUBLE_EQ(r[11], t.governing_ratio) << t.label << " " << t.c;
  }
  double r[12];
  ASSERT_TRUE(results.getAppHResults(0, 0, r));
  const double expected[10] = {10000, 17000, 18000, 110000, 0.8, 20000, 27000, 28000, 210000, 1.2};
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(r[k], expected[k]) << k;
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(results.getAppHResults(2, 0, r));
  EXPECT_FALSE(results.getAppHResults(0, 2, r));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "out_of_range in getAppHResults");
}

TEST_F(AppHTest, StressFactorPerUnitsSystem) {
  write_file(sv2, sv2_bytes({"C"}, {}));
  struct Case { int iuno; double factor; };
  // lbf/in2 per N/mm2: 25.4^2 / 4.44822 = 145.04; kgf/m2 per N/mm2: 1e6 / 9.80665.
  for (const Case c : {Case{1, 645.16 / 4.44822}, Case{2, 1000}, Case{3, 1e6 / 9.80665}}) {
    open_job(c.iuno);
    EXPECT_NEAR(results.GetAppHStressFactor(), c.factor, 1e-9 * c.factor) << c.iuno;
  }
  EXPECT_NEAR(645.16 / 4.44822, 145.04, 0.01);
}

TEST_F(AppHTest, NoCasesMeansNoAppendixHResults) {
  write_file(sv2, sv2_bytes({}, {{"A", {}}, {"B", {}}, {"C", {}}}));
  open_job(2);
  EXPECT_EQ(results.GetAppHCaseCount(), 0);
  EXPECT_EQ(results.GetAppHLabelCount(), 0);
}

TEST_F(AppHTest, StandInOutputAndMissingFile) {
  // What the stand-in for the Appendix H program writes: format 1, no cases, no labels.
  rt::ByteWriter w;
  w.i4(1);
  w.i4(0);
  w.i4(0);
  write_file(sv2, w.buffer());
  open_job(2);
  EXPECT_EQ(results.GetAppHCaseCount(), 0);
  std::filesystem::remove(sv2);
  open_job(2);
  EXPECT_EQ(results.GetAppHCaseCount(), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AppHTest, FileEndingEarlyKeepsTheCompleteLabels) {
  std::vector<char> b = sv2_bytes({"C1"}, {{"P10", {assessment(0.5, 0.6)}}, {"P20", {assessment(0.5, 0.6)}}});
  b.resize(b.size() - 100);  // the second label is cut short
  write_file(sv2, b);
  open_job(2);
  EXPECT_EQ(results.GetAppHCaseCount(), 1);
  EXPECT_EQ(results.GetAppHLabelCount(), 1);
  double r[12];
  EXPECT_TRUE(results.getAppHResults(0, 0, r));
  // Counts far beyond the file's size are not believed.
  rt::ByteWriter w;
  w.i4(1);
  w.i4(2000000000);
  write_file(sv2, w.buffer());
  open_job(2);
  EXPECT_EQ(results.GetAppHCaseCount(), 0);
}

TEST_F(AppHTest, RoundTripThroughWriteMode) {
  const std::vector<char> original =
      sv2_bytes({"OPE", "SEISMIC"}, {{"P10", {assessment(0.8, 1.2), assessment(0.1, 0.2)}}, {"P20", {assessment(0.3, 0.4), assessment(-1, 0.9)}}});
  write_file(sv2, original);
  AppHResultsFile in;
  ASSERT_TRUE(in.Open(sv2, false));
  in.Close();
  EXPECT_FALSE(in.truncated());
  ASSERT_EQ(in.records.size(), 2u);
  // Kept blocks: 260 bytes of the file and 44 zero bytes; the head's last 4 bytes hold the
  // second half of the real 1.0 that the file's 68 bytes do not reach.
  EXPECT_EQ(in.records[0].a[0][259], 0x5A);
  EXPECT_EQ(in.records[0].a[0][260], 0);
  EXPECT_EQ(in.records[0].head[67], 7);     // from the file
  EXPECT_EQ(in.records[0].head[70], 0xF0);  // high half of the real 1.0
  EXPECT_EQ(in.records[0].head[71], 0x3F);
  const std::string copy = sv1build::temp_path("COPY.sv2");
  AppHResultsFile out;
  ASSERT_TRUE(out.Open(copy, true));
  out.cases = in.cases;
  out.labels = in.labels;
  out.records = in.records;
  out.Close();
  std::ifstream f(copy, std::ios::binary);
  const std::vector<char> written((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, original);
  std::filesystem::remove(copy);
}

TEST_F(AppHTest, CannotOpenIsFalse) {
  AppHResultsFile f;
  EXPECT_FALSE(f.Open(sv1build::temp_path("no/such/dir/x.sv2"), false));
  EXPECT_FALSE(f.is_open());
}

}  // namespace
