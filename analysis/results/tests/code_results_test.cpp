// Code-compliance getters and combination queries on test-built results files with a code-check
// section laid out as the code checks lay it out:
//   B31 family, n combinations, r = 1 with ranging: branch table (B words), system block
//   42n + 33r, per branch a block of 36n + 30r, then per piece 160n + 8 + 60r words: 2 head words,
//   moments 2 + 48(k-1) + 24(e-1) + 4(j-1), stresses 2 + 48n + 112(k-1) + 56(e-1) + 8(j-1),
//   SIF words 2 + 160n, range words 8 + 160n + 30(e-1) + 10(i-1).
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <limits>

#include "sample_job.hpp"

namespace {

using namespace results;
using sample::Messages;

constexpr double kDeg = 57.29577950560105;

using sv1build::B31Layout;

struct CodeTest : ::testing::Test {
  results::ResultsJob results;
  Messages messages{results};
  std::string path = sv1build::temp_path("CODE.SV1");
  sv1build::Built built;
  B31Layout lay{2, 0};

  // The sample job as a B31.3 job with two combinations: 1 SUS; 2 SUS + HOT, support movement HOT.
  sv1build::Job job() {
    sv1build::Job j = sample::job();
    j.ncomb = 2;
    j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 0), sv1build::b31_comb(1, 2, 0, 0, 2)});
    return j;
  }
  void build(const sv1build::Job& j, int edition = 66) {
    built = sv1build::build(j);
    built.add_section(edition, lay.system(), lay.branch(), lay.piece(), {2, 1});
  }
  // Word address of offset `off` in the code-check record of piece s of branch b.
  i32 at(int b, int s, int off) const {
    return built.branch_block[static_cast<std::size_t>(b)] + lay.branch() + s * lay.piece() + off;
  }
  void reals(int b, int s, int off, std::vector<float> v) {
    for (std::size_t i = 0; i < v.size(); ++i) built.putr(at(b, s, off) + static_cast<i32>(i), v[i]);
  }
  bool open() {
    built.save(path);
    return results.InitialiseJob(path, false);
  }
  void TearDown() override {
    results.CloseJob();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
};

TEST_F(CodeTest, LayoutOfTheB31Section) {
  build(job());
  ASSERT_TRUE(open());
  const CodeCheckLayout& cc = results.GetAddressDirectory().cc;
  EXPECT_EQ(cc.branch_table, built.section);
  EXPECT_EQ(cc.len[2], 72);
  EXPECT_EQ(cc.lng, 328);
  EXPECT_EQ(cc.off[4], 2);
  EXPECT_EQ(cc.off[5], 98);
  EXPECT_FALSE(results.HasStressRanging());
  EXPECT_EQ(results.GetJobParameters()->ranging, 0);
  EXPECT_EQ(results.CombinationAddress(1), built.comb_block + 19);
}

TEST_F(CodeTest, StraightPieceSecondEndOfACombination) {
  build(job());
  // Combination 2, end 2, category 2 (expansion): slot 3.
  reals(0, 0, lay.moment(2, 2, 3), {1000, 2000, 3000, 7});
  reals(0, 0, lay.stress(2, 2, 3), {1, 2, 3, 4, 5, 6, 7, 0.5f});
  // End 1 of the same slot, to show the ends apart.
  reals(0, 0, lay.moment(2, 1, 3), {9000, 0, 0, 0});
  ASSERT_TRUE(open());
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 0, false, 1, 2, m, s);
  EXPECT_FLOAT_EQ(m[0], 1);
  EXPECT_FLOAT_EQ(m[1], 2);
  EXPECT_FLOAT_EQ(m[2], 3);
  EXPECT_FLOAT_EQ(m[3], 7);  // as stored
  for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(s[k], 1000.0f * static_cast<float>(k + 1)) << k;
  EXPECT_FLOAT_EQ(s[7], 0.5f);
  EXPECT_TRUE(IsUndefined(s[8]));  // no angle for a straight
  results.GetB31Stresses(0, 0, true, 1, 2, m, s);
  EXPECT_FLOAT_EQ(m[0], 9);
}

