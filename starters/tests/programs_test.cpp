// The programs themselves: tlrun and datacheck copied into a program folder start what lies
// beside them, with the stand-ins of the outside programs where the build has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "rt/process.hpp"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class Programs : public starters_test::Folders {
 protected:
  // A copy, not a link: the program finds its folder from its own file.
  void install(const std::string& program_file) {
    const std::string name = fs::path(program_file).filename().string();
    fs::copy_file(program_file, prog + name);
  }
  bool standin(const std::string& name) {
    const std::string f = std::string(STANDIN_FOLDER) + "/" + name;
    if (!fs::exists(f)) return false;
    fs::create_symlink(f, prog + name);
    return true;
  }
  int run(const Lines& args) {
    output.clear();
    auto r = rt::run_process(args, [&](const std::string& l) { output.push_back(l); });
    EXPECT_EQ(r.kind, rt::ProcessResult::Kind::Exited) << r.message;
    return r.exit_code;
  }
  bool printed(const std::string& line) const {
    return std::find(output.begin(), output.end(), line) != output.end();
  }
  Lines output;
};

TEST_F(Programs, DriversWithoutJobName) {
  install(TLRUN_PROGRAM);
  install(DATACHECK_PROGRAM);
  for (const char* p : {"tlrun", "datacheck"}) {
    EXPECT_EQ(run({prog + p}), 2) << p;
    EXPECT_EQ(output, Lines{"Fatal Error: You must supply the job name as arg 1"}) << p;
  }
}

TEST_F(Programs, TlrunStartsTheProgramsBesideIt) {
  install(TLRUN_PROGRAM);
  EXPECT_EQ(run({prog + "tlrun", job}), 5);
  EXPECT_EQ(output, Lines{"Cannot open file " + job + ".BIN"});

  // A job that asks for dynamics fails at the dynamics stand-in, whose ERROR- line is copied.
  starters_test::Job j;
  j.iscm = 30;  // BS806 1990: Appendix H follows the code check
  j.isdy = 2;
  starters_test::write_bin(file("BIN"), j);
  if (!standin("dynamics") || !standin("appH")) GTEST_SKIP() << "stand-ins not built";
  fake("statics", "line SV1 x\nprint statics says hello");
  fake("DSGC03", "line TL3 x");
  // The summary that starts every run, then the steps' lines.
  auto expected = [](const std::string& analyses, const Lines& steps) {
    Lines all = {"Job Parameters:", analyses,
                 "     3 branches        1 anchor       12 constraints        2 loadcases", ""};
    all.insert(all.end(), steps.begin(), steps.end());
    return all;
  };
  EXPECT_EQ(run({prog + "tlrun", job, "/apph"}), 1);
  const Lines dynamic = expected("Dynamic analysis   Static analysis   BS806 1990 Analysis   ", {
                         "TALV Dynamics Analysis",
                         "Error: Dynamic analysis failed, returned 1",
                         "ERROR-dynamic analysis is not part of this suite; job " + job + " has no dynamic results"});
  EXPECT_EQ(output, dynamic);
  EXPECT_FALSE(exists("SV1"));

  // Without dynamics the chain runs to the Appendix H stand-in, which fails the run the same way.
  j.isdy = 1;
  starters_test::write_bin(file("BIN"), j);
  EXPECT_EQ(run({prog + "tlrun", job, "/apph"}), 1);
  const Lines appendix = expected("Static analysis   BS806 1990 Analysis   ", {
                          "TALV Statics Analysis",
                          "statics says hello",
                          "Analysis completed successfully",
                          "TALV BS806 1990 Analysis",
                          "Analysis completed successfully",
                          "TALV BS806 Appendix H Analysis",
                          "ERROR-the BS806 Appendix H check is not part of this suite; job " + job +
                              " has no Appendix H results",
                          "Error: Appendix H analysis failed, returned 1"});
  EXPECT_EQ(output, appendix);
  EXPECT_FALSE(exists("sv2"));
}

TEST_F(Programs, DatacheckWithTheKeywordStandIn) {
  install(DATACHECK_PROGRAM);
  if (!standin("key")) GTEST_SKIP() << "stand-in not built";
  talvtest::write_file(file("INP"), "TITLE a\nCASE b\nOPTIONS c\nFILE d\n");
  EXPECT_EQ(run({prog + "datacheck", job}), 1);
  EXPECT_TRUE(printed("Running KEY validator"));
  EXPECT_TRUE(printed("ERROR: keyword input cannot be validated: no keyword validator is installed"));
  EXPECT_TRUE(printed("Error: Validation failed, returned 1"));
  EXPECT_FALSE(exists("bin"));
  EXPECT_NE(talvtest::read_file(file("TL1")).find("ERROR: keyword input cannot be validated"), std::string::npos);
}

TEST_F(Programs, StandInsCheckTheirJob) {
  struct Case {
    const char* program;
    Lines args;
    int rc;
    std::string line;
  };
  for (const char* p : {"dynamics", "appH", "key"})
    if (!standin(p)) GTEST_SKIP() << "stand-ins not built";
  const Case cases[] = {
      {"dynamics", {}, 2, "Fatal Error: You must supply the job name as arg 1"},
      {"appH", {}, 2, "Fatal Error: You must supply the job name as arg 1"},
      {"key", {}, 2, "Fatal Error: You must supply the job name as arg 1"},
      {"dynamics", {job}, 5, "Cannot open file " + job + ".BIN"},
      {"appH", {job}, 5, "Cannot open file " + job + ".SV1"},
      {"key", {job}, 5, "Cannot open file " + job + ".INP"},
  };
  for (const Case& c : cases) {
    Lines args{prog + c.program};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run(args), c.rc) << c.program;
    EXPECT_EQ(output, Lines{c.line}) << c.program;
  }
  EXPECT_FALSE(exists("TL4"));
  EXPECT_FALSE(exists("sv2"));
}

}  // namespace
