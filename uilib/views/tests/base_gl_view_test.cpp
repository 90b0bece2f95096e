#include "uiviews/base_gl_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "uiviews/gl_recorder.hpp"

namespace {

using uilib::CBaseGLView;
using uilib::GlRecorder;
using uilib::Vector3D;
namespace gl = uilib::gl;
using Primitives = std::vector<GlRecorder::Primitive>;

class TestView : public CBaseGLView {
 public:
  explicit TestView(uilib::GlCalls* g) : CBaseGLView(g) {}
  void ShowError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

struct Fixture {
  GlRecorder rec;
  TestView view{&rec};
};

void ExpectNear(Vector3D a, Vector3D b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

bool Finite(Vector3D v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The right-hand normal of the first triangle of a strip or fan.
Vector3D FirstTriangleNormal(const GlRecorder::Primitive& p) {
  return uilib::Cross(p.vertices[1] - p.vertices[0], p.vertices[2] - p.vertices[0]);
}

TEST(GlColour, IssuesAColourOnlyWhenItChangesWithRedInTheLowByte) {
  Fixture f;
  EXPECT_EQ(f.view.CurrentColour(), 1234567u);
  f.view.SetColour(0x00FF8040u);  // blue 255, green 128, red 64
  f.view.SetColour(0x00FF8040u);
  f.view.SetColour(CBaseGLView::NoColour);  // a lookup that found none
  ASSERT_EQ(f.rec.Log().size(), 1u);
  EXPECT_EQ(f.view.CurrentColour(), 0x00FF8040u);
  const auto& args = f.rec.Log()[0].args;
  EXPECT_EQ(f.rec.Log()[0].name, "Colour");
  EXPECT_FLOAT_EQ(args[0], 64 / 255.0f);
  EXPECT_FLOAT_EQ(args[1], 128 / 255.0f);
  EXPECT_FLOAT_EQ(args[2], 1.0f);
  EXPECT_FLOAT_EQ(args[3], 1.0f);
}

TEST(GlColour, TranslucencyIssuesTheCurrentColourAgainWithTheNewAlpha) {
  Fixture f;
  f.view.SetColour(0x000000FFu);
  f.view.SetTranslucent(true);
  f.view.SetTranslucent(true);
  f.view.SetColour(0x0000FF00u);
  f.view.SetTranslucent(false);
  const auto& log = f.rec.Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_FLOAT_EQ(log[1].args[0], 1.0f);
  EXPECT_FLOAT_EQ(log[1].args[3], 0.4f);
  EXPECT_FLOAT_EQ(log[2].args[1], 1.0f);
  EXPECT_FLOAT_EQ(log[2].args[3], 0.4f);
  EXPECT_FLOAT_EQ(log[3].args[1], 1.0f);
  EXPECT_FLOAT_EQ(log[3].args[3], 1.0f);
  EXPECT_FLOAT_EQ(f.view.CurrentAlpha(), 1.0f);
}

TEST(GlTube, ACylinderIsOneClosedQuadStripOfNineteenPairsWithRadialNormals) {
  Fixture f;
  f.view.DrawTube({0, 0, 0}, {0, 0, 10}, 2, 2, false);
  const Primitives p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].mode, gl::QuadStrip);
  ASSERT_EQ(p[0].vertices.size(), 38u);
  for (std::size_t i = 0; i < 38; ++i) {
    const Vector3D v = p[0].vertices[i];
    EXPECT_NEAR(std::hypot(v.x, v.y), 1.0, 1e-12);
    EXPECT_NEAR(v.z, i % 2 == 0 ? 0.0 : 10.0, 1e-12);
    const Vector3D n = p[0].normals[i];
    EXPECT_NEAR(n.Length(), 1.0, 1e-12);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    ExpectNear(n, Vector3D(v.x, v.y, 0));  // radial
  }
  // Ring point k lies at k x 2pi/17 round the axis; 17 and the closing pair return to point 0.
  for (int k = 0; k < 18; ++k) {
    const Vector3D v = p[0].vertices[static_cast<std::size_t>(2 * k)];
    EXPECT_NEAR(std::atan2(-v.x, v.y), std::remainder(k * 0.36959913571644626, 2 * uilib::Pi), 1e-9);
  }
  ExpectNear(p[0].vertices[34], p[0].vertices[0]);
  ExpectNear(p[0].vertices[36], p[0].vertices[0]);
  ExpectNear(p[0].vertices[37], p[0].vertices[1]);
  // Front faces are clockwise: seen from outside, the right-hand normal points in.
  EXPECT_LT(uilib::Dot(FirstTriangleNormal(p[0]), p[0].vertices[0]), 0.0);
}

TEST(GlTube, CapsAreFansOfNineteenVerticesFacingAwayFromTheTube) {
  Fixture f;
  f.view.DrawTube({0, 0, 0}, {0, 0, 10}, 2, 2, true);
  const Primitives p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].mode, gl::TriangleFan);
  EXPECT_EQ(p[1].mode, gl::QuadStrip);
  EXPECT_EQ(p[2].mode, gl::TriangleFan);
  const double ends[2] = {0.0, 10.0};
  const Vector3D normals[2] = {{0, 0, -1}, {0, 0, 1}};
  for (int c = 0; c < 2; ++c) {
    const auto& fan = p[c == 0 ? 0 : 2];
    ASSERT_EQ(fan.vertices.size(), 19u);
    ExpectNear(fan.vertices[0], {0, 0, ends[c]});
    for (std::size_t i = 0; i < 19; ++i) {
      ExpectNear(fan.normals[i], normals[c]);
      EXPECT_NEAR(fan.vertices[i].z, ends[c], 1e-12);
      if (i > 0) {
        EXPECT_NEAR(std::hypot(fan.vertices[i].x, fan.vertices[i].y), 1.0, 1e-12);
      }
    }
    // Clockwise from outside: the right-hand normal points into the tube.
    EXPECT_LT(uilib::Dot(FirstTriangleNormal(fan), normals[c]), 0.0) << "cap " << c;
  }
}

