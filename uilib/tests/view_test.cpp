#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "temp_folder.hpp"
#include "uilib/extent_fit.hpp"
#include "uilib/view.hpp"

using namespace uilib;

namespace {

void ExpectNear(Vector3D got, Vector3D want, double tol = 1e-6) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

const double kR2 = std::sqrt(0.5);  // cos 45 = sin 45 = 0.70711
const double kC30 = std::sqrt(3.0) / 2;  // cos 30 = 0.86603

}  // namespace

TEST(ViewOrientation, MatrixOfTheDefaultView) {
  // r = 45 - 90 = -45 deg, e = 30 deg:
  // row 0 (cos r, 0, sin r)                          = ( 0.7071, 0,      -0.7071)
  // row 1 (sin e sin r, cos e, -sin e cos r)         = (-0.3536, 0.8660, -0.3536)
  // row 2 (-cos e sin r, sin e, cos e cos r)         = ( 0.6124, 0.5,     0.6124)
  const ViewOrientation o(45, 30);
  const double want[9] = {kR2, 0, -kR2, -0.5 * kR2, kC30, -0.5 * kR2, kC30 * kR2, 0.5, kC30 * kR2};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(o.GetMatrix()[i], want[i], 1e-9) << i;
  EXPECT_NEAR(want[3], -0.3536, 5e-5);
  EXPECT_NEAR(want[6], 0.6124, 5e-5);
  EXPECT_EQ(o.GetVerticalAxis(), 'Y');
}

TEST(ViewOrientation, AnglesWrapAndClamp) {
  ViewOrientation o(170, 80);
  o.AddRotation(30);
  EXPECT_DOUBLE_EQ(o.GetRotation(), -160);
  o.SetRotation(0);
  o.AddRotation(-400);
  EXPECT_DOUBLE_EQ(o.GetRotation(), -40);
  o.SetRotation(400);
  EXPECT_DOUBLE_EQ(o.GetRotation(), 400);
  o.AddElevation(20);
  EXPECT_DOUBLE_EQ(o.GetElevation(), 90);
  o.AddElevation(-200);
  EXPECT_DOUBLE_EQ(o.GetElevation(), -90);
  o.SetElevation(120);
  EXPECT_DOUBLE_EQ(o.GetElevation(), 120);
  o.SetVerticalAxis("Z");
  o.Reset();
  EXPECT_DOUBLE_EQ(o.GetRotation(), 45);
  EXPECT_DOUBLE_EQ(o.GetElevation(), 30);
  EXPECT_EQ(o.GetVerticalAxis(), 'Z');
  o.SetPlanView();
  EXPECT_DOUBLE_EQ(o.GetRotation(), 0);
  EXPECT_DOUBLE_EQ(o.GetElevation(), 90);
}

TEST(ViewOrientation, VerticalAxisPermutation) {
  // At rotation 90, elevation 0 the matrix is the identity (r = 0, e = 0), so Project shows the
  // permutation alone.
  ViewOrientation o(90, 0);
  double a, b, c;
  o.Project(1, 2, 3, a, b, c);
  ExpectNear({a, b, c}, {1, 2, 3}, 1e-9);
  o.SetVerticalAxis("X");
  o.Project(1, 2, 3, a, b, c);
  ExpectNear({a, b, c}, {3, 1, 2}, 1e-9);
  o.SetVerticalAxis("Z");
  o.Project(1, 2, 3, a, b);
  EXPECT_NEAR(a, 2, 1e-9);
  EXPECT_NEAR(b, 3, 1e-9);
  ExpectNear(o.Rotate({1, 2, 3}), {2, 3, 1}, 1e-9);
  o.Apply(1, 2, 3, a, b, c);  // no permutation
  ExpectNear({a, b, c}, {1, 2, 3}, 1e-9);
  o.SetVerticalAxis("");
  EXPECT_EQ(o.GetVerticalAxis(), '\0');
  ExpectNear(o.Rotate({1, 2, 3}), {1, 2, 3}, 1e-9);
}

