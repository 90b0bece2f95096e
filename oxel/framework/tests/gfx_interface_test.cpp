#include "oxel/framework/gfx_interface.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "oxel/framework/data.hpp"
#include "plat/ui_services.hpp"
#include "sample_job.hpp"
#include "talvtest/temp_dir.hpp"

using oxfw::Data;
using oxfw::GfxInterface;

namespace {

struct GfxTest : ::testing::Test {
  talvtest::TempDir dir{"gfx"};
  plat::ScriptedUiServices ui;
  plat::ScopedUiServices scope{ui};
  sample::Messages messages{oxfw::Data::Job};
  Data model;
  GfxInterface gfx;

  void Open(const sv1build::Job& job = sample::job()) {
    const std::string path = dir.file("JOB.SV1");
    sv1build::build(job).save(path);
    ASSERT_TRUE(Data::LoadJobResults(path));
    uilib::ResetCamera();
    uilib::SetViewportSize(800, 600);
  }
};

// The sample job (sample_job.hpp) as the results model holds it:
//   points 0 A10 (0,0,0) [pipe 0], 1 A30 (1300,300,0) [1, 2], 2 (1000,0,0) [0, 1], 3 A40 [2];
//   pipes 0: 0-2 straight, 1: 2-1 bend (type 2), 2: 1-3 straight (branch 2);
//   labels 0 A10 anchor, 1 A30 point force, 2 A40 anchor.

void ExpectAt(const GfxInterface& gfx, int pipe, int point) {
  int pt, pp;
  gfx.GetCurrentPosition(pt, pp);
  EXPECT_EQ(pp, pipe);
  EXPECT_EQ(pt, point);
}

TEST_F(GfxTest, TheOperationsOfTheDrawingInterface) {
  EXPECT_FALSE(gfx.IsJobLoaded());
  EXPECT_EQ(gfx.GetCaption(), "");
  EXPECT_EQ(gfx.GetModelName(), Data::JobName);
  Open();
  EXPECT_TRUE(gfx.IsJobLoaded());
  EXPECT_EQ(gfx.GetProgramName(), "OXEL");
  EXPECT_EQ(gfx.GetRegistryName(), "OXEL");
  EXPECT_EQ(gfx.GetPointCount(), 4);
  EXPECT_EQ(gfx.GetPointCoordinates(1).x, 1300.0);
  EXPECT_THROW(gfx.GetPointCoordinates(4), uilib::Base_Gfx::InvalidIndex);
  EXPECT_THROW(gfx.GetPointCoordinates(-1), uilib::Base_Gfx::InvalidIndex);
  EXPECT_EQ(gfx.GetModelName(), "JOB");
  EXPECT_EQ(gfx.GetPrintTitle(), "OXEL: JOB");
  // The results file as it is named on the disk (JOB.SV1), not with a lower-case extension of its own.
  EXPECT_EQ(gfx.GetResultsFileCaption(), "JOB.SV1  " + oxfw::Data::Job.GetResultsFileDate());
  EXPECT_EQ(gfx.GetCalculationId(), Data::JobParameters->ncalc.substr(0, Data::JobParameters->ncalc.find('\0')));
  EXPECT_EQ(gfx.GetColour(3), 0xFFFFFFu);
  results::ResultPipe pipe;
  EXPECT_TRUE(gfx.GetPipe(1, pipe));
  EXPECT_EQ(pipe.type, 2);
  pipe.type = -5;
  EXPECT_FALSE(gfx.GetPipe(3, pipe));
  EXPECT_EQ(pipe.type, -5);
  results::BendArcRecord arc;
  EXPECT_TRUE(gfx.GetBend(0, arc));
  EXPECT_FALSE(gfx.GetBend(1, arc));
  results::ResultLabel label;
  EXPECT_TRUE(gfx.GetLabel(2, label));
  EXPECT_EQ(label.text, "A40");
  EXPECT_FALSE(gfx.GetLabel(3, label));
  results::ResultPoint point;
  EXPECT_FALSE(gfx.GetPoint(-1, point));
  EXPECT_EQ(gfx.GetPipeList(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(gfx.GetLabelCount(), 3);
  EXPECT_EQ(gfx.FindLabelIndex(3), 2);
  EXPECT_EQ(gfx.FindLabelIndex(2), -1);
  EXPECT_EQ(gfx.GetPointValue(1), 0.0);
}

TEST_F(GfxTest, CaptionsOfThePosition) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  EXPECT_EQ(gfx.GetCaption(), "Label A10  Branch 1  Pt 0  Initial");
  ASSERT_TRUE(gfx.SetCurrent(0, 2));
  EXPECT_EQ(gfx.GetCaption(), "Branch 1  Pt 1  Final");
  ASSERT_TRUE(gfx.SetCurrent(1, 2));
  EXPECT_EQ(gfx.GetCaption(), "Branch 1  Pt 1  Initial");  // the piece number of the pipe before
  ASSERT_TRUE(gfx.SetCurrent(2, 3));
  EXPECT_EQ(gfx.GetCaption(), "Label A40  Branch 2  Pt 1  Final");
  int branch, position, number;
  bool start;
  gfx.LocateCurrentPipe(branch, position, number, start);
  EXPECT_EQ(branch, 1);
  EXPECT_EQ(position, 0);
  EXPECT_FALSE(start);
}

TEST_F(GfxTest, ASetPositionOutsideTheJobIsUndone) {
  Open();
  int updates = 0;
  gfx.SetPositionListener([&] { ++updates; });
  ASSERT_TRUE(gfx.SetCurrent(1, 2));
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(gfx.SetCurrent(0, 9));
  EXPECT_FALSE(gfx.SetCurrent(7, 0));
  ExpectAt(gfx, 1, 2);
  gfx.SetPositionListener([] { throw uilib::Base_Gfx::InvalidIndex(); });
  EXPECT_FALSE(gfx.SetCurrent(0, 0));
  ExpectAt(gfx, 1, 2);
  gfx.SetPositionListener({});
}

TEST_F(GfxTest, JumpAlongThePipesTurnsAtAFreeEnd) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  gfx.Jump();
  ExpectAt(gfx, 1, 2);
  gfx.Jump();
  ExpectAt(gfx, 2, 1);
  gfx.Jump();
  ExpectAt(gfx, 2, 3);  // the free end A40
  gfx.Jump();
  ExpectAt(gfx, 1, 1);  // back along the same pipe, then on to the bend
}

TEST_F(GfxTest, JumpStopsWhereThePositionQualifies) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  gfx.SetSteppingMode(oxfw::kStepBends);
  ExpectAt(gfx, 1, 2);
  gfx.Jump();  // bend again after a round of the whole pipework
  int point, pipe;
  gfx.GetCurrentPosition(point, pipe);
  EXPECT_EQ(pipe, 1);
  // No rigid section: one walk over the whole pipework, back at the starting point.
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  gfx.SetSteppingMode(oxfw::kStepRigids);
  ExpectAt(gfx, 0, 0);
}

