#include <gtest/gtest.h>

#include <string>

#include "talv/talv_types.hpp"
#include "talv/text_types.hpp"

using namespace TEXT_TYPES;
using namespace TALV_TYPES;

namespace {

TEST(PositionNames, CodesAndTheirNames) {
  const std::pair<int, const char*> kNames[] = {
      {1, "INITIAL "}, {2, "FINAL   "}, {3, "        "}, {5, "        "}, {6, "TEE1    "},  {13, "TEE8    "},
      {14, "BRAZED  "}, {17, "THREADED"}, {21, "LAPJOINT"}, {23, "USER    "}, {24, "1-FLANGE"}, {27, "1-FL CL "},
      {31, "2-FL WI "}, {32, "B2      "}, {34, "C       "}, {36, "C 2-FL  "}, {0, "        "}, {37, "        "},
      {-1, "        "}};
  for (auto [k, name] : kNames) EXPECT_EQ(POS(k).view(), name) << k;
  rt::FixedText<8> out = "x";
  POS(out, 22);
  EXPECT_EQ(out.view(), "BUTT    ");
}

TEST(MarkerTests, ClassifyCodes) {
  for (int k = -1; k <= 40; ++k) {
    EXPECT_EQ(TP_MARK(k), k >= 19 && k <= 26) << k;
    EXPECT_EQ(BEND_MITRE_MARK(k), k == 6 || k == 7 || k == 8 || (k >= 10 && k <= 17)) << k;
    EXPECT_EQ(IB_MARK(k), k == 11) << k;
    EXPECT_EQ(TP_POP(k), k >= 6 && k <= 13) << k;
    EXPECT_EQ(IB_POP(k), k == 23) << k;
  }
}

struct IpopfCase {
  int k, iend, ippty;
  std::optional<int> wide;
  int expected;
};

TEST(Ipopf, PositionFromMarkerAndPieceType) {
  const IpopfCase kCases[] = {
      {19, 1, 1, {}, 6},   {26, 2, 1, {}, 13},  {28, 1, 1, {}, 14}, {36, 1, 1, {}, 22}, {27, 2, 1, {}, 2},
      {0, 1, 1, {}, 1},    {10, 1, 2, {}, 32},  {11, 1, 2, {}, 23}, {12, 1, 2, {}, 24}, {13, 1, 2, {}, 25},
      {14, 1, 2, {}, 33},  {19, 1, 2, {}, 3},   {19, 2, 3, {}, 2},  {11, 1, 4, {}, 1},  {28, 2, 5, {}, 2},
      {6, 1, 6, {}, 34},   {8, 1, 6, {}, 36},   {16, 1, 6, {}, 27}, {16, 1, 6, 1, 30},  {15, 1, 6, 0, 26},
      {17, 1, 6, 1, 31},   {10, 1, 6, {}, 3},   {19, 1, 7, {}, 0},  {19, 1, 0, {}, 0},
  };
  for (const IpopfCase& c : kCases)
    EXPECT_EQ(IPOPF(c.k, c.iend, c.ippty, c.wide), c.expected) << c.k << " " << c.iend << " " << c.ippty;
}

TEST(Ipopf, MitreRecordGivesTheWideFlag) {
  struct Mitre {
    int wide;
    float other;
  };
  EXPECT_EQ(IPOPF(15, 1, 6, Mitre{1, 0.0f}), 29);
  EXPECT_EQ(IPOPF(15, 1, 6, Mitre{0, 0.0f}), 26);
}

TEST(Labels, ComparisonsPadTheShorterText) {
  END_LABEL_T a;
  ASSIGN_G_S(a, "A1");
  EXPECT_EQ(a.ch.view(), "A1      ");
  EXPECT_TRUE(CMP_S_G("A1", a));
  EXPECT_TRUE(CMP_G_S(a, "A1      "));
  EXPECT_TRUE(CMP_S_G("A1        ", a));       // longer, the rest blank
  EXPECT_FALSE(CMP_S_G("A1      X", a));       // longer, first 8 match, rest not blank
  EXPECT_TRUE(NOT_CMP_S_G("A2", a));
  EXPECT_TRUE(NOT_CMP_G_S(a, "A"));

  CASE_NAME_T b;
  ASSIGN_G_S(b, "A1");
  EXPECT_TRUE(CMP_G_G(a, b));
  ASSIGN_G_S(b, "A1XXXXXXXX");  // cut to 8
  EXPECT_EQ(b.ch.view(), "A1XXXXXX");
  EXPECT_TRUE(NOT_CMP_G_G(a, b));
  ASSIGN_G_S(b, "PIPE-12345", 4);
  EXPECT_EQ(b.ch.view(), "PIPE    ");
}

TEST(Labels, AssignToTextsAndBlank) {
  END_LABEL_T a;
  ASSIGN_G_S(a, "NODE0010");
  rt::FixedText<4> shorter;
  rt::FixedText<12> longer;
  ASSIGN_S_G(shorter, a);
  ASSIGN_S_G(longer, a);
  EXPECT_EQ(shorter.view(), "NODE");
  EXPECT_EQ(longer.view(), "NODE0010    ");
  BLANK_END_LABEL(a);
  EXPECT_EQ(a.ch.view(), "        ");
  EXPECT_EQ(sizeof(END_LABEL_T), 8u);
}

}  // namespace
