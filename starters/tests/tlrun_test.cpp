#include "starters/tlrun.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "rt/binio.hpp"
#include "rt/units.hpp"

namespace {

using starters_test::Job;
using starters_test::split_lines;
using Lines = std::vector<std::string>;

class Tlrun : public starters_test::Folders {
 protected:
  int run(const Lines& extra = {}) {
    Lines args{"tlrun", job};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream o, e;
    const int rc = tlrun::tlrunCommandLine(args, o, e, prog);
    out = o.str();
    err = e.str();
    return rc;
  }
  Lines lines() const { return split_lines(out); }
  bool printed(const std::string& line) const {
    for (const auto& l : lines())
      if (l == line) return true;
    return false;
  }
  std::string call(const std::string& program) const { return program + " " + job; }
  void bin(const Job& j = Job()) { starters_test::write_bin(file("bin"), j); }
  // The steps that succeed: each leaves its result file.
  void good_statics() { fake("statics", "line SV1 results\nline TL2 statics listing"); }
  void good_check(const std::string& program) { fake(program, "line TL3 code check listing"); }

  std::string out, err;
};

TEST(TlrunText, CountsLine) {
  // Blanks shown as dots: ·····3·branches········1·anchor·······12·constraints········2·loadcases
  EXPECT_EQ(tlrun::CountsLine(3, 1, 12, 2),
            "     3 branches        1 anchor       12 constraints        2 loadcases");
  EXPECT_EQ(tlrun::CountsLine(1, 0, 1, 1), "     1 branch        0 anchors        1 constraint        1 loadcase");
  EXPECT_EQ(tlrun::CountsLine(1234567, -1, 0, 0),
            "1234567 branches       -1 anchors        0 constraints        0 loadcases");
}

TEST(TlrunText, NumberForms) {
  EXPECT_EQ(starters::SignedNumber(-2), "-2");
  EXPECT_EQ(starters::UnsignedNumber(-2), "4294967294");
  EXPECT_EQ(starters::UnsignedNumber(3), "3");
}

TEST_F(Tlrun, SuccessfulChain) {
  bin();
  good_statics();
  good_check("DSGC13");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines(), (Lines{"Job Parameters:", "Static analysis   B31.3 1980 Analysis   ",
                            "     3 branches        1 anchor       12 constraints        2 loadcases", "",
                            "TALV Statics Analysis", "Analysis completed successfully",
                            "TALV B31.3 1980 Analysis", "Analysis completed successfully"}));
  EXPECT_EQ(err, "");
  EXPECT_EQ(calls(), (Lines{call("statics"), call("DSGC13")}));
}

TEST_F(Tlrun, MissingJobName) {
  std::ostringstream o, e;
  EXPECT_EQ(tlrun::tlrunCommandLine({"tlrun"}, o, e, prog), 2);
  EXPECT_EQ(e.str(), "Fatal Error: You must supply the job name as arg 1\n");
  EXPECT_EQ(o.str(), "");
}

TEST_F(Tlrun, MissingModelFileDeletesNothing) {
  talvtest::write_file(file("sv1"), "old");
  good_statics();
  EXPECT_EQ(run(), 5);
  // Named as the validator writes it, which the run would find in any letter case.
  EXPECT_EQ(out, "Cannot open file " + job + ".BIN\n");
  EXPECT_TRUE(exists("sv1"));
  EXPECT_TRUE(calls().empty());
}

// An extra data file (.PPI) as the validator writes it for an ASME III job (igo 0: no data) or
// as the extra data program writes it (igo 2).
void WritePpi(const std::string& path, std::int32_t igo) {
  rt::OpenSpec s;
  s.name = path;
  s.form = rt::Form::Unformatted;
  s.status = rt::Status::Replace;
  s.action = rt::Action::Write;
  ASSERT_EQ(rt::open_unit(93, s), rt::kOpenOk);
  rt::ByteWriter head, second;
  for (int k = 0; k < 4; ++k) head.i4(0);
  second.i4(igo);
  rt::write_record(93, head.buffer());
  rt::write_record(93, second.buffer());
  rt::close_unit(93, rt::Dispose::Keep);
}

// The run driver does not run the extra data program: an .ASM without the extra data it should
// have become is named, and the run goes on with the checks' defaults.
TEST_F(Tlrun, ExtraDataThatThisRunDoesNotReadAreNamed) {
  bin();
  good_statics();
  good_check("DSGC13");
  const std::string warning = "Warning: " + file("ASM") +
                              " is not read by this run, which does not run xdata: the ASME III checks take their "
                              "defaults. Run datacheck " + job + " (free, then xdata) before tlrun to use it.";
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(printed(warning));  // no .ASM
  talvtest::write_file(file("ASM"), "A,JOB\n*\n");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(printed(warning)) << out;  // no .PPI
  WritePpi(file("PPI"), 0);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(printed(warning)) << out;  // the validator's file without data
  WritePpi(file("PPI"), 2);
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(printed(warning)) << out;
}

