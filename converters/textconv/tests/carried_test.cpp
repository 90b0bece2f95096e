// What a conversion carries into the keyword file and what its notes name: materials offered for
// weights as engineers write them, temperatures that give back the card's expansion and modulus,
// the cold pull at a branch's end, the validator's unit words, and every value no keyword holds.
// The numbers are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_host.hpp"

using namespace textconv;
using textconv::test::Host;

namespace {

// A metric steel: density in kg/m3, expansion in millionths per deg.C from the base 20 deg.C,
// rising linearly with the temperature; moduli in kN/mm2.
libfiles::CMaterial MetricSteel(const char* code, float density) {
  libfiles::CMaterial m;
  m.code = code;
  m.description = code;
  m.units = 1;
  m.density = density;
  m.base_temperature = 20;
  test::Table(m.expansion_temps, {-100, 20, 100, 200});
  test::Table(m.expansion, {10, 11, 12, 13});
  test::Table(m.modulus_temps, {20, 100, 200});
  test::Table(m.modulus, {203, 198, 191});
  return m;
}

class Carried : public ::testing::Test {
 protected:
  void SetUp() override { folder = plat::GetDataFolder(); }
  std::string Convert(CFreeFormatConverter& c, const std::string& input) { return c.ConvertText(input); }
  static bool Has(const std::string& out, const std::string& lines) {
    return out.find("\n" + lines + "\n") != std::string::npos;
  }

  talvtest::TempDir data{"textconv_carried"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", data.path()};
  std::string folder;
  Host host;
  TextconvOptions options = test::Off();
};

}  // namespace

// A weight of three decimals is rounded by half a unit of 0.001 kg/m: over the steel area
// pi/4 (D^2 - d^2) that is 0.0005 / 0.00204783 = 0.244 kg/m3 for 114.3 x 6.02 and
// 0.0005 / 0.00360046 = 0.139 kg/m3 for 168.3 x 7.11, both more than the 0.1 of the table.
TEST_F(Carried, MaterialsAreOfferedWithinTheRoundingOfTheWeightAsWritten) {
  libfiles::WriteMaterialFile(folder + "/sysmat.dat", {MetricSteel("CS", 7850), MetricSteel("CSB", 7850.2f)});
  options.MatchMaterials = true;
  host.choose = [](double, const std::vector<std::string>& codes) { return codes.empty() ? "" : codes.front(); };
  struct Case {
    const char* piece;
    double density;  // weight / area
    std::vector<std::string> offered;
  };
  const double small = 3.141592653589793 / 4 * (0.1143 * 0.1143 - 0.10226 * 0.10226);
  const double large = 3.141592653589793 / 4 * (0.1683 * 0.1683 - 0.15408 * 0.15408);
  for (const Case& k : {// 7849.760: 0.240 from CS, 0.440 from CSB.
                        Case{"4,1000,0,0,,,114.3,6.02,,16.075", 16.075 / small, {"CS"}},
                        // 7850.116: 0.084 from CSB, 0.116 from CS; the closest first.
                        Case{"4,1000,0,0,,,168.3,7.11,,28.264", 28.264 / large, {"CSB", "CS"}},
                        // Written to eight decimals the tolerance is 0.1: 7849.760 is offered nothing.
                        Case{"4,1000,0,0,,,114.3,6.02,,16.07500000", 16.075 / small, {}}}) {
    SCOPED_TRACE(k.piece);
    CFreeFormatConverter c(host, options);
    const std::string out = Convert(c, std::string("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n") + k.piece + "\n");
    ASSERT_EQ(host.candidates.size(), 1u);
    EXPECT_NEAR(host.candidates.begin()->first, k.density, 1e-6);
    EXPECT_EQ(host.candidates.begin()->second, k.offered);
    if (!k.offered.empty()) {
      EXPECT_TRUE(Has(out, "BRANCHDATA=" + k.offered.front())) << out;
    }
  }
}

// The editor's input writer gives a case at T the expansion (T - 20) a(T) with a(T) linear in
// the table: between 20 and 100 deg.C a = 11 + (T - 20)/80, so 0.8 mm/m = 800 millionths gives
// u^2 + 880 u - 64000 = 0 for u = T - 20; below 20, a = 11 + (T - 20)/120 and -0.4 mm/m gives
// u^2 + 1320 u + 48000 = 0; between 100 and 200, a = 12 + (T - 100)/100 and 2.0 mm/m gives
// v^2 + 1280 v - 104000 = 0 for v = T - 100. A straight line between the table's strains gives
// 86.67, -18.33 and 191.2 deg.C instead.
TEST_F(Carried, TheTemperatureGivesBackTheCardsExpansionAndModulus) {
  libfiles::WriteMaterialFile(folder + "/sysmat.dat", {MetricSteel("CS", 7850)});
  CFreeFormatConverter c(host, options);
  Convert(c, "1,A\n5,UNITS,MM,M,,,N,MM,N,MM\n3,1,A,B,0,0,0\n4,1,0,0\n");
  auto alpha = [](double t) {
    return t < 20 ? 11 + (t - 20) / 120 : t < 100 ? 11 + (t - 20) / 80 : 12 + (t - 100) / 100;
  };
  struct Case {
    double expansion;  // mm/m
    double temperature;
  };
  for (const Case& k : {Case{0.8, 20 + (-880 + std::sqrt(880.0 * 880 + 4 * 64000)) / 2},
                        Case{-0.4, 20 + (-1320 + std::sqrt(1320.0 * 1320 - 4 * 48000)) / 2},
                        Case{2.0, 100 + (-1280 + std::sqrt(1280.0 * 1280 + 4 * 104000)) / 2}}) {
    SCOPED_TRACE(k.expansion);
    const auto t = c.TemperatureFromExpansion(k.expansion, "CS");
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, k.temperature, 1e-9);
    // The writer's expression on the temperature written (twelve digits) gives the card's value.
    const double written = std::stod(cnv::Real12(*t));
    EXPECT_NEAR((written - 20) * alpha(written) / 1000, k.expansion, 1e-6 * std::fabs(k.expansion));
  }
  // Young's modulus is linear between table points, in the first interval too: 200,500 N/mm2
  // lies 2.5/5 of the way from 203 kN/mm2 (20 deg.C) to 198 (100 deg.C).
  const auto t = c.TemperatureFromModulus(200500, "CS");
  ASSERT_TRUE(t);
  EXPECT_NEAR(*t, 60, 1e-9);
  EXPECT_NEAR(*c.TemperatureFromModulus(194500, "CS"), 100 + 3.5 / 7 * 100, 1e-9);
}

