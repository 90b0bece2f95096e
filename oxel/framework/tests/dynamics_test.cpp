#include <gtest/gtest.h>

#include <numbers>

#include "dy_writer.hpp"
#include "oxel/framework/dynamics.hpp"
#include "plat/ui_services.hpp"
#include "talvtest/temp_dir.hpp"

using namespace dywrite;

namespace {

struct Fixture : ::testing::Test {
  talvtest::TempDir dir{"dyn"};
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  std::string base() const { return dir.file("JOB"); }
};

Set12 Seq(float start) {
  Set12 s;
  for (int k = 0; k < 12; ++k) s[k] = start + static_cast<float>(k);
  return s;
}

}  // namespace

using DynamicsFiles = Fixture;

TEST_F(DynamicsFiles, SpectrumPipeResultsUseTheLongRecordForm) {
  // Six cases: the value records hold 6 * 12 * 4 = 288 bytes, over the short form's 254.
  std::vector<int> cases = {1, 2, 3, 4, 5, 7};
  SpectrumPipe p;
  p.id = 42;
  for (int c = 0; c < 6; ++c) {
    p.first.push_back(Seq(100.0f * c));
    p.second.push_back(Seq(100.0f * c + 50));
  }
  File f = Dy2Spectrum(2, cases, 2, {{p}, {}});
  // The value records are in the long form: 0xFF, the length, the data, the length, 0xFF.
  const File one = Dy2Spectrum(2, cases, 2, {{p}});
  EXPECT_EQ(one.bytes.back(), 0xFF);
  EXPECT_EQ(one.bytes[one.bytes.size() - 5] + 256 * one.bytes[one.bytes.size() - 4], 288);
  f.write(base() + ".DY2");
  oxfw::Dynamics d;
  ASSERT_TRUE(d.Load(base(), 1));
  EXPECT_EQ(d.type, 2);
  EXPECT_EQ(d.caseNumbers, cases);
  EXPECT_EQ(d.combinedCaseCount, 2);
  ASSERT_EQ(d.pipeResults.size(), 2u);
  EXPECT_TRUE(d.pipeResults[1].empty());
  EXPECT_EQ(d.pipeResults[0][0].id, 42);
  float v[12];
  d.GetPipeValues(0, 0, false, 5, v);
  EXPECT_FLOAT_EQ(v[0], 550.0f);
  EXPECT_FLOAT_EQ(v[11], 561.0f);
  EXPECT_THROW(d.GetPipeValues(0, 1, true, 0, v), std::out_of_range);
  EXPECT_THROW(d.GetPipeValues(0, 0, true, 6, v), std::out_of_range);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(DynamicsFiles, SpectrumSupportsKeepAnchorsAndConstraintsApartAndConvert) {
  Dy2Spectrum(1, {1, 2}, 0, {}).write(base() + ".DY2");
  // Words 3-5 translations, 6-8 rotations (radians), 9-11 forces, 12-14 moments.
  SupportEntry con{"  C20 ", {1, 2, 3, std::numbers::pi_v<float>, 0, 0, 10, 20, 30, 12000, 24000, 0}, {}};
  SupportEntry anc{"A10", {4, 5, 6, 0, 0, 0, 40, 50, 60, 0, 0, 36000}, {}};
  Dy3(false, 0, 2, {{con}, {con}}, {{anc}, {anc}}).write(base() + ".DY3");
  oxfw::Dynamics d;
  ASSERT_TRUE(d.Load(base(), 1));
  ASSERT_EQ(d.constraintResults.size(), 2u);
  ASSERT_EQ(d.anchorResults.size(), 2u);
  EXPECT_EQ(d.constraintResults[1].size(), 1u);
  EXPECT_EQ(d.constraintResults[0][0].label, "C20");
  EXPECT_EQ(d.anchorResults[0][0].label, "A10");
  float v[12];
  ASSERT_TRUE(d.GetSupportValues(true, "C20", 1, v));
  EXPECT_FLOAT_EQ(v[0], 10);                    // force X as read
  EXPECT_FLOAT_EQ(v[3], 1000);                  // 12000 lb in = 1000 lb ft
  EXPECT_FLOAT_EQ(v[4], 2000);
  EXPECT_FLOAT_EQ(v[6], 1);                     // translation X
  EXPECT_NEAR(v[9], 180.0, 1e-4);               // pi radians
  EXPECT_FALSE(d.GetSupportValues(true, "A10", 0, v));  // anchors are not in the constraint list
  ASSERT_TRUE(d.GetSupportValues(false, "A10", 0, v));
  EXPECT_FLOAT_EQ(v[5], 3000);
  EXPECT_EQ(d.massUnit, "kg");
  EXPECT_FLOAT_EQ(static_cast<float>(d.totalMass), 1234.5f);
  EXPECT_DOUBLE_EQ(d.participatingMassFactors[2], 2.5);
  EXPECT_DOUBLE_EQ(d.participatingMassMatrix[0], 1.5);
  EXPECT_EQ(d.degreesOfFreedom, 120);
  EXPECT_EQ(d.slaveCount, 80);
}

TEST_F(DynamicsFiles, MomentFactorFollowsTheUnitsSystem) {
  SupportEntry anc{"A1", {0, 0, 0, 0, 0, 0, 0, 0, 0, 12000, 0, 0}, {}};
  Dy3(false, 0, 1, {{}}, {{anc}}).write(base() + ".DY3");
  for (auto [units, moment] : {std::pair{1, 1000.0f}, {2, 12.0f}, {3, 12.0f}, {0, 12000.0f}}) {
    oxfw::Dynamics d;
    d.type = 1;
    d.basePath = base();
    ASSERT_TRUE(d.ReadSupportResults(units));
    float v[12];
    ASSERT_TRUE(d.GetSupportValues(false, "A1", 0, v));
    EXPECT_FLOAT_EQ(v[3], moment) << units;
  }
}

TEST_F(DynamicsFiles, TimeHistoryPipesReorderAndBlankAMissingSecondCase) {
  HistoryPipe p;
  p.id = 7;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 14; ++k) p.records[r][k] = 10.0f * r + k;
  p.records[3][12] = 0.0f;  // second end, case 2: no result
  p.records[1][12] = 1.0f;
  Dy2History({{p}}).write(base() + ".DY2");
  oxfw::Dynamics d;
  ASSERT_TRUE(d.Load(base(), 2));
  EXPECT_EQ(d.type, 3);
  float v[12];
  d.GetPipeValues(0, 0, true, 0, v);
  EXPECT_FLOAT_EQ(v[0], 6);   // force X is real 6
  EXPECT_FLOAT_EQ(v[6], 0);   // translation X is real 0
  EXPECT_DOUBLE_EQ(d.GetTimeHistoryValue(0, 0, true, 0), 13);
  d.GetPipeValues(0, 0, true, 1, v);
  EXPECT_FLOAT_EQ(v[0], 16);
  d.GetPipeValues(0, 0, false, 1, v);
  for (float x : v) EXPECT_EQ(x, 2e27f);
  EXPECT_EQ(d.GetTimeHistoryValue(0, 0, false, 1), static_cast<double>(2e27f));
  EXPECT_EQ(d.pipeResults[0][0].second_markers[1], 0.0f);
  // Case 1 is kept as read even with a marker of 0.
  d.GetPipeValues(0, 0, false, 0, v);
  EXPECT_FLOAT_EQ(v[0], 26);
}

