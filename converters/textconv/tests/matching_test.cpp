// Pipe sizes, materials and temperatures matched against library files written into a test
// data folder; the numbers are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "libfiles/common.hpp"
#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "test_host.hpp"

using namespace textconv;
using textconv::test::Host;

namespace {

libfiles::CPipeSize Size(const char* nominal, const char* schedule, double od, double wall, int units = 1) {
  libfiles::CPipeSize p;
  p.nominal = nominal;
  p.schedule = schedule;
  p.diameter = od;
  p.wall = wall;
  p.units = units;
  return p;
}

// Carbon steel in imperial units: 490 lb/ft3; moduli in millions of lb/in2; expansion
// 7.0 millionths per deg.F (12.6 per deg.C) from the base 68 deg.F (20 deg.C).
libfiles::CMaterial ImperialSteel(const char* code) {
  libfiles::CMaterial m;
  m.code = code;
  m.description = "Carbon steel";
  m.units = 0;
  m.density = 490;
  m.base_temperature = 68;
  test::Table(m.modulus_temps, {70, 300, 500});
  test::Table(m.modulus, {29.5, 29.0, 28.0});
  test::Table(m.expansion_temps, {68, 248, 608});
  test::Table(m.expansion, {7.0, 7.0, 7.0});
  return m;
}

class Matching : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = plat::GetDataFolder();
    ASSERT_FALSE(folder.empty());
  }
  std::string Convert(const std::string& input) {
    CFreeFormatConverter c(host, options);
    return c.ConvertText(input);
  }
  bool Has(const std::string& out, const std::string& line) { return out.find("\n" + line + "\n") != std::string::npos; }

  talvtest::TempDir data{"textconv_lib"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", data.path()};
  std::string folder;
  Host host;
  TextconvOptions options = test::Off();
};

const char* const kPipes =
    "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,28.26\n"
    "3,2,B,C\n4,0,1000,0,,,114.3,6.02,,17\n";

}  // namespace

TEST_F(Matching, LibrarySizesPreferInchesAndSmallerSizes) {
  libfiles::WritePipeFile(folder + "/syspip.dat",
                          {Size("150MM", "STD", 168.3, 7.11), Size("6IN", "40", 6.625, 0.28, 0),
                           Size("100MM", "X", 114.3, 6.02), Size("4IN", "40", 114.3, 6.02)});
  options.MatchPipes = true;
  const std::string out = Convert(kPipes);
  // 6.625 in = 168.275 mm and 0.28 in = 7.112 mm lie within 0.1 of the piece.
  EXPECT_TRUE(Has(out, "PIPEDATA=6IN,40")) << out;
  EXPECT_TRUE(Has(out, "PIPEDATA=4IN,40")) << out;
  EXPECT_EQ(out.find("USERPIPE"), std::string::npos);
  EXPECT_EQ(ParseNominalSize("2IN").first, 0);
  EXPECT_LT(ParseNominalSize("2IN").second, ParseNominalSize("4IN").second);
  EXPECT_EQ(ParseNominalSize("100MM"), (std::pair<int, double>{1, 100}));
  EXPECT_EQ(ParseNominalSize("STD").first, 2);
}

TEST_F(Matching, UserSizesWhenNothingMatches) {
  options.MatchPipes = true;
  const std::string out = Convert(
      "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,1,0,0,,,168.3,7.11\n4,1,0,0,,,168.3,10.97\n"
      "4,1,0,0,,,114.3,6.02\n4,1,0,0,,,114.3,8.56\n4,1,0,0,,,168.3,7.11\n");
  EXPECT_TRUE(Has(out, "USERPIPE=USR1,SCH1,M,168.3,7.11"));
  EXPECT_TRUE(Has(out, "USERPIPE=USR1,SCH2,M,168.3,10.97"));
  EXPECT_TRUE(Has(out, "USERPIPE=USR2,SCH1,M,114.3,6.02"));
  EXPECT_TRUE(Has(out, "USERPIPE=USR2,SCH2,M,114.3,8.56"));
  EXPECT_TRUE(Has(out, "PIPEDATA=USR1,SCH1\nPROJ=1,0,0\nPIPEDATA=USR1,SCH2"));
}

