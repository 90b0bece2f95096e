#include <gtest/gtest.h>

#include "vormshell/frame_support.hpp"

namespace {

using namespace vormshell;

TEST(CommandLine, JobAndBatchSwitch) {
  struct Case {
    std::vector<std::string> args;
    const char* job;
    bool batch;
  };
  const Case cases[] = {
      {{}, "", false},
      {{"/BATCH"}, "", true},  // the program then starts normally: no job to run
      {{"JOB.VWB", "/BATCH"}, "JOB.VWB", true},
      {{"-batch", "JOB.VWB"}, "JOB.VWB", true},
      {{"JOB.VWB", "/Batch"}, "JOB.VWB", false},
      {{"/tmp/A.VWB", "B.VWB"}, "/tmp/A.VWB", false},
      {{"/A.VWB", "/batch"}, "/A.VWB", true},
  };
  for (const Case& c : cases) {
    const auto line = ParseCommandLine(c.args);
    EXPECT_EQ(line.job, c.job);
    EXPECT_EQ(line.batch, c.batch);
  }
}

TEST(WindowPos, RoundTripAndRefusals) {
  WindowPlacement p;
  p.flags = 0;
  p.show = 3;
  p.values = {-1, -1, -8, -8, 10, 20, 810, 620};
  const std::string text = FormatWindowPos(p);
  EXPECT_EQ(text, "0,3,-1,-1,-8,-8,10,20,810,620");
  const auto back = ParseWindowPos(text, 1080);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->show, 3u);
  EXPECT_EQ(back->values, p.values);
  for (const char* bad : {"", "1,2,3", "0,1,0,0,0,0,10,20,30,40,50", "0,1,0,0,0,0,10,x,30,40",
                          "0,1,0,0,0,0,10,20,30,40,", "0,1,0,0,0,0,10,-5,30,40", "0,1,0,0,0,0,10,981,30,40"})
    EXPECT_FALSE(ParseWindowPos(bad, 1080)) << bad;
  EXPECT_TRUE(ParseWindowPos("0,1,0,0,0,0,10,980,30,40", 1080));
}

TEST(StatusPanes, Texts) {
  const std::array<std::string, 3> xyz{"1.5000", "0.0000", "2.0000"};
  EXPECT_EQ(StatusPaneText(107, false, 30, 45, xyz), "");
  EXPECT_EQ(StatusPaneText(107, true, 30, 45, xyz), "Elevation: 30");
  EXPECT_EQ(StatusPaneText(107, true, -45, 45, xyz), "Elevation:-45");
  EXPECT_EQ(StatusPaneText(108, true, 30, -179.6, xyz), "Rotation:-180");
  EXPECT_EQ(StatusPaneText(109, true, 30, 45, xyz), "X:1.5000");
  EXPECT_EQ(StatusPaneText(111, true, 30, 45, xyz), "Z:2.0000");
}

}  // namespace