TEST(ViewOrientation, ZUpPointsUpOnTheScreen) {
  // Vertical axis Z at elevation 0: model (0, 0, 1) permutes to (0, 1, 0), row 1 = (0, 1, 0) gives
  // view y = +1 per unit, so the window y lies above the centre.
  for (double rotation : {0.0, 45.0, 135.0}) {
    ViewOrientation o(rotation, 0);
    o.SetVerticalAxis("Z");
    ModelExtent e(0, 0, 0);
    e.Include(0, 0, 20000);  // size 20000: 1 model unit = 1 view unit
    const Viewport vp(1, 0, 0, 200, 200);
    const Point2D c = Point2D::FromModel(vp, e, o, e.GetCentre());
    const Point2D p = Point2D::FromModel(vp, e, o, e.GetCentre() + Vector3D(0, 0, 1000));
    EXPECT_LT(p.y - c.y, 0) << rotation;
    EXPECT_NEAR(p.x, c.x, 1e-6) << rotation;
  }
}

TEST(Viewport, ZoomSizeAndCentre) {
  Viewport vp;
  for (int i = 0; i < 100; ++i) vp.ZoomOut();
  EXPECT_EQ(vp.GetZoom(), 0.01);
  vp.ZoomIn();
  EXPECT_NEAR(vp.GetZoom(), 0.011, 1e-15);
  const Viewport big(1, 0, 0, 800, 600);
  EXPECT_EQ(big.GetScale(), 600);
  const Viewport odd(1, 0, 0, 100.7, 50.9);
  EXPECT_EQ(odd.GetWidth(), 100);
  EXPECT_EQ(odd.GetHeight(), 50);
  EXPECT_DOUBLE_EQ(odd.GetScale(), 50.9);
  vp.SetSize(320, 200);
  EXPECT_EQ(vp.GetScale(), 200);
  vp.SetCentre(3, 4);
  vp.Pan(1, -1);
  ExpectNear(vp.GetCentre(), {4, 3, 0});
  vp.CentreOnOrigin();
  ExpectNear(vp.GetCentre(), {0, 0, 0});
  EXPECT_NEAR(vp.GetZoom(), 0.011, 1e-15);
  vp.Reset();
  EXPECT_EQ(vp.GetZoom(), 1.0);
}

TEST(Point2D, ViewToPixelAndBack) {
  // A window 101 pixels wide has its centre at x = 50 (integer half).
  const Viewport narrow(1, 0, 0, 101, 61);
  const Point2D c = Point2D::FromView(narrow, 0, 0);
  EXPECT_EQ(c.x, 50);
  EXPECT_EQ(c.y, 30);

  // 800 x 600, zoom 2, centre (1000, -500): k = 600 / 20000 = 0.03.
  // View (2000, 500): u = (2000 - 1000) * 0.03 * 2 = 60, v = -((500 + 500) * 0.03) * 2 = -60.
  const Viewport vp(2, 1000, -500, 800, 600);
  const Point2D p = Point2D::FromView(vp, 2000, 500);
  EXPECT_NEAR(p.x, 460, 1e-9);
  EXPECT_NEAR(p.y, 240, 1e-9);
  ExpectNear(p.ToView(vp), {2000, 500, 0}, 1e-9);
  Point2D q;
  q.FromViewInPlace(vp, 2000, 500);
  EXPECT_NEAR(q.x, 460, 1e-9);

  for (const Viewport& v : {Viewport(1, 0, 0, 800, 600), Viewport(0.37, -20, 75, 333, 101),
                            Viewport(5.5, 1e4, 1e4, 17, 900)}) {
    for (Vector3D w : {Vector3D(0, 0, 0), Vector3D(-1234.5, 678.9, 0), Vector3D(19999, -7, 0)}) {
      const Point2D px = Point2D::FromView(v, w.x, w.y);
      ExpectNear(px.ToView(v), w, 1e-7);
    }
  }
}