TEST_F(CodeTest, SupportMovementUsesSlotSix) {
  build(job());
  reals(0, 0, lay.moment(2, 1, 6), {4000, 0, 0, 0});
  ASSERT_TRUE(open());
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 0, true, 1, 4, m, s);
  EXPECT_FLOAT_EQ(m[0], 4);
  EXPECT_EQ(lay.moment(2, 1, 6) - lay.moment(2, 1, 1), 20);
}

TEST_F(CodeTest, MissingPartsLeaveTheArraysUntouched) {
  build(job());
  ASSERT_TRUE(open());
  struct Case { int n, category; };
  for (const Case c : {Case{0, 1}, Case{0, 2}, Case{0, 3}, Case{0, 4}, Case{1, 1}, Case{1, 5}}) {
    float m[4] = {-5, -5, -5, -5}, s[9] = {-5, -5, -5, -5, -5, -5, -5, -5, -5};
    results.GetB31Stresses(0, 0, true, c.n, c.category, m, s);
    EXPECT_EQ(m[0], -5) << c.n << " " << c.category;
    EXPECT_EQ(s[8], -5);
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CodeTest, BendReadsItsAngleAndOneSetOfResults) {
  build(job());
  // The bend's results sit in the end-1 slots; the angle of each combination in the first word
  // of its end-2 stress slots (0.5 rad and 0.25 rad). A value in the end-2 slot of category 2
  // is not the angle.
  built.putr(at(0, 1, lay.stress(1, 2, 1)), 0.5f);
  built.putr(at(0, 1, lay.stress(2, 2, 1)), 0.25f);
  built.putr(at(0, 1, lay.stress(2, 2, 3)), 9.9f);
  reals(0, 1, lay.moment(2, 1, 3), {5000, 6000, 7000, 0});
  ASSERT_TRUE(open());
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 1, true, 0, 0, m, s);
  EXPECT_NEAR(s[8], 0.5 * kDeg, 1e-4);
  results.GetB31Stresses(0, 1, false, 1, 2, m, s);
  EXPECT_NEAR(s[8], 0.25 * kDeg, 1e-4);
  EXPECT_FLOAT_EQ(m[0], 5);  // the second end reads the same words
}

TEST_F(CodeTest, MitreBendAngleIsNotConverted) {
  sv1build::Job j = job();
  j.branches[0].pieces[1].head.ippty = 6;
  build(j);
  built.putr(at(0, 1, lay.stress(1, 2, 1)), 3.0f);  // joint number of the mitre
  ASSERT_TRUE(open());
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 1, true, 0, 0, m, s);
  EXPECT_FLOAT_EQ(s[8], 3.0f);
}

TEST_F(CodeTest, UndefinedStressesStayUndefinedInEveryUnitsSystem) {
  for (int iuno : {1, 2, 3}) {
    sv1build::Job j = job();
    j.iuno = iuno;
    build(j);
    reals(1, 0, lay.stress(1, 1, 1), {2e27f, 10});
    reals(1, 0, lay.moment(1, 1, 1), {2e27f, 12000});
    ASSERT_TRUE(open());
    float m[4] = {}, s[9] = {};
    results.GetB31Stresses(1, 0, true, 0, 0, m, s);
    EXPECT_TRUE(IsUndefined(s[0])) << iuno;
    EXPECT_TRUE(IsUndefined(m[0])) << iuno;
    const double sf = iuno == 1 ? 1 : iuno == 2 ? 1000 : 1e6;
    const double lf = iuno == 1 ? 12 : 1000;
    EXPECT_FLOAT_EQ(s[1], static_cast<float>(10 * sf)) << iuno;
    EXPECT_FLOAT_EQ(m[1], static_cast<float>(12000 / lf)) << iuno;
  }
}

TEST_F(CodeTest, IndexErrors) {
  build(job());
  ASSERT_TRUE(open());
  float m[4], s[9];
  results.GetB31Stresses(0, 5, true, 0, 0, m, s);
  results.GetB31Stresses(0, 0, true, 2, 0, m, s);  // no combination 3
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "out_of_range in GetB31Stresses");
}