TEST_F(Matching, PiecesWithoutASizeTakeTheNextOne) {
  libfiles::WritePipeFile(folder + "/syspip.dat", {Size("4IN", "40", 114.3, 6.02)});
  options.MatchPipes = true;
  const std::string out = Convert("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM\n4,1,0,0\n4,1,0,0,,,114.3,6.02\n");
  EXPECT_TRUE(Has(out, "STARTLABEL=A\nPIPEDATA=4IN,40\nPROJ=1,0,0\nENDLABEL=B")) << out;
  host.lines.clear();
  Convert("1,A\n3,1,A,B,0,0,0\n4,1,0,0\n");
  EXPECT_TRUE(host.Has("Unable to assign pipe size (line 3)"));
  EXPECT_TRUE(host.Has("Unable to match pipe size -0.325382,-0.325382 (line 3)"));
}

TEST_F(Matching, DensityOfAPieceAndTheLibraryMaterial) {
  CFreeFormatConverter c(host, options);
  c.ConvertText("1,A\n4,UNITS,MM,MM,MM,MM,KG,M\n3,1,A,B,0,0,0\n4,1,0,0\n");
  CConvProjection p;
  p.od = 168.3;
  p.thickness = 7.11;
  p.weight = 28.26;
  // w / (pi/4 (D^2 - d^2)) with D = 0.1683 m, d = 0.15408 m.
  const double area = 3.141592653589793 / 4 * (0.1683 * 0.1683 - 0.15408 * 0.15408);
  EXPECT_NEAR(c.ProjectionDensity(p), 28.26 / area, 1e-6);
  EXPECT_NEAR(c.ProjectionDensity(p), 7849.0, 0.01);
  // 490 lb/ft3 = 490 x 0.45359237 / 0.3048^3 kg/m3.
  EXPECT_NEAR(490 * 0.45359237 / std::pow(0.3048, 3), 7849.04, 0.01);
}

TEST_F(Matching, MaterialsChosenForBranchesAndTemperaturesDeduced) {
  libfiles::WriteMaterialFile(folder + "/sysmat.dat", {ImperialSteel("CS1"), ImperialSteel("CS2")});
  options.MatchMaterials = options.MatchTemperatures = true;
  host.choose = [](double, const std::vector<std::string>& codes) { return codes.empty() ? "" : codes.back(); };
  // Modulus half-way between 29.0 (300 deg.F) and 28.0 (500 deg.F) millions of lb/in2, in
  // thousands of N/mm2 on the card: T = 400 deg.F = 204.4444 deg.C.
  const double e300 = 29.0 * 4.4482216152605 / (25.4 * 25.4) * 1e6, e500 = 28.0 * 4.4482216152605 / (25.4 * 25.4) * 1e6;
  const std::string modulus = cnv::Real12((e300 + e500) / 2 / 1e6);
  const std::string out = Convert(
      "1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1000,0,0,,,168.3,7.11,,28.26\n"
      "5,UNITS,MM,M,,,N,MM,N,MM\n5,OPE,2.52,,"
      + modulus + "\n3,2,B,C\n4,0,1000,0,,,168.3,7.11,,50\n");
  EXPECT_EQ(host.shown, 1);
  ASSERT_EQ(host.candidates.size(), 2u);
  // The first branch matches both library materials; the second (50 kg/m) none.
  EXPECT_EQ(host.candidates.begin()->second, (std::vector<std::string>{"CS1", "CS2"}));
  EXPECT_TRUE(std::next(host.candidates.begin())->second.empty());
  EXPECT_NE(out.find("\nBRANCHDATA=CS2\nLCDATA=OPE,220,,,,,,,,,204.4444444"), std::string::npos) << out;
  EXPECT_EQ(out.find("BRANCHDATA=\n"), std::string::npos);
}