// A cold pull after the last piece lies at the end label: after the branch's ENDLABEL, where
// the import's current point is that label's. The card's cold pull is the displacement from the
// free to the pulled position negated (the input writer negates the editor's), so LCDATA, which
// the import puts into the editor's cold pull, holds it negated.
TEST_F(Carried, AColdPullOnTheLastPieceIsCarried) {
  CFreeFormatConverter c(host, options);
  const std::string out = Convert(c,
                                  "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,1000,0,0,,,168.3,7.11\n4,0,1000,0\n"
                                  "5,UNITS,MM,M,,,N,MM,N,MM,MM\n5,OPE,2.2,10,0.2,0.138,1,1,5,0,-2\n6,2\n"
                                  "3,2,B,C\n4,0,0,1000\n");
  EXPECT_TRUE(Has(out, "PROJ=1000,0,0\nENDLABEL=B\nCOLDPULL=\nSTARTLABEL=B")) << out;
  EXPECT_TRUE(Has(out, "LCDATA=OPE,,10,138,1,1,-5,0,2,,,")) << out;
  // One after the first piece stays at its PROJ.
  CFreeFormatConverter first(host, options);
  const std::string at_first = Convert(first,
                                       "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,1000,0,0,,,168.3,7.11\n4,0,1000,0\n"
                                       "5,UNITS,MM,M\n5,OPE,2.2,,0.2,,,,5\n6,1\n");
  EXPECT_TRUE(Has(at_first, "PROJ=1000,0,0\nCOLDPULL=\nENDLABEL=B")) << at_first;
  EXPECT_EQ(at_first.find("ENDLABEL=B\nCOLDPULL="), std::string::npos);
}

