// The Class 2/3 program on jobs run through the validator and the statics solver.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

TEST_F(Class2Job, MissingResultsFileEndsNonZero) {
  talvtest::write_file(job_ + ".INP", job("ASM3,2007"));
  EXPECT_EQ(run("asmetwo1"), 2);
  EXPECT_NE(talvtest::read_file(job_ + ".CON").find("JOB.SV1"), std::string::npos);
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