TEST_F(GfxTest, JumpOverLabels) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  gfx.SetSteppingMode(oxfw::kStepAnchors);  // an anchor stands here: nothing moves
  ExpectAt(gfx, 0, 0);
  gfx.Jump();
  ExpectAt(gfx, 2, 3);  // A40, over A30 (a point force)
  gfx.Jump();
  ExpectAt(gfx, 0, 0);
  gfx.SetSteppingMode(oxfw::kStepLabels);
  gfx.Jump();
  ExpectAt(gfx, 2, 1);  // A30: the first pipe that starts there
  ASSERT_TRUE(gfx.SetCurrent(0, 2));
  gfx.SetSteppingMode(oxfw::kStepAnchors);
  ExpectAt(gfx, 0, 0);
}

TEST_F(GfxTest, ALabelJumpThatFindsNothingEndsAfterOnePass) {
  Open();
  for (int mode : {oxfw::kStepConstraints, oxfw::kStepJunctions}) {
    ASSERT_TRUE(gfx.SetCurrent(1, 2));  // no label here, and none qualifies
    gfx.SetSteppingMode(oxfw::kStepPipes);
    gfx.SetSteppingMode(mode);
    ExpectAt(gfx, 1, 2);
    gfx.Jump();
    ExpectAt(gfx, 1, 2);
  }
  gfx.SetSteppingMode(9);  // stored, nothing else
  EXPECT_EQ(gfx.GetSteppingMode(), 9);
  ExpectAt(gfx, 1, 2);
}

