#include "vormviews/opengl_view.hpp"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "talvtest/pdf_pages.hpp"
#include "talvtest/temp_dir.hpp"
#include "view_snapshot.hpp"
#include "uiviews/gl_recorder.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/picture_checks.hpp"
#include "views_fixture.hpp"
#include "vormviews/view3d_overlay.hpp"

using namespace views_test;
using vormviews::COpenGLView;
using vormviews::OverlayInput;
using uilib::GlRecorder;
namespace gl = uilib::gl;

namespace {

class View3DTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    pipeData = Doc().AddPipeData(CPipeData("6IN", "STD", "", 0, 0, 0));
    uilib::ViewBackgroundColour = 0;
  }
  // A pipe of 6.625 diameter and length 40: a fitted view shows it 1/8 of the window high.
  void OnePipe() {
    const int a = Point(-20), b = Point(20);
    Pipe(a, b, BranchOf(a, b), pipeData);
  }
  int pipeData = -1;
};

// The calls between the CallList of `list` and the one before it, for the state it was called in.
struct ListCall {
  bool called = false, blend = false, depthWrites = true;
};
ListCall CallOf(const GlRecorder& rec, unsigned list) {
  ListCall out;
  bool blend = false, depth = true;
  for (const auto& c : rec.Log()) {
    if (c.name == "Enable" && c.args[0] == gl::Blend) blend = true;
    if (c.name == "Disable" && c.args[0] == gl::Blend) blend = false;
    if (c.name == "DepthMask") depth = c.args[0] != 0.0;
    if (c.name == "CallList" && c.args[0] == list) out = {true, blend, depth};
  }
  return out;
}

TEST_F(View3DTest, TheInsulationModeChoosesHowTheEnvelopeListIsCalled) {
  OnePipe();
  for (int mode : {0, 1, 2}) {
    COpenGLView view;
    GlRecorder rec;
    view.SetGl(&rec);
    view.viewportWidth = 400;
    view.viewportHeight = 300;
    uilib::DisplaySettings settings;
    settings.insulation = mode;
    view.displaySettings = &settings;
    view.Render();
    ASSERT_NE(rec.List(100), nullptr);
    // The envelope list is compiled only for a frame that shows it.
    ASSERT_EQ(rec.List(102) != nullptr, mode != 0) << mode;
    if (mode == 0) continue;
    const ListCall solids = CallOf(rec, 100), envelope = CallOf(rec, 102);
    EXPECT_TRUE(solids.called && solids.blend && !solids.depthWrites);
    EXPECT_EQ(envelope.called, mode != 0) << mode;
    if (mode == 1) {
      EXPECT_TRUE(envelope.blend && !envelope.depthWrites);
    }
    if (mode == 2) {
      EXPECT_TRUE(!envelope.blend && envelope.depthWrites);
    }
    EXPECT_FALSE(view.listsDirty);
    view.SetGl(nullptr);
  }
}

TEST_F(View3DTest, TheEnvelopeListIsCompiledWhenFirstShownAndAfterEachRebuild) {
  OnePipe();
  COpenGLView view;
  GlRecorder rec;
  view.SetGl(&rec);
  view.viewportWidth = view.viewportHeight = 100;
  uilib::DisplaySettings settings;
  view.displaySettings = &settings;
  view.Render();
  EXPECT_EQ(rec.List(102), nullptr);
  settings.insulation = 1;
  view.Render();
  const std::vector<GlRecorder::Call>* envelope = rec.List(102);
  ASSERT_NE(envelope, nullptr);
  // Replayed after list 100, the envelope must set its own colour before it draws.
  const std::vector<std::string> names = GlRecorder::Names(*envelope);
  const auto colour = std::find(names.begin(), names.end(), "Colour");
  const auto drawn = std::find_if(names.begin(), names.end(),
                                  [](const std::string& n) { return n == "Begin" || n == "DrawArrays"; });
  EXPECT_TRUE(colour < drawn);
  EXPECT_EQ(view.compilations, 1);
  const auto newLists = [&rec] {
    const std::vector<std::string> log = GlRecorder::Names(rec.Log());
    return std::count(log.begin(), log.end(), std::string("NewList"));
  };
  const auto compiled = newLists();
  EXPECT_EQ(compiled, 2);
  view.Render();  // nothing stale: no list is compiled again
  EXPECT_EQ(newLists(), compiled);
  view.Rebuild();
  view.Render();
  EXPECT_EQ(view.compilations, 2);
  EXPECT_FALSE(view.listsDirty);
  view.SetGl(nullptr);
}

