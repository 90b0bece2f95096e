// Framework routines on their own: section layout, local axes and moment resolution.
#include <gtest/gtest.h>

#include <cmath>

#include "codecheck/frame.hpp"

namespace {

TEST(SectionLayout, SizesWithAndWithoutRanges) {
  const codecheck::SectionLayout a = codecheck::section_layout(1, false, 4, 1000);
  EXPECT_EQ(a.lngst, 168);
  EXPECT_EQ(a.leng3[2], 36);
  EXPECT_EQ(a.leng3[1], 42);
  EXPECT_EQ(a.iadr3[0], 1000);
  EXPECT_EQ(a.iadr3[1], 1004);
  const codecheck::SectionLayout b = codecheck::section_layout(1, true, 4, 1000);
  EXPECT_EQ(b.lngst, 168 + 60);
  EXPECT_EQ(b.leng3[2], 36 + 30);
  EXPECT_EQ(b.leng3[1], 42 + 33);
  // Piece record offsets for n combinations: 0, 2, 2 + 48n, 2 + 160n, 2 + 160n, 8 + 160n.
  const codecheck::SectionLayout c = codecheck::section_layout(3, true, 1, 0);
  EXPECT_EQ(c.iadr3[4], 2);
  EXPECT_EQ(c.iadr3[5], 2 + 48 * 3);
  EXPECT_EQ(c.iadr3[7], 2 + 160 * 3);
  EXPECT_EQ(c.iadr3[8], 8 + 160 * 3);
  EXPECT_EQ(c.stress_slot(2, 2, 1), 2 + 48 * 3 + 112 + 56);
  EXPECT_EQ(c.moment_slot(3, 1, 2), 2 + 96 + 4);
  EXPECT_EQ(c.total_words(1, 2), 1 + (42 * 3 + 33) + (36 * 3 + 30) + 2 * (160 * 3 + 68));
}

struct AxesCase {
  const char* name;
  STRESS_PROCS::Vec3 dir;
  int iend;
  STRESS_PROCS::Vec3 x, y, z;
};

const double kS = std::sqrt(0.5);
const AxesCase kAxes[] = {
    // Horizontal along X: y vertical, z horizontal.
    {"along_x_end2", {1, 0, 0}, 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"along_x_end1", {1, 0, 0}, 1, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    // Vertical: the fixed horizontal axes.
    {"vertical_up", {0, 1, 0}, 2, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {"vertical_down_end1", {0, 1, 0}, 1, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    // Rising at 45 degrees in the X-Y plane.
    {"rising", {static_cast<float>(kS), static_cast<float>(kS), 0}, 2, {static_cast<float>(kS), static_cast<float>(kS), 0},
     {-0.5f / static_cast<float>(kS), static_cast<float>(kS), 0}, {0, 0, 1}},
};

class LocalAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(LocalAxes, StraightPieceEnd) {
  const AxesCase& c = GetParam();
  STRESS_DATA::EL = {};
  STRESS_DATA::EL.ippty = 1;
  STRESS_PROCS::Mat3 tr{};
  STRESS_PROCS::TRAN(1, c.iend, c.dir, c.dir, tr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(tr[0][i], c.x[i], 1e-6) << i;
    EXPECT_NEAR(tr[1][i], c.y[i], 1e-6) << i;
    EXPECT_NEAR(tr[2][i], c.z[i], 1e-6) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LocalAxes, ::testing::ValuesIn(kAxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalAxes, TeeMarkerTakesThePlaneOfTheTee) {
  // Branch leg along Y at its end 1 (x = -Y), run along X: z = x × run = +Z, y = z × x = +X.
  STRESS_DATA::EL = {};
  STRESS_DATA::EL.ippty = 1;
  STRESS_PROCS::Mat3 tr{};
  STRESS_PROCS::TRAN(19, 1, {0, 1, 0}, {1, 0, 0}, tr);
  EXPECT_NEAR(tr[2][2], 1.0, 1e-6);
  EXPECT_NEAR(tr[1][0], 1.0, 1e-6);
  float mi = 0, mo = 0, mt = 0;
  STRESS_PROCS::TRNMOM(tr, {1, 2, 3}, mi, mo, mt);
  EXPECT_NEAR(mt, -2, 1e-6);
  EXPECT_NEAR(mo, 1, 1e-6);
  EXPECT_NEAR(mi, 3, 1e-6);
}

}  // namespace
