#include <gtest/gtest.h>

#include <cmath>

#include "uilib/geometry.hpp"

using namespace uilib;

namespace {

void ExpectNear(Vector3D got, Vector3D want, double tol = 1e-9) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

const double kRoot2 = std::sqrt(2.0);

}  // namespace

TEST(Vector, ArithmeticAndProducts) {
  const Vector3D a(1, 2, 3), b(4, -5, 6);
  ExpectNear(a + b, {5, -3, 9});
  ExpectNear(a - b, {-3, 7, -3});
  ExpectNear(2.0 * a, {2, 4, 6});
  ExpectNear(a * -1.0, {-1, -2, -3});
  EXPECT_DOUBLE_EQ(Dot(a, b), 4 - 10 + 18);
  EXPECT_DOUBLE_EQ(Dot(&a, &b), 12);
  // (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4)
  ExpectNear(Cross(a, b), {27, 6, -13});
  Vector3D c;
  CrossProduct(&a, &b, &c);
  ExpectNear(c, {27, 6, -13});
  EXPECT_DOUBLE_EQ(Length(3, 4, 12), 13);
  EXPECT_DOUBLE_EQ(Vector3D(2, 3, 6).Length(), 7);
}

TEST(Vector, ZeroVectorStaysZero) {
  Vector3D z;
  Normalise(&z);
  ExpectNear(z, {0, 0, 0});
  EXPECT_EQ(z.Length(), 0.0);
  double x = 0, y = 0, w = 0;
  NormaliseXYZ(&x, &y, &w);
  EXPECT_EQ(x + y + w, 0.0);
  ExpectNear(Normalised(0, 3, 4), {0, 0.6, 0.8});
  Vector3D v(2, 0, 0);
  NormaliseVector(v);
  ExpectNear(v, {1, 0, 0});
}

TEST(Vector, AngleBetween) {
  EXPECT_NEAR(AngleBetween({1, 0, 0}, {-2, 0, 0}), Pi, 1e-12);
  EXPECT_NEAR(AngleBetween({1, 0, 0}, {0, 3, 0}), Pi / 2, 1e-12);
  EXPECT_NEAR(AngleBetween({0, 0, 0}, {0, 0, 0}), Pi / 2, 1e-12);
  EXPECT_NEAR(AngleBetweenXYZ(1, 0, 0, 1, 1, 0), Pi / 4, 1e-12);
  // Parallel vectors whose normalised dot product rounds above 1.
  const Vector3D p(0.1, 0.2, 0.3);
  bool sawAboveOne = false;
  for (int k = 1; k < 200 && !sawAboveOne; ++k) {
    const Vector3D q = (k * 0.37) * p;
    sawAboveOne = Dot(Normalised(p), Normalised(q)) > 1.0;
    const double angle = AngleBetween(p, q);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, 0.0, 1e-7);
  }
  EXPECT_DOUBLE_EQ(RadToDeg(Pi / 2), 90.0);
}

TEST(Vector, PerpendicularXY) {
  ExpectNear(PerpendicularXY(5, 0), {0, 1, 0});
  ExpectNear(PerpendicularXY(1, 1), {1 / kRoot2, -1 / kRoot2, 0});
  // (3, 4): (1, -3/4, 0) has length 5/4, so the unit vector is (0.8, -0.6, 0).
  ExpectNear(PerpendicularXY(3, 4), {0.8, -0.6, 0});
}

