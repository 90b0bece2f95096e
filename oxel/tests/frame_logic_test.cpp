// The main frame's rules without widgets: command line, paths, browser call, warnings, command
// states, pane texts, the message catalogue and the bend arc of the centre-line view.
#include <gtest/gtest.h>

#include <cmath>

#include "centre_line_view.hpp"
#include "cli.hpp"
#include "frame_logic.hpp"
#include "results/results.hpp"

using namespace oxel;

TEST(OxelCli, TestSwitchTable) {
  struct Case {
    std::vector<std::string> params;
    bool on;
    int t1, t2;
    bool t3;
    int t4;
    std::string file;
  };
  const Case cases[] = {
      {{}, false, 0, 0, false, 0, ""},
      {{"/TEST:1:2:3:4"}, true, 1, 2, true, 4, ""},
      {{"/TEST=1:2:0:4"}, true, 1, 2, false, 4, ""},
      {{"/TEST:1:2:3:4:"}, true, 1, 2, true, 4, ""},  // trailing empty field dropped
      {{"/TEST::2:3:4"}, true, 0, 2, true, 4, ""},     // empty first field reads 0
      {{"/TEST:1:2:3"}, false, 0, 0, false, 0, ""},
      {{"/TEST:1:2:3:4:5"}, false, 0, 0, false, 0, ""},
      {{"/TEST"}, false, 0, 0, false, 0, ""},
      {{"/test"}, false, 0, 0, false, 0, ""},
      {{"-test:5:6:7:8", "/jobs/s.SV1"}, true, 5, 6, true, 8, "/jobs/s.SV1"},
      {{"/jobs/s.SV1", "/TEST: -3x:+2:0:9"}, true, -3, 2, false, 9, "/jobs/s.SV1"},
      {{"/jobs/a.SV1", "/jobs/b.SV1"}, false, 0, 0, false, 0, "/jobs/a.SV1"},
      {{"-other", "/TESTING"}, false, 0, 0, false, 0, ""},
  };
  for (const Case& c : cases) {
    CLI cli;
    cli.Parse(c.params);
    SCOPED_TRACE(c.params.empty() ? "(none)" : c.params[0]);
    EXPECT_EQ(cli.test_switch, c.on);
    EXPECT_EQ(cli.test1, c.t1);
    EXPECT_EQ(cli.test2, c.t2);
    EXPECT_EQ(cli.test3, c.t3);
    EXPECT_EQ(cli.test4, c.t4);
    EXPECT_EQ(cli.file_name, c.file);
  }
}

TEST(OxelFrameLogic, ResultsPathsGetSv1) {
  EXPECT_EQ(CompleteResultsPath("/jobs/pipe"), "/jobs/pipe.SV1");
  EXPECT_EQ(CompleteResultsPath("/jobs/pipe.sv1"), "/jobs/pipe.sv1");
  EXPECT_EQ(CompleteResultsPath("/jobs/pipe.sv2"), "/jobs/pipe.sv2.SV1");
  EXPECT_EQ(CompleteResultsPath("a.b"), "a.b.SV1");
  EXPECT_EQ(TitleText(false, "/x.SV1"), "TALV OXEL");
  EXPECT_EQ(TitleText(true, "/jobs/s.SV1"), "TALV OXEL : s");
  EXPECT_EQ(TitleText(true, "/jobs/feed.water.sv1"), "TALV OXEL : feed.water");
}

TEST(OxelFrameLogic, BrowserGetsAnArgumentList) {
  ProgramCall call;
  ASSERT_TRUE(BrowserCall("/opt/talv bin", "/jobs/my pipe.SV1", ".tl1", call));
  EXPECT_EQ(call.program, "/opt/talv bin/browser");
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"/TALV", "/jobs/my pipe.tl1"}));
  ASSERT_TRUE(BrowserCall("/bin", "/jobs/p.SV1", "", call));
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"/TALV"}));
  EXPECT_FALSE(BrowserCall("/bin", "p", ".tl1", call));  // shorter than the extension
}

