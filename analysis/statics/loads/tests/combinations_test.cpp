// Combination blocks of every shape at the free address: the design code's directory pair, the
// block's words, the advanced free-address word and the listing.
#include <cmath>
#include <iostream>

#include "load_phase.hpp"

using namespace loadtest;
using statics::i32;

namespace {

binmodel::CombinationT comb(i32 sus, float f, i32 therm, i32 ocdy, float kdy, std::array<i32, 5> ocst,
                            std::array<float, 5> kst, float sifmul, i32 supmov) {
  binmodel::CombinationT c;
  c.sus = sus;
  c.f = f;
  c.therm = therm;
  c.ocdy = ocdy;
  c.kdy = kdy;
  c.ocst = ocst;
  c.kst = kst;
  c.sifmul = sifmul;
  c.supmov = supmov;
  return c;
}

const binmodel::CombinationT kC1 = comb(1, 0.9f, 2, 5, 1.2f, {3, 0, 0, 0, 0}, {1.5f, 0, 0, 0, 0}, 0.75f, 3);
const binmodel::CombinationT kC2 = comb(0, 1.0f, 3, 0, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0.0f, 0);

// The small job for design code `row`; a group of another code comes first, to be passed over.
binmodel::Model job(i32 row) {
  binmodel::Model m = testjob::small_model();
  m.h4.isw = 1;
  m.h4.iscm = row;
  add_records(m, tag("B"), ints({1, 2, 3}), tag("TH0"), tag("N2"));
  return m;
}

void comb_group(binmodel::Model& m, const char* t, const std::vector<binmodel::CombinationT>& cs) {
  add_records(m, tag(t), count(static_cast<i32>(cs.size())));
  for (const auto& c : cs) {
    binmodel::CombinationRecord r;
    r.c = c;
    add_records(m, r);
  }
}

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string nm(const char* s) { return statics::Label(s).str(); }

}  // namespace

// One case per routine and heading set of the COMBINATION_T codes.
struct CombCase {
  i32 row;
  const char* tag;
  std::string title;
};

class CombinationBlocks : public LoadPhase, public ::testing::WithParamInterface<CombCase> {};

