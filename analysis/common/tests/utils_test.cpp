#include "talv/utils.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Sifs, ValidateRaisesToOne) {
  BIN_TYPES::SIFS_T s{1.7f, 0.0f, 0.5f, -2.0f, 1.0f, 3.0f, 0.99f, 1.01f};
  BIN_TYPES::VALIDATE_SIFS(s);
  EXPECT_FLOAT_EQ(s.io, 1.7f);
  EXPECT_FLOAT_EQ(s.ii, 1.0f);
  EXPECT_FLOAT_EQ(s.it, 1.0f);
  EXPECT_FLOAT_EQ(s.ia, 1.0f);
  EXPECT_FLOAT_EQ(s.iis, 1.0f);
  EXPECT_FLOAT_EQ(s.ios, 3.0f);
  EXPECT_FLOAT_EQ(s.its, 1.0f);
  EXPECT_FLOAT_EQ(s.ias, 1.01f);
  BIN_TYPES::CLEAR_SIFS(s);
  const float* f = &s.io;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(f[i], 0.0f);
}

TEST(MathUtils, MagnitudePolynomialAndCrossProduct) {
  const float v[3] = {3, 4, 0};
  EXPECT_FLOAT_EQ(MATHUTILS::MAGNITUDE(v), 5.0f);
  const float a[3] = {1, 2, 3};
  EXPECT_FLOAT_EQ(MATHUTILS::RPOLY(a, 2.0f), 17.0f);  // 1 + 2*2 + 3*4
  EXPECT_EQ(MATHUTILS::RPOLY(std::span<const float>(), 2.0f), 0.0f);

  // x cross y = z; (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3)
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  auto z = MATHUTILS::VECTOR_PRODUCT(x, y);
  EXPECT_EQ(z, (std::array<float, 3>{0, 0, 1}));
  rt::Array<float> p(3), q(3);
  for (int i = 1; i <= 3; ++i) {
    p(i) = static_cast<float>(i);
    q(i) = static_cast<float>(i + 3);
  }
  rt::Array<float> r = MATHUTILS::VECTOR_PRODUCT(p, q);
  EXPECT_FLOAT_EQ(r(1), -3.0f);
  EXPECT_FLOAT_EQ(r(2), 6.0f);
  EXPECT_FLOAT_EQ(r(3), -3.0f);
}

TEST(MathUtils, TransferOfAForceToAnotherPoint) {
  // 10 along Y at (2,0,0), moved to the origin: moment about Z = 2 * 10 = 20, plus the 5 given.
  const float df[6] = {0, 10, 0, 0, 0, 5};
  const float p1[3] = {2, 0, 0}, p2[3] = {0, 0, 0};
  float f[6];
  MATHUTILS::TRANSFD(df, p1, p2, f);
  const float expected[6] = {0, 10, 0, 0, 0, 25};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(f[i], expected[i]) << i;
}

TEST(Clearing, ZeroAndIzero) {
  std::int32_t iv[4] = {1, 2, 3, 4};
  IZERO(iv, 3);
  EXPECT_EQ(iv[2], 0);
  EXPECT_EQ(iv[3], 4);
  IZERO(iv + 3, 0);
  IZERO(iv + 3, -1);
  EXPECT_EQ(iv[3], 4);
  rt::Array<float> rv(2);
  rv.fill(7.0f);
  ZERO(rv, 5);  // clears what the array holds
  EXPECT_EQ(rv(1), 0.0f);
  EXPECT_EQ(rv(2), 0.0f);
}

TEST(CharacterPacking, OneCharacterPerWordAndBack) {
  const char* text = "PIPE1";
  std::int32_t ones[5];
  for (int i = 0; i < 5; ++i) {
    char w[4] = {text[i], 'x', 'y', 'z'};  // only the first byte counts
    std::memcpy(&ones[i], w, 4);
  }
  std::int32_t packed[3];
  CHA1A4(ones, 5, packed, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(packed), 12), "PIPE1       ");

  std::int32_t back[6];
  CHA4A1(packed, 2, back, 6);
  const char* b = reinterpret_cast<char*>(back);
  EXPECT_EQ(std::string(b, 24), std::string("P   I   P   E   1       "));

  // At most 30 words come out of CHA1A4.
  std::int32_t many[40];
  std::memset(many, 0x11, sizeof many);
  CHA1A4(ones, 5, many, 40);
  EXPECT_EQ(many[30], 0x11111111);
}

TEST(Allocation, ZeroSizeAndFreeOfNothing) {
  rt::Array<float> a;
  MEM_ALLOC::FREE_REAL(a);  // never allocated
  EXPECT_EQ(a.size(), 0u);
  MEM_ALLOC::MALLOC_REAL(a, 0);
  EXPECT_EQ(a.size(), 0u);
  MEM_ALLOC::MALLOC_REAL(a, 10);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(a(10), 0.0f);
  rt::Array<double, 2> d;
  MEM_ALLOC::MALLOC2_DOUBLE(d, 3, 4);
  EXPECT_EQ(d.size(), 12u);
  d(3, 4) = 1.5;
  MEM_ALLOC::FREE_DOUBLE2(d);
  EXPECT_EQ(d.size(), 0u);
}

TEST(AllocationDeathTest, RefusedAllocationStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  rt::Array<double, 2> d;
  EXPECT_EXIT(MEM_ALLOC::MALLOC2_DOUBLE(d, 2000000000, 2000000000), ::testing::ExitedWithCode(1),
              "Memory allocation failure\\.");
}

}  // namespace