TEST_F(View3DTest, ListsAreCompiledOnlyWhenDirty) {
  OnePipe();
  COpenGLView view;
  GlRecorder rec;
  view.SetGl(&rec);
  view.viewportWidth = view.viewportHeight = 100;
  uilib::DisplaySettings settings;
  view.displaySettings = &settings;
  view.Render();
  view.Render();
  EXPECT_EQ(view.compilations, 1);
  view.Rebuild();
  view.Render();
  EXPECT_EQ(view.compilations, 2);
  // Without display settings the frame is only cleared.
  rec.Reset();
  view.displaySettings = nullptr;
  view.Render();
  EXPECT_EQ(rec.List(100), nullptr);
  EXPECT_EQ(GlRecorder::Names(rec.Log()).back(), "Clear");
  view.SetGl(nullptr);
}

TEST_F(View3DTest, TheOffsetArrowJoinsTheTwoPointsInList100) {
  const int a = Point(-20), b = Point(20);
  Pipe(a, b, BranchOf(a, b), pipeData);
  PlanCamera();
  uilib::ViewCamera().orientation.SetRotation(90.0);
  COpenGLView view;
  GlRecorder rec;
  view.SetGl(&rec);
  view.viewportWidth = 800;
  view.viewportHeight = 600;
  uilib::DisplaySettings settings;
  view.displaySettings = &settings;
  view.vectorShown = true;
  view.vectorFrom = a;
  view.vectorTo = b;
  view.Render();
  const auto p = rec.ListPrimitives(100);
  ASSERT_FALSE(p.empty());
  const auto& arrow = p.back();
  EXPECT_EQ(arrow.mode, gl::Lines);
  ASSERT_EQ(arrow.vertices.size(), 6u);
  EXPECT_NEAR(arrow.vertices[0].x, -20.0, 0.5);  // screen pixels back to the viewing plane
  EXPECT_NEAR(arrow.vertices[1].x, 20.0, 0.5);
  EXPECT_LT(arrow.vertices[3].x, 20.0);  // the head points along the arrow
  EXPECT_NEAR(arrow.vertices[3].y, -arrow.vertices[5].y, 0.5);
  view.SetGl(nullptr);
}

// One frame of `view` in a window of that size with default display settings, into `rec`.
void RecordFrame(COpenGLView& view, GlRecorder& rec, int width, int height) {
  view.SetGl(&rec);
  view.viewportWidth = width;
  view.viewportHeight = height;
  uilib::DisplaySettings settings;
  view.displaySettings = &settings;
  view.Render();
  view.SetGl(nullptr);
  view.displaySettings = nullptr;
}

// The camera's calls of a frame without the solids' vertices and normals (a large job's would be
// millions of calls).
class CameraRecorder : public GlRecorder {
 public:
  void Vertex(double, double, double) override {}
  void Normal(double, double, double) override {}
};

