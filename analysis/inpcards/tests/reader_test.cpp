// The reader on whole files: the sample job, remembered values, every section's cards, and the
// faults the reader itself reports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "inpcards/reader.hpp"

using namespace inpcards;

namespace {

std::string sample() {
  std::ifstream f(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The sample's header cards, to put in front of a section under test.
const char* kHeader =
    "1,T\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n";
const char* kGeometry =
    "3,1,A,B,0.0,0.0,0.0,1000.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02\n"
    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n";

ReadResult read(const std::string& text) { return read_input_text(text); }

std::string all_findings(const ReadResult& r) {
  std::string s;
  for (const auto& f : r.findings.list()) s += std::to_string(f.line) + ": " + f.text + "\n";
  return s;
}

bool has_error(const ReadResult& r, int line, const std::string& part) {
  for (const auto& f : r.findings.list())
    if (f.severity == Severity::Error && f.line == line && f.text.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ReadSample, HeaderSectionsAndCounts) {
  const ReadResult r = read(sample());
  EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
  EXPECT_EQ(r.findings.warnings(), 0) << all_findings(r);
  const Job& j = r.job;
  EXPECT_EQ(j.header.calc_id, "SAMPLE");
  EXPECT_EQ(j.header.comments[2], "Carbon steel, 10 bar, 200 deg.C operating, ASME B31.3");
  EXPECT_TRUE(j.header.statics);
  EXPECT_EQ(j.header.code, "31.3");
  EXPECT_EQ(j.header.edition, "2018");
  EXPECT_EQ(j.header.iterations, 20);
  EXPECT_FALSE(j.header.dyn.on);
  EXPECT_DOUBLE_EQ(j.header.poisson, 0.3);
  ASSERT_EQ(j.header.weight.size(), 1u);
  EXPECT_EQ(j.header.weight[0].text, "-Y");
  EXPECT_EQ(j.branches.size(), 6u);
  EXPECT_EQ(j.loadcases, (std::vector<std::string>{"SUS", "OPE", "EXP"}));
  EXPECT_EQ(j.movements.size(), 1u);
  EXPECT_EQ(j.forces.size(), 1u);
  EXPECT_EQ(j.constraints.size(), 4u);
  EXPECT_EQ(j.code.b31.size(), 2u);
  EXPECT_TRUE(j.closed);
}

TEST(ReadSample, BlankFieldsTakeTheRememberedValues) {
  const Job j = read(sample()).job;
  // Branch 2's projections write no section: the 6 inch pipe of branch 1 stays in force.
  const Projection& p = j.branches[1].pieces[0];
  EXPECT_DOUBLE_EQ(p.od, 168.3);
  EXPECT_DOUBLE_EQ(p.thick, 7.11);
  EXPECT_DOUBLE_EQ(p.corroded, 5.221);
  EXPECT_DOUBLE_EQ(p.mass, 28.2025);
  EXPECT_DOUBLE_EQ(p.bend_radius, 229);
  EXPECT_EQ(j.branches[1].pieces[1].code, "T3");
  EXPECT_DOUBLE_EQ(j.branches[5].pieces[0].od, 114.3);
  // Branch 5 has no load case card: every case has branch 1's values.
  const Branch& b5 = j.branches[4];
  ASSERT_EQ(b5.cases->size(), 3u);
  EXPECT_EQ((*b5.cases)[1].name, "OPE");
  EXPECT_EQ((*b5.cases)[1].line, 0);
  EXPECT_DOUBLE_EQ((*b5.cases)[1].v[kExpansion], 2.214);
  EXPECT_DOUBLE_EQ((*b5.cases)[1].v[kRatio], 1.0627);
  EXPECT_DOUBLE_EQ((*b5.cases)[2].v[kWeightFactor], 0.0);
  EXPECT_EQ((*b5.case_units)[2], "BAR");
  EXPECT_EQ((*b5.proj_units)[0], "MM");
  // Co-ordinates only where the card gives them.
  EXPECT_DOUBLE_EQ(j.branches[4].g2[0], 10000.0);
  EXPECT_FALSE(is_given(j.branches[3].g1[0]));
}

TEST(ReadProjections, RigidMassesHaveNoMemoryAndLeaveThePipesAlone) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "4,100.0,0.0,0.0,,,,,,25.5\n4,200.0,0.0,0.0,R,,,,,12,3\n4,300.0,0.0,0.0,R\n4,400.0,0.0,0.0\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  const auto& ps = r.job.branches[0].pieces;
  ASSERT_EQ(ps.size(), 5u);
  EXPECT_DOUBLE_EQ(ps[1].mass, 25.5);
  EXPECT_DOUBLE_EQ(ps[2].mass, 12);
  EXPECT_DOUBLE_EQ(ps[2].contents, 3);
  EXPECT_FALSE(is_given(ps[3].mass));   // a rigid without mass has none
  EXPECT_DOUBLE_EQ(ps[4].mass, 25.5);   // the pipe's mass is still the one remembered
  EXPECT_DOUBLE_EQ(ps[4].od, 114.3);
}

TEST(ReadLoadcases, ColdPullIsNotCarriedToTheNextBranch) {
  const ReadResult r = read(std::string(kHeader) +
                            "3,1,A,B,0.0,0.0,0.0,1000.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,1000.0,0.0,0.0,,,114.3,6.02\n"
                            "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1,1.5,,-2\n6,1\n5,SUS,0\n"
                            "3,2,B,C\n4,0.0,1000.0,0.0\n5,OPE,0,10,0.2,0.1379,1,1\n*\n");
  // OPE is first given on branch 2: branch 1 has no data for it.
  EXPECT_TRUE(has_error(r, 12, "NO DATA FOR LOAD CASE \"OPE\" ON BRANCH 1")) << all_findings(r);
  EXPECT_TRUE(has_error(r, 18, "SECOND CARD FOR LOAD CASE \"SUS\"")) << all_findings(r);
  const auto& b1 = r.job.branches[0];
  EXPECT_DOUBLE_EQ((*b1.cases)[0].v[kColdX], 1.5);
  EXPECT_DOUBLE_EQ((*b1.cases)[0].v[kColdZ], -2);
  EXPECT_EQ(b1.cold_pull, 1);
  const auto& b2 = r.job.branches[1];
  EXPECT_DOUBLE_EQ((*b2.cases)[0].v[kModulus], 0.2);
  EXPECT_FALSE(is_given((*b2.cases)[0].v[kColdX]));
}

// Each card is read in the units of the units card in force where it stands, and a value
// remembered for a blank field keeps the value it was read as: the branch's values are held in
// the model file's units, those of the first units card of the kind. Hand values: 1.0 N/mm2 is
// 10 bar, 0.75 m is 750 mm, 10 bar stays 10 bar whatever unit a later card reads pressures in.
TEST(ReadUnits, EachCardInTheUnitsWhereItStandsARememberedValueAsItWasRead) {
  const std::string head = std::string(kHeader) + "3,1,A,B,0.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
                                                  "4,500.0,0.0,0.0,,,114.3,6.02\n";
  const std::string later_mm = "5,UNITS,MM,M,N,MM,N,MM,N,MM,MM\n";
  // Between two load case cards of a branch; then a branch that takes the remembered values.
  ReadResult r = read(head + "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n" + later_mm +
                      "5,OPE,2.214,1.0,0.19,0.132,1,1,5\n3,2,B,C\n4,0.0,0.0,500.0\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  for (const Branch& b : r.job.branches) {
    EXPECT_EQ((*b.case_units)[2], "BAR");
    EXPECT_EQ((*b.case_units)[3], "");
    EXPECT_DOUBLE_EQ((*b.cases)[0].v[kPressure], 10.0);
    EXPECT_DOUBLE_EQ((*b.cases)[1].v[kPressure], 10.0);
    EXPECT_DOUBLE_EQ((*b.cases)[1].v[kModulus], 0.19);   // N/mm2 in both cards
  }
  EXPECT_DOUBLE_EQ((*r.job.branches[0].cases)[1].v[kColdX], 5.0);
  // A units card on a later branch: the values remembered from the cards before it keep theirs.
  r = read(head + "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n5,OPE,0,10,0.2,0.1379,1,1\n"
                  "3,2,B,C\n4,0.0,0.0,500.0\n" + later_mm + "5,OPE,,1.0\n3,3,C,D\n4,0.0,500.0,0.0\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  for (std::size_t b = 1; b < 3; ++b) {
    EXPECT_DOUBLE_EQ((*r.job.branches[b].cases)[0].v[kPressure], 10.0);
    EXPECT_DOUBLE_EQ((*r.job.branches[b].cases)[1].v[kPressure], 10.0);
    EXPECT_DOUBLE_EQ((*r.job.branches[b].cases)[1].v[kAllowable], 0.1379);
  }
  // A "4,UNITS" card inside a branch; the remembered diameter stays 114.3 mm.
  r = read(head + "4,UNITS,M\n4,0.0,-0.75,0.0\n5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  const auto& ps = r.job.branches[0].pieces;
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_DOUBLE_EQ(ps[1].v[1], -750.0);
  EXPECT_DOUBLE_EQ(ps[1].od, 114.3);
  EXPECT_EQ((*r.job.branches[0].proj_units)[0], "MM");
  // Inches after millimetres: a diameter of 4.5 in is 114.3 mm, a mass of 1 lb/ft is
  // 0.45359237 / 0.3048 = 1.48816 kg/m.
  r = read(head + "4,UNITS,IN,IN,IN,IN,LB,FT\n4,100.0,0.0,0.0,,,4.5,0.237,,1\n5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
                  "5,SUS,0,10,0.2,0.1379,1,1\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  EXPECT_NEAR(r.job.branches[0].pieces[1].od, 114.3, 1e-12);
  EXPECT_NEAR(r.job.branches[0].pieces[1].mass, 0.45359237 / 0.3048, 1e-9);
}

// Bar is a pressure of its own: its empty length holds whatever the card before gave, and a
// length written beside it is named with its field. A quantity's first unit may not come inside
// a branch whose cards were read without one.
TEST(ReadUnits, BarHoldsAfterAPairAndAFaultNamesItsField) {
  const std::string head = std::string(kHeader) + "3,1,A,B,0.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
                                                  "4,500.0,0.0,0.0,,,114.3,6.02\n";
  ReadResult r = read(head + "5,UNITS,MM,M,N,MM,N,MM,N,MM,MM\n5,SUS,0,1.0,0.2,0.1379,1,1\n3,2,B,C\n"
                             "4,0.0,0.0,500.0\n5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,,10\n*\n");
  EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
  EXPECT_DOUBLE_EQ((*r.job.branches[1].cases)[0].v[kPressure], 1.0);   // 10 bar in the model's N/mm2
  r = read(head + "5,UNITS,MM,M,BAR,MM,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n*\n");
  EXPECT_TRUE(has_error(r, 15, "PRESSURE UNIT \"BAR\" (FIELD 4) TAKES NO LENGTH: FIELD 5 MUST BE EMPTY, NOT \"MM\""))
      << all_findings(r);
  r = read(head + "5,UNITS,MM,M,N,,N,MM,N,MM,MM\n5,SUS,0,10,0.2,0.1379,1,1\n*\n");
  EXPECT_TRUE(has_error(r, 15, "PRESSURE UNIT \"N\" (FIELD 4) NEEDS A LENGTH IN FIELD 5")) << all_findings(r);
  r = read(head + "5,UNITS,MM,M,BAR,,N,MM,N,FURLONG,MM\n5,SUS,0,10,0.2,0.1379,1,1\n*\n");
  EXPECT_TRUE(has_error(r, 15, "ALLOWABLE STRESS LENGTH UNIT \"FURLONG\" (FIELD 9) IS NOT KNOWN")) << all_findings(r);
  // The pieces' masses get their first unit after the branch's first piece.
  r = read(std::string(kHeader) + "3,1,A,B,0.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM\n4,500.0,0.0,0.0,,,114.3,6.02\n"
                                  "4,UNITS,,,,,KG,M\n4,500.0,0.0,0.0,,,,,,20\n*\n");
  EXPECT_TRUE(has_error(r, 15, "THE FIRST MASS PER LENGTH UNIT COMES INSIDE BRANCH 1")) << all_findings(r);
}

TEST(ReadCards, FaultsOfTheCardsThemselves) {
  struct Case {
    std::string tail;   // after the header and geometry (first line 17)
    int line;
    std::string text;
  } cases[] = {
      {"Z,1\n*\n", 17, "UNKNOWN CARD KEY \"Z\""},
      {"4,1.0,0.0,0.0,,,,,,,,,,,,,,,,,,,,,\n*\n", 17, "AT MOST 21 ARE ALLOWED"},
      {"4,*****,0.0,0.0\n*\n", 17, "FIELD 1 (\"*****\") IS NOT A NUMBER"},
      {"4,0.0,1000.0,0.0,,-229\n*\n", 17, "BEND RADIUS \"-229\" (FIELD 5) IS NEGATIVE (BLANK OR 0: NO BEND)"},
      {"4,-1E+06,0.0,0.0\n*\n", 17, "FIELD 1 (\"-1E+06\") HOLDS THE UNDEFINED VALUE -999999"},
      {"4,10.0,-999999,0.0\n*\n", 17, "FIELD 2 (\"-999999\") HOLDS THE UNDEFINED VALUE -999999"},
      {"4,10.0,0.0,-0.325381818\n*\n", 17, "FIELD 3 (\"-0.325381818\") HOLDS THE UNDEFINED VALUE -0.325381818"},
      {"9,UNITS,MM,N,MM\n8,UNITS,N,N,M\n*\n", 18, "OUT OF SECTION ORDER"},
      {"7,A,SUS,1\n*\n", 17, "BEFORE ITS \"7,UNITS\" CARD"},
      {"9,UNITS,MM,N,MM\n9,,,,,,,SUS,1\n*\n", 18, "CONTINUATION CARD WITHOUT A CONSTRAINT"},
      {"9,UNITS,MM,N,MM\n9,A,Q,X\n*\n", 18, "CONSTRAINT TYPE \"Q\" IS NOT KNOWN"},
      {"9,UNITS,MM,N,MM\n9,A,T,,0,0,0\n*\n", 18, "DIRECTION RATIOS ARE ALL ZERO"},
      {"9,UNITS,MM,N,MM\n9,A,T,XY\n*\n", 18, "DIRECTION \"XY\" (FIELD 3) IS NONE OF X, Y, Z, -X, -Y, -Z"},
      {"9,UNITS,FURLONG,N,MM\n*\n", 17, "FLEXIBILITY LENGTH UNIT \"FURLONG\" (FIELD 2) IS NOT KNOWN"},
      {"9,UNITS,MM,N\n*\n", 17, "SUPPORT DISPLACEMENT UNIT MISSING (FIELD 4)"},
      {"8,UNITS,N,NM,M\n*\n", 17, "MOMENT FORCE UNIT \"NM\" (FIELD 3) IS NOT KNOWN"},
      // Each pair of a "4,UNITS" card by its own name: fields 6, 7 the pipe's mass, 8, 9 its
      // contents', 10, 11 its rotary inertia, each per length.
      {"4,UNITS,MM,MM,MM,MM,KG,M,X,M\n*\n", 17, "CONTENTS MASS PER LENGTH FORCE UNIT \"X\" (FIELD 8) IS NOT KNOWN"},
      {"4,UNITS,MM,MM,MM,MM,KG,FURLONG,KG,M\n*\n", 17, "MASS PER LENGTH LENGTH UNIT \"FURLONG\" (FIELD 7) IS NOT KNOWN"},
      {"4,UNITS,MM,MM,MM,MM,KG,M,KG,M,X,M\n*\n", 17, "ROTARY INERTIA PER LENGTH FORCE UNIT \"X\" (FIELD 10) IS NOT KNOWN"},
      {"3,2,B,LABEL9CHARS\n*\n", 17, "IS LONGER THAN 8 CHARACTERS"},
      {"3,3,B\n*\n", 17, "END LABEL MISSING"},
      {"3,3,B,C,1.0,2.0\n*\n", 17, "START CO-ORDINATES INCOMPLETE"},
      {"6,0\n*\n", 17, "COLD PULL POSITION"},
      {"", 17, "WITHOUT ITS CLOSING \"*\" CARD"},
      {"C,1,1,G,3,LIN,LIN\nC,0.1,1\nD,1,2\n*\n", 19, "MISSES 2 OF ITS POINTS"},
      // A spectrum case's kind misspelt is read as its direction: no axis, refused (not a case
      // without a direction); a case without an axis needs its three ratios, not all zero.
      {"B,NEWMAK,X,,,,0.3,1.5,5\n*\n", 17,
       "SPECTRUM CASE KIND (USER, NEWMARK, HOUSNER) OR DIRECTION \"NEWMAK\" (FIELD 1) IS NONE OF X, Y, Z, -X, -Y, -Z"},
      {"B,HOUSNER,XY,,,,0.3\n*\n", 17, "SPECTRUM CASE DIRECTION \"XY\" (FIELD 2) IS NONE OF X, Y, Z, -X, -Y, -Z"},
      {"B,NEWMARK,,1,0,,0.3\n*\n", 17, "SPECTRUM CASE DIRECTION MISSING: NEITHER AN AXIS NOR THREE DIRECTION RATIOS"},
      {"B,NEWMARK,,0,0,0,0.3\n*\n", 17, "SPECTRUM CASE DIRECTION RATIOS ARE ALL ZERO"},
      {"B,NEWMARK,+y,,,,0.3\nB,,0.6,0,0.8,0.3\n*\n", 17, ""},
      {"E,B,1,T,0,1,W\nF,UNITS,N,N,M\nF,1,SIN,100,5,0\n*\n", 17, "TIME HISTORY LOAD DIRECTION \"W\" (FIELD 6) IS NONE OF X"},
      {"E,B,1,T,0,1\nF,UNITS,N,N,M\nF,1,SIN,100,5,0\n*\n", 17, "TIME HISTORY LOAD DIRECTION MISSING"},
      // A combination's dynamic case below 0 is no case: refused, not taken as none.
      {"S,SUS,,,1,1,-2\n*\n", 17, "DYNAMIC CASE NUMBER \"-2\" (FIELD 6) IS NEGATIVE (0 OR BLANK: NONE)"},
      {"O,SUS,,,1,-1\n*\n", 17, "DYNAMIC CASE NUMBER \"-1\" (FIELD 5) IS NEGATIVE"},
      {"R,SUS,,,-3\n*\n", 17, "DYNAMIC CASE NUMBER \"-3\" (FIELD 4) IS NEGATIVE"},
      {"U,1,S,SUS,D,-1\n*\n", 17, "DYNAMIC CASE NUMBER \"-1\" (FIELD 5) IS NEGATIVE"},
      {"N,S,SUS,D,-4\n*\n", 17, "DYNAMIC CASE NUMBER \"-4\" (FIELD 4) IS NEGATIVE"},
      {"S,SUS,,,1,1,0\nS,,OPE,,1,1,2\n*\n", 17, ""},
      {"Q,3000000000,A,W,SUS\n*\n", 17, "FIELD 1 (\"3000000000\") HAS MORE THAN THE NINE DIGITS A WHOLE NUMBER FIELD HOLDS"},
      {"S,SUS\nM,Y,SUS\n*\n", 17, ""},   // S and M cards read; the code check is the caller's
  };
  for (const Case& c : cases) {
    const ReadResult r = read(std::string(kHeader) + kGeometry + c.tail);
    if (c.text.empty()) {
      EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
      continue;
    }
    EXPECT_TRUE(has_error(r, c.line, c.text)) << c.tail << "\n" << all_findings(r);
  }
}

// A switch written as another word than Y or N ("YES", "X") is refused naming its card's field,
// not taken as off; a blank one is off, either case is taken. So is a negative count of the
// dynamics card, not taken as blank.
TEST(ReadCards, SwitchesTakeYOrNOrBlankAndRefuseOtherWords) {
  struct Case {
    std::string options, dynamics, tail;
    std::string text;   // the error, on line 7 (options), 8 (dynamics) or 17 (the U card); empty: none
    int line;
  } cases[] = {
      {"1,Y,31.3,2018,YES,Y,N", "1,N", "", "SELF WEIGHT OPTION (FIELD 4) \"YES\" IS NEITHER Y NOR N", 7},
      {"1,Y,31.3,2018,Y,X,N", "1,N", "", "SECOND LOAD OPTION (FIELD 5) \"X\" IS NEITHER Y NOR N", 7},
      {"1,Y,31.3,2018,Y,Y,NO", "1,N", "", "HANGER SELECTION OPTION (FIELD 6) \"NO\" IS NEITHER Y NOR N", 7},
      {"1,Y,31.3,2018,Y,Y,N", "1,Y,,,YES", "", "MULTIPLE SPECTRA OPTION (FIELD 4) \"YES\"", 8},
      {"1,Y,31.3,2018,Y,Y,N", "1,Y,,,,,1", "", "TIME HISTORY OPTION (FIELD 6) \"1\"", 8},
      {"1,Y,31.3,2018,Y,Y,N", "1,Y,,,,,,,,,,T", "", "SUMMARY OUTPUT OPTION (FIELD 11) \"T\"", 8},
      {"1,Y,13480,2012,Y,Y,N", "1,N", "U,1,S,SUS,I,Y\n", "ITEM I \"Y\" (FIELD 5) IS NEITHER 1 NOR 0", 17},
      {"1,Y,31.3,2018,Y,Y,N", "1,Y,-5", "", "NUMBER OF MASTERS \"-5\" (FIELD 2) IS NEGATIVE", 8},
      {"1,Y,31.3,2018,Y,Y,N", "1,Y,10,-3", "", "FREQUENCY LIMIT \"-3\" (FIELD 3) IS NEGATIVE", 8},
      {"1,Y,31.3,2018,y,n,", "1,y,,,y,,n,,,,,", "", "", 0},
      {"1,Y,13480,2012,Y,Y,N", "1,N", "U,1,S,SUS,I,0\n", "", 0},
  };
  for (const Case& c : cases) {
    const std::string text = "1,T\n1\n1\n1\n1\n1\n" + c.options + "\n" + c.dynamics + "\n1,NM,0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n" +
                             kGeometry + c.tail + "*\n";
    const ReadResult r = read(text);
    if (c.text.empty()) {
      EXPECT_EQ(r.findings.errors(), 0) << c.options << " " << c.dynamics << "\n" << all_findings(r);
      continue;
    }
    EXPECT_TRUE(has_error(r, c.line, c.text)) << c.options << " " << c.dynamics << "\n" << all_findings(r);
  }
  // The blank and lower-case switches as read: self weight on, second load off.
  const Job j = read(std::string("1,T\n1\n1\n1\n1\n1\n1,Y,31.3,2018,y,n\n1,N\n1,NM,0.300\n1,WEIGHT,,-Y\n") + kGeometry + "*\n").job;
  EXPECT_TRUE(j.header.self_weight);
  EXPECT_FALSE(j.header.second_load);
  EXPECT_FALSE(j.header.hanger);
}

// A weight card's components beside its axis are not used: ones that point another way are
// named with a warning; ones along the axis (any length) pass without.
TEST(ReadCards, WeightComponentsBesideTheAxisThatPointElsewhereAreNamed) {
  auto warnings = [](const std::string& weight) {
    const ReadResult r = read("1,T\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N\n1,N\n1,NM,0.300\n" + weight + "\n" + kGeometry + "*\n");
    EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
    return all_findings(r);
  };
  EXPECT_EQ(warnings("1,WEIGHT,,-Y,0,1,0"),
            "10: DIRECTION \"-Y\" (FIELD 3) AND ITS COMPONENTS \"0\",\"1\",\"0\" POINT DIFFERENT WAYS: THE AXIS IS TAKEN\n");
  EXPECT_NE(warnings("1,WEIGHT,,Z,1,0,0").find("POINT DIFFERENT WAYS"), std::string::npos);
  EXPECT_EQ(warnings("1,WEIGHT,,-Y,0,-9.81,0"), "");
  EXPECT_EQ(warnings("1,WEIGHT,,+x,2,0,0"), "");
  EXPECT_EQ(warnings("1,WEIGHT,,-Y"), "");
}

// Line ends of LF and CR LF read alike; a file whose lines end with CR alone is one line, refused
// on it with the reason, not read as one card of many fields.
TEST(ReadCards, LinesEndingWithACarriageReturnAloneAreNamed) {
  std::string lf = std::string(kHeader) + kGeometry + "*\n", crlf, cr;
  for (char ch : lf) {
    crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    cr += ch == '\n' ? '\r' : ch;
  }
  EXPECT_EQ(read(crlf).findings.errors(), 0) << all_findings(read(crlf));
  EXPECT_EQ(read(crlf).job.branches.size(), 1u);
  EXPECT_TRUE(has_error(read(cr), 1, "THE LINE HOLDS A CARRIAGE RETURN (CR) INSIDE IT: THE FILE'S LINES END WITH CR ALONE"))
      << all_findings(read(cr));
}

TEST(ReadCards, CardsAfterTheClosingLineAreIgnoredWithAWarning) {
  const ReadResult r = read(std::string(kHeader) + kGeometry + "*\n3,9,X,Y\n");
  EXPECT_EQ(r.findings.errors(), 0);
  EXPECT_EQ(r.findings.warnings(), 1);
  EXPECT_EQ(r.job.branches.size(), 1u);
}

TEST(ReadCards, TooFewHeaderCards) {
  const ReadResult r = read("1,T\n1,Y,31.3,2018\n*\n");
  EXPECT_TRUE(has_error(r, 4, "SIX TITLES")) << all_findings(r);
}

TEST(ReadSpecials, RowsFillTheUpperTriangle) {
  const ReadResult r = read(std::string(kHeader) +
                            "2,UNITS,MM,N\n2,1,2\n2,2,,0.5\n2,3\n2,4,,,7\n2,5\n2,6\n2,7,1,1,1,0,0,0,1,0,0,0,1,-\n" +
                            "2,1,9\n2,2\n" + kGeometry + "*\n");
  ASSERT_EQ(r.job.specials.size(), 1u);
  const SpecialGroup& g = r.job.specials[0];
  EXPECT_DOUBLE_EQ(g.terms[0], 2);       // (1,1)
  EXPECT_DOUBLE_EQ(g.terms[7], 0.5);     // (2,3): row 1 holds 6, row 2 starts at 6
  EXPECT_DOUBLE_EQ(g.terms[17], 7);      // (4,6): 6 + 5 + 4 = 15, then two on
  EXPECT_FALSE(is_given(g.terms[6]));
  EXPECT_EQ(g.branch, 1);
  EXPECT_EQ(g.position, 1);
  EXPECT_EQ(g.sense, '-');
  EXPECT_EQ(g.flex_length, "MM");
  // The second group stops after row 2.
  EXPECT_TRUE(has_error(r, 22, "HAS NO \"2,7\" CARD")) << all_findings(r);
}

TEST(ReadConstraints, CardsOfOneSupportMakeOneConstraint) {
  const Job j = read(sample()).job;
  ASSERT_EQ(j.constraints.size(), 4u);
  const Constraint& spring = j.constraints[2];
  EXPECT_EQ(spring.label, "S40");
  EXPECT_EQ(spring.type, "T");
  EXPECT_EQ(spring.direction, "Y");
  ASSERT_EQ(spring.cases.size(), 3u);
  EXPECT_EQ(spring.cases[1].loadcase, "OPE");
  EXPECT_DOUBLE_EQ(spring.cases[1].defl, 40);
  EXPECT_FALSE(is_given(spring.cases[2].defl));
  const Constraint& stop = j.constraints[3];
  EXPECT_EQ(stop.type, "L");
  EXPECT_EQ(stop.cases[0].loadcase, "");
  EXPECT_DOUBLE_EQ(stop.cases[0].third, -3);
  // An anchor inside the model: the label on the first card only.
  const ReadResult r = read(std::string(kHeader) + kGeometry + "9,UNITS,MM,N,MM\n9,B,T,X\n9,,T,Y\n9,,R,Z,,,,SUS,,0.5\n9,,,,,,,OPE,,1\n*\n");
  ASSERT_EQ(r.job.constraints.size(), 3u);
  EXPECT_EQ(r.job.constraints[2].label, "B");
  EXPECT_EQ(r.job.constraints[2].type, "R");
  EXPECT_EQ(r.job.constraints[2].cases.size(), 2u);
}

TEST(ReadDynamics, SpectraFunctionsAndRafts) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "B,USER,X,1,0,0,,,5,4\nB,NEWMARK,Y,,,,0.3,1.5,5\nC,4,1,MM,2,LOG,LIN\nC,0.1,100\nC,1,200\nD,1,2\n"
                            "B10,1,1,0,0,0,1,0\nB11,A,B\nB2,UNITS,MM\nB2,1,1,4,1.0,0.5,,,,,,\nC0,4,1,MM,LIN,LIN\nC1,0.1,1,0.2,2\n"
                            "E,B,1,T,0,1,X,1,0,0\nF,UNITS,N,N,M\nF,1,SIN,100,5,0,COS,50,10,0\nG,UNITS,N,N,M\nG,2,2\nG,0,0\nG,1,10\n"
                            "H,2,LOG,LIN\nH,1,0.05\nH,10,0.02\n*\n");
  EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
  const Dynamics& d = r.job.dynamics;
  ASSERT_EQ(d.cases.size(), 2u);
  EXPECT_EQ(d.cases[0].spectrum, 4);
  EXPECT_EQ(d.cases[1].kind, "NEWMARK");
  EXPECT_DOUBLE_EQ(d.cases[1].acceleration, 0.3);
  ASSERT_EQ(d.spectra.size(), 2u);
  EXPECT_EQ(d.spectra[0].points.size(), 2u);
  EXPECT_TRUE(d.spectra[0].log1);
  EXPECT_EQ(d.spectra[1].points.size(), 2u);
  EXPECT_EQ(d.rafts[0].labels, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(d.earthquakes[0].spectra[0], 4);
  ASSERT_EQ(d.trig.size(), 1u);
  EXPECT_EQ(d.trig[0].terms.size(), 2u);
  EXPECT_FALSE(d.trig[0].terms[1].sine);
  EXPECT_EQ(d.pointwise[0].points.size(), 2u);
  EXPECT_EQ(d.damping.kind, 2);
  EXPECT_EQ(d.damping.points.size(), 2u);
}

TEST(ReadCodeCards, EveryFamily) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "S,SUS,,,1,1,,0.75,\nU,0.8,S,SUS,O,SUS,K,1.2,D,3,K,1.5,I,1\nQ,100,B,W,SUS,Z,,D,2\nR,SUS,,,,C,\n"
                            "M,Y,SUS,SUS\nM,A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,$\nA11,A12,\nM,H1\nN,S,SUS,F,1.2,D,3,O,SUS,\n*\n");
  EXPECT_EQ(r.findings.errors(), 0) << all_findings(r);
  const CodeData& c = r.job.code;
  EXPECT_DOUBLE_EQ(c.b31[0].sifmul, 0.75);
  ASSERT_EQ(c.en13480[0].items.size(), 3u);
  EXPECT_DOUBLE_EQ(c.en13480[0].items[1].k, 1.2);
  EXPECT_EQ(c.en13480[0].items[2].dynamic, 3);
  EXPECT_TRUE(c.en13480[0].full_sifs);
  ASSERT_EQ(c.class1[0].loadsets.size(), 3u);
  EXPECT_EQ(c.class1[0].loadsets[1].first, 'Z');
  EXPECT_EQ(c.class1[0].level, 'B');
  EXPECT_EQ(c.class23[0].level, 'C');
  EXPECT_TRUE(c.bs806.sectionalised);
  EXPECT_EQ(c.bs806.stress_ranges.size(), 12u);
  EXPECT_EQ(c.bs806.stress_ranges.back(), "A12");
  EXPECT_EQ(c.bs806.hot_stresses, (std::vector<std::string>{"H1"}));
  ASSERT_EQ(c.bs806.occasional.size(), 1u);
  EXPECT_EQ(c.bs806.occasional[0].dynamic, (std::vector<int>{3}));
  EXPECT_EQ(c.bs806.occasional[0].loads, (std::vector<std::string>{"SUS"}));
}

TEST(ReadLines, EveryLineAsReadWithoutItsEnd) {
  // As std::getline splits: a last line without its end counts, an end at the end of the file
  // opens no further line; a carriage return before the line feed is not part of the line.
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"*", {"*"}},
      {"1,A\r\n\n1,B", {"1,A", "", "1,B"}},
      {"1,A\n1,B\n", {"1,A", "1,B"}},
      {"1,A\r", {"1,A"}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    const ReadResult r = read(c.text);
    ASSERT_EQ(r.lines(), c.lines.size()) << c.text;
    EXPECT_EQ(r.job.lines, static_cast<int>(c.lines.size()));
    for (std::size_t n = 1; n <= c.lines.size(); ++n) EXPECT_EQ(r.line(n), c.lines[n - 1]) << c.text << " line " << n;
    EXPECT_EQ(r.line(0), "");
    EXPECT_EQ(r.line(c.lines.size() + 1), "");
  }
  // From a stream, from where it stands.
  std::istringstream s("skipped\n1,T\n*\n");
  std::string first;
  std::getline(s, first);
  const ReadResult r = read_input(s);
  ASSERT_EQ(r.lines(), 2u);
  EXPECT_EQ(r.line(1), "1,T");
}

TEST(ReadLoadcases, BranchesWithoutCardsOfTheirOwnShareTheValuesInForce) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "3,2,B,C\n4,0.0,1000.0,0.0\n3,3,C,D\n4,0.0,1000.0,0.0\n"
                            "3,4,D,E\n4,0.0,1000.0,0.0\n5,SUS,0,10,0.3\n3,5,E,F\n4,0.0,1000.0,0.0\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  const auto& b = r.job.branches;
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[1].cases, b[2].cases);           // the same list
  EXPECT_NE(b[0].cases, b[1].cases);           // branch 1's own card has its line
  EXPECT_EQ((*b[0].cases)[0].line, 16);
  EXPECT_EQ((*b[1].cases)[0].line, 0);
  EXPECT_DOUBLE_EQ((*b[2].cases)[0].v[kModulus], 0.2);
  EXPECT_DOUBLE_EQ((*b[3].cases)[0].v[kModulus], 0.3);   // its own card
  EXPECT_NE(b[3].cases, b[4].cases);
  EXPECT_DOUBLE_EQ((*b[4].cases)[0].v[kModulus], 0.3);   // remembered from branch 4
  EXPECT_EQ((*b[4].cases)[0].line, 0);
  // One unit set for all five branches: no units card came between them.
  for (const auto& x : b) {
    EXPECT_EQ(x.proj_units, b[0].proj_units);
    EXPECT_EQ(x.case_units, b[0].case_units);
  }
}

