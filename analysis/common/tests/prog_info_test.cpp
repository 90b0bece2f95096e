#include "talv/common.hpp"  // the whole library compiles from one include

#include <gtest/gtest.h>

using namespace PROG_INFO;

namespace {

TEST(ProgInfo, InitModnoOptionalArguments) {
  MOD_INFO = MOD_INFO_TYPE{};
  EXPECT_EQ(MOD_INFO.ident.view(), "TALV/    /  ");
  EXPECT_EQ(MOD_INFO.iscm, 0);

  INIT_MODNO(5, "STATICS", 13);
  rt::FixedText<4> prod;
  GET_PRODCD(prod);
  EXPECT_EQ(prod, "TALV");
  EXPECT_EQ(GET_MODNO(), 5);
  EXPECT_TRUE(RIGHTCODE(13));
  EXPECT_FALSE(RIGHTCODE(12));

  INIT_MODNO(23);  // without a name: blanks; without a code: the earlier one stays
  rt::FixedText<16> code = "x";
  GET_MODNAME(code);
  EXPECT_TRUE(code.blank());
  EXPECT_TRUE(RIGHTCODE(13));
  EXPECT_EQ(GET_MODNO(), 23);

  INIT_MODNO(1, std::nullopt, 45);
  EXPECT_TRUE(RIGHTCODE(45));
}

TEST(ProgInfo, TextsAreCutOrPadded) {
  MOD_INFO = MOD_INFO_TYPE{};
  INIT_MODULE("ANSI B31.3 1980 and more");
  INIT_ADDENDA("WINTER 1983");
  INIT_IDENT("TALV/1234/AB");
  rt::FixedText<16> code;
  rt::FixedText<12> add, ident;
  GET_MODNAME(code, add, ident);
  EXPECT_EQ(code.view(), "ANSI B31.3 1980 ");
  EXPECT_EQ(add.view(), "WINTER 1983 ");
  EXPECT_EQ(ident.view(), "TALV/1234/AB");
  INIT_MODULE("CLASS1_1980XXXX", 11);
  GET_MODNAME(code);
  EXPECT_EQ(code.view(), "CLASS1_1980     ");
  INIT_ISCM(7);
  EXPECT_TRUE(RIGHTCODE(7));
}

}  // namespace
