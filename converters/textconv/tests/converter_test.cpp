// The conversion of free-format input into keyword text, with the expected lines worked out by
// hand from the card rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "libfiles/material.hpp"
#include "plat/folders.hpp"
#include "rt/units.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_host.hpp"
#include "textconv/converter.hpp"

using namespace textconv;
using textconv::test::Host;

namespace {

class Conversion : public ::testing::Test {
 protected:
  talvtest::TempDir data{"textconv_data"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", data.path()};
  Host host;
  TextconvOptions options = test::Off();

  std::string Convert(const std::string& input) {
    CFreeFormatConverter c(host, options);
    return c.ConvertText(input);
  }
  std::vector<std::string> Lines(const std::string& input) { return talvtest::lines_of(Convert(input)); }
};

bool Contains(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

const char* const kJob =
    "1,T1\n1,Title one\n1\n1\n1\n1\n1,Y,B31.3,2018,Y,Y\n";

}  // namespace

TEST_F(Conversion, TwoPiecesInFeet) {
  const std::string out = Convert(std::string(kJob) +
                                  "4,UNITS,FT\n"
                                  "3,1,A,B,0,0,0\n"
                                  "4,10,0,0,,,168.3,7.11\n"
                                  "4,0,5,0\n*\n");
  EXPECT_EQ(out,
            "DEFBEND=0\nCALC=T1\nTITLE=Title one\nTITLE=\nTITLE=\nTITLE=\nTITLE=\nSTATICS=Y\n"
            "DESIGNCODE=B31.3,2018\nINPUTUNIT=PROJ_LENGTH,in\nDYNAMICS=N,,,,,\nAMBIENT=20\n"
            "LABEL=A,0,0,0\nLABEL=B,120,60,0\nUSERPIPE=USR1,SCH1,M,168.3,7.11\n"
            "STARTLABEL=A\nPIPEDATA=USR1,SCH1\nPROJ=120,0,0\nENDLABEL=B\n");
  EXPECT_TRUE(cnv::CheckKeywordFile(out).empty());
  EXPECT_FALSE(host.Has("ERROR"));
}

TEST_F(Conversion, SampleJob) {
  const std::string sample = talvtest::read_file(TALV_SOURCE_DIR "/examples/SAMPLE.INP");
  ASSERT_FALSE(sample.empty());
  const std::string out = Convert(sample);
  // Card by card: "Y" asks for the static analysis (the validator's answer); job card 9 NM declares
  // metres, the units cards then declare millimetres (pressure, modulus and allowable stress
  // in N/mm2 at their first field); 10 bar is 1 N/mm2, 0.1379 thousand is 137.9; the support's
  // seventh value 20 is written 0.02, its ninth -3 as 3; labels without coordinates follow from
  // the pieces (B20 = A10 + 3000 along X, S40 = T30 + 3000 along Z, L50 = S40 + (3000, 0, 2000)).
  EXPECT_EQ(out,
            "DEFBEND=0\nCALC=SAMPLE\n"
            "TITLE=Sample job: 6 inch line between two anchors with a 4 inch drain branch\n"
            "TITLE=Two bends, a tee at T30, a guided support, a spring and a limit stop\n"
            "TITLE=Carbon steel, 10 bar, 200 deg.C operating, ASME B31.3\nTITLE=\nTITLE=\n"
            "STATICS=Y\nDESIGNCODE=31.3,2018\nOUTPUT=NM\nVERTICAL=Y\n"
            "INPUTUNIT=PROJ_LENGTH,mm\nINPUTUNIT=BEND_RADIUS,mm\nINPUTUNIT=OD_THICKNESS,mm\n"
            "INPUTUNIT=OD_THICKNESS,mm\nINPUTUNIT=PRESSURE,N/mm2\nINPUTUNIT=YOUNGS_MOD,N/mm2\n"
            "INPUTUNIT=ALLOWABLE,N/mm2\nINPUTUNIT=ANCHOR_DISP,mm\nINPUTUNIT=POINT_FORCE,N\n"
            "INPUTUNIT=SUPPORT_STIFFNESS,N/mm\nINPUTUNIT=SUPPORT_DISP,mm\nDYNAMICS=N,,,,,\n"
            "USERFIT=BEND1,E,,,,,,,229\nUSERFIT=BEND2,E,,,,,,,229\n"
            "LOADCASE=SUS,\nLOADCASE=OPE,\nLOADCASE=EXP,\nAMBIENT=20\n"
            "LABEL=A10,0,0,0\n"
            "LABEL=B20,3000,0,0\nCONSTRAINT=T,Y,,,,,,,,\nCONSTRAINT=T,Z,,,,,,,,\nENDCONSTRAINT=\n"
            "LABEL=T30,5000,0,3000\nTEE=T3,,\n"
            "LABEL=S40,5000,0,6000\nCONSTRAINT=T,Y,,,,SUS,0.02,40,,\nCONSTRAINT=,,,,,OPE,0.02,40,,\n"
            "CONSTRAINT=,,,,,EXP,0.02,,,\nENDCONSTRAINT=\n"
            "LABEL=L50,8000,0,8000\nCONSTRAINT=L,Y,,,,,0,2,3,\nENDCONSTRAINT=\n"
            "LABEL=C60,10000,0,8000\nANCHORDISP=OPE,2,0,0,0,0,0\nENDANCHORDISP=\n"
            "LABEL=D70,5000,-1500,3000\nPOINTFORCE=SUS,0,0,0,0,0,0\nENDPOINTFORCE=\n"
            "USERPIPE=USR1,SCH1,M,168.3,7.11\nUSERPIPE=USR2,SCH1,M,114.3,6.02\n"
            "LCDATA=SUS,,1,137.9,1,1,,,,,,\nLCDATA=OPE,,1,132,1,1,,,,,,\nLCDATA=EXP,,1,137.9,0,0,,,,,,\n"
            "STARTLABEL=A10\nPIPEDATA=USR1,SCH1\nENDLABEL=B20\n"
            "STARTLABEL=B20\nBACFIT=BEND1,,,\nPROJ=2000,0,0\nENDLABEL=T30\n"
            "STARTLABEL=T30\nENDLABEL=S40\n"
            "STARTLABEL=S40\nBACFIT=BEND2,,,\nPROJ=0,0,2000\nENDLABEL=L50\n"
            "STARTLABEL=L50\nENDLABEL=C60\n"
            "STARTLABEL=T30\nPIPEDATA=USR2,SCH1\nENDLABEL=D70\n"
            "DCODES=SUS,,,1,1,,0.75\nDCODES=,,EXP,1,1,\n");
  EXPECT_TRUE(cnv::CheckKeywordFile(out).empty());
  EXPECT_TRUE(host.lines.empty()) << host.lines.front();
}

// The keyword file has no place for the contents mass or the corroded wall of the projection
// cards: the converter names them per branch. An empty field repeats the value before it, also
// into the next branch (the card memory), so every branch of the sample has them.
TEST_F(Conversion, SampleJobValuesTheKeywordFileCannotCarry) {
  const std::string sample = talvtest::read_file(TALV_SOURCE_DIR "/examples/SAMPLE.INP");
  CFreeFormatConverter c(host, options);
  ASSERT_FALSE(c.ConvertText(sample).empty());
  std::vector<std::string> expected;
  for (const char* ends : {"A10|B20|", "B20|T30|", "T30|S40|", "S40|L50|", "L50|C60|"}) {
    expected.push_back(std::string(ends) + "contents|18.64 kg/m");
    expected.push_back(std::string(ends) + "corroded|5.221 mm");
  }
  expected.push_back("T30|D70|contents|8.21 kg/m");
  expected.push_back("T30|D70|corroded|4.268 mm");
  // Without a library material each load case's modulus and expansion (not the SUS case's 0), and
  // the modulus ratio of field 13 where it is not the editor's own (1 without a material).
  const std::string ratio = "the modulus ratio 1.0627 of load case OPE, where the editor writes 1, its material's modulus at "
                            "the ambient over that at the case's temperature, and has no place to enter another|";
  const std::string why = " (no library material was matched, so no temperature gives it back; ";
  const std::string e = "Young's modulus of load case ";
  const std::string a = "the thermal expansion of load case ";
  const std::string sus = "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", ope = "5,OPE,2.214,10,0.19139,0.132,1,1,,,,,,1.0627",
                    exp = "5,EXP,2.214,10,0.20339,0.1379,0,0,,,,,,1";
  for (const std::string& l :
       {"|16|" + e + "SUS" + why + "the editor takes the material's)|" + sus,
        "|17|" + a + "OPE" + why + "enter the material and the case's temperature)|" + ope,
        "|17|" + e + "OPE" + why + "the editor takes the material's)|" + ope, "|17|" + ratio + ope,
        "|18|" + a + "EXP" + why + "enter the material and the case's temperature)|" + exp,
        "|18|" + e + "EXP" + why + "the editor takes the material's)|" + exp})
    expected.push_back(l);
  EXPECT_EQ(c.LostValues(), expected);
}

// A rigid part's values are its own: they neither show as the branch's nor change the memory;
// its contents, which its keyword line has no place for, are named.
TEST_F(Conversion, RigidPartsLeaveTheMemoryOfContentsAlone) {
  CFreeFormatConverter c(host, options);
  c.ConvertText(std::string(kJob) + "3,1,A,B,0,0,0\n4,100,0,0,R,,,,,50,7\n4,100,0,0,,,168.3,7.11\n"
                "4,100,0,0,,,,,,,3\n");
  EXPECT_EQ(c.LostValues(),
            (std::vector<std::string>{"A|B|contents|3",
                                      "|9|the contents mass 7 of the rigid part (field 10): add it to the part's weight|"
                                      "4,100,0,0,R,,,,,50,7"}));
}

TEST_F(Conversion, NoLabelsGivesTheJobLinesAndDynamicsOnly) {
  // The calculation name as the analysis programs hold it: no blanks at its ends.
  EXPECT_EQ(Convert("1, JOB \t\n"), "DEFBEND=0\nCALC=JOB\nTITLE=\nTITLE=\nTITLE=\nTITLE=\nTITLE=\nDYNAMICS=N,,,,,\n");
  EXPECT_EQ(host.lines, std::vector<std::string>{"ERROR: No branch end labels found"});
}

struct JobCase {
  const char* card7;
  const char* lines;
};
class JobCard7 : public Conversion, public ::testing::WithParamInterface<JobCase> {};

TEST_P(JobCard7, StaticsAndDesignCode) {
  const std::string out = Convert(std::string("1,A\n1\n1\n1\n1\n1\n") + GetParam().card7 + "\n");
  EXPECT_EQ(out, std::string("DEFBEND=0\nCALC=A\nTITLE=\nTITLE=\nTITLE=\nTITLE=\nTITLE=\n") + GetParam().lines +
                     "DYNAMICS=N,,,,,\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, JobCard7,
                         ::testing::Values(JobCase{"1 ,Y ,31.1 ,80", "STATICS=Y\nDESIGNCODE=31.1,1980\n"},
                                           JobCase{"1,N,31.3,05", "STATICS=N\nDESIGNCODE=31.3,2005\n"},
                                           // Tabs are blanks, and the answer and code in either case.
                                           JobCase{"1\t,\ty,\tasm3\t,1989", "STATICS=Y\nDESIGNCODE=ASM3,1989\n"},
                                           JobCase{"1,Y,31.3,5", "STATICS=Y\nDESIGNCODE=31.3,205\n"},
                                           JobCase{"1,Y,B31.3,2018", "STATICS=Y\nDESIGNCODE=B31.3,2018\n"},
                                           JobCase{"1,N,B31.3,2018", "STATICS=N\nDESIGNCODE=B31.3,2018\n"},
                                           JobCase{"1,YE,B31.3,2018", "DESIGNCODE=B31.3,2018\n"},
                                           // Only the answer: an empty line where the code would stand.
                                           JobCase{"1,Y", "STATICS=Y\n\n"}));

TEST_F(Conversion, DynamicsSpectraAndDamping) {
  const std::string out = Convert(
      "1,A\n1\n1\n1\n1\n1\n1\n"
      "1,Y,12,150,,ABSTEN,N,,,,,,0.25\n"
      "C,1,1,G,3\nC,0.1,1.5\nC,0.2,2.5\nC,0.3,3.5\n"
      "C,2,2,G,1,log\nC,0.5,1\n"
      "H,3,lin,LOG\nH,0.1,2\nH,0.2,3\n"
      "O,A,B\nS,SUS,,,1\n");
  EXPECT_EQ(out,
            "DEFBEND=0\nCALC=A\nTITLE=\nTITLE=\nTITLE=\nTITLE=\nTITLE=\n\n"
            "DYNAMICS=Y,12,150,SRS,ABSTEN,0.25\n"
            "SPECTRUM=1,1,1,LIN,LIN\nSPECTRUM=0.1,1.5,\nSPECTRUM=0.2,2.5,\nSPECTRUM=0.3,3.5,\n"
            "ENDSPECTRUM=\nSPECTRUM=2,2,2,LOG,LIN\nSPECTRUM=0.5,1,\nENDSPECTRUM=\n"
            "DAMPING=1,LIN,LOG,\nDAMPING=0.1,2\nDAMPING=0.2,3\nENDDAMPING=\n");
  EXPECT_TRUE(cnv::CheckKeywordFile(out).empty());
}

TEST_F(Conversion, TimeHistoryFromJobCard8AndMultipleSpectra) {
  const std::string out = Convert("1,A\n1\n1\n1\n1\n1\n1\n1,Y,,,,GROUP,Y\nC0,1,3,G,LOG\nC1,1,2,3,4\n3,1,A,B\n");
  const auto l = talvtest::lines_of(out);
  // The type becomes MRS at the first spectrum card, before the line is written.
  EXPECT_TRUE(Contains(l, "DYNAMICS=Y,,,MRS,GROUP,"));
  EXPECT_TRUE(Contains(l, "SPECTRUM=1,3,LOG,LIN"));
  EXPECT_TRUE(Contains(l, "SPECTRUM=1,2"));
  EXPECT_TRUE(Contains(l, "SPECTRUM=3,4"));
  EXPECT_TRUE(Contains(l, "ENDSPECTRUM="));
  // Job card 8 alone asks for a time history.
  EXPECT_EQ(talvtest::lines_of(Convert("1,A\n1\n1\n1\n1\n1\n1\n1,Y,,,,,Y\n"))[8], "DYNAMICS=Y,,,TH,,");
}

TEST_F(Conversion, PointwiseTablesAreLeftOutWithALine) {
  const std::string out = Convert("1,A\nG,UNITS,S,G\nG,F1,2,log,LOG\nG,0,1\nG,1,2\n3,1,A,B,0,0,0\n4,1,0,0\n");
  EXPECT_EQ(out.find("POINTWISE"), std::string::npos);
  EXPECT_TRUE(host.Has("Point-wise tables (cards G) are not converted (line 3)"));
}

TEST_F(Conversion, SpecialPartMatrixPlacementAndCopies) {
  const std::string out = Convert(
      "1,A\n1,NM\n"  // job card 2 is a title; card 9 not given: no output units
      "2,UNITS,MM,N\n"
      "2,1,1000,2000,3000,4e6,5e6,6e6\n2,2,7000,8000,9e6,1e7,1.1e7\n2,3,1.2e4,1.3e7,,1.5e7\n"
      "2,4,1.6e6,1.7e6,1.8e6\n2,5,1.9e6,2e6\n2,6,2.1e6\n2,7,1,1,1,0,0,0,1,0,0,0,1,+\n"
      "2,1,1000\n2,2\n2,3\n2,4\n2,5\n2,6\n2,7,1,2,0,1,0,-1,0,0,0,0,1,-\n"
      "3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,100,0,0,S,,,,,5\n4,200,0,0,S,,,,,5\n4,50,0,0\n");
  const auto l = talvtest::lines_of(out);
  // Each group is a special part of its own, with the length of its piece.
  auto at = std::find(l.begin(), l.end(), "SPECIAL=S1,100,5,0");
  ASSERT_NE(at, l.end()) << out;
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
            // Row 1 and the first value of row 2; the rest of row 2 and row 3 (its fifth column not
            // given); the last of row 3, rows 4 to 6. Forces per mm / 1000, moments / 1e6.
            (std::vector<std::string>{"1,2,3,4,5,6,7", "8,9,10,11,12,13,", "15,1.6,1.7,1.8,1.9,2,2.1"}));
  EXPECT_TRUE(Contains(l, "SPECIAL=S2,200,5,0"));
  EXPECT_TRUE(Contains(l, "SPECFORFIT=S1,1,0,0,0,1,0,0,0,1,+"));
  EXPECT_TRUE(Contains(l, "SPECFORFIT=S2,0,-1,0,1,0,0,0,0,1,-"));
  EXPECT_TRUE(Contains(l, "INPUTUNIT=SPECIAL_FLEX,N/mm"));
  EXPECT_TRUE(cnv::CheckKeywordFile(out).empty());
}

// A special part in centimetres and kilonewtons: each term scaled by its dimension to the
// keyword file's mm and N, as the validator scales them. 1 cm/kN = 10 mm / 1000 N = 0.01 mm/N
// (rows and columns 1 to 3); 1 rad/kN = 0.001 rad/N (rows 1 to 3, columns 4 to 6); 1 rad/(kN cm)
// = 1e-4 rad/(N mm) (rows 4 to 6). Written as before: forces per mm / 1000, moments / 1e6.
TEST_F(Conversion, SpecialPartInMultiplesOfTheUnitsIsScaledByItsDimensions) {
  const auto l = Lines(
      "1,A\n2,UNITS,CM,KN\n"
      "2,1,1000,2000,3000,4e6,5e6,6e6\n2,2,7000,8000,9e6,1e7,1.1e7\n2,3,1.2e4,1.3e7,,1.5e7\n"
      "2,4,1.6e6,1.7e6,1.8e6\n2,5,1.9e6,2e6\n2,6,2.1e6\n2,7,1,1,1,0,0,0,1,0,0,0,1,+\n"
      "3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,100,0,0,S,,,,,5\n4,50,0,0\n");
  auto at = std::find(l.begin(), l.end(), "SPECIAL=S1,100,5,0");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
            (std::vector<std::string>{"0.01,0.02,0.03,0.004,0.005,0.006,0.07", "0.08,0.009,0.01,0.011,0.12,0.013,",
                                      "0.015,0.00016,0.00017,0.00018,0.00019,0.0002,0.00021"}));
  EXPECT_TRUE(Contains(l, "INPUTUNIT=SPECIAL_FLEX,N/mm"));
}

TEST_F(Conversion, SpecialWithNothingGivenWritesEmptyLines) {
  const auto l = Lines("1,A\n2,1\n2,2\n2,3\n2,4\n2,5\n2,6\n2,7,1,1,1,0,0,0,1,0,0,0,1,+\n3,1,A,B,0,0,0\n4,10,0,0,S\n");
  auto at = std::find(l.begin(), l.end(), "SPECIAL=S1,10,-0.3253818,0");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(*(at + 1), ",,,,,,");
  EXPECT_EQ(*(at + 3), ",,,,,,");
}

TEST_F(Conversion, RigidsBendsTeesAndColdPull) {
  const auto l = Lines(
      "1,A\n3,1,A,B,0,0,0\n"
      "4,100,0,0,R,,,,,2.5,,7\n"
      "4,0,100,0,E1,300\n"
      "4,0,0,10,RD\n"
      "4,0,0,100,T2,,,,,,,,,,1.5\n"
      "5,OPE,1\n6,2\n"
      "3,2,B,C\n4,10,0,0,R\n");
  EXPECT_TRUE(Contains(l, "USERFIT=R1,R,,,,100,2.5,7,,"));
  EXPECT_TRUE(Contains(l, "USERFIT=R2,R,,,,10,-0.3253818,0,,"));
  EXPECT_TRUE(Contains(l, "USERFIT=BEND1,E1,,,,,,,300"));
  EXPECT_TRUE(Contains(l, "TEE=T2,1.5,"));
  const std::vector<std::string> branch1 = {"STARTLABEL=A", "PIPEDATA=NOMATCH,NOMATCH", "FORFIT=R1,,,", "PROJ=100,0,0",
                                            "BACFIT=BEND1,,,", "PROJ=0,100,0", "COLDPULL=", "PROJ=0,0,10",
                                            "ENDLABEL=B"};
  auto at = std::find(l.begin(), l.end(), "STARTLABEL=A");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 9), branch1);
  // A rigid on the last piece: FORFIT, no PROJ after it; "RD" (a reducer) is no rigid.
  at = std::find(l.begin(), l.end(), "STARTLABEL=B");
  ASSERT_NE(at, l.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 3), (std::vector<std::string>{"STARTLABEL=B", "FORFIT=R2,,,", "ENDLABEL=C"}));
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("USERFIT=R", 0) == 0; }), 2);
}