// Fit to screen on a straight line of 10,000 pipes of 1,000 along x, along y, along z and along
// the diagonal of the axes, from three cameras: zoomed out as far as Zoom Out goes (the line a
// few pixels long), as a new job's view opens (zoom 1), and zoomed in 10,000 times on the far
// end. Every point of the line then lies in a 900 x 700 window with the fit's margin: the line's
// box fills 1/1.2 of the window's width or height, so at least 900 / 12 = 75 pixels from the left
// and right edges and 700 / 12 = 58.3 from the top and bottom, both in the 3D view's frame (the
// recorded camera: viewport, projection, model view, and inside the depth range) and in the
// centre-line view's pixels.
TEST_F(View3DTest, FitToScreenShowsEveryPointOfALongLineInsideTheMargin) {
  struct Case {
    const char* axis;
    uilib::Vector3D step;
  };
  const Case lines[] = {{"x", {1000, 0, 0}}, {"y", {0, 1000, 0}}, {"z", {0, 0, 1000}}, {"diagonal", {577.35, 577.35, 577.35}}};
  enum class Before { ZoomedOut, Opened, ZoomedInAtTheFarEnd };
  constexpr int kWidth = 900, kHeight = 700;
  for (const Case& line : lines) {
    Doc() = vormtest::NewDoc();
    editops::SetCurrentDocument(&Doc());
    const int data = Doc().AddPipeData(CPipeData("6IN", "STD", "", 0, 0, 0));
    std::vector<uilib::Vector3D> at{{0, 0, 0}};
    std::vector<int> points{Point(0.0)};
    for (int i = 1; i <= 10000; ++i) {
      at.push_back(static_cast<double>(i) * line.step);
      points.push_back(Point(at.back().x, at.back().y, at.back().z));
    }
    const int branch = BranchOf(points.front(), points.back());
    for (std::size_t i = 1; i < points.size(); ++i) Pipe(points[i - 1], points[i], branch, data);
    for (Before before : {Before::ZoomedOut, Before::Opened, Before::ZoomedInAtTheFarEnd}) {
      const int which = static_cast<int>(before);
      uilib::Camera& camera = uilib::ViewCamera();
      camera.orientation = uilib::ViewOrientation(45.0, 30.0);
      camera.viewport = uilib::Viewport(1.0, 0.0, 0.0, kWidth, kHeight);
      if (before == Before::ZoomedOut) {
        for (int k = 0; k < 100; ++k) camera.viewport.ZoomOut();
        ASSERT_EQ(camera.viewport.GetZoom(), 0.01);
      }
      if (before == Before::ZoomedInAtTheFarEnd) {
        camera.viewport.SetZoom(10000.0);
        camera.viewport.SetCentre(uilib::ModelToView(camera.extent, camera.orientation, at.back()));
      }
      Doc().FitViewToModel();
      COpenGLView view;
      CameraRecorder rec;
      RecordFrame(view, rec, kWidth, kHeight);
      double left = kWidth, right = 0, top = kHeight, bottom = 0, nearest = 1, farthest = -1;
      int lineLeft = kWidth, lineRight = 0, lineTop = kHeight, lineBottom = 0;
      for (const uilib::Vector3D& p : at) {
        const GlRecorder::WindowPoint w = rec.WindowOf(view.ModelToGL(p), kHeight);
        left = std::min(left, w.x), right = std::max(right, w.x);
        top = std::min(top, w.y), bottom = std::max(bottom, w.y);
        nearest = std::min(nearest, w.depth), farthest = std::max(farthest, w.depth);
        const uilib::ScreenPoint c = uilib::WorldToScreen(p);
        lineLeft = std::min(lineLeft, c.x), lineRight = std::max(lineRight, c.x);
        lineTop = std::min(lineTop, c.y), lineBottom = std::max(lineBottom, c.y);
      }
      const std::string what = std::string(line.axis) + " from camera " + std::to_string(which);
      EXPECT_GE(left, 75.0 - 1) << what;
      EXPECT_LE(right, 825.0 + 1) << what;
      EXPECT_GE(top, 58.3 - 1) << what;
      EXPECT_LE(bottom, 641.7 + 1) << what;
      EXPECT_GT(nearest, -1.0) << what;
      EXPECT_LT(farthest, 1.0) << what;
      // The line's box fills 1/1.2 of the width or of the height: it reaches the margin.
      EXPECT_NEAR(std::max((right - left) / kWidth, (bottom - top) / kHeight), 1 / 1.2, 0.005) << what;
      EXPECT_GE(lineLeft, 74) << what;
      EXPECT_LE(lineRight, 826) << what;
      EXPECT_GE(lineTop, 57) << what;
      EXPECT_LE(lineBottom, 643) << what;
    }
  }
}

// Records the calls outside the lists with their vertices, and the lists' calls without theirs
// (list 100 of a long line would be millions of calls).
class FrameRecorder : public GlRecorder {
 public:
  void NewList(unsigned list, unsigned mode) override {
    inList_ = true;
    GlRecorder::NewList(list, mode);
  }
  void EndList() override {
    GlRecorder::EndList();
    inList_ = false;
  }
  void Vertex(double x, double y, double z) override {
    if (!inList_) GlRecorder::Vertex(x, y, z);
  }
  void Normal(double x, double y, double z) override {
    if (!inList_) GlRecorder::Normal(x, y, z);
  }
  // The lines drawn outside the lists (theirs have no vertices here).
  std::vector<Primitive> FrameLines() const {
    std::vector<Primitive> out;
    for (Primitive& p : Primitives())
      if (p.mode == gl::Lines && !p.vertices.empty()) out.push_back(std::move(p));
    return out;
  }

 private:
  bool inList_ = false;
};

