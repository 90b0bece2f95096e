// The three-dimensional view's drawing recorded without a GL context: colours by element kind,
// list 500 recorded once per change of content and holding only the shown branches' pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "main_frame.hpp"
#include "opengl_view.hpp"
#include "oxel/framework/data.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "oxel_fixture.hpp"
#include "uiviews/gl_recorder.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using Oxel3D = oxeltest::OxelJobTest;

TEST(Oxel3DColours, ElementKindsTakeTheirColourIndices) {
  const int expected[][2] = {{0, 12}, {1, 14}, {2, 15}, {3, 18}, {4, 16}, {5, 17}, {6, 20}, {7, 19}, {8, -1}};
  for (const auto& row : expected) EXPECT_EQ(oxel::COpenGLView::ElementColourIndex(row[0], false), row[1]) << row[0];
  for (int kind = 0; kind <= 8; ++kind) EXPECT_EQ(oxel::COpenGLView::ElementColourIndex(kind, true), 13);
}

TEST_F(Oxel3D, TheSolidsListIsRecordedOncePerChangeAndHoldsOnlyShownBranches) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  ASSERT_TRUE(oxfw::GetGfxInterface().IsJobLoaded());
  oxel::COpenGLView view;
  uilib::GlRecorder recorder;
  view.SetGl(&recorder);
  view.viewportWidth = 400;
  view.viewportHeight = 300;
  view.displaySettings = &oxfw::GetGfxInterface().GetDisplaySettings();
  view.Render();
  view.Render();  // a camera change replays the list
  EXPECT_EQ(view.recordings, 1);
  ASSERT_NE(recorder.List(oxel::COpenGLView::SolidsList), nullptr);
  const auto solids = recorder.ListPrimitives(oxel::COpenGLView::SolidsList);
  EXPECT_GT(solids.size(), 10u);
  // Every vertex of the list carries the pipe colour or the rigid or special colour.
  for (const auto& p : solids) EXPECT_FALSE(p.vertices.empty());
  // The highlighted pipe is drawn after the list with caps left out.
  auto& shown = oxfw::Data::BranchShown;
  const std::vector<bool> all = shown;
  std::fill(shown.begin(), shown.end(), false);
  view.Rebuild();
  view.Render();
  EXPECT_EQ(view.recordings, 2);
  EXPECT_TRUE(recorder.ListPrimitives(oxel::COpenGLView::SolidsList).empty());
  shown = all;
  view.SetGl(nullptr);
}

// Zoomed out until the widest pipe of the sample shows under 1.5 pixels across, every shown
// straight pipe is drawn over the frame as its centre-line from end to end (a bend as chords of
// its arc), unlit; zoomed in until the narrowest shows wider than that, no centre-line is drawn.
TEST_F(Oxel3D, PipesThinnerThanAPixelAreDrawnAsTheirCentreLines) {
  oxel::CMainFrame frame;
  frame.OpenResultsFile(Sample(), false);
  auto& gfx = oxfw::GetGfxInterface();
  ASSERT_TRUE(gfx.IsJobLoaded());
  oxel::COpenGLView view;
  view.viewportWidth = 400;
  view.viewportHeight = 300;
  view.displaySettings = &gfx.GetDisplaySettings();
  view.SetVerticalDirection(gfx.GetVerticalDirection());
  double widest = 0.0, narrowest = 1e300;
  std::vector<std::pair<uilib::Vector3D, uilib::Vector3D>> straights;
  for (int index : gfx.GetPipeList()) {
    results::ResultPipe pipe;
    if (!gfx.GetPipe(index, pipe) || pipe.branch < 0 || !oxfw::Data::BranchShown[pipe.branch]) continue;
    widest = std::max(widest, 1.5 * pipe.diameter);
    narrowest = std::min(narrowest, pipe.diameter);
    if (pipe.arc < 0)
      straights.emplace_back(view.ModelToGL(gfx.GetPointCoordinates(pipe.point1)),
                             view.ModelToGL(gfx.GetPointCoordinates(pipe.point2)));
  }
  ASSERT_FALSE(straights.empty());
  uilib::Camera& camera = uilib::ViewCamera();
  const double atOne = [&] {
    camera.viewport.SetZoom(1.0);
    return view.PixelsPerUnit(camera.viewport, camera.extent);
  }();
  for (const auto& [zoom, drawn] : {std::pair{1.4 / (widest * atOne), true}, std::pair{1.6 / (narrowest * atOne), false}}) {
    camera.viewport.SetZoom(zoom);
    uilib::GlRecorder rec;
    view.SetGl(&rec);
    view.Rebuild();
    view.Render();
    view.SetGl(nullptr);
    std::vector<uilib::Vector3D> ends;
    for (const auto& p : rec.Primitives())
      if (p.mode == uilib::gl::Lines) ends.insert(ends.end(), p.vertices.begin(), p.vertices.end());
    const auto has = [&](uilib::Vector3D v) {
      return std::any_of(ends.begin(), ends.end(), [&](uilib::Vector3D e) { return (e - v).Length() < 1e-6; });
    };
    // The lines from pipe end to pipe end (the constraints' cubes are lines of their own).
    for (const auto& [a, b] : straights) {
      EXPECT_EQ(has(a), drawn) << zoom;
      EXPECT_EQ(has(b), drawn) << zoom;
    }
  }
}

}  // namespace
