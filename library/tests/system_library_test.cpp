// The shipped system library, as the build generated it into share/TALV_608.
#include <gtest/gtest.h>

#include "libfiles/editor_libraries.hpp"
#include "libfiles/support_catalogue.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

const std::filesystem::path kShare = LIBFILES_SHARE_DIR;

TEST(SystemLibrary, LoadsThroughTheEditorsReaders) {
  ComponentLibraries libs;
  std::string error;
  ASSERT_TRUE(LoadComponentLibraries(kShare, libs, &error)) << error;
  EXPECT_GE(libs.materials.size(), 3u);
  EXPECT_GE(libs.pipe_sizes.size(), 18u);
  ASSERT_TRUE(libs.fittings.count("WN"));
  ASSERT_TRUE(libs.fittings.count("GATE"));
  EXPECT_EQ(libs.bends.size(), 2u);
  EXPECT_FALSE(libs.reducers.empty());

  // Figures checked against the published standards.
  // ASME B36.10M NPS 2 Sch 40: OD 2.375 in, wall 0.154 in, so ID 2.067 in as tabulated.
  CPipeSize p;
  ASSERT_TRUE(GetPipeSize(libs.pipe_sizes, "2IN", "40", p));
  EXPECT_EQ(p.units, 0);
  EXPECT_NEAR(p.diameter - 2 * p.wall, 2.067, 1e-9);
  // NPS 6 STD: ID 6.065 in; B16.9 long radius 1.5 x 6 = 9 in, short radius 6 in.
  ASSERT_TRUE(GetPipeSize(libs.pipe_sizes, "6IN", "STD", p));
  EXPECT_NEAR(p.diameter - 2 * p.wall, 6.065, 1e-9);
  EXPECT_EQ(p.long_radius, 9.0);
  EXPECT_EQ(p.short_radius, 6.0);
  // No short radius elbow below NPS 1: not given, never 0.
  ASSERT_TRUE(GetNominal(libs.pipe_sizes, "0.5IN", p));
  EXPECT_TRUE(IsUnset(p.short_radius));
  EXPECT_EQ(p.nominal_user, 0);
  // B16.5 class 150 weld neck NPS 2: 2 7/16 in through the hub and the 1/16 in raised face, 2.50
  // in; B16.10 class 150 gate NPS 4: 9.00 in. Fittings are system entries without rotary inertia.
  const auto& wn = libs.fittings.at("WN").nominals.at("2IN").ratings.at("150");
  EXPECT_EQ(wn.length, 2.50);
  EXPECT_EQ(wn.units, 0);
  EXPECT_TRUE(IsUnset(wn.inertia));
  EXPECT_EQ(libs.fittings.at("GATE").nominals.at("4IN").ratings.at("150").length, 9.00);
  EXPECT_NE(libs.fittings.at("GATE").user, 1);  // a system entry
  ASSERT_TRUE(libs.fittings.count("SO") && libs.fittings.count("BL"));
  ASSERT_TRUE(libs.fittings.count("GLOBE") && libs.fittings.count("CHECK"));
  // B16.9 concentric reducer NPS 6 x 4: H = 5.50 in.
  auto red = std::find_if(libs.reducers.begin(), libs.reducers.end(),
                          [](const auto& e) { return e.large == "6IN" && e.small == "4IN"; });
  ASSERT_NE(red, libs.reducers.end());
  EXPECT_EQ(red->length, 5.50);
}