// A line of 10,000 six-inch pipes (6.625 across) of 1,000 along x, fitted into 900 x 700 from
// (45, 30): the line's box fills at most 750 pixels across, so 10,000,000 units give at most
// 0.000075 pixels a unit and a pipe 0.0005 pixels across, far under a pixel. Each pipe is drawn over
// the frame as its centre-line in the map's pipe colour, end to end in the window: the lines join
// up from the first point's pixel to the last's, from the first frame (the quick list's) on, once
// each when list 100 is whole. A 40-long pipe fitted alone is 1/8 of the window
// high, 87 pixels across for 700 / 8 / 40 * 6.625 = 14.5: no line is drawn over it.
TEST_F(View3DTest, PipesThinnerThanAPixelAreDrawnAsTheirCentreLinesAndWideOnesAsBefore) {
  const uilib::ColourRef pipes = uilib::MakeRgb(200, 30, 60);
  frame_.maps.SetMap("Screen", {{12, pipes}});
  constexpr int kWidth = 900, kHeight = 700;
  const auto frame = [&](FrameRecorder& rec, COpenGLView& view) {
    uilib::ViewCamera().orientation = uilib::ViewOrientation(45.0, 30.0);
    uilib::ViewCamera().viewport = uilib::Viewport(1.0, 0.0, 0.0, kWidth, kHeight);
    Doc().FitViewToModel();
    RecordFrame(view, rec, kWidth, kHeight);
  };
  {
    OnePipe();
    COpenGLView view;
    FrameRecorder rec;
    frame(rec, view);
    EXPECT_NE(rec.List(100), nullptr);
    EXPECT_GT(view.PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent) * 6.625, 10.0);
    EXPECT_TRUE(rec.FrameLines().empty());
  }
  Doc() = vormtest::NewDoc();
  editops::SetCurrentDocument(&Doc());
  const int data = Doc().AddPipeData(CPipeData("6IN", "STD", "", 0, 0, 0));
  std::vector<int> points{Point(0.0)};
  for (int i = 1; i <= 10000; ++i) points.push_back(Point(1000.0 * i));
  const int branch = BranchOf(points.front(), points.back());
  for (std::size_t i = 1; i < points.size(); ++i) Pipe(points[i - 1], points[i], branch, data);
  COpenGLView view;
  {
    // The first frame builds the quick list alone: its coarse solids give the lines already.
    FrameRecorder quick;
    frame(quick, view);
    ASSERT_TRUE(view.Building());
    ASSERT_EQ(quick.FrameLines().size(), 1u);
    EXPECT_EQ(quick.FrameLines()[0].vertices.size(), 2u * 10000u);
  }
  FrameRecorder rec;
  frame(rec, view);
  ASSERT_FALSE(view.Building());
  EXPECT_LT(view.PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent) * 6.625, 0.001);
  const std::vector<GlRecorder::Primitive> lines = rec.FrameLines();
  ASSERT_EQ(lines.size(), 1u);
  const GlRecorder::Primitive& l = lines[0];
  ASSERT_EQ(l.vertices.size(), 2u * 10000u);
  EXPECT_EQ(l.colours[0], (std::array<float, 4>{200 / 255.0f, 30 / 255.0f, 60 / 255.0f, 1.0f}));
  // In the window: each pipe's line from its start to its end, its start where the last one ended.
  // The camera is orthographic, so a point's window position is affine in its coordinates: the
  // origin's and the unit vectors' positions give every other.
  struct Pixel {
    double x, y;
  };
  const auto windowOf = [&](uilib::Vector3D p) {
    const GlRecorder::WindowPoint w = rec.WindowOf(p, kHeight);
    return Pixel{w.x, w.y};
  };
  const Pixel o = windowOf({0, 0, 0}), ex = windowOf({1, 0, 0}), ey = windowOf({0, 1, 0}), ez = windowOf({0, 0, 1});
  const auto window = [&](uilib::Vector3D p) {
    return Pixel{o.x + p.x * (ex.x - o.x) + p.y * (ey.x - o.x) + p.z * (ez.x - o.x),
                 o.y + p.x * (ex.y - o.y) + p.y * (ey.y - o.y) + p.z * (ez.y - o.y)};
  };
  const Pixel first = window(view.ModelToGL({0, 0, 0})), last = window(view.ModelToGL({1.0e7, 0, 0}));
  const Pixel check = windowOf(view.ModelToGL({1.0e7, 0, 0}));
  EXPECT_NEAR(last.x, check.x, 1e-6);
  EXPECT_NEAR(last.y, check.y, 1e-6);
  std::vector<double> along;  // the lines' ends' distances from the first point, in pixels
  const double length = std::hypot(last.x - first.x, last.y - first.y);
  EXPECT_GT(length, 700.0 / 1.2 - 1);
  for (std::size_t k = 0; k + 1 < l.vertices.size(); k += 2) {
    const Pixel a = window(l.vertices[k]), b = window(l.vertices[k + 1]);
    along.push_back(std::hypot(a.x - first.x, a.y - first.y));
    along.push_back(std::hypot(b.x - first.x, b.y - first.y));
  }
  std::sort(along.begin(), along.end());
  EXPECT_NEAR(along.front(), 0.0, 1e-6);
  EXPECT_NEAR(along.back(), length, 1e-6);
  double gap = 0.0;
  for (std::size_t k = 1; k < along.size(); ++k) gap = std::max(gap, along[k] - along[k - 1]);
  EXPECT_LT(gap, 0.1);  // 10,000 pipes over some 600 to 750 pixels: 0.075 pixels a pipe at most
  // A zoom that makes the pipes 1.5 pixels across draws no lines; one just under does.
  const double pixels = view.PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent);
  for (const auto& [factor, drawn] : {std::pair{1.49, true}, std::pair{1.51, false}}) {
    uilib::ViewCamera().viewport.SetZoom(uilib::ViewCamera().viewport.GetZoom() * factor / (pixels * 6.625));
    FrameRecorder again;
    RecordFrame(view, again, kWidth, kHeight);
    EXPECT_EQ(!again.FrameLines().empty(), drawn) << factor;
    uilib::ViewCamera().viewport.SetZoom(uilib::ViewCamera().viewport.GetZoom() * (pixels * 6.625) / factor);
  }
}