TEST(Point2D, InsideAndTruncation) {
  const Viewport vp(1, 0, 0, 100, 50);
  EXPECT_TRUE(Point2D(0, 0).IsInside(vp));
  EXPECT_TRUE(Point2D(100, 50).IsInside(vp));
  EXPECT_FALSE(Point2D(101, 10).IsInside(vp));
  EXPECT_FALSE(Point2D(10, -1).IsInside(vp));
  Point2D p;
  p.x = -2.7;
  p.y = 3.9;
  EXPECT_EQ(p.X(), -2);
  EXPECT_EQ(p.Y(), 3);
  p.x = std::nan("");
  p.y = 1e300;
  EXPECT_EQ(p.X(), 0);
  EXPECT_EQ(p.Y(), INT_MAX);
}

TEST(ModelExtent, IncludeGrowsTheCube) {
  ModelExtent e;
  EXPECT_FALSE(e.HasCentre());
  e.Include(0, 0, 0);
  ExpectNear(e.GetCentre(), {0, 0, 0});
  EXPECT_EQ(e.GetSize(), 0);
  e.Include(10, 0, 0);
  ExpectNear(e.GetCentre(), {5, 0, 0});
  EXPECT_EQ(e.GetSize(), 10);
  e.Include(5, 4, 0);  // inside the cube from (0, -5, -5) to (10, 5, 5)
  ExpectNear(e.GetCentre(), {5, 0, 0});
  EXPECT_EQ(e.GetSize(), 10);
  // z = -8 below the cube: zlo = -8, zmax = 5, so z spans 13; x spans 10, y spans 10.
  // The centre moves to the middle of the box: (5, 0, -1.5).
  e.Include(5, 0, -8);
  EXPECT_EQ(e.GetSize(), 13);
  ExpectNear(e.GetCentre(), {5, 0, -1.5});
  // After Reset the first point becomes the centre and the size stays 1.
  e.Reset();
  EXPECT_FALSE(e.HasCentre());
  e.Include({7, 8, 9});
  ExpectNear(e.GetCentre(), {7, 8, 9});
  EXPECT_EQ(e.GetSize(), 1);
}

TEST(Projection, ModelToWindowByHand) {
  // Extent centre (0, 0, 0), size 20000: s = 1, view units equal model units.
  // Orientation 45/30, point (1000, 0, 0): view = 1000 * column 0 = (707.107, -353.553, 612.372).
  // Window 800 x 600, zoom 1: k = 0.03; x = 400 + 707.107 * 0.03 = 421.213,
  // y = 300 - (-353.553 * 0.03) = 310.607.
  ModelExtent e(0, 0, 0);
  e.Include(10000, 10000, 10000);
  e.Include(-10000, -10000, -10000);
  ASSERT_EQ(e.GetSize(), 20000);
  ExpectNear(e.GetCentre(), {0, 0, 0});
  const ViewOrientation o(45, 30);
  const Viewport vp(1, 0, 0, 800, 600);
  ExpectNear(ModelToView(e, o, {1000, 0, 0}), {1000 * kR2, -500 * kR2, 1000 * kC30 * kR2});
  const Point2D p = Point2D::FromModel(vp, e, o, {1000, 0, 0});
  EXPECT_NEAR(p.x, 400 + 30 * kR2, 1e-6);
  EXPECT_NEAR(p.y, 300 + 15 * kR2, 1e-6);
  EXPECT_EQ(p.X(), 421);
  EXPECT_EQ(p.Y(), 310);
  // Unscaled: the model coordinates enter the matrix as they are.
  const Point2D u = Point2D::FromModelUnscaled(vp, o, {1000, 0, 0});
  EXPECT_NEAR(u.x, p.x, 1e-6);

  // Plan view (r = -90, e = 90): rows (0, 0, -1), (-1, 0, 0), (0, 1, 0).
  // Extent centre (5, 0, 0), size 10: s = 0.0005; model (10, 0, 0) gives d = (10000, 0, 0),
  // view (0, -10000, 0); in a 100 x 100 window k = 0.005: x = 50, y = 50 + 50 = 100.
  ModelExtent small(0, 0, 0);
  small.Include(10, 0, 0);
  ViewOrientation plan;
  plan.SetPlanView();
  ExpectNear(ModelToView(small, plan, {10, 0, 0}), {0, -10000, 0}, 1e-5);
  const Point2D q = Point2D::FromModel(Viewport(1, 0, 0, 100, 100), small, plan, {10, 0, 0});
  EXPECT_NEAR(q.x, 50, 1e-6);
  EXPECT_NEAR(q.y, 100, 1e-6);
}

