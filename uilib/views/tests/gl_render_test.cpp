// The solids drawn by a real GL (Mesa under a virtual display): skipped where no OpenGL context
// with the 1.1 functions can be made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QSurfaceFormat>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "uiviews/base_gl_view.hpp"
#include "uiviews/drawing_pass.hpp"
#include "uiviews/qt_gl_calls.hpp"

namespace {

using uilib::CBaseGLView;
using uilib::Vector3D;
namespace gl = uilib::gl;

class View : public CBaseGLView {
 public:
  void ShowError(const std::string&) override {}
};

struct GlSurroundings {
  QOffscreenSurface surface;
  QOpenGLContext context;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  std::unique_ptr<uilib::QtGlCalls> calls;

  bool Make(int w, int h) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    surface.setFormat(format);
    surface.create();
    context.setFormat(format);
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return false;
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
    fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, fboFormat);
    if (!fbo->isValid() || !fbo->bind()) return false;
    calls = uilib::QtGlCalls::ForContext(&context);
    return calls != nullptr;
  }
};

// A cleared frame of width x height pixels on a blue background, looking along -z at the x-y
// plane, a cube of 1000 units filling the shorter side, the colour red.
void StartFrame(View& view, GlSurroundings& env, int width, int height, bool lighting) {
  view.SetGl(env.calls.get());
  view.viewportWidth = width;
  view.viewportHeight = height;
  view.InitGL(0x00FF0000u, 1.0);
  view.SetProjection(1.0);
  view.Gl()->Clear(gl::ColorBufferBit | gl::DepthBufferBit);
  if (!lighting) view.Gl()->Disable(gl::Lighting);  // the colour as given
  uilib::Viewport vp(1.0, 0.0, 0.0);
  uilib::ViewOrientation front(90.0, 0.0);
  uilib::ModelExtent extent(0, 0, 0);
  extent.SetSize(1000.0);
  view.SetModelView(vp, front, extent);
  view.SetColour(0x000000FFu);
}

QImage RenderTube(GlSurroundings& env, bool lighting) {
  View view;
  StartFrame(view, env, 200, 100, lighting);
  // A tube across the middle: 20000 units span the window's 100 pixels of height.
  view.DrawTube({-400, 0, 0}, {400, 0, 0}, 100, 100, true);
  view.Gl()->Flush();
  return env.fbo->toImage();
}

TEST(GlRender, ATubeShowsItsColourInTheMiddleAndTheBackgroundAtTheCorners) {
  GlSurroundings env;
  if (!env.Make(200, 100)) GTEST_SKIP() << "no OpenGL context";
  const QImage image = RenderTube(env, false);
  const QColor middle = image.pixelColor(100, 50);
  EXPECT_GT(middle.red(), 240);
  EXPECT_LT(middle.green(), 16);
  EXPECT_LT(middle.blue(), 16);
  for (QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)}) {
    const QColor c = image.pixelColor(corner);
    EXPECT_EQ(c.blue(), 255);
    EXPECT_EQ(c.red(), 0);
  }
  // The tube is 100 / 1000 x 100 pixels = 10 pixels thick: 20 pixels above the middle is background.
  EXPECT_EQ(image.pixelColor(100, 30).blue(), 255);
}

// A window of 100 x 50 on a screen of device pixel ratio 2 has a framebuffer of 200 x 100: the
// picture fills all of it (1000 units over its 100 pixels of height), the tube's 800 units from
// 60 to 140 pixels across its middle, its 100 units 10 pixels thick. In the viewport of the
// window's own size it would lie in the lower left quarter, about (50, 75).
TEST(GlRender, AScreenOfPixelRatioTwoGetsThePictureOverTheWholeFramebuffer) {
  GlSurroundings env;
  if (!env.Make(200, 100)) GTEST_SKIP() << "no OpenGL context";
  View view;
  view.pixelRatio = 2.0;
  StartFrame(view, env, 100, 50, false);
  view.DrawTube({-400, 0, 0}, {400, 0, 0}, 100, 100, true);
  view.Gl()->Flush();
  const QImage image = env.fbo->toImage();
  for (QPoint p : {QPoint(100, 50), QPoint(70, 50), QPoint(130, 50)}) EXPECT_GT(image.pixelColor(p).red(), 240) << p.x();
  for (QPoint p : {QPoint(50, 50), QPoint(150, 50), QPoint(100, 35), QPoint(100, 65), QPoint(50, 75)})
    EXPECT_EQ(image.pixelColor(p).blue(), 255) << p.x() << "," << p.y();
}

TEST(GlRender, LitFrontFacesFaceTheViewer) {
  GlSurroundings env;
  if (!env.Make(200, 100)) GTEST_SKIP() << "no OpenGL context";
  // Back faces are culled: were the winding wrong, the tube would vanish.
  const QImage image = RenderTube(env, true);
  const QColor middle = image.pixelColor(100, 50);
  EXPECT_GT(middle.red(), 150);
  EXPECT_GT(middle.red(), middle.blue() + 60);
}