// Coded by nominal size with a legend of 2IN alone, the 6IN pipe has no entry: list 100 draws it
// in the map's "3D pipes" colour, on the screen's map and on the print map.
TEST_F(View3DTest, APipeWithoutALegendEntryIsDrawnInTheMapsPipeColour) {
  const uilib::ColourRef screen = uilib::MakeRgb(0, 200, 0), paper = uilib::MakeRgb(200, 0, 100);
  frame_.maps.SetMap(uilib::kScreenMap, {{12, screen}});
  frame_.maps.SetMap(uilib::kPrintMap, {{12, paper}});
  OnePipe();
  COpenGLView view;
  view.ApplyColourCoding("Nominal size", 18, 0, {{0, "2IN", uilib::MakeRgb(40, 40, 90)}}, false);
  for (const auto& [map, colour] : {std::pair{uilib::kScreenMap, screen}, std::pair{uilib::kPrintMap, paper}}) {
    ASSERT_TRUE(view.SelectColourMap(map));
    view.Rebuild();
    GlRecorder rec;
    RecordFrame(view, rec, 400, 300);
    const auto solids = rec.ListPrimitives(100);
    ASSERT_FALSE(solids.empty()) << map;
    const std::array<float, 4> want{(colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                                    ((colour >> 16) & 0xFF) / 255.0f, 0.4f};
    for (const auto& p : solids) EXPECT_EQ(p.colours.front(), want) << map;
  }
  view.SelectColourMap(uilib::kScreenMap);
  view.ClearColourCoding();  // the coding is the program's: the later tests' views draw without it
}

class OverlayTest : public View3DTest {
 protected:
  OverlayInput Input() {
    OverlayInput in;
    in.settings = &settings;
    in.font.width = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
    in.font.height = 12.0;
    in.font.heightOfA = 12.0;
    in.width = 800;
    in.height = 600;
    in.colourOf = [](int i) { return static_cast<uilib::ColourRef>(i); };
    return in;
  }
  vormviews::View3DOverlay Overlay() {
    return vormviews::View3DOverlay(Gfx(), uilib::ViewCamera().viewport, uilib::ViewCamera().extent,
                                    uilib::ViewCamera().orientation);
  }
  uilib::DisplaySettings settings;
};

TEST_F(OverlayTest, ALabelLeftOfItsPointHasTheLeaderAtTheTextsRightEnd) {
  settings.local_labels = true;
  const int a = Point(0), b = Point(1000);
  Pipe(a, b, BranchOf(a, b), pipeData);
  PlanCamera();
  TBranchEndLabel label;
  label.point = a;
  label.name = "ABCDEF";  // 60 pixels wide
  label.text_angle = -200;
  label.text_offset = 0;
  Doc().AddLabel(label);
  label.point = b;  // to the right the leader ends at the offset point
  label.text_angle = 30;
  Doc().AddLabel(label);
  vormviews::Overlay out;
  Overlay().AddLabels(Input(), out);
  ASSERT_EQ(out.texts.size(), 2u);
  ASSERT_EQ(out.lines.size(), 2u);
  const uilib::Point2D p = Overlay().Window({0, 0, 0});
  EXPECT_DOUBLE_EQ(out.texts[0].x, p.x - 200);
  EXPECT_DOUBLE_EQ(out.texts[0].y, p.y + 6);  // the text's height centred on the offset point
  EXPECT_DOUBLE_EQ(out.lines[0].x2, p.x - 200 + 60);
  const uilib::Point2D q = Overlay().Window({1000, 0, 0});
  EXPECT_DOUBLE_EQ(out.lines[1].x2, q.x + 30);
}

TEST_F(OverlayTest, LabelNamesKeepCharactersBeyondAscii) {
  settings.local_labels = true;
  const int a = Point(0), b = Point(1000);
  Pipe(a, b, BranchOf(a, b), pipeData);
  TBranchEndLabel label;
  label.point = a;
  label.name = "\xC3\x9C" "B1";  // "ÜB1"
  Doc().AddLabel(label);
  vormviews::Overlay out;
  Overlay().AddLabels(Input(), out);
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0].text, "\xC3\x9C" "B1");
}

TEST_F(OverlayTest, HiddenLabelsAndUnreadablePointsAreSkipped) {
  const int a = Point(0), b = Point(1000);
  Pipe(a, b, BranchOf(a, b), pipeData);
  TBranchEndLabel label;
  label.point = a;
  label.name = "A";
  Doc().AddLabel(label);  // local labels off: not shown
  label.point = 999;      // no such point
  Doc().AddLabel(label);
  vormviews::Overlay out;
  Overlay().AddLabels(Input(), out);
  EXPECT_TRUE(out.texts.empty());
}