TEST_F(Conversion, LoadcaseDataInheritsItsCaseAndScalesLengths) {
  const auto l = Lines(
      "1,A\n1\n1\n1\n1\n1\n1\n1\n1,NM\n"
      "3,1,A,B,0,0,0\n4,1,0,0\n"
      "5,UNITS,MM,M,N,MM,N,MM,N,MM,MM\n"
      "5,OPE,1.2,2,0.2,0.13,1,1,10,20,30\n"
      "3,2,B,C\n4,1,0,0\n5,OPE\n5,SUS,,3\n");
  // Lengths in mm to the declared metres, the cold pull's sign the editor's (negated); stresses
  // declared N/mm2.
  EXPECT_TRUE(Contains(l, "LCDATA=OPE,,2,130,1,1,-0.01,-0.02,-0.03,,,"));
  const auto second = std::find(l.begin(), l.end(), "STARTLABEL=A");
  ASSERT_NE(second, l.end());
  // Branch 2: OPE with the values remembered from branch 1, which its cold pull is not (no memory,
  // as the validator reads it); SUS with its pressure only.
  EXPECT_EQ(std::count(l.begin(), l.end(), "LCDATA=OPE,,2,130,1,1,-0.01,-0.02,-0.03,,,"), 1);
  EXPECT_TRUE(Contains(l, "LCDATA=OPE,,2,130,1,1,,,,,,"));
  EXPECT_TRUE(Contains(l, "LCDATA=SUS,,3,,,,,,,,,"));
}