TEST(GlTube, TheCurrentItemGetsNoCaps) {
  Fixture f;
  f.view.currentItem = true;
  f.view.DrawTube({0, 0, 0}, {0, 0, 10}, 2, 2, true);
  EXPECT_EQ(f.rec.Primitives().size(), 1u);
}

TEST(GlTube, AConeRunsFromOneDiameterToTheOther) {
  Fixture f;
  f.view.DrawTube({1, 1, 1}, {1, 6, 1}, 4, 0, false);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 1u);
  for (std::size_t i = 0; i < 38; ++i) {
    const Vector3D v = p[0].vertices[i];
    EXPECT_NEAR(std::hypot(v.x - 1, v.z - 1), i % 2 == 0 ? 2.0 : 0.0, 1e-12);
    EXPECT_NEAR(v.y, i % 2 == 0 ? 1.0 : 6.0, 1e-12);
  }
}

TEST(GlTube, AGradedTubeHasFourSegmentsPerSmallerDiameterPlusOne) {
  Fixture f;
  f.view.DrawTube({0, 0, 0}, {10, 0, 0}, 2, 1, false, true, 0, 0);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 41u);  // 4 x trunc(10 / 1) + 1
  for (std::size_t i = 0; i < p.size(); ++i) {
    // Segment i + 1 ends at x = 10 (i + 1) / 41 with diameter 2 - (i + 1) / 41.
    const Vector3D end = p[i].vertices[1];
    const double seg = static_cast<double>(i + 1);
    EXPECT_NEAR(end.x, 10.0 * seg / 41.0, 1e-9);
    EXPECT_NEAR(std::hypot(end.y, end.z), (2.0 - seg / 41.0) / 2.0, 1e-9);
  }
  EXPECT_NEAR(std::hypot(p.back().vertices[1].y, p.back().vertices[1].z), 0.5, 1e-9);
}

TEST(GlTube, AGradedColourStepsEachChannelByItsWholeShare) {
  Fixture f;
  // Length 10, diameter 10: 4 x 1 + 1 = 5 segments; red 200 to 100 falls 20 per segment.
  f.view.DrawTube({0, 0, 0}, {0, 10, 0}, 10, 10, false, true, 200, 100);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& c = p[i].colours[0];
    EXPECT_FLOAT_EQ(c[0], (200 - 20 * static_cast<int>(i + 1)) / 255.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
  }
  // Channels step on their own (no carry): green 10 to 0 over 5 is -2 each; blue 0 to 7 is 1 each.
  Fixture g;
  g.view.DrawTube({0, 0, 0}, {0, 10, 0}, 10, 10, false, true, 10u << 8, 7u << 16);
  const auto q = g.rec.Primitives();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_FLOAT_EQ(q[4].colours[0][1], 0.0f);
  EXPECT_FLOAT_EQ(q[4].colours[0][2], 5 / 255.0f);  // 7 div 5 = 1 per segment
}

TEST(GlTube, DegenerateTubesDrawNothingAndNeverANaN) {
  Fixture f;
  f.view.DrawTube({1, 2, 3}, {1, 2, 3}, 2, 2, true);
  f.view.DrawTube({0, 0, 0}, {NAN, 0, 0}, 2, 2, true);
  EXPECT_TRUE(f.rec.Primitives().empty());
  // A graded tube to a point has no smaller diameter to divide by: one segment.
  f.view.DrawTube({0, 0, 0}, {0, 0, 5}, 2, 0, false, true, 0, 255);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 1u);
  for (const auto& v : p[0].vertices) EXPECT_TRUE(Finite(v));
  for (const auto& n : p[0].normals) EXPECT_TRUE(Finite(n));
}

// Distance of v from the arc's circle of radius 1 about the origin in the XY plane.
double TorusDistance(Vector3D v) { return std::hypot(std::hypot(v.x, v.y) - 1.0, v.z); }