TEST_F(Tlrun, UnreadableModelFileDeletesNothing) {
  bin();
  const std::string whole = talvtest::read_file(file("bin"));
  talvtest::write_file(file("bin"), whole.substr(0, 300));  // ends inside the title record
  talvtest::write_file(file("sv1"), "old");
  good_statics();
  EXPECT_EQ(run(), 5);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].rfind("Error: Cannot read the job parameters from " + job + ".bin: ", 0), 0u) << out;
  EXPECT_TRUE(exists("sv1"));
  EXPECT_TRUE(calls().empty());
}

TEST_F(Tlrun, OldResultsAreDeletedInEverySpelling) {
  bin();
  for (const char* f : {"SV1", "sv1", "Tl3", "tl2", "TL4", "tl7", "sv2", "DYN", "dy1"}) talvtest::write_file(file(f), "old");
  talvtest::write_file(file("INP"), "input");
  fake("statics");  // ends with 0 but writes no results file: an old one must not pass for it
  EXPECT_EQ(run(), 1);
  for (const char* f : {"SV1", "sv1", "Tl3", "tl2", "TL4", "tl7", "sv2", "DYN", "dy1"}) EXPECT_FALSE(exists(f)) << f;
  EXPECT_TRUE(exists("INP"));
  EXPECT_TRUE(printed("Error: Static analysis failed, returned 0"));
  EXPECT_FALSE(printed("Error msg: unspecified"));  // the result was 0
}