TEST(Projection, ExtentOfOnePointMapsToItsCentre) {
  ModelExtent e;
  e.Include(3, 4, 5);
  const Vector3D v = ModelToView(e, ViewOrientation(), {3, 4, 5});
  EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
  ExpectNear(v, {0, 0, 0});
}

// The viewport's fit, by hand: orientation 90/0 is the identity (r = 0, e = 0), extent centre
// (500, 0, 0) size 1400, so view units are (p - centre) * 20000 / 1400. Points (0, 0, 0) and
// (1000, 200, 0): view x -7142.86 and 7142.86 (span 14285.71), view y 0 and 2857.14 (span
// 2857.14, middle 1428.57). In 800 x 600 a view unit is 600 / 20000 = 0.03 pixels at zoom 1;
// the box fills 1/1.2 of the width (666.67 / 14285.71 = 0.0467 a unit) before the height
// (500 / 2857.14 = 0.175): zoom 0.0467 / 0.03 = 14 / 9. The ends then lie at x 400 -+ 333.33
// and y 300 +- 66.67. Whatever the zoom and pan before, the fit is the same.
TEST(ViewFit, CentresThePointsBoxAndFillsTheWindowWithTheMarginWhateverTheCameraBefore) {
  ModelExtent e(500, 0, 0);
  e.SetSize(1400);
  const ViewOrientation o(90, 0);
  struct Before {
    double zoom, x, y;
  };
  for (const Before b : {Before{1, 0, 0}, Before{0.01, 0, 0}, Before{1e-4, 3e4, -2e4}, Before{1e6, -9e5, 4e5}}) {
    Viewport vp(b.zoom, b.x, b.y, 800, 600);
    ViewFit fit(e, o);
    fit.Add({0, 0, 0});
    fit.Add({1000, 200, 0});
    fit.Add({500, 100, 0});  // inside the box: no change
    fit.Apply(vp);
    EXPECT_NEAR(vp.GetZoom(), 14.0 / 9.0, 1e-9) << b.zoom;
    ExpectNear(vp.GetCentre(), {0, 10000.0 / 7.0, 0}, 1e-6);
    const Point2D a = Point2D::FromModel(vp, e, o, {0, 0, 0}), c = Point2D::FromModel(vp, e, o, {1000, 200, 0});
    EXPECT_NEAR(a.x, 400 - 1000.0 / 3, 1e-6);
    EXPECT_NEAR(c.x, 400 + 1000.0 / 3, 1e-6);
    EXPECT_NEAR(a.y, 300 + 200.0 / 3, 1e-6);
    EXPECT_NEAR(c.y, 300 - 200.0 / 3, 1e-6);
  }
}

// A legend's box of 200 x 100 pixels at the upper right of 800 x 600: the points fit beside it
// (600 x 600 left) or below it (800 x 500), whichever shows them larger, centred there. The flat
// box of the test above (14285.71 x 2857.14 view units) is as large below it as without the box,
// zoom 14/9, its middle 50 pixels down at y 350; the same box on end fits beside it at 500 / 1.2
// pixels over 14285.71 units, zoom (0.035 / 0.03) 7/6 (below it: 35/36), its middle at x 300.
TEST(ViewFit, KeepsABoxAtTheUpperRightClearBesideOrBelowIt) {
  ModelExtent e(500, 0, 0);
  e.SetSize(1400);
  const ViewOrientation o(90, 0);
  struct Case {
    Vector3D far;
    double zoom, x, y, halfW, halfH;
  };
  for (const Case c : {Case{{1000, 200, 0}, 14.0 / 9.0, 400, 350, 1000.0 / 3, 200.0 / 3},
                       Case{{200, 1000, 0}, 7.0 / 6.0, 300, 300, 50, 250}}) {
    Viewport vp(1, 0, 0, 800, 600);
    ViewFit fit(e, o);
    fit.Add({0, 0, 0});
    fit.Add(c.far);
    fit.Apply(vp, 200, 100);
    EXPECT_NEAR(vp.GetZoom(), c.zoom, 1e-9);
    const Point2D a = Point2D::FromModel(vp, e, o, {0, 0, 0}), b = Point2D::FromModel(vp, e, o, c.far);
    EXPECT_NEAR(a.x, c.x - c.halfW, 1e-6);
    EXPECT_NEAR(b.x, c.x + c.halfW, 1e-6);
    EXPECT_NEAR(a.y, c.y + c.halfH, 1e-6);
    EXPECT_NEAR(b.y, c.y - c.halfH, 1e-6);
  }
}