struct UnitCase {
  const char* cards;
  const char* line;
};
class Units : public Conversion, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(Units, DeclaredAndScaled) {
  const auto l = Lines(GetParam().cards);
  EXPECT_TRUE(Contains(l, GetParam().line)) << Convert(GetParam().cards);
  EXPECT_FALSE(host.Has("ERROR:"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Units,
    ::testing::Values(
        // Job card 9 NM and no units card: the first piece declares metres.
        UnitCase{"1,A\n1\n1\n1\n1\n1\n1\n1\n1,NM\n3,1,A,B,0,0,0\n4,2,0,0\n", "INPUTUNIT=PROJ_LENGTH,m"},
        // Declared millimetres stay; a later branch's metres are multiplied by 1000, and so are
        // a branch's pieces after a units card inside it (each card is read in the units in force
        // where it stands, as the validator reads it).
        UnitCase{"1,A\n4,UNITS,MM\n3,1,A,B,0,0,0\n4,5,0,0\n4,UNITS,M\n3,2,B,C\n4,2,0,0\n4,1,0,0\n", "PROJ=2000,0,0"},
        UnitCase{"1,A\n4,UNITS,MM\n3,1,A,B,0,0,0\n4,5,0,0\n4,UNITS,M\n4,2,0,0\n4,1,0,0\n", "PROJ=2000,0,0"},
        UnitCase{"1,A\n4,UNITS,MM\n4,UNITS,M\n3,1,A,B,0,0,0\n4,1,0,0\n", "LABEL=B,1000,0,0"},
        // Bar without job card 9: N/m2, pressures times 100000.
        UnitCase{"1,A\n3,1,A,B,0,0,0\n4,1,0,0\n5,UNITS,MM,M,BAR\n5,OPE,,2\n", "INPUTUNIT=PRESSURE,N/m2"},
        UnitCase{"1,A\n3,1,A,B,0,0,0\n4,1,0,0\n5,UNITS,MM,M,BAR\n5,OPE,,2\n", "LCDATA=OPE,,200000,,,,,,,,,"},
        // Bar with N/mm declared: 10 bar is 1 N/mm2.
        UnitCase{"1,A\n1\n1\n1\n1\n1\n1\n1\n1,NM\n3,1,A,B,0,0,0\n4,1,0,0\n5,UNITS,MM,M,BAR\n5,OPE,,10\n",
                 "LCDATA=OPE,,1,,,,,,,,,"},
        // Imperial stresses to N/mm2: the square of the length factor; a pound-force is
        // 4.4482216152605 N, so 645.16 psi is 4.448222 N/mm2 and 1 ksi 6.894757 N/mm2.
        UnitCase{"1,A\n1\n1\n1\n1\n1\n1\n1\n1,NM\n3,1,A,B,0,0,0\n4,1,0,0\n5,UNITS,IN,IN,LB,IN,LB,IN,LB,IN\n"
                 "5,OPE,,645.16,,1\n",
                 "LCDATA=OPE,,4.448222,6.894757,,,,,,,,"}));

TEST_F(Conversion, UnknownUnitOrPairWithoutFactorWritesNoFile) {
  // A force where a length stands.
  EXPECT_EQ(Convert("1,A\n3,1,A,B,0,0,0\n4,1,0,0\n9,UNITS,KN,N,MM\n9,A,T,Y\n"), "");
  EXPECT_TRUE(host.Has("ERROR: Unit KN of card 9 not known (line 5)"));
  host.lines.clear();
  EXPECT_EQ(Convert("1,A\n3,1,A,B,0,0,0\n4,1,0,0\n7,UNITS,MM\n7,UNITS,KG\n7,A,SUS,1\n"), "");
  EXPECT_TRUE(host.Has("ERROR: Unit KG of card 7 not known (line 6)"));
}

TEST_F(Conversion, LinesTheImportWouldRefuseWriteNoFile) {
  // A design code without its year.
  EXPECT_EQ(Convert("1,A\n1\n1\n1\n1\n1\n1,Y,B31.3\n3,1,A,B,0,0,0\n4,1,0,0\n"), "");
  EXPECT_TRUE(host.Has("ERROR: The import would refuse keyword line 9: DESIGNCODE has fewer than 2 positions"));
}

TEST_F(Conversion, LabelWithoutCoordinatesIsAnError) {
  EXPECT_EQ(Convert("1,A\n3,1,A,B,0,0,0\n4,1,0,0\n3,2,C,D\n4,1,0,0\n"), "");
  EXPECT_TRUE(host.Has("ERROR: Label C has no coordinates: no branch ties it to a placed label (line 4)"));
  EXPECT_TRUE(host.Has("ERROR: Label D has no coordinates"));
}

TEST_F(Conversion, NoCoordinatesAnywherePlacesTheLastLabel) {
  const auto l = Lines("1,A\n3,1,A,B\n4,100,0,0\n4,0,50,0\n");
  EXPECT_TRUE(Contains(l, "LABEL=B,0,0,0"));
  EXPECT_TRUE(Contains(l, "LABEL=A,-100,-50,0"));
}

TEST_F(Conversion, CoordinatesNotGivenLeaveAPlacedLabel) {
  const auto l = Lines("1,A\n3,1,A,B,0,0,0,100,0,0\n4,100,0,0\n3,2,B,C,,,,\n4,0,10,0\n");
  EXPECT_TRUE(Contains(l, "LABEL=B,100,0,0"));
  EXPECT_TRUE(Contains(l, "LABEL=C,100,10,0"));
}

struct NoteCase {
  const char* cards;
  const char* line;
};
class CardsWithoutTheirRecord : public Conversion, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(CardsWithoutTheirRecord, NameTheCardAndChangeNothing) {
  const std::string out = Convert(GetParam().cards);
  EXPECT_TRUE(host.Has(GetParam().line)) << (host.lines.empty() ? "" : host.lines.front());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardsWithoutTheirRecord,
    ::testing::Values(NoteCase{"1,A\n2,1,1\n2,2\n2,3\n2,4\n2,5\n2,6\n2,7,5,1,1,0,0,0,1,0,0,0,1,+\n3,1,A,B,0,0,0\n4,1,0,0\n",
                               "Card 2 places a special part on branch 5, piece 1, which does not exist: ignored (line 2)"},
                      NoteCase{"1,A\n3,1,A,B,0,0,0\n4,1,0,0\n7,Z,OPE,1\n",
                               "Label Z is no branch end label: its data is not converted (line 4)"}));

// ---- the files

class ConversionFiles : public Conversion {
 protected:
  talvtest::TempDir dir{"textconv_files"};
};

TEST_F(ConversionFiles, InputFoundWhateverItsCaseAndFinished) {
  dir.write("job.inp", test::kValidJob);
  CFreeFormatConverter c(host, options);
  c.Convert(dir.file("job.INP"), dir.file("job.CNV"));
  EXPECT_EQ(host.lines.front(), "Converting " + dir.file("job.INP") + "...");
  EXPECT_EQ(host.lines.back(), "Finished converting.");
  EXPECT_NE(dir.read("job.CNV").find("ENDLABEL=B\n"), std::string::npos);
}

TEST_F(ConversionFiles, InputThatCannotBeOpenedKeepsTheOldOutput) {
  dir.write("job.CNV", "old");
  CFreeFormatConverter c(host, options);
  c.Convert(dir.file("missing.INP"), dir.file("job.CNV"));
  EXPECT_TRUE(host.Has("ERROR: Unable to open input file " + dir.file("missing.INP") + ": No such file or directory"));
  EXPECT_FALSE(host.Has("Finished converting."));
  EXPECT_EQ(dir.read("job.CNV"), "old");
}

// The lost values go beside the keyword file, which counts them; a later conversion writes its
// own notes in place of the earlier ones, and notes without lines when it loses nothing.
TEST_F(ConversionFiles, LostValuesAreWrittenBesideTheKeywordFile) {
  const std::string job = test::kValidJob;
  const std::string modulus =
      "|17|Young's modulus of load case SUS (no library material was matched, so no temperature gives it back; the "
      "editor takes the material's)|5,SUS,0,10,0.20339,0.1379,1,1\n";
  dir.write("job.INP", test::ReplaceLine(job, "4,10,0,0,,,168.3,7.11", "4,10,0,0,,,168.3,7.11,6,28,18.6"));
  CFreeFormatConverter c(host, options);
  ASSERT_TRUE(c.Convert(dir.file("job.INP"), dir.file("job.CNV")));
  EXPECT_EQ(dir.read("job.CNV.notes"), "A|B|contents|18.6 kg/m\nA|B|corroded|6 mm\n" + modulus);
  EXPECT_TRUE(host.Has("Not carried: branch A to B: the contents mass 18.6 kg/m of its pipe pieces (field 10)"));
  EXPECT_TRUE(host.Has("Not carried: line 17 (\"5,SUS,0,10,0.20339,0.1379,1,1\"): Young's modulus of load case SUS"));
  EXPECT_NE(dir.read("job.CNV").find("\nNOTES=3\n"), std::string::npos);
  dir.write("job.INP", job);
  CFreeFormatConverter again(host, options);
  ASSERT_TRUE(again.Convert(dir.file("job.INP"), dir.file("job.CNV")));
  EXPECT_NE(dir.read("job.CNV").find("\nNOTES=1\n"), std::string::npos);
  EXPECT_EQ(dir.read("job.CNV.notes"), modulus);
  // A steel of the library whose moduli give the card's 203,390 N/mm2 at a temperature: only the
  // modulus ratio is lost, the editor's 204/203.39 where the validator takes 1.
  libfiles::CMaterial m;
  m.code = "CS";
  m.description = "CS";
  m.units = 1;
  m.density = 7850;
  m.base_temperature = 20;
  test::Table(m.modulus_temps, {20, 100});
  test::Table(m.modulus, {204, 200});
  test::Table(m.expansion_temps, {20, 100});
  test::Table(m.expansion, {11, 12});
  libfiles::WriteMaterialFile(plat::GetDataFolder() + "/sysmat.dat", {m});
  options.MatchMaterials = options.MatchTemperatures = true;
  host.choose = [](double, const std::vector<std::string>&) { return std::string("CS"); };
  dir.write("job.INP", test::ReplaceLine(job, "4,10,0,0,,,168.3,7.11", "4,10,0,0,,,168.3,7.11,,28.2"));
  CFreeFormatConverter matched(host, options);
  ASSERT_TRUE(matched.Convert(dir.file("job.INP"), dir.file("job.CNV")));
  EXPECT_NE(dir.read("job.CNV").find("\nNOTES=1\n"), std::string::npos) << dir.read("job.CNV");
  EXPECT_EQ(dir.read("job.CNV.notes"),
            "|17|the modulus ratio 1 of load case SUS (field 13 blank: the validator takes 1), where the editor writes "
            "1.002999, its material's modulus at the ambient over that at the case's temperature, and has no place to "
            "enter another|5,SUS,0,10,0.20339,0.1379,1,1\n");
  // The steel's modulus at the ambient within 1e-5 of the card's: the editor's ratio is 1 to
  // within 1e-5, and nothing is lost: the notes hold no line.
  test::Table(m.modulus, {203.391f, 200});
  libfiles::WriteMaterialFile(plat::GetDataFolder() + "/sysmat.dat", {m});
  CFreeFormatConverter ambient(host, options);
  ASSERT_TRUE(ambient.Convert(dir.file("job.INP"), dir.file("job.CNV")));
  EXPECT_EQ(dir.read("job.CNV").find("NOTES="), std::string::npos) << dir.read("job.CNV");
  EXPECT_TRUE(std::filesystem::exists(dir.file("job.CNV.notes")));
  EXPECT_EQ(dir.read("job.CNV.notes"), "");
}

// The keyword file and its notes are written as one: when either cannot be written whole (a full
// disk, a failing close) the conversion fails and both files stay as they were.
TEST_F(ConversionFiles, TheKeywordFileAndItsNotesAreWrittenAsOne) {
  const std::string job = test::kValidJob;
  dir.write("job.INP", test::ReplaceLine(job, "4,10,0,0,,,168.3,7.11", "4,10,0,0,,,168.3,7.11,6,28,18.6"));
  struct Case {
    const char* what;
    const char* write_suffix;
    const char* close_suffix;
  };
  for (const Case& k : {Case{"the notes' disk fills", ".notes", ""}, Case{"the notes' close fails", "", ".notes"},
                        Case{"the keyword file's disk fills", ".CNV", ""}, Case{"its close fails", "", ".CNV"}}) {
    SCOPED_TRACE(k.what);
    dir.write("job.CNV", "old\n");
    dir.write("job.CNV.notes", "old notes\n");
    host.lines.clear();
    rt::inject_file_faults(k.write_suffix, 0, k.close_suffix);
    CFreeFormatConverter c(host, options);
    const bool written = c.Convert(dir.file("job.INP"), dir.file("job.CNV"));
    rt::inject_file_faults("", -1, "");
    EXPECT_FALSE(written);
    EXPECT_TRUE(host.Has("ERROR: Unable to write output file " + dir.file("job.CNV"))) << host.lines.front();
    // The cause and the file that failed.
    const std::string cause = *k.write_suffix ? "No space left on device" : "Input/output error";
    const std::string suffix = std::string(k.write_suffix) + k.close_suffix;
    const std::string file = dir.file(suffix == ".notes" ? "job.CNV.notes" : "job.CNV");
    EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(), [&](const std::string& l) {
      return l.find(cause) != std::string::npos && l.find(file) != std::string::npos;
    })) << host.lines[host.lines.size() - 2];
    EXPECT_EQ(host.lines.back(), "ERROR: No keyword file written");
    EXPECT_EQ(dir.read("job.CNV"), "old\n");
    EXPECT_EQ(dir.read("job.CNV.notes"), "old notes\n");
  }
}