// Each step failing: its failure line, what follows it, the exit code and the programs run.
TEST_F(Tlrun, FailingSteps) {
  struct Case {
    const char* name;
    int isdy;
    const char* dynamics;  // script, or nullptr when the program is not there
    const char* statics;
    const char* check;
    Lines expected;  // lines that must appear, in this order
    int rc;
    Lines programs;
  };
  const Case cases[] = {
      {"dynamics exit 3", 2, "exit 3\nline TL4  ERROR: no modes found ", "line SV1 x", "line TL3 x",
       {"TALV Dynamics Analysis", "Error: Dynamic analysis failed, returned 3",
        "ERROR: no modes found"},
       1, {"dynamics"}},
      {"dynamics without listing", 2, "", "line SV1 x", "line TL3 x",
       {"TALV Dynamics Analysis", "Error: Dynamic analysis failed, returned 0"}, 1, {"dynamics"}},
      {"statics exit 2", 1, "", "exit 2\nline SV1 x\nline TL2 *** ERROR: singular matrix", "line TL3 x",
       {"TALV Statics Analysis", "Error: Static analysis failed, returned 2",
        "*** ERROR: singular matrix"},
       1, {"statics"}},
      {"statics killed", 1, "", "signal 11", "line TL3 x",
       {"TALV Statics Analysis", "Error: Static analysis failed, returned 139"}, 1, {"statics"}},
      {"statics missing", 1, "", nullptr, "line TL3 x",
       {"TALV Statics Analysis", "Error: cannot start " + prog + "statics: No such file or directory",
        "Error: Static analysis failed, returned 2", "Error msg: No such file or directory"},
       1, {}},
      {"check exit 4", 1, "", "line SV1 x", "exit 4\nline TL3 WARNING: stress over allowable",
       {"TALV B31.3 1980 Analysis", "Error: Stress analysis failed, returned 4",
        "WARNING: stress over allowable"},
       1, {"statics", "DSGC13"}},
      {"check without listing", 1, "", "line SV1 x", "",
       {"TALV B31.3 1980 Analysis", "Error: Stress analysis failed, returned 0"}, 1, {"statics", "DSGC13"}},
      {"check missing", 1, "", "line SV1 x", nullptr,
       {"TALV B31.3 1980 Analysis", "Error: cannot start " + prog + "DSGC13: No such file or directory",
        "Error: Stress analysis failed, returned 2", "Error msg: No such file or directory"},
       1, {"statics"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(std::filesystem::path(prog));
    std::filesystem::create_directory(std::filesystem::path(prog));
    Job j;
    j.isdy = c.isdy;
    bin(j);
    fake("dynamics", c.dynamics);
    if (c.statics != nullptr) fake("statics", c.statics);
    if (c.check != nullptr) fake("DSGC13", c.check);
    EXPECT_EQ(run(), c.rc);
    const Lines got = lines();
    auto at = got.begin();
    for (const auto& want : c.expected) {
      at = std::find(at, got.end(), want);
      EXPECT_NE(at, got.end()) << "missing or out of order: " << want << "\n" << out;
    }
    Lines want_calls;
    for (const auto& p : c.programs) want_calls.push_back(call(p));
    EXPECT_EQ(calls(), want_calls);
    // A program that ran and ended non-zero gets no system text: its code is in the failure line.
    EXPECT_EQ(std::find(got.begin(), got.end(), "Error msg: unspecified"), got.end()) << out;
  }
}

TEST_F(Tlrun, AppendixH) {
  struct Case {
    int iscm;
    Lines args;
    bool runs;
  };
  const Case cases[] = {
      {30, {}, true},                 // BS806 1990 (DSGC03): Appendix H unless /NOAPPH
      {30, {"/NOAPPH"}, false},
      {30, {"/noApph"}, false},       // the switch is upper-cased
      {30, {"/X"}, true},             // an unknown switch is no switch
      {13, {}, false},                // B31.3: only with /APPH
      {13, {"/apph"}, true},
      {13, {"/APPH", "/NOAPPH"}, true},  // further arguments are ignored
      {13, {"/X", "/APPH"}, false},
      {38, {"/APPH"}, true},          // no design code, no check, still Appendix H when asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.iscm) + (c.args.empty() ? "" : " " + c.args[0]));
    std::filesystem::remove_all(std::filesystem::path(prog));
    std::filesystem::create_directory(std::filesystem::path(prog));
    Job j;
    j.iscm = c.iscm;
    bin(j);
    good_statics();
    good_check("DSGC03");
    good_check("DSGC13");
    fake("appH", "line sv2 x");
    EXPECT_EQ(run(c.args), 0);
    const Lines all = calls();
    const bool ran = !all.empty() && all.back() == call("appH");
    EXPECT_EQ(ran, c.runs) << out;
    EXPECT_EQ(printed("TALV BS806 Appendix H Analysis"), c.runs);
  }
}

TEST_F(Tlrun, AppendixHResultIsTheExitCode) {
  struct Case {
    const char* script;  // nullptr: the program is not there
    int rc;
    const char* failure;
  };
  for (const Case& c : {Case{"exit 3\nline sv2 x", 3, "Error: Appendix H analysis failed, returned 3"},
                        Case{"", 1, "Error: Appendix H analysis failed, returned 0"},
                        Case{nullptr, 2, "Error: Appendix H analysis failed, returned 2"},
                        Case{"line SV2 x", 0, "Analysis completed successfully"}}) {
    SCOPED_TRACE(c.failure);
    std::filesystem::remove_all(std::filesystem::path(prog));
    std::filesystem::create_directory(std::filesystem::path(prog));
    Job j;
    j.iscm = 22;
    bin(j);
    good_statics();
    good_check("DSGC03");
    if (c.script != nullptr) fake("appH", c.script);
    EXPECT_EQ(run(), c.rc);
    EXPECT_TRUE(printed(c.failure)) << out;
  }
}

TEST_F(Tlrun, TwoDesignCodes) {
  Job j;
  j.iscm = 21;
  j.nasme3c = 3;
  j.nclass2 = 1;
  j.isdy = 2;
  bin(j);
  fake("dynamics", "line TL4 dynamics listing");
  good_statics();
  good_check("asmeone1");
  good_check("asmetwo1");
  EXPECT_EQ(run({"/NOAPPH"}), 0);
  EXPECT_EQ(lines(),
            (Lines{"Job Parameters:", "ASME III 1986 (1986 Add.) Class 2/3 Analysis",
                   "Dynamic analysis   Static analysis   ASME III 1986 (1986 Add.) Class 1 Analysis   ",
                   "     3 branches        1 anchor       12 constraints        2 loadcases", "",
                   "TALV Dynamics Analysis", "Analysis completed successfully", "TALV Statics Analysis",
                   "Analysis completed successfully", "TALV ASME III 1986 (1986 Add.) Class 1 Analysis",
                   "Analysis completed successfully", "TALV ASME III 1986 (1986 Add.) Class 2/3 Analysis",
                   "Analysis completed successfully"}));
  EXPECT_EQ(calls(), (Lines{call("dynamics"), call("statics"), call("asmeone1"), call("asmetwo1")}));
}

TEST_F(Tlrun, FirstOfTwoChecksFailingStopsTheRun) {
  Job j;
  j.iscm = 5;
  j.nasme3c = 1;
  j.nclass2 = 1;
  bin(j);
  good_statics();
  fake("asmeone0", "exit 1\nline TL3 x");
  good_check("asmetwo0");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(calls(), (Lines{call("statics"), call("asmeone0")}));
}

TEST_F(Tlrun, DynamicsWithoutStatics) {
  Job j;
  j.istat = 1;
  j.isdy = 2;
  j.iscm = 30;  // would ask for Appendix H
  bin(j);
  fake("dynamics", "line tl4 x");
  good_statics();
  good_check("DSGC03");
  fake("appH", "line sv2 x");
  EXPECT_EQ(run({"/APPH"}), 0);
  EXPECT_EQ(lines()[1], "Dynamic analysis   BS806 1990 Analysis   ");
  EXPECT_EQ(calls(), Lines{call("dynamics")});
}

TEST_F(Tlrun, NothingRequested) {
  Job j;
  j.istat = 0;
  bin(j);
  good_statics();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines()[1], "B31.3 1980 Analysis   ");
  EXPECT_TRUE(calls().empty());
}

TEST_F(Tlrun, NoDesignCodeRunsStaticsOnly) {
  Job j;
  j.iscm = 38;
  bin(j);
  good_statics();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines()[1], "Static analysis   No design code Analysis   ");
  EXPECT_EQ(calls(), Lines{call("statics")});
}