TEST(Matrix, ProductTransposeAndTransform) {
  const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const double b[9] = {0, 1, 0, 1, 0, 0, 0, 0, 2};
  double c[9];
  MatrixProduct(c, a, b);
  // Columns of A swapped (first two) and the third doubled.
  const double want[9] = {2, 1, 6, 5, 4, 12, 8, 7, 18};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(c[i], want[i]);
  double t[9];
  Transpose(t, a);
  const double wantT[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(t[i], wantT[i]);
  ExpectNear(Vector3D(1, 0, -1).Transform(a), {-2, -2, -2});
}

TEST(Matrix, IdentityAndOrthonormalTests) {
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_TRUE(IsIdentityMatrix(m));
  m[4] = 1.0000009;
  EXPECT_TRUE(IsIdentityMatrix(m));
  m[4] = 1.000002;
  EXPECT_FALSE(IsIdentityMatrix(m));
  m[4] = 1;
  m[5] = 2e-6;
  EXPECT_FALSE(IsIdentityMatrix(m));

  const double rh[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // rotation about z: r0 x r1 = (0,0,1) = r2
  EXPECT_TRUE(IsRightHandedOrthonormal(rh));
  const double lh[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};  // a mirror
  EXPECT_FALSE(IsRightHandedOrthonormal(lh));
  const double skew[9] = {1, 0, 0, 0.01, 1, 0, 0, 0, 1};
  EXPECT_FALSE(IsRightHandedOrthonormal(skew));
  const double scaled[9] = {2, 0, 0, 0, 3, 0, 0, 0, 1};  // rows are normalised first
  EXPECT_TRUE(IsRightHandedOrthonormal(scaled));
}

TEST(Matrix, RotateAboutAxisTurnsClockwise) {
  ExpectNear(RotateAboutAxis({1, 0, 0}, Pi / 2, {0, 0, 1}), {0, -1, 0});
  ExpectNear(RotateAboutAxis({0, 1, 0}, Pi / 2, {1, 0, 0}), {0, 0, -1});
  ExpectNear(RotateAboutAxis({0, 0, 5}, Pi / 2, {0, 1, 0}), {-5, 0, 0});
  // About the axis itself nothing moves.
  ExpectNear(RotateAboutAxis({0, 0, 2}, 1.234, {0, 0, 1}), {0, 0, 2});
}

TEST(PlanesAndLines, PlaneEvaluateAndIntersect) {
  // The plane z = 2 spanned by x and y through (7, 8, 2): n = (0, 0, 1), d = -2.
  const Plane p({1, 0, 0}, {0, 1, 0}, {7, 8, 2});
  ExpectNear(p.n, {0, 0, 1});
  EXPECT_DOUBLE_EQ(p.d, -2);
  EXPECT_DOUBLE_EQ(p.Evaluate({0, 0, 5}), 3);
  Vector3D out(9, 9, 9);
  ASSERT_TRUE(p.IntersectLine({0, 0, 1}, {1, 1, 0}, out));
  ExpectNear(out, {1, 1, 2});
  // Along (1, 0, 1) from the origin: t = l / (l - h) = -2 / (-2 - (-1)) = 2, point (2, 0, 2).
  ASSERT_TRUE(p.IntersectLine({1, 0, 1}, {0, 0, 0}, out));
  ExpectNear(out, {2, 0, 2});
  out = {9, 9, 9};
  EXPECT_FALSE(p.IntersectLine({1, 0, 0}, {0, 0, 0}, out));
  EXPECT_FALSE(p.IntersectLine({1, 0, 0}, {0, 0, 2}, out)) << "a line lying in the plane";
  ExpectNear(out, {9, 9, 9});
}

TEST(PlanesAndLines, ClosestPointsOfLines) {
  Vector3D x1, x2;
  bool meet = true;
  ASSERT_TRUE(ClosestPointsOfLines({3, 0, 0}, {1, 0, 0}, {0, 0, 5}, {0, 1, 0}, x1, x2, meet));
  ExpectNear(x1, {0, 0, 0});
  ExpectNear(x2, {0, 0, 5});
  EXPECT_FALSE(meet);
  ASSERT_TRUE(ClosestPointsOfLines({0, 0, 0}, {1, 1, 0}, {4, 0, 0}, {0, 1, 0}, x1, x2, meet));
  ExpectNear(x1, {4, 4, 0});
  EXPECT_TRUE(meet);
  EXPECT_FALSE(ClosestPointsOfLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, x1, x2, meet));
}

TEST(PlanesAndLines, Betweenness) {
  const Vector3D a(0, 0, 0), b(10, 0, 0);
  EXPECT_TRUE(IsStrictlyBetween(a, b, {5, 0, 0}));
  EXPECT_FALSE(IsStrictlyBetween(a, b, a));
  EXPECT_FALSE(IsStrictlyBetween(a, b, b));
  EXPECT_FALSE(IsStrictlyBetween(a, b, {12, 0, 0}));
  EXPECT_TRUE(IsBetween({5, 0, 0}, a, b));
  EXPECT_TRUE(IsBetween(a, a, b));
  EXPECT_TRUE(IsBetween(b, a, b));
  EXPECT_FALSE(IsBetween({-1, 0, 0}, a, b));
  EXPECT_TRUE(IsBetween({5, 5, 0}, a, b)) << "right angle at P";
}

TEST(PipeGeometry, BendCentre) {
  ExpectNear(BendCentre({1, 0, 0}, {0, 1, 0}, {10, 0, 0}, 2), {8, 2, 0});
  // A 45-degree turn in the XZ plane: tangent length r tan(22.5 deg) = 2 (sqrt2 - 1), centre
  // (10 - 2 (sqrt2 - 1), 0, 2).
  const Vector3D b = Normalised(1, 0, 1);
  ExpectNear(BendCentre({1, 0, 0}, b, {10, 0, 0}, 2), {10 - 2 * (kRoot2 - 1), 0, 2});
}

TEST(PipeGeometry, BendTangentPoints) {
  Vector3D t1, t2, m;
  BendTangentPoints(2, UnsetValue, {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, t1, t2, m);
  // theta = 90 deg, phi = 45 deg: t1 = tan 45 = 1, t2 = t3 = tan 22.5 = sqrt2 - 1.
  // T1 = P - 2 (1 - (sqrt2 - 1)) u = (10 - 2 (2 - sqrt2), 0, 0) = (6 + 2 sqrt2, 0, 0) = (8.828, 0, 0).
  ExpectNear(t1, {6 + 2 * kRoot2, 0, 0});
  ExpectNear(t2, {10, 4 - 2 * kRoot2, 0});
  // M halfway from T1 to T2: the middle of the arc, centre (8, 2, 0) + 2 (sin 45, -cos 45, 0).
  ExpectNear(m, {8 + kRoot2, 2 - kRoot2, 0});
  // phi = 0: T1 = M = start of the arc (8, 0, 0), T2 = P.
  BendTangentPoints(2, 0, {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, t1, t2, m);
  ExpectNear(t1, {8, 0, 0});
  ExpectNear(m, {8, 0, 0});
  ExpectNear(t2, {10, 0, 0});
  // phi = theta: T1 = P, T2 = M = end of the arc (10, 2, 0); a negative phi counts by its size.
  BendTangentPoints(2, -Pi / 2, {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, t1, t2, m);
  ExpectNear(t1, {10, 0, 0});
  ExpectNear(m, {10, 2, 0});
  ExpectNear(t2, {10, 2, 0});
}

TEST(PipeGeometry, CollinearLegsGiveTheCorner) {
  Vector3D t1, t2, m;
  BendTangentPoints(2, UnsetValue, {0, 0, 0}, {20, 0, 0}, {10, 0, 0}, t1, t2, m);
  ExpectNear(t1, {10, 0, 0});
  ExpectNear(t2, {10, 0, 0});
  ExpectNear(m, {10, 0, 0});
  // Legs of a long straight whose cosine rounds above 1 must not give NaN.
  BendTangentPoints(2, UnsetValue, {0.1, 0.2, 0.3}, {0.1 * 7.3, 0.2 * 7.3, 0.3 * 7.3},
                    {0.1 * 3.7, 0.2 * 3.7, 0.3 * 3.7}, t1, t2, m);
  EXPECT_FALSE(std::isnan(m.x) || std::isnan(t1.x) || std::isnan(t2.x));
}

TEST(Axes, IsAlongAxis) {
  EXPECT_TRUE(IsAlongAxis("Z", {0.1, 0, -1}));  // |cos| = 1 / sqrt(1.01) = 0.995
  EXPECT_FALSE(IsAlongAxis("Z", {0.2, 0, -1}));  // 1 / sqrt(1.04) = 0.981
  EXPECT_TRUE(IsAlongAxis("X", {-3, 0, 0}));
  EXPECT_TRUE(IsAlongAxis("Yes", {0, 2, 0}));
  EXPECT_FALSE(IsAlongAxis("W", {0, 0, 1}));
  EXPECT_FALSE(IsAlongAxis("", {1, 0, 0}));
}

TEST(Axes, DirectionToAxisName) {
  struct Case {
    double x, y, z;
    bool signedName;
    const char* name;  // nullptr: not along an axis
  } cases[] = {
      {0, -3, 0, true, "-Y"}, {0, -3, 0, false, "Y"},  {1, 1, 0, true, nullptr}, {1, 0.000001, 0, true, "X"},
      {-2, 0, 0, true, "-X"}, {0, 0, 4, true, "Z"},    {0, 0, -4, true, "-Z"},   {0, 0, 0, true, nullptr},
      {0, 1, 1, false, nullptr},
  };
  for (const auto& c : cases) {
    char buf[3] = {'?', '?', '?'};
    const bool ok = DirectionToAxisName(c.x, c.y, c.z, buf, c.signedName);
    EXPECT_EQ(ok, c.name != nullptr) << c.x << "," << c.y << "," << c.z;
    if (c.name)
      EXPECT_STREQ(buf, c.name);
    else
      EXPECT_EQ(buf[0], '?');
    std::string text = "unchanged";
    const Vector3D v(c.x, c.y, c.z);
    EXPECT_EQ(AxisDirectionText(&v, text, c.signedName), ok);
    EXPECT_EQ(text, c.name ? c.name : "unchanged");
  }
}

TEST(Axes, IsUnset) {
  EXPECT_TRUE(IsUnset(UnsetValue));
  EXPECT_TRUE(IsUnset(-0.3253818));
  EXPECT_FALSE(IsUnset(-0.3253));
  EXPECT_FALSE(IsUnset(0.0));
}
