#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "views_fixture.hpp"
#include "vormrules/support_rules.hpp"

using namespace views_test;

namespace {

uilib::ScreenPoint At(int point) {
  TVormPoint p;
  editops::CurrentDocument()->GetPoint(point, p);
  return uilib::WorldToScreen(p.x, p.y, p.z);
}

}  // namespace

TEST_F(ViewsTest, AnswersFromTheCurrentDocument) {
  EXPECT_EQ(Gfx().GetProgramName(), "TALV");
  EXPECT_EQ(Gfx().GetRegistryName(), "VORM");
  const int a = Point(1, 2, 3);
  Point(4, 5, 6);
  Doc().RemovePoint(a);
  EXPECT_EQ(Gfx().GetPointCount(), 2);
  EXPECT_THROW(Gfx().GetPointCoordinates(a), uilib::Base_Gfx::InvalidIndex);
  EXPECT_THROW(Gfx().GetPointCoordinates(7), uilib::Base_Gfx::InvalidIndex);
  EXPECT_DOUBLE_EQ(Gfx().GetPointCoordinates(1).y, 5.0);
  editops::SetCurrentDocument(nullptr);
  EXPECT_EQ(Gfx().GetCurrentPoint(), -1);
  EXPECT_EQ(Gfx().GetPointCount(), 0);
  EXPECT_EQ(Gfx().GetCaption(), "");
}

TEST_F(ViewsTest, FitIsTheDocumentsBoundingBox) {
  Point(0, 0, 0);
  const int gone = Point(500, 500, 500);
  Point(10, 4, 2);
  Doc().RemovePoint(gone);
  Gfx().FitModelToView();
  const uilib::Vector3D c = uilib::ViewCamera().extent.GetCentre();
  EXPECT_DOUBLE_EQ(c.x, 5.0);
  EXPECT_DOUBLE_EQ(c.y, 2.0);
  EXPECT_DOUBLE_EQ(c.z, 1.0);
  EXPECT_DOUBLE_EQ(uilib::ViewCamera().extent.GetSize(), 14.0);  // 1.4 x 10
}

TEST_F(ViewsTest, CaptionNamesLabelAndBranch) {
  EXPECT_EQ(Gfx().GetCaption(), "Branch -1   ");
  const int a = Point(0), b = Point(1000);
  const int br = BranchOf(a, b, 3);
  const int pipe = Pipe(a, b, br);
  Label(a, "A10");
  ASSERT_TRUE(Doc().SetCurrentPoint(a, pipe));
  EXPECT_EQ(Gfx().GetCaption(), "Label A10   Branch 3   ");
  editops::SetVisualGroupActive(true);
  EXPECT_EQ(Gfx().GetCaption(), "SUBSTRUCTURE: " + editops::GetSubstructureName());
  editops::SetVisualGroupActive(false);
}

TEST_F(ViewsTest, ColoursComeFromTheHostsMap) {
  frame_.maps.SetMap("Screen", {{2, uilib::MakeRgb(1, 2, 3)}});
  EXPECT_EQ(Gfx().GetColour(2), uilib::MakeRgb(1, 2, 3));
  EXPECT_EQ(Gfx().GetColour(3), uilib::MakeRgb(255, 255, 255));
  vormviews::SetViewHost(nullptr);
  EXPECT_EQ(Gfx().GetColour(2), uilib::MakeRgb(255, 255, 255));
  vormviews::SetViewHost(&frame_);
}

TEST_F(ViewsTest, PipePickTakesTheNearerEndWithinFiftyPixels) {
  const int a = Point(0), b = Point(1000), c = Point(1000, 1000);
  const int br = BranchOf(a, c);
  const int p1 = Pipe(a, b, br), p2 = Pipe(b, c, br);
  PlanCamera();
  const uilib::ScreenPoint sa = At(a), sb = At(b);
  ASSERT_EQ(sa.y, sb.y);  // the first pipe runs across the window
  int pipe, point;
  // A quarter along the first pipe, 5 pixels off it: that pipe and its start.
  Gfx().HitTest(0, sa.x + (sb.x - sa.x) / 4, sa.y + 5, pipe, point);
  EXPECT_EQ(pipe, p1);
  EXPECT_EQ(point, a);
  // Near the corner but just along the second pipe.
  const uilib::ScreenPoint sc = At(c);
  Gfx().HitTest(0, sb.x + 3, sb.y + (sc.y - sb.y) * 3 / 4, pipe, point);
  EXPECT_EQ(pipe, p2);
  EXPECT_EQ(point, c);
  // 51 pixels beyond the start end of the first pipe: measured to the end, so nothing.
  Gfx().HitTest(0, sa.x + (sa.x < sb.x ? -51 : 51), sa.y, pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, -1);
  // A mode other than 0 and 1.
  Gfx().HitTest(2, sa.x, sa.y, pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, -1);
}

