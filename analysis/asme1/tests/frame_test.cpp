// The Class 1 program frame: captions, unit factors, the edition check, the version check, jobs
// without Class 1 load cases, and damaged results files, on jobs run through the validator and
// the statics solver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "asme_job.hpp"
#include "asme1/frame.hpp"
#include "asme1/readers.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"
#include "statics/sv1layout.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

const std::string kBin = TALV_BIN_DIR;
using i32 = std::int32_t;

TEST(Class1Frame, CaptionsOfTheStressIndexKinds) {
  const std::pair<int, const char*> cases[] = {{1, "        "}, {5, "  BTL1  "},  {19, "  T1L2  "},
                                               {36, "  3FL1  "}, {37, "  3FL2  "}, {0, "        "},
                                               {38, "        "}};
  for (const auto& [k, text] : cases) EXPECT_EQ(BPV_MODULE::CAPTION(k), text) << k;
}

TEST(Class1Frame, UnitFactorsByUnitCode) {
  const struct { i32 iuno; float conm, cons; } cases[] = {{1, 12.0f, 1.0f}, {2, 1000.0f, 1000.0f}, {3, 1000.0f, 1.0f}};
  for (const auto& c : cases) {
    BPV_FACTR::SET_FACTORS(c.iuno);
    EXPECT_EQ(BPV_FACTR::CONM, c.conm) << c.iuno;
    EXPECT_EQ(BPV_FACTR::CONS, c.cons) << c.iuno;
  }
}

using asme1_test::kJob;

class Class1Run : public ::testing::Test {
 protected:
  Class1Run() : dir_(std::string("asme1frame_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    job_ = dir_.file("JOB");
    talvtest::write_file(job_ + ".INP", kJob);
    EXPECT_EQ(talvtest::run({kBin + "/free", job_}, {"", job_ + ".OUT"}).status, 0);
    EXPECT_EQ(talvtest::run({kBin + "/statics", job_}, {"", job_ + ".OUT"}).status, 0)
        << talvtest::read_file(job_ + ".OUT");
  }
  int run(const std::string& program) {
    return talvtest::run({kBin + "/" + program, job_}, {"", job_ + ".CON"}).status;
  }
  std::string listing() const { return talvtest::read_file(job_ + ".TL3"); }
  std::string console() const { return talvtest::read_file(job_ + ".CON"); }
  // Replaces word `w` after the parameter block's start.
  void patch_main_word(int w, i32 v) {
    std::fstream f(job_ + ".SV1", std::ios::in | std::ios::out | std::ios::binary);
    i32 ipos = 0;
    f.seekg(4);
    f.read(reinterpret_cast<char*>(&ipos), 4);
    f.seekp(4LL * (ipos + w));
    f.write(reinterpret_cast<const char*>(&v), 4);
  }
  talvtest::TempDir dir_;
  std::string job_;
};

constexpr int kIscmWord = 115;  // iscm after the name (4 words), the titles (100) and 11 counts

TEST_F(Class1Run, JobWithoutClass1LoadCasesIsADataError) {
  EXPECT_EQ(run("asmeone0"), 2);
  EXPECT_NE(listing().find("         ERROR - THERE IS NO CLASS 1 LOAD CASE INFORMATION"), std::string::npos)
      << listing();
}

TEST_F(Class1Run, EditionOfTheOtherProgramEndsWithExit1AndAnEmptyListing) {
  EXPECT_EQ(run("asmeone1"), 1);
  EXPECT_EQ(listing(), "");
  patch_main_word(kIscmWord, sv1::pack_iscm(16));   // ASME III 1982, base year 1980
  EXPECT_EQ(run("asmeone0"), 1);
  EXPECT_EQ(listing(), "");
  EXPECT_EQ(run("asmeone1"), 2);                    // accepted; no Class 1 load cases
  patch_main_word(kIscmWord, sv1::pack_iscm(1));    // no design code of ASME III
  EXPECT_EQ(run("asmeone1"), 1);
  EXPECT_EQ(run("asmeone0"), 1);
}

TEST_F(Class1Run, ResultsFileOfAnotherVersionIsRefused) {
  patch_main_word(kIscmWord, 5 + 6083 * 65536);
  EXPECT_EQ(run("asmeone0"), 2);
  EXPECT_NE(console().find("RESULTS FILE OF VERSION 6083, NOT 6084"), std::string::npos) << console();
}

TEST_F(Class1Run, MissingOrTruncatedResultsFileIsReported) {
  std::filesystem::resize_file(job_ + ".SV1", 512);
  EXPECT_EQ(run("asmeone0"), 2);
  EXPECT_NE(console().find("JOB.SV1"), std::string::npos) << console();
  std::filesystem::remove(job_ + ".SV1");
  EXPECT_EQ(run("asmeone0"), 2);
  EXPECT_NE(console().find("UNABLE TO OPEN DATA FILE"), std::string::npos) << console();
  EXPECT_NE(console().find("JOB.SV1"), std::string::npos) << console();
}

TEST_F(Class1Run, BranchReaderChecksBranchAndPieceNumbers) {
  TLLIB::COMMAND_ARGUMENT_1 = [this] { return std::optional<std::string>(job_); };
  TLLIB::TLINFL("CLASS1");
  TLLIB::COMMAND_ARGUMENT_1 = nullptr;
  ASSERT_EQ(BPV_CHANNEL::OPFILE(2), 0);
  BPV_MODULE::ADRS.file_words = static_cast<long long>(VIRTUAL_ARRAYS::TOP(1)) * VIRTUAL_ARRAYS::PAGESIZE;
  CLS2A::PARAM();
  CLS2A::ADCAL();
  std::vector<BPV_MODULE::LOADCASE_DATA_T> lcd;
  BPV_MODULE::READBR(1, lcd);
  EXPECT_EQ(BPV_MODULE::BRAN.ibr, 1);
  EXPECT_EQ(BPV_MODULE::BRAN.numpp, 1);
  EXPECT_EQ(BPV_MODULE::BRAN.jnt1.str(), "FIX     ");
  EXPECT_EQ(BPV_MODULE::BRAN.jnt2.str(), "TIP     ");
  ASSERT_EQ(lcd.size(), 2u);
  std::vector<float> f;
  BPV_MODULE::READFR(1, f);
  EXPECT_EQ(f.size(), 24u);
  EXPECT_THROW(BPV_MODULE::READBR(2, lcd), BPV_MODULE::RunError);
  EXPECT_THROW(BPV_MODULE::READFR(2, f), BPV_MODULE::RunError);
  BPV_CHANNEL::ABANDON(2);
}

}  // namespace
