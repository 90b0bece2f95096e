// The Class 1 program on jobs run through the validator and the statics solver: the input report
// of a Class 1 cantilever, and the refusal of a job of another design code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "asme1/fatigue.hpp"
#include "statics/sv1layout.hpp"
#include "../../statics/tests/sv1dump.hpp"

#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

const std::string kBin = TALV_BIN_DIR;

// One Class 1 branch FIX-TIP of 1000 mm, 114.3 x 6.02, no weight, 1000 N down at TIP; load case
// SUS with E = 200 000 N/mm2 and Sh = 130 N/mm2; a design loading with SUS as self weight and a
// level A loading of 1000 cycles with SUS as self weight and mechanical load; ASME III 2007.
const char* const kJob =
    "1,ASMEJOB\n1,Class 1 cantilever\n1\n1\n1\n1\n1,Y,ASM3,2007,N,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
    "3,1,FIX,TIP,0.0,0.0,0.0,1000.0,0.0,0.0,1\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.2,0.130,0,0\n8,UNITS,N,N,M\n8,TIP,SUS,0,-1000,0,0,0,0\n"
    "Q,,,W,SUS\nQ,1000,A,W,SUS,M,SUS\n*\n";

class Class1Job : public ::testing::Test {
 protected:
  Class1Job() : dir_(std::string("asme1run_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    job_ = dir_.file("JOB");
  }
  void prepare(const std::string& cards) {
    talvtest::write_file(job_ + ".INP", cards);
    ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
  }
  int run(const std::string& program) { return talvtest::run({bin_ + "/" + program, job_}, {"", job_ + ".CON"}).status; }
  // The programs run from a folder of the test's own, with a curve file of the given table (none
  // when it is empty).
  void private_programs(const std::string& curves) {
    bin_ = dir_.file("bin");
    std::filesystem::create_directories(bin_);
    for (const char* p : {"asmeone1", "asmeone0"})
      std::filesystem::copy_file(kBin + "/" + p, bin_ + "/" + p, std::filesystem::copy_options::overwrite_existing);
    if (curves.empty()) return;
    std::istringstream in(curves);
    NEWCURVS::WRITE_CURVE_FILE(bin_ + "/FATIGUE.DAT", NEWCURVS::BUILD_TABLES(in, "test curves"));
  }
  // Straight lines for the curves of austenitic steel (the default material of a job without
  // extra data), only for the tests; the shipped table does not hold these curves.
  void austenitic_test_curves() {
    private_programs("curve 2\nmember 0\n10 700\n1000000 28.2\nend\ncurve 4\nmember 0\n1000000 28.2\n"
                     "100000000000 20\nend\ncurve 5\nmember 0\n1000000 28.2\n100000000000 16\nend\n"
                     "curve 6\nmember 0\n1000000 28.2\n100000000000 14\nend\n");
  }
  std::string bin_ = kBin;
  std::string listing() const { return talvtest::read_file(job_ + ".TL3"); }
  bool has(const std::string& s) const { return listing().find(s) != std::string::npos; }
  talvtest::TempDir dir_;
  std::string job_;
};

// A results file whose Class 1 loading holds -1000 cycles (the validator refuses such a card) is
// refused naming the loading and the range: its usage share n / N would be negative, and the
// listing gave the usage factor as 0.000 without a word.
TEST_F(Class1Job, ALoadingOfNegativeCyclesIsRefused) {
  prepare(kJob);
  austenitic_test_curves();
  const std::string sv1 = job_ + ".SV1";
  long long at = 0;
  {
    testsv1::Sv1Dump d(sv1);
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    sv1::Asme3Block b;
    b.start = d.i(static_cast<std::int32_t>(L.code_pair(49)));   // ASME III 2007
    at = b.class1(2) + sv1::Asme3Block::kClass1CyclesWord;
    ASSERT_EQ(d.i(static_cast<std::int32_t>(at)), 1000);
  }
  {
    std::fstream f(sv1, std::ios::binary | std::ios::in | std::ios::out);
    const std::int32_t minus = -1000;
    f.seekp(at * 4);
    f.write(reinterpret_cast<const char*>(&minus), 4);
  }
  EXPECT_NE(run("asmeone1"), 0);
  EXPECT_NE(talvtest::read_file(job_ + ".CON")
                .find("CLASS 1 LOADING 2 HAS A NUMBER OF CYCLES OF -1000, OUTSIDE ITS RANGE FROM 0 TO 2.147E+09"),
            std::string::npos)
      << talvtest::read_file(job_ + ".CON");
}

TEST_F(Class1Job, CantileverInputReport) {
  prepare(kJob);
  austenitic_test_curves();
  ASSERT_EQ(run("asmeone1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // Loading combinations, as free numbers them.
  EXPECT_TRUE(has("      1          0          SUS     (SELF WT)")) << listing();
  EXPECT_TRUE(has("      2       1000    A     SUS     (SELF WT)  SUS     (MECHAN )")) << listing();
  // One Eq. 9 combination, the design condition (the design loading named by free's closing record).
  EXPECT_TRUE(has("L O A D   C A S E   C O M B I N A T I O N S (EQ. 9)"));
  EXPECT_TRUE(has("                                1           1      SUS                                 DESIGN CONDITION"))
      << listing();
  // Level A: (1 + 1) x 1 x 1 = 2 load sets, the second without mechanical load: a null set.
  EXPECT_TRUE(has("                                1           2        1000      SUS         SUS")) << listing();
  EXPECT_TRUE(has("                                2           2        1000                   ***** NULL LOAD SET *****"));
  // Material from the statics: Sm = the allowable of the design case, the cold modulus 1/ym of the
  // cold case (both SUS).
  EXPECT_TRUE(has("             Sm (DESIGN ALLOWABLE STRESS)      :        130. N /sqmm")) << listing();
  EXPECT_TRUE(has("             YOUNGS MODULUS (COLD)             :     200000. N /sqmm"));
  // Pipe data at the anchor: plain pipe, B1 0.5, C1 = K1 = B2 = C2 = K2 = C3 = K3 = 1, C3' 0.
  EXPECT_TRUE(has("   1 STRAIGHT INITIAL    0.500  1.000  1.000  1.000  0.000  1.000  0.000  1.000  0.000  1.000  0.000  1.000"))
      << listing();
  EXPECT_TRUE(has("          SUS            200000.         0.0  0.00000000  0.00000000       0.000       0.000"));
}

TEST_F(Class1Job, Eq9StressesStoredInTheResultsSection) {
  prepare(kJob);
  austenitic_test_curves();
  ASSERT_EQ(run("asmeone1"), 0) << talvtest::read_file(job_ + ".CON");
  // At the anchor M = 1000 N x 1 m = 1E6 N mm; Z = pi (D^4 - d^4) / (32 D) = 52677.5 mm3 for
  // 114.3 x 6.02; B2 = 1, no pressure: S = M / Z = 18.9834 N/mm2, listed 18983 kN/m2; the design
  // condition's allowable 1.5 Sm = 195 N/mm2 (195000 kN/m2), ratio 0.0974 (0.10).
  EXPECT_TRUE(has("    1   0 STRAIGHT INITIAL   1       1000.       0.       0.   18983.   18983.  195000. 1.50*Sm    0.10"))
      << listing();
  EXPECT_TRUE(has("                                 COMBINATION  1:      18983. kPa       BRANCH:   1    POINT:  0"));
  // The tables' stress columns name the unit as the summary does, kPa (they said "(kN/m 2)"),
  // each under its column's heading: PL, PB, PL+PB, MAX here; Sn, Sp, S.alt, Se, Eq.13 in the
  // range table.
  std::vector<std::string> ls;
  {
    std::istringstream in(listing());
    for (std::string x; std::getline(in, x);) ls.push_back(x);
  }
  for (const auto& [heading, first] : {std::pair<std::string, std::vector<std::string>>{"PL       PB     PL+PB", {"PL", "PB", "PL+PB", "MAX"}},
                                       {"S.alt", {"Sn", "Sp", "S.alt", "Se", "Eq.13"}}}) {
    const auto h = std::find_if(ls.begin(), ls.end(), [&](const std::string& x) { return x.find(heading) != std::string::npos; });
    ASSERT_NE(h, ls.end()) << listing();
    const auto u = std::find_if(h, ls.end(), [](const std::string& x) { return x.find("(kPa)") != std::string::npos; });
    ASSERT_NE(u, ls.end()) << listing();
    std::size_t at = 0;
    for (const std::string& word : first) {
      const std::size_t w = h->find(word == "PL" ? " PL " : word, at) + (word == "PL" ? 1 : 0);
      const std::size_t k = u->find("(kPa)", at);
      ASSERT_NE(w, std::string::npos) << word;
      ASSERT_NE(k, std::string::npos) << word << "\n" << *u;
      EXPECT_LT(k, w + word.size()) << word << "\n" << *h << "\n" << *u;
      EXPECT_GT(k + 5, w) << word << "\n" << *h << "\n" << *u;
      at = k + 5;
    }
  }
  EXPECT_EQ(listing().find("kN/m"), std::string::npos) << listing();
  // The section: its address in the second word of the design-code pair, behind the combination
  // block; the free-address word behind the whole section (B 1 + S 24 + R 24 + one piece record
  // L = 6 + 2 (8 + 16 P), P = 1: the pair of the two load sets; no key-2 pair, nzero 0).
  const std::string f = talvtest::read_file(job_ + ".SV1");
  const auto word = [&](long long w) {
    std::int32_t v = 0;
    std::memcpy(&v, f.data() + 4 * w, 4);
    return v;
  };
  const auto real = [&](long long w) {
    float v = 0;
    std::memcpy(&v, f.data() + 4 * w, 4);
    return v;
  };
  const std::int32_t ipos = word(1);
  std::vector<std::int32_t> mw(sv1::kMainWords);
  std::memcpy(mw.data(), f.data() + 4 * ipos, mw.size() * 4);
  sv1::MainT m;
  sv1::from_words(mw, m, "parameter block");
  const sv1::Layout L = sv1::compute_layout(ipos, m.counts());
  const std::int32_t pair = L.code_pair(sv1::iscm_code(m.iscm));
  const std::int32_t block = word(pair), A = word(pair + 1);
  EXPECT_GT(A, block);
  const sv1::Asme3Section s = sv1::asme3_section(1, 1, 2, 0, 0, false, A);
  EXPECT_EQ(s.P, 1);
  EXPECT_EQ(word(L.free_word()), A + s.B + s.S + s.R + s.L);
  EXPECT_EQ(word(A), A + s.B + s.S);                 // the branch list
  const long long rec = A + s.B + s.S + s.R;         // the piece record
  EXPECT_EQ(word(rec), 1);
  EXPECT_EQ(word(rec + 3), 1);                       // a straight
  EXPECT_EQ(word(rec + 6), 1);                       // the Class 1 combination of Eq. 9 combination 1
  const double Z = M_PI * (std::pow(114.3, 4) - std::pow(114.3 - 12.04, 4)) / (32 * 114.3);
  EXPECT_NEAR(real(rec + 7 + 2), 1e6 / Z, 1e-3);     // s of end 1
  EXPECT_NEAR(real(rec + 7 + 6), 1e6 / Z / 195, 1e-6);  // its ratio
  EXPECT_NEAR(real(A + s.B), 1e6 / Z, 1e-3);         // the system maximum
  // Phase 3, the pair (1, 2) of the level A loading at end 1: no pressure or thermal terms, so
  // Sn = Sp = M / Z; behind the Eq. 9 part (8 words) the pair list, then the range record (sn,
  // sp, salt, ..., ke, sn_r = Sn / 3 Sm with 3 Sm = 390); Ke 1 as 3 Sm >= Sn, salt = Sp / 2.
  const long long r1 = rec + 6 + 8;
  EXPECT_EQ(word(r1), 1);
  EXPECT_EQ(word(r1 + 1), 2);
  EXPECT_NEAR(real(r1 + 2), 1e6 / Z, 1e-3);
  EXPECT_NEAR(real(r1 + 3), 1e6 / Z, 1e-3);
  EXPECT_NEAR(real(r1 + 4), 0.5e6 / Z, 1e-3);
  EXPECT_FLOAT_EQ(real(r1 + 2 + 10), 1.0f);
  EXPECT_NEAR(real(r1 + 2 + 11), 1e6 / Z / 390, 1e-6);
  EXPECT_FLOAT_EQ(real(rec + 4), 0.0f);  // far below the curve: no usage
  // The range system maxima behind the Eq. 9 ones: Eq. 10 Sn between sets 1 and 2 at point 0 of
  // branch 1.
  const long long mx = A + s.B + 4;
  EXPECT_NEAR(real(mx), 1e6 / Z, 1e-3);
  EXPECT_EQ(word(mx + 4), 1);
  EXPECT_EQ(word(mx + 8), 2);
  EXPECT_EQ(word(mx + 12), 0);
  EXPECT_EQ(word(mx + 16), 1);
}

TEST_F(Class1Job, LevelARangesOfACarbonSteelJob) {
  // The cantilever with extra data that make it carbon steel (Sy 200, Su 400, Sm 130 N/mm2 and
  // E 200 000 N/mm2, given in N/m2), checked on the curve of the program folder.
  talvtest::write_file(job_ + ".INP", kJob);
  ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0);
  talvtest::write_file(job_ + ".ASM", "# Generated by VORM\nA,ASMEJOB,N,N\nC,1,FIX,TIP\nD,1,A,200000,400000,130000,200000\n*\n");
  ASSERT_EQ(talvtest::run({kBin + "/xdata", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
  ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0);
  ASSERT_EQ(run("asmeone1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // Eq. 9 as before; the range of the pair: Sn = Sp = M / Z = 18983 kN/m2, S.alt = Sp / 2 =
  // 9492, Ke 1 (Sn below 3 Sm = 390 000 kN/m2), the ratchet column of a code year from 2004.
  EXPECT_TRUE(has("                                 COMBINATION  1:      18983. kPa       BRANCH:   1    POINT:  0"));
  EXPECT_TRUE(has("M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S   (A.S.M.E.III CLASS 1 (NB-3653))"));
  EXPECT_TRUE(has("    1   0 STRAIGHT INITIAL    1   2      2  2      1000.       0.   18983.     18983.     9492.       0.        0.    OK   1.00"))
      << listing();
  // Carbon steel at Sa = 9.492 N/mm2 = 1.377 ksi x 30E6 / 29.0E6 lies far beyond 1E6 cycles:
  // no usage.
  EXPECT_TRUE(has("                                                                                         CUMULATIVE USAGE FACTOR  0.000"));
  EXPECT_TRUE(has("          EQUATION 10:    18983.  kPa     BETWEEN SETS:   1 AND   2 AT POINT:  0   BRANCH:  1"));
  // Sn stays within 3 Sm: no pair has an Eq. 12 or Eq. 13 range, and the summary says so instead
  // of a range of 0 between sets 0 and 0 at point 0 of branch 0.
  EXPECT_TRUE(has("          EQUATION 12: NO RANGE AT ANY POINT")) << listing();
  EXPECT_TRUE(has("          EQUATION 13: NO RANGE AT ANY POINT"));
  EXPECT_FALSE(has("BETWEEN SETS:   0 AND   0"));
}

TEST_F(Class1Job, FatigueCurvesMissingOrIncomplete) {
  prepare(kJob);
  // The program copied into a folder without FATIGUE.DAT: a message and the data-error exit.
  private_programs("");
  EXPECT_EQ(run("asmeone1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("UNABLE TO OPEN THE FATIGUE CURVE FILE FATIGUE.DAT"), std::string::npos)
      << talvtest::read_file(job_ + ".CON");
  EXPECT_TRUE(has("UNABLE TO OPEN THE FATIGUE CURVE FILE FATIGUE.DAT"));
  // A file without the high-cycle curve of austenitic steel that the anchor needs (index kind 1,
  // code year 2007, Sa below 28.2 ksi: curve 4).
  private_programs("curve 1\nmember 0\n1000000 10\n1000 100\nend\n");
  EXPECT_EQ(run("asmeone1"), 2);
  EXPECT_TRUE(has("FATIGUE.DAT HOLDS NO FATIGUE CURVE 4 (MATERIAL CATEGORY 3, BRANCH 1)")) << listing();
  // A short file.
  talvtest::write_file(bin_ + "/FATIGUE.DAT", std::string("\x04\x01\x00\x00\x00\x04", 6));
  EXPECT_EQ(run("asmeone1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("FATIGUE.DAT is short"), std::string::npos)
      << talvtest::read_file(job_ + ".CON");
}

TEST_F(Class1Job, ExtraDataUserIndicesAndDumps) {
  // Extra data: checks and dumps asked for, a level A loading of 100 cycles with SUS as mechanical
  // load (the extra data program adds a null load set), user index 4, carbon steel with note B,
  // Sy 200, Su 400, Sm 130 N/mm2 and E 200 000 N/mm2 given in N/m2 (x 1000, x 1E6 as read), code
  // 2 (BT) with mismatch 0.5 and out-of-roundness 0.02 at the anchor.
  talvtest::write_file(job_ + ".INP", kJob);
  ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0);
  talvtest::write_file(job_ + ".ASM",
                       "# Generated by VORM\nA,ASMEJOB,Y,Y\nA,100,A,M,SUS\nB,4,1,2,3,4,5,6,7,8,9\nC,1,FIX,TIP\n"
                       "D,1,B,200000,400000,130000,200000\nE,1,BT,0.5,,,0.02\nF,SUS,1.2,0,0.05,0,0.19\n*\n");
  ASSERT_EQ(talvtest::run({kBin + "/xdata", job_}, {"", job_ + ".OUT"}).status, 0);
  ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0);
  ASSERT_EQ(run("asmeone1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  EXPECT_TRUE(has("      3        100    A     SUS     (MECHAN )  ZERO    (NULL LD)")) << listing();
  // Loading 3: the null pair, then (1 + 1) x 1 x 1 combined sets: 2 + 3 = 5 load sets.
  EXPECT_TRUE(has("                                4           3         100      SUS         SUS")) << listing();
  EXPECT_TRUE(has("                       4       1.000   2.000   3.000   4.000   5.000   6.000   7.000   8.000   9.000"));
  // Given in N/m2, listed in the job's units (N/mm2) as the statics' values are: each in one unit
  // beside the others (Sy stood in N/sqm beside Sm in N/sqmm when Sm came from the statics).
  EXPECT_TRUE(has("             Sm (DESIGN ALLOWABLE STRESS)      :        130. N /sqmm")) << listing();
  EXPECT_TRUE(has("             Sy (DESIGN YIELD STRENGTH)        :        200. N /sqmm")) << listing();
  EXPECT_TRUE(has("             Su (ULTIMATE TENSILE STRENGTH)    :        400. N /sqmm")) << listing();
  EXPECT_TRUE(has("             YOUNGS MODULUS (COLD)             :     200000. N /sqmm")) << listing();
  EXPECT_EQ(listing().find(":****"), std::string::npos);
  EXPECT_TRUE(has("             OUT-OF-ROUNDNESS FACTOR           : F1B(K1-Note 3-Table NB-3681(A)-1)"));
  // Code 2 at the anchor: K1 1.2, K2 1.8, C3 0.6, C3' 0.5, K3 1.7; ovality 0.02 t / Do = 0.00105.
  EXPECT_TRUE(has("   1 STRAIGHT   BT       0.500  1.000  1.200  1.000  0.000  1.000  0.000  1.800  0.000  0.600  0.500  1.700  0.001  0.500"))
      << listing();
  // Note B and no pressure: F1 = 1 and the zero-pressure warning of the later editions.
  EXPECT_TRUE(has("                                F1 VALUES  SUS      1.00000"));
  EXPECT_TRUE(has("                    WARNING-ZERO INTERNAL PRESSURE-SEE NB-3683.2(b) ***"));
  // The force dump: 1000 N down at the tip, 1000 N m at the anchor.
  EXPECT_TRUE(has("F O R C E S   A N D   M O M E N T S   A T   P I P E   S E C T I O N   E N D S"));
  EXPECT_TRUE(has("     1    1    1   STRAIGHT INITIAL  SUS             0.    -1000.        0.        0.        0.    -1000."))
      << listing();
}

TEST_F(Class1Job, EditionOf1980) {
  std::string cards = kJob;
  cards.replace(cards.find("1,Y,ASM3,2007"), 13, "1,Y,ASM3,1980");
  prepare(cards);
  austenitic_test_curves();
  EXPECT_EQ(run("asmeone1"), 1);
  ASSERT_EQ(run("asmeone0"), 0) << talvtest::read_file(job_ + ".CON");
  EXPECT_TRUE(has("                                          (INCORPORATING WINTER 1980 ADDENDA)")) << listing();
  EXPECT_TRUE(has("D E R I V E D   L O A D   S E T S (EQS. 7, 8)"));
  // The range summary with the equation numbers of the 1980 edition.
  EXPECT_TRUE(has("          EQUATION  7:    18983.  kPa     BETWEEN SETS:   1 AND   2 AT POINT:  0   BRANCH:  1")) << listing();
  EXPECT_TRUE(has("(THE RANGES FOR EQUATIONS 7,9 & 10 CORRESPOND TO MAXIMUM STRESS RATIOS)"));
  EXPECT_TRUE(has("   1 STRAIGHT INITIAL    0.500  1.000  1.000  1.000  0.000  1.000  0.000  1.000  0.000  1.000  0.000  1.000"));
}

TEST_F(Class1Job, JobOfAnotherDesignCodeEndsWithExit1) {
  std::string cards = kJob;
  cards.replace(cards.find("1,Y,ASM3,2007"), 13, "1,Y,31.3,2018");
  cards.replace(cards.find("Q,,,W,SUS\nQ,1000,A,W,SUS,M,SUS\n"), 30, "S,SUS,,,1,1\n");
  prepare(cards);
  EXPECT_EQ(run("asmeone1"), 1);
  EXPECT_EQ(listing(), "");
}

}  // namespace

namespace {

// A word of the results file that is not a number where the check reads one (an end force, the
// outside diameter, the load-case pressure): refused with the file, the branch and the piece, the
// results file as it was.
TEST_F(Class1Job, AValueThatIsNotANumberIsRefused) {
  prepare(kJob);
  austenitic_test_curves();
  const std::string good = talvtest::read_file(job_ + ".SV1");
  std::vector<sv1::i32> w(good.size() / 4);
  std::memcpy(w.data(), good.data(), w.size() * 4);
  const sv1::i32 ipos = w[1];
  sv1::MainT m;
  sv1::from_words(w.data() + ipos, sv1::kMainWords, m, "parameter block");
  const sv1::Layout L = sv1::compute_layout(ipos, m.counts());
  sv1::BrandsT b;
  sv1::from_words(w.data() + L.brands(1), sv1::kBrandsWords, b, "branch directory");
  const sv1::i32 element = L.element(b.ibads, 1);
  const struct {
    sv1::i32 word;
    const char* message;
  } cases[] = {
      {L.end_forces(element) + 4, ": BRANCH 1, PIECE 1 HOLDS AN END FORCE OR MOMENT THAT IS NOT A NUMBER"},
      {element + sv1::kHeadOdWord, ": BRANCH 1, PIECE 1 HOLDS A CO-ORDINATE, SIZE, DIRECTION OR FACTOR THAT IS NOT A NUMBER"},
      {L.loadcase_item(b.ibads, sv1::kItemP), ": BRANCH 1 HOLDS A LOAD-CASE VALUE (PRESSURE, MODULUS OR ALLOWABLE) THAT IS NOT A NUMBER"},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    const sv1::i32 nan = 0x7fc00000;
    std::memcpy(bad.data() + 4 * static_cast<std::size_t>(c.word), &nan, 4);
    talvtest::write_file(job_ + ".SV1", bad);
    EXPECT_EQ(run("asmeone1"), 2) << c.message;
    const std::string out = talvtest::read_file(job_ + ".CON");
    EXPECT_NE(out.find(" *** ERROR ***  " + job_ + ".SV1" + c.message), std::string::npos) << out;
    EXPECT_TRUE(talvtest::read_file(job_ + ".SV1") == bad) << c.message;
  }
}

}  // namespace
