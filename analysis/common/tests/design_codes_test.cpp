#include "talv/design_codes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace DESIGN_CODES;

namespace {

struct RowCase {
  int row, type, year, base;
  const char* module;
  const char* addendum;
  const char* mnemonic;
  int year_mnemonic;
};

// Rows copied by hand from the design-code table.
const RowCase kRows[] = {
    {1, -1, 0, -1, "", "", "", -1},
    {2, 2, 1967, 1967, "BS806 1967", "", "BS80", 67},
    {4, 1, 0, -1, "CLASSICAL", "", "CLAS", 0},
    {6, 5, 1971, 1971, " BS3351   1971", "MARCH 1981", "BS33", 71},
    {8, 7, 1977, 1977, "", "", "31.1", 77},
    {10, 12, 1989, 1989, "BS7159(GRP) 1989", "", "BS71", 89},
    {11, 4, 1971, 1971, "", "", "D110", 78},
    {12, 7, 1983, 1980, "ANSI B31.1 1980", "B31.1c-1983", "31.1", 80},
    {14, 9, 1979, 1979, "ANSI B31.4 1979", "WINTER 1981", "31.4", 79},
    {18, 7, 1983, 1983, "ANSI B31.1 1983", "", "31.1", 83},
    {38, 13, 1992, 1992, "", "", "8010", 92},
    {42, 8, 2001, 1999, "ASME B31.3 1999", "B31.3B-2001", "31.3", 99},
    {43, 7, 2002, 2001, "ASME B31.1 2001", "B31.1a-2002", "31.1", 1},
    {45, 11, 2010, 2002, "BS EN13480 2002", "A4:2010", "1348", 2},
    {53, 7, 2010, 2010, "ASME B31.1 2010", "", "31.1", 10},
    {61, 6, 2013, 2013, "", "", "ASM3", 13},
    {64, 11, 2017, 2017, "BS EN13480 2017", "", "1348", 17},
    {66, 8, 2018, 2018, "ASME B31.3 2018", "", "31.3", 18},
};

TEST(DesignCodes, RowsAnswerWithTheirTexts) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    EXPECT_EQ(SET_DESIGN_CODE(c.row), c.row - 1);
    EXPECT_EQ(CODETYP(), c.type);
    EXPECT_EQ(CODEYR(), c.year);
    EXPECT_EQ(BASEYR(), c.base);
    EXPECT_EQ(ISASME(), c.type == 6);
    EXPECT_EQ(GET_YEAR_MNEMONIC(), c.year_mnemonic);
    rt::FixedText<16> mod;
    rt::FixedText<12> add;
    rt::FixedText<4> mnem;
    GET_MODULE(mod);
    GET_ADDENDUM(add);
    GET_CODE_MNEMONIC(mnem);
    EXPECT_EQ(mod, c.module);
    EXPECT_EQ(add, c.addendum);
    EXPECT_EQ(mnem, c.mnemonic);
  }
}

TEST(DesignCodes, NumbersOutsideTheTableSelectNoCode) {
  for (int n : {0, 67, -5}) {
    SET_DESIGN_CODE(45);
    EXPECT_EQ(SET_DESIGN_CODE(n), n - 1);
    EXPECT_EQ(CODETYP(), -1) << n;
    EXPECT_EQ(CODEYR(), 0) << n;
    rt::FixedText<16> mod = "x";
    GET_MODULE(mod);
    EXPECT_TRUE(mod.blank());
    EXPECT_FALSE(ISASME());
  }
}

TEST(DesignCodes, ModuleTextKeepsItsLeadingBlank) {
  SET_DESIGN_CODE(6);
  rt::FixedText<16> mod;
  GET_MODULE(mod);
  EXPECT_EQ(mod.view(), " BS3351   1971  ");
}

// The ASME III editions as the Class 1 and Class 2/3 checks know them: row, code year, base year.
TEST(DesignCodes, AsmeThreeEditions) {
  const int kAsme[][3] = {{5, 1980, 1980},  {15, 1981, 1980}, {16, 1982, 1980}, {17, 1983, 1983},
                          {19, 1984, 1983}, {20, 1985, 1983}, {21, 1986, 1986}, {27, 1987, 1986},
                          {28, 1988, 1986}, {29, 1989, 1989}, {32, 1990, 1989}, {34, 1991, 1989},
                          {35, 1992, 1992}, {48, 2006, 2004}, {49, 2007, 2007}, {55, 2011, 2010},
                          {61, 2013, 2013}};
  int asme_rows = 0;
  for (int n = 1; n <= NUMBER_OF_CODES; ++n) {
    SET_DESIGN_CODE(n);
    if (ISASME()) ++asme_rows;
  }
  EXPECT_EQ(asme_rows, 17);
  for (const auto& r : kAsme) {
    SET_DESIGN_CODE(r[0]);
    EXPECT_TRUE(ISASME()) << r[0];
    EXPECT_EQ(CODEYR(), r[1]) << r[0];
    EXPECT_EQ(BASEYR(), r[2]) << r[0];
    rt::FixedText<4> mnem;
    GET_CODE_MNEMONIC(mnem);
    EXPECT_EQ(mnem, "ASM3");
  }
}

TEST(DesignCodesDeathTest, CurrentRowBeforeAnySelection) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, so that no earlier test has selected a row.
  EXPECT_EXIT(
      {
        rt::FixedText<16> mod = "x";
        GET_MODULE(mod);
        bool ok = CODETYP() == -1 && CODEYR() == -1 && BASEYR() == -1 && GET_YEAR_MNEMONIC() == -1 && mod.blank();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
