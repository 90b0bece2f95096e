#include <gtest/gtest.h>

#include "cli.hpp"

namespace browser {
namespace {

struct CliCase {
  const char* name;
  std::vector<std::string> params;
  bool talv, drix, hidden;
  int files;
};

class CliTest : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliTest, ModesSwitchesAndFiles) {
  const CliCase& c = GetParam();
  CBrowser2CLI cli;
  cli.Parse(c.params);
  EXPECT_EQ(cli.m_bTALV, c.talv);
  EXPECT_EQ(cli.m_bDRIX, c.drix);
  EXPECT_EQ(cli.m_bHidden, c.hidden);
  EXPECT_EQ(cli.m_nFiles, c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CliTest,
    ::testing::Values(
        CliCase{"two_files", {"/TALV", "a.txt", "b.txt"}, true, false, false, 2},
        CliCase{"tl3", {"job.tl3"}, true, false, false, 1},          // kind from the extension
        CliCase{"TL2_upper", {"JOB.TL2"}, true, false, false, 1},
        CliCase{"hng", {"hangers.hng"}, true, false, false, 1},
        CliCase{"pdf_drix", {"vessel.pdf"}, false, true, false, 1},       // P second, D third, F fourth
        CliCase{"txt_neither", {"notes.txt"}, false, false, false, 1},
        CliCase{"four_bytes", {".tl1"}, false, false, false, 1},             // 4 bytes: kind not tested
        CliCase{"lower_switch", {"/talv", "x.txt"}, false, false, false, 2},   // lower case: a path, not a switch
        CliCase{"dash_switches", {"-TALV", "/HIDDEN", "x.txt"}, true, false, true, 1},
        CliCase{"both_modes", {"/DRIX", "/TALV"}, true, true, false, 0},
        CliCase{"absolute_path", {"/tmp/run/JOB.TL2"}, true, false, false, 1},  // absolute path is a file
        CliCase{"other_switch", {"-X", "y"}, false, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cli, ElevenFilesKeepTheFirstTen) {
  CBrowser2CLI cli;
  std::vector<std::string> p;
  for (int k = 1; k <= 11; ++k) p.push_back("f" + std::to_string(k) + ".tl2");
  cli.Parse(p);
  ASSERT_EQ(cli.m_nFiles, 10);
  EXPECT_EQ(cli.m_strFiles[0], "f1.tl2");
  EXPECT_EQ(cli.m_strFiles[9], "f10.tl2");
}

TEST(Cli, AbsolutePathsAreFilesInOrder) {
  CBrowser2CLI cli;
  cli.Parse({"/TALV", "/HIDDEN", "/home/u/JOB.TL1", "/home/u/JOB.TL2"});
  ASSERT_EQ(cli.m_nFiles, 2);
  EXPECT_EQ(cli.m_strFiles[0], "/home/u/JOB.TL1");
  EXPECT_EQ(cli.m_strFiles[1], "/home/u/JOB.TL2");
  EXPECT_TRUE(cli.m_bHidden);
}

TEST(Cli, OpenFilterFollowsTheMode) {
  EXPECT_EQ(OpenFilter(false, false), "Text Files (*.txt)|*.txt|All files (*.*)|*.*|");
  EXPECT_EQ(OpenFilter(true, true).rfind("TALV Output (*.tl?)|*.tl?|", 0), 0u);
  const std::string drix = OpenFilter(false, true);
  std::size_t at = 0;
  for (const char* pat : {"*.?aa", "*.?af", "*.?ba", "*.?bf", "*.?ca", "*.?cf", "*.?da", "*.?df", "*.?ea", "*.?ef"}) {
    const std::size_t found = drix.find(std::string("|") + pat + "|", at);
    ASSERT_NE(found, std::string::npos) << pat;
    at = found + 1;
  }
}

}  // namespace
}  // namespace browser
