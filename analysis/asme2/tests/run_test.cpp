// The Class 2/3 program on jobs run through the validator and the statics solver.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <algorithm>
#include <filesystem>

#include "asme1/fatigue.hpp"
#include "statics/sv1layout.hpp"

#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

const std::string kBin = TALV_BIN_DIR;

// One class 2 branch FIX-TIP of 1000 mm, 114.3 x 6.02, no weight, 1000 N down at TIP; load case
// SUS with Sh = 130 N/mm2; one level B combination with SUS sustained and occasional; the given
// design code line.
std::string job(const std::string& code) {
  return "1,ASMEJOB\n1,Class 2 cantilever\n1\n1\n1\n1\n1,Y," + code +
         ",N,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
         "3,1,FIX,TIP,0.0,0.0,0.0,1000.0,0.0,0.0,2\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
         "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.2,0.130,0,0\n8,UNITS,N,N,M\n8,TIP,SUS,0,-1000,0,0,0,0\n"
         "R,SUS,SUS,,,B\n*\n";
}

class Class2Job : public ::testing::Test {
 protected:
  Class2Job() : dir_(std::string("asme2run_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    job_ = dir_.file("JOB");
  }
  void prepare(const std::string& cards) {
    talvtest::write_file(job_ + ".INP", cards);
    ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
  }
  int run(const std::string& program) { return talvtest::run({kBin + "/" + program, job_}, {"", job_ + ".CON"}).status; }
  std::string listing() const { return talvtest::read_file(job_ + ".TL3"); }
  bool has(const std::string& s) const { return listing().find(s) != std::string::npos; }
  talvtest::TempDir dir_;
  std::string job_;
};

TEST_F(Class2Job, CantileverLevelB) {
  prepare(job("ASM3,2007"));
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // Combination report: SUS sustained and occasional, level B.
  EXPECT_TRUE(has("                           1         SUS          SUS                                        B"))
      << listing();
  EXPECT_TRUE(has("BRANCH:     1  *** FIX      TIP      ***  - CLASS 2 ANALYSIS"));
  // At the anchor M = 1000 N x 1 m: Eq. 8 B2 M/Z = 1e6/52677.5 = 18.98 N/mm2 = 18983 kN/m2,
  // ratio 18.98/195 = 0.10; Eq. 9 2e6/52677.5 = 37967 kN/m2, ratio 37.97/234 = 0.16.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.10     1000.    37967.   0.16")) << listing();
  EXPECT_TRUE(has("   1  1 STRAIGHT FINAL      1        0.        0.   0.00        0.        0.   0.00"));
  EXPECT_TRUE(has("    THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.   1 IS     37967. IN "
                  "BRANCH    1 AT POINT    0"))
      << listing();
  EXPECT_TRUE(has("\n" + std::string(50, ' ') + std::string(17, '*')));
}

TEST_F(Class2Job, OtherEditionOrCodeIsRefused) {
  prepare(job("ASM3,2007"));
  EXPECT_EQ(run("asmetwo0"), 1);
  EXPECT_EQ(listing().find("CLASS  2 & 3"), std::string::npos);
}

TEST_F(Class2Job, Edition1980TakesTheEarlyRule) {
  prepare(job("ASM3,1980"));
  EXPECT_EQ(run("asmetwo1"), 1);
  ASSERT_EQ(run("asmetwo0"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  EXPECT_TRUE(has("(INCORPORATING WINTER 1980 ADDENDA)")) << listing();
  // 0.75 i M/Z with i = 1, 0.75 i kept at 1.0: 18.9834 N/mm2 against Sh = 130, ratio 0.146;
  // occasional 0.75 i (Mo + Ms)/Z = 37.967 against 1.2 Sh = 156, ratio 0.243. The 1980 listing keeps
  // the thermal plus sustained column of a level B combination without a thermal case.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.15     1000.    37967.   0.24" +
                  std::string(35, ' ') + "0.   0.00\n"))
      << listing();
  EXPECT_EQ(listing().find("THERMAL STRESS RANGE"), std::string::npos);
}

TEST_F(Class2Job, MissingResultsFileEndsNonZero) {
  talvtest::write_file(job_ + ".INP", job("ASM3,2007"));
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1"), std::string::npos);
}

// The word image of a results file (word address a at byte 4a).
std::vector<std::int32_t> words(const std::string& path) {
  const std::string b = talvtest::read_file(path);
  std::vector<std::int32_t> w(b.size() / 4);
  std::memcpy(w.data(), b.data(), w.size() * 4);
  return w;
}
void write_words(const std::string& path, const std::vector<std::int32_t>& w) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
}
// Address of the first Class 2/3 combination of the job's combination block.
std::size_t first_class2_combination(const std::vector<std::int32_t>& w) {
  const std::int32_t ipos = w[1];
  sv1::MainT m;
  sv1::from_words(&w[static_cast<std::size_t>(ipos)], sv1::kMainWords, m, "parameter block");
  const sv1::Layout L = sv1::compute_layout(ipos, m.counts());
  const std::size_t block = static_cast<std::size_t>(w[static_cast<std::size_t>(L.code_pair(sv1::iscm_code(m.iscm)))]);
  const std::size_t n = static_cast<std::size_t>(w[block] + w[block + 1]);
  return block + 4 + (n != 0 ? 22 * n + 6 : 0);
}

