#include "starters/design_code.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "talv/code_checks.hpp"

namespace {

using starters::DesignCode;

struct Check {
  const char* program;
  const char* title;
};

// The run driver's table of code-check programs, written out code by code.
const std::map<int, Check>& non_asme_codes() {
  static const std::map<int, Check> m = {
      {2, {"DSGC02", "BS806 1967"}},     {3, {"DSGC03", "BS806 1975"}},     {22, {"DSGC03", "BS806 1986"}},
      {30, {"DSGC03", "BS806 1990"}},    {37, {"DSGC03", "BS806 1993"}},    {6, {"DSGC06", "BS3351 1971"}},
      {10, {"DSGC10", "BS7159 1989"}},   {13, {"DSGC13", "B31.3 1980"}},    {24, {"DSGC13", "B31.3 1984"}},
      {25, {"DSGC13", "B31.3 1987"}},    {31, {"DSGC13", "B31.3 1990"}},    {36, {"DSGC13", "B31.3 1993 "}},
      {40, {"DSGC13", "B31.3 1996"}},    {42, {"DSGC13", "B31.3 1999"}},    {44, {"DSGC13", "B31.3 2002"}},
      {47, {"DSGC13", "B31.3 2004"}},    {50, {"DSGC13", "B31.3 2006"}},    {52, {"DSGC13", "B31.3 2008"}},
      {54, {"DSGC13", "B31.3 2010"}},    {57, {"DSGC13", "B31.3 2012"}},    {60, {"DSGC13", "B31.3 2014"}},
      {63, {"DSGC13", "B31.3 2016"}},    {66, {"DSGC13", "B31.3 2018"}},    {14, {"DSGC14", "B31.4 1979"}},
      {12, {"DSGC18", "B31.1 1980"}},    {18, {"DSGC18", "B31.1 1983"}},    {23, {"DSGC18", "B31.1 1986"}},
      {26, {"DSGC18", "B31.1 1989"}},    {33, {"DSGC18", "B31.1 1992"}},    {39, {"DSGC18", "B31.1 1995"}},
      {41, {"DSGC18", "B31.1 1998"}},    {43, {"DSGC18", "B31.1 2001"}},    {46, {"DSGC18", "B31.1 2004"}},
      {51, {"DSGC18", "B31.1 2007"}},    {53, {"DSGC18", "B31.1 2010"}},    {56, {"DSGC18", "B31.1 2012"}},
      {59, {"DSGC18", "B31.1 2014"}},    {62, {"DSGC18", "B31.1 2016"}},    {65, {"DSGC18", "B31.1 2018"}},
      {45, {"DSGC45", "EN 13480 2002"}}, {58, {"DSGC45", "EN 13480 2012"}}, {64, {"DSGC45", "EN 13480 2017"}},
      {4, {"TALVC1", "Classical"}},
  };
  return m;
}

// ASME III codes: edition digit and title.
const std::map<int, std::pair<char, const char*>>& asme_codes() {
  static const std::map<int, std::pair<char, const char*>> m = {
      {5, {'0', "ASME III 1980"}},
      {15, {'1', "ASME III 1980 (w1981 Add.)"}}, {16, {'1', "ASME III 1980 (w1982 Add.)"}},
      {17, {'1', "ASME III 1983 (w1983 Add.)"}}, {19, {'1', "ASME III 1983 (w1984 Add.)"}},
      {20, {'1', "ASME III 1983 (w1985 Add.)"}}, {21, {'1', "ASME III 1986 (1986 Add.)"}},
      {27, {'1', "ASME III 1986 (1987 Add.)"}},  {28, {'1', "ASME III 1986 (1988 Add.)"}},
      {29, {'1', "ASME III 1989 (1989 Add.)"}},  {32, {'1', "ASME III 1989 (1990 Add.)"}},
      {34, {'1', "ASME III 1989 (1991 Add.)"}},  {35, {'1', "ASME III 1992 (1992 Add.)"}},
      {48, {'1', "ASME III 2004 (2006 Add.)"}},  {49, {'1', "ASME III 2007"}},
      {55, {'1', "ASME III 2010 (2011 Add.)"}},  {61, {'1', "ASME III 2013"}},
  };
  return m;
}

void expect_none(const DesignCode& d, int code) {
  EXPECT_EQ(d.Title1, "No design code") << code;
  if (!d.Missing.empty()) {
    EXPECT_TRUE(asme_codes().count(code)) << code;
  }
  EXPECT_EQ(d.Title2, "") << code;
  EXPECT_EQ(d.Program1, "") << code;
  EXPECT_EQ(d.Program2, "") << code;
}

TEST(DesignCode, EveryCodeNumberGivesItsCheckProgramAndTitle) {
  for (int code = -3; code <= 70; ++code) {
    for (int flags = 0; flags < 4; ++flags) {
      const bool c1 = (flags & 1) != 0, c23 = (flags & 2) != 0;
      DesignCode d(code, c1, c23);
      if (auto it = non_asme_codes().find(code); it != non_asme_codes().end()) {
        // The class flags do not matter outside ASME III.
        EXPECT_EQ(d.Program1, it->second.program) << code;
        EXPECT_EQ(d.Title1, it->second.title) << code;
        EXPECT_EQ(d.Program2, "") << code;
        EXPECT_EQ(d.Title2, "") << code;
      } else if (auto a = asme_codes().find(code); a != asme_codes().end()) {
        const std::string digit(1, a->second.first), title = a->second.second;
        if (c1) {
          EXPECT_EQ(d.Program1, "asmeone" + digit) << code;
          EXPECT_EQ(d.Title1, title + " Class 1") << code;
          EXPECT_EQ(d.Program2, c23 ? "asmetwo" + digit : "") << code;
          EXPECT_EQ(d.Title2, c23 ? title + " Class 2/3" : "") << code;
        } else if (c23) {
          EXPECT_EQ(d.Program1, "asmetwo" + digit) << code;
          EXPECT_EQ(d.Title1, title + " Class 2/3") << code;
          EXPECT_EQ(d.Program2, "") << code;
        } else {
          expect_none(d, code);
          EXPECT_NE(d.Missing.find("no Class 1 loadings"), std::string::npos) << code;
        }
      } else {
        expect_none(d, code);  // 0, 1, 4, 7, 8, 9, 11, 38 and numbers outside 1 to 66
      }
    }
  }
}

TEST(DesignCode, NamedCases) {
  DesignCode both(21, true, true);
  EXPECT_EQ(both.Program1, "asmeone1");
  EXPECT_EQ(both.Title1, "ASME III 1986 (1986 Add.) Class 1");
  EXPECT_EQ(both.Program2, "asmetwo1");
  EXPECT_EQ(both.Title2, "ASME III 1986 (1986 Add.) Class 2/3");
  DesignCode only23(5, false, true);
  EXPECT_EQ(only23.Program1, "asmetwo0");
  EXPECT_EQ(only23.Title1, "ASME III 1980 Class 2/3");
  EXPECT_EQ(only23.Program2, "");
  EXPECT_EQ(DesignCode(36, false, false).Title1, "B31.3 1993 ");
  for (int code : {0, 1, 7, 8, 9, 11, 38, 67, -1}) expect_none(DesignCode(code, true, true), code);
  // The classical code (CLAS) runs the classical check.
  EXPECT_EQ(DesignCode(4, false, false).Program1, "TALVC1");
  EXPECT_EQ(DesignCode(4, false, false).Title1, "Classical");
}

// The chain's table of code checks, which the run driver and the validator read, names programs
// that the build makes wherever it says they are the chain's, and the BS 806 1967 check, which
// the run driver names, as none of them.
TEST(CodeChecks, TheProgramsOfTheChainAreThoseTheBuildMakes) {
  namespace fs = std::filesystem;
  const std::string bin = std::string(TALV_BIN_DIR) + "/";
  int checked = 0;
  for (int row = -1; row <= 67; ++row) {
    const CODE_CHECKS::CHECK_T c = CODE_CHECKS::CHECK_OF(row);
    if (c.asme_edition != 0) {
      ASSERT_TRUE(c.in_chain) << row;
      EXPECT_TRUE(fs::exists(bin + "asmeone" + c.asme_edition)) << row;
      EXPECT_TRUE(fs::exists(bin + "asmetwo" + c.asme_edition)) << row;
    } else if (!c.program.empty()) {
      EXPECT_EQ(fs::exists(bin + std::string(c.program)), c.in_chain) << row << " " << c.program;
    } else {
      EXPECT_FALSE(c.in_chain) << row;
    }
    checked += c.in_chain ? 1 : 0;
  }
  // Every row but 1 (no design code), 2 (BS 806 1967), 7 and 8 (B31.3 1976, B31.1 1977), 9 (ASME
  // 1971), 11 (D110) and 38 (BS 8010).
  EXPECT_EQ(checked, 66 - 7);
  for (int row : {1, 2, 7, 8, 9, 11, 38}) EXPECT_FALSE(CODE_CHECKS::CHECKED(row)) << row;
}

}  // namespace
