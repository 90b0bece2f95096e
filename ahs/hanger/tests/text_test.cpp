#include <gtest/gtest.h>

#include "hanger/text.hpp"
#include "hanger/units.hpp"

namespace {

using namespace hanger;

TEST(Text, LeadingNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"  12.5abc", 12.5}, {"-3", -3.0},   {"+2.5e2x", 250.0}, {"1e", 1.0},   {".5", 0.5},
               {"abc", 0.0},        {"", 0.0},      {"-", 0.0},         {"\t7 8", 7.0}, {"-0.325382", -0.325382}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
  EXPECT_EQ(LeadingInteger(" 12.7"), 12);
  EXPECT_EQ(LeadingInteger("x"), 0);
  EXPECT_EQ(LeadingInteger("99999999999"), 0);  // does not fit
}

TEST(Text, FieldsOfShortLinesAreCutNotOverrun) {
  EXPECT_EQ(Field("abcdef", 2, 3), "cde");
  EXPECT_EQ(Field("abcdef", 4, 10), "ef");
  EXPECT_EQ(Field("abc", 3, 5), "");
  EXPECT_EQ(Field("abc", 50, 5), "");
  EXPECT_EQ(Trimmed("  a b  "), "a b");
  EXPECT_EQ(Trimmed("   "), "");
}

TEST(Units, ConversionFactors) {
  EXPECT_DOUBLE_EQ(Unit("M").ConversionFactor("MM"), 1000.0);
  EXPECT_DOUBLE_EQ(Unit("N").ConversionFactor("KN"), 0.001);
  EXPECT_DOUBLE_EQ(Unit("lb").ConversionFactor("N"), 4.44822);
  EXPECT_THROW(Unit("FURLONG"), Unit::InvalidUnitException);
  EXPECT_THROW(Unit("MM").ConversionFactor("N"), Unit::NoConversionException);
}

}  // namespace