TEST(GlBend, ARightAngleBendRunsFromTangentPointToTangentPointIn64Bands) {
  Fixture f;
  f.view.DrawBend({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.2, false);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 64u);
  for (const auto& band : p) {
    ASSERT_EQ(band.mode, gl::QuadStrip);
    ASSERT_EQ(band.vertices.size(), 38u);
    for (std::size_t i = 0; i < band.vertices.size(); ++i) {
      EXPECT_NEAR(TorusDistance(band.vertices[i]), 0.1, 1e-9);
      EXPECT_NEAR(band.normals[i].Length(), 1.0, 1e-9);
    }
  }
  // The first ring lies round (0,-1,0) square to the incoming pipe (x = 0), point 0 towards the centre.
  for (std::size_t i = 0; i < 38; i += 2) EXPECT_NEAR(p.front().vertices[i].x, 0.0, 1e-12);
  ExpectNear(p.front().vertices[0], {0, -0.9, 0}, 1e-9);
  // The last ring lies round (1,0,0) square to the outgoing pipe (y = 0).
  for (std::size_t i = 1; i < 38; i += 2) EXPECT_NEAR(p.back().vertices[i].y, 0.0, 1e-9);
  ExpectNear(p.back().vertices[1], {0.9, 0, 0}, 1e-9);
  // Front faces clockwise from outside: the right-hand normal points into the tube.
  const Vector3D ringCentre(0, -1, 0);
  EXPECT_LT(uilib::Dot(FirstTriangleNormal(p.front()), p.front().vertices[0] - ringCentre), 0.0);
}

// The coarse solids of the quick lists: a bend in 2 bands over the same arc, each band on every
// third ring point and closed on point 0, its facets facing the same way; a tube has no caps.
TEST(GlBend, CoarseSolidsTakeEveryThirdRingPointAndTwoBandsABend) {
  Fixture f;
  f.view.coarse = true;
  f.view.DrawBend({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.2, false);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 2u);
  for (const auto& band : p) {
    ASSERT_EQ(band.mode, gl::QuadStrip);
    ASSERT_EQ(band.vertices.size(), 14u);
    for (const Vector3D& v : band.vertices) EXPECT_NEAR(TorusDistance(v), 0.1, 1e-9);
    ExpectNear(band.vertices[12], band.vertices[0]);
  }
  ExpectNear(p.front().vertices[0], {0, -0.9, 0}, 1e-9);
  ExpectNear(p.back().vertices[1], {0.9, 0, 0}, 1e-9);
  const Vector3D ringCentre(0, -1, 0);
  EXPECT_LT(uilib::Dot(FirstTriangleNormal(p.front()), p.front().vertices[0] - ringCentre), 0.0);
  // Ring point 3 of the full ring is coarse point 1.
  Fixture full;
  full.view.DrawBend({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.2, false);
  ExpectNear(p.front().vertices[2], full.rec.Primitives().front().vertices[6], 1e-9);
  Fixture tube;
  tube.view.coarse = true;
  tube.view.DrawTube({0, 0, 0}, {0, 0, 10}, 2, 2, true);
  ASSERT_EQ(tube.rec.Primitives().size(), 1u);
  EXPECT_EQ(tube.rec.Primitives()[0].vertices.size(), 14u);
}

TEST(GlBend, AnyAngleSweepsOnTheArcTangentToBothPipes) {
  for (double degrees : {10.0, 60.0, 135.0, 170.0}) {
    Fixture f;
    const double a = degrees * uilib::Pi / 180.0;
    const Vector3D A(1, 0, 0), B(std::cos(a), std::sin(a), 0);
    const Vector3D C(0, 0, 5);
    f.view.DrawBend(C, A, B, 2.0, 0.5, false);
    const auto p = f.rec.Primitives();
    ASSERT_EQ(p.size(), 64u) << degrees;
    // Each ring's vertices stay square to the pipe at its end: ring centres are the tangent points.
    for (std::size_t i = 0; i < 38; i += 2) EXPECT_NEAR(uilib::Dot(p.front().vertices[i] - C, A), 0.0, 1e-9);
    for (std::size_t i = 1; i < 38; i += 2) EXPECT_NEAR(uilib::Dot(p.back().vertices[i] - C, B), 0.0, 1e-9);
    for (const auto& band : p)
      for (const auto& v : band.vertices) {
        const Vector3D r = v - C;
        EXPECT_NEAR(std::hypot(std::hypot(r.x, r.y) - 2.0, r.z), 0.25, 1e-9);
      }
  }
}

TEST(GlBend, AHalfBendEndsAtItsMiddleArcPointSquareToTheArc) {
  Fixture f;
  f.view.DrawBend({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.2, true);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 32u);
  // Arc point 32 of 65 lies on the bisector: angle -45 degrees from +x.
  const double phi = -45.0 * uilib::Pi / 180.0;
  const Vector3D centre(std::cos(phi), std::sin(phi), 0), tangent(-std::sin(phi), std::cos(phi), 0);
  for (std::size_t i = 1; i < 38; i += 2) {
    EXPECT_NEAR(uilib::Dot(p.back().vertices[i] - centre, tangent), 0.0, 1e-9);
    EXPECT_NEAR((p.back().vertices[i] - centre).Length(), 0.1, 1e-9);
  }
}

// The chords between a bend's arc points keep within 7.6e-5 of the radius from the arc (a tenth of
// a pixel while the radius is under 1,000 pixels) up to a right angle.
TEST(GlBend, TheChordsOfARightAngleBendKeepWithinATenThousandthOfTheRadiusFromTheArc) {
  std::vector<Vector3D> arc;
  ASSERT_TRUE(CBaseGLView::BendArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, CBaseGLView::BendArcPoints, arc));
  for (std::size_t i = 1; i < arc.size(); ++i) {
    const Vector3D middle = (arc[i - 1] + arc[i]) * 0.5;
    EXPECT_LT(1.0 - middle.Length(), 7.6e-5) << i;
    EXPECT_GT(1.0 - middle.Length(), 0.0) << i;
  }
}

