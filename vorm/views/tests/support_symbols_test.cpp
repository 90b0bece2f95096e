#include "vormviews/support_symbols.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "gl_test_view.hpp"
#include "uiviews/gl_recorder.hpp"

namespace {

using namespace views_test;
using uilib::GlRecorder;
using uilib::Vector3D;
using vormviews::SupportSymbols;
namespace gl = uilib::gl;

struct Fixture {
  GlRecorder rec;
  TestView view{&rec};
  SupportSymbols symbols{view, Grey};
};

void ExpectNear(Vector3D a, Vector3D b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct Arrow {
  Vector3D tail, shaftEnd, tip;
};
// An arrow is its shaft line followed by its cone (start fan, strip, end fan at the tip).
std::vector<Arrow> Arrows(const std::vector<GlRecorder::Primitive>& p) {
  std::vector<Arrow> arrows;
  for (std::size_t i = 0; i + 3 < p.size(); ++i)
    if (p[i].mode == gl::Lines && p[i + 1].mode == gl::TriangleFan && p[i + 2].mode == gl::QuadStrip &&
        p[i + 3].mode == gl::TriangleFan)
      arrows.push_back({p[i].vertices[0], p[i].vertices[1], p[i + 3].vertices[0]});
  return arrows;
}

struct TypeCase {
  int type;
  int lines, lineStrips, quadStrips, fans, triangleStrips;
};
class EverySupportType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(EverySupportType, DrawsItsShapes) {
  const TypeCase c = GetParam();
  Fixture f;
  f.symbols.DrawSupport(c.type, {0, 0, 0}, 10.0, {1, 0, 0});
  auto n = Count(f.rec.Primitives());
  EXPECT_EQ(n[gl::Lines], c.lines);
  EXPECT_EQ(n[gl::LineStrip], c.lineStrips);
  EXPECT_EQ(n[gl::QuadStrip], c.quadStrips);
  EXPECT_EQ(n[gl::TriangleFan], c.fans);
  EXPECT_EQ(n[gl::TriangleStrip], c.triangleStrips);
  for (const auto& p : f.rec.Primitives())
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
      EXPECT_TRUE(std::isfinite(p.vertices[i].Length()));
      EXPECT_TRUE(std::isfinite(p.normals[i].Length()));
    }
}

// An arrow is one line, one cone strip and two cap fans; a tube with caps a strip and two fans.
INSTANTIATE_TEST_SUITE_P(Types, EverySupportType,
                         ::testing::Values(TypeCase{1, 0, 0, 2, 4, 0},    // hanger: clamp and rod
                                           TypeCase{2, 1, 0, 1, 2, 0},    // support arrow
                                           TypeCase{3, 0, 0, 0, 0, 6},    // anchor block
                                           TypeCase{4, 3, 0, 2, 4, 0},    // post and two arrows
                                           TypeCase{5, 0, 1, 0, 0, 0},    // spring
                                           TypeCase{6, 2, 0, 2, 4, 0},    // guide
                                           TypeCase{7, 1, 0, 2, 4, 0},    // arrow and can
                                           TypeCase{8, 12, 0, 0, 0, 0},   // definable: a cage
                                           TypeCase{9, 3, 0, 3, 6, 0},    // guided support
                                           TypeCase{10, 4, 0, 3, 6, 0},   // stopped support
                                           TypeCase{11, 4, 0, 4, 8, 0},   // double guide
                                           TypeCase{12, 1, 2, 0, 0, 0},   // twin spring
                                           TypeCase{13, 0, 0, 0, 0, 0},   // no support
                                           TypeCase{14, 6, 0, 6, 12, 0},  // double guided support
                                           TypeCase{15, 0, 0, 1, 2, 0},   // translational anchor
                                           TypeCase{0, 0, 0, 0, 0, 0}, TypeCase{16, 0, 0, 0, 0, 0},
                                           TypeCase{-3, 0, 0, 0, 0, 0}));

// A definable support other than a one-way rest is a cage: the twelve edges of a cube 1.4 d wide.
TEST(SupportSymbols, ADefinableSupportIsACageAboutItsPoint) {
  Fixture f;
  f.symbols.DrawSupport(8, {1, 2, 3}, 10.0, {1, 0, 0});
  ASSERT_EQ(f.rec.Primitives().size(), 12u);
  for (const auto& p : f.rec.Primitives()) {
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_NEAR((p.vertices[1] - p.vertices[0]).Length(), 14.0, 1e-9);
    for (const Vector3D& v : p.vertices)
      for (double offset : {v.x - 1, v.y - 2, v.z - 3}) EXPECT_NEAR(std::fabs(offset), 7.0, 1e-9);  // a corner
  }
}

// A hanger selection point: a rod 3 d up from the point and a ball 0.6 d across at its top.
TEST(SupportSymbols, AHangerSelectionPointIsARodWithABall) {
  Fixture f;
  f.symbols.DrawSelectionPoint({0, 0, 0}, 10.0);
  auto n = Count(f.rec.Primitives());
  EXPECT_EQ(n[gl::Lines], 1);
  EXPECT_EQ(n[gl::QuadStrip], 1);
  EXPECT_EQ(n[gl::TriangleFan], 2);
  ExpectNear(f.rec.Primitives()[0].vertices[1], {0, 30, 0});
}

TEST(SupportSymbols, AGuidedSupportIsExactlyTheGuidesTwoArrowsAndTheSupportArrow) {
  Fixture f;
  const double d = 10.0;
  f.symbols.DrawSupport(9, {0, 0, 0}, d, {1, 0, 0});
  const auto arrows = Arrows(f.rec.Primitives());
  ASSERT_EQ(arrows.size(), 3u);
  // Pipe along x, vertical y: the guide's horizontal is x cross y = z.
  ExpectNear(arrows[0].tip, {0, 0, -5});
  ExpectNear(arrows[0].tail, {0, 0, -35});  // 3 d further out
  ExpectNear(arrows[0].shaftEnd, {0, 0, -15});
  ExpectNear(arrows[1].tip, {0, 0, 5});
  ExpectNear(arrows[1].tail, {0, 0, 35});
  // The support arrow points up at the underside of the pipe.
  ExpectNear(arrows[2].tip, {0, -5, 0});
  ExpectNear(arrows[2].tail, {0, -35, 0});
}

TEST(SupportSymbols, AStoppedSupportIsThePostItsTwoAxialArrowsAndTheSupportArrow) {
  Fixture f;
  f.symbols.DrawSupport(10, {0, 0, 0}, 10.0, {1, 0, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p[0].mode, gl::Lines);
  ExpectNear(p[0].vertices[0], {0, -5, 0});
  ExpectNear(p[0].vertices[1], {0, -25, 0});
  const auto arrows = Arrows(p);
  ASSERT_EQ(arrows.size(), 3u);
  ExpectNear(arrows[0].tip, {0, -25, 0});
  ExpectNear(arrows[0].tail, {-30, -25, 0});
  ExpectNear(arrows[1].tip, {0, -25, 0});
  ExpectNear(arrows[1].tail, {30, -25, 0});
  ExpectNear(arrows[2].tip, {0, -5, 0});
}

TEST(SupportSymbols, TheSpringHasItsLeadsAndFiveTurns) {
  Fixture f;
  const double d = 10.0;
  const Vector3D t(1, 2, 3);
  f.symbols.DrawSpring(d, t, {0, 1, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(p[0].vertices.size(), 84u);
  ExpectNear(p[0].vertices[0], t);
  ExpectNear(p[0].vertices[1], t + Vector3D(0, 1.3 * d, 0));  // straight lead 1.3 d
  for (std::size_t i = 2; i < 82; ++i) {
    const Vector3D r = p[0].vertices[i] - t;
    EXPECT_NEAR(std::hypot(r.x, r.z), 0.24 * d, 1e-9);  // coil radius
    EXPECT_NEAR(r.y, (40.0 + static_cast<double>(i - 2)) * 2.6 * d / 80.0, 1e-9);
  }
  ExpectNear(p[0].vertices[83], t + Vector3D(0, 5.2 * d, 0));  // top 5.2 d above its base
  // The lines are drawn unlit.
  const auto names = GlRecorder::Names(f.rec.Log());
  EXPECT_EQ(names.front(), "Disable");
  EXPECT_EQ(names.back(), "Enable");
}

TEST(SupportSymbols, ATwinSpringOnAVerticalPipeOffsetsAlongX) {
  Fixture f;
  f.symbols.DrawSupport(12, {0, 0, 0}, 10.0, {0, 1, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 3u);
  ExpectNear(p[0].vertices[0], {10, 0, 0});
  ExpectNear(p[1].vertices[0], {-10, 0, 0});
  ExpectNear(p[2].vertices[0], {10, 0, 0});
  ExpectNear(p[2].vertices[1], {-10, 0, 0});
  // On a horizontal pipe along x the offset is y cross x = -z.
  Fixture g;
  g.symbols.DrawSupport(12, {0, 0, 0}, 10.0, {1, 0, 0});
  ExpectNear(g.rec.Primitives()[0].vertices[0], {0, 0, -10});
}

TEST(SupportSymbols, TheAnchorIsAPlateTwoDiametersSquareAndAFifthThick) {
  Fixture f;
  f.symbols.DrawSupport(3, {0, 0, 0}, 10.0, {1, 0, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 6u);
  for (const auto& face : p) {
    ASSERT_EQ(face.vertices.size(), 4u);
    const Vector3D n = face.normals[0];
    Vector3D centre;
    for (const auto& v : face.vertices) {
      EXPECT_NEAR(std::fabs(v.x), 1.0, 1e-9);
      EXPECT_NEAR(std::fabs(v.y), 10.0, 1e-9);
      EXPECT_NEAR(std::fabs(v.z), 10.0, 1e-9);
      centre = centre + v * 0.25;
    }
    EXPECT_GT(uilib::Dot(centre, n), 0.0);  // outward
    // Clockwise seen from outside: the right-hand normal of the first triangle points in.
    const Vector3D rh = uilib::Cross(face.vertices[1] - face.vertices[0], face.vertices[2] - face.vertices[0]);
    EXPECT_LT(uilib::Dot(rh, n), 0.0);
  }
}

TEST(SupportSymbols, TheConstantEffortCanIsInTheRigidColour) {
  Fixture f;
  f.view.SetColour(Grey(20));
  f.symbols.DrawSupport(7, {0, 0, 0}, 10.0, {1, 0, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 7u);
  EXPECT_FLOAT_EQ(p[1].colours[0][0], 20 / 255.0f);  // the arrow
  EXPECT_FLOAT_EQ(p[4].colours[0][0], 16 / 255.0f);  // the can
  ExpectNear(p[4].vertices[0], {0, 9, 0});           // from 0.4 d above the arrow's tail
  EXPECT_EQ(f.view.CurrentColour(), Grey(20));
  // The current-position marker draws it all in the highlight colour.
  Fixture g;
  g.view.currentItem = true;
  g.symbols.DrawSupport(7, {0, 0, 0}, 10.0, {1, 0, 0});
  EXPECT_EQ(g.view.CurrentColour(), Grey(13));
}

TEST(SupportSymbols, TheHangerRodStandsOnTheVertical) {
  Fixture f;
  f.symbols.DrawSupport(1, {0, 0, 0}, 10.0, {1, 0, 0});
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 6u);
  ExpectNear(p[3].vertices[0], {0, 0, 0});
  ExpectNear(p[5].vertices[0], {0, 30, 0});
  for (const auto& v : p[1].vertices) EXPECT_NEAR(std::hypot(v.y, v.z), 5.5, 1e-9);  // clamp 1.1 d
}

TEST(SupportSymbols, ANozzleIsADiscOfTwiceItsDiameter) {
  Fixture f;
  f.symbols.DrawNozzle({0, 0, 0}, {0, 0, 3}, 50.0);
  const auto p = f.rec.Primitives();
  ASSERT_EQ(p.size(), 3u);
  ExpectNear(p[0].vertices[0], {0, 0, 5});
  ExpectNear(p[2].vertices[0], {0, 0, -5});
  for (const auto& v : p[1].vertices) EXPECT_NEAR(std::hypot(v.x, v.y), 50.0, 1e-9);
  Fixture g;
  g.symbols.DrawNozzle({0, 0, 0}, {0, 0, 0}, 50.0);
  g.symbols.DrawArrow(10.0, {0, 0, 0}, {0, 0, 0}, false);
  EXPECT_TRUE(g.rec.Log().empty());
}

TEST(SupportSymbols, TheGuideDirectionsFollowTheVertical) {
  Fixture f;
  ExpectNear(f.symbols.H1(), {1, 0, 0});
  ExpectNear(f.symbols.H2(), {0, 0, 1});
}

}  // namespace