TEST_F(CodeTest, StressRangesWithTwoThermalCombinations) {
  sv1build::Job j = job();
  j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 2), sv1build::b31_comb(1, 2, 0, 0, 2)});
  lay = {2, 1};
  build(j);
  // Range 2 of the straight's second end; range 1 of the bend.
  reals(0, 0, lay.range(2, 2), {10, 0.4f, 24000, 36000, 48000, 0, 0, 0, 0, 0.1f});
  reals(0, 1, lay.range(1, 1), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f});
  ASSERT_TRUE(open());
  EXPECT_TRUE(results.HasStressRanging());
  EXPECT_EQ(results.GetJobParameters()->ranging, 1);
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 388);
  float r[10] = {};
  results.GetB31StressRange(0, 0, false, r, 1);
  EXPECT_FLOAT_EQ(r[0], 10000);  // x 1000
  EXPECT_FLOAT_EQ(r[1], 0.4f);
  EXPECT_FLOAT_EQ(r[2], 24);
  EXPECT_FLOAT_EQ(r[4], 48);
  EXPECT_FLOAT_EQ(r[9], 0.1f);  // a straight's angle word as stored
  results.GetB31StressRange(0, 1, true, r, 0);
  EXPECT_NEAR(r[9], 0.5 * kDeg, 1e-4);
}

TEST_F(CodeTest, B311Of1980HasNoRangeParts) {
  sv1build::Job j = job();
  j.edition = 12;  // B31.1 1980
  j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 2), sv1build::b31_comb(1, 2)});
  build(j, 12);
  reals(0, 1, lay.moment(1, 1, 1), {24000, 0, 0, 0});
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetJobParameters()->design_code, kB311);
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 328);
  float m[4] = {}, s[9] = {};
  results.GetB31Stresses(0, 1, true, 0, 0, m, s);
  EXPECT_FLOAT_EQ(m[0], 24);
}

TEST_F(CodeTest, CodeCheckSectionBeyondTheEndIsRefused) {
  build(job());
  built.put1(built.L.code_pair(66) + 1, static_cast<i32>(built.w.size()) + 1000);
  EXPECT_FALSE(open());
  EXPECT_TRUE(messages.any_with("code-check branch table"));
  build(job());
  built.put1(built.section + 1, static_cast<i32>(built.w.size()) - 5);  // branch 2's block
  EXPECT_FALSE(open());
  EXPECT_TRUE(messages.any_with("code-check results"));
}

TEST_F(CodeTest, CombinationBlockBeyondTheEndIsRefused) {
  sv1build::Job j = job();
  j.ncomb = 1000;
  build(j);
  EXPECT_FALSE(open());
  EXPECT_TRUE(messages.any_with("combination block"));
}

TEST_F(CodeTest, CombinationQueries) {
  sv1build::Job j = job();
  j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 0, 2), sv1build::b31_comb(1, 2, 0, 3, 2)});
  build(j);
  ASSERT_TRUE(open());
  bool parts[5];
  results.GetCombinationParts(0, parts);
  EXPECT_TRUE(parts[0]);
  EXPECT_TRUE(parts[1]);
  EXPECT_FALSE(parts[2]);
  EXPECT_TRUE(parts[3]);
  EXPECT_FALSE(parts[4]);
  results.GetCombinationParts(1, parts);
  EXPECT_TRUE(parts[1]);  // the dynamic occasional case counts as occasional
  EXPECT_TRUE(parts[2]);
  EXPECT_TRUE(parts[4]);
  bool flags[100];
  results.GetCaseSelectionDefaults(flags);
  EXPECT_TRUE(flags[0]);   // SUS is only sustained
  EXPECT_FALSE(flags[1]);  // HOT is occasional in 1 and thermal in 2
  EXPECT_TRUE(results.HasDynamicCombinations());  // no dynamic analysis: no warning
}

TEST_F(CodeTest, DynamicCombinationsOfAJobWithDynamics) {
  sv1build::Job j = job();
  j.isdy = 2;
  build(j);
  ASSERT_TRUE(open());
  EXPECT_FALSE(results.HasDynamicCombinations());
  j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 0, 0, 1)});
  j.ncomb = 1;
  build(j);
  ASSERT_TRUE(open());
  EXPECT_TRUE(results.HasDynamicCombinations());
}

