// Framework routines on their own: section layout, local axes, moment resolution, the records
// of a combination and the stress equations' hypot.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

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

// INSERT keeps a combination's stresses as they are and its moments as magnitudes without the
// axial force, in that combination's records only.
TEST(CombinationRecords, MomentsKeptAsMagnitudesWithoutTheForce) {
  using STRESS_DATA::MREC;
  using STRESS_DATA::SREC;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  };
  // Each value as the torsion, out-of-plane and in-plane moments of one of the six records.
  const Case cases[] = {{-3.5f, 3.5f}, {2.25f, 2.25f}, {-0.0f, 0.0f}, {-inf, inf}, {1e-40f, 1e-40f}, {-7e30f, 7e30f}};
  SREC.resize(7, 3);
  MREC.resize(6, 3);
  SREC.fill(B31_TYPES::STRESS_T{});
  MREC.fill(B31_TYPES::MOMENT_T{9, 9, 9, 9});
  for (std::size_t j = 1; j <= 6; ++j) {
    const float v = cases[j - 1].in;
    B31_DATA::MOM[j] = {v, -v, v, -5.0f * static_cast<float>(j)};
  }
  for (std::size_t j = 1; j <= 7; ++j) {
    const float f = static_cast<float>(j);
    B31_DATA::STR[j] = {f, -f, 2 * f, 3 * f, 4 * f, 5 * f, 6 * f, 0.1f * f};
  }
  B31_DATA::MOM[6].mi = -nan;
  STRESS_PROCS::INSERT(2);
  for (int j = 1; j <= 6; ++j) {
    const B31_TYPES::MOMENT_T& m = MREC(j, 2);
    const float want = cases[j - 1].out;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(m.mt), std::bit_cast<std::uint32_t>(want)) << j;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(m.mo), std::bit_cast<std::uint32_t>(want)) << j;
    if (j < 6) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(m.mi), std::bit_cast<std::uint32_t>(want)) << j;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(m.fd), 0u) << j;  // +0, not the force
    for (int k : {1, 3}) EXPECT_EQ(MREC(j, k).fd, 9.0f) << j << " " << k;
  }
  EXPECT_TRUE(std::isnan(MREC(6, 2).mi));
  EXPECT_FALSE(std::signbit(MREC(6, 2).mi));
  for (int j = 1; j <= 7; ++j) {
    const float f = static_cast<float>(j);
    EXPECT_EQ(SREC(j, 2).sp, -f) << j;
    EXPECT_EQ(SREC(j, 2).ratio, 0.1f * f) << j;
    EXPECT_EQ(SREC(j, 1).sa, 0.0f) << j;
    EXPECT_EQ(SREC(j, 3).sa, 0.0f) << j;
  }
}

TEST(Hypot, SameBitsAsTheLibrary) {
  // Both sides over every kind of float (random bits, so subnormals, huge values whose squares
  // overflow, infinities and NaNs turn up), and named cases around the edges.
  auto same = [](float x, float y) {
    const float want = std::hypot(x, y), got = STRESS_PROCS::HYPOT(x, y);
    return std::bit_cast<std::uint32_t>(want) == std::bit_cast<std::uint32_t>(got);
  };
  constexpr float inf = std::numeric_limits<float>::infinity(), big = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN(), tiny = std::numeric_limits<float>::denorm_min();
  const float named[][2] = {{0, 0},          {-0.0f, 0},     {3, 4},        {-3, 4},     {1e-45f, 1e-45f}, {tiny, 0},
                            {big, 0},        {big, big},     {big, 1},      {1.8e19f, 1.8e19f}, {inf, nan}, {nan, inf},
                            {nan, 1},        {1, nan},       {-inf, 2},     {2, -inf},   {1e30f, 1e-30f}, {0.1f, 0.2f}};
  for (const auto& c : named) EXPECT_TRUE(same(c[0], c[1])) << c[0] << " " << c[1];
  std::uint32_t s = 0x9e3779b9u;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  int wrong = 0;
  for (int i = 0; i < 2000000; ++i) {
    // Every other pair of like size, so that both sides count in the sum.
    const std::uint32_t a = next();
    const std::uint32_t b = i % 2 == 0 ? next() : (a & 0xff800000u) ^ (next() & 0x807fffffu);
    const float x = std::bit_cast<float>(a), y = std::bit_cast<float>(b);
    if (!same(x, y) && ++wrong <= 5) ADD_FAILURE() << std::hexfloat << x << " " << y;
  }
  EXPECT_EQ(wrong, 0);
}

// The weight flag 3 - isw of the readers, also for the words of a damaged file.
TEST(Frame, WeightFlagOfAnyWord) {
  EXPECT_EQ(B31_TYPES::weight_flag(1), 2);
  EXPECT_EQ(B31_TYPES::weight_flag(2), 1);
  EXPECT_EQ(B31_TYPES::weight_flag(-2147483644), 2147483647);
  EXPECT_EQ(B31_TYPES::weight_flag(INT32_MIN), INT32_MAX);
  EXPECT_EQ(B31_TYPES::weight_flag(INT32_MAX), 3 - INT32_MAX);
}

}  // namespace