// The keyword file is written only after the conversion: while the matching dialog waits for
// the user no file (not even an empty one) stands where the editor will look for it.
TEST_F(Matching, NoKeywordFileWhileTheMaterialsAreMatched) {
  libfiles::WriteMaterialFile(folder + "/sysmat.dat", {ImperialSteel("CS1")});
  options.MatchMaterials = true;
  talvtest::TempDir dir{"textconv_waiting"};
  const std::string output = dir.file("job.CNV");
  bool seen = true;
  host.choose = [&](double, const std::vector<std::string>& codes) {
    seen = std::filesystem::exists(output);
    return codes.empty() ? "" : codes.front();
  };
  dir.write("job.INP", test::ReplaceLine(test::kValidJob, "4,10,0,0,,,168.3,7.11", "4,10,0,0,,,168.3,7.11,,28.26"));
  CFreeFormatConverter c(host, options);
  c.Convert(dir.file("job.INP"), output);
  EXPECT_EQ(host.shown, 1);
  EXPECT_FALSE(seen);
  EXPECT_EQ(host.lines.back(), "Finished converting.");
  EXPECT_NE(dir.read("job.CNV").find("BRANCHDATA=CS1\n"), std::string::npos) << dir.read("job.CNV");
}

TEST_F(Matching, CancelledChoiceAndMixedBranches) {
  libfiles::WriteMaterialFile(folder + "/sysmat.dat", {ImperialSteel("CS1")});
  options.MatchMaterials = true;
  // Cancel: no branch gets a material.
  std::string out = Convert(kPipes);
  EXPECT_EQ(host.shown, 1);
  EXPECT_EQ(out.find("BRANCHDATA"), std::string::npos);
  // Densities 1 or more apart in one branch: no density for it, an empty candidate table.
  host.choose = [](double, const std::vector<std::string>& codes) { return codes.empty() ? "" : codes.front(); };
  out = Convert("1,A\n3,1,A,B,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M\n4,1,0,0,,,168.3,7.11,,28.26\n4,1,0,0,,,168.3,7.11,,29\n");
  EXPECT_EQ(host.shown, 2);
  EXPECT_TRUE(host.candidates.empty());
  EXPECT_EQ(out.find("BRANCHDATA"), std::string::npos);
  // Matching off: no dialog.
  options.MatchMaterials = false;
  Convert(kPipes);
  EXPECT_EQ(host.shown, 2);
}

TEST_F(Matching, StrainAndModulusFromTheTables) {
  const libfiles::CMaterial m = ImperialSteel("CS1");
  // ((B - A) aA + (T - B) aT) / 1e6 with A = B = 68 deg.F: (428 - 68) x 7.0e-6 = 2.52e-3.
  EXPECT_NEAR(ExpansionStrain(m, 20, 428), 2.52e-3, 1e-12);
  EXPECT_EQ(ExpansionStrain(m, 20, 700), -999999);
  // 29.0 millions of lb/in2 = 29.0e6 x 4.4482216152605 / 25.4^2 N/mm2 (a pound-force is
  // 0.45359237 kg x 9.80665 m/s2).
  EXPECT_NEAR(ModulusAt(m, 300), 199947.961502, 1e-5);
  EXPECT_EQ(ModulusAt(m, 20), -999999);
  EXPECT_EQ(*UnitFactor("ft", "mm"), 304.8);
  EXPECT_EQ(*UnitFactor("in", "mm"), 25.4);
  EXPECT_EQ(*UnitFactor("m", "in"), 39.37007874015748);
  EXPECT_EQ(*UnitFactor("lb", "N"), 4.4482216152605);
  EXPECT_NEAR(*UnitFactor("lb", "kg"), 0.45359237, 1e-15);
  EXPECT_EQ(*UnitFactor("kg", "N"), 9.80665);
  EXPECT_EQ(*UnitFactor("ft", "ft"), 12);
  EXPECT_EQ(*UnitFactor("", "mm"), 1);
  EXPECT_FALSE(UnitFactor("mm", "kg"));
  EXPECT_FALSE(LengthWord("KN"));
  EXPECT_FALSE(ForceWord("MM"));
  EXPECT_EQ(*ConvertTemperature(428, "deg.C", "deg.F"), 220);
  EXPECT_FALSE(ConvertTemperature(1, "K", "deg.C"));
}