TEST_F(GfxTest, ChangeCyclesThePipesOfThePoint) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(1, 1));
  gfx.Change();
  ExpectAt(gfx, 2, 1);
  gfx.Change();
  ExpectAt(gfx, 1, 1);
  ASSERT_TRUE(gfx.SetCurrent(0, 0));
  gfx.Change();  // one pipe: it stays
  ExpectAt(gfx, 0, 0);
}

TEST_F(GfxTest, MovingToLabelsAndPoints) {
  Open();
  gfx.JumpToLabel("  A40 ");
  ExpectAt(gfx, 2, 3);  // no pipe starts at A40: the first that ends there
  gfx.JumpToLabel("A99");
  ExpectAt(gfx, 2, 3);
  gfx.MoveToPoint(2);
  ExpectAt(gfx, 1, 2);
  gfx.MoveToPoint(17);
  ExpectAt(gfx, 1, 2);
}

TEST_F(GfxTest, BranchEndsOfLabels) {
  Open();
  int branch = -7, position = -7;
  bool start = false;
  gfx.FindBranchEnd(0, branch, position, start);
  EXPECT_EQ(branch, 0);
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(start);
  gfx.FindBranchEnd(1, branch, position, start);  // A30 ends branch 1 before it starts branch 2
  EXPECT_EQ(branch, 0);
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(start);
  gfx.FindBranchEnd(2, branch, position, start);
  EXPECT_EQ(branch, 1);
  EXPECT_EQ(position, 0);
  branch = -7;
  gfx.FindBranchEnd(5, branch, position, start);
  EXPECT_EQ(branch, -7);
}

TEST_F(GfxTest, LabelColoursAndOffsets) {
  Open();
  gfx.SetColourSource([](int i) { return static_cast<uilib::ColourRef>(100 + i); });
  uilib::ColourRef text = 0, back = 0;
  gfx.GetLabelColours(0, text, back);  // anchor
  EXPECT_EQ(text, 100u);
  EXPECT_EQ(back, 100u);
  gfx.GetLabelColours(1, text, back);  // point force
  EXPECT_EQ(text, 103u);
  gfx.GetLabelColours(9, text, back);
  EXPECT_EQ(text, 101u);
  gfx.SetColourSource({});

  gfx.MoveLabel(1, 12, -7);
  gfx.MoveLabel(1, 12, -7);
  EXPECT_EQ(Data::LabelOffsets[1].dx, 54);
  EXPECT_EQ(Data::LabelOffsets[1].dy, -14);
  Data::UserLabels.resize(2);
  Data::HighRankLabels.resize(1);
  gfx.MoveLabel(oxfw::kUserLabelBase + 1, 5, 6);
  gfx.MoveLabel(oxfw::kHighRankLabelBase, -5, 1);
  EXPECT_EQ(Data::UserLabels[1].dx, 35);
  EXPECT_EQ(Data::UserLabels[1].dy, 6);
  EXPECT_EQ(Data::HighRankLabels[0].dx, 25);
  gfx.MoveLabel(oxfw::kUserLabelBase + 2, 5, 6);  // out of range: ignored
  gfx.MoveLabel(3, 5, 6);
  gfx.MoveLabel(-1, 5, 6);
}