TEST_F(ConversionFiles, OutputThatCannotBeCreated) {
  dir.write("job.INP", test::kValidJob);
  CFreeFormatConverter c(host, options);
  c.Convert(dir.file("job.INP"), dir.file("no/such/folder/job.CNV"));
  EXPECT_TRUE(host.Has("ERROR: Unable to create output file"));
  EXPECT_FALSE(host.Has("Finished converting."));
}

// Inputs that cannot be converted: the failure is said, the conversion does not claim to have
// finished, and the keyword file there stays as it was (none is made where there was none).
TEST_F(ConversionFiles, AFailedConversionLeavesTheKeywordFileAsItWas) {
  // The sample cut inside branch 2, before its closing card: its last branch has lost projections.
  std::string sample = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  ASSERT_FALSE(sample.empty());
  std::size_t cut = 0;
  for (int k = 0; k < 20; ++k) cut = sample.find('\n', cut) + 1;
  struct Case {
    const char* what;
    std::string input;
    const char* says;
  };
  const Case cases[] = {
      {"sample cut at line 20", sample.substr(0, cut), "ends at line 20 without its closing \"*\" card"},
      {"cut before the first branch", kJob, "without its closing \"*\" card"},
      {"a branch not tied to a placed label", "1,A\n3,1,A,B,0,0,0\n4,1,0,0\n3,2,C,D\n*\n", "ERROR: "},
      // Closed after its cut: branch 2 runs 2000 mm from B20 (3000,0,0) to (5000,0,0), 3000 mm
      // short of T30, given at (5000,0,3000).
      {"sample cut at line 20 and closed", sample.substr(0, cut) + "*\n",
       "job.INP is refused at line 19 (\"3,2,B20,T30,,,,5000.0,0.0,3000.0\"): THE PROJECTIONS OF "
       "BRANCH 2 END 3000 MM AWAY FROM ITS END LABEL \"T30\": THE GEOMETRY DOES NOT CONNECT"},
      {"projections that miss the end label", std::string(kJob) + "4,UNITS,MM\n3,7,A,B,0,0,0,1000,0,0\n4,600,0,0,,,168.3,7.11\n*\n",
       "is refused at line 9 (\"3,7,A,B,0,0,0,1000,0,0\"): THE PROJECTIONS OF BRANCH 7 END 400 MM AWAY"},
  };
  for (const Case& c : cases) {
    for (const bool old : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (old ? ", an old keyword file" : ", none"));
      host.lines.clear();
      dir.write("job.INP", c.input);
      std::filesystem::remove(dir.file("job.CNV"));
      if (old) dir.write("job.CNV", "old");
      CFreeFormatConverter conv(host, options);
      conv.Convert(dir.file("job.INP"), dir.file("job.CNV"));
      EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(),
                              [&](const std::string& l) { return l.find(c.says) != std::string::npos; }))
          << host.lines.front();
      EXPECT_EQ(host.lines.back(), "ERROR: No keyword file written");
      EXPECT_FALSE(host.Has("Finished converting."));
      if (old) EXPECT_EQ(dir.read("job.CNV"), "old");
      else EXPECT_FALSE(std::filesystem::exists(dir.file("job.CNV")));
    }
  }
  // The whole sample converts.
  host.lines.clear();
  dir.write("job.INP", sample);
  CFreeFormatConverter whole(host, options);
  whole.Convert(dir.file("job.INP"), dir.file("job.CNV"));
  EXPECT_EQ(host.lines.back(), "Finished converting.");
}