TEST_F(CodeTest, CombinationTexts) {
  sv1build::Job j = job();
  std::vector<std::vector<i32>> combs(12, sv1build::b31_comb(1, 0));
  combs[0] = sv1build::b31_comb(1, 2);
  combs[1] = sv1build::b31_comb(0, 0, 2, 4, 1);
  j.comb_block = sv1build::b31_block(combs);
  j.ncomb = 12;
  built = sv1build::build(j);
  ASSERT_TRUE(open());
  std::vector<CombinationEntry> list;
  results.BuildCombinationList(list);
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0].text, " 1 - S:SUS T:HOT");
  EXPECT_TRUE(list[0].sustained && list[0].thermal);
  EXPECT_FALSE(list[0].occasional || list[0].dynamic || list[0].support_movement);
  EXPECT_EQ(list[1].text, " 2 - O:HOT M:SUS D:4");
  EXPECT_TRUE(list[1].occasional && list[1].support_movement && list[1].dynamic);
  EXPECT_EQ(list[11].text, "12 - S:SUS");
}

TEST_F(CodeTest, EN13480CategoriesMapToTheirSlots) {
  sv1build::Job j = job();
  j.edition = 58;  // EN 13480 2012
  build(j, 58);
  // Category 3 (expansion with sustained): moments in slot 2, stresses in slot 5; category 5
  // (support movement): moments in slot 1, stresses in slot 7.
  reals(0, 0, lay.moment(2, 1, 2), {3000, 0, 0, 0});
  reals(0, 0, lay.stress(2, 1, 5), {0.3f});
  reals(0, 0, lay.moment(2, 1, 1), {5000, 0, 0, 0});
  reals(0, 0, lay.stress(2, 1, 7), {0.5f});
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetJobParameters()->design_code, kEN13480);
  float m[4] = {}, s[9] = {};
  results.Get13480Stresses(0, 0, true, 1, 3, m, s);
  EXPECT_FLOAT_EQ(m[0], 3);
  EXPECT_FLOAT_EQ(s[0], 300);
  results.Get13480Stresses(0, 0, true, 1, 5, m, s);
  EXPECT_FLOAT_EQ(m[0], 5);
  EXPECT_FLOAT_EQ(s[0], 500);
  float untouched[4] = {-5, -5, -5, -5};
  results.Get13480Stresses(0, 0, true, 1, 1, untouched, s);  // no occasional part
  EXPECT_EQ(untouched[0], -5);
}

// ASME III Class 2/3 without Class 1 load sets: piece head 6, group 6 of 13 words per
// combination at offset 6 (end 1), group 9 at offset 19 (end 2); 32 words per piece.
TEST_F(CodeTest, AsmeClass2StressesOfABranchOfClass2) {
  sv1build::Job j = sample::job();
  j.edition = 61;
  j.ncomb = 1;
  j.branches[0].pclass = 2;
  j.comb_block = {0, 0, 1, 0, 1, 0, 2, 0, 0, 1};  // sustained 1, thermal 2, level A
  built = sv1build::build(j);
  lay = {1, 0};
  built.add_section(61, 26, 25, 32, {2, 1});
  const i32 P = built.branch_block[0] + 25;
  built.putr(P + 19 + 0, 6000);  // end 2, type 0: moment, stress, fourth word
  built.putr(P + 19 + 3, 70);
  built.putr(P + 19 + 7, 0.25f);
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 32);
  double r[4];
  results.GetClass2Stresses(0, 0, false, 0, 0, r);
  EXPECT_TRUE(IsUndefined(r[0]));
  EXPECT_DOUBLE_EQ(r[1], 6);
  EXPECT_DOUBLE_EQ(r[2], 70000);
  EXPECT_DOUBLE_EQ(r[3], 0.25);
  results.GetClass2Stresses(0, 0, false, 0, 1, r);  // no occasional case: nothing read
  EXPECT_TRUE(IsUndefined(r[1]));
  results.GetClass2Stresses(1, 0, false, 0, 0, r);  // branch 2 is of class 1
  EXPECT_TRUE(IsUndefined(r[1]));
  double range[10];
  EXPECT_FALSE(results.GetClass23StressRange(1, 0, true, false, range));
  EXPECT_TRUE(IsUndefined(range[0]));
}