// A bend drawn from its shape's list: the first bend of a shape is drawn in place and its shape
// noted; once the shapes are compiled, another bend of that shape anywhere, turned any way, is the
// shape's list called under the bend's own place and turn: the same 64 bands on its own torus,
// from the tangent point on its incoming pipe to the one on its outgoing pipe, facing out.
TEST(GlBend, ASharedBendIsItsShapesListCalledInItsPlaceOnItsOwnTorus) {
  Fixture f;
  f.view.shareBends = true;
  const double a = 60.0 * uilib::Pi / 180.0;
  f.view.DrawBend({0, 0, 0}, {1, 0, 0}, {std::cos(a), std::sin(a), 0}, 2.0, 0.5, false);
  EXPECT_EQ(f.rec.Primitives().size(), 64u);  // drawn in place
  EXPECT_EQ(f.view.BendShapeCount(), 0);
  f.view.CompileBendShapes();
  ASSERT_EQ(f.view.BendShapeCount(), 1);
  // The same shape elsewhere: incoming along z, turning 60 degrees towards -y, about C.
  const Vector3D A(0, 0, 1), B(0, -std::sin(a), std::cos(a)), C(5, 7, -3);
  const std::size_t before = f.rec.Log().size();
  f.view.DrawBend(C, A, B, 2.0, 0.5, false);
  const std::vector<GlRecorder::Call> calls(f.rec.Log().begin() + static_cast<std::ptrdiff_t>(before), f.rec.Log().end());
  EXPECT_EQ(GlRecorder::Names(calls), (std::vector<std::string>{"PushMatrix", "MultMatrix", "CallList", "PopMatrix"}));
  const auto p = f.rec.Primitives(calls);
  ASSERT_EQ(p.size(), 64u);
  const Vector3D n = uilib::Normalised(uilib::Cross(A, B));  // the bend's plane
  for (const auto& band : p) {
    ASSERT_EQ(band.vertices.size(), 38u);
    for (std::size_t i = 0; i < band.vertices.size(); ++i) {
      const Vector3D r = band.vertices[i] - C;
      const double z = uilib::Dot(r, n);
      EXPECT_NEAR(std::hypot((r - n * z).Length() - 2.0, z), 0.25, 1e-9);
      EXPECT_NEAR(band.normals[i].Length(), 1.0, 1e-9);
    }
  }
  for (std::size_t i = 0; i < 38; i += 2) EXPECT_NEAR(uilib::Dot(p.front().vertices[i] - C, A), 0.0, 1e-9);
  for (std::size_t i = 1; i < 38; i += 2) EXPECT_NEAR(uilib::Dot(p.back().vertices[i] - C, B), 0.0, 1e-9);
  // The first ring's centre is the tangent point on the incoming pipe, on the arc about C.
  Vector3D centre;
  for (std::size_t i = 0; i < 34; i += 2) centre = centre + p.front().vertices[i] * (1.0 / 17.0);  // 17 ring points
  EXPECT_NEAR((centre - C).Length(), 2.0, 1e-9);
  EXPECT_LT(uilib::Dot(FirstTriangleNormal(p.front()), p.front().vertices[0] - centre), 0.0);
  // Another diameter, a half bend, or a bend drawn with sharing off is drawn in place.
  for (const auto& [d, half, share] : {std::tuple{0.6, false, true}, std::tuple{0.5, true, true}, std::tuple{0.5, false, false}}) {
    f.view.shareBends = share;
    const std::size_t at = f.rec.Log().size();
    f.view.DrawBend(C, A, B, 2.0, d, half);
    const auto names = GlRecorder::Names({f.rec.Log().begin() + static_cast<std::ptrdiff_t>(at), f.rec.Log().end()});
    EXPECT_EQ(std::count(names.begin(), names.end(), "CallList"), 0) << d << half << share;
  }
  // The coarse solids never call a shape.
  f.view.shareBends = true;
  f.view.coarse = true;
  const std::size_t at = f.rec.Log().size();
  f.view.DrawBend(C, A, B, 2.0, 0.5, false);
  EXPECT_EQ(f.rec.Primitives({f.rec.Log().begin() + static_cast<std::ptrdiff_t>(at), f.rec.Log().end()}).size(), 2u);
}

struct NoBend {
  Vector3D a, b;
};
class GlBendNothing : public ::testing::TestWithParam<NoBend> {};

TEST_P(GlBendNothing, DrawsNothing) {
  for (bool share : {false, true}) {
    Fixture f;
    f.view.shareBends = share;
    f.view.DrawBend({0, 0, 0}, GetParam().a, GetParam().b, 1.0, 0.2, false);
    f.view.CompileBendShapes();
    f.view.DrawBend({0, 0, 0}, GetParam().a, GetParam().b, 1.0, 0.2, false);
    EXPECT_TRUE(f.rec.Log().empty()) << share;
  }
}

