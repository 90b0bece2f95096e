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
#include "codecheck/dynfile.hpp"
#include "statics/sv1layout.hpp"

#include "talvtest/run_program.hpp"
#include "talvtest/sv1_words.hpp"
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
  // After the branch's results, the allowables of those ratios: 1.5 Sh = 195 and, at level B,
  // 1.8 Sh = 234 N/mm2, in kN/sqm.
  EXPECT_TRUE(has("\n               ALLOWABLES OF COMB   1:  SUSTAINED 1.5 Sh   195000.  SUST + OCC 1.8 Sh   234000.\n"))
      << listing();
  // The summary's stress in its unit.
  EXPECT_TRUE(has("    THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.   1 IS     37967. kN/sqm "
                  "IN BRANCH    1 AT POINT    0"))
      << listing();
  EXPECT_TRUE(has("\n" + std::string(50, ' ') + std::string(17, '*')));
}

TEST_F(Class2Job, OtherEditionOrCodeIsRefused) {
  prepare(job("ASM3,2007"));
  EXPECT_EQ(run("asmetwo0"), 1);
  EXPECT_EQ(listing().find("CLASS  2 & 3"), std::string::npos);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1: THE JOB'S ASME III EDITION (2007) IS CHECKED BY asmetwo1"),
            std::string::npos)
      << talvtest::read_file(job_ + ".CON");
}

// A job of another design code has no extra data file: each ASME III program says why it
// does not check it and ends with 1, before it looks for the .PPI.
TEST_F(Class2Job, AJobOfAnotherCodeIsRefusedWithTheReason) {
  std::string cards = job("31.3,2018");
  cards.erase(cards.find("R,SUS,SUS,,,B\n"), 14);
  prepare(cards);
  ASSERT_FALSE(std::filesystem::exists(job_ + ".PPI"));
  // The listing is left as it was: none where none stood, the one of the job's own check kept.
  for (const bool stood : {false, true}) {
    for (const char* program : {"asmetwo1", "asmetwo0", "asmeone1", "asmeone0"}) {
      std::filesystem::remove(job_ + ".TL3");
      if (stood) talvtest::write_file(job_ + ".TL3", "the listing of the job's own check\n");
      EXPECT_EQ(run(program), 1) << program;
      const std::string console = talvtest::read_file(job_ + ".CON");
      EXPECT_NE(console.find("JOB.SV1: THE JOB'S DESIGN CODE IS NOT ASME III"), std::string::npos) << program << ": " << console;
      EXPECT_EQ(console.find("UNABLE TO OPEN"), std::string::npos) << program << ": " << console;
      if (stood)
        EXPECT_EQ(talvtest::read_file(job_ + ".TL3"), "the listing of the job's own check\n") << program;
      else
        EXPECT_FALSE(std::filesystem::exists(job_ + ".TL3")) << program;
    }
  }
}

TEST_F(Class2Job, Edition1980TakesTheEarlyRule) {
  prepare(job("ASM3,1980"));
  EXPECT_EQ(run("asmetwo1"), 1);
  ASSERT_EQ(run("asmetwo0"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  EXPECT_TRUE(has("(INCORPORATING WINTER 1980 ADDENDA)")) << listing();
  // 0.75 i M/Z with i = 1, 0.75 i kept at 1.0: 18.9834 N/mm2 against Sh = 130, ratio 0.146;
  // occasional 0.75 i (Mo + Ms)/Z = 37.967 against 1.2 Sh = 156, ratio 0.243. The 1980 listing keeps
  // the thermal plus sustained column of a level B combination without a thermal case: the sum
  // of the sustained stress and no thermal stress, 18.9834 against Sh + SA = 130 + 0, 0.146.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.15     1000.    37967.   0.24" +
                  std::string(31, ' ') + "18983.   0.15\n"))
      << listing();
  EXPECT_EQ(listing().find("THERMAL STRESS RANGE"), std::string::npos);
}