// A narrow window, 330 x 300, and labels asking 70 pixels right of the points: the flat box of
// the tests above (14285.71 view units, 0.015 pixels a unit at zoom 1) would fill 1/1.2 of the
// width, 275 pixels, leaving 27.5 a side; it takes 330 - 32 - 70 = 228 instead (zoom 228 /
// 214.29 = 1.064), 32 pixels from the left and 70 from the right. In 800 x 600 (66.7 a side at
// 1/1.2) it stays centred with a room of 60 asked, and moves 3.3 pixels left with 70.
TEST(ViewFit, ANarrowWindowKeepsTheLeastMarginsAndTheLabelsRoom) {
  ModelExtent e(500, 0, 0);
  e.SetSize(1400);
  const ViewOrientation o(90, 0);
  struct Case {
    int width, height, room;
    double left, right;
  };
  for (const Case c : {Case{330, 300, 70, 32, 330 - 70}, Case{800, 600, 60, 400 - 1000.0 / 3, 400 + 1000.0 / 3},
                       Case{800, 600, 70, 400 - 1000.0 / 3 - 10.0 / 3, 800 - 70}}) {
    Viewport vp(1, 0, 0, c.width, c.height);
    ViewFit fit(e, o);
    fit.Add({0, 0, 0});
    fit.Add({1000, 0, 0});
    fit.KeepRightRoom(c.room);
    fit.Apply(vp);
    EXPECT_NEAR(Point2D::FromModel(vp, e, o, {0, 0, 0}).x, c.left, 1.0) << c.width << " " << c.room;
    EXPECT_NEAR(Point2D::FromModel(vp, e, o, {1000, 0, 0}).x, c.right, 1.0) << c.width << " " << c.room;
  }
}

TEST(ViewFit, NoPointOrOnePointGivesZoomOne) {
  ModelExtent e(500, 0, 0);
  e.SetSize(1400);
  const ViewOrientation o(90, 0);
  Viewport vp(3, 50, 60, 800, 600);
  ViewFit(e, o).Apply(vp);
  EXPECT_EQ(vp.GetZoom(), 1.0);
  ExpectNear(vp.GetCentre(), {0, 0, 0});
  ViewFit one(e, o);
  one.Add({570, 0, 0});  // 70 * 20000 / 1400 = 1000 view units right of the centre
  vp.SetZoom(3);
  one.Apply(vp);
  EXPECT_EQ(vp.GetZoom(), 1.0);
  ExpectNear(vp.GetCentre(), {1000, 0, 0}, 1e-9);
}

class ViewsCamera : public ::testing::Test {
 protected:
  void SetUp() override { ResetCamera(); }
  void TearDown() override { ResetCamera(); }
};

TEST_F(ViewsCamera, ResetCamera) {
  ViewCamera().orientation.SetVerticalAxis("Z");
  ViewCamera().viewport.ZoomIn();
  ViewCamera().extent.Include(1, 2, 3);
  ResetCamera();
  EXPECT_DOUBLE_EQ(ViewCamera().orientation.GetRotation(), 45);
  EXPECT_DOUBLE_EQ(ViewCamera().orientation.GetElevation(), 30);
  EXPECT_EQ(ViewCamera().orientation.GetVerticalAxis(), 'Y');
  EXPECT_EQ(ViewCamera().viewport.GetZoom(), 1.0);
  EXPECT_EQ(ViewCamera().viewport.GetWidth(), 100);
  EXPECT_EQ(ViewCamera().viewport.GetHeight(), 100);
  EXPECT_EQ(ViewCamera().viewport.GetScale(), 100);
  EXPECT_FALSE(ViewCamera().extent.HasCentre());
  EXPECT_EQ(ViewCamera().extent.GetSize(), 1.0);
}

