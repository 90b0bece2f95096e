#include "uiviews/cross_section.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using uilib::CrossSection;
using uilib::Vector3D;

void ExpectNear(Vector3D a, Vector3D b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CrossSection, IsEighteenPointsOnTheUnitCircleWithTheLastOnTheFirst) {
  const CrossSection ring(3.0);
  EXPECT_DOUBLE_EQ(CrossSection::Step, 0.36959913571644626);
  ExpectNear(ring.reference, {0, 1, 0});
  ExpectNear(ring.axis, {0, 0, -1});
  ExpectNear(ring.centre, {0, 0, 0});
  EXPECT_EQ(ring.diameter, 3.0);
  for (int k = 0; k < 18; ++k) ExpectNear(ring.points[k], {std::sin(k * 0.36959913571644626), std::cos(k * 0.36959913571644626), 0});
  ExpectNear(ring.points[17], ring.points[0], 1e-15);
  ExpectNear(ring.points[18], {0, 0, 0});
  ExpectNear(ring.points[19], {0, 0, 0});
}

TEST(CrossSection, WorldPointScalesByHalfTheDiameterAndMovesToTheCentre) {
  CrossSection ring(4.0);
  ring.centre = {1, 2, 3};
  ExpectNear(ring.WorldPoint(0), {1, 4, 3});
  const CrossSection moved = ring.Moved({10, 0, 0});
  ExpectNear(moved.WorldPoint(0), {11, 4, 3});
  ExpectNear(ring.centre, {1, 2, 3});  // the original stays
}

TEST(CrossSection, AlignToItsOwnAxisLeavesItAndTheOppositeTurnsHalfATurnAboutY) {
  CrossSection same(1.0);
  same.AlignTo({0, 0, -1});
  const CrossSection fresh(1.0);
  for (int k = 0; k < 18; ++k) ExpectNear(same.points[k], fresh.points[k]);

  CrossSection flipped(1.0);
  flipped.AlignTo({0, 0, 1});
  ExpectNear(flipped.axis, {0, 0, 1});
  ExpectNear(flipped.reference, {0, 1, 0});
  // Half a turn about y sends (x, y, z) to (-x, y, -z).
  for (int k = 0; k < 18; ++k) ExpectNear(flipped.points[k], {-fresh.points[k].x, fresh.points[k].y, 0});
}

class AlignToDirection : public ::testing::TestWithParam<Vector3D> {};

TEST_P(AlignToDirection, PutsTheAxisAlongItAndTheUnitPointsSquareToIt) {
  const Vector3D d = uilib::Normalised(GetParam());
  CrossSection ring(1.0);
  ring.AlignTo(GetParam());
  ExpectNear(ring.axis, d, 1e-12);
  EXPECT_NEAR(uilib::Dot(ring.reference, d), 0.0, 1e-12);
  for (int k = 0; k < 18; ++k) {
    EXPECT_NEAR(uilib::Dot(ring.points[k], d), 0.0, 1e-12);
    EXPECT_NEAR(ring.points[k].Length(), 1.0, 1e-12);
  }
  // The ring keeps its sense: the reference is point 0.
  ExpectNear(ring.points[0], ring.reference, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Directions, AlignToDirection,
                         ::testing::Values(Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, -1, 0), Vector3D(0, 0, 1),
                                           Vector3D(1, 2, 3), Vector3D(-5, 0.5, -0.1), Vector3D(0, 0, -7)));

TEST(CrossSection, AlignToAZeroDirectionLeavesTheRing) {
  CrossSection ring(1.0);
  ring.AlignTo({0, 0, 0});
  ExpectNear(ring.axis, {0, 0, -1});
  ExpectNear(ring.points[3], CrossSection(1.0).points[3]);
}

TEST(CrossSection, OppositeTurnsWorkFromAnyAxis) {
  // Once turned to (0,1,0), a turn to (0,-1,0) has a zero cross product and an axis along y itself.
  CrossSection ring(1.0);
  ring.AlignTo({0, 1, 0});
  ring.AlignTo({0, -1, 0});
  ExpectNear(ring.axis, {0, -1, 0}, 1e-12);
}

struct RollCase {
  Vector3D d, r;
};
class AlignAndRoll : public ::testing::TestWithParam<RollCase> {};

// The target may lie on either side of the reference: the roll turns towards it each time.
TEST_P(AlignAndRoll, PointsTheReferenceTowardsTheTarget) {
  const RollCase c = GetParam();
  CrossSection ring(1.0);
  ring.AlignAndRoll(c.d, c.r);
  ExpectNear(ring.axis, uilib::Normalised(c.d), 1e-12);
  EXPECT_LT(uilib::AngleBetween(ring.reference, c.r), 0.0017453292519943296);
  ExpectNear(ring.points[0], ring.reference, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Targets, AlignAndRoll,
                         ::testing::Values(RollCase{{1, 0, 0}, {0, 0, 1}}, RollCase{{1, 0, 0}, {0, 0, -1}},
                                           RollCase{{1, 0, 0}, {0, -1, 0}}, RollCase{{0, 0, 1}, {1, 0, 0}},
                                           RollCase{{0, 0, 1}, {-1, 0, 0}}, RollCase{{0, 0, 1}, {0, -1, 0}},
                                           RollCase{{1, 1, 0}, {-1, 1, 0}}, RollCase{{1, 1, 0}, {1, -1, 0}}));

}  // namespace