TEST_F(Tlrun, ClassicalJobRunsTheClassicalCheckAfterStatics) {
  Job j;
  j.iscm = 4;   // CLAS, the classical check
  bin(j);
  good_statics();
  good_check("TALVC1");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines()[1], "Static analysis   Classical Analysis   ");
  EXPECT_EQ(calls(), (Lines{call("statics"), call("TALVC1")}));
  const Lines l = lines();
  EXPECT_NE(std::find(l.begin(), l.end(), "TALV Classical Analysis"), l.end());
}

TEST_F(Tlrun, AsmeIIIWithoutLoadingsOrCombinationsSaysItsCheckCannotRun) {
  Job j;
  j.iscm = 61;   // ASME III 2013, neither Class 1 loadings nor Class 2/3 combinations
  bin(j);
  good_statics();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(lines(),
            (Lines{"Job Parameters:", "Static analysis   No design code Analysis   ",
                   "     3 branches        1 anchor       12 constraints        2 loadcases", "",
                   "TALV Statics Analysis", "Analysis completed successfully",
                   "Warning: the ASME III code check cannot run: the job has no Class 1 loadings (\"Q\" cards) and "
                   "no Class 2/3 combinations (\"R\" cards)."}));
  EXPECT_EQ(calls(), Lines{call("statics")});
  // With a Class 2/3 combination its check runs and nothing is said of the kind.
  j.nclass2 = 1;
  bin(j);
  good_check("asmetwo1");
  EXPECT_EQ(run(), 0);
  for (const std::string& l : lines()) EXPECT_EQ(l.find("cannot run"), std::string::npos) << l;
}

TEST_F(Tlrun, ListingLinesWithWarningsAndErrorsAreCopied) {
  bin();
  fake("statics",
       "line SV1 x\n"
       "line TL2    WARNING: pipe shorter than its bend   \n"
       "line TL2 plain line\n"
       "line TL2 ERROR and WARNING on one line\n"
       "line TL2 Warning in mixed case\n"
       "line TL2 error in lower case\n"
       "line TL2  ERROR-17 constraint not found");
  good_check("DSGC13");
  EXPECT_EQ(run(), 0);
  const Lines got = lines();
  ASSERT_GE(got.size(), 9u);
  EXPECT_EQ(Lines(got.begin() + 4, got.begin() + 9),
            (Lines{"TALV Statics Analysis", "Analysis completed successfully", "WARNING: pipe shorter than its bend",
                   "ERROR and WARNING on one line", "ERROR-17 constraint not found"}));
}

// A listing's closing counts of none name ERROR and WARNING without reporting a fault: after a
// failed step they are not copied (they read as though the step had found nothing wrong); a count
// that reports messages is.
TEST_F(Tlrun, ClosingCountsOfNoneAreNotCopied) {
  bin();
  fake("statics",
       "exit 2\n"
       "line TL2  *** ERROR *** write failed: No space left on device (J.TL2)\n"
       "line TL2  NO OF ERROR MESSAGES -    0\n"
       "line TL2  NO OF WARNING MESSAGES -    0\n"
       "line TL2  NO OF WARNING MESSAGES -    3");
  EXPECT_EQ(run(), 1);
  const Lines got = lines();
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(Lines(got.begin() + 4, got.end()),
            (Lines{"TALV Statics Analysis", "Error: Static analysis failed, returned 2",
                   "*** ERROR *** write failed: No space left on device (J.TL2)", "NO OF WARNING MESSAGES -    3"}));
}

}  // namespace

namespace {

TEST_F(Tlrun, JobNameWithBlanksAndQuotesReachesTheProgramsUnchanged) {
  job = job.substr(0, job.rfind('/') + 1) + "my \"pipe\" job's $HOME";
  bin();
  good_statics();
  good_check("DSGC13");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(calls(), (Lines{call("statics"), call("DSGC13")}));
  EXPECT_TRUE(std::filesystem::exists(job + ".SV1"));
}

}  // namespace