INSTANTIATE_TEST_SUITE_P(Degenerate, GlBendNothing,
                         ::testing::Values(NoBend{{1, 0, 0}, {1, 0, 0}}, NoBend{{1, 0, 0}, {1, 0.0009, 0}},
                                           NoBend{{1, 0, 0}, {-1, 0, 0}}, NoBend{{0, 0, 0}, {0, 1, 0}},
                                           NoBend{{1, 0, 0}, {0, 0, 0}}, NoBend{{NAN, 0, 0}, {0, 1, 0}}));

TEST(GlCorner, TheFillerLengthIsHalfTheDiameterTimesTheTangentOfHalfTheAngle) {
  EXPECT_NEAR(CBaseGLView::CornerFillerLength(100.0, uilib::Pi / 2), 50.0, 1e-9);
  EXPECT_NEAR(CBaseGLView::CornerFillerLength(100.0, uilib::Pi / 3), 50.0 * std::tan(uilib::Pi / 6), 1e-9);
}

TEST(GlCorner, TwoWedgesRunFromTheSquarePlaneToTheMitrePlane) {
  Fixture f;
  f.view.DrawCorner({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 100.0);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 2u);
  // Second pipe first (along -u2 towards the corner), then the first (along u1).
  const Vector3D axes[2] = {{0, -1, 0}, {1, 0, 0}};
  for (int w = 0; w < 2; ++w) {
    const auto& strip = p[static_cast<std::size_t>(w)];
    EXPECT_EQ(strip.mode, gl::TriangleStrip);
    ASSERT_EQ(strip.vertices.size(), 144u);  // 4 slices x 18 pairs
    for (std::size_t i = 0; i < 36; i += 2)  // the first slice starts 50 before the corner
      EXPECT_NEAR(uilib::Dot(strip.vertices[i], axes[w]), -50.0, 1e-9);
    for (std::size_t i = 109; i < 144; i += 2)  // the last ends on the mitre plane x + y = 0
      EXPECT_NEAR(strip.vertices[i].x + strip.vertices[i].y, 0.0, 1e-9);
    for (std::size_t i = 0; i < 144; ++i) {
      const Vector3D v = strip.vertices[i];
      const Vector3D radial = v - axes[w] * uilib::Dot(v, axes[w]);
      EXPECT_NEAR(radial.Length(), 50.0, 1e-9);
      ExpectNear(strip.normals[i], radial * (1.0 / 50.0));
    }
  }
}

TEST(GlCorner, StraightOrReversedRunsDrawNothing) {
  Fixture f;
  f.view.DrawCorner({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 100.0);
  f.view.DrawCorner({0, 0, 0}, {1, 0, 0}, {-1, 0.0001, 0}, 100.0);
  f.view.DrawCorner({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 100.0);
  EXPECT_TRUE(f.rec.Log().empty());
}

TEST(GlBall, TwentyBandsOfTwentySectorsOnTheSphereWithOutwardNormals) {
  Fixture f;
  const Vector3D c(1, 2, 3);
  f.view.DrawBall(c, 0.5);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 20u);
  for (const auto& band : p) {
    ASSERT_EQ(band.vertices.size(), 42u);
    for (std::size_t i = 0; i < 42; ++i) {
      EXPECT_NEAR((band.vertices[i] - c).Length(), 0.5, 1e-12);
      ExpectNear(band.normals[i], (band.vertices[i] - c) * 2.0, 1e-12);
    }
  }
  ExpectNear(p.front().vertices[0], {1, 2.5, 3}, 1e-12);
  ExpectNear(p.back().vertices[1], {1, 1.5, 3}, 1e-12);
  // Clockwise from outside, as the tubes.
  const auto& band = p[10];
  EXPECT_LT(uilib::Dot(FirstTriangleNormal(band), band.vertices[0] - c), 0.0);
}

struct VersionCase {
  const char* text;
  CBaseGLView::NormalRule rule;
};
class GlVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GlVersion, ChoosesTheNormalRule) {
  EXPECT_EQ(CBaseGLView::NormalRuleFor(GetParam().text), GetParam().rule) << GetParam().text;
}

using Rule = CBaseGLView::NormalRule;
INSTANTIATE_TEST_SUITE_P(Versions, GlVersion,
                         ::testing::Values(VersionCase{"1.1", Rule::Normalise}, VersionCase{"1.1.0 Vendor", Rule::Normalise},
                                           VersionCase{"1.2", Rule::Rescale}, VersionCase{"2.0", Rule::Rescale},
                                           VersionCase{"4.6 (Compatibility Profile) Mesa 23.2.1", Rule::Rescale},
                                           VersionCase{"", Rule::Normalise}, VersionCase{"unknown", Rule::Normalise}));

TEST(GlFrame, TheVerticalAxisBecomesOpenGLsY) {
  ExpectNear(CBaseGLView::ModelToGL({1, 2, 3}, {0, 0, 1}), {2, 3, 1}, 0);
  ExpectNear(CBaseGLView::ModelToGL({1, 2, 3}, {1, 0, 0}), {3, 1, 2}, 0);
  ExpectNear(CBaseGLView::ModelToGL({1, 2, 3}, {0, 1, 0}), {1, 2, 3}, 0);
  ExpectNear(CBaseGLView::ModelToGL({1, 2, 3}, {0, 0, 0}), {1, 2, 3}, 0);  // before the first frame
}