TEST_F(ViewsTest, PipePickFindsALabelWithoutPipes) {
  const int a = Point(0), b = Point(1000), lone = Point(0, 1000);
  Pipe(a, b, BranchOf(a, b));
  Label(a, "A");
  Label(lone, "FREE");
  PlanCamera();
  const uilib::ScreenPoint s = At(lone), sa = At(a);
  int pipe, point;
  Gfx().HitTest(0, s.x + 2, s.y + 2, pipe, point);
  EXPECT_EQ(pipe, -1);
  EXPECT_EQ(point, lone);
  // The label on a point with pipes is never picked by its point: the pipe is.
  Gfx().HitTest(0, sa.x, sa.y, pipe, point);
  EXPECT_EQ(point, a);
  EXPECT_NE(pipe, -1);
}

TEST_F(ViewsTest, PointPickTakesTheNearestPointAndItsNearestPipe) {
  const int a = Point(0), b = Point(1000), c = Point(1000, 1000);
  const int br = BranchOf(a, c);
  const int p1 = Pipe(a, b, br);
  Pipe(b, c, br);
  PlanCamera();
  const uilib::ScreenPoint sb = At(b);
  int pipe, point;
  Gfx().HitTest(1, sb.x - 10, sb.y + 1, pipe, point);
  EXPECT_EQ(point, b);
  EXPECT_EQ(pipe, p1);
  Gfx().HitTest(1, sb.x + 60, sb.y + 60, pipe, point);
  EXPECT_EQ(point, -1);
  EXPECT_EQ(pipe, -1);
  // Far off the window at a strong zoom the distances stay exact (no overflow).
  uilib::ViewCamera().viewport.SetZoom(1e6);
  Gfx().HitTest(1, 400, 300, pipe, point);
  EXPECT_EQ(point, -1);
}

TEST_F(ViewsTest, SelectHitAsksTheFrameFirst) {
  const int a = Point(0), b = Point(1000), c = Point(2000);
  const int br = BranchOf(a, c);
  const int p1 = Pipe(a, b, br), p2 = Pipe(b, c, br);
  Label(c, "C");
  ASSERT_TRUE(Doc().SetCurrentPoint(a, p1));  // an unlabelled free end
  EXPECT_FALSE(Gfx().SelectHit(p2, c, false));
  ASSERT_EQ(ui_.shown().size(), 1u);
  EXPECT_EQ(ui_.shown()[0].instruction, "VORM");
  EXPECT_EQ(Gfx().GetCurrentPoint(), a);
  Label(a, "A");
  frame_.label_dialog_disabled = true;
  EXPECT_FALSE(Gfx().SelectHit(p2, c, false));
  frame_.label_dialog_disabled = false;
  EXPECT_TRUE(Gfx().SelectHit(p2, c, true));
  EXPECT_EQ(Gfx().GetCurrentPoint(), c);
  EXPECT_EQ(frame_.changes, 1);
  EXPECT_TRUE(frame_.last_extend);
  EXPECT_EQ(frame_.previous_point, -2);  // no group editing
}