TEST_F(ViewsCamera, AResetAndAStoredViewportKeepTheWindowsSize) {
  SetViewWindowSize(900, 700);
  ViewCamera().viewport.ZoomIn();
  ResetCamera();
  EXPECT_EQ(ViewCamera().viewport.GetZoom(), 1.0);
  EXPECT_EQ(ViewCamera().viewport.GetWidth(), 900);
  EXPECT_EQ(ViewCamera().viewport.GetHeight(), 700);
  EXPECT_EQ(ViewCamera().viewport.GetScale(), 700);
  // A job file's camera: its zoom and centre, the window's size.
  ViewCamera().TakeStoredViewport(Viewport(2.5, 10.0, -4.0, 100.0, 100.0));
  EXPECT_EQ(ViewCamera().viewport.GetZoom(), 2.5);
  EXPECT_DOUBLE_EQ(ViewCamera().viewport.GetCentre().x, 10.0);
  EXPECT_EQ(ViewCamera().viewport.GetWidth(), 900);
  EXPECT_EQ(ViewCamera().viewport.GetScale(), 700);
  // Without a window the defaults again.
  SetViewWindowSize(0, 0);
  ResetCamera();
  EXPECT_EQ(ViewCamera().viewport.GetWidth(), 100);
  ViewCamera().TakeStoredViewport(Viewport(1.0, 0.0, 0.0, 300.0, 200.0));
  EXPECT_EQ(ViewCamera().viewport.GetWidth(), 300);
}

// The views draw with the camera that the source gives at each use; it takes the window's size;
// without a source, the views' own camera again, as it was.
TEST_F(ViewsCamera, AHandedCameraIsTheViews) {
  SetViewWindowSize(800, 600);
  ViewCamera().viewport.SetZoom(4.0);
  Camera a, b;
  Camera* current = &a;
  ShowCamera([&current] { return current; });
  EXPECT_EQ(&ViewCamera(), &a);
  EXPECT_EQ(a.viewport.GetWidth(), 800);
  // The extent's centre lies at the middle of the window.
  a.extent = ModelExtent(7, 8, 9);
  b.extent = ModelExtent(7, 8, 9);
  EXPECT_EQ(WorldToScreen(7, 8, 9).x, 400);
  EXPECT_EQ(WorldToScreen(7, 8, 9).y, 300);
  current = &b;  // the job behind the source changed
  EXPECT_EQ(&ViewCamera(), &b);
  SetViewportSize(640, 480);
  EXPECT_EQ(WorldToScreen(7, 8, 9).x, 320);
  EXPECT_EQ(WorldToScreen(7, 8, 9).y, 240);
  EXPECT_EQ(a.viewport.GetWidth(), 800);
  current = nullptr;  // a source without a camera
  EXPECT_EQ(ViewCamera().viewport.GetZoom(), 4.0);
  ShowCamera({});
  EXPECT_EQ(ViewCamera().viewport.GetZoom(), 4.0);
  SetViewWindowSize(0, 0);
}

TEST_F(ViewsCamera, ScreenToWorldWithoutCentreIsTheOrigin) {
  ExpectNear(ScreenToWorld(17, 33), {0, 0, 0});
}

