#include <gtest/gtest.h>

#include <stdexcept>

#include "vormbase/utilities.hpp"

using namespace vormshell;

TEST(SortWithKeys, AscendingAndDescending) {
  std::vector<int> items{10, 11, 12, 13, 14};
  std::vector<int> keys{3, 1, 4, 1, 5};
  SortWithKeys(items, keys, true);
  EXPECT_EQ(items, (std::vector<int>{11, 13, 10, 12, 14}));  // the two keys 1 keep their order
  EXPECT_EQ(keys, (std::vector<int>{1, 1, 3, 4, 5}));
  SortWithKeys(items, keys, false);
  EXPECT_EQ(items, (std::vector<int>{14, 12, 10, 11, 13}));
  EXPECT_EQ(keys, (std::vector<int>{5, 4, 3, 1, 1}));
}

TEST(SortWithKeys, EqualKeysNeverSwap) {
  std::vector<int> items{7, 8};
  std::vector<int> keys{2, 2};
  EXPECT_EQ(SortWithKeys(items, keys, true), 1);
  EXPECT_EQ(items, (std::vector<int>{7, 8}));
  EXPECT_EQ(SortWithKeys(items, keys, false), 1);
  EXPECT_EQ(items, (std::vector<int>{7, 8}));
}

TEST(SortWithKeys, ASortedListTakesOnePass) {
  std::vector<int> items{1, 2, 3, 4};
  std::vector<int> keys{10, 20, 30, 40};
  EXPECT_EQ(SortWithKeys(items, keys, true), 1);
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4}));
  // Reversed: passes 0 to 2 swap (3, 2, 1 swaps); pass 3 compares nothing, swaps nothing and
  // ends the sort.
  std::vector<int> rkeys{40, 30, 20, 10};
  EXPECT_EQ(SortWithKeys(items, rkeys, true), 4);
  EXPECT_EQ(items, (std::vector<int>{4, 3, 2, 1}));
  std::vector<int> none;
  EXPECT_EQ(SortWithKeys(none, rkeys, true), 0);
}

TEST(SortWithKeys, FewerKeysThanItemsIsRefused) {
  std::vector<int> items{1, 2, 3};
  std::vector<int> keys{1, 2};
  EXPECT_THROW(SortWithKeys(items, keys, true), std::invalid_argument);
}

TEST(ParseLengthUnits, NominalSizeDesignations) {
  struct Case {
    const char* text;
    int unit;
    double value;
  };
  for (const Case& c : {Case{"6IN", 0, 6.0}, Case{"150MM", 1, 150.0}, Case{"0IN", 2, 0.0}, Case{"0MM", 2, 0.0},
                        Case{"6in", 2, 0.0}, Case{"150mm", 2, 0.0}, Case{"2.5IN", 0, 2.5},
                        Case{"6IN 150MM", 0, 6.0}, Case{"150MMX6IN", 0, 150.0}, Case{"", 2, 0.0},
                        Case{"IN", 2, 0.0}, Case{"SCH40", 2, 0.0}}) {
    const LengthUnits u = ParseLengthUnits(c.text);
    EXPECT_EQ(u.text, c.text);
    EXPECT_EQ(u.unit, c.unit) << c.text;
    EXPECT_DOUBLE_EQ(u.value, c.value) << c.text;
  }
}

TEST(SplitCsvLine, FieldsQuotesAndEmptyFields) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitCsvLine("1.0,2.5,3"), (V{"1.0", "2.5", "3"}));
  EXPECT_EQ(SplitCsvLine("a,,b"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitCsvLine("a,b,"), (V{"a", "b"}));
  EXPECT_EQ(SplitCsvLine("\"x, y\",z"), (V{"x, y", "z"}));
  EXPECT_EQ(SplitCsvLine(",a"), (V{"", "a"}));
  EXPECT_EQ(SplitCsvLine(""), V{});
  EXPECT_EQ(SplitCsvLine("\"\",b"), (V{"", "b"}));
}