// Rows of the shipped flange and valve files against the printed figures of their tables: the
// B16.5 length with its raised face (1/16 in for classes 150 and 300, 1/4 in for 600) and B16.10's
// face-to-face in inches, the weight in kg as the table prints it; the files hold lb, so a row's
// weight times 0.45359237 kg/lb gives the table's kg back within the 0.01 lb the files are
// written to (0.005 lb = 0.0023 kg).
TEST(SystemLibrary, FittingRowsMatchTheirTables) {
  ComponentLibraries libs;
  std::string error;
  ASSERT_TRUE(LoadComponentLibraries(kShare, libs, &error)) << error;
  struct Row {
    const char* code;
    const char* nominal;
    const char* rating;
    double length_in;
    double weight_kg;  // 0: the table has none
  };
  const Row rows[] = {
      // Weld neck: Y 2 7/16 + 1/16 = 2.5 in; Y 3 15/16 + 1/16 = 4 in.
      {"WN", "2IN", "150", 2.5, 2.72},
      {"WN", "8IN", "150", 4.0, 19.05},
      // Y 2 3/8 (printed 2.83 in the dimension table, digits swapped) + 1/16 = 2.4375 in.
      {"WN", "1.5IN", "150", 2.4375, 1.81},
      {"WN", "0.5IN", "300", 2.0625, 0.78},  // the class 300 table's figure to 0.01 kg
      {"WN", "8IN", "300", 4.375, 31.30},
      {"WN", "24IN", "300", 6.625, 263.08},
      {"WN", "3IN", "600", 3.5, 8.16},  // Y 3 1/4 + 1/4
      {"WN", "8IN", "600", 5.5, 54.43},
      {"WN", "24IN", "600", 8.25, 443.16},  // doubtful in the table, kept as it chose
      // Slip-on: Y + 1/16 (classes 150, 300) or + 1/4 (600).
      {"SO", "3.5IN", "150", 1.25, 4.99},
      {"SO", "12IN", "150", 2.1875, 29.03},
      {"SO", "2IN", "300", 1.3125, 2.80},
      {"SO", "12IN", "300", 2.875, 52.16},
      {"SO", "4IN", "600", 2.375, 15.24},
      {"SO", "20IN", "600", 5.25, 250.38},
      // Blind: tf + raised face.
      {"BL", "3IN", "150", 0.9375, 4.08},
      {"BL", "12IN", "150", 1.25, 55.79},
      {"BL", "2.5IN", "300", 1.0, 4.75},
      {"BL", "8IN", "300", 1.625, 36.74},
      {"BL", "5IN", "600", 2.0, 30.84},
      {"BL", "24IN", "600", 4.25, 566.99},
      // Valves: B16.10 face-to-face; one maker's weights.
      {"GATE", "4IN", "150", 9.0, 43},
      {"GATE", "8IN", "300", 16.5, 194},
      {"GATE", "3IN", "300", 11.125, 43},
      {"GATE", "2.5IN", "600", 13.0, 41},  // B16.10's 13 in, not 330 mm / 25.4 = 12.99
      {"GATE", "20IN", "600", 47.0, 2500},
      {"GATE", "24IN", "300", 45.0, 0},
      {"GLOBE", "10IN", "150", 24.5, 325},
      {"GLOBE", "16IN", "150", 36.0, 0},
      {"GLOBE", "12IN", "300", 28.0, 760},
      {"GLOBE", "8IN", "600", 26.0, 660},
      {"CHECK", "20IN", "150", 38.5, 700},
      {"CHECK", "8IN", "300", 21.0, 176},
      {"CHECK", "12IN", "600", 33.0, 614},
      {"CHECK", "5IN", "600", 20.0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.code) + " " + row.nominal + " " + row.rating);
    ASSERT_TRUE(libs.fittings.count(row.code));
    const auto& nominals = libs.fittings.at(row.code).nominals;
    ASSERT_TRUE(nominals.count(row.nominal));
    ASSERT_TRUE(nominals.at(row.nominal).ratings.count(row.rating));
    const auto& r = nominals.at(row.nominal).ratings.at(row.rating);
    EXPECT_EQ(r.units, 0);
    EXPECT_EQ(r.length, row.length_in);
    if (row.weight_kg > 0) {
      EXPECT_NEAR(r.weight * 0.45359237, row.weight_kg, 0.0023);
    } else {
      EXPECT_TRUE(IsUnset(r.weight));
    }
    EXPECT_TRUE(IsUnset(r.inertia));
  }
  // Sizes the tables leave out have no record: B16.10 has no class 300 globe valve above NPS 12,
  // the tables no class 600 valve below NPS 2.
  EXPECT_EQ(libs.fittings.at("GLOBE").nominals.count("14IN"), 1u);
  EXPECT_EQ(libs.fittings.at("GLOBE").nominals.at("14IN").ratings.count("300"), 0u);
  EXPECT_EQ(libs.fittings.at("GATE").nominals.at("1.5IN").ratings.count("600"), 0u);
}