// The validator's unit words with its factors: inches per 100 feet for the expansion, PSI alone
// for a stress, CM, KN and MPA as multiples of the keyword file's units.
TEST_F(Carried, TheValidatorsUnitWordsAreConverted) {
  CFreeFormatConverter us(host, options);
  const std::string out = Convert(us,
                                  "1,A\n4,UNITS,IN,IN,IN,IN,LB,FT\n3,1,A,B,0,0,0\n4,120,0,0,,,6.625,0.28\n"
                                  "5,UNITS,IN,10,PSI,,LB,IN,PSI,,IN\n5,OPE,1.5,150,29.5,20,1,1,0.5\n");
  ASSERT_FALSE(out.empty()) << host.lines.front();
  for (const char* l : {"INPUTUNIT=PROJ_LENGTH,in", "INPUTUNIT=OD_THICKNESS,in", "INPUTUNIT=PRESSURE,lb/in2",
                        "INPUTUNIT=YOUNGS_MOD,lb/in2", "INPUTUNIT=ALLOWABLE,lb/in2",
                        // 150 psi; 20 thousand psi; a cold pull of 0.5 in, negated as the
                        // editor holds it.
                        "LCDATA=OPE,,150,20000,1,1,-0.5,,,,,"})
    EXPECT_TRUE(Has(out, l)) << l << "\n" << out;
  ASSERT_EQ(us.LoadcaseData().size(), 1u);
  // 1.5 in per 100 ft, held in inches per inch (feet are held as inches): 1.5 x 25.4 mm /
  // 30,480 mm = 0.00125 of strain.
  EXPECT_NEAR(us.LoadcaseData()[0].expansion, 0.00125, 1e-15);
  // 29.5 millions of psi.
  EXPECT_NEAR(us.LoadcaseData()[0].modulus, 29.5e6, 1e-6);

  CFreeFormatConverter metric(host, options);
  const std::string m = Convert(metric,
                                "1,A\n4,UNITS,CM,MM,MM,MM\n3,1,A,B,0,0,0\n4,100,0,0,,,168.3,7.11\n4,0,5,0\n"
                                "5,UNITS,MM,M,MPA,,KN,MM,MPA\n5,OPE,2.2,1.5,0.2,0.138\n");
  ASSERT_FALSE(m.empty()) << host.lines.front();
  // 100 cm = 1000 mm; 1.5 MPa = 1.5 N/mm2; 0.138 thousand MPa = 138 N/mm2.
  EXPECT_TRUE(Has(m, "INPUTUNIT=PROJ_LENGTH,mm")) << m;
  EXPECT_TRUE(Has(m, "PROJ=1000,0,0")) << m;
  EXPECT_TRUE(Has(m, "INPUTUNIT=PRESSURE,N/mm2")) << m;
  EXPECT_TRUE(Has(m, "LCDATA=OPE,,1.5,138,,,,,,,,")) << m;
  // 0.2 millions of kN/mm2 = 2e8 N/mm2.
  EXPECT_NEAR(metric.LoadcaseData()[0].modulus, 0.2e6 * 1000, 1e-3);
  EXPECT_FALSE(host.Has("ERROR"));
}

