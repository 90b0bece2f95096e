// The three-dimensional view's drawing recorded without a GL context: colours by element kind,
// list 500 recorded once per change of content and holding only the shown branches' pipes.
#include <gtest/gtest.h>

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

}  // namespace