// Every flange of the three kinds and classes, NPS 1/2 to 24, has a length and a weight; every
// valve has a length, and a weight wherever its table gives one (98 of its 113 rows; the gate
// valves below NPS 2 come from B16.10 alone).
TEST(SystemLibrary, EveryFlangeAndTabledValveCarriesItsWeight) {
  ComponentLibraries libs;
  std::string error;
  ASSERT_TRUE(LoadComponentLibraries(kShare, libs, &error)) << error;
  const char* const sizes[] = {"0.5IN", "0.75IN", "1IN", "1.25IN", "1.5IN", "2IN", "2.5IN", "3IN", "3.5IN", "4IN",
                               "5IN",   "6IN",    "8IN", "10IN",   "12IN",  "14IN", "16IN", "18IN", "20IN", "24IN"};
  for (const char* code : {"WN", "SO", "BL"})
    for (const char* rating : {"150", "300", "600"})
      for (const char* nominal : sizes) {
        SCOPED_TRACE(std::string(code) + " " + nominal + " " + rating);
        const auto& r = libs.fittings.at(code).nominals.at(nominal).ratings.at(rating);
        EXPECT_GT(r.length, 0.0);
        EXPECT_GT(r.weight, 0.0);
      }
  int valves = 0, weighed = 0;
  for (const char* code : {"GATE", "GLOBE", "CHECK"})
    for (const auto& [nominal, n] : libs.fittings.at(code).nominals)
      for (const auto& [rating, r] : n.ratings) {
        EXPECT_GT(r.length, 0.0) << code << " " << nominal << " " << rating;
        EXPECT_TRUE(IsUnset(r.weight) || r.weight > 0.0);
        ++valves;
        if (!IsUnset(r.weight)) ++weighed;
      }
  EXPECT_EQ(valves, 113 + 10);
  EXPECT_EQ(weighed, 98);
  // A blind flange is no lighter than the slip-on of its size and class.
  for (const char* rating : {"150", "300", "600"})
    for (const char* nominal : sizes)
      EXPECT_GE(libs.fittings.at("BL").nominals.at(nominal).ratings.at(rating).weight,
                libs.fittings.at("SO").nominals.at(nominal).ratings.at(rating).weight)
          << nominal << " " << rating;
}

// Class 600 gate valves against the cited mm table (NPS 2 to 24); the class 150 and 300 rows of
// the same table agree with the B16.10 lengths in inches.
TEST(SystemLibrary, GateValveFaceToFaceMatchesTheCitedTable) {
  ComponentLibraries libs;
  std::string error;
  ASSERT_TRUE(LoadComponentLibraries(kShare, libs, &error)) << error;
  const auto& gate = libs.fittings.at("GATE").nominals;
  struct Row {
    const char* nominal;
    const char* rating;
    double mm;
  };
  const Row rows[] = {
      {"2IN", "600", 292},    // 292 / 25.4 = 11.496 in
      {"8IN", "600", 660},    // 25.984 in
      {"14IN", "600", 889},   // 35.000 in
      {"24IN", "600", 1397},  // 55.000 in
      {"8IN", "150", 292},    // 11.50 in
      {"8IN", "300", 419},    // 16.50 in
      {"14IN", "300", 762},   // 30.00 in
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.nominal) + " class " + row.rating);
    const auto& r = gate.at(row.nominal).ratings.at(row.rating);
    // The table rounds to whole mm: 0.5 mm / 25.4 = 0.02 in.
    EXPECT_NEAR(r.length, row.mm / 25.4, 0.02);
  }
  // The table starts at NPS 2: class 600 NPS 1 1/2 is not given.
  EXPECT_EQ(gate.at("1.5IN").ratings.count("600"), 0u);
  EXPECT_EQ(gate.at("1.5IN").ratings.count("300"), 1u);
}

