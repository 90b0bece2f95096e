#include <gtest/gtest.h>

#include "vormrules/reducer_rules.hpp"

using namespace fittingdlgs;

TEST(ReducerRules, SifChoicesByDesignCode) {
  ReducerSifChoices c = ReducerSifChoicesFor(1);
  ASSERT_EQ(c.marks.size(), 2u);
  EXPECT_EQ(c.marks[1], "RD: Reducer (user-supplied SIF)");
  EXPECT_FALSE(c.user_sif);
  EXPECT_FALSE(c.warning);
  c = ReducerSifChoicesFor(2);
  EXPECT_EQ(c.marks, std::vector<std::string>{"I: User SIF"});
  EXPECT_TRUE(c.user_sif);
  EXPECT_FALSE(c.warning);
  c = ReducerSifChoicesFor(4);
  EXPECT_EQ(c.marks.size(), 3u);
  EXPECT_EQ(c.welds.size(), 3u);
  EXPECT_EQ(ReducerSifChoicesFor(9).marks, std::vector<std::string>{"RD: Reducer"});
  for (int code : {0, 3, 5, 6, 7, 8}) {
    c = ReducerSifChoicesFor(code);
    EXPECT_EQ(c.marks, std::vector<std::string>{"I: User SIF"}) << code;
    EXPECT_TRUE(c.user_sif && c.warning) << code;
    EXPECT_TRUE(c.welds.empty()) << code;
  }
}

TEST(ReducerRules, CodesOfTheChosenItems) {
  EXPECT_TRUE(ReducerMarkWantsUserSif("I: User SIF"));
  EXPECT_TRUE(ReducerMarkWantsUserSif("RD: Reducer (user-supplied SIF)"));
  EXPECT_FALSE(ReducerMarkWantsUserSif("RD: Reducer (standard SIF)"));
  EXPECT_EQ(ReducerSifCode("I: User SIF"), "I");
  EXPECT_EQ(ReducerSifCode("RD: Reducer (user-supplied SIF)"), "RD");
  EXPECT_EQ(ReducerSifCode("R2: Butt welding reducer (ground flush)"), "R2");
  // An ASME Section III job keeps "No marker" as an empty weld code.
  EXPECT_EQ(ReducerWeldCode("No marker"), "");
  EXPECT_EQ(ReducerWeldCode("L1: Longitudinal butt weld (as welded)"), "L1");
  const auto b311 = ReducerSifChoicesFor(1).marks;
  EXPECT_EQ(ReducerMarkIndex(b311, "RD", false), 0);
  EXPECT_EQ(ReducerMarkIndex(b311, "RD", true), 1);
  EXPECT_EQ(ReducerMarkIndex(ReducerSifChoicesFor(4).marks, "R2", false), 1);
  EXPECT_EQ(ReducerMarkIndex(b311, "I", false), -1);
}