TEST_F(ViewsCamera, ScreenToWorldByHand) {
  // Centre (100, 200, 300), size 20000 (s = 1), window 800 x 600 (k = 0.03), orientation 45/30.
  ViewCamera().extent = ModelExtent(100, 200, 300);
  ViewCamera().extent.Include(100 + 10000, 200, 300);
  ViewCamera().extent.Include(100 - 10000, 200, 300);
  ASSERT_EQ(ViewCamera().extent.GetSize(), 20000);
  SetViewportSize(800, 600);
  ExpectNear(ScreenToWorld(400, 300), {100, 200, 300});
  // Pixel (430, 300): view (30 / 0.03, 0) = (1000, 0, 0); the transposed matrix gives 1000 times
  // row 0, (707.107, 0, -707.107), so the model point is (807.107, 200, -407.107).
  ExpectNear(ScreenToWorld(430, 300), {100 + 1000 * kR2, 200, 300 - 1000 * kR2});
  // With Z vertical the permutation is undone: (q.z, q.x, q.y) = (-707.107, 707.107, 0).
  ViewCamera().orientation.SetVerticalAxis("Z");
  ExpectNear(ScreenToWorld(430, 300), {100 - 1000 * kR2, 200 + 1000 * kR2, 300});
  ViewCamera().orientation.SetVerticalAxis("X");
  // (q.y, q.z, q.x) = (0, -707.107, 707.107).
  ExpectNear(ScreenToWorld(430, 300), {100, 200 - 1000 * kR2, 300 + 1000 * kR2});
}

TEST_F(ViewsCamera, WorldToScreenInvertsScreenToWorld) {
  ViewCamera().extent = ModelExtent(-50, 20, 7);
  ViewCamera().extent.Include(400, -300, 90);
  SetViewportSize(640, 480);
  for (const char* axis : {"Y", "X", "Z"}) {
    ViewCamera().orientation = ViewOrientation(-120, 65);
    ViewCamera().orientation.SetVerticalAxis(axis);
    ViewCamera().viewport.SetCentre(1500, -700);
    ViewCamera().viewport.ZoomIn();
    for (ScreenPoint px : {ScreenPoint{0, 0}, ScreenPoint{320, 240}, ScreenPoint{611, 17}}) {
      const ScreenPoint back = WorldToScreen(ScreenToWorld(px.x, px.y));
      EXPECT_LE(std::abs(back.x - px.x), 1) << axis;
      EXPECT_LE(std::abs(back.y - px.y), 1) << axis;
    }
  }
  const ScreenPoint c = WorldToScreen(ViewCamera().extent.GetCentre().x, ViewCamera().extent.GetCentre().y,
                                      ViewCamera().extent.GetCentre().z);
  const Point2D expect = Point2D::FromView(ViewCamera().viewport, 0, 0);
  EXPECT_EQ(c.x, expect.X());
  EXPECT_EQ(c.y, expect.Y());
}

TEST(EnsurePointVisible, RecentresOnlyForPointsOutsideTheWindow) {
  // Extent centre 0, size 20000, window 100 x 100 (k = 0.005), orientation 45/30.
  ModelExtent e(0, 0, 0);
  e.Include(10000, 0, 0);
  e.Include(-10000, 0, 0);
  const ViewOrientation o(45, 30);
  Viewport vp(1, 0, 0, 100, 100);
  // (10000, 0, 0): x = 50 + 7071 * 0.005 = 85.4, y = 50 + 3536 * 0.005 = 67.7: inside.
  EXPECT_FALSE(EnsurePointVisible(vp, e, o, {10000, 0, 0}));
  ExpectNear(vp.GetCentre(), {0, 0, 0});
  // (30000, 0, 0): x = 50 + 106 is outside; the centre moves to its view point (21213, -10607).
  EXPECT_TRUE(EnsurePointVisible(vp, e, o, {30000, 0, 0}));
  ExpectNear(vp.GetCentre(), {30000 * kR2, -15000 * kR2, 0}, 1e-4);
  const Point2D p = Point2D::FromModel(vp, e, o, {30000, 0, 0});
  EXPECT_NEAR(p.x, 50, 1e-6);
  EXPECT_NEAR(p.y, 50, 1e-6);
}

class StoredForms : public ::testing::Test {
 protected:
  FileHandle Create(const std::string& name) { return OpenOrCreateFile(dir.file(name), false); }
  TempFolder dir;
};

