// The validator as a program: its files, its exit status, and the statics solver's input phase
// on every model file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../tests/support/include/talvtest/run_program.hpp"
#include "../../../tests/support/include/talvtest/scoped_env.hpp"
#include "jobs.hpp"

namespace {

const std::string kBin = TALV_BIN_DIR;

// The program's exit status; its console output goes to `out`.
int run(const std::string& program, const std::string& job, const std::string& out) {
  return talvtest::run({program, job}, {"", out}).status;
}

std::string slurp(const std::string& path) { return talvtest::read_file(path); }

// How often `what` stands in `s`.
std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

class FreeRun : public ::testing::Test {
 protected:
  FreeRun() : dir_(std::string("free_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    job_ = dir_.file("JOB");
  }
  void input(const std::string& text) { std::ofstream(job_ + ".INP") << text; }
  int free() { return run(kBin + "/free", job_, job_ + ".OUT"); }
  // The statics listing is appended to; as the editor does before a run, the job's old listing
  // goes first, so that a failure shows the listing of this run.
  int statics() {
    std::filesystem::remove(job_ + ".TL2");
    return run(kBin + "/statics", job_, job_ + ".OUT2");
  }
  bool exists(const std::string& ext) const { return std::filesystem::exists(job_ + ext); }
  std::string listing() const { return slurp(job_ + ".TL1"); }

  talvtest::TempDir dir_;
  std::string job_;
};

}  // namespace

TEST_F(FreeRun, EveryJobValidatesAndStaticsReadsItsModelFile) {
  const std::pair<const char*, std::string> cases[] = {
      {"sample", jobs::sample()}, {"specials", jobs::kSpecials}, {"loop", jobs::kLoop},
      {"asme", jobs::kAsme},      {"bs806", jobs::kBs806},       {"spectra", jobs::kSpectra},
      {"time history", jobs::kTimeHistory}, {"dummy start", jobs::kDummyStart},
  };
  for (const auto& [name, text] : cases) {
    input(text);
    ASSERT_EQ(free(), 0) << name << "\n" << slurp(job_ + ".OUT") << listing();
    EXPECT_TRUE(exists(".BIN")) << name;
    EXPECT_EQ(listing().find("ERROR-"), std::string::npos) << name;
    EXPECT_NE(listing().find("MODEL FILE WRITTEN"), std::string::npos) << name;
    EXPECT_EQ(statics(), 0) << name << "\n" << slurp(job_ + ".OUT2") << slurp(job_ + ".TL2");
  }
}

TEST_F(FreeRun, BadCardsListTheirErrorsAndLeaveNoModelFile) {
  input(jobs::sample());
  ASSERT_EQ(free(), 0);
  ASSERT_TRUE(exists(".BIN"));
  // The same job with a label that ends no branch and a number that does not read.
  std::string t = jobs::replace_line(jobs::sample(), "9,B20,T,Y", "9,B21,T,Y");
  t = jobs::replace_line(t, "4,2000.0,0.0,0.0", "4,2000.0,0.0,0.O");
  input(t);
  EXPECT_EQ(free(), 1);
  EXPECT_FALSE(exists(".BIN"));   // the model file of the first run is gone
  const std::string l = listing();
  const std::size_t card = l.find("     36   9,B21,T,Y\n");
  ASSERT_NE(card, std::string::npos) << l;
  EXPECT_EQ(l.compare(card + 20, 7, "ERROR- "), 0) << l.substr(card, 120);
  EXPECT_NE(l.find("ERROR- FIELD 3 (\"0.O\") IS NOT A NUMBER"), std::string::npos) << l;
  EXPECT_NE(l.find("NO MODEL FILE WRITTEN"), std::string::npos);
  const std::string out = slurp(job_ + ".OUT");
  EXPECT_NE(out.find("ERROR- CONSTRAINT AT LABEL \"B21\", WHICH ENDS NO BRANCH  (LINE 36)"), std::string::npos) << out;
}

// A load case card whose expansion is the undefined value -999999 (as a writer puts it where the
// material's table has no value, "-1E+06" in five digits) is refused with its line, not analysed
// as a kilometre of expansion per metre.
TEST_F(FreeRun, AFieldHoldingTheUndefinedValueIsRefused) {
  for (const char* text : {"-1E+06", "-999999", "-999999.0"}) {
    input(jobs::replace_line(jobs::sample(), "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627",
                             std::string("5,OPE,") + text + ",10,0.19139,0.132,1,1,,,,,,1.0627"));
    EXPECT_EQ(free(), 1) << text;
    EXPECT_FALSE(exists(".BIN")) << text;
    const std::string l = listing();
    const std::string card = std::string("   5,OPE,") + text + ",10,";
    const std::size_t at = l.find(card);
    ASSERT_NE(at, std::string::npos) << text << "\n" << l;
    EXPECT_NE(l.find(std::string("ERROR- FIELD 2 (\"") + text + "\") HOLDS THE UNDEFINED VALUE -999999", at),
              std::string::npos)
        << l;
    EXPECT_NE(l.find("NO MODEL FILE WRITTEN"), std::string::npos) << text;
  }
}

TEST_F(FreeRun, MissingInputFile) {
  EXPECT_EQ(free(), 2);
  EXPECT_NE(listing().find("ERROR- THE ANALYSIS INPUT FILE"), std::string::npos);
  EXPECT_FALSE(exists(".BIN"));
}

TEST_F(FreeRun, AsmeJobLeavesAnExtraDataFileWithoutData) {
  input(jobs::kAsme);
  ASSERT_EQ(free(), 0) << listing();
  // Two framed records: four unused integers, then igo = 0 (no extra data): 18 + 6 bytes.
  const std::string ppi = slurp(job_ + ".PPI");
  ASSERT_EQ(ppi.size(), 24u);
  EXPECT_EQ(static_cast<unsigned char>(ppi[0]), 16u);
  EXPECT_EQ(static_cast<unsigned char>(ppi[18]), 4u);
  EXPECT_EQ(ppi.substr(19, 4), std::string(4, '\0'));
  // A job of another code removes an extra data file left from an earlier run.
  input(jobs::sample());
  ASSERT_EQ(free(), 0);
  EXPECT_FALSE(exists(".PPI"));
}

// A bend radius on the last projection of a branch, where the next branch turns away at the
// label: the solver could form no bend there, so the validator refuses the input.
TEST_F(FreeRun, BendRadiusOnTheLastProjectionOfABranchIsAnError) {
  std::string t = jobs::replace_line(jobs::kAsme, "4,0.0,0.0,1000.0", "");   // branch 1's second piece
  t = jobs::replace_line(t, "4,0.0,0.0,1000.0", "4,0.0,0.0,2000.0");          // branch 2 from (2000, 0, 0)
  ASSERT_EQ(t.find("LINE NOT FOUND"), std::string::npos);
  input(t);
  EXPECT_EQ(free(), 1);
  EXPECT_FALSE(exists(".BIN"));
  const std::string l = listing();
  const std::size_t card = l.find("     14   4,2000.0,0.0,0.0,,152,114.3,6.02,,17.5,8.21\n");
  ASSERT_NE(card, std::string::npos) << l;
  // The finding stands under its card.
  EXPECT_EQ(l.compare(l.find('\n', card) + 1, 56, "ERROR- BEND RADIUS ON PROJECTION 1 OF BRANCH 1, ITS LAST"), 0) << l;
}

// A file that is no input of cards (a program, a text of prose, an input with a NUL byte) is
// refused in one message on the console and in the listing, and no model file is written.
TEST_F(FreeRun, AFileThatIsNoInputIsRefusedInOneMessage) {
  const std::string program = slurp(kBin + "/statics").substr(0, 65536);
  std::string prose;
  for (int k = 0; k < 300; ++k) prose += "This is a letter, not an input: line " + std::to_string(k) + "\n";
  std::string with_nul = jobs::sample();
  with_nul.insert(with_nul.size() / 2, 1, '\0');
  const std::pair<const char*, std::string> cases[] = {
      {"a program", program}, {"a letter", prose}, {"an input with a NUL byte", with_nul}};
  for (const auto& [name, text] : cases) {
    std::ofstream(job_ + ".INP", std::ios::binary) << text;
    EXPECT_EQ(free(), 1) << name;
    const std::string out = slurp(job_ + ".OUT");
    const std::string message = "ERROR- THE ANALYSIS INPUT FILE " + job_ + ".INP IS NO INPUT OF CARDS: ";
    EXPECT_NE(out.find(message), std::string::npos) << name << "\n" << out.substr(0, 2000);
    EXPECT_EQ(out.find("ERROR-"), out.rfind("ERROR-")) << name << "\n" << out.substr(0, 2000);   // one message
    EXPECT_NE(listing().find(message), std::string::npos) << name;
    EXPECT_LT(listing().size(), 2000u) << name;
    EXPECT_FALSE(exists(".BIN")) << name;
  }
}

// A flood of errors lists the first hundred, then how many more there were; the count of all
// closes the listing.
TEST_F(FreeRun, AFloodOfErrorsIsCutShortWithTheirCount) {
  std::string text = jobs::sample();
  const std::size_t after_first = text.find('\n') + 1;
  std::string bad;
  for (int k = 0; k < 500; ++k) bad += "ZZ," + std::to_string(k) + "\n";   // an unknown card key each
  text.insert(after_first, bad);
  input(text);
  EXPECT_EQ(free(), 1);
  const std::string out = slurp(job_ + ".OUT");
  const std::string l = listing();
  const std::size_t listed = count(l, "\nERROR- ");
  EXPECT_EQ(listed, 101u) << l.substr(0, 3000);   // a hundred and the count of the rest
  EXPECT_EQ(count(out, " ERROR- "), 101u);
  const auto errors_at = l.find(" ERRORS   ");
  ASSERT_NE(errors_at, std::string::npos);
  const int all = std::stoi(l.substr(l.rfind('\n', errors_at) + 1));
  EXPECT_GE(all, 500);
  const std::string more = "ERROR- " + std::to_string(all - 100) + " MORE ERRORS NOT LISTED (THE FIRST 100 ARE LISTED)";
  EXPECT_NE(l.find(more), std::string::npos) << l.substr(l.size() > 3000 ? l.size() - 3000 : 0);
  EXPECT_NE(out.find(more), std::string::npos);
  EXPECT_FALSE(exists(".BIN"));
}

// Warnings are cut short as errors are: 5,000 cards after the closing "*" give a hundred warnings
// and the count of the rest, on the console and in the listing; the model file is written.
TEST_F(FreeRun, AFloodOfWarningsIsCutShortWithTheirCount) {
  std::string text = jobs::sample();
  for (int k = 0; k < 5000; ++k) text += "4," + std::to_string(k) + ".0\n";
  input(text);
  EXPECT_EQ(free(), 0);
  const std::string out = slurp(job_ + ".OUT");
  const std::string l = listing();
  EXPECT_EQ(count(out, " WARNING- "), 101u) << out.substr(0, 2000);
  EXPECT_EQ(count(l, "\nWARNING- "), 101u);
  const std::string more = "WARNING- 4900 MORE WARNINGS NOT LISTED (THE FIRST 100 ARE LISTED)";
  EXPECT_NE(out.find(more), std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_NE(l.find(more), std::string::npos);
  EXPECT_NE(l.find(" 5000 WARNINGS"), std::string::npos);
  EXPECT_TRUE(exists(".BIN"));
}

// A first card of megabytes is shown in its error by its start and its length, not whole.
TEST_F(FreeRun, AHugeFirstCardIsNotEchoedWhole) {
  std::string text = jobs::sample();
  const std::string huge(5 << 20, 'N');
  text.replace(0, text.find('\n'), "1," + huge);
  input(text);
  EXPECT_EQ(free(), 1);
  const std::string out = slurp(job_ + ".OUT");
  EXPECT_LT(out.size(), 100000u);
  EXPECT_NE(out.find("CALCULATION NAME \"" + huge.substr(0, 60) + "...\" (5242880 CHARACTERS) IS LONGER THAN"),
            std::string::npos)
      << out.substr(0, 1000);
}

// The model file holds 16 characters of the calculation name, by which the later programs tell
// the job's files from another's: a longer name is refused on its card (it was cut, so that two
// revisions "PLANT-7-REVISION-A" and "PLANT-7-REVISION-B" made one job), no model file written;
// 16 characters go through.
TEST_F(FreeRun, ACalculationNameLongerThanTheModelFileHoldsIsRefused) {
  std::string text = jobs::sample();
  text.replace(0, text.find('\n'), "1,PLANT-7-REVISION-A");
  input(text);
  EXPECT_EQ(free(), 1);
  EXPECT_NE(slurp(job_ + ".OUT").find("ERROR- CALCULATION NAME \"PLANT-7-REVISION-A\" (18 CHARACTERS) IS LONGER THAN "
                                      "THE MODEL FILE HOLDS: AT MOST 16 CHARACTERS"),
            std::string::npos)
      << slurp(job_ + ".OUT");
  EXPECT_FALSE(exists(".BIN"));
  text.replace(0, text.find('\n'), "1,PLANT-7-REVIS-A");
  input(text);
  EXPECT_EQ(free(), 0) << slurp(job_ + ".OUT");
  EXPECT_TRUE(exists(".BIN"));
}

// A job name that the later programs could not name their files from is refused by the first
// program, before any file of the job is touched; one of the longest names goes through.
TEST_F(FreeRun, AJobNameTooLongForTheChainIsRefusedAtOnce) {
  const std::string longest = dir_.file(std::string(200, 'J'));
  std::ofstream(longest + ".INP") << jobs::sample();
  EXPECT_EQ(run(kBin + "/free", longest, dir_.file("OUT")), 0) << slurp(dir_.file("OUT"));
  EXPECT_EQ(run(kBin + "/statics", longest, dir_.file("OUT")), 0) << slurp(dir_.file("OUT"));
  const std::string name(251, 'L');
  const std::string job = dir_.file(name);
  std::ofstream(job + ".INP") << jobs::sample();
  std::ofstream(job + ".BIN") << "the model file of an earlier run";
  EXPECT_EQ(run(kBin + "/free", job, dir_.file("OUT")), 2);
  const std::string out = slurp(dir_.file("OUT"));
  EXPECT_NE(out.find("ERROR- THE JOB NAME " + name.substr(0, 40) + "... HAS 251 CHARACTERS: A JOB NAME HOLDS AT MOST 200"),
            std::string::npos)
      << out;
  EXPECT_EQ(slurp(job + ".BIN"), "the model file of an earlier run");
  EXPECT_FALSE(std::filesystem::exists(job + ".TL1"));
}

// A model file of another calculation than the job's input names is refused by statics with both
// names, and no results file is written.
TEST_F(FreeRun, StaticsRefusesTheModelFileOfAnotherJob) {
  input(jobs::sample());
  ASSERT_EQ(free(), 0) << slurp(job_ + ".OUT");
  ASSERT_EQ(statics(), 0) << slurp(job_ + ".OUT2");
  std::filesystem::remove(job_ + ".SV1");
  std::string other = jobs::sample();
  other.replace(0, other.find('\n'), "1,ANOTHER");
  input(other);
  EXPECT_EQ(statics(), 2);
  EXPECT_NE(slurp(job_ + ".OUT2").find("THE MODEL FILE " + job_ + ".BIN IS OF THE JOB \"SAMPLE\", NOT OF \"ANOTHER\" OF THE INPUT " +
                                       job_ + ".INP: VALIDATE THE INPUT AGAIN"),
            std::string::npos)
      << slurp(job_ + ".OUT2");
  EXPECT_FALSE(exists(".SV1"));
}

// A full disk at a work file of statics: the message says what the file is, and no results file
// is left.
TEST_F(FreeRun, StaticsSaysWhatItsWorkFileIsOnAFullDisk) {
  input(jobs::sample());
  ASSERT_EQ(free(), 0) << slurp(job_ + ".OUT");
  {
    talvtest::ScopedEnv fault("TALV_FAIL_WRITE", ".TMP:0");
    EXPECT_EQ(statics(), 2);
  }
  const std::string out = slurp(job_ + ".OUT2");
  EXPECT_NE(out.find("No space left on device"), std::string::npos) << out;
  EXPECT_NE(out.find("_STATICS_"), std::string::npos) << out;
  EXPECT_NE(out.find(" *** ERROR *** the file is a work file of statics beside the job's files: the job's folder has no "
                     "room for the run; no results file is written"),
            std::string::npos)
      << out;
  EXPECT_FALSE(exists(".SV1"));
}

// A listing that cannot be created ends the run non-zero without a model file; a model file that
// cannot be written counts among the errors that the listing and the console report.
TEST_F(FreeRun, TheValidatorsOwnFailuresEndTheRunAndAreCounted) {
  input(jobs::sample());
  std::filesystem::create_directories(job_ + ".TL1");
  EXPECT_EQ(free(), 3);
  EXPECT_NE(slurp(job_ + ".OUT").find(" ERROR- THE LISTING " + job_ + ".TL1 CANNOT BE CREATED: Is a directory\n"),
            std::string::npos)
      << slurp(job_ + ".OUT");
  EXPECT_FALSE(exists(".BIN"));
  std::filesystem::remove_all(job_ + ".TL1");
  {
    talvtest::ScopedEnv fault("TALV_FAIL_WRITE", ".BIN:100");
    EXPECT_EQ(free(), 3);
  }
  EXPECT_NE(listing().find("      1 ERRORS   0 WARNINGS\n      ERROR- THE MODEL FILE " + job_ + ".BIN CANNOT BE WRITTEN: "),
            std::string::npos)
      << listing();
  EXPECT_NE(slurp(job_ + ".OUT").find(" 1 errors, 0 warnings\n"), std::string::npos) << slurp(job_ + ".OUT");
}