TEST(GlFrame, TheShorterSideSpansTwentyThousandUnits) {
  const auto wide = CBaseGLView::ProjectionBox(1000, 500);
  EXPECT_DOUBLE_EQ(wide.left, -20000.0);
  EXPECT_DOUBLE_EQ(wide.right, 20000.0);
  EXPECT_DOUBLE_EQ(wide.bottom, -10000.0);
  EXPECT_DOUBLE_EQ(wide.top, 10000.0);
  const auto tall = CBaseGLView::ProjectionBox(500, 1000);
  EXPECT_DOUBLE_EQ(tall.left, -10000.0);
  EXPECT_DOUBLE_EQ(tall.top, 20000.0);
}

TEST(GlFrame, InitGLSetsTheFixedStateAndTheProjection) {
  for (const char* version : {"1.1", "2.1 Mesa"}) {
    Fixture f;
    f.rec.SetVersionText(version);
    f.view.viewportWidth = 1000;
    f.view.viewportHeight = 500;
    f.view.InitGL(0x00FF0000u, 2.0);  // blue background
    for (unsigned cap : {gl::CullFace, gl::Lighting, gl::Light0, gl::ColorMaterial, gl::DepthTest})
      EXPECT_TRUE(f.rec.IsEnabled(cap)) << cap;
    EXPECT_FALSE(f.rec.IsEnabled(gl::StencilTest));
    EXPECT_EQ(f.rec.IsEnabled(gl::Normalize), std::string(version) == "1.1");
    EXPECT_EQ(f.rec.IsEnabled(gl::RescaleNormal), std::string(version) != "1.1");
    bool ortho = false, clockwise = false, clear = false;
    for (const auto& c : f.rec.Log()) {
      if (c.name == "Ortho") {
        ortho = true;
        ASSERT_EQ(c.args.size(), 6u);
        EXPECT_EQ(std::vector<double>(c.args.begin(), c.args.begin() + 4), (std::vector<double>{-20000, 20000, -10000, 10000}));
        // Depth: the model's cube at zoom 2 is 40,000 units on edge; turned, a corner lies up to
        // half its diagonal, 20,000 sqrt(3) = 34,641 units, from the centre in depth.
        EXPECT_LE(c.args[4], -34641.0);
        EXPECT_GE(c.args[5], 34641.0);
        EXPECT_LT(c.args[5], 36000.0);
        EXPECT_EQ(c.args[4], -c.args[5]);
      }
      if (c.name == "FrontFace") clockwise = c.args[0] == gl::Cw;
      if (c.name == "ClearColour") clear = c.args == std::vector<double>{0, 0, 1, 1};
    }
    EXPECT_TRUE(ortho && clockwise && clear);
  }
}

TEST(GlFrame, NoProjectionForAnEmptyWindow) {
  Fixture f;
  f.view.SetProjection(1.0);
  EXPECT_TRUE(f.rec.Log().empty());
}

TEST(GlFrame, TheModelViewFitsTheExtentCubeIntoTheShorterSide) {
  Fixture f;
  f.view.SetVerticalDirection({0, 0, 1});
  uilib::Viewport vp(2.0, 100.0, -50.0);
  uilib::ViewOrientation o(45.0, 30.0);
  uilib::ModelExtent extent(1, 2, 3);
  extent.SetSize(400.0);
  f.view.SetModelView(vp, o, extent);
  const auto& log = f.rec.Log();
  ASSERT_EQ(GlRecorder::Names(log), (std::vector<std::string>{"MatrixMode", "LoadIdentity", "Translate", "Rotate",
                                                              "Rotate", "Scale", "Translate"}));
  EXPECT_EQ(log[2].args, (std::vector<double>{-200, 100, 0}));
  EXPECT_EQ(log[3].args, (std::vector<double>{30, 1, 0, 0}));
  EXPECT_EQ(log[4].args, (std::vector<double>{-45, 0, 1, 0}));
  EXPECT_DOUBLE_EQ(log[5].args[0], 100.0);  // 2 x 20000 / 400
  EXPECT_EQ(log[6].args, (std::vector<double>{-2, -3, -1}));
}