// Numbers that a table leaves out are "not given", never 0.
TEST(SystemLibrary, PipeSizesHoldNoZeros) {
  auto records = ReadPipeFile(kShare / kSystemPipeFile);
  ASSERT_GT(records.size(), 100u);
  for (const auto& p : records) {
    SCOPED_TRACE(p.nominal.str() + " " + p.schedule.str());
    EXPECT_GT(p.diameter, 0.0);
    EXPECT_GT(p.wall, 0.0);
    EXPECT_LT(2 * p.wall, p.diameter);
    EXPECT_GT(p.long_radius, 0.0);
    EXPECT_TRUE(p.short_radius > 0.0 || IsUnset(p.short_radius));
    EXPECT_EQ(p.od_flag, 1);
    EXPECT_EQ(p.schedule_user, 0);
  }
}

TEST(SystemLibrary, MaterialsHoldHandbookTablesAndNotGivenElsewhere) {
  MaterialLibrary lib;
  ASSERT_TRUE(LoadMaterialLibrary(kShare, lib));
  const CMaterial& cs = lib.at("A106B");
  EXPECT_EQ(cs.units, 0);
  EXPECT_EQ(cs.editable, 0);
  EXPECT_EQ(cs.asme3_type, 1);
  // B31.3 Table C-6, carbon steels C <= 0.3%: 31.4 at -325 degF, 29.5 at 70 degF, fourteen
  // temperatures to 1100 degF.
  EXPECT_EQ(cs.modulus_temps[0], -325.0f);
  EXPECT_EQ(cs.modulus[0], 31.4f);
  EXPECT_EQ(cs.modulus_temps[3], 70.0f);
  EXPECT_EQ(cs.modulus[3], 29.5f);
  EXPECT_EQ(TableLength(cs.modulus), 14u);
  EXPECT_TRUE(IsUnset(cs.modulus_temps[14]));
  EXPECT_EQ(TableLength(cs.circ_modulus), 0u);
  EXPECT_TRUE(IsUnset(cs.circ_poisson));
  EXPECT_TRUE(IsUnset(cs.expansion[99]));
  EXPECT_GT(TableLength(cs.expansion), 5u);
  EXPECT_EQ(lib.at("A312-316").asme3_type, 3);
  // Every material the design codes' engineers ask for, with its ASME III type, the metric ones
  // (EN 10216) in metric units from 20 degC.
  const struct {
    const char* code;
    int type, units;
  } shipped[] = {{"A106B", 1, 0},     {"A53B", 1, 0},      {"API5LB", 1, 0},     {"A333-6", 1, 0},
                 {"A335-P11", 2, 0},  {"A335-P22", 2, 0},  {"A335-P91", 2, 0},   {"A312-304", 3, 0},
                 {"A312-304L", 3, 0}, {"A312-316", 3, 0},  {"A312-316L", 3, 0},  {"A312-321", 3, 0},
                 {"A312-347", 3, 0},  {"P235GH", 1, 1},    {"P265GH", 1, 1},     {"16MO3", 2, 1},
                 {"13CRMO4-5", 2, 1}, {"10CRMO9-10", 2, 1}, {"1.4301", 3, 1},    {"1.4541", 3, 1},
                 {"1.4404", 3, 1}};
  EXPECT_EQ(lib.size(), std::size(shipped));
  for (const auto& m : shipped) {
    SCOPED_TRACE(m.code);
    ASSERT_TRUE(lib.count(m.code));
    const CMaterial& c = lib.at(m.code);
    EXPECT_EQ(c.asme3_type, m.type);
    EXPECT_EQ(c.units, m.units);
    EXPECT_EQ(c.base_temperature, m.units != 0 ? 20.0 : 70.0);
  }
}