// The anchor movements, point forces and supports are declared in their units cards' units; a
// multiple is scaled, and moments go to the editor's force times metre (pound-force times foot).
// A support's flexibility (length per force, a thousandth in the editor) is declared as the
// editor's spring rate, force per length.
TEST_F(Carried, MovementsForcesAndSupportsKeepTheirUnits) {
  struct Case {
    const char* cards;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      // 0.5 ft = 6 in, -0.25 ft = -3 in, the rotation as it stands; 1.5 kip = 1500 lb, 120 lb.in =
      // 10 lb.ft, -60 lb.in = -5 lb.ft.
      {"7,UNITS,FT\n7,A,OPE,0.5,0,-0.25,1,0,0\n8,UNITS,KIP,LB,IN\n8,B,OPE,1.5,0,0,120,0,-60\n",
       {"INPUTUNIT=ANCHOR_DISP,in", "INPUTUNIT=POINT_FORCE,lb", "ANCHORDISP=OPE,6,0,-3,1,0,0",
        "POINTFORCE=OPE,1500,0,0,10,0,-5"}},
      // 0.5 cm = 5 mm; 1.5 kN = 1500 N, 2000 N.mm = 2 N.m.
      {"7,UNITS,CM\n7,A,OPE,0.5,0,0,0,0,0\n8,UNITS,KN,N,MM\n8,B,SUS,1.5,0,0,2000,0,0\n",
       {"INPUTUNIT=ANCHOR_DISP,mm", "INPUTUNIT=POINT_FORCE,N", "ANCHORDISP=OPE,5,0,0,0,0,0",
        "POINTFORCE=SUS,1500,0,0,2,0,0"}},
      // 0.5 in/lb gives 0.0005; after a second units card 1.2 ft/kip = 1.2 x 12 / 1000 = 0.0144
      // in/lb gives 1.44e-05, the movement 0.1 ft = 1.2 in and the stop 0.05 ft = 0.6 in, negated.
      {"9,UNITS,IN,LB,IN\n9,A,T,Y,,,,,0.5,0.25\n9,UNITS,FT,KIP,FT\n9,B,L,Y,,,,,1.2,0.1,0.05\n",
       {"INPUTUNIT=SUPPORT_STIFFNESS,lb/in", "INPUTUNIT=SUPPORT_DISP,in", "CONSTRAINT=T,Y,,,,,0.0005,0.25,,",
        "CONSTRAINT=L,Y,,,,,1.44e-05,1.2,-0.6,"}},
      // 2 m/kN = 0.002 m/N gives 2e-06 in N/m; 0.5 cm = 5 mm.
      {"9,UNITS,M,KN,CM\n9,A,T,Y,,,,,2,0.5\n",
       {"INPUTUNIT=SUPPORT_STIFFNESS,N/m", "INPUTUNIT=SUPPORT_DISP,mm", "CONSTRAINT=T,Y,,,,,2e-06,5,,"}},
  };
  for (const Case& c : cases) {
    CFreeFormatConverter conv(host, options);
    const std::string out =
        Convert(conv, std::string("1,A\n4,UNITS,IN,IN,IN,IN,LB,FT\n3,1,A,B,0,0,0\n4,120,0,0,,,6.625,0.28\n") + c.cards);
    ASSERT_FALSE(out.empty()) << host.lines.front();
    for (const char* l : c.lines) EXPECT_TRUE(Has(out, l)) << l << "\n" << out;
  }
  EXPECT_FALSE(host.Has("ERROR"));
}