TEST_F(OverlayTest, LookingAlongTheVerticalTheVerticalLetterMovesAQuarterLeft) {
  uilib::ViewCamera().orientation.SetVerticalAxis("Y");
  uilib::ViewCamera().orientation.SetRotation(0.0);
  uilib::ViewCamera().orientation.SetElevation(90.0);
  vormviews::Overlay out;
  Overlay().AddTriad(Input(), out);
  ASSERT_EQ(out.texts.size(), 3u);
  ASSERT_EQ(out.lines.size(), 3u);
  // a = 3 x 12; origin (54, 600 - 54).
  EXPECT_DOUBLE_EQ(out.lines[1].x1, 54.0);
  EXPECT_DOUBLE_EQ(out.lines[1].y1, 546.0);
  EXPECT_DOUBLE_EQ(out.lines[1].x2, 54.0);  // Y projects to the origin
  EXPECT_DOUBLE_EQ(out.lines[1].y2, 546.0);
  EXPECT_DOUBLE_EQ(out.texts[1].x, 54.0 - 3.0);
  EXPECT_EQ(out.texts[1].text, "Y");
  EXPECT_EQ(out.texts[0].colour, 8u);
}

// Lines 15 high (12 and a leading of 3), capitals 12 high: the title on the first line's
// baseline, each entry on the next: its sample line from 15 to 15 + 2 x 15 = 45 at 6 above the
// baseline (half the capitals), 15 / 4 = 3.75 thick, its name from 45 + 7.5 = 52.5. Title and
// names are white on the black screen and black on paper, whatever the entries' colours (navy,
// dim grey, pale yellow: each unreadable on one of the two).
TEST_F(OverlayTest, TheLegendWritesItsNamesInTheBackgroundsTextColourAfterSamplesAndTheCaptionKeepsRight) {
  const uilib::ColourRef navy = uilib::MakeRgb(40, 40, 90), grey = uilib::MakeRgb(80, 80, 80),
                        pale = uilib::MakeRgb(255, 255, 170);
  for (const uilib::ColourRef background : {uilib::MakeRgb(0, 0, 0), uilib::MakeRgb(255, 255, 255)}) {
    OverlayInput in = Input();
    in.font.externalLeading = 3.0;  // line height 15
    in.legendTitle = "Stress";
    in.legend = {{"low", navy}, {"middle", grey}, {"high", pale}};
    in.selectionCaption = "GROUP";
    in.background = background;
    vormviews::Overlay out;
    Overlay().AddLegend(in, out);
    ASSERT_EQ(out.texts.size(), 5u);
    ASSERT_EQ(out.lines.size(), 3u);
    const uilib::ColourRef text = background == 0 ? uilib::MakeRgb(255, 255, 255) : 0u;
    EXPECT_DOUBLE_EQ(out.texts[0].x, 15.0);
    EXPECT_DOUBLE_EQ(out.texts[0].y, 15.0);
    EXPECT_EQ(out.texts[0].colour, text);
    for (std::size_t i = 1; i < 4; ++i) {
      const double baseline = 15.0 * static_cast<double>(i + 1);
      EXPECT_DOUBLE_EQ(out.texts[i].x, 52.5);
      EXPECT_DOUBLE_EQ(out.texts[i].y, baseline);
      EXPECT_EQ(out.texts[i].text, in.legend[i - 1].first);
      EXPECT_EQ(out.texts[i].colour, text);
      EXPECT_GE(uilib::Contrast(vormviews::ToQColor(out.texts[i].colour), vormviews::ToQColor(background)), 4.5);
      const vormviews::OverlayLine& sample = out.lines[i - 1];
      EXPECT_EQ(sample.colour, in.legend[i - 1].second);
      EXPECT_DOUBLE_EQ(sample.x1, 15.0);
      EXPECT_DOUBLE_EQ(sample.x2, 45.0);
      EXPECT_DOUBLE_EQ(sample.y1, baseline - 6.0);
      EXPECT_DOUBLE_EQ(sample.y2, baseline - 6.0);
      EXPECT_FLOAT_EQ(sample.width, 3.75f);
    }
    EXPECT_DOUBLE_EQ(out.texts[4].x, 800.0 - 50.0 - 15.0);
    EXPECT_EQ(out.texts[4].colour, 11u);
  }
  // Each background has an entry that its own colour would leave unreadable.
  EXPECT_LT(uilib::Contrast(vormviews::ToQColor(navy), Qt::black), uilib::kLeastReadableContrast);
  EXPECT_LT(uilib::Contrast(vormviews::ToQColor(pale), Qt::white), uilib::kLeastReadableContrast);
}