// Rows checked against their printed tables, the arithmetic written out.
TEST(SystemLibrary, MaterialRowsAgainstTheirTables) {
  MaterialLibrary lib;
  ASSERT_TRUE(LoadMaterialLibrary(kShare, lib));
  const auto at = [](const std::array<float, 30>& temps, const std::array<float, 30>& values, float t) {
    for (std::size_t i = 0; i < temps.size(); ++i)
      if (temps[i] == t) return values[i];
    return -1.0f;
  };
  const auto alpha = [](const CMaterial& m, float t) {
    for (std::size_t i = 0; i < m.expansion_temps.size(); ++i)
      if (m.expansion_temps[i] == t) return m.expansion[i];
    return -1.0f;
  };
  // ASME II-D Table TE-1 (metric edition), 9Cr-1Mo column B: 10.5 at 20 degC; 10.7 at 75 and 10.9
  // at 100 degC, so at 200 degF (93.3 degC) (10.7 + 0.2 x 18.3/25)/1.8 = 6.03 per degF; 12.7 at
  // 600 and 12.8 at 625 degC, so at 1100 degF (593.3 degC) (12.6 + 0.1 x 18.3/25)/1.8 = 7.04.
  const CMaterial& p91 = lib.at("A335-P91");
  EXPECT_NEAR(alpha(p91, 70), 10.5 / 1.8, 0.01);
  EXPECT_NEAR(alpha(p91, 200), (10.7 + 0.2 * 18.333 / 25) / 1.8, 0.005);
  EXPECT_NEAR(alpha(p91, 1100), (12.6 + 0.1 * 18.333 / 25) / 1.8, 0.005);
  // Group 1 from 70 degF agrees with the metric column B (11.5 at 20 degC, 14.8 at 600 degC
  // and 14.7 at 575 degC, so 14.77 at 1100 degF) within the rounding of the two tables.
  const CMaterial& cs = lib.at("A106B");
  EXPECT_NEAR(alpha(cs, 70), 11.5 / 1.8, 0.05);
  EXPECT_NEAR(alpha(cs, 1100), (14.7 + 0.1 * 18.333 / 25) / 1.8, 0.05);
  // The equation for ferritic steels, E = 213.16 - 6.92E-2 t - 1.824E-5 t^2: 213.16 - 6.92 - 0.18
  // = 206.06 at 100 degC, 213.16 - 10.38 - 0.41 = 202.37 at 150, 213.16 - 34.6 - 4.56 = 174.0 at 500.
  const CMaterial& p235 = lib.at("P235GH");
  EXPECT_EQ(at(p235.modulus_temps, p235.modulus, 100), 206.0f);
  EXPECT_EQ(at(p235.modulus_temps, p235.modulus, 150), 202.0f);
  EXPECT_EQ(at(p235.modulus_temps, p235.modulus, 500), 174.0f);
  // The austenitic equation, E = 201.66 - 8.48E-2 t: 201.66 + 8.48 = 210.1 at -100 degC; EN
  // 10088-1: 200 at 20 degC and 165 at 500.
  const CMaterial& x5 = lib.at("1.4301");
  EXPECT_EQ(at(x5.modulus_temps, x5.modulus, -100), 210.0f);
  EXPECT_EQ(at(x5.modulus_temps, x5.modulus, 20), 200.0f);
  EXPECT_EQ(at(x5.modulus_temps, x5.modulus, 500), 165.0f);
}