// The camera of the frame puts a point where the centre-line views' projection (uilib's Point2D)
// puts it, for each vertical axis and for two orientations, and the extent's cube turned any way
// lies inside the depth range. By hand: the extent's centre lies at the window's middle moved by
// the pan times the zoom, 1000 x 500 giving 500 / 20000 = 0.025 pixels a view unit at zoom 1:
// x = 500 - 2 * 100 * 0.025 = 495, y = 250 - 2 * 50 * 0.025 = 247.5.
TEST(GlFrame, TheRecordedCameraPutsPointsWhereTheCentreLineProjectionDoesAndKeepsTheCubeInDepth) {
  const uilib::Viewport vp(2.0, 100.0, -50.0, 1000, 500);
  uilib::ModelExtent extent(1, 2, 3);
  extent.SetSize(400.0);
  const std::pair<const char*, Vector3D> axes[] = {{"Y", {0, 1, 0}}, {"Z", {0, 0, 1}}, {"X", {1, 0, 0}}};
  for (const auto& [letter, vertical] : axes) {
    for (const auto& [rotation, elevation] : {std::pair{45.0, 30.0}, std::pair{200.0, -20.0}}) {
      Fixture f;
      f.view.viewportWidth = 1000;
      f.view.viewportHeight = 500;
      f.view.SetVerticalDirection(vertical);
      uilib::ViewOrientation o(rotation, elevation);
      o.SetVerticalAxis(letter);
      f.view.SetProjection(vp.GetZoom());
      f.view.SetModelView(vp, o, extent);
      const GlRecorder::WindowPoint c = f.rec.WindowOf(f.view.ModelToGL({1, 2, 3}), 500);
      EXPECT_NEAR(c.x, 495.0, 1e-6) << letter;
      EXPECT_NEAR(c.y, 247.5, 1e-6) << letter;
      EXPECT_NEAR(c.depth, 0.0, 1e-9) << letter;
      for (const Vector3D p : {Vector3D(151, -98, 40), Vector3D(-60, 2, 203), Vector3D(201, 202, 203),
                               Vector3D(-199, -198, -197), Vector3D(201, -198, 203)}) {
        const GlRecorder::WindowPoint w = f.rec.WindowOf(f.view.ModelToGL(p), 500);
        const uilib::Point2D q = uilib::Point2D::FromModel(vp, extent, o, p);
        EXPECT_NEAR(w.x, q.x, 1e-3) << letter << " " << rotation;
        EXPECT_NEAR(w.y, q.y, 1e-3) << letter << " " << rotation;
        EXPECT_GT(w.depth, -1.0) << letter << " " << rotation;
        EXPECT_LT(w.depth, 1.0) << letter << " " << rotation;
      }
    }
  }
}

// The scale that tells the results view's quick frame how wide its pipes are on screen: the
// window's pixels per model unit at the camera, as the window's own pixel mapping gives it, on a
// wide and on a tall window; none for an empty one.
TEST(GlFrame, PixelsPerUnitIsTheWindowsPixelsPerModelUnitAtTheCamera) {
  const uilib::Viewport keptViewport = uilib::ViewCamera().viewport;
  const uilib::ModelExtent keptExtent = uilib::ViewCamera().extent;
  const uilib::ViewOrientation keptOrientation = uilib::ViewCamera().orientation;
  uilib::ViewCamera().extent = uilib::ModelExtent(1, 2, 3);
  uilib::ViewCamera().extent.SetSize(400.0);
  uilib::ViewCamera().orientation = uilib::ViewOrientation(45.0, 30.0);
  for (const auto& [w, h] : {std::pair{1000, 500}, std::pair{300, 800}}) {
    Fixture f;
    f.view.viewportWidth = w;
    f.view.viewportHeight = h;
    uilib::SetViewportSize(w, h);
    uilib::ViewCamera().viewport.SetZoom(2.5);
    const Vector3D a = uilib::ScreenToWorld(w / 2, h / 2), b = uilib::ScreenToWorld(w / 2 + 100, h / 2);
    const double pixels = f.view.PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent);
    EXPECT_NEAR(pixels, 100.0 / (b - a).Length(), 1e-3 * pixels) << w << " x " << h;
    // 2.5 x 20000 / 400 units a model unit, the shorter side's 20000 units its pixels.
    EXPECT_NEAR(pixels, 125.0 * std::min(w, h) / 20000.0, 1e-6) << w << " x " << h;
  }
  Fixture empty;
  EXPECT_EQ(empty.view.PixelsPerUnit(uilib::ViewCamera().viewport, uilib::ViewCamera().extent), 0.0);
  uilib::ViewCamera().viewport = keptViewport;
  uilib::ViewCamera().extent = keptExtent;
  uilib::ViewCamera().orientation = keptOrientation;
}