// What the validator refuses, the converter refuses with the validator's own finding, naming the
// card's line as it stands; no keyword file is written.
TEST_F(ConversionFiles, AnInputTheValidatorRefusesIsRefusedWithItsFinding) {
  const std::string sample = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  const std::string job = test::kValidJob;
  struct Case {
    const char* what;
    std::string input;
    std::string says;
  };
  auto edit = [&](const std::string& from, const std::string& to) { return test::ReplaceLine(sample, from, to); };
  const std::string no_cases = test::ReplaceLine(job, "5,SUS,0,10,0.20339,0.1379,1,1", "");
  const std::vector<Case> cases = {
      {"an empty end label", edit("3,3,T30,S40,5000.0,0.0,3000.0", "3,3,T30,,"),
       "at line 22 (\"3,3,T30,,\"): END LABEL MISSING IN FIELD 3"},
      {"a branch without projection cards",
       test::ReplaceLine(edit("3,5,L50,C60,,,,10000.0,0.0,8000.0", "3,5,L50,C60"), "4,2000.0,0.0,0.0", ""),
       "BRANCH 5 HAS NO PROJECTION CARD (\"4\")"},
      {"an empty unit word", edit("4,UNITS,MM,MM,MM,MM,KG,M,KG,M", "4,UNITS,,MM,MM,MM,KG,M,KG,M"),
       "at line 13 (\"4,UNITS,,MM,MM,MM,KG,M,KG,M\"): PROJECTION LENGTH UNIT MISSING (FIELD 2)"},
      {"a constraint without its type", edit("9,B20,T,Z", "9,B20,,Z"), "at line 37 (\"9,B20,,Z\"): CONSTRAINT TYPE MISSING"},
      {"a constraint given twice", edit("9,,,,,,,EXP,20", "9,,,,,,,EXP,20\n9,,,,,,,SUS,20"),
       "CONSTRAINT AT \"S40\" IS GIVEN TWICE FOR LOAD CASE \"SUS\""},
      {"no load case", no_cases, "is refused: THE INPUT HOLDS NO LOAD CASE CARD (\"5\"): THE MODEL HAS NO LOAD CASE"},
      {"a modulus not given", edit("5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,,0.1379,1,1,,,,,,1"),
       "YOUNG'S MODULUS OF LOAD CASE \"SUS\" ON BRANCH 1 IS NOT GIVEN"},
      {"a diameter that is no number", edit("4,3000.0,0.0,0.0,,,168.3,7.11,5.221,28.2025,18.64",
                                            "4,3000.0,0.0,0.0,,,NaN,7.11,5.221,28.2025,18.64"),
       "at line 14 (\"4,3000.0,0.0,0.0,,,NaN,7.11,5.221,28.2025,18.64\"): FIELD 6 (\"NaN\") IS NOT A NUMBER"},
      {"a pressure of -1E+06", edit("5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,-1E+06,0.20339,0.1379,1,1,,,,,,1"),
       "FIELD 3 (\"-1E+06\") HOLDS THE UNDEFINED VALUE -999999, NO VALUE TO ANALYSE"},
      {"an allowable of 1E+300", edit("5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1", "5,SUS,0,10,0.20339,1E+300,1,1,,,,,,1"),
       "A VALUE IS TOO LARGE: THE MODEL FILE HOLDS NUMBERS UP TO 1E+30 IN ITS UNITS"},
      {"a support gap of NaN", edit("9,L50,L,Y,,,,,0,2,-3", "9,L50,L,Y,,,,,0,NaN,-3"), "FIELD 9 (\"NaN\") IS NOT A NUMBER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.input.empty());
    host.lines.clear();
    dir.write("job.INP", c.input);
    std::filesystem::remove(dir.file("job.CNV"));
    CFreeFormatConverter conv(host, options);
    EXPECT_FALSE(conv.Convert(dir.file("job.INP"), dir.file("job.CNV")));
    const std::string expected = "ERROR: The input " + dir.file("job.INP") + " is refused";
    EXPECT_TRUE(std::any_of(host.lines.begin(), host.lines.end(), [&](const std::string& l) {
      return l.rfind(expected, 0) == 0 && l.find(c.says) != std::string::npos;
    })) << host.lines[1];
    EXPECT_EQ(host.lines.back(), "ERROR: No keyword file written");
    EXPECT_FALSE(std::filesystem::exists(dir.file("job.CNV")));
  }
}
