#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "vormconv/vormconv.hpp"

using namespace vormconv;

TEST(AbsentValues, BitPatternsAndTheTest) {
  EXPECT_EQ(RNUL(), -325381824.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kNulInt), 0xEC9B1146u);
  EXPECT_TRUE(RISNUL(RNUL()));
  EXPECT_TRUE(RISNUL(-4.0e8f));
  EXPECT_FALSE(RISNUL(std::nextafter(RNUL(), 0.0f)));
}

TEST(Units, ConversionFactors) {
  struct Case {
    const char *from, *to;
    double want;
  };
  for (const Case& c : {Case{"IN", "MM", 25.4}, Case{"FT", "M ", 0.3048}, Case{"KG", "N ", 9.80665}, Case{"M ", "MM", 1000.0},
                        Case{"LB", "N ", 4.44822}, Case{"MM", "MM", 1.0}}) {
    float r = 0;
    int warnings = 0;
    CONUNT(1.0f, c.from, c.to, r, [&](const std::string&) { ++warnings; });
    EXPECT_NEAR(r, c.want, c.want * 1e-6) << c.from << " to " << c.to;
    EXPECT_EQ(warnings, 0);
  }
  float r = 7.0f;
  CONUNT(1.0f, "C ", "F ", r, nullptr);  // temperatures are not converted
  EXPECT_EQ(r, 7.0f);
  std::string warning;
  CONUNT(2.0f, "QQ", "M ", r, [&](const std::string& w) { warning = w; });
  EXPECT_EQ(r, 2.0f);
  EXPECT_NE(warning.find("\"QQ\""), std::string::npos);
}

TEST(Fields, LayoutsOfTheKeywordLines) {
  EXPECT_EQ(FMTREL(1.5f), "      1.5000");
  EXPECT_EQ(FMTREL(RNUL()), std::string(12, ' '));
  EXPECT_EQ(FMTINT(0), "       0");
  EXPECT_EQ(FMTINT(kNulInt), std::string(8, ' '));
  EXPECT_EQ(FIX(1.5f, 12, 4), "      1.5000");
  EXPECT_EQ(FIX(RNUL(), 12, 5), "");  // an absent value is an empty position
  EXPECT_EQ(FIX(0.25f, 12, 5), "     0.25000");
  EXPECT_EQ(GEN(0.0f), "  0.000000    ");
  EXPECT_EQ(GEN(1000.0f), "  1000.000    ");
  EXPECT_EQ(GEN(0.001f), " 0.1000000E-02");
  EXPECT_EQ(INT(0, 8), "       0");
  EXPECT_EQ(TXT("AB", 4), "  AB");
  EXPECT_EQ(TXT("ABCDEF", 4), "ABCD");
  EXPECT_EQ(INFLD(7, 8, 1, "RIGHT"), "       7");
  EXPECT_EQ(INFLD(12, 8, 1, "LEFT"), "12      ");
}

TEST(Names, ExtensionAndBlanks) {
  EXPECT_EQ(NamesOf("/a/b.VD3").base, "/a/b");
  EXPECT_EQ(NamesOf("/a/b.VD3").cnv, "/a/b.CNV");
  EXPECT_EQ(NamesOf("/a/b.vd3").base, "/a/b");
  EXPECT_EQ(NamesOf("/a/b.Vd3").cnv, "/a/b.Vd3.CNV");
  EXPECT_EQ(NamesOf("  b.VD3   ").cnv, "b.CNV");
  EXPECT_EQ(NamesOf(".VD3").base, ".VD3");  // exactly four characters stay whole
}