// The metric tubes of EN 10220: 168.3 x 7.1 mm, with the EN 10253-2 elbow radii 229 mm (3D) and
// 152 mm (2D); 21.3 mm has no short radius elbow.
TEST(SystemLibrary, MetricTubesOfEn10220) {
  PipeSizeTable pipes;
  LoadPipeTable(kShare / kSystemPipeFile, pipes);
  CPipeSize p;
  ASSERT_TRUE(GetPipeSize(pipes, "168.3MM", "7.1", p));
  EXPECT_EQ(p.units, 1);
  EXPECT_EQ(p.diameter, 168.3);
  EXPECT_EQ(p.wall, 7.1);
  EXPECT_EQ(p.long_radius, 229.0);
  EXPECT_EQ(p.short_radius, 152.0);
  ASSERT_TRUE(GetPipeSize(pipes, "610MM", "22.2", p));
  EXPECT_EQ(p.diameter, 610.0);
  ASSERT_TRUE(GetNominal(pipes, "21.3MM", p));
  EXPECT_TRUE(IsUnset(p.short_radius));
  EXPECT_FALSE(GetPipeSize(pipes, "168.3MM", "7.0", p));
}

TEST(SystemLibrary, CataloguesHoldTheSyntheticSeries) {
  auto cls = ReadCLSFile(kShare / kSystemCLSFile);
  ASSERT_EQ(cls.size(), 1u);
  EXPECT_EQ(cls[0].name.str(), "STANDARD SUPPORTS");
  ASSERT_FALSE(cls[0].travel_codes.empty());
  for (const auto& t : cls[0].travel_codes) {
    EXPECT_GT(t.travel, 0.0);
    EXPECT_FALSE(t.size_codes.empty());
  }
  auto vls = ReadVLSFile(kShare / kSystemVLSFile);
  ASSERT_EQ(vls.size(), 1u);
  EXPECT_EQ(vls[0].name.str(), "STANDARD SUPPORTS");
  ASSERT_FALSE(vls[0].support_codes.empty());
  for (const auto& s : vls[0].support_codes) EXPECT_GT(s.max_travel, 0.0);
  for (const auto& s : vls[0].size_codes) EXPECT_LT(s.min_load, s.max_load);
}

// Every shipped file read with its reader and written back with its writer gives its bytes.
TEST(SystemLibrary, EveryFileRoundTripsByteForByte) {
  TempDir dir;
  auto same = [&](const char* name) {
    EXPECT_EQ(test::ReadBytes(dir / name), test::ReadBytes(kShare / name)) << name;
    EXPECT_FALSE(test::ReadBytes(kShare / name).empty()) << name;
  };
  PipeSizeTable pipes;
  LoadPipeTable(kShare / kSystemPipeFile, pipes);
  SavePipeTable(dir / kSystemPipeFile, pipes);
  same(kSystemPipeFile);
  WriteMaterialFile(dir / kSystemMaterialFile, ReadMaterialFile(kShare / kSystemMaterialFile));
  same(kSystemMaterialFile);
  for (const char* name : {"sysflg.dat", "sysval.dat"}) {
    FittingCatalogue cat;
    ReadFittingFile(kShare / name, cat);
    WriteFittingFile(dir / name, cat);
    same(name);
  }
  ReducerLibrary red;
  LoadReducerLibrary(kShare / kReducerFile, red);
  WriteReducerFile(dir / kReducerFile, std::vector<ReducerLibraryEntry>(red.begin(), red.end()));
  same(kReducerFile);
  std::vector<CBend> bends;
  ReadBendFile(kShare / kSystemBendFile, bends);
  WriteBendFile(dir / kSystemBendFile, bends, true);
  same(kSystemBendFile);
  WriteCLSFile(dir / kSystemCLSFile, ReadCLSFile(kShare / kSystemCLSFile));
  same(kSystemCLSFile);
  WriteVLSFile(dir / kSystemVLSFile, ReadVLSFile(kShare / kSystemVLSFile));
  same(kSystemVLSFile);
}

}  // namespace
}  // namespace libfiles