// ASME III Class 2/3 with ranging, two combinations (each sustained 1, thermal 2): piece head 6,
// end parts of 2 x 13 + 17 = 43 words at offsets 6 and 49 (a combination's 13 words, then the 17
// words of the ranging); 92 words per piece, branch part 20 + 10 + 22 = 52, system block
// 20 + 12 + 24 = 56. Each value is put at the word the Class 2/3 check writes it to.
TEST_F(CodeTest, AsmeClass2CombinedKindAndRanges) {
  sv1build::Job j = sample::job();
  j.edition = 61;
  j.ncomb = 2;
  j.branches[0].pclass = 2;
  j.comb_block = {0, 0, 2, 0, 1, 0, 2, 0, 0, 1, 1, 0, 2, 0, 0, 1};
  built = sv1build::build(j);
  built.add_section(61, 56, 52, 92, {2, 1});
  const i32 P = built.branch_block[0] + 52;
  // End 2, combination 2: moment, stress and ratio of the thermal kind at words 2, 5, 9; the
  // combined stress and ratio at 6 and 10.
  const i32 C = P + 49 + 13;
  built.putr(C + 2, 4000);
  built.putr(C + 5, 50);
  built.putr(C + 9, 0.5f);
  built.putr(C + 6, 90);
  built.putr(C + 10, 0.75f);
  // End 2's ranging: the thermal range's pair at 0..3, moment, stress, ratio at 4..6; the second
  // range's pair at 8..11, its stress and ratio at 14, 15.
  const i32 G = P + 49 + 26;
  built.put(G, {1, 2, 0, 1});
  built.putr(G + 4, 3000);
  built.putr(G + 5, 20);
  built.putr(G + 6, 0.4f);
  built.put(G + 8, {2, 0, 1, 0, 1, 2});
  built.putr(G + 14, 30);
  built.putr(G + 15, 0.6f);
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 92);
  ASSERT_TRUE(results.HasStressRanging());
  double r[4];
  results.GetClass2Stresses(0, 0, false, 1, 2, r);  // thermal
  EXPECT_DOUBLE_EQ(r[1], 4);
  EXPECT_DOUBLE_EQ(r[2], 50000);
  EXPECT_DOUBLE_EQ(r[3], 0.5);
  results.GetClass2Stresses(0, 0, false, 1, 3, r);  // thermal plus sustained: no moment
  EXPECT_TRUE(IsUndefined(r[1]));
  EXPECT_DOUBLE_EQ(r[2], 90000);
  EXPECT_DOUBLE_EQ(r[3], 0.75);
  double range[10];
  ASSERT_TRUE(results.GetClass23StressRange(0, 0, false, false, range));
  EXPECT_TRUE(IsUndefined(range[0]));
  EXPECT_DOUBLE_EQ(range[1], 3);
  EXPECT_DOUBLE_EQ(range[2], 20000);
  EXPECT_FLOAT_EQ(range[3], 0.4f);
  EXPECT_EQ((std::array<double, 4>{range[6], range[7], range[8], range[9]}), (std::array<double, 4>{1, 2, 0, 1}));
  ASSERT_TRUE(results.GetClass23StressRange(0, 0, false, true, range));
  EXPECT_TRUE(IsUndefined(range[1]));  // the second range has no moment
  EXPECT_DOUBLE_EQ(range[2], 30000);
  EXPECT_FLOAT_EQ(range[3], 0.6f);
  EXPECT_EQ((std::array<double, 4>{range[6], range[7], range[8], range[9]}), (std::array<double, 4>{2, 0, 1, 0}));
}