// A lit right-angle bend across the window, its radius 240 of the 400 pixels: swept in the
// bend's arc points (BendArcPoints), or over `arcPoints` points of the same arc when given.
QImage RenderBend(GlSurroundings& env, int arcPoints = 0) {
  View view;
  StartFrame(view, env, 400, 400, true);
  // 1000 units span the 400 pixels: the arc runs from (-120, -120) to (120, 120) pixels about the
  // centre (-120, 120), the pipe 60 pixels thick.
  const Vector3D c(-300, 300, 0), a(1, 0, 0), b(0, 1, 0);
  const double r = 600.0, d = 150.0;
  if (arcPoints == 0) {
    view.DrawBend(c, a, b, r, d, false);
  } else {
    std::vector<Vector3D> arc;
    EXPECT_TRUE(CBaseGLView::BendArc(c, a, b, r, arcPoints, arc));
    view.SweepRing(arc.data(), arcPoints, c, a, b, d, false);
  }
  view.Gl()->Flush();
  return env.fbo->toImage();
}

// A bend in two colours covers the pixels of the bend drawn whole (no gaps where the two halves
// meet, none between pieces), the half from the incoming pipe (along x, from (-120, -120) pixels
// about the middle) in the first colour, the other (to (120, 120)) in the second.
TEST(GlRender, ABendInTwoColoursCoversTheWholeBendsPixels) {
  GlSurroundings env;
  if (!env.Make(400, 400)) GTEST_SKIP() << "no OpenGL context";
  const Vector3D c(-300, 300, 0), a(1, 0, 0), b(0, 1, 0);
  const double r = 600.0, d = 150.0;
  View whole;
  StartFrame(whole, env, 400, 400, false);
  whole.DrawBend(c, a, b, r, d, false);
  whole.Gl()->Flush();
  const QImage one = env.fbo->toImage();
  View two;
  StartFrame(two, env, 400, 400, false);
  two.DrawBendInTwoColours(c, a, b, r, d, 0x000000FFu, 0x0000FF00u);
  two.Gl()->Flush();
  const QImage halves = env.fbo->toImage();
  int bend = 0, missing = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      if (one.pixelColor(x, y).blue() == 255) continue;  // the background
      ++bend;
      missing += halves.pixelColor(x, y).blue() == 255;
    }
  EXPECT_GT(bend, 5000);
  EXPECT_EQ(missing, 0);
  // Near the ends: the arc's first end at (80, 320) in the image (y down), its second at (320, 80).
  EXPECT_GT(halves.pixelColor(86, 320).red(), 240);
  EXPECT_GT(halves.pixelColor(320, 86).green(), 240);
}

// The bend's arc points give the picture of a sweep eight times finer where the bend spans most of
// the window: the shading within two levels, the outline the same but for a pixel in a thousand of
// the bend's.
TEST(GlRender, ABendOfTheArcPointsLooksLikeOneSweptEightTimesFiner) {
  GlSurroundings env;
  if (!env.Make(400, 400)) GTEST_SKIP() << "no OpenGL context";
  const QImage bend = RenderBend(env);
  const QImage fine = RenderBend(env, 8 * (CBaseGLView::BendArcPoints - 1) + 1);
  ASSERT_EQ(bend.size(), fine.size());
  int bendPixels = 0, apart = 0;
  for (int y = 0; y < bend.height(); ++y)
    for (int x = 0; x < bend.width(); ++x) {
      const QColor p = bend.pixelColor(x, y), q = fine.pixelColor(x, y);
      if (p.red() > p.blue() || q.red() > q.blue()) ++bendPixels;
      const int diff = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                 std::abs(p.blue() - q.blue())});
      if (diff > 2) ++apart;
    }
  EXPECT_GT(bendPixels, 20000);  // 90 degrees of a 240-pixel radius, 60 pixels thick
  EXPECT_LE(apart, bendPixels / 1000);
}

// Widgets that keep the area their painter sees, raster and GL.
class AreaWidget : public QWidget {
 public:
  QRect seen;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    seen = uilib::VisibleArea::Of(p).rect;
  }
};

class AreaGlWidget : public QOpenGLWidget {
 public:
  QRect seen;

 protected:
  void paintGL() override {
    QPainter p(this);
    seen = uilib::VisibleArea::Of(p).rect;
  }
};

// A widget's painter sees the whole widget in its own pixels at any pixel ratio. On a screen of
// ratio 2 (QT_SCALE_FACTOR=2) the painter doubles into device pixels itself; the area taken
// through that doubling was the upper left quarter, and only the pipes and labels there were
// drawn.
TEST(VisibleAreaOnScreen, AWidgetsPainterSeesTheWholeWidget) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no display";
  AreaWidget raster;
  raster.resize(200, 100);
  raster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&raster));
  raster.repaint();
  EXPECT_EQ(raster.seen, QRect(0, 0, 200, 100)) << "pixel ratio " << raster.devicePixelRatioF();
  AreaGlWidget gl;
  gl.resize(200, 100);
  gl.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&gl));
  (void)gl.grabFramebuffer();
  if (!gl.isValid()) GTEST_SKIP() << "no OpenGL context";
  EXPECT_EQ(gl.seen, QRect(0, 0, 200, 100)) << "pixel ratio " << gl.devicePixelRatioF();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