TEST(ReadProjections, FieldsTwelveToTwentyOneAreKeptForTheCardsThatWriteThem) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "4,100.0,0.0,0.0\n4,100.0,0.0,0.0,T3,,,,,,,,1.5,,2.25\n4,100.0,0.0,0.0\n*\n");
  ASSERT_EQ(r.findings.errors(), 0) << all_findings(r);
  const auto& ps = r.job.branches[0].pieces;
  ASSERT_EQ(ps.size(), 4u);
  const auto& sifs = r.job.sifs;
  ASSERT_EQ(sifs.size(), 2u);
  for (double v : sifs[0]) EXPECT_FALSE(is_given(v));
  EXPECT_EQ(ps[0].sif, 0u);
  EXPECT_EQ(ps[1].sif, 0u);
  EXPECT_EQ(ps[3].sif, 0u);
  ASSERT_EQ(ps[2].sif, 1u);
  EXPECT_DOUBLE_EQ(sifs[1][0], 1.5);
  EXPECT_FALSE(is_given(sifs[1][1]));
  EXPECT_DOUBLE_EQ(sifs[1][2], 2.25);
}

// Each card of the sections 7, 8 and 9 keeps the units card in force where it stands; a blank
// token keeps the one of the units card before it.
TEST(ReadUnits, RepeatedUnitsCardsHoldUntilTheNextOfTheirKind) {
  const ReadResult r = read(std::string(kHeader) + kGeometry +
                            "7,UNITS,MM\n7,B,SUS,1\n7,UNITS,CM\n7,B,SUS,2\n"
                            "8,UNITS,N,N,M\n8,B,SUS,1\n"
                            "9,UNITS,IN,LB,IN\n9,A,T,Y,,,,SUS,0.5,0.25\n9,,,,,,,SUS2\n"
                            "9,UNITS,FT,KIP\n9,B,L,Y,,,,,0,1,-1\n9,,,,,,,SUS3\n*\n");
  const Job& j = r.job;
  ASSERT_EQ(j.movement_units.size(), 2u);
  EXPECT_EQ(j.movements[0].units, 0);
  EXPECT_EQ(j.movements[1].units, 1);
  EXPECT_EQ(j.movement_units[1].t[0], "CM");
  EXPECT_EQ(j.forces[0].units, 0);
  ASSERT_EQ(j.constraint_units.size(), 2u);
  EXPECT_EQ(j.constraint_units[1].t, (std::array<std::string, 3>{"FT", "KIP", "IN"}));
  ASSERT_EQ(j.constraints.size(), 2u);
  EXPECT_EQ(j.constraints[0].cases[0].units, 0);
  EXPECT_EQ(j.constraints[0].cases[1].units, 0);
  EXPECT_EQ(j.constraints[1].cases[0].units, 1);
  EXPECT_EQ(j.constraints[1].cases[1].units, 1);
  EXPECT_EQ(j.closing_line, static_cast<int>(r.lines()));
}

// What the converter takes as the same card the reader takes as the same: blanks and tabs around
// fields, keys and words in either case; a blank inside a field is the field's.
TEST(ReadCards, TabsCaseAndBlanksAsTheyStand) {
  const ReadResult a = read(std::string(kHeader) + kGeometry + "9,UNITS,MM,N,MM\n9,B,T,Y\n*\n");
  const ReadResult b = read(std::string(kHeader) + kGeometry + "9,units,mm,n,mm\n9,\tB\t, t ,\ty\n*\n");
  ASSERT_EQ(b.findings.errors(), 0) << all_findings(b);
  EXPECT_EQ(b.job.constraints.at(0).label, a.job.constraints.at(0).label);
  EXPECT_EQ(b.job.constraints.at(0).type, "T");
  EXPECT_EQ(b.job.constraints.at(0).direction, "Y");
  EXPECT_EQ(b.job.constraint_units.at(0).t, a.job.constraint_units.at(0).t);
  const ReadResult c = read(std::string(kHeader) + "3,1,A 1,B,0.0,0.0,0.0\n*\n");
  EXPECT_EQ(c.job.branches.at(0).start, "A 1");
}