// Whatever the zoom before: as the job opens, zoomed out as far as Zoom Out goes (the model a
// few pixels across), or zoomed in far off the model.
TEST_F(GfxTest, FitToViewFillsFiveSixthsOfTheWindow) {
  Open();
  for (const auto& [zoom, pan] : {std::pair{1.0, 0.0}, std::pair{0.01, 0.0}, std::pair{1e5, 3e4}}) {
    uilib::ViewCamera().viewport.SetZoom(zoom);
    uilib::ViewCamera().viewport.SetCentre(pan, -pan);
    gfx.FitToView();
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < 4; ++i) {
      const uilib::ScreenPoint s = uilib::WorldToScreen(gfx.GetPointCoordinates(i));
      minX = std::min<double>(minX, s.x), maxX = std::max<double>(maxX, s.x);
      minY = std::min<double>(minY, s.y), maxY = std::max<double>(maxY, s.y);
    }
    EXPECT_NEAR(std::max((maxX - minX) / 800, (maxY - minY) / 600), 1 / 1.2, 0.01) << zoom;
    EXPECT_NEAR((minX + maxX) / 2, 400, 2) << zoom;
    EXPECT_NEAR((minY + maxY) / 2, 300, 2) << zoom;
  }

  Data::BranchShown.assign(2, false);  // nothing displayed: zoom 1
  gfx.FitToView();
  EXPECT_EQ(uilib::ViewCamera().viewport.GetZoom(), 1.0);
  Data::BranchShown.assign(2, true);

  ASSERT_TRUE(gfx.SetCurrent(2, 3));
  gfx.CentreCurrentPoint();
  const uilib::ScreenPoint c = uilib::WorldToScreen(gfx.GetPointCoordinates(3));
  EXPECT_EQ(c.x, 400);
  EXPECT_EQ(c.y, 300);
}

TEST_F(GfxTest, HitTests) {
  Open();
  gfx.FitToView();
  const uilib::ScreenPoint a = uilib::WorldToScreen(gfx.GetPointCoordinates(0));
  const uilib::ScreenPoint b = uilib::WorldToScreen(gfx.GetPointCoordinates(2));
  int pipe, point;
  // A quarter of the way along pipe 0: the pipe and its start.
  gfx.HitTest(0, a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4, pipe, point);
  EXPECT_EQ(pipe, 0);
  EXPECT_EQ(point, 0);
  gfx.HitTest(0, a.x + 3 * (b.x - a.x) / 4, a.y + 3 * (b.y - a.y) / 4, pipe, point);
  EXPECT_EQ(pipe, 0);
  EXPECT_EQ(point, 2);
  gfx.HitTest(0, -5000, -5000, pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, -1);
  // Near A30: the point, then the nearer of its two pipes' lines.
  const uilib::ScreenPoint n = uilib::WorldToScreen(gfx.GetPointCoordinates(1));
  const uilib::ScreenPoint f = uilib::WorldToScreen(gfx.GetPointCoordinates(3));
  gfx.HitTest(1, n.x + (f.x - n.x) / 20, n.y + (f.y - n.y) / 20, pipe, point);
  EXPECT_EQ(point, 1);
  EXPECT_EQ(pipe, 2);
  gfx.HitTest(2, n.x, n.y, pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, -1);
}

TEST_F(GfxTest, ANewJobGetsAValidPosition) {
  Open();
  ASSERT_TRUE(gfx.SetCurrent(2, 3));
  sv1build::Job smaller = sample::job();
  smaller.branches.resize(1);
  smaller.branches[0].l2 = "A30";
  smaller.anchors = {{1, "A10"}};
  smaller.anchor_loads.resize(1);
  smaller.constraints.clear();
  smaller.constraint_loads.clear();
  smaller.force_labels.clear();
  smaller.incon.n = 0;
  Open(smaller);
  ASSERT_EQ(gfx.GetPipeCount(), 2);
  gfx.MakePositionValid();
  ExpectAt(gfx, 0, 0);
  ASSERT_TRUE(gfx.SetCurrent(1, 1));
  gfx.MakePositionValid();  // valid: kept
  ExpectAt(gfx, 1, 1);
}

}  // namespace
