#include <gtest/gtest.h>

#include <cmath>

#include "uilib/text.hpp"

using namespace uilib;

namespace {

std::u16string W(std::initializer_list<char16_t> units) { return std::u16string(units); }
std::string B(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Utf8Case {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

}  // namespace

TEST(Utf8ToWide, DecodesAndReplacesBrokenSequences) {
  const Utf8Case cases[] = {
      {"ascii", "Az", W({u'A', u'z'})},
      {"two-byte e acute", B({0xC3, 0xA9}), W({0x00E9})},
      {"lead byte at the end", B({0xC3}), W({0xFFFD})},
      {"wrong continuation is used up", B({0xC3, 0x41}), W({0xFFFD})},
      {"over-long: continuations re-read as leads", B({0xE0, 0x80, 0x80}), W({0xFFFD, 0xFFFD, 0xFFFD})},
      {"four bytes to a surrogate pair", B({0xF0, 0x9F, 0x98, 0x80}), W({0xD83D, 0xDE00})},
      {"encoded surrogate", B({0xED, 0xA0, 0x80}), W({0xFFFD, 0xFFFD, 0xFFFD})},
      {"lone continuation byte", B({0x80, 0x41}), W({0xFFFD, u'A'})},
      {"over-long two-byte lead C1", B({0xC1, 0x81}), W({0xFFFD, 0xFFFD})},
      {"lead above F4", B({0xF5, 0x41}), W({0xFFFD, u'A'})},
      {"above U+10FFFF", B({0xF4, 0x90, 0x80, 0x80}), W({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})},
      {"three-byte euro sign", B({0xE2, 0x82, 0xAC}), W({0x20AC})},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.utf8), c.utf16) << c.what;
}

TEST(Utf8ToWide, EmbeddedZeroConvertsWhole) {
  const std::string s("a\0b", 3);
  EXPECT_EQ(Utf8ToWide(s), W({u'a', 0, u'b'}));
}

TEST(WideToUtf8, EncodesAndReplacesBrokenSurrogates) {
  const Utf8Case cases[] = {
      {"surrogate pair", B({0xF0, 0x9F, 0x98, 0x80}), W({0xD83D, 0xDE00})},
      {"high surrogate before a plain unit uses it up", B({0xEF, 0xBF, 0xBD}), W({0xD83D, 0x0041})},
      {"lone low surrogate", B({0xEF, 0xBF, 0xBD}), W({0xDE00})},
      {"high surrogate at the end", B({0x41, 0xEF, 0xBF, 0xBD}), W({u'A', 0xD83D})},
      {"one byte", "A", W({u'A'})},
      {"two bytes", B({0xC3, 0xA9}), W({0x00E9})},
      {"three bytes", B({0xE2, 0x82, 0xAC}), W({0x20AC})},
  };
  for (const auto& c : cases) EXPECT_EQ(WideToUtf8(c.utf16), c.utf8) << c.what;
}

TEST(WideToUtf8, RoundTripsEveryScalarValueBoundary) {
  for (char32_t c : {0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::u16string w;
    if (c > 0xFFFF) {
      w.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      w.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      w.push_back(static_cast<char16_t>(c));
    }
    EXPECT_EQ(Utf8ToWide(WideToUtf8(w)), w) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(TextHelpers, TrimRemovesBlanksOnly) {
  EXPECT_EQ(Trimmed("   "), "");
  EXPECT_EQ(Trimmed("\tx"), "\tx");
  EXPECT_EQ(Trimmed("  a b  "), "a b");
  EXPECT_EQ(Trimmed(" "), "");
  EXPECT_EQ(Trimmed("x\n "), "x\n");
  std::string s = " y ";
  Trim(s);
  EXPECT_EQ(s, "y");
}

TEST(TextHelpers, ToUpperChangesAsciiLettersOnly) {
  EXPECT_EQ(ToUpper("kg/m3 \xC3\xA9"), "KG/M3 \xC3\xA9");
}

TEST(TextHelpers, SplitTextKeepsInnerEmptyFieldsOnly) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitText("", ','), V{});
  EXPECT_EQ(SplitText(",", ','), V{""});
  EXPECT_EQ(SplitText("a,,b", ','), (V{"a", "", "b"}));
  EXPECT_EQ(SplitText("a,b,", ','), (V{"a", "b"}));
  EXPECT_EQ(SplitText(",a", ','), (V{"", "a"}));
  EXPECT_EQ(SplitWideText(u"a,,b", u','), (std::vector<std::u16string>{u"a", u"", u"b"}));
  EXPECT_EQ(SplitWideText(u"", u','), std::vector<std::u16string>{});
}

TEST(TextHelpers, SplitWordsTreatsRunsOfSeparatorsAsOne) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitWords(" a, \tb,,c "), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitWords(" ,\t"), V{});
}

TEST(TextHelpers, TextToDoubleReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(TextToDouble("  25.4mm"), 25.4);
  EXPECT_DOUBLE_EQ(TextToDouble("-1.5e3"), -1500.0);
  EXPECT_DOUBLE_EQ(TextToDouble("abc"), 0.0);
  EXPECT_DOUBLE_EQ(TextToDouble(""), 0.0);
  EXPECT_DOUBLE_EQ(TextToDouble(nullptr), 0.0);
}

TEST(TextHelpers, ReadNumberTakesTheWholeTextOrNothing) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12", true, 12.0},        {"-0.5", true, -0.5},      {".5", true, 0.5},
      {"5.", true, 5.0},         {"+3", true, 3.0},         {" 7 ", true, 7.0},
      {"2e11", true, 2e11},      {"1.2e-5", true, 1.2e-5},  {"2e+11", true, 2e11},
      {"1.5E10", true, 1.5e10},  {"1.23457e+06", true, 1.23457e6},
      {"", false, 0},            {" ", false, 0},           {"-", false, 0},
      {".", false, 0},           {"1a0", false, 0},         {"4.5kg", false, 0},
      {"2e", false, 0},          {"2e+", false, 0},         {"e5", false, 0},
      {"1.2.3", false, 0},       {"1,5", false, 0},         {"inf", false, 0},
      {"nan", false, 0},         {"0x10", false, 0},        {"1e999", false, 0},
      {"1 2", false, 0},         {"--1", false, 0},
  };
  for (const Case& c : cases) {
    double v = -99.0;
    EXPECT_EQ(ReadNumber(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -99.0) << c.text;
  }
}

TEST(TextHelpers, ReadWholeNumberTakesOnlyAnIntegerWithinRange) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"42", true, 42},          {" -7", true, -7},         {"+5", true, 5},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"1a0", false, 0},         {"12abc", false, 0},       {"1.5", false, 0},
      {"2147483648", false, 0},  {"", false, 0},            {"-", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int v = -99;
    EXPECT_EQ(ReadWholeNumber(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
}

TEST(TextHelpers, DoubleToStringUsesSixSignificantDigits) {
  EXPECT_EQ(DoubleToString(25.4), "25.4");
  EXPECT_EQ(DoubleToString(1000000.0), "1e+06");
  EXPECT_EQ(DoubleToString(0.0001), "0.0001");
  EXPECT_EQ(DoubleToString(1.0), "1");
  EXPECT_EQ(DoubleToString(0.1 + 0.2), "0.3");
  EXPECT_EQ(DoubleToString(123456789.0), "1.23457e+08");
  EXPECT_EQ(NumberToString(-0.5), "-0.5");
}