// Every value the keyword file cannot carry is named with its card's line and text; a value that
// a keyword carries (field 12 of a load case card) is carried instead.
TEST_F(Carried, TheNotesNameWhatNoKeywordCarries) {
  CFreeFormatConverter c(host, options);
  const std::string out = Convert(c,
                                  "1,A\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y\n1,N\n1,NM\n"
                                  "1,WEIGHT,,-Y\n"            // 10
                                  "1,2UDL,,-Y\n"              // 11
                                  "1,WEIGHT,SEIS,Z\n"         // 12
                                  "3,1,A,B,0,0,0,,,,2\n"      // 13: ASME III class 2
                                  "4,UNITS,MM,MM,MM,MM,KG,M\n"
                                  "4,1000,0,0,FL,,168.3,7.11,,,18.64\n"  // 15: a flange; contents
                                  "4,0,1000,0,B3,229\n"          // 16: a bend of type B3
                                  "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
                                  "5,SUS,0,10,0.2,0.138,1,1,,,,80,0.5,1,0.15,0.16\n"  // 18
                                  "5,SEIS,0,10,0.2,0.138,1,1\n"                      // 19
                                  "5,OPE,2.2,10,0.19,0.132,1,1\n"                    // 20
                                  "U,,S,SUS\n"                                       // 21
                                  "S,SUS,,,1,1,,0.75\n");
  ASSERT_FALSE(out.empty());
  // Field 12 goes to LCDATA position 9, which the import keeps as the case's seventh item; the
  // ASME III class to the ninth position of the branch data.
  EXPECT_TRUE(Has(out, "BRANCHDATA=,,,,,,,,2\nLCDATA=SUS,,1,138,1,1,,,,0.5,,")) << out;
  const std::string e = "Young's modulus of load case ";
  const std::string why = " (no library material was matched, so no temperature gives it back; ";
  const std::vector<std::string> expected = {
      "A|B|contents|18.64",
      "|12|the dead-weight direction Z of load case SEIS, which is not its contents' (-Y): the keyword file gives a "
      "load case one direction for its whole dead weight|1,WEIGHT,SEIS,Z",
      "|15|the SIF marker FL at the branch's start A, which the keyword file has no line for: enter it under Point > "
      "SIF/Marker...|4,1000,0,0,FL,,168.3,7.11,,,18.64",
      "|16|the bend type B3 (a plain bend, E, in the keyword file)|4,0,1000,0,B3,229",
      "|18|the shear modulus (field 11) of load case SUS|5,SUS,0,10,0.2,0.138,1,1,,,,80,0.5,1,0.15,0.16",
      "|18|the second allowable stress (field 14) of load case SUS|5,SUS,0,10,0.2,0.138,1,1,,,,80,0.5,1,0.15,0.16",
      "|18|the third allowable stress (field 15) of load case SUS|5,SUS,0,10,0.2,0.138,1,1,,,,80,0.5,1,0.15,0.16",
      "|18|" + e + "SUS" + why + "the editor takes the material's)|5,SUS,0,10,0.2,0.138,1,1,,,,80,0.5,1,0.15,0.16",
      "|19|" + e + "SEIS" + why + "the editor takes the material's)|5,SEIS,0,10,0.2,0.138,1,1",
      "|20|the thermal expansion of load case OPE" + why + "enter the material and the case's temperature)|"
      "5,OPE,2.2,10,0.19,0.132,1,1",
      "|20|" + e + "OPE" + why + "the editor takes the material's)|5,OPE,2.2,10,0.19,0.132,1,1",
      "|21|the design-code card U (enter the code compliance data before the run)|U,,S,SUS",
  };
  EXPECT_EQ(c.LostValues(), expected);
}

// A case's own dead-weight direction goes on its LOADCASE line, which the import applies to the
// case's whole dead weight, where nothing else then changes: the case has no contents direction
// of its own and no piece has contents. Otherwise it is named.
TEST_F(Carried, ACasesDeadWeightDirectionIsCarriedWhereItActsOnTheWholeDeadWeight) {
  struct Case {
    const char* what;
    const char* weight;
    const char* contents;
    bool carried;
  };
  const Case cases[] = {
      {"no contents", "1,WEIGHT,SEIS,Z", "", true},
      {"contents on the piece", "1,WEIGHT,SEIS,Z", "18.64", false},
      {"a direction by its components", "1,WEIGHT,SEIS,,0,0,1", "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CFreeFormatConverter c(host, options);
    const std::string out = Convert(c, std::string("1,A\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y\n1,N\n1,NM\n"
                                                   "1,WEIGHT,,-Y\n1,2UDL,,-Y\n") +
                                           k.weight + "\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,," +
                                           k.contents + "\n5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SEIS,0,10,0.2,0.138,1,1\n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(Has(out, "LOADCASE=SEIS,Z"), k.carried) << out;
    const auto notes = c.LostValues();
    const bool named = std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
      return n.rfind("|12|the dead-weight direction ", 0) == 0 && n.find("of load case SEIS") != std::string::npos;
    });
    EXPECT_EQ(named, !k.carried);
  }
}

