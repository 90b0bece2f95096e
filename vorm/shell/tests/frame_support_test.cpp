/*
 * Checks the frame's helper functions and the button repeater without building a window. Parsing,
 * formatting and decoding are tested as plain calls from input to result, with placement text also
 * going out and back. The repeater keeps state between Tick calls, so its tests drive it tick by
 * tick through a predicate that tells which command's button is down.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vormshell/frame_support.hpp"

namespace {

using namespace vormshell;

TEST(CommandLine, JobAndBatchSwitch) {
  struct Case {
    std::vector<std::string> args;
    const char* job;
    bool batch;
  };
  // The switch counts in upper or lower case but not as "/Batch", and a leading slash alone does
  // not make an argument a switch: "/tmp/A.VWB" is the job. Of two file names the first wins.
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
  // Stops the test here on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->show, 3u);
  EXPECT_EQ(back->values, p.values);
  // Ten numbers are required: flags, show and eight values. Eleven fields or a trailing comma are
  // refused too. The eighth field is the top edge: with a height of 1080, -5 and 981 fail while
  // 980 passes.
  for (const char* bad : {"", "1,2,3", "0,1,0,0,0,0,10,20,30,40,50", "0,1,0,0,0,0,10,x,30,40",
                          "0,1,0,0,0,0,10,20,30,40,", "0,1,0,0,0,0,10,-5,30,40", "0,1,0,0,0,0,10,981,30,40"})
    EXPECT_FALSE(ParseWindowPos(bad, 1080)) << bad;
  EXPECT_TRUE(ParseWindowPos("0,1,0,0,0,0,10,980,30,40", 1080));
  // The left edge is not looked at: a rectangle far to the right of the screen is used.
  EXPECT_TRUE(ParseWindowPos("0,1,0,0,0,0,5000,20,5800,620", 1080));
}

TEST(StatusPanes, Texts) {
  const std::array<std::string, 3> xyz{"1.5000", "0.0000", "2.0000"};
  EXPECT_EQ(StatusPaneText(107, false, 30, 45, xyz), "");
  EXPECT_EQ(StatusPaneText(107, true, 30, 45, xyz), "Elevation: 30");
  EXPECT_EQ(StatusPaneText(107, true, -45, 45, xyz), "Elevation:-45");
  // The angle is rounded, not truncated: -179.6 gives -180.
  EXPECT_EQ(StatusPaneText(108, true, 30, -179.6, xyz), "Rotation:-180");
  EXPECT_EQ(StatusPaneText(109, true, 30, 45, xyz), "X:1.5000");
  EXPECT_EQ(StatusPaneText(111, true, 30, 45, xyz), "Z:2.0000");
}

}  // namespace

namespace {

// Holding the zoom-in button for one second (ticks 0 to 50 of 20 ms): the press is seen at tick 0,
// the command repeats at ticks 10, 12, ..., 50: 21 times.
TEST(ViewButtonRepeat, OneSecondHeldSendsTwentyOneTimes) {
  vormshell::ViewButtonRepeat repeat;
  std::vector<int> sent;
  bool held = true;
  // Captures by reference, so clearing held later releases the button for the same predicate.
  auto pressed = [&held](int c) { return held && c == 1004; };
  for (int tick = 0; tick <= 50; ++tick)
    if (const int c = repeat.Tick(pressed).send) {
      EXPECT_EQ(c, 1004);
      sent.push_back(tick);
    }
  EXPECT_EQ(sent.size(), 21u);
  EXPECT_EQ(sent.front(), 10);
  EXPECT_EQ(sent[1], 12);
  EXPECT_EQ(sent.back(), 50);
  held = false;
  const auto r = repeat.Tick(pressed);
  EXPECT_TRUE(r.released);
  EXPECT_EQ(r.send, 0);
  EXPECT_EQ(repeat.Held(), 0);
}

TEST(ViewButtonRepeat, OfTwoHeldTheLaterInOrderRepeats) {
  vormshell::ViewButtonRepeat repeat;
  repeat.Tick([](int c) { return c == 1005 || c == 32800; });
  EXPECT_EQ(repeat.Held(), 1005);
  vormshell::ViewButtonRepeat other;
  other.Tick([](int c) { return c == 32802 || c == 32803; });
  EXPECT_EQ(other.Held(), 32802);
}

// A held button is recorded once; the tick of its release takes up another button held then,
// whose first repeat comes 10 ticks later.
TEST(ViewButtonRepeat, TheReleaseTickTakesUpAnotherHeldButton) {
  vormshell::ViewButtonRepeat repeat;
  int down = 1004;
  auto pressed = [&down](int c) { return c == down; };
  EXPECT_TRUE(repeat.Tick(pressed).recorded);
  EXPECT_FALSE(repeat.Tick(pressed).recorded);
  down = 32800;
  const auto r = repeat.Tick(pressed);
  EXPECT_TRUE(r.released);
  EXPECT_TRUE(r.recorded);
  EXPECT_EQ(repeat.Held(), 32800);
  int first = 0;
  // Counting starts at 1 because the release tick above is tick 0 for the new button.
  for (int tick = 1; tick <= 12 && first == 0; ++tick)
    if (repeat.Tick(pressed).send == 32800) first = tick;
  EXPECT_EQ(first, 10);
}

TEST(RegisteredCommand, CommandAndSignedPosition) {
  // The low word 0xFFF6 is read as signed 16-bit, 65526 - 65536 = -10, and the high word gives y =
  // 300. The 65536 added to 904 sets from_property.
  const auto c = vormshell::DecodeRegisteredCommand(65536u + 904u, (static_cast<std::uint32_t>(300) << 16) | 0xFFF6u);
  EXPECT_EQ(c.command, 904);
  EXPECT_TRUE(c.from_property);
  EXPECT_EQ(c.x, -10);
  EXPECT_EQ(c.y, 300);
  EXPECT_FALSE(vormshell::DecodeRegisteredCommand(800, 0).from_property);
}

}  // namespace
