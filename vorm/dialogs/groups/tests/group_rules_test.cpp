#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "uilib/geometry.hpp"
#include "vormgroups/mirror.hpp"

namespace {

using namespace vormgroups;

void ExpectNear(const Vec3& a, const Vec3& b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

TEST(MirrorTest, PointsInThePlaneThroughTheCentre) {
  const Vec3 x{1, 0, 0};
  // The plane normal to X through X = 1000 maps X = 1500 to 500.
  ExpectNear(MirrorPoint({1500, 20, 30}, {1000, 0, 0}, x), {500, 20, 30});
  // Ratios (0, 3, 4) are used as (0, 0.6, 0.8): C + n goes to C - n.
  const auto n = UnitNormal({0, 3, 4});
  ASSERT_TRUE(n);
  ExpectNear(*n, {0, 0.6, 0.8});
  ExpectNear(MirrorPoint({10, 20.6, 30.8}, {10, 20, 30}, *n), {10, 19.4, 29.2});
  // A normal of zero length defines no plane.
  EXPECT_FALSE(UnitNormal({0, 0, 0}));
}

TEST(MirrorTest, ForcesArePolarAndMomentsAxial) {
  const Vec3 x{1, 0, 0};
  ExpectNear(MirrorDirection({10, 0, 0}, x, false), {-10, 0, 0});
  ExpectNear(MirrorDirection({0, 5, 0}, x, true), {0, -5, 0});
  // Not given and zero directions stay.
  const Vec3 unset{uilib::UnsetValue, uilib::UnsetValue, uilib::UnsetValue};
  EXPECT_EQ(MirrorDirection(unset, x, false), unset);
  EXPECT_EQ(MirrorDirection({0, 0, 0}, x, true), (Vec3{0, 0, 0}));
}

TEST(MirrorTest, SupportLinesByAxisText) {
  const double r = 1.0 / std::sqrt(2.0);
  const Vec3 diagonal{r, r, 0};
  std::string text = "Y";
  Vec3 cosines{0, 0, 0};
  MirrorAxisLine(text, cosines, diagonal);
  EXPECT_EQ(text, "-X");
  EXPECT_TRUE(uilib::IsUnset(cosines[0]));
  // Off the axes: the text is cleared and the cosines hold the image.
  text = "Z";
  MirrorAxisLine(text, cosines, *UnitNormal({0, 1, 2}));
  EXPECT_EQ(text, "");
  ExpectNear(cosines, {0, -0.8, -0.6});  // (0,0,1) - 2 (2/sqrt5)(0,1,2)/sqrt5 = (0,0,1) - (0,0.8,1.6)
  // A text not in the axis list stays; an empty text mirrors its cosines.
  text = "RX";
  cosines = {1, 2, 3};
  MirrorAxisLine(text, cosines, {1, 0, 0});
  EXPECT_EQ(text, "RX");
  EXPECT_EQ(cosines, (Vec3{1, 2, 3}));
  text = "";
  MirrorAxisLine(text, cosines, {1, 0, 0});
  EXPECT_EQ(cosines, (Vec3{-1, 2, 3}));
}

TEST(MirrorTest, StubNamesUpTo9998) {
  std::set<std::string> used{"M1", "M2"};
  auto exists = [&](const std::string& n) { return used.count(n) != 0; };
  EXPECT_EQ(StubLabelName("M", exists), "M3");
  EXPECT_FALSE(StubLabelName("M", [](const std::string&) { return true; }));
}

}  // namespace

#include "vormgroups/select_rules.hpp"

namespace {

TEST(SelectRulesTest, CloseByRelativeDifference) {
  struct Case {
    double ticked, model;
    bool close;
  };
  const Case cases[] = {
      {10, 10.00001, true},   // relative 1e-6
      {10, 10.001, false},    // relative 1e-4
      {0.000001, 0, true},    // both about zero: absolute 1e-6
      {0.5, 0, false},        // relative to the ticked value: 1
  };
  for (const Case& c : cases) EXPECT_EQ(vormgroups::ValuesClose(c.ticked, c.model), c.close) << c.ticked << " " << c.model;
}

}  // namespace