TEST_F(Class2Job, CombinationWithoutCasesIsRefusedBeforeAnyResult) {
  prepare(job("ASM3,2007"));
  std::vector<std::int32_t> w = words(job_ + ".SV1");
  const std::size_t c = first_class2_combination(w);
  ASSERT_EQ(w[c], 1);  // SUS sustained
  for (std::size_t k = 0; k < 5; ++k) w[c + k] = 0;
  write_words(job_ + ".SV1", w);
  const std::string before = talvtest::read_file(job_ + ".SV1");
  EXPECT_EQ(run("asmetwo1"), 1);
  EXPECT_TRUE(has(" PROGRAM ERROR IN SASCSH-RUN TERMINATING")) << listing();
  EXPECT_FALSE(has("BRANCH:"));
  EXPECT_EQ(talvtest::read_file(job_ + ".SV1"), before);
}

TEST_F(Class2Job, CombinationCountsBeyondTheFileAreRefused) {
  prepare(job("ASM3,2007"));
  std::vector<std::int32_t> w = words(job_ + ".SV1");
  const std::size_t c = first_class2_combination(w);
  // nclas2 is the third word of the block, which starts 4 words before the first combination here
  // (no Class 1 records).
  w[c - 2] = 90;
  write_words(job_ + ".SV1", w);
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1"), std::string::npos) << talvtest::read_file(job_ + ".CON");
}

TEST_F(Class2Job, ShortResultsFileIsRefused) {
  prepare(job("ASM3,2007"));
  std::vector<std::int32_t> w = words(job_ + ".SV1");
  w.resize(300);
  write_words(job_ + ".SV1", w);
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1"), std::string::npos) << talvtest::read_file(job_ + ".CON");
}

// Branch 1 FIX-MID of class 1 and branch 2 MID-TIP of class 2, the load at TIP; the Class 1
// loadings of the Class 1 tests and the level B combination.
const char* const kMixed =
    "1,ASMEJOB\n1,Class 1 and 2\n1\n1\n1\n1\n1,Y,ASM3,2007,N,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,FIX,MID,0.0,0.0,0.0,1000.0,0.0,0.0,1\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.2,0.130,0,0\n3,2,MID,TIP,1000.0,0.0,0.0,2000.0,0.0,0.0,2\n"
    "4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n5,SUS,0,0,0.2,0.130,0,0\n8,UNITS,N,N,M\n8,TIP,SUS,0,-1000,0,0,0,0\n"
    "Q,,,W,SUS\nQ,1000,A,W,SUS,M,SUS\nR,SUS,SUS,,,B\n*\n";

