#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "uilib/size_text.hpp"

using uilib::ReadSizeText;
using uilib::SizeTextLess;

TEST(SizeText, Reading) {
  const struct {
    const char* text;
    int kind;
    double size;
  } cases[] = {
      {"2IN", 0, 2.0},   {"  1.5IN", 0, 1.5}, {"1/2IN", 0, 1.0},  // reading stops at the slash
      {"50MM", 1, 50.0}, {"0IN", 2, 0.0},     {"PIPE", 2, 0.0},
      {"2in", 2, 0.0},   {"3IN 80MM", 0, 3.0}, {"MM2IN", 2, 0.0}, // "IN" rules even with an "MM"
      {"-4MM", 2, -4.0},
  };
  for (const auto& c : cases) {
    const uilib::SizeText s = ReadSizeText(c.text);
    EXPECT_EQ(s.kind, c.kind) << c.text;
    EXPECT_EQ(s.size, c.size) << c.text;
  }
}

TEST(SizeText, Order) {
  std::vector<std::string> v = {"ZZ", "100MM", "10IN", "0IN", "2in", "1/2IN", "50MM", "2IN", "1IN", "A"};
  std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return SizeTextLess(a, b); });
  // 1IN and 1/2IN have the same size and sort by their bytes ('/' before 'I'); the texts without
  // a size follow by their bytes.
  EXPECT_EQ(v, (std::vector<std::string>{"1/2IN", "1IN", "2IN", "10IN", "50MM", "100MM", "0IN", "2in", "A", "ZZ"}));
  EXPECT_FALSE(SizeTextLess("2IN", "2IN"));
  EXPECT_TRUE(SizeTextLess("2IN", "2IN "));  // a text that starts the other comes first
}