// ASME III Class 1 with one load set, H = 2, C1 = 1, C2 = 3 (I = 3 pairs), one combination:
// piece head 6, groups of 8H, 16I, 13, 8H, 16I, 13 words at offsets 6, 22, 70, 83, 99, 147;
// 160 words per piece, branch part 5 + 8 + 20 = 33.
TEST_F(CodeTest, AsmeClass1HeaderAndGetters) {
  sv1build::Job j = sample::job();
  j.edition = 61;
  j.ncomb = 2;
  std::vector<i32> blk{1, 0, 1, 0};
  std::vector<i32> set(22, 0);
  set[0] = 10;
  set[1] = 1;
  blk.insert(blk.end(), set.begin(), set.end());
  for (i32 v : {0, 0, 2, 1, 3, 0}) blk.push_back(v);  // closing pair, then H, C1, C2
  for (i32 v : {1, 0, 0, 0, 0, 1}) blk.push_back(v);
  j.comb_block = blk;
  built = sv1build::build(j);
  built.add_section(61, 6 + 8 + 20, 33, 160, {2, 1});
  const i32 P = built.branch_block[0] + 33;
  built.put(P + 6, {11, 12});                  // the H-word table
  built.put(P + 22, {1, 2, 1, 3, 0, 0});       // pairs; the third is empty
  // Equation 9, item d = 1, end 1: G' = P + 6 + 7 + H.
  const i32 G9 = P + 6 + 7 + 2;
  for (int k = 0; k < 3; ++k) built.putr(G9 + k, static_cast<float>(k + 1));  // stresses
  built.putr(G9 + 3, 5000);                     // moment
  built.putr(G9 + 4, 6000);                     // branch moment
  built.putr(G9 + 6, 0.5f);
  // Condition A, item d = 0, end 1: G' = P + 22 + 2 I.
  const i32 GA = P + 22 + 6;
  built.putr(GA + 3, 7000);
  built.putr(GA + 4, 8000);
  built.putr(GA + 7 + 2, 1.5f);                 // result [8], above 1
  ASSERT_TRUE(open());
  const Class1Header h = results.GetClass1Header();
  EXPECT_EQ(h.load_sets, 1);
  EXPECT_EQ(h.H, 2);
  EXPECT_EQ(h.I, 3);
  EXPECT_EQ(h.table, (std::vector<int>{11, 12}));
  EXPECT_EQ(h.valid_pairs, 2);
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, 160);
  double r9[7];
  results.GetClass1StressEq9(0, 0, true, 1, r9);
  EXPECT_DOUBLE_EQ(r9[1], 5);
  EXPECT_DOUBLE_EQ(r9[2], 6000);  // not a junction: as stored
  EXPECT_DOUBLE_EQ(r9[3], 1000);
  EXPECT_DOUBLE_EQ(r9[5], 3000);
  EXPECT_DOUBLE_EQ(r9[6], 0.5);
  double ra[10];
  std::array<int, 2> pairs[1000];
  results.GetClass1StressCondA(0, 0, true, 0, ra, pairs);
  EXPECT_EQ(pairs[1][1], 3);
  EXPECT_DOUBLE_EQ(ra[1], 7);
  EXPECT_TRUE(IsUndefined(ra[2]));  // not a junction
  EXPECT_TRUE(IsUndefined(ra[8]));  // above 1
  results.GetClass1StressCondA(0, 0, true, 3, ra, pairs);  // only items 0 to I - 1
  EXPECT_TRUE(messages.any_with("GetClass1StressCondA"));
}

// BS806: head (lengths of the two case lists, two more words), the lists, then per combination
// 4 head words and its own two lists. Code-check layout for N cases: branch part 5N + 28, piece
// head 2, moments 6N + 12 at 2, stresses 16(N + 2) after them, 2N third words, 2N + 8 more.
struct BS806Test : CodeTest {
  sv1build::Job bs806_job(std::vector<i32> list2) {
    sv1build::Job j = sample::job();
    j.edition = 30;  // BS806 1990
    j.ncomb = 1;
    std::vector<i32> blk{1, static_cast<i32>(list2.size()), 0, 0, 2};
    blk.insert(blk.end(), list2.begin(), list2.end());
    // Combination 1: sustained case 1, occasional cases {2}, dynamic numbers {5}.
    for (i32 v : {0, 1, 1, 1, 2, 5}) blk.push_back(v);
    j.comb_block = blk;
    return j;
  }
  static constexpr int N = 2;
  int off4() const { return 2; }
  int off5() const { return off4() + 6 * N + 12; }
  int off6() const { return off5() + 16 * (N + 2); }
  int lng() const { return off6() + 2 * N + 2 * N + 8; }
  // The combination C = 1 of bs806_job with its occasional table; the address of piece 0 of
  // branch 1 in it.
  static constexpr int C = 1;
  i32 occasional_job() {
    built = sv1build::build(bs806_job({}));
    built.add_section(30, 6 * N + 12, 5 * N + 28, lng(), {2, 1});
    const i32 table = built.end();
    built.put1(built.L.free_word(), table);
    built.put(table, {table + 2, table + 2 + 5 * C + 2 * (20 * C + 8)});
    built.w.resize(static_cast<std::size_t>(table + 2 + 2 * (5 * C + 3 * (20 * C + 8))));
    return table + 2 + 5 * C;
  }
};