TEST_F(ViewsTest, MoveLabelTextShiftsBothOffsets) {
  const int l = Label(Point(0), "A");
  Doc().SetModified(false);
  Gfx().MoveLabelText(l, 5, -7);
  TBranchEndLabel rec;
  ASSERT_TRUE(Gfx().GetLabel(l, rec));
  EXPECT_EQ(rec.text_angle, 35);
  EXPECT_EQ(rec.text_offset, -7);
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ViewsTest, LabelColoursByWhatTheLabelCarries) {
  frame_.maps.SetMap("Screen", {{0, 100}, {1, 101}, {2, 102}, {3, 103}, {5, 105}, {6, 106}});
  uilib::DisplaySettings all;
  all.local_labels = all.support_labels = all.point_force_labels = all.nozzle_labels = all.tee_labels = true;
  struct Case {
    int support, nozzle, point_force, anchor, selection, tee;
    uilib::ColourRef first, second;
  };
  const Case cases[] = {
      {-1, -1, -1, -1, -1, -1, 101, 101},  // plain: local labels
      {0, 0, -1, -1, -1, -1, 100, 102},    // support and nozzle
      {-1, -1, 0, 0, -1, -1, 103, 105},    // point force with anchor displacement
      {0, -1, -1, -1, -1, -1, 102, 102},   // support
      {-1, -1, -1, -1, 0, -1, 106, 106},   // hanger selection point
      {-1, -1, -1, -1, -1, 0, 101, 101},   // tee
  };
  for (const Case& c : cases) {
    TBranchEndLabel l;
    l.support = c.support, l.nozzle = c.nozzle, l.point_force = c.point_force;
    l.anchor_disp = c.anchor, l.selection_point = c.selection, l.tee = c.tee;
    uilib::ColourRef first = 0, second = 0;
    ASSERT_TRUE(Gfx().GetLabelColours(l, all, first, second));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
  TBranchEndLabel both;
  both.support = 0;
  both.nozzle = 0;
  uilib::DisplaySettings s = all;
  s.nozzle_labels = false;
  uilib::ColourRef f, g;
  EXPECT_FALSE(Gfx().GetLabelColours(both, s, f, g));
  TBranchEndLabel plain;
  s.local_labels = false;
  EXPECT_FALSE(Gfx().GetLabelColours(plain, s, f, g));
}

// A selection point at which a support stands (the one the hanger selection included) takes the
// support's colours, in both views, as it takes its symbol; "No support" leaves it to be chosen.
TEST_F(ViewsTest, ASelectionPointWithASupportIsDrawnAsTheSupport) {
  frame_.maps.SetMap("Screen", {{1, 101}, {2, 102}, {6, 106}});
  uilib::DisplaySettings all;
  all.local_labels = all.support_labels = true;
  CSupport rigid, none;
  rigid.set_kind(talv::SupportKind::Hanger);
  none.set_kind(talv::SupportKind::NoSupport);
  TBranchEndLabel l;
  l.selection_point = 0;
  uilib::ColourRef first = 0, second = 0;
  for (const auto& [support, drawn_as_point, colour] :
       std::vector<std::tuple<int, bool, uilib::ColourRef>>{
           {-1, true, 106}, {Doc().AddSupport(rigid), false, 102}, {Doc().AddSupport(none), true, 106}}) {
    l.support = support;
    EXPECT_EQ(Gfx().IsDrawnAsSelectionPoint(l), drawn_as_point) << support;
    ASSERT_TRUE(Gfx().GetLabelColours(l, all, first, second));
    EXPECT_EQ(first, colour) << support;
  }
}

TEST_F(ViewsTest, SizeQueries) {
  EXPECT_DOUBLE_EQ(Gfx().GetPipeSizeDiameter("NO SUCH SIZE", ""), UnsetValue);
  EXPECT_DOUBLE_EQ(Gfx().GetBendThickeningFactor("B1"), 1.0);
  double factor = 7, length = 8;
  const int a = Point(0), b = Point(1000);
  const int pipe = Pipe(a, b, BranchOf(a, b));
  EXPECT_EQ(Gfx().GetBranchInsulationThickness(0), 0.0);  // nothing entered
  Gfx().GetTeeThickening(pipe, true, factor, length);
  EXPECT_EQ(factor, 7);
  EXPECT_EQ(length, 8);
  EXPECT_EQ(Gfx().GetPrintTitle(), "VORM: " + editops::GetModelName());
}

TEST_F(ViewsTest, UpdatePanesOnlyWithTheDataPane) {
  Gfx().UpdatePanes();
  EXPECT_EQ(frame_.pane_refreshes, 1);
  EXPECT_EQ(frame_.modeless_refreshes, 1);
  frame_.has_job = false;
  Gfx().UpdatePanes();
  EXPECT_EQ(frame_.modeless_refreshes, 1);
  frame_.has_pane = false;
  frame_.has_job = true;
  Gfx().UpdatePanes();
  EXPECT_EQ(frame_.modeless_refreshes, 1);
}

// The views draw the one-way rest of the Support page (a definable support) as a rest; another
// definable support keeps its own kind, and so does every other support.
TEST_F(ViewsTest, AOneWayRestIsDrawnAsARest) {
  auto lines = std::make_unique<vormdoc::TUserSupport>();
  fittingdlgs::MakeOneWayRest(*lines, editops::GetVerticalAxis());
  CSupport rest;
  rest.set_kind(talv::SupportKind::Definable);
  rest.i1 = Doc().AddUserSupport(*lines);
  EXPECT_EQ(Gfx().GetDrawnSupportKind(rest), talv::SupportKind::Support);
  lines->lines[0].type = "T";
  CSupport other = rest;
  other.i1 = Doc().AddUserSupport(*lines);
  EXPECT_EQ(Gfx().GetDrawnSupportKind(other), talv::SupportKind::Definable);
  other.i1 = 99;  // a definable support whose lines cannot be read
  EXPECT_EQ(Gfx().GetDrawnSupportKind(other), talv::SupportKind::Definable);
  CSupport guide;
  guide.set_kind(talv::SupportKind::Guide);
  EXPECT_EQ(Gfx().GetDrawnSupportKind(guide), talv::SupportKind::Guide);
}