TEST_F(StoredForms, ViewOrientationIs89Bytes) {
  ViewOrientation o(-33.5, 12.25);
  o.SetVerticalAxis("Zed");
  FileHandle h = Create("v.bin");
  ASSERT_TRUE(o.Write(h));
  FileClose(h);
  const std::string bytes = dir.read("v.bin");
  ASSERT_EQ(bytes.size(), 89u);
  double rotation;
  std::memcpy(&rotation, bytes.data() + 72, 8);
  EXPECT_EQ(rotation, -33.5);
  EXPECT_EQ(bytes[88], 'Z');

  ViewOrientation r;
  h = OpenOrCreateFile(dir.file("v.bin"), true);
  ASSERT_TRUE(r.Read(h));
  FileClose(h);
  EXPECT_EQ(r.GetRotation(), -33.5);
  EXPECT_EQ(r.GetElevation(), 12.25);
  EXPECT_EQ(r.GetVerticalAxis(), 'Z');
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r.GetMatrix()[i], o.GetMatrix()[i]);
}

TEST_F(StoredForms, ModelExtentWithAndWithoutCentre) {
  ModelExtent with(1, 2, 3);
  with.Include(5, 2, 3);
  ModelExtent without;
  without.Reset();
  FileHandle h = Create("e.bin");
  ASSERT_TRUE(with.Write(h));
  ASSERT_TRUE(without.Write(h));
  FileClose(h);
  EXPECT_EQ(dir.read("e.bin").size(), 36u + 12u);

  ModelExtent a, b(9, 9, 9);
  h = OpenOrCreateFile(dir.file("e.bin"), true);
  ASSERT_TRUE(a.Read(h));
  ASSERT_TRUE(b.Read(h));
  FileClose(h);
  ExpectNear(a.GetCentre(), {3, 2, 3});
  EXPECT_EQ(a.GetSize(), 4);
  EXPECT_FALSE(b.HasCentre()) << "a zero presence word drops the centre";
  EXPECT_EQ(b.GetSize(), 1);
}

TEST_F(StoredForms, ViewportIs48Bytes) {
  Viewport vp(2.5, -10, 20, 640, 480);
  FileHandle h = Create("p.bin");
  ASSERT_TRUE(vp.Write(h));
  FileClose(h);
  const std::string bytes = dir.read("p.bin");
  ASSERT_EQ(bytes.size(), 48u);
  std::int32_t height, width;
  std::memcpy(&height, bytes.data() + 40, 4);
  std::memcpy(&width, bytes.data() + 44, 4);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(width, 640);

  Viewport r;
  h = OpenOrCreateFile(dir.file("p.bin"), true);
  ASSERT_TRUE(r.Read(h));
  FileClose(h);
  EXPECT_EQ(r.GetZoom(), 2.5);
  ExpectNear(r.GetCentre(), {-10, 20, 0});
  EXPECT_EQ(r.GetScale(), 480);
  EXPECT_EQ(r.GetWidth(), 640);
  EXPECT_EQ(r.GetHeight(), 480);
}

TEST_F(StoredForms, ShortFilesAreRefusedAndLeaveTheObject) {
  dir.write("short.bin", std::string(88, '\0'));
  dir.write("extent.bin", std::string("\x01\0\0\0", 4) + std::string(20, '\0'));
  dir.write("vp.bin", std::string(47, '\0'));
  ViewOrientation o(10, 20);
  ModelExtent e(1, 1, 1);
  Viewport vp(3, 0, 0, 10, 10);
  FileHandle h = OpenOrCreateFile(dir.file("short.bin"), true);
  EXPECT_FALSE(o.Read(h));
  FileClose(h);
  h = OpenOrCreateFile(dir.file("extent.bin"), true);
  EXPECT_FALSE(e.Read(h));
  FileClose(h);
  h = OpenOrCreateFile(dir.file("vp.bin"), true);
  EXPECT_FALSE(vp.Read(h));
  FileClose(h);
  EXPECT_EQ(o.GetRotation(), 10);
  EXPECT_TRUE(e.HasCentre());
  ExpectNear(e.GetCentre(), {1, 1, 1});
  EXPECT_EQ(vp.GetZoom(), 3);
}