TEST_F(BS806Test, ListsAndCombinationText) {
  built = sv1build::build(bs806_job({}));
  ASSERT_TRUE(open());
  const ResultAddressDirectory& D = results.GetAddressDirectory();
  EXPECT_EQ(D.bs806_list1, std::vector<int>{1});
  EXPECT_TRUE(D.bs806_list2.empty());
  EXPECT_EQ(results.GetJobParameters()->bs806_head[0], 1);
  std::vector<CombinationEntry> list;
  results.BuildCombinationList(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "1 - S:SUS O:HOT D:5");
  EXPECT_TRUE(list[0].sustained && list[0].occasional && list[0].dynamic);
  bool flags[102];
  results.GetBS806CombinationCases(flags);
  EXPECT_TRUE(flags[1]);
  EXPECT_FALSE(flags[0]);
  bool defaults[100];
  results.GetCaseSelectionDefaults(defaults);
  EXPECT_FALSE(defaults[1]);  // case 2: in the first list and an occasional case
  EXPECT_TRUE(defaults[0]);
}

// A word of the case lists is a load case of the job, tested before it is counted from 0: the
// least integer overflowed the subtraction.
TEST_F(BS806Test, ACaseListWordThatIsNoLoadCaseIsRefused) {
  for (const i32 v : {std::numeric_limits<i32>::min(), 0, N + 1, std::numeric_limits<i32>::max()}) {
    SCOPED_TRACE(v);
    built = sv1build::build(bs806_job({v}));
    messages.shown.clear();
    EXPECT_FALSE(open());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown[0].text.find("its BS806 case lists name load case " + std::to_string(v) + ", not one of 1 to 2"),
              std::string::npos)
        << messages.shown[0].text;
    results.CloseJob();
  }
  built = sv1build::build(bs806_job({N}));
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetAddressDirectory().bs806_list2, std::vector<int>{N - 1});
}

TEST_F(BS806Test, LoadCaseAndCombinedCases) {
  built = sv1build::build(bs806_job({}));
  built.add_section(30, 6 * N + 12, 5 * N + 28, lng(), {2, 1});
  const i32 P = built.branch_block[0] + 5 * N + 28;  // branch 1, slot 0
  // Load case 1 (index 1), second end: moments +3, stresses +8, third word + N.
  for (int k = 0; k < 3; ++k) built.putr(P + off4() + 6 * 1 + 3 + k, 1000.0f * static_cast<float>(k + 1));
  for (int k = 0; k < 7; ++k) built.putr(P + off5() + 16 * 1 + 8 + k, static_cast<float>(k + 1));
  built.putr(P + off6() + 1 + N, 0.75f);
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetAddressDirectory().cc.lng, lng());
  double r[12];
  results.GetBS806Stresses(0, 0, false, 1, r);
  EXPECT_TRUE(IsUndefined(r[0]));
  EXPECT_DOUBLE_EQ(r[1], 1);
  EXPECT_DOUBLE_EQ(r[3], 3);
  for (int k = 0; k < 7; ++k) EXPECT_DOUBLE_EQ(r[4 + k], 1000.0 * (k + 1)) << k;
  EXPECT_DOUBLE_EQ(r[11], 0.75);
  // The second combined case with an empty second list: all undefined.
  results.GetBS806Stresses(0, 0, false, N + 1, r);
  for (double v : r) EXPECT_TRUE(IsUndefined(v));
}

