// The Class 1 program on jobs run through the validator and the statics solver: the input report
// of a Class 1 cantilever, and the refusal of a job of another design code.
#include <gtest/gtest.h>

#include <string>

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
  int run(const std::string& program) { return talvtest::run({kBin + "/" + program, job_}, {"", job_ + ".CON"}).status; }
  std::string listing() const { return talvtest::read_file(job_ + ".TL3"); }
  bool has(const std::string& s) const { return listing().find(s) != std::string::npos; }
  talvtest::TempDir dir_;
  std::string job_;
};

TEST_F(Class1Job, CantileverInputReport) {
  prepare(kJob);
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

TEST_F(Class1Job, JobOfAnotherDesignCodeEndsWithExit1) {
  std::string cards = kJob;
  cards.replace(cards.find("1,Y,ASM3,2007"), 13, "1,Y,31.3,2018");
  cards.replace(cards.find("Q,,,W,SUS\nQ,1000,A,W,SUS,M,SUS\n"), 30, "S,SUS,,,1,1\n");
  prepare(cards);
  EXPECT_EQ(run("asmeone1"), 1);
  EXPECT_EQ(listing(), "");
}

}  // namespace
