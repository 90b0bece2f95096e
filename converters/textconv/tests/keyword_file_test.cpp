#include "textconv/keyword_file.hpp"

#include <gtest/gtest.h>

using namespace cnv;

TEST(KeywordTable, HoldsTheEditorsKeywordsInMatchingOrder) {
  const auto& t = KeywordTable();
  ASSERT_EQ(t.size(), 58u);
  EXPECT_EQ(t[0], "CALC");
  EXPECT_EQ(t[26], "DEFBEND");
  EXPECT_EQ(t[56], "SUPPORT");
  // A keyword that begins with another stands before it.
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t j = i + 1; j < t.size(); ++j)
      EXPECT_FALSE(t[j].substr(0, t[i].size()) == t[i] && t[j].size() > t[i].size())
          << t[j] << " would be read as " << t[i];
}

TEST(KeywordTable, MatchesByLeadingTextInTableOrder) {
  EXPECT_EQ(KeywordTable()[MatchKeyword("DCODES=SUS,,,1")], "DCODES");
  EXPECT_EQ(KeywordTable()[MatchKeyword("DCODE=1,2")], "DCODE");
  EXPECT_EQ(KeywordTable()[MatchKeyword("DCODE806_OCC=1")], "DCODE806_OCC");
  EXPECT_EQ(KeywordTable()[MatchKeyword("ENDLABEL=B")], "ENDLABEL");
  EXPECT_EQ(KeywordTable()[MatchKeyword("LABEL=B")], "LABEL");
  EXPECT_EQ(MatchKeyword("NOTHING=1"), -1);
}

TEST(NumberLayout, TwelveAndSevenDigitsShortestForm) {
  EXPECT_EQ(Real12(304.8), "304.8");
  EXPECT_EQ(Real12(1e-15), "1e-15");
  EXPECT_EQ(Real12(120), "120");
  EXPECT_EQ(Real12(1.0 / 3), "0.333333333333");
  EXPECT_EQ(Real7(1.0 / 3), "0.3333333");
  EXPECT_EQ(Real7(kUnset), "-0.3253818");
  EXPECT_EQ(Given12(kUnset), "");
  EXPECT_EQ(Given7(-0.325381818 * (1 + 1e-8)), "");
  EXPECT_EQ(Given7(2.5), "2.5");
}

TEST(NumberLayout, PositionsArePadded) {
  EXPECT_EQ(PadPositions("A", 2), "A,,");
  EXPECT_EQ(PadPositions("A,B,C,D", 2), "A,B,C,D");
  EXPECT_EQ(JoinValues({"A", "", "B"}), "A,,B");
}

TEST(Checker, PassesAWellFormedFile) {
  const std::string text =
      "DEFBEND=0\nCALC=JOB 1\nTITLE=A title, with a comma\n\nINPUTUNIT=PROJ_LENGTH,mm\n"
      "DYNAMICS=N,,,,,\nSPECIAL=S1,100,-0.3253818,0\n1,2,3,4,5,6,7\n,,,,,,\n 8.000000    ,9,10,11,12,13,14\n"
      "LOADCASE=SUS,\nAMBIENT=20\nLABEL=A,0,0,0\nLABEL=B,100,0,0\nCONSTRAINT=T,Y,,,,,,,,\nENDCONSTRAINT=\n"
      "LCDATA=SUS,,1,137.9,1,1,,,,,,\nSTARTLABEL=A\nPIPEDATA=USR1,SCH1\nENDLABEL=B\n"
      "SPECTRUM=EQ1,1,1,LIN,LIN\nSPECTRUM=0.1,0.2\nENDSPECTRUM=\n";
  EXPECT_TRUE(CheckKeywordFile(text).empty());
}

struct BadCase {
  const char* text;
  int line;
  const char* contains;
};

class CheckerRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(CheckerRefuses, NamesTheLine) {
  const auto issues = CheckKeywordFile(GetParam().text);
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].line, GetParam().line);
  EXPECT_NE(issues[0].text.find(GetParam().contains), std::string::npos) << issues[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckerRefuses,
    ::testing::Values(BadCase{"DEFBEND=0\nHELLO=1\n", 2, "no keyword"},
                      BadCase{"DEFBEND\n", 1, "without"},
                      BadCase{"SPECIAL=S1,1,2,3\n1,2,3,4,5,6,7\n1,2,3\n1,2,3,4,5,6,7\n", 3, "seven"},
                      BadCase{"SPECIAL=S1,1,2,3\n1,2,3,4,5,6,7\n", 1, "three matrix lines"},
                      BadCase{"SPECIAL=S1,1,2,3\n1,x,3,4,5,6,7\n,,,,,,\n,,,,,,\n", 2, "not a number"},
                      BadCase{"POINTWISE=A,2,LIN,LIN\n", 1, "refused"},
                      BadCase{"LABEL=A\n", 1, "coordinates"},
                      BadCase{"LABEL=A,0,0,0\nSTARTLABEL=B\n", 2, "names no label"},
                      BadCase{"PROJ=1,2\n", 1, "PROJ"},
                      BadCase{"LCDATA=OPE,,,,,,,,,,,\n", 1, "load case"},
                      BadCase{"LOADCASE=LONGNAME9,\n", 1, "8 characters"},
                      BadCase{"SPECTRUM=EQ1,EQ1,1,LIN,LIN\n", 1, "number"},
                      BadCase{"ENDCONSTRAINT=1\n", 1, "carries values"},
                      BadCase{"CONSTRAINT=T,Y\n", 1, "10 positions"},
                      BadCase{"STATICS=X\n", 1, "STATICS"},
                      BadCase{"VERTICAL=-Y\n", 1, "VERTICAL"},
                      BadCase{"OUTPUT=SI\n", 1, "OUTPUT"},
                      BadCase{"INPUTUNIT=LENGTH,mm\n", 1, "quantity"},
                      BadCase{"TITLE=1\nTITLE=2\nTITLE=3\nTITLE=4\nTITLE=5\nTITLE=6\n", 6, "five"}));