TEST_P(CombinationBlocks, PlacedAtTheFreeAddress) {
  const CombCase& c = GetParam();
  binmodel::Model m = job(c.row);
  comb_group(m, c.tag, {kC1, kC2});
  input(m);
  load();
  EXPECT_EQ(pair(c.row), free0);
  EXPECT_EQ(word(lay().code_pair(c.row) + 1), 0);   // word 1 of the pair is the code check's
  EXPECT_EQ(word(free0), 2);
  std::vector<i32> want = sv1::to_words(kC1), w2 = sv1::to_words(kC2);
  want.insert(want.end(), w2.begin(), w2.end());
  ASSERT_EQ(want.size(), 36u);
  for (i32 k = 0; k < 36; ++k) EXPECT_EQ(word(free0 + 1 + k), want[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(free_word(), free0 + 1 + 2 * 18);
  EXPECT_EQ(S.D.OVLA.ncomb, 2);
  EXPECT_TRUE(has_line(c.title)) << listing();
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CombinationBlocks,
    ::testing::Values(
        CombCase{47, "S", sp(25) + "D A T A  F O R  A S M E  B31.3  2004  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{14, "S", sp(25) + "D A T A  F O R  A S M E  B31.4  1979  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{46, "S", sp(25) + "D A T A  F O R  A S M E  B31.1  2004  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{59, "S", sp(25) + "D A T A  F O R  A S M E  B31.1  2014  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{6, "S", sp(25) + "D A T A  F O R  BS3351  1971  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{12, "O", sp(24) + " D A T A  F O R  A N S I  B31.1  1980  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{8, "N", sp(24) + " D A T A  F O R  A N S I  B31.1  1977  L O A D  C A S E  C O M B I N A T I O N S"},
        CombCase{45, "U", sp(27) + "D A T A  F O R   B S  E N  1 3 4 8 0   L O A D  C A S E  C O M B I N A T I O N S"}),
    [](const ::testing::TestParamInfo<CombCase>& i) { return "row" + std::to_string(i.param.row); });

TEST_F(LoadPhase, B31_3LinesShowTheSifMultiplierWhenGiven) {
  binmodel::Model m = job(47);
  comb_group(m, "S", {kC1, kC2});
  input(m);
  load();
  EXPECT_TRUE(has_line(sp(25) + "COMBINATION" + sp(10) + "MECHANICAL" + sp(11) + "THERMAL" + sp(8) + "STRESS" + sp(4) +
                       "REDUCTION" + " " + "SEISMIC" + sp(8) + "SUS/OCC SIF"));
  // k, sustained, occasional, thermal, scale factor, reduction factor, seismic, multiplier.
  EXPECT_TRUE(has_line(sp(28) + "   1" + sp(8) + nm("SUS") + sp(5) + nm("EXP") + sp(6) + nm("OPE") + sp(5) + "  1.5000" +
                       sp(3) + "  0.9000" + sp(5) + "   5" + sp(10) + "0.75"))
      << listing();
  EXPECT_TRUE(has_line(sp(28) + "   2" + sp(8) + sp(8) + sp(5) + sp(8) + sp(6) + nm("EXP") + sp(5) + "  0.0000" + sp(3) +
                       "  1.0000" + sp(5) + "   0"));
}

TEST_F(LoadPhase, B31_1From2014ShowsTheSupportMovement) {
  binmodel::Model m = job(59);
  comb_group(m, "S", {kC1});
  input(m);
  load();
  EXPECT_TRUE(has_line(sp(15) + "COMBINATION" + sp(10) + "MECHANICAL" + sp(11) + "THERMAL" + sp(7) + "SUPPORT" + sp(8) +
                       "STRESS" + sp(5) + "REDUCTION" + sp(3) + "SEISMIC"));
  EXPECT_TRUE(has_line(sp(18) + "   1" + sp(8) + nm("SUS") + sp(5) + nm("EXP") + sp(6) + nm("OPE") + sp(6) + nm("EXP") +
                       sp(5) + "  1.5000" + sp(4) + "  0.9000" + sp(5) + "   5"))
      << listing();
}

TEST_F(LoadPhase, B31_1Before1981Lines) {
  binmodel::Model m = job(12);
  comb_group(m, "O", {kC1});
  input(m);
  load();
  EXPECT_TRUE(has_line(sp(28) + "   1" + sp(8) + nm("SUS") + sp(5) + nm("EXP") + sp(6) + nm("OPE") + sp(5) + "  1.5000" +
                       sp(8) + "   5"))
      << listing();
}

TEST_F(LoadPhase, En13480LinesPerStaticOccasionalCase) {
  binmodel::Model m = job(45);
  binmodel::CombinationT c = kC1;
  c.aldy = 4;
  c.ocst = {3, 1, 2, 3, 1};
  c.kst = {1.5f, 2, 3, 4, 5};
  comb_group(m, "U", {c});
  input(m);
  load();
  const auto v = lines();
  std::size_t k = 0;
  while (k < v.size() && v[k].rfind(sp(10) + "  1", 0) != 0) ++k;
  ASSERT_LT(k + 9, v.size()) << listing();
  // k, f, sustained, thermal, support movement, alternating, occasional with its factor, static
  // occasional with its factor, sustained multiplier; each line followed by an empty one.
  EXPECT_EQ(v[k], sp(10) + "  1" + sp(5) + " 0.90000" + sp(5) + nm("SUS") + sp(3) + nm("OPE") + sp(3) + nm("EXP") + sp(3) +
                      "  4" + sp(12) + "  5" + sp(8) + "  1.200" + sp(4) + nm("EXP") + sp(3) + "  1.500" + sp(5) + "0.75");
  EXPECT_EQ(v[k + 1], "");
  const char* names[4] = {"SUS", "OPE", "EXP", "SUS"};
  const char* factors[4] = {"  2.000", "  3.000", "  4.000", "  5.000"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(v[k + 2 + 2 * j], sp(101) + nm(names[j]) + sp(3) + factors[j]);
    EXPECT_EQ(v[k + 3 + 2 * j], "");
  }
}

TEST_F(LoadPhase, EmptyBlockAndNoBlock) {
  {
    binmodel::Model m = job(47);
    comb_group(m, "S", {});
    input(m);
    load();
    EXPECT_EQ(pair(47), free0);
    EXPECT_EQ(word(free0), 0);
    EXPECT_EQ(free_word(), free0 + 1);
  }
  // Hanger selection, classical check and ASME 1971 store nothing, whatever the file holds.
  for (auto [row, ihng] : {std::pair<i32, i32>{47, 2}, {4, 0}, {9, 0}}) {
    restart();
    binmodel::Model m = job(row);
    m.h4.ihng = ihng;
    comb_group(m, "S", {kC1});
    input(m);
    load();
    EXPECT_EQ(pair(row), 0) << row;
    EXPECT_EQ(free_word(), free0) << row;
  }
}

TEST_F(LoadPhase, D1101Block) {
  binmodel::Model m = job(11);
  coderec::D1101Combination a, b;
  a.k = {1, 2, 3};
  b.k = {999, 0, 2};
  add_records(m, tag("P"), count(2), a, b);
  input(m);
  load();
  EXPECT_EQ(pair(11), free0);
  const i32 want[7] = {2, 1, 2, 3, 999, 0, 2};
  for (i32 k = 0; k < 7; ++k) EXPECT_EQ(word(free0 + k), want[k]);
  EXPECT_EQ(free_word(), free0 + 7);
  EXPECT_TRUE(has_line(sp(25) + "D A T A  F O R  D1101  1977  L O A D  C A S E  C O M B I N A T I O N S"));
  EXPECT_TRUE(has_line(sp(28) + "   1" + sp(8) + nm("SUS") + sp(5) + nm("OPE") + sp(6) + "EXP"));
  // 999 and 0 name no load case.
  EXPECT_TRUE(has_line(sp(28) + "   2" + sp(8) + sp(8) + sp(5) + sp(8) + sp(6) + "OPE"));
}

namespace {

// BS806 data: two maximum-stress-range cases, one maximum-hot-stress case, sustained 1 with
// partner 2, one occasional combination of seven static and eight dynamic cases.
void bs806_group(binmodel::Model& m, i32 isec, i32 nsoc) {
  coderec::Bs806Params p;
  p.isec = isec;
  p.imsr = 2;
  p.imhs = 1;
  p.isust = 1;
  p.nidwsj = 2;
  coderec::Bs806Occasional o;
  o.strfac = 0.8f;
  o.isus = 1;
  o.nsoc = nsoc;
  o.ndoc = 8;
  std::vector<i32> st;
  for (i32 k = 0; k < nsoc; ++k) st.push_back(k % 3 + 1);
  add_records(m, tag("M"), p, ints({1, 2}), ints({3}), count(1), o, ints(st),
              ints({11, 12, 13, 14, 15, 16, 17, 18}));
}

}  // namespace

TEST_F(LoadPhase, Bs806Block) {
  binmodel::Model m = job(22);   // BS806 1986
  bs806_group(m, 2, 7);
  input(m);
  load();
  EXPECT_EQ(pair(22), free0);
  const i32 want[26] = {2, 1, 1, 2, 1, 2, 3, sv1::real_word(0.8f), 1, 7, 8, 1, 2, 3, 1, 2, 3, 1,
                        11, 12, 13, 14, 15, 16, 17, 18};
  for (i32 k = 0; k < 26; ++k) EXPECT_EQ(word(free0 + k), want[k]) << k;
  EXPECT_EQ(free_word(), free0 + 26);
  const i32 g0 = lay().iadr1[sv1::kMain];
  EXPECT_EQ(word(g0 + 121), 1);
  EXPECT_EQ(word(g0 + 123), 2);

  EXPECT_TRUE(has_line(sp(31) + " D A T A   F O R   S T R E S S   R A N G I N G   T O   B S 8 0 6"));
  EXPECT_TRUE(has_line(sp(32) + "THE TYPE OF ANALYSIS REQUESTED :      SECTIONALISED"));
  EXPECT_TRUE(has_line(sp(32) + nm("SUS") + sp(16) + "OPE"));
  EXPECT_TRUE(has_line(sp(32) + "LOAD CASES DEFINED AS MAXIMUM STRESS RANGES"));
  EXPECT_TRUE(has_line(sp(32) + std::string(43, '-')));
  EXPECT_TRUE(has_line(sp(32) + nm("SUS") + "  " + "OPE"));
  EXPECT_TRUE(has_line(sp(32) + "LOAD CASES DEFINED AS MAXIMUM HOT STRESSES"));
  EXPECT_TRUE(has_line(sp(32) + "B S 8 0 6    1 9 8 6    O C C A S I O N A L    L O A D I N G"));
  // First line: three static names and six dynamic numbers; then the rest of the dynamic
  // numbers; then the static names four to six; then the seventh.
  const std::string three = "  " + nm("SUS") + "  " + nm("OPE") + "  " + nm("EXP");
  const auto v = lines();
  std::size_t k = 0;
  while (k < v.size() && v[k].rfind(sp(25) + "  1", 0) != 0) ++k;
  ASSERT_LT(k + 3, v.size()) << listing();
  EXPECT_EQ(v[k - 1], "");
  EXPECT_EQ(v[k], sp(25) + "  1" + sp(10) + "0.80" + sp(6) + nm("SUS") + sp(5) + three + sp(3) + "  11  12  13  14  15  16");
  EXPECT_EQ(v[k + 1], sp(94) + "  17  18");
  EXPECT_EQ(v[k + 2], sp(61) + "  " + nm("SUS") + "  " + nm("OPE") + "  " + "EXP");
  EXPECT_EQ(v[k + 3], sp(61) + "  SUS");
}

TEST_F(LoadPhase, Bs806NonSectionalisedAndBs7159) {
  {
    binmodel::Model m = job(3);   // BS806 1975: no occasional title
    bs806_group(m, 1, 2);
    input(m);
    load();
    EXPECT_TRUE(has_line(sp(32) + "THE TYPE OF ANALYSIS REQUESTED :  NON-SECTIONALISED"));
    EXPECT_FALSE(has_line(sp(32) + "LOAD CASES DEFINED AS MAXIMUM STRESS RANGES"));
    EXPECT_TRUE(has_line(sp(32) + "LOAD CASES DEFINED AS MAXIMUM HOT STRESSES"));
    for (const auto& l : lines()) EXPECT_EQ(l.find("O C C A S I O N A L"), std::string::npos);
  }
  restart();
  binmodel::Model m = job(10);   // BS7159
  bs806_group(m, 2, 2);
  input(m);
  load();
  EXPECT_EQ(pair(10), free0);
  EXPECT_EQ(free_word(), free0 + 4 + 2 + 1 + 4 + 2 + 8);
  for (const auto& l : lines()) {
    EXPECT_EQ(l.find("B S 8 0 6"), std::string::npos) << l;
    EXPECT_EQ(l.find("LOAD CASES DEFINED"), std::string::npos) << l;
  }
  EXPECT_TRUE(has_line(sp(25) + "  1" + sp(10) + "0.80" + sp(6) + nm("SUS") + sp(5) + "  " + nm("SUS") + "  " + "OPE" +
                       sp(18) + "  11  12  13  14  15  16"))
      << listing();
}

TEST_F(LoadPhase, Bs806OccasionalOverflowStops) {
  binmodel::Model m = job(22);
  bs806_group(m, 2, 31);
  input(m);
  try {
    load();
    FAIL() << "no stop";
  } catch (const statics::StopRun& e) {
    EXPECT_EQ(e.status(), 1);
  }
  EXPECT_EQ(free_word(), free0);
  EXPECT_TRUE(has_line("*** SYSTEM ERROR - S/R BS86SO : ISOC(30) OVERFLOW ***"));
}

namespace {

coderec::Asme3Class1 class1(std::array<i32, 22> w) {
  coderec::Asme3Class1 r;
  r.w = w;
  return r;
}
coderec::Asme3Class2 class2(std::array<i32, 6> w) {
  coderec::Asme3Class2 r;
  r.w = w;
  return r;
}

}  // namespace

TEST_F(LoadPhase, AsmeIIIBlock) {
  binmodel::Model m = job(5);   // ASME III, base year 1980
  m.h6.nasme3c = 2;
  m.h6.nclass2 = 2;
  const auto a = class1({100, 3, 2, 0, 3, 1, 4, 2, 5, 3, 6, 7, 7, 8, 3, 2, 0, 0, 1, 5, 0, 0});
  const auto b = class1({5, 1, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  coderec::Asme3Class1End e;
  e.w = {11, 12};
  const auto c = class2({1, 2, 3, 4, 0, 3}), d = class2({1, 0, 3, 0, 5, 1});
  add_records(m, tag("Q"), a, b, e, tag("C2"), c, d);
  input(m);
  load();
  EXPECT_EQ(pair(5), free0);
  EXPECT_EQ(word(free0), 2);
  EXPECT_EQ(word(free0 + 1), 0);
  EXPECT_EQ(word(free0 + 2), 2);
  EXPECT_EQ(word(free0 + 3), 0);
  for (i32 k = 0; k < 22; ++k) {
    EXPECT_EQ(word(free0 + 4 + k), a.w[static_cast<std::size_t>(k)]);
    EXPECT_EQ(word(free0 + 26 + k), b.w[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(word(free0 + 48), 11);
  EXPECT_EQ(word(free0 + 49), 12);
  for (i32 k = 0; k < 6; ++k) {
    EXPECT_EQ(word(free0 + 54 + k), c.w[static_cast<std::size_t>(k)]);   // Class 2/3 at 10 + 22 NASME3C
    EXPECT_EQ(word(free0 + 60 + k), d.w[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(free_word(), free0 + 66);

  EXPECT_TRUE(has_line(sp(35) + "A.S.M.E.III   C L A S S  1 (1980)  A N A L Y S I S"));
  EXPECT_TRUE(has_line(sp(35) + "A.S.M.E.III   C L A S S  2 & 3 (1980)  A N A L Y S I S"));
  // Seven printable items: five on the first line, two on the second.
  EXPECT_TRUE(has_line("      1        100    B" + sp(5) + "ZERO    (NULL LD)" + "  " + nm("SUS") + "(SELF WT)" + "  " +
                       nm("OPE") + "(MECHAN )" + "  " + nm("EXP") + "(THERMAL)" + "  " + "    7   (DYNAM-N)"))
      << listing();
  EXPECT_TRUE(has_line(sp(28) + "    8   (DYNAM-R)" + "  " + nm("OPE") + "(SELF WT)"));
  // Only keys 0 and 1: number, cycles and level only.
  EXPECT_TRUE(has_line("      2          5"));
  // Class 2/3: level C in column 99, no seismic case; then seismic case 5 from column 80.
  EXPECT_TRUE(has_line(sp(28) + "   1" + sp(9) + nm("SUS") + sp(5) + nm("OPE") + sp(5) + nm("EXP") + sp(23) + "C"));
  EXPECT_TRUE(has_line(sp(28) + "   2" + sp(9) + nm("SUS") + sp(5) + sp(8) + sp(5) + nm("EXP") + sp(4) + "      5" + sp(12) +
                       "A"));
}

TEST_F(LoadPhase, AsmeIIIClass2Only) {
  binmodel::Model m = job(5);
  m.h6.nasme3c = 0;
  m.h6.nclass2 = 2;
  add_records(m, tag("Q"), tag("C2"), class2({1, 2, 3, 0, 0, 1}), class2({2, 0, 0, 0, 0, 2}));
  input(m);
  load();
  EXPECT_EQ(word(free0), 0);
  EXPECT_EQ(word(free0 + 2), 2);
  EXPECT_EQ(word(free0 + 4), 1);
  EXPECT_EQ(word(free0 + 10), 2);
  EXPECT_EQ(free_word(), free0 + 16);
  for (const auto& l : lines()) EXPECT_EQ(l.find("C L A S S  1"), std::string::npos);
}

TEST_F(LoadPhase, UnknownDesignCodeTypeEndsWithStatus3) {
  binmodel::Model m = job(47);
  comb_group(m, "S", {kC1});
  input(m);
  DESIGN_CODES::CODE.codetype_int = 0;   // no row of the table has such a type
  std::ostringstream console;
  std::streambuf* old = std::cout.rdbuf(console.rdbuf());
  int status = -1;
  try {
    load();
  } catch (const statics::StopRun& e) {
    status = e.status();
  }
  std::cout.rdbuf(old);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(console.str(), "Unknown design code. Unable to proceed.\n");
  EXPECT_EQ(pair(47), 0);
  EXPECT_EQ(free_word(), free0);
}

TEST_F(LoadPhase, MissingDesignCodeGroupIsReported) {
  input(job(47));   // no "S" group
  try {
    load();
    FAIL() << "no stop";
  } catch (const statics::StopRun& e) {
    EXPECT_EQ(e.status(), statics::kStatusBadModel);
    EXPECT_NE(std::string(e.what()).find("\"S\""), std::string::npos) << e.what();
  }
}