// Solids thinner than 1.5 pixels get their centre-lines drawn over the frame. A 1000 x 500 window
// on an extent of 400 at zoom 1 shows 20000 / 400 = 50 projection units a model unit, of which the
// shorter side's 20000 are 500 pixels: 1.25 pixels a unit, so a diameter under 1.5 / 1.25 = 1.2
// units is thin; at zoom 0.5 (0.625 pixels a unit) one under 2.4. Gathered: a red tube 1 across, a
// green cone from 0 to 1 (its widest end counts), a blue tube 2 across and a red bend 1 across,
// the bend a right angle of radius 10 about the origin from (10, 0, 0) (incoming along y) to
// (0, 10, 0) in eight chords. Not gathered: a coarse tube and one drawn with gathering off. The
// solids' own calls are those of drawing without gathering.
TEST(GlThinSolids, TheCentreLinesOfSolidsUnderOneAndAHalfPixelsAcrossAreDrawnUnlitInTheirColours) {
  constexpr uilib::ColourRef red = 0x0000FFu, green = 0x00FF00u, blue = 0xFF0000u;
  const auto draw = [](TestView& v, bool gather) {
    v.gatherCentreLines = gather;
    v.SetColour(red);
    v.DrawTube({0, 0, 0}, {100, 0, 0}, 1.0, 1.0, true);
    v.SetColour(green);
    v.DrawTube({0, 10, 0}, {100, 10, 0}, 0.0, 1.0, true);
    v.SetColour(blue);
    v.DrawTube({0, 20, 0}, {100, 20, 0}, 2.0, 2.0, true);
    v.SetColour(red);
    v.DrawBend({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 10.0, 1.0, false);
    v.coarse = true;
    v.DrawTube({0, 30, 0}, {100, 30, 0}, 1.0, 1.0, false);
    v.coarse = false;
    v.gatherCentreLines = false;
    v.DrawTube({0, 40, 0}, {100, 40, 0}, 1.0, 1.0, false);
  };
  Fixture plain, f;
  draw(plain.view, false);
  draw(f.view, true);
  EXPECT_EQ(GlRecorder::Names(f.rec.Log()), GlRecorder::Names(plain.rec.Log()));
  EXPECT_EQ(plain.view.CentreLineCount(), 0u);
  EXPECT_EQ(f.view.CentreLineCount(), 3u + 8u);
  f.view.viewportWidth = 1000;
  f.view.viewportHeight = 500;
  uilib::ModelExtent extent(0, 0, 0);
  extent.SetSize(400.0);
  struct Case {
    double zoom;
    std::vector<uilib::ColourRef> colours;  // the lines' colours, in the order drawn
    int lines;
  };
  for (const Case& c : {Case{1.0, {red, green}, 1 + 8 + 1}, Case{0.5, {red, green, blue}, 1 + 8 + 1 + 1},
                        Case{2.0, {}, 0}}) {
    f.rec.Reset();
    f.view.DrawThinCentreLines(uilib::Viewport(c.zoom, 0, 0, 1000, 500), extent);
    const Primitives p = f.rec.Primitives();
    ASSERT_EQ(p.size(), c.colours.size()) << c.zoom;
    int lines = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
      EXPECT_EQ(p[k].mode, gl::Lines);
      const uilib::ColourRef want = c.colours[k];
      EXPECT_EQ(p[k].colours[0], (std::array<float, 4>{(want & 0xFF) / 255.0f, ((want >> 8) & 0xFF) / 255.0f,
                                                        ((want >> 16) & 0xFF) / 255.0f, 1.0f}));
      lines += static_cast<int>(p[k].vertices.size()) / 2;
    }
    EXPECT_EQ(lines, c.lines) << c.zoom;
    if (c.colours.empty()) {
      EXPECT_TRUE(f.rec.Log().empty());
      continue;
    }
    // The red tube's line from end to end, and the bend's chords on its arc from (10, -5) to (5, 10).
    const GlRecorder::Primitive& r = p[0];
    ExpectNear(r.vertices[0], {0, 0, 0});
    ExpectNear(r.vertices[1], {100, 0, 0});
    ASSERT_EQ(r.vertices.size(), 2u + 16u);
    ExpectNear(r.vertices[2], {10, 0, 0}, 1e-9);
    ExpectNear(r.vertices.back(), {0, 10, 0}, 1e-9);
    for (std::size_t k = 2; k < r.vertices.size(); ++k) EXPECT_NEAR(r.vertices[k].Length(), 10.0, 1e-9);
    for (std::size_t k = 3; k + 1 < r.vertices.size(); k += 2) ExpectNear(r.vertices[k], r.vertices[k + 1]);
    // Unlit and writing no depth, and both on again after.
    EXPECT_EQ(f.rec.Log()[1].name, "DepthMask");
    EXPECT_EQ(f.rec.Log()[1].args[0], 0.0);
    EXPECT_EQ(f.rec.Log()[f.rec.Log().size() - 2].name, "DepthMask");
    EXPECT_EQ(f.rec.Log()[f.rec.Log().size() - 2].args[0], 1.0);
    const std::vector<std::string> names = GlRecorder::Names(f.rec.Log());
    EXPECT_EQ(names.front(), "Disable");
    EXPECT_EQ(f.rec.Log().front().args[0], gl::Lighting);
    EXPECT_EQ(names.back(), "Enable");
    EXPECT_EQ(f.rec.Log().back().args[0], gl::Lighting);
  }
  // A new list forgets the lines.
  f.view.ForgetCentreLines();
  f.rec.Reset();
  f.view.DrawThinCentreLines(uilib::Viewport(0.5, 0, 0, 1000, 500), extent);
  EXPECT_TRUE(f.rec.Log().empty());
  // Taken from the coarse solids of a quick list instead, the coarse tube gives its line and the
  // others none.
  f.view.centreLinesFromCoarse = true;
  draw(f.view, true);
  EXPECT_EQ(f.view.CentreLineCount(), 1u);
}

TEST(GlRecorder, ListsAreKeptAndReplayedWhereTheyAreCalled) {
  GlRecorder rec;
  rec.NewList(100, gl::Compile);
  rec.Enable(gl::Blend);
  rec.Begin(gl::Lines);
  rec.Vertex(0, 0, 0);
  rec.Vertex(1, 0, 0);
  rec.End();
  rec.EndList();
  EXPECT_FALSE(rec.IsEnabled(gl::Blend));  // compiled, not run
  rec.CallList(100);
  rec.CallList(100);
  rec.CallList(101);  // never compiled: nothing
  EXPECT_TRUE(rec.IsEnabled(gl::Blend));
  EXPECT_EQ(rec.Primitives().size(), 2u);
  EXPECT_EQ(rec.ListPrimitives(100).size(), 1u);
  rec.DeleteLists(100, 1);
  EXPECT_EQ(rec.List(100), nullptr);
}

}  // namespace