TEST_F(OverlayTest, NotesAndCodingMarkOnlyThePointsThatHaveThem) {
  const int a = Point(0), b = Point(1000);
  TVormPoint p;
  Doc().GetPoint(b, p);
  p.note = Doc().AddNote(CNote{"check"});
  Doc().SetPoint(b, p);
  vormviews::Overlay notes;
  Overlay().AddNoteMarkers(notes);
  EXPECT_EQ(notes.lines.size(), 4u + 3u);  // the two strips of the page
  EXPECT_EQ(notes.lines[0].colour, 0xFFFFFFu);
  OverlayInput in = Input();
  in.pointColours = {0, 0x00FF00u};
  (void)a;
  vormviews::Overlay crosses;
  Overlay().AddCodingMarkers(in, crosses);
  ASSERT_EQ(crosses.lines.size(), 2u);
  EXPECT_EQ(crosses.lines[0].width, 10.0f);
  EXPECT_DOUBLE_EQ(std::fabs(crosses.lines[0].x1 - crosses.lines[0].x2), 40.0);
}

// Needs a GL context: skipped without one.
bool HasGl(COpenGLView& view) {
  view.resize(400, 300);
  (void)view.grabFramebuffer();
  return view.Gl() != nullptr && view.context() != nullptr && view.context()->isValid();
}

TEST_F(View3DTest, ARenderedFrameShowsTheBackgroundAtItsCornersAndThePipeAtItsMiddle) {
  frame_.maps.SetMap("Screen", {{12, uilib::MakeRgb(255, 0, 0)}});
  OnePipe();
  PlanCamera();
  uilib::ViewCamera().orientation.SetRotation(90.0);  // the model's x axis across the window
  COpenGLView view;
  if (!HasGl(view)) GTEST_SKIP() << "no OpenGL context";
  uilib::ViewCamera().viewport.SetSize(400, 300);
  view.Rebuild();
  const QImage image = view.grabFramebuffer();
  ASSERT_EQ(image.width(), 400);
  for (QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
  const uilib::ScreenPoint middle = uilib::WorldToScreen(0, 0, 0);
  const QColor c = image.pixelColor(middle.x, middle.y);
  EXPECT_GT(c.red(), 60);
  EXPECT_LT(c.green(), c.red() / 2 + 1);
  EXPECT_LT(c.blue(), c.red() / 2 + 1);
}

TEST_F(View3DTest, APrintIsOnePdfPageWithTheFrame) {
  OnePipe();
  PlanCamera();
  COpenGLView view;
  view.resize(400, 300);
  if (!HasGl(view)) GTEST_SKIP() << "no OpenGL context";
  talvtest::TempDir folder("view3d");
  const std::string pdf = folder.path() + "/view.pdf";
  const auto previous = uilib::CGfxView::SetPrinterChooser([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  uilib::PrintViewSettings options;
  view.PrintView(options);
  uilib::CGfxView::SetPrinterChooser(previous);
  EXPECT_EQ(talvtest::PdfPageCount(pdf), 1);
  QFile f(QString::fromStdString(pdf));
  EXPECT_GT(f.size(), 2000);  // the frame went in as an image
  // The screen view goes on as before.
  EXPECT_FALSE(view.offscreen);
  EXPECT_EQ(view.bitmapDivisor, 1);
  EXPECT_EQ(uilib::ViewBackgroundColour, 0u);
}

// The fitted line of 10,000 six-inch pipes, 0.0005 pixels across, rendered in a 900 x 700 window
// from (45, 30): every pixel along it, at 200 places from end to end, has a lit pixel of the
// map's pipe colour within a pixel, where the solids alone cover a pixel's centre nowhere.
TEST_F(View3DTest, AFittedLongLineOfThinPipesShowsAlongItsWholeLength) {
  {
    COpenGLView probe;
    if (!HasGl(probe)) GTEST_SKIP() << "no OpenGL context";
  }
  frame_.maps.SetMap("Screen", {{12, uilib::MakeRgb(255, 0, 0)}});
  std::vector<int> points{Point(0.0)};
  for (int i = 1; i <= 10000; ++i) points.push_back(Point(1000.0 * i));
  const int branch = BranchOf(points.front(), points.back());
  for (std::size_t i = 1; i < points.size(); ++i) Pipe(points[i - 1], points[i], branch, pipeData);
  COpenGLView view;
  view.buildBudgetMs = 0;
  view.resize(900, 700);
  uilib::ViewCamera().orientation = uilib::ViewOrientation(45.0, 30.0);
  uilib::ViewCamera().viewport = uilib::Viewport(1.0, 0.0, 0.0, 900, 700);
  Doc().FitViewToModel();
  QImage image = view.grabFramebuffer();
  for (int k = 0; k < 5 && view.Building(); ++k) image = view.grabFramebuffer();
  ASSERT_FALSE(view.Building());
  ASSERT_EQ(image.width(), 900);
  int missing = 0;
  for (int k = 0; k <= 200; ++k) {
    const uilib::ScreenPoint c = uilib::WorldToScreen(10000000.0 * k / 200, 0, 0);
    bool lit = false;
    for (int dy = -1; dy <= 1 && !lit; ++dy)
      for (int dx = -1; dx <= 1 && !lit; ++dx) {
        const QColor p = image.pixelColor(std::clamp(c.x + dx, 0, 899), std::clamp(c.y + dy, 0, 699));
        lit = p.red() > 200 && p.green() < 60 && p.blue() < 60;
      }
    missing += !lit;
  }
  EXPECT_EQ(missing, 0);
}

// The line's pipes 24 across (NPS 24): at the fit, 0.118 pixels a unit, 2.8 pixels wide. (NPS 6,
// 6.6 across, would be 0.8 pixels: solids under a pixel wide are drawn only where a triangle happens
// to cover a pixel's centre.)
TEST_F(View3DTest, TheSnapshotIsA1001By601BitmapBlackAtTheTopWithTheModelDrawn) {
  talvtest::TempDir folder("view3d");
  const std::string file = folder.path() + "/snap.bmp";
  {
    COpenGLView probe;
    if (!HasGl(probe)) GTEST_SKIP() << "no OpenGL context";
  }
  Doc() = vormtest::NewDoc();
  editops::SetCurrentDocument(&Doc());
  ASSERT_EQ(Doc().AddPipeData(CPipeData("24IN", "STD", "", 0, 0, 0)), 0);
  double diameter = 0, wall = 0;
  Gfx().GetPipeDataDimensions(0, diameter, wall);
  ASSERT_DOUBLE_EQ(diameter, 24.0);
  ASSERT_TRUE(views_test::SaveLineSnapshot<COpenGLView>(Doc(), file));
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "BMP"));
  EXPECT_EQ(image.width(), 1001);
  EXPECT_EQ(image.height(), 601);
  EXPECT_EQ(image.depth() == 24 || image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_RGB888,
            true);
  const std::string bytes = talvtest::read_file(file);
  ASSERT_GT(bytes.size(), 30u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24u);  // bits per pixel
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(1000, 0), QColor(0, 0, 0));
  int drawn = 0;
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4)
      if (image.pixelColor(x, y) != QColor(0, 0, 0)) ++drawn;
  EXPECT_GT(drawn, 100);
}