// The design-code cards that the import reads from the keyword file are carried: ASME III Class 1
// loadings (Q) as CLASS1 lines, Class 2 and 3 combinations (R) as DCODE lines, the BS 806 cards
// (M, N) as the DCODE806 lines; what those lines have no place for is named.
TEST_F(Carried, DesignCodeCardsGoToTheKeywordsTheImportReads) {
  const std::string job = "1,A\n1\n1\n1\n1\n1\n";
  CFreeFormatConverter asme(host, options);
  const std::string a = Convert(asme, job +
                                          "1,Y,ASM3,1989,Y,Y\n3,1,A,B,0,0,0\n4,1000,0,0,,,168.3,7.11\n"
                                          "Q,100,A,W,SUS,T,OPE,R,1\n"  // 10
                                          "R,SUS,,OPE,2,B,MOV\n");     // 11
  EXPECT_TRUE(Has(a, "CLASS1=100,A,W:SUS,T:OPE\nDCODE=R,SUS,,OPE,,,2,B")) << a;
  EXPECT_EQ(asme.LostValues(),
            (std::vector<std::string>{
                "|10|the loadset R 1 of the ASME III Class 1 loading (enter it with the code compliance data)|"
                "Q,100,A,W,SUS,T,OPE,R,1",
                "|11|the support movement case MOV of the ASME III combination (enter it with the code compliance "
                "data)|R,SUS,,OPE,2,B,MOV"}));

  CFreeFormatConverter bs(host, options);
  const std::string b = Convert(bs, job +
                                        "1,Y,BS806,1986,Y,Y\n3,1,A,B,0,0,0\n4,1000,0,0,,,168.3,7.11\n"
                                        "M,Y,SUS,NIDW\nM,OPE1,OPE2,$\nOPE3\nM,HOT\nN,S,SUS,F,1.2,O,WIND,D,1\n");
  EXPECT_TRUE(Has(b, "DCODE806_SEC=Y,SUS,NIDW\nDCODE806_MSR=OPE1,OPE2,OPE3\nDCODE806_MHS=HOT\n"
                     "DCODE806_OCC=1.2,S:SUS,O:WIND,D:1"))
      << b;
  EXPECT_TRUE(bs.LostValues().empty());
  // Another code's cards are not written where the import would take them for the job's.
  CFreeFormatConverter other(host, options);
  const std::string o = Convert(other, job + "1,N,B31.3,2018,Y,Y\n3,1,A,B,0,0,0\n4,1000,0,0,,,168.3,7.11\nR,SUS,,OPE\n");
  EXPECT_EQ(o.find("DCODE="), std::string::npos);
  EXPECT_EQ(other.LostValues(),
            (std::vector<std::string>{"|10|the design-code card R, which is not of the job's design code|R,SUS,,OPE"}));
}

// The job cards' values the editor decides for itself are named where they differ from what its
// runs take: a weight switched off (the runs always weigh the pipe and its contents), an
// iteration count of the one-way supports other than the editor's 20, and a Poisson's ratio
// other than the editor's 0.3. The editor's own values are not named.
TEST_F(Carried, TheJobCardsValuesTheEditorTakesItselfAreNamed) {
  const char* const piping = "1,WEIGHT,,-Y\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11\n"
                             "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,OPE,0,10,0.2,0.138,1,1\n";
  {
    CFreeFormatConverter c(host, options);
    ASSERT_FALSE(Convert(c, std::string("1,A\n1\n1\n1\n1\n1\n1,Y,31.3,2018,N,N,N,40\n1,N\n1,NM,0.28\n") + piping).empty());
    const std::vector<std::string> notes = c.LostValues();
    const auto named = [&](const std::string& start) {
      return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(named("|7|the self weight switched off (field 4)"));
    EXPECT_TRUE(named("|7|the second load switched off (field 5)"));
    EXPECT_TRUE(named("|7|the iteration count 40 of the one-way supports (field 7)"));
    EXPECT_TRUE(named("|9|Poisson's ratio 0.28 (enter it under Edit > Analysis parameters"));
  }
  CFreeFormatConverter c(host, options);
  ASSERT_FALSE(Convert(c, std::string("1,A\n1\n1\n1\n1\n1\n1,Y,31.3,2018,Y,Y,N,20\n1,N\n1,NM,0.300\n") + piping).empty());
  for (const std::string& n : c.LostValues()) EXPECT_TRUE(n.rfind("|7|", 0) != 0 && n.rfind("|9|", 0) != 0) << n;
}