// The Class 1 program on a job of Class 2 elements only ends non-zero and says why on the console
// (it said nothing there), naming the program that checks the job.
TEST_F(Class2Job, TheClass1CheckSaysWhyItRefusesAClass2Job) {
  prepare(job("ASM3,2007"));
  EXPECT_EQ(run("asmeone1"), 2);
  const std::string con = talvtest::read_file(job_ + ".CON");
  EXPECT_NE(con.find(" *** ERROR ***  " + job_ + ".SV1: THERE IS NO CLASS 1 LOAD CASE INFORMATION (THE JOB HAS NO "
                     "CLASS 1 COMBINATION; ITS CLASS 2 AND 3 ELEMENTS ARE CHECKED BY asmetwo1)\n"),
            std::string::npos)
      << con;
  EXPECT_TRUE(has("ERROR - THERE IS NO CLASS 1 LOAD CASE INFORMATION")) << listing();
  prepare(job("ASM3,1980"));
  EXPECT_EQ(run("asmeone0"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("CHECKED BY asmetwo0)"), std::string::npos);
}

TEST_F(Class2Job, MissingResultsFileEndsNonZero) {
  talvtest::write_file(job_ + ".INP", job("ASM3,2007"));
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1"), std::string::npos);
}

// The word image of a results file, and the file written back from it.
using talvtest::sv1words::write_words;
std::vector<std::int32_t> words(const std::string& path) { return talvtest::sv1words::read_words(path); }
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

// Damaged counts of the Class 1 summary, which size the ASME III section, are refused in one
// message that names them; the results file stays as it was, and the run leaves no listing where
// none stood (it left an empty one).
TEST_F(Class2Job, SectionCountsBeyondTheFileAreNamedAndLeaveNoListing) {
  prepare(kMixed);
  const std::vector<std::int32_t> good = words(job_ + ".SV1");
  const std::size_t counts = first_class2_combination(good) - 6 + sv1::Asme3Block::kSummaryCountsWord;
  for (const std::pair<std::size_t, std::int32_t>& d : {std::pair<std::size_t, std::int32_t>{2, 0x7fffffff}, {0, 0x7fffffff}, {2, -1}}) {
    SCOPED_TRACE(std::to_string(d.first) + " " + std::to_string(d.second));
    std::vector<std::int32_t> w = good;
    w[counts + d.first] = d.second;
    write_words(job_ + ".SV1", w);
    const std::string before = talvtest::read_file(job_ + ".SV1");
    std::filesystem::remove(job_ + ".TL3");
    EXPECT_EQ(run("asmetwo1"), 2);
    const std::string con = talvtest::read_file(job_ + ".CON");
    EXPECT_NE(con.find(" *** ERROR ***  " + job_ + ".SV1: ASME III results section: "), std::string::npos) << con;
    EXPECT_NE(con.find(std::to_string(d.second) + (d.first == 2 ? " load sets" : " design conditions")), std::string::npos)
        << con;
    EXPECT_FALSE(std::filesystem::exists(job_ + ".TL3"));
    EXPECT_EQ(talvtest::read_file(job_ + ".SV1"), before);
    // An earlier listing stays as it was.
    talvtest::write_file(job_ + ".TL3", "an earlier listing\n");
    EXPECT_EQ(run("asmetwo1"), 2);
    EXPECT_EQ(listing(), "an earlier listing\n");
  }
}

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

namespace {

// A tee T on the run A-T-B (114.3 x 6.02, 2000 mm along X, anchored at A and B) with the branch
// T-C (60.3 x 3.91, 1000 mm up, anchored at C), all class 2; 10 kN at T across the plane; load
// cases SUS (Sh 130 N/mm2), HOT and HOT2 (expansions 0.001 and 0.002, SA 150 and 120); a level A
// combination SUS + HOT and a level B combination SUS, SUS + HOT2.
std::string tee_job(const std::string& code) {
  return "1,TEEJOB\n1,Class 2 tee\n1\n1\n1\n1\n1,Y," + code +
         ",N,N,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
         "3,1,A,T,0.0,0.0,0.0,1000.0,0.0,0.0,2\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
         "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.2,0.130,0,0\n5,HOT,0.001,0,0.2,0.150,0,0\n"
         "5,HOT2,0.002,0,0.2,0.120,0,0\n"
         "3,2,T,B,,,,,,,2\n4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n3,3,T,C,,,,,,,2\n4,0.0,1000.0,0.0,,,60.3,3.91,,0,0\n"
         "8,UNITS,N,N,M\n8,T,SUS,0,0,-10000,0,0,0\nR,SUS,,HOT,,A\nR,SUS,SUS,HOT2,,B\n*\n";
}

// Extra data: the dump asked for; Sy 100 N/mm2 (given as 100000 kN/m2) on branch 1.
const char* kTeeExtra = "# Generated by VORM\nA,TEEJOB,N,Y\nC,1,A,T\nD,1,A,100000,400000,130000,200000\nC,2,T,B\nC,3,T,C\n*\n";

class Class2Tee : public ::testing::Test {
 protected:
  Class2Tee() : dir_(std::string("asme2tee_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    job_ = dir_.file("JOB");
  }
  void prepare(const std::string& cards, const char* extra) {
    talvtest::write_file(job_ + ".INP", cards);
    ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    if (extra) {
      talvtest::write_file(job_ + ".ASM", extra);
      ASSERT_EQ(talvtest::run({kBin + "/xdata", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    }
    ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
  }
  int run(const std::string& program) { return talvtest::run({kBin + "/" + program, job_}, {"", job_ + ".CON"}).status; }
  std::string listing() const { return talvtest::read_file(job_ + ".TL3"); }
  bool has(const std::string& s) const { return listing().find(s) != std::string::npos; }
  // The numbers of the first listing line that starts with `head`.
  std::vector<double> numbers(const std::string& head) const {
    const std::string l = listing();
    const auto at = l.find("\n" + head);
    std::vector<double> v;
    if (at == std::string::npos) return v;
    std::istringstream in(l.substr(at + 1 + head.size(), l.find('\n', at + 1) - at - 1 - head.size()));
    double x;
    while (in >> x) v.push_back(x);
    return v;
  }
  talvtest::TempDir dir_;
  std::string job_;
};

TEST_F(Class2Tee, BranchConnectionsRangesSifTableAndDump) {
  prepare(tee_job("ASM3,2007"), kTeeExtra);
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // The tee end of branch 1 lies on the run; no marker: the default tee with its warning.
  EXPECT_TRUE(has("\n      ***** WARNING - TEE PIECE MARKER NOT GIVEN - DEFAULT APPLIES *****\n")) << listing();
  // From 2004 a run-side connection takes the point's moment with B2 of the run and the run
  // modulus: R 54.14, RB 28.195, TN = t 3.91: B2r = 0.9 (28.195/3.91)^(1/4) = 1.47484,
  // ZR = pi 54.14^2 6.02 = 55435 mm3. Sustained B2r M/ZR, occasional twice that against
  // min(1.8 Sh, 1.5 Sy) = min(234, 150) = 150.
  const std::vector<double> t = numbers("   1  1 STRAIGHT TEE7       1");
  ASSERT_GE(t.size(), 3u) << listing();
  EXPECT_NEAR(t[1], 1.47484 * t[0] * 1000 / 55435 * 1000, 0.0005 * t[1]);
  const std::vector<double> t2 = numbers("                            2");  // combination 2 of the anchor A
  const std::vector<double> a = numbers("   1  0 STRAIGHT INITIAL    1");
  ASSERT_GE(a.size(), 3u);
  // At A a plain pipe: B2 1, Z 52677.5; occasional 2 M/Z against 150.
  EXPECT_NEAR(a[1], a[0] * 1000 / 52677.5 * 1000, 0.0005 * a[1]);
  ASSERT_GE(t2.size(), 6u);
  EXPECT_NEAR(t2[4], 2 * a[1], 2.0);
  EXPECT_NEAR(t2[5], 2 * a[1] / 1000 / 150, 0.006);
  EXPECT_TRUE(has("USER-SUPPLIED Sy (YIELD STRENGTH) FOR BRANCH     1  :     100000. kN/sqm")) << listing();
  // Two thermal combinations: the range lines of every point and the summary.
  EXPECT_TRUE(has("                            THERMAL STRESS RANGE:       NULL    ( 0)  HOT2    ( 2)")) << listing();
  EXPECT_TRUE(has("                            THERMAL+SUST STRESS RANGE:  NULL    ( 0)  HOT2    ( 2) [ SUST CASE= SUS     ( 2) ]"));
  EXPECT_TRUE(has("      THE THERMAL STRESS RANGE CORRESPONDING TO THE MAXIMUM THERMAL STRESS RANGE RATIO IS"));
  EXPECT_TRUE(has("      FOR SUSTAINED LOADCASE SUS     ( 2) AND THERMAL LOADCASE PAIR NULL    ( 0)  HOT2    ( 2) IN BRANCH"));
  // The SIF table: the tee ends with run and branch moduli (ZB = pi 28.195^2 3.91 = 9765);
  // the branch side i = max(1.5, 2 x 0.75 x TERM2) = 2.843 (TERM2 = 1.89557).
  EXPECT_TRUE(has("           1         1       STRAIGHT  TEE7        0.500     1.475     1.422     2.100     1.575"
                  "                 55435.     9765.\n"))
      << listing();
  EXPECT_TRUE(has("           3         0       STRAIGHT  TEE7        0.500     1.475     1.422     2.843     2.133"));
  EXPECT_TRUE(has("           1         0       STRAIGHT  INITIAL     0.500          1.000          1.000     1.000"
                  "                      52678.\n"));
  // The dump the extra data asked for, after the end-of-run mark.
  const std::string l = listing();
  const auto mark = l.find(std::string(50, ' ') + std::string(17, '*'));
  const auto dump = l.find("F O R C E S   A N D   M O M E N T S   A T   P I P E   S E C T I O N   E N D S");
  ASSERT_NE(dump, std::string::npos) << l;
  EXPECT_LT(mark, dump);
  // The work file is gone.
  EXPECT_FALSE(std::filesystem::exists(job_ + ".PC2"));
}

TEST_F(Class2Tee, Before2004TheBranchAndRunMomentsTakePart) {
  prepare(tee_job("ASM3,1992"), nullptr);
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // Branch 3 starts on the branch side of the tee: its reported sustained moment is the branch
  // leg's own resultant, that of the point; the stress adds the run term, so it exceeds the
  // branch term B2b Mb/ZB alone (B2b = 1.5 TERM2 = 2.843 before 2006, ZB 9765).
  const std::vector<double> b = numbers("   3  0 STRAIGHT TEE7       1");
  ASSERT_GE(b.size(), 3u) << listing();
  EXPECT_GT(b[1], 2.8434 * b[0] * 1000 / 9765 * 1000);
  EXPECT_TRUE(has("(INCORPORATING 1992 ADDENDA)"));
}

TEST_F(Class2Tee, Edition1980HasNoIndicesAndNoRanges) {
  prepare(tee_job("ASM3,1980"), kTeeExtra);
  ASSERT_EQ(run("asmetwo0"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  EXPECT_EQ(listing().find("THERMAL STRESS RANGE"), std::string::npos);
  EXPECT_EQ(listing().find("S T R E S S   I N D I C E S"), std::string::npos);
  EXPECT_EQ(listing().find("USER-SUPPLIED Sy"), std::string::npos);
  EXPECT_TRUE(has("(A.S.M.E.III-CLASS 2/3 (NC-3652/ND-3652)-1980)")) << listing();
  // The tee end without a marker is a welding tee: h = 4.4 T/R = 4.4 x 6.02/54.14 = 0.489250,
  // i = 0.9/h^(2/3) = 0.9/0.62090 = 1.4495, 0.75 i = 1.0871.
  EXPECT_TRUE(has("                                           1         1       STRAIGHT  TEE1       1.450     1.087")) << listing();
}

TEST_F(Class2Tee, ExtraDataOfAnotherSystemEndsWithTheDataError) {
  prepare(tee_job("ASM3,2007"), kTeeExtra);
  const std::string ppi = talvtest::read_file(job_ + ".PPI");
  // The cantilever of one branch given the tee's extra data.
  prepare(job("ASM3,2007"), nullptr);
  talvtest::write_file(job_ + ".PPI", ppi);
  const std::string before = talvtest::read_file(job_ + ".SV1");
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_TRUE(has("  ERROR-ADDITIONAL DATA DESCRIBES A DIFFERENT SYSTEM\n")) << listing();
  EXPECT_TRUE(has("  ERROR RUN TERMINATING - DATA MISMATCH"));
  EXPECT_EQ(listing().find("M O M E N T S  A N D"), std::string::npos);
  EXPECT_EQ(talvtest::read_file(job_ + ".SV1"), before);
  // A file cut short inside its head: a message naming it and the data-error exit.
  talvtest::write_file(job_ + ".PPI", ppi.substr(0, 30));
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.PPI"), std::string::npos) << talvtest::read_file(job_ + ".CON");
}

}  // namespace

namespace {

// The cantilever with dynamics: the parameter block of its results file says one dynamic case and
// its combination takes dynamic case 5 besides SUS as occasional load.
TEST_F(Class2Job, OccasionalWithADynamicCase) {
  prepare(job("ASM3,2007"));
  std::vector<std::int32_t> w = words(job_ + ".SV1");
  const std::size_t ipos = static_cast<std::size_t>(w[1]);
  sv1::MainT m;
  sv1::from_words(&w[ipos], sv1::kMainWords, m, "parameter block");
  m.isdy = 2;
  m.ndcomb = 1;
  const std::vector<std::int32_t> mw = sv1::to_words(m);
  std::copy(mw.begin(), mw.end(), w.begin() + static_cast<std::ptrdiff_t>(ipos));
  w[first_class2_combination(w) + 4] = 5;
  write_words(job_ + ".SV1", w);
  // Dynamic moments (four values a point, moments in N m): (0, 0, 500) at the anchor, 0 at the tip.
  codecheck::DynFile d;
  d.icue = 1;
  d.cases = {5};
  codecheck::DynPiece p;
  p.type = 1;
  p.points = {{0, 0, 0, 500}, {0, 0, 0, 0}};
  d.branches = {{1, {p}}};
  codecheck::write_dyn_file(job_ + ".DYN", d);
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // The static moment at the anchor is (0, 0, -1e6) N mm; unsigned dynamics add by components:
  // |S| + D = (0, 0, 1.5e6), so Mo = 1500 N m; Eq. 9 B2 (Mo + Ms)/Z = 2.5e6/52677.5 = 47.459 N/mm2
  // against 1.8 Sh = 234, ratio 0.203.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.10     1500.    47459.   0.20")) << listing();
  // The combination report: the dynamic case number in 7 columns after the three names.
  EXPECT_TRUE(has("                           1         SUS          SUS" + std::string(28, ' ') + "5           B\n")) << listing();
  EXPECT_FALSE(std::filesystem::exists(job_ + ".DV1"));
  // A .DYN cut short: its name and the data-error exit.
  std::filesystem::resize_file(job_ + ".DYN", 20);
  write_words(job_ + ".SV1", w);
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.DYN"), std::string::npos) << talvtest::read_file(job_ + ".CON");
}

}  // namespace

namespace {

TEST_F(Class2Job, UserStressIndices) {
  // User stress index 4 (B1 0.6, B2 1.7) at the anchor end.
  talvtest::write_file(job_ + ".INP", job("ASM3,2007"));
  ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0);
  talvtest::write_file(job_ + ".ASM", "# Generated by VORM\nA,ASMEJOB,N,N\nB,4,0.6,0,0,1.7,0,0,0,0,0\nC,1,FIX,TIP\nE,1,USER,4\n*\n");
  ASSERT_EQ(talvtest::run({kBin + "/xdata", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
  ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0);
  const std::string ppi = talvtest::read_file(job_ + ".PPI");
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // B2 M/Z = 1.7 x 1e6/52677.5 = 32.272 N/mm2 against 195 (0.17); twice that against 234 (0.28).
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    32272.   0.17     1000.    64544.   0.28")) << listing();
  EXPECT_TRUE(has("           1         0       STRAIGHT  USER        0.600          1.700          1.000     1.000"));
  // The file's record of index 4 renumbered 5: the piece names a key that no record holds.
  std::string bad = ppi;
  std::int32_t four = 4;
  float b1 = 0.6f;
  std::string key(8, '\0');
  std::memcpy(key.data(), &four, 4);
  std::memcpy(key.data() + 4, &b1, 4);
  const auto at = bad.find(key);
  ASSERT_NE(at, std::string::npos);
  bad[at] = 5;
  talvtest::write_file(job_ + ".PPI", bad);
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.PPI: BRANCH 1 PIECE 1 NAMES USER STRESS INDEX 4, WHICH NO RECORD HOLDS"),
            std::string::npos)
      << talvtest::read_file(job_ + ".CON");
}

}  // namespace

namespace {

TEST_F(Class2Tee, DebugListingOfTheRangedPairs) {
  prepare(tee_job("ASM3,2007"), nullptr);
  // The intermediate printout switch of the parameter block set.
  std::vector<std::int32_t> w = words(job_ + ".SV1");
  const std::size_t ipos = static_cast<std::size_t>(w[1]);
  sv1::MainT m;
  sv1::from_words(&w[ipos], sv1::kMainWords, m, "parameter block");
  m.imin = 1;
  const std::vector<std::int32_t> mw = sv1::to_words(m);
  std::copy(mw.begin(), mw.end(), w.begin() + static_cast<std::ptrdiff_t>(ipos));
  write_words(job_ + ".SV1", w);
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  const std::string d = talvtest::read_file(job_ + ".DBG");
  EXPECT_NE(d.find("S T R E S S  R A N G I N G  I N T E R M E D I A T E  P R I N T O U T"), std::string::npos) << d;
  EXPECT_NE(d.find("\n               *** A        T        ***\n"), std::string::npos);
  EXPECT_NE(d.find("\n               *** T        B        ***\n"), std::string::npos);
  // Per point the pairs (unloaded, HOT), (unloaded, HOT2), (HOT, HOT2): load cases 2 and 3. The
  // range allowable: SA of the hot case against the unloaded state (150 N/mm2), the smaller of
  // the two between hot states (120); the first pair of the run is the largest so far of piece,
  // branch and system ("PBS").
  EXPECT_NE(d.find("\n   1  0 STRAIGHT INITIAL     0   2"), std::string::npos) << d;
  EXPECT_NE(d.find("150000.   0.00  PBS\n"), std::string::npos) << d;
  EXPECT_NE(d.find("\n   1  0 STRAIGHT INITIAL     2   3"), std::string::npos);
  EXPECT_NE(d.find(" 120000.   0.00     \n"), std::string::npos);
  // The sustained state of combination 1 against Sh + SA = 130 + 150 N/mm2; D/4t = 114.3/(4 x 6.02).
  EXPECT_NE(d.find("Sh + Sa  280000."), std::string::npos);
  EXPECT_NE(d.find("Do/4t  4.7467 Sif  1.0000"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Class2Job, Class3ByEdition) {
  // The cantilever as a class 3 branch with Sy 100 N/mm2 in its extra data.
  auto prepare3 = [&](const std::string& code) {
    std::string cards = job(code);
    cards.replace(cards.find("0.0,0.0,2\n4,UNITS"), 9, "0.0,0.0,3");
    talvtest::write_file(job_ + ".INP", cards);
    ASSERT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    talvtest::write_file(job_ + ".ASM", "# Generated by VORM\nA,ASMEJOB,N,N\nC,1,FIX,TIP\nD,1,A,100000,400000,130000,200000\n*\n");
    ASSERT_EQ(talvtest::run({kBin + "/xdata", job_}, {"", job_ + ".OUT"}).status, 0) << talvtest::read_file(job_ + ".OUT");
    ASSERT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0);
    std::filesystem::remove(job_ + ".TL3");
  };
  prepare3("ASM3,1984");
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // From 1984 class 3 takes the later rule: B2 M/Z = 18.98 N/mm2 against 1.5 Sh = 195 (0.10);
  // occasional 37.97 against min(1.8 x 130, 1.5 x 100) = 150 (0.25); the yield strength note.
  EXPECT_TRUE(has("(A.S.M.E.III-CLASS 3 (ND-3652)-1983)")) << listing();
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.10     1000.    37967.   0.25")) << listing();
  EXPECT_TRUE(has("USER-SUPPLIED Sy (YIELD STRENGTH) FOR BRANCH     1  :     100000. kN/sqm"));
  prepare3("ASM3,1983");
  ASSERT_EQ(run("asmetwo1"), 0) << talvtest::read_file(job_ + ".CON") << listing();
  // Before 1984 the early rule: 0.75 i M/Z (0.75 i kept at 1.0) against Sh (0.15), occasional
  // against 1.2 Sh = 156 (0.24), no yield strength note.
  EXPECT_TRUE(has("   1  0 STRAIGHT INITIAL    1     1000.    18983.   0.15     1000.    37967.   0.24")) << listing();
  EXPECT_EQ(listing().find("USER-SUPPLIED Sy"), std::string::npos);
}

}  // namespace