// The overlay's lines go to the painter in runs of one pen: on the GL paint engine the picture is
// that of drawing them one at a time, for a run longer than the painter's batch of sixteen that
// crosses itself, dashed lines, and a pen that comes back after others.
TEST_F(View3DTest, OverlayLinesDrawnInRunsOfOnePenGiveThePictureOfDrawingThemOneAtATime) {
  COpenGLView view;
  if (!HasGl(view)) GTEST_SKIP() << "no OpenGL context";
  const uilib::ColourRef red = uilib::MakeRgb(255, 0, 0), green = uilib::MakeRgb(0, 255, 0);
  vormviews::Overlay overlay;
  for (int k = 0; k < 40; ++k) overlay.lines.push_back({10.0 + 3 * k, 10.0, 150.0 - 2 * k, 90.0 + 0.5 * k, red, 2.0f});
  overlay.lines.push_back({0.0, 50.0, 200.0, 50.0, green});
  overlay.lines.push_back({0.0, 60.0, 200.0, 70.0, green, 1.0f, true});
  overlay.lines.push_back({0.0, 80.0, 200.0, 60.0, green, 1.0f, true});
  overlay.lines.push_back({20.0, 0.0, 25.0, 150.0, red, 2.0f});
  overlay.lines.push_back({30.5, 5.25, 180.75, 140.5, red, 3.0f});
  const auto paint = [&](bool oneAtATime) {
    view.makeCurrent();
    QOpenGLFramebufferObject fbo(200, 150);
    QImage image;
    if (fbo.bind()) {
      QOpenGLPaintDevice device(200, 150);
      QPainter painter(&device);
      painter.fillRect(0, 0, 200, 150, Qt::black);
      if (!oneAtATime) {
        view.PaintOverlay(painter, overlay);
      } else {
        for (const vormviews::OverlayLine& l : overlay.lines) {
          QPen pen(vormviews::ToQColor(l.colour));
          pen.setWidthF(l.width);
          if (l.dashed) pen.setDashPattern({4.0, 4.0});
          painter.setPen(pen);
          painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
        }
      }
      painter.end();
      image = fbo.toImage();
    }
    view.doneCurrent();
    return image;
  };
  const QImage together = paint(false), oneByOne = paint(true);
  ASSERT_FALSE(together.isNull());
  ASSERT_EQ(together.size(), oneByOne.size());
  EXPECT_EQ(uilib::dlgtest::DifferingPixels(together, oneByOne), 0);
  int redPixels = 0;
  for (int y = 0; y < together.height(); ++y)
    for (int x = 0; x < together.width(); ++x) redPixels += together.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_GT(redPixels, 1000);
}

}  // namespace