// The occasional table of a BS806 job with C combinations: per branch 5C words, then per piece
// 20C + 8 words: moments 6 per combination from word 2, stresses 12 per combination from
// 6C + 2, one more word per combination and end from 18C + 2.
TEST_F(BS806Test, OccasionalResultsOfTypeTwo) {
  const i32 Q = occasional_job();
  built.putr(Q + 2 + 2, 4000);            // type 2 moment, end 1
  built.putr(Q + 6 * C + 2 + 4, 11);      // type 2 stresses, end 1
  built.putr(Q + 6 * C + 2 + 5, 12);
  built.putr(Q + 18 * C + 2, 0.9f);       // the extra word
  ASSERT_TRUE(open());
  double r[5];
  results.GetBS806Occasional(0, 0, true, 0, 2, r);
  EXPECT_TRUE(IsUndefined(r[0]));
  EXPECT_DOUBLE_EQ(r[1], 4);
  EXPECT_TRUE(IsUndefined(r[2]));
  EXPECT_DOUBLE_EQ(r[3], 11000);  // the first stress moves to [3]
  EXPECT_FLOAT_EQ(static_cast<float>(r[4]), 0.9f);
}

// The same table at the far end: per type t (0 sustained, 1 occasional) the moment at word
// 3 + t of the combination's moments and the pressure and total stress at 6 + 2t, 7 + 2t of its
// stresses.
TEST_F(BS806Test, OccasionalResultsOfTheSustainedAndOccasionalTypes) {
  const i32 Q = occasional_job();
  for (int t = 0; t < 2; ++t) {
    built.putr(Q + 2 + 3 + t, 1000.0f * (t + 1));
    built.putr(Q + 6 * C + 2 + 6 + 2 * t, 10.0f * (t + 1));
    built.putr(Q + 6 * C + 2 + 7 + 2 * t, 20.0f * (t + 1));
  }
  ASSERT_TRUE(open());
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    double r[5];
    results.GetBS806Occasional(0, 0, false, 0, t, r);
    EXPECT_TRUE(IsUndefined(r[0]));
    EXPECT_DOUBLE_EQ(r[1], t + 1);
    EXPECT_DOUBLE_EQ(r[2], 10000.0 * (t + 1));
    EXPECT_DOUBLE_EQ(r[3], 20000.0 * (t + 1));
    EXPECT_TRUE(IsUndefined(r[4]));
  }
}

// ASME III: three head words (load sets in two parts, combinations), one more, 22 words per load
// set, 6 more words when there are load sets, 6 words per combination.
TEST_F(CodeTest, AsmeLoadSetsAndCombinations) {
  sv1build::Job j = sample::job();
  j.edition = 61;  // ASME III 2013
  std::vector<i32> blk{1, 0, 1, 0};
  std::vector<i32> set(22, 0);
  set[0] = 500;   // cycles
  set[1] = 2;     // level A
  set[2] = 3;     // weight, case 1
  set[3] = 1;
  set[4] = 5;     // thermal, case 2
  set[5] = 2;
  set[6] = 6;     // dynamic 4
  set[7] = 4;
  set[8] = 2;     // null
  blk.insert(blk.end(), set.begin(), set.end());
  for (int k = 0; k < 6; ++k) blk.push_back(0);
  for (i32 v : {1, 0, 2, 0, 3, 1}) blk.push_back(v);  // S:1, T:2, D:3, level A
  j.comb_block = blk;
  j.ncomb = 2;
  built = sv1build::build(j);
  ASSERT_TRUE(open());
  EXPECT_EQ(results.GetJobParameters()->design_code, kASME3);
  EXPECT_EQ(results.CombinationAddress(0), built.comb_block + 22 + 10);
  std::vector<std::string> sets;
  results.BuildLoadSetList(sets);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], " 1 - L:A 500 W:SUS T:HOT D:4 NULL ");
  std::vector<CombinationEntry> list;
  results.BuildCombinationList(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "1 - L:A S:SUS T:HOT D:3");
  bool flags[100];
  results.GetCaseSelectionDefaults(flags);
  EXPECT_FALSE(flags[1]);  // thermal item of the load set, thermal case of the combination
  EXPECT_TRUE(flags[0]);   // a combination's sustained case stays selected
}

}  // namespace