TEST_F(Class2Job, AfterTheClass1CheckInOneSection) {
  prepare(kMixed);
  // Both programs from a folder of the test's own with straight-line austenitic curves (the
  // default material of a job without extra data), only for the tests.
  const std::string bin = dir_.file("bin");
  std::filesystem::create_directories(bin);
  for (const char* p : {"asmeone1", "asmetwo1"})
    std::filesystem::copy_file(kBin + "/" + p, bin + "/" + p, std::filesystem::copy_options::overwrite_existing);
  std::istringstream curves("curve 2\nmember 0\n10 700\n1000000 28.2\nend\ncurve 4\nmember 0\n1000000 28.2\n"
                            "100000000000 20\nend\ncurve 5\nmember 0\n1000000 28.2\n100000000000 16\nend\n"
                            "curve 6\nmember 0\n1000000 28.2\n100000000000 14\nend\n");
  NEWCURVS::WRITE_CURVE_FILE(bin + "/FATIGUE.DAT", NEWCURVS::BUILD_TABLES(curves, "test curves"));
  ASSERT_EQ(talvtest::run({bin + "/asmeone1", job_}, {"", job_ + ".CON"}).status, 0) << listing();
  const std::vector<std::int32_t> one = words(job_ + ".SV1");
  ASSERT_EQ(talvtest::run({bin + "/asmetwo1", job_}, {"", job_ + ".CON"}).status, 0)
      << talvtest::read_file(job_ + ".CON") << listing();
  const std::vector<std::int32_t> two = words(job_ + ".SV1");
  // One listing after the other.
  const std::string l = listing();
  const auto c1 = l.find("(A.S.M.E.III CLASS 1 (NB-3652))"), c2 = l.find("C L A S S  2 & 3");
  ASSERT_NE(c1, std::string::npos) << l;
  ASSERT_NE(c2, std::string::npos) << l;
  EXPECT_LT(c1, c2);
  EXPECT_TRUE(has("   2  0 STRAIGHT INITIAL    1     1000.    18983.   0.10     1000.    37967.   0.16")) << l;
  EXPECT_EQ(l.find("BRANCH:     1  *** FIX      MID      ***  - CLASS"), std::string::npos);
  // The Class 2/3 program wrote only the Class 2/3 parts of the section the Class 1 check laid out.
  ASSERT_EQ(one.size(), two.size());
  const std::int32_t ipos = two[1];
  sv1::MainT m;
  sv1::from_words(&two[static_cast<std::size_t>(ipos)], sv1::kMainWords, m, "parameter block");
  const sv1::Layout L = sv1::compute_layout(ipos, m.counts());
  const auto pair = static_cast<std::size_t>(L.code_pair(sv1::iscm_code(m.iscm)));
  const auto block = static_cast<std::size_t>(two[pair]);
  const auto n = static_cast<std::size_t>(two[block] + two[block + 1]);
  ASSERT_GT(n, 0u);
  const std::int32_t* sizes = &two[block + 4 + 22 * n];
  const std::int32_t ndesgn = sizes[2], nzero = sizes[3], nldsts = sizes[4], nclas2 = two[block + 2];
  const sv1::Asme3Section S = sv1::asme3_section(2, ndesgn, nldsts, nzero, nclas2, false, two[pair + 1]);
  EXPECT_EQ(two[pair + 1], one[pair + 1]);
  EXPECT_EQ(two[static_cast<std::size_t>(L.free_word())], one[static_cast<std::size_t>(L.free_word())]);
  std::vector<std::pair<std::size_t, std::size_t>> class2;  // [from, to) of the Class 2/3 parts
  class2.push_back({static_cast<std::size_t>(S.iadr3[2] + 4 * ndesgn + 20), static_cast<std::size_t>(S.iadr3[2] + S.S)});
  for (std::size_t b = 0; b < 2; ++b) {
    const auto blk = static_cast<std::size_t>(two[static_cast<std::size_t>(S.iadr3[1]) + b]);
    class2.push_back({blk + 4 * static_cast<std::size_t>(ndesgn) + 20, blk + static_cast<std::size_t>(S.R)});
    const std::size_t piece = blk + static_cast<std::size_t>(S.R);
    for (int e = 1; e <= 2; ++e) {
      const std::size_t part = piece + static_cast<std::size_t>(S.end_part(e) + 8 * ndesgn + 16 * S.P);
      class2.push_back({part, part + 13 * static_cast<std::size_t>(nclas2)});
      if (b == 1 && e == 1) {
        // Branch 2 at MID: m.s, m.o, m.t, sigma.s, sigma.o: 1e6 N mm, 18.98 and 37.97 N/mm2.
        float v[5];
        std::memcpy(v, &two[part], sizeof v);
        EXPECT_NEAR(v[0], 1e6, 1.0);
        EXPECT_NEAR(v[3], 18.983, 0.001);
        EXPECT_NEAR(v[4], 37.967, 0.001);
      }
    }
  }
  for (std::size_t i = 0; i < one.size(); ++i) {
    if (one[i] == two[i]) continue;
    const bool inside = std::any_of(class2.begin(), class2.end(), [&](auto r) { return i >= r.first && i < r.second; });
    EXPECT_TRUE(inside) << "word " << i << " outside the Class 2/3 parts changed";
  }
  // The Class 1 Eq. 9 part of branch 1 at FIX is still there (its first word is not zero).
  const auto blk1 = static_cast<std::size_t>(two[static_cast<std::size_t>(S.iadr3[1])]);
  EXPECT_NE(two[blk1 + static_cast<std::size_t>(S.R + S.end_part(1))], 0);
}

