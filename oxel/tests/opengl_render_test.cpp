// The three-dimensional view drawn by a real GL (Mesa under a virtual display) on the sample job:
// skipped where no OpenGL context with the 1.1 functions can be made.
#include <gtest/gtest.h>

#include <QImage>

#include "centre_line_view.hpp"
#include "main_frame.hpp"
#include "opengl_view.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "oxel_fixture.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using Oxel3DRender = oxeltest::OxelJobTest;

TEST_F(Oxel3DRender, TheBackgroundShowsInTheCornersAndThePipeColourMidPipe) {
  oxel::CMainFrame frame;
  frame.resize(900, 700);
  frame.show();
  frame.OpenResultsFile(Sample(), false);
  auto& gfx = oxfw::GetGfxInterface();
  ASSERT_TRUE(gfx.IsJobLoaded());
  // Pipes red, the highlight green, the background black.
  gfx.SetColourSource([](int index) -> uilib::ColourRef { return index == 12 ? 0x0000FF : index == 13 ? 0x00FF00 : 0xFFFFFF; });
  uilib::ViewBackgroundColour = 0;
  frame.RunCommand(oxel::kCmd3D);
  auto* view = dynamic_cast<oxel::COpenGLView*>(frame.View());
  if (!view) GTEST_SKIP() << "no OpenGL context";
  ASSERT_TRUE(view->HasContext());
  EXPECT_EQ(ui.shown().size(), 0u);
  const QSize size = view->ClientSize();
  uilib::SetViewportSize(size.width(), size.height());
  gfx.FitToView();
  view->Rebuild();
  const QImage image = view->grabFramebuffer();
  ASSERT_EQ(image.size(), size);
  const int w = image.width(), h = image.height();
  for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(w - 1, h - 1)})
    EXPECT_EQ(image.pixelColor(corner), QColor(0, 0, 0)) << corner.x() << "," << corner.y();
  // The middle of a straight pipe that is not the current one.
  int point = -1, current = -1;
  gfx.GetCurrentPosition(point, current);
  int tested = 0;
  for (int i = 0; i < gfx.GetPipeCount() && tested < 3; ++i) {
    oxres::ResultPipe pipe;
    if (i == current || !gfx.GetPipe(i, pipe) || pipe.type == 2 || pipe.type == 3 || pipe.type == 4 || pipe.type == 6) continue;
    const uilib::Vector3D a = gfx.GetPointCoordinates(pipe.point1), b = gfx.GetPointCoordinates(pipe.point2);
    const uilib::ScreenPoint m = uilib::WorldToScreen((a + b) * 0.5);
    if (m.x < 0 || m.y < 0 || m.x >= w || m.y >= h) continue;
    const QColor c = image.pixelColor(m.x, m.y);
    EXPECT_GT(c.red(), 60) << i;
    EXPECT_LT(c.green(), c.red() / 2 + 1) << i;
    EXPECT_LT(c.blue(), c.red() / 2 + 1) << i;
    ++tested;
  }
  EXPECT_GT(tested, 0);
  // A bitmap of the 3D view: 801 pixels wide.
  EXPECT_EQ(frame.ViewBitmap(800).width(), 801);
  frame.RunCommand(oxel::kCmdCentreLine);
  EXPECT_NE(dynamic_cast<oxel::CChildView*>(frame.View()), nullptr);
  gfx.SetColourSource(nullptr);
}

}  // namespace