TEST_F(DynamicsFiles, SupportsWithoutPipeFileTakeTheirLayoutFromTheEntryLength) {
  SupportEntry spectrum{"A1", {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}, {}};
  Dy3(false, 0, 1, {{}}, {{spectrum}}).write(base() + ".DY3");
  oxfw::Dynamics rs;
  ASSERT_TRUE(rs.Load(base(), 1));
  EXPECT_EQ(rs.type, 1);
  float v[12];
  ASSERT_TRUE(rs.GetSupportValues(false, "A1", 0, v));
  EXPECT_FLOAT_EQ(v[0], 5);

  SupportEntry history{"A1", Seq(1), Seq(100)};
  Dy3(true, 4, 2, {{}}, {{history}}).write(base() + ".DY3");
  oxfw::Dynamics th;
  ASSERT_TRUE(th.Load(base(), 1));
  EXPECT_EQ(th.type, 3);
  EXPECT_EQ(th.branchCount, 4);
  ASSERT_EQ(th.anchorResults.size(), 2u);
  ASSERT_TRUE(th.GetSupportValues(false, "A1", 1, v));
  EXPECT_FLOAT_EQ(v[0], 100);
  EXPECT_FLOAT_EQ(v[11], 111);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(DynamicsFiles, DamagedFilesGiveOneMessageAndNoResults) {
  SupportEntry anc{"A1", {}, {}};
  const File good3 = Dy3(false, 0, 1, {{}}, {{anc}});
  SpectrumPipe p{1, {Seq(0)}, {Seq(0)}};
  const File good2 = Dy2Spectrum(1, {1}, 0, {{p}});

  File oversize;
  oversize.bytes = {0xFF, 0x21, 0x4E, 0, 0};  // 20001 bytes announced
  oversize.bytes.resize(5 + 20001 + 5, 0);
  File inside = good2;
  inside.bytes.resize(inside.bytes.size() - 3);
  File counts = Dy2Spectrum(1, {1}, 0, {});
  counts.bytes[1 + 12] = 5;  // five branches announced, none written
  File badCases = good2;
  badCases.bytes[1 + 4] = 0xF0;  // a case count beyond its record
  const std::pair<const char*, File> cases[] = {
      {"oversize", oversize}, {"end inside a record", inside}, {"counts beyond", counts}, {"case count", badCases}};
  for (const auto& [what, file] : cases) {
    ui.Clear();
    good3.write(base() + ".DY3");
    file.write(base() + ".DY2");
    oxfw::Dynamics d;
    EXPECT_FALSE(d.Load(base(), 1)) << what;
    EXPECT_EQ(ui.shown().size(), 1u) << what;
    EXPECT_EQ(ui.shown().empty() ? "" : ui.shown()[0].caption, "OXEL data error:");
    EXPECT_EQ(d.type, 0) << what;
    EXPECT_TRUE(d.pipeResults.empty() && d.anchorResults.empty()) << what;
  }
  // A damaged .DY3 after a good .DY2 empties both.
  ui.Clear();
  good2.write(base() + ".DY2");
  File short3 = good3;
  short3.bytes.resize(short3.bytes.size() - 30);
  short3.write(base() + ".DY3");
  oxfw::Dynamics d;
  EXPECT_FALSE(d.Load(base(), 1));
  EXPECT_EQ(ui.shown().size(), 1u);
  EXPECT_TRUE(d.pipeResults.empty());
}

TEST_F(DynamicsFiles, MissingFilesLeaveTheResultsEmpty) {
  oxfw::Dynamics d;
  EXPECT_TRUE(d.Load(base(), 1));
  EXPECT_EQ(d.type, 0);
  EXPECT_TRUE(ui.shown().empty());
  oxfw::ModeShapes m(base() + ".DY1", 5);
  EXPECT_EQ(m.modesAvailable, 0);
  EXPECT_EQ(m.modesRead, 0);
  EXPECT_EQ(m.GetMaxDeflection(), -10);
}

TEST_F(DynamicsFiles, ModeShapesReadUpToTheModesAvailable) {
  Dy1(4, {1, 2, 3, 4}, 2).write(base() + ".DY1");
  oxfw::ModeShapes m(base() + ".DY1", 10);
  EXPECT_EQ(m.modesAvailable, 4);
  EXPECT_EQ(m.modesRead, 4);
  EXPECT_FALSE(m.orderError);
  EXPECT_DOUBLE_EQ(m.GetFrequency(1), 3.0);
  EXPECT_DOUBLE_EQ(m.GetFrequency(-1), -0.325381818);
  EXPECT_DOUBLE_EQ(m.GetFrequency(4), -0.325381818);
  double out[6];
  ASSERT_TRUE(m.GetModeDeflections(2, 1, 0, true, out));
  EXPECT_DOUBLE_EQ(out[0], 9);   // 3 * mode number
  EXPECT_DOUBLE_EQ(out[1], 12);
  EXPECT_FALSE(m.GetModeDeflections(2, 2, 0, true, out));
  EXPECT_FALSE(m.GetModeDeflections(4, 0, 0, true, out));
  // Mode 4: translations (12, 16, 0), length 20.
  EXPECT_DOUBLE_EQ(m.GetMaxDeflection(), 20);
  oxfw::ModeShapes two(base() + ".DY1", 2);
  EXPECT_EQ(two.modesRead, 2);
}

TEST_F(DynamicsFiles, ModeOutOfOrderStopsTheReading) {
  Dy1(4, {1, 3, 2, 4}, 1).write(base() + ".DY1");
  oxfw::ModeShapes m(base() + ".DY1", 10);
  EXPECT_TRUE(m.orderError);
  EXPECT_EQ(m.modesRead, 1);
  EXPECT_TRUE(ui.shown().empty());
}

TEST_F(DynamicsFiles, DamagedModeFileGivesOneMessageAndNoModes) {
  File f = Dy1(4, {1, 2, 3, 4}, 1);
  f.bytes.resize(f.bytes.size() - 10);
  f.write(base() + ".DY1");
  oxfw::ModeShapes m(base() + ".DY1", 10);
  EXPECT_EQ(m.modesRead, 0);
  EXPECT_EQ(ui.shown().size(), 1u);
}

TEST(SequentialRecords, LabelsEndAtTheFirstNul) {
  const unsigned char w[8] = {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G'};
  EXPECT_EQ(oxfw::LabelFromWords(w, 2), "AB");
  const unsigned char full[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  EXPECT_EQ(oxfw::LabelFromWords(full, 2), "ABCDEFGH");
  EXPECT_EQ(oxfw::LabelFromWords(full, 1), "ABCD");
}