TEST_F(Class2Job, BendAtTheCorner) {
  // The cantilever turned through 90 degrees at x = 1000 by a bend of radius 152.4 to z = 1000.
  std::string cards = job("ASM3,2007");
  cards.replace(cards.find("1000.0,0.0,0.0,2"), 16, "1000.0,0.0,1000.0,2");
  cards.replace(cards.find("4,1000.0,0.0,0.0,,,114.3"), 24, "4,1000.0,0.0,0.0,,152.4,114.3");
  cards.insert(cards.find("5,UNITS"), "4,0.0,0.0,1000.0,,,114.3,6.02,,0,0\n");
  prepare(cards);
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // At the anchor M = 1000 N x sqrt(1^2 + 1^2) m = 1414 N m.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1414.")) << listing();
  // The bend governs at its start (the lever to the tip shrinks along the arc): M = 1000 N x
  // sqrt(0.1524^2 + 1^2) m = 1011.5 N m. h = t R / r^2 = 6.02 x 152.4 / 54.14^2 = 0.31300,
  // B2 = 1.3 / h^(2/3) = 1.3 / 0.46098 = 2.8201; Eq. 8: 2.8201 x 1.01155e6 / 52677.5 = 54.15 N/mm2,
  // Eq. 9 twice that, 108.3 N/mm2 against 234.
  const std::string l = listing();
  const auto at = l.find("   1  1 BEND   ");
  ASSERT_NE(at, std::string::npos) << l;
  std::istringstream in(l.substr(at, l.find('\n', at) - at));
  std::string is, ipp, type;
  double angle = 0, comb = 0, ms = 0, ss = 0, rs = 0, mo = 0, so = 0, ro = 0;
  in >> is >> ipp >> type >> angle >> comb >> ms >> ss >> rs >> mo >> so >> ro;
  EXPECT_NEAR(angle, 0.0, 0.5);
  EXPECT_NEAR(ms, 1011.5, 1.0);
  EXPECT_NEAR(ss, 54150, 10);
  EXPECT_NEAR(so, 108300, 20);
  EXPECT_NEAR(ro, 108.30 / 234, 0.006);
}

}  // namespace