TEST(OxelFrameLogic, ModelAnalysisWarnings) {
  std::array<std::string, 5> tees = {"T1", "T2", "T3", "T4", "T5"};
  EXPECT_EQ(ModelAnalysisWarnings({}, true, 12, tees),
            "Inconsistent tee markers at T1, T2, T3, T4, T5 and 7 others");
  EXPECT_EQ(ModelAnalysisWarnings({}, true, 2, tees), "Inconsistent tee markers at T1, T2");
  EXPECT_EQ(ModelAnalysisWarnings({{"SUS", false, false}}, true, 0, tees), "");
  EXPECT_EQ(ModelAnalysisWarnings({}, false, 0, tees),
            "Dynamic analysis but no dynamics cases used in stress analysis\n");
  EXPECT_EQ(ModelAnalysisWarnings({{" A ", true, false}, {"B", true, true}}, true, 0, tees),
            "The following loadcases may be ill-conditioned:\nA, B\n"
            "The following loadcases have not converged:\nB\n\n");
}

TEST(OxelFrameLogic, CommandStateTable) {
  FrameState none;
  FrameState job;
  job.job_loaded = true;
  job.listing_present = {true, true, true, false};
  struct Case {
    int command;
    const FrameState* state;
    bool enabled;
  };
  const Case cases[] = {
      {kCmdJump, &none, false},          {kCmdJump, &job, true},
      {kCmdFit, &none, false},           {kCmdPrintView, &job, true},
      {kCmdValidationOutput, &job, true}, {kCmdDynamicsOutput, &job, false},
      {kCmdValidationOutput, &none, false}, {kCmdOpen, &none, true},
      {kCmdExit, &none, true},           {32787, &job, false},
      {kCmdPrintAll, &job, false},       {kCmdSaveAllWord, &job, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandState(c.command, *c.state).enabled, c.enabled) << c.command;
  EXPECT_EQ(CommandState(kCmdPrintAll, none).text, "Print all (constraint/anchor mode)");
  FrameState anchors = job;
  anchors.stepping_mode = 5;
  EXPECT_TRUE(CommandState(kCmdPrintAll, anchors).enabled);
  EXPECT_EQ(CommandState(kCmdPrintAll, anchors).text, "Print all anchors...");
  EXPECT_EQ(CommandState(kCmdSaveAllWord, anchors).text, "Save all anchors to Word...");
  anchors.stepping_mode = 6;
  EXPECT_EQ(CommandState(kCmdSaveAllWord, anchors).text, "Save all constraints to Word...");
  EXPECT_TRUE(CommandState(kCmdCentreLine, none).checked);
  EXPECT_FALSE(CommandState(kCmd3D, none).checked);
  job.previous_jobs[0] = "/jobs/a.SV1";
  EXPECT_EQ(CommandState(kCmdPrevious1, job).text, "&1. /jobs/a.SV1");
  EXPECT_TRUE(CommandState(kCmdPrevious1, job).enabled);
  EXPECT_TRUE(CommandState(kCmdPrevious1, job).visible);
  EXPECT_FALSE(CommandState(kCmdPrevious1 + 1, job).enabled);
  // An empty entry is not shown as an empty slot of the menu.
  EXPECT_FALSE(CommandState(kCmdPrevious1 + 1, job).visible);
}

TEST(OxelFrameLogic, PaneTexts) {
  PaneState s;
  for (const std::string& t : PaneTexts(s)) EXPECT_EQ(t, "");  // no job: every pane empty
  s.job_loaded = true;
  s.calculation_id = "CALC1";
  s.design_code = 2;
  s.code_year = 2018;
  s.label = "  A10 ";
  s.pipe_valid = true;
  s.branch = 0;
  s.point_number = 20;
  s.pipe_type = 2;
  s.at_first_point = true;
  s.stepping_mode = 6;
  s.elevation = 44.6;
  s.rotation = -0.2;
  const auto t = PaneTexts(s);
  EXPECT_EQ(t[0], "CALC1");
  EXPECT_EQ(t[1], "B31.3 2018");
  EXPECT_EQ(t[2], "Label A10");
  EXPECT_EQ(t[3], "Branch 1");
  EXPECT_EQ(t[4], "Pt 20");
  EXPECT_EQ(t[5], "Bend");
  EXPECT_EQ(t[6], "Initial");
  EXPECT_EQ(t[7], "Constraints");
  EXPECT_EQ(t[8], "Elev: 45");
  EXPECT_EQ(t[9], "Rot: 0");
  s.design_code = 0;
  s.pipe_valid = false;
  const auto u = PaneTexts(s);
  EXPECT_EQ(u[1], "No Code");
  EXPECT_EQ(u[3], "");
  EXPECT_EQ(u[5], "");
  EXPECT_EQ(u[6], "");
}

TEST(OxelFrameLogic, NoStressResultsText) {
  struct Case {
    int code;
    bool results;
    const char* text;
    bool windows = true;
  } const cases[] = {
      {results::kB313, false,
       "JOB.SV1 holds no B31.3 code-check results: the job was analysed without its B31.3 check, so there are no "
       "stress results to show."},
      {results::kBS806, false,
       "JOB.SV1 holds no BS806 code-check results: the job was analysed without its BS806 check, so there are no "
       "stress results to show."},
      {results::kB313, true, ""},
      {results::kNoCode, false, ""},  // a job of no design code expects none
      {10, false, ""},
      // Results of a code that no stress window shows: the listing that holds them.
      {results::kB314, true,
       "JOB.SV1 holds B31.4 code-check results, but the results program has no stress windows for B31.4: the "
       "stresses and their ratios are in the code check's listing JOB.TL3.",
       false},
      {results::kB314, false,
       "JOB.SV1 holds no B31.4 code-check results: the job was analysed without its B31.4 check, so there are no "
       "stress results to show.",
       false},
      {results::kB313, true, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(oxel::NoStressResultsText("JOB.SV1", c.code, c.results, c.windows), c.text) << c.code;
}

TEST(OxelFrameLogic, MessageCatalogue) {
  EXPECT_EQ(GetMessageText(1), "Please select a category.");
  EXPECT_EQ(GetMessageText(16), "Unable to get a satisfactory pixel format. Please contact TALV support.");
  EXPECT_EQ(GetMessageText(23), "Error - message 23 not recognised");
  EXPECT_EQ(GetMessageText(0), "Error - message 0 not recognised");
}

TEST(OxelCentreLine, BendArcOfAQuarterCircle) {
  // Centre 0, a = x, b = y, R 100: e = 90 degrees, u1 = (a - b)/sqrt 2, u2 = (a + b)/sqrt 2; the
  // angles run from -45 to 45 degrees, from (0, -100, 0) to (100, 0, 0).
  const auto p = BendArcPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 100);
  ASSERT_EQ(p.size(), 10u);
  EXPECT_NEAR(p[0].x, 0, 1e-9);
  EXPECT_NEAR(p[0].y, -100, 1e-9);
  EXPECT_NEAR(p[9].x, 100, 1e-9);
  EXPECT_NEAR(p[9].y, 0, 1e-9);
  for (const auto& q : p) {
    EXPECT_NEAR(std::hypot(q.x, q.y), 100, 1e-9);
    EXPECT_NEAR(q.z, 0, 1e-12);
  }
  // The middle of the arc (t = 0) is 100 u1 = (70.711, -70.711, 0): halfway between points 4 and 5.
  const double mx = (p[4].x + p[5].x) / 2, my = (p[4].y + p[5].y) / 2, len = std::hypot(mx, my);
  EXPECT_NEAR(100 * mx / len, 70.711, 1e-3);
  EXPECT_NEAR(100 * my / len, -70.711, 1e-3);
  EXPECT_TRUE(BendArcPoints({0, 0, 0}, {1, 0, 0}, {1, 0.0001, 0}, 100).empty());  // angle below 0.001
  EXPECT_TRUE(BendArcPoints({0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 100).empty());      // half-angle cosine 0
}

TEST(OxelFrameLogic, AHeldButtonRepeatsOnTheTenthTickThenEverySecond) {
  HeldButtonRepeat repeat;
  bool down = true, released = false;
  auto pressed = [&](int c) { return down && (c == kCmdRotLeft || c == kCmdZoomIn); };
  EXPECT_EQ(repeat.Tick(pressed, released), 0);  // seen held: the last pressed in the order wins
  EXPECT_EQ(repeat.Held(), kCmdZoomIn);
  std::vector<int> sentAt;
  for (int tick = 1; tick <= 16; ++tick)
    if (repeat.Tick(pressed, released) != 0) sentAt.push_back(tick);
  EXPECT_EQ(sentAt, (std::vector<int>{10, 12, 14, 16}));
  down = false;
  EXPECT_EQ(repeat.Tick(pressed, released), 0);
  EXPECT_TRUE(released);
  EXPECT_EQ(repeat.Held(), 0);
}
