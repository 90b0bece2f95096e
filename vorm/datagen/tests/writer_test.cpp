#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample_job.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/job_file.hpp"
#include "vormdoc/job_reader.hpp"
#include "vormdoc/nozzle_flex.hpp"
#include "libfiles/material.hpp"
#include "talvtest/small_fs.hpp"
#include "writer_fixture.hpp"

using namespace vormdoc;
using dgtest::NewDoc;
using dgtest::Write;

namespace {

// The fields of a card.
std::vector<std::string> Fields(const std::string& card) {
  std::vector<std::string> f(1);
  for (char c : card) {
    if (c == ',')
      f.emplace_back();
    else
      f.back() += c;
  }
  return f;
}

double Field(const std::string& card, std::size_t n) { return std::stod(Fields(card).at(n)); }

void SetUnit(TDoc& doc, InputQuantity q, const char* text) {
  TCurrentState st;
  doc.GetCurrentState(st);
  st.units[q] = text;
  doc.SetCurrentState(st);
}

void SetCode(TDoc& doc, const char* tag, int year) {
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = FindDesignCode(tag);
  ap.code_year = FindEditionSlot(ap.design_code, year);
  doc.SetAnalysisParams(ap);
  const std::vector<char> none(kCodeDataSize, 0);
  doc.SetCodeData(ap.design_code, ap.code_year, none.data(), none.size(), true);
}

void AddSize(TDoc& doc, const char* nominal, double od, double wall) {
  CPipeSize size;
  size.nominal = nominal;
  size.schedule = "S1";
  size.diameter = od;
  size.wall = wall;
  size.short_radius = od;
  size.long_radius = 1.5 * od;
  size.units = 1;
  size.od_flag = 1;
  doc.AddJobPipeSize(size, true);
}

// Every pipe of the job takes this pipe data.
void SetPipeData(TDoc& doc, const CPipeData& pd) {
  const int i = doc.AddPipeData(pd);
  for (int p = 0; p < doc.GetPipeCount(); ++p) {
    TPipe pipe;
    if (doc.GetPipe(p, pipe)) {
      pipe.pipe_data = i;
      doc.SetPipe(p, pipe);
    }
  }
}

// A user gate valve of the job (class 300, 400 mm long, of the given weight) on pipe 1.
void PlaceUserGateValve(TDoc& doc, const std::string& nominal, double weight) {
  CFitting valve;
  valve.kind = "V";
  valve.code = "GATE";
  valve.description = "Gate valve";
  valve.nominal = nominal;
  valve.rating = "300";
  valve.units = 1;
  valve.user = 1;
  valve.length = 400.0;
  valve.weight = weight;
  doc.AddJobFitting(valve);
  TFittingKey key;
  key.kind = "V";
  key.code = "GATE";
  key.nominal = nominal;
  key.rating = "300";
  TPipe mid;
  ASSERT_TRUE(doc.GetPipe(1, mid));
  mid.fitting = doc.AddFittingKey(key);
  doc.SetPipe(1, mid);
}

}  // namespace

// The straight of 168.3 x 7.11 mm steel, full of water:
//   mass (r0^2 - ri^2) pi rho = (0.08415^2 - 0.07704^2) pi 7850 = 28.264 kg/m
//   contents pi ri^2 1000 = 18.646 kg/m
//   expansion in H: a dT = 12e-6 x (200 - 20) = 2.16 mm/m; modulus 200000 N/mm2 -> 0.2.
TEST(InputWriter, StraightBetweenTwoAnchors) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "STR");
  const auto w = Write(doc, "STR");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  ASSERT_GE(w.lines.size(), 9u) << w.inp;
  EXPECT_EQ(w.lines[0], "1,STR");
  EXPECT_EQ(w.lines[1], "1,Test job entered through the document");
  EXPECT_EQ(w.lines[2], "1");
  EXPECT_EQ(w.lines[6], "1,Y,31.3,2018,Y,Y,N");
  EXPECT_EQ(w.lines[7], "1,N");
  EXPECT_EQ(w.lines[8], "1,NM,0.300");
  EXPECT_EQ(w.lines[9], "1,WEIGHT,,-Y");
  EXPECT_EQ(w.lines[10], "1,2UDL,,-Y");
  EXPECT_EQ(w.With("3,").at(0), "3,1,A,B,0.0,0.0,0.0,6000.0,0.0,0.0");
  EXPECT_EQ(w.With("4,UNITS").at(0), "4,UNITS,MM,MM,MM,MM,KG,M,KG,M");
  const std::string p = w.With("4,6000").at(0);
  EXPECT_EQ(Fields(p)[6], "168.3");
  EXPECT_EQ(Fields(p)[7], "7.11");
  EXPECT_EQ(Fields(p)[8], "7.11");  // B31.3: the corroded wall, here the nominal one
  EXPECT_NEAR(Field(p, 9), 28.264, 0.0005);
  EXPECT_NEAR(Field(p, 10), 18.646, 0.0005);
  EXPECT_EQ(w.With("5,UNITS").at(0), "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM");
  const auto lc = w.With("5,W");
  ASSERT_EQ(lc.size(), 1u);
  EXPECT_EQ(lc[0], "5,W,0,0,0.2,0.1379,1,1,,,,,,1");  // field 13: E0 / E of B31.3 from 1999 on
  EXPECT_EQ(w.With("5,H").at(0), "5,H,2.16,0,0.2,0.1379,0,0,,,,,,1");
  EXPECT_EQ(w.With("S,").size(), 2u);
  EXPECT_EQ(w.With("S,").at(0), "S,W,,,,,,0.75");
  EXPECT_EQ(w.lines.back(), "*");
  EXPECT_NE(w.messages.find("Finished"), std::string::npos);
  EXPECT_EQ(w.asm_text, "");  // not ASME III
}

// 50 mm of 150 kg/m3 insulation on the 168.3 pipe: (0.13415^2 - 0.08415^2) pi 150 = 5.1436 kg/m.
TEST(InputWriter, InsulationAddsToTheMassPerLength) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "INS");
  CBranchData bd;
  doc.GetBranchData(0, bd);
  bd.insulation_thickness = 50.0;
  bd.insulation_density = 150.0;
  doc.BranchDataRecords().Set(0, bd);
  const auto w = Write(doc, "INS");
  dgtest::ExpectReadable(w);
  const double pipe = (0.08415 * 0.08415 - 0.07704 * 0.07704) * std::numbers::pi * 7850;
  const double insulation = (0.13415 * 0.13415 - 0.08415 * 0.08415) * std::numbers::pi * 150;
  ASSERT_NEAR(pipe, 28.264, 0.0005);
  ASSERT_NEAR(insulation, 5.144, 0.001);
  EXPECT_NEAR(Field(w.With("4,6000").at(0), 9), pipe + insulation, 0.0005);
}

// ASME B31.3 corroded wall: (1 - 12.5/100) x 10 - 1 = 7.75; B31.1 writes none.
TEST(InputWriter, CorrodedWallByCode) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "COR");
  AddSize(doc, "200MM", 219.1, 10.0);
  SetPipeData(doc, CPipeData("200MM", "S1", "", 1.0, 12.5, 0.0));
  auto w = Write(doc, "COR");
  dgtest::ExpectReadable(w);
  EXPECT_EQ(Fields(w.With("4,6000").at(0))[8], "7.75");
  SetCode(doc, "31.1", 2014);
  w = Write(doc, "COR");
  EXPECT_EQ(Fields(w.With("4,6000").at(0))[8], "");
}

// The digits of a value do not depend on where its card stands: a corroded wall of
// (1 - 12.5/100) x 0.2 - 0.0175 = 0.1575 mm on the first projection card (written with three
// decimals before, 0.158), and a valve of 5511.5566 kg on the second branch, after the first
// branch's load case cards (which left four significant digits before: 5512).
TEST(InputWriter, ValuesKeepTheirDigitsWhereverTheirCardStands) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "DGT");
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "M", data);
  vormtool::AddTestBranch(doc, {{1000, 0, 0}, {1400, 0, 0}, {3000, 0, 0}}, "M", "B", data);
  AddSize(doc, "6IN", 168.3, 0.2);
  SetPipeData(doc, CPipeData("6IN", "S1", "", 0.0175, 12.5, 0.0));
  PlaceUserGateValve(doc, "6IN", 5511.5566);
  if (HasFatalFailure()) return;
  const auto w = Write(doc, "DGT");
  dgtest::ExpectReadable(w);
  EXPECT_EQ(Fields(w.With("4,1000.0").at(0))[8], "0.1575") << w.inp;
  const auto r = w.With("4,400.0");
  ASSERT_EQ(r.size(), 1u) << w.inp;
  EXPECT_EQ(Fields(r[0])[9], "5511.5566") << r[0];
}

// The pressure effect of BS EN 13480, isotropic: D 100, t 5 (g = 19), 10 bar, E 200 kN/mm2,
// a 12e-6: dT = 19 x 10 / (12e-6 x 120 x 200000) = 0.6597 degC, so the expansion in a loadcase at
// ambient is 12e-6 x 0.6597 = 0.0079164 mm/m; the same whatever the job's modulus unit.
// `flag`: the EN 13480 block stored with that pressure effect flag, -1 none stored.
static TDoc PressureEffectJob(const char* modulus_unit, int flag) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "PE");
  SetUnit(doc, kUnitYoungsModulus, modulus_unit);
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = FindDesignCode("13480");
  ap.code_year = FindEditionSlot(ap.design_code, 2017);
  doc.SetAnalysisParams(ap);
  if (flag >= 0) {
    vormdoc::TEN13480Block b;
    b.pressure_as_expansion = flag;
    const auto image = vormdoc::EncodeRecord(b);
    doc.SetCodeData(ap.design_code, ap.code_year, image.data(), image.size(), true);
  }
  AddSize(doc, "100MM", 100.0, 5.0);
  SetPipeData(doc, CPipeData("100MM", "S1", "", 0.0, 0.0, 0.0));
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(0, lcd);
  for (int j = 0; j < 2; ++j) {
    lcd.items[0][static_cast<std::size_t>(j)] = 20.0f;
    lcd.items[2][static_cast<std::size_t>(j)] = 10.0f;
  }
  doc.LoadcaseDataRecords().Set(0, lcd);
  return doc;
}

const double kPressureDT = 19.0 * 10.0 / (12e-6 * 120 * 200000.0);

TEST(InputWriter, PressureEffectInEveryModulusUnit) {
  ASSERT_NEAR(kPressureDT, 0.6597, 5e-5);
  for (const char* unit : {"N/mm2", "kN/mm2"}) {
    TDoc doc = PressureEffectJob(unit, 1);
    const auto w = Write(doc, "PE");
    EXPECT_NEAR(Field(w.With("5,W").at(0), 2), 12e-6 * kPressureDT * 1000, 1e-7) << unit << "\n" << w.inp;
    const double e = std::string(unit) == "N/mm2" ? 0.2 : 0.0002;
    EXPECT_NEAR(Field(w.With("5,W").at(0), 4), e, 1e-9) << unit;
  }
}

// The EN 13480 window's check box "Model longitudinal strain due to pressure as a thermal
// expansion effect" decides it: ticked (the default, also with no code data stored) the
// loadcase at ambient expands by 12e-6 x 0.6597 degC = 0.0079164 mm/m as above; cleared, by nothing.
TEST(InputWriter, EN13480PressureEffectFollowsItsCheckBox) {
  struct Case { int flag; double expansion; };
  const Case cases[] = {{-1, 12e-6 * kPressureDT * 1000}, {1, 12e-6 * kPressureDT * 1000}, {0, 0.0}};
  for (const Case& c : cases) {
    TDoc doc = PressureEffectJob("N/mm2", c.flag);
    const auto w = Write(doc, "PE");
    const std::vector<std::string> fields = Fields(w.With("5,W").at(0));
    ASSERT_GT(fields.size(), 2u) << w.inp;
    const double written = fields[2].empty() ? 0.0 : std::stod(fields[2]);
    EXPECT_NEAR(written, c.expansion, 1e-7) << c.flag << "\n" << w.inp;
  }
}

// An imperial material: 29.0 Msi x 4.44822e6 / 25.4^2 = 199,948 N/mm2, written / 1e6.
TEST(InputWriter, ImperialModulusInTheJobsUnit) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "IMP");
  CMaterial m;
  doc.GetMaterial(0, m);
  m.units = 0;
  m.modulus_temps[0] = -100.0f;
  m.modulus[0] = 29.0f;
  m.modulus_temps[1] = 1000.0f;
  m.modulus[1] = 29.0f;
  m.expansion_temps[0] = -100.0f;
  m.expansion_temps[1] = 1000.0f;
  m.base_temperature = 68.0;
  doc.Materials().Set(0, m);
  const auto w = Write(doc, "IMP");
  dgtest::ExpectReadable(w);
  EXPECT_NEAR(Field(w.With("5,W").at(0), 4), 29.0 * 4.44822e6 / (25.4 * 25.4) / 1e6, 1e-5);
  EXPECT_NEAR(29.0 * 4.44822e6 / (25.4 * 25.4), 199948.0, 1.0);
}

// A reducer on a 300 mm pipe becomes pieces of 6, 288 and 6 mm; one on a pipe shorter than
// 12 mm is an error, not a piece of negative length.
TEST(InputWriter, ReducerPieces) {
  for (const double length : {300.0, 10.0}) {
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "RED");
    AddSize(doc, "100MM", 114.3, 6.02);
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "R1", data);
    vormtool::AddTestBranch(doc, {{1000, 0, 0}, {1000 + length, 0, 0}}, "R1", "R2", data);
    vormtool::AddTestBranch(doc, {{1000 + length, 0, 0}, {3000, 0, 0}}, "R2", "B", data);
    CPipeData small("100MM", "S1", "", 0.0, 0.0, 0.0);
    TPipe last;
    doc.GetPipe(2, last);
    last.pipe_data = doc.AddPipeData(small);
    doc.SetPipe(2, last);
    CReducer r;
    r.nominal1 = "150MM";
    r.schedule1 = "S1";
    r.nominal2 = "100MM";
    r.schedule2 = "S1";
    r.sif_code = "RD";
    TPipe mid;
    doc.GetPipe(1, mid);
    mid.reducer = doc.Reducers().Add(r);
    doc.SetPipe(1, mid);
    const auto w = Write(doc, "RED");
    if (length == 300.0) {
      EXPECT_EQ(w.errors, 0) << w.messages;
      dgtest::ExpectReadable(w);
      const auto cards = w.With("4,");
      ASSERT_GE(cards.size(), 5u);
      EXPECT_EQ(Fields(cards[2]).at(1), "6.0") << w.inp;
      EXPECT_EQ(Fields(cards[3]).at(1), "288.0");
      EXPECT_EQ(Fields(cards[3]).at(4), "RD");
      EXPECT_EQ(Fields(cards[4]).at(1), "6.0");
      EXPECT_EQ(Fields(cards[4]).at(6), "114.3");
    } else {
      EXPECT_NE(w.messages.find("ERROR:Branch 2: Reducer too long for pipe"), std::string::npos) << w.messages;
    }
  }
}

// A valve of 400 mm on the middle pipe of a 6 m line. Its rigid piece carries the library weight
// in kilograms when one is given; without one the mass field stays empty (never the not-given
// marker converted as a number) and the data generation names the fitting.
TEST(InputWriter, FittingWeightOnlyWhenGiven) {
  struct Case {
    double weight;
    const char* mass_field;
  };
  for (const Case c : {Case{vormdoc::UnsetValue, ""}, Case{150.0, "150"}}) {
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "VLV");
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}, {1400, 0, 0}, {6000, 0, 0}}, "A", "B", data);
    PlaceUserGateValve(doc, "150MM", c.weight);
    if (HasFatalFailure()) return;
    const auto w = Write(doc, "VLV");
    dgtest::ExpectReadable(w);
    const auto cards = w.With("4,400.0");
    ASSERT_EQ(cards.size(), 1u) << w.inp;
    const auto f = Fields(cards[0]);
    EXPECT_EQ(f.at(4), "R");
    // Empty fields at the end of a card are not written.
    EXPECT_EQ(f.size() > 9 ? f[9] : "", c.mass_field) << cards[0];
    EXPECT_EQ(cards[0].find('-'), std::string::npos) << cards[0];
    const bool warned = w.messages.find("Fitting GATE 150MM 300 has no weight") != std::string::npos;
    EXPECT_EQ(warned, !vormdatagen::IsGiven(c.weight)) << w.messages;
    // The warning says what the loads miss: the valve and the pipe over its 400 mm.
    if (warned) {
      EXPECT_NE(w.messages.find("the pipe over its 400 mm"), std::string::npos) << w.messages;
    }
  }
}

// What the warning of a fitting without weight tells the engineer: the loads miss the fitting's
// own weight and the pipe's over its length; its contents are carried only where the job carries
// contents through fittings; the weight goes in under the Libraries menu of its kind.
TEST(InputWriter, NoFittingWeightWarningNamesWhatTheLoadsMiss) {
  CFitting f;
  f.code = "GATE";
  f.nominal = "8IN";
  f.rating = "300";
  f.kind = "V";
  EXPECT_EQ(vormdatagen::NoFittingWeightText(f, 16.5, "in", false),
            "Fitting GATE 8IN 300 has no weight: its rigid piece is written without mass, so the loads miss the "
            "fitting's own weight and the pipe over its 16.5 in (its contents are not carried either). Enter the "
            "weight as a local entry under Libraries > Valves, or in the user library (libedit)");
  f.kind = "F";
  const std::string flange = vormdatagen::NoFittingWeightText(f, 111.3, "mm", true);
  EXPECT_NE(flange.find("the pipe over its 111.3 mm (its contents are carried)"), std::string::npos) << flange;
  EXPECT_NE(flange.find("Libraries > Flanges"), std::string::npos) << flange;
  f.kind = "R";
  const std::string rigid = vormdatagen::NoFittingWeightText(f, vormdoc::UnsetValue, "mm", false);
  EXPECT_NE(rigid.find("the pipe over its length ("), std::string::npos) << rigid;
  EXPECT_NE(rigid.find("Libraries > Rigid parts"), std::string::npos) << rigid;
}

// Lengths keep their digits in every length unit: a line of 1000 mm typed as 39.37 in and a
// flange of 98.4 mm (3.874016 in) are written as typed (not 39.4 and 3.9 in, +0.7 %); in mm the
// 1000.0 keeps its one decimal and a length of 1234.5678 mm all four.
TEST(InputWriter, LengthsKeepTheirDigitsInEveryUnit) {
  struct Case {
    const char* unit;
    double length;   // in the unit
    const char* text;
  };
  const Case cases[] = {{"in", 39.37, "39.37"},
                        {"in", 3.874016, "3.874016"},
                        {"ft", 3.2808, "3.2808"},
                        {"mm", 1000.0, "1000.0"},
                        {"mm", 1234.5678, "1234.5678"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.text);
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "DIG");
    SetUnit(doc, kUnitProjectionLength, c.unit);
    // The model holds its lengths in the projection unit.
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {c.length, 0, 0}}, "A", "B", data);
    const auto w = Write(doc, "DIG");
    const auto cards = w.With("4,");
    ASSERT_GE(cards.size(), 2u) << w.inp;
    EXPECT_EQ(Fields(cards[1]).at(1), c.text) << w.inp;
  }
}

// Two branches at a label at 90 degrees with a bend of R = 1000 mm laid across the label: the
// corners lie R (tan 45 - tan 22.5) = 585.786 mm from the label on each leg, the label moves to
// their mid-point (-292.893, 292.893). The bend is named at the label: laying it is no "change of
// direction" error when the label's other branch end is visited.
TEST(InputWriter, JunctionBendHalves) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "JB");
  vormtool::AddTestBranch(doc, {{-3000, 0, 0}, {0, 0, 0}}, "A", "L", data);
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {0, 3000, 0}}, "L", "B", data);
  CBend bend;
  bend.name = "R1000";
  bend.SetRadius(3, 1000.0);
  doc.AddJobBend(bend);
  TVormPoint p;
  doc.GetPoint(1, p);
  p.SetBendName("R1000");
  doc.SetPoint(1, p);
  const auto w = Write(doc, "JB");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  const double c = 1000.0 * (std::tan(std::numbers::pi / 4) - std::tan(std::numbers::pi / 8));
  ASSERT_NEAR(c, 585.786, 0.001);
  const auto cards = w.With("4,");
  ASSERT_EQ(cards.size(), 5u) << w.inp;
  // The lengths with the digits of the model's values: 3000 - c and c / 2.
  EXPECT_NEAR(Field(cards[1], 1), 3000 - c, 1e-6);
  EXPECT_EQ(Fields(cards[1])[5], "1000");  // the bend radius on the half that ends at the corner
  EXPECT_NEAR(Field(cards[2], 1), c / 2, 1e-6);
  EXPECT_NEAR(Field(cards[2], 2), c / 2, 1e-6);
  EXPECT_NEAR(Field(cards[3], 1), c / 2, 1e-6);  // M to the second corner, along the first half
  EXPECT_NEAR(Field(cards[3], 2), c / 2, 1e-6);
  EXPECT_NE(Fields(cards[3])[5], "");
  EXPECT_NEAR(Field(cards[4], 2), 3000 - c, 1e-6);
}

// A BS 7159 bend with thickening 1.5 on 100 x 5 pipe: 105 x 7.5 next to the bend, bore 90.
TEST(InputWriter, Bs7159BendThickening) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "THK");
  SetCode(doc, "BS7159", 1989);
  AddSize(doc, "100MM", 100.0, 5.0);
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}}, "A", "B", data, "THICK");
  SetPipeData(doc, CPipeData("100MM", "S1", "", 0.0, 0.0, 0.0));
  CBend bend;
  bend.name = "THICK";
  bend.SetRadius(3, 150.0);
  bend.thickening = 1.5;
  doc.AddJobBend(bend);
  const auto w = Write(doc, "THK");
  dgtest::ExpectReadable(w);
  bool thick = false;
  for (const auto& card : w.With("4,")) {
    const auto f = Fields(card);
    if (f.size() > 7 && f[6] == "105") {
      EXPECT_EQ(f[7], "7.5");
      thick = true;
    }
  }
  EXPECT_TRUE(thick) << w.inp;
  EXPECT_NEAR(105.0 - 2 * 7.5, 90.0, 1e-12);
}

// Special part stiffnesses: 3000 in row 1 is written 1/3000 x 1000 = 0.3333, 2,000,000 in row 4
// 1/2e6 x 1e6 = 0.5.
TEST(InputWriter, SpecialPartStiffnesses) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "SPC");
  TSpecial def;
  def.name = "BELLOWS";
  def.drawing_code = "B1";
  def.stiffness = 1;
  def.length_weight_inertia = {500.0, 20.0, UnsetValue};
  def.terms[0] = 3000.0;        // row 1, column 1
  def.terms[15] = 2000000.0;    // row 4, column 4
  doc.Specials().Add(def);
  CSpecialData sd;
  sd.drawing_code = "B1";
  sd.axes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  sd.built_in_point = 0;
  TPipe p;
  doc.GetPipe(0, p);
  p.special = doc.AddSpecialData(sd);
  doc.SetPipe(0, p);
  const auto w = Write(doc, "SPC");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  EXPECT_EQ(w.With("2,UNITS").at(0), "2,UNITS,MM,N");
  // The flexibility 1 / 3000 x 1000 with its digits (not cut to four).
  EXPECT_EQ(w.With("2,1,").at(0), "2,1,0.33333333333");
  EXPECT_EQ(w.With("2,4,").at(0), "2,4,0.5");
  EXPECT_EQ(w.With("2,7,").at(0), "2,7,1,1,1,0,0,0,1,0,0,0,1,+");
  EXPECT_EQ(Fields(w.With("4,6000").at(0))[4], "S");
}

// Graph faults: a chain that does not join up and a tee at a label of two branches are errors.
TEST(InputWriter, BrokenChainAndTeeAtTwoBranchesAreErrors) {
  {
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "BRK");
    const int b = vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "B", data);
    // A second pipe of the branch that touches neither of its points.
    const int x = doc.AddPoint(TVormPoint(0, 500, 0));
    const int y = doc.AddPoint(TVormPoint(0, 900, 0));
    TPipe stray(x, y);
    stray.branch = b;
    doc.AddPipe(stray);
    const auto w = Write(doc, "BRK");
    EXPECT_NE(w.messages.find("ERROR:Branch 1: Connectivity failure in TDatagenProjection"), std::string::npos)
        << w.messages;
  }
  {
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "TEE");
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "T", data);
    vormtool::AddTestBranch(doc, {{1000, 0, 0}, {2000, 0, 0}}, "T", "B", data);
    CTee tee;
    tee.type = "T3";
    TBranchEndLabel l;
    doc.Labels().Get(1, l);
    l.tee = doc.AddTee(tee);
    doc.Labels().Set(1, l);
    const auto w = Write(doc, "TEE");
    // The label and the way to take the tee off, never a call to support.
    EXPECT_NE(w.messages.find("ERROR:Error - tee found at label T, where fewer than three branches meet. Remove it "
                              "with Label > Edit label... (Tee: Delete)."),
              std::string::npos)
        << w.messages;
    EXPECT_EQ(w.messages.find("support"), std::string::npos) << w.messages;
    EXPECT_EQ(w.errors, 2);  // one per branch end at the label
  }
}

// Two separate pieces: one error, no geometry, the closing line all the same.
TEST(InputWriter, DisjointSystem) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "DIS");
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "B", data);
  vormtool::AddTestBranch(doc, {{0, 2000, 0}, {1000, 2000, 0}}, "C", "D", data);
  const auto w = Write(doc, "DIS");
  EXPECT_EQ(w.errors, 1) << w.messages;
  EXPECT_NE(w.messages.find("ERROR:Disjoint system found"), std::string::npos);
  EXPECT_TRUE(w.With("3,").empty());
  EXPECT_EQ(w.lines.back(), "*");
}

// An input whose writing listed an error is not left for the validator: the old file stays.
TEST(InputWriter, AnInputWrittenAfterErrorsLeavesTheOldFile) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "DIS");
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "B", data);
  vormtool::AddTestBranch(doc, {{0, 2000, 0}, {1000, 2000, 0}}, "C", "D", data);
  talvtest::TempDir dir("datagen_errors");
  talvtest::write_file(dir.file("DIS.INP"), "old");
  vormdatagen::TDatagenWriter w(doc);
  w.job_path = dir.file("DIS");
  w.WriteInputFile("INP");
  EXPECT_EQ(w.Messages().Errors(), 1) << w.Messages().Text();
  EXPECT_EQ(talvtest::read_file(dir.file("DIS.INP")), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A text thrown by the graph (a seventh branch at one label) ends the writing, not the program.
TEST(InputWriter, SeventhBranchAtALabel) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "HUB");
  for (int k = 0; k < 7; ++k) {
    const double a = k * 2 * std::numbers::pi / 7;
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000 * std::cos(a), 0, 1000 * std::sin(a)}}, "HUB",
                            "E" + std::to_string(k), data);
  }
  const auto w = Write(doc, "HUB");
  EXPECT_NE(w.messages.find("ERROR:Too many branches in TDatagenLabel"), std::string::npos) << w.messages;
  EXPECT_NE(w.messages.find("Finished"), std::string::npos);
}

// A card file whose writes fail (a full disk) is reported and never left cut: the old file stays.
class FailingWriter : public vormdatagen::TDatagenWriter {
 public:
  using TDatagenWriter::TDatagenWriter;

 protected:
  std::unique_ptr<std::streambuf> OpenTarget(const std::string&) override {
    struct Full : std::streambuf {
      int room = 40;
      int_type overflow(int_type c) override { return room-- > 0 ? c : traits_type::eof(); }
    };
    return std::make_unique<Full>();
  }
};

// Writes the straight job's input with writer W over an old input, which must stay as it was with
// nothing beside it; the messages and the input's path.
struct OverAnOldInput {
  std::string messages, input;
};
template <class W>
OverAnOldInput WriteOverAnOldInput(const char* folder) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "FULL");
  talvtest::TempDir dir(folder);
  W w(doc);
  w.job_path = dir.file("FULL");
  talvtest::write_file(dir.file("FULL.INP"), "old");
  w.WriteInputFile("INP");
  EXPECT_EQ(talvtest::read_file(dir.file("FULL.INP")), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_GE(w.Messages().Errors(), 1);
  return {w.Messages().Text(), dir.file("FULL.INP")};
}

TEST(InputWriter, AFailedWriteKeepsTheOldFile) {
  const OverAnOldInput r = WriteOverAnOldInput<FailingWriter>("datagen_full");
  EXPECT_NE(r.messages.find("Unable to write"), std::string::npos) << r.messages;
}

// On a full disk (the device that is always full) the message gives the system's reason.
class DeviceFullWriter : public vormdatagen::TDatagenWriter {
 public:
  using TDatagenWriter::TDatagenWriter;

 protected:
  std::unique_ptr<std::streambuf> OpenTarget(const std::string&) override {
    auto f = std::make_unique<std::filebuf>();
    if (f->open("/dev/full", std::ios::out) == nullptr) return nullptr;
    return f;
  }
};

TEST(InputWriter, AFullDiskIsNamedAsTheReason) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  const OverAnOldInput r = WriteOverAnOldInput<DeviceFullWriter>("datagen_devfull");
  EXPECT_NE(r.messages.find("ERROR:Unable to write " + r.input +
                            ": the file could not be written whole (No space left on device; no file written)"),
            std::string::npos)
      << r.messages;
}

// On a real small file system filled up (where one can be mounted) the same.
TEST(InputWriter, ARealFullFileSystemIsNamedAsTheReason) {
  talvtest::TempDir dir("datagen_fullfs");
  talvtest::SmallFs fs(dir.path(), "64k");
  if (!fs.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  talvtest::write_file(dir.file("FULL.INP"), "old");
  fs.fill();
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "FULL");
  vormdatagen::TDatagenWriter w(doc);
  w.job_path = dir.file("FULL");
  w.WriteInputFile("INP");
  EXPECT_EQ(talvtest::read_file(dir.file("FULL.INP")), "old");
  EXPECT_NE(w.Messages().Text().find("ERROR:Unable to write " + dir.file("FULL.INP") +
                                     ": the file could not be written whole (No space left on device; no file written)"),
            std::string::npos)
      << w.Messages().Text();
}

// An input file that cannot be created ends the writing at once: the message, then only the
// closing line, and no section is listed as written.
TEST(InputWriter, AnInputThatCannotBeCreatedEndsTheWriting) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "GONE");
  talvtest::TempDir dir("datagen_gone");
  vormdatagen::TDatagenWriter w(doc);
  w.job_path = dir.file("missing/GONE");
  w.WriteInputFile("INP");
  const auto& lines = w.Messages().Lines();
  ASSERT_EQ(lines.size(), 2u) << w.Messages().Text();
  EXPECT_EQ(lines[0].text, "ERROR:Unable to create " + dir.file("missing/GONE.INP") + ": No such file or directory");
  EXPECT_EQ(w.Messages().Errors(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// Code data not confirmed: the code data command runs once; without it, error 3020.
TEST(InputWriter, UnconfirmedCodeData) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "UNC", false);
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {6000, 0, 0}}, "A", "B", data);
  std::vector<char> block(TLoadcaseCombinations::kSize);
  doc.GetCodeData(2, doc.GetAnalysisParams().code_year, block.data(), block.size());
  auto w = Write(doc, "UNC");
  EXPECT_NE(w.messages.find("ERROR:Code compliance data not completed"), std::string::npos) << w.messages;
  EXPECT_TRUE(w.With("S,").empty());
  EXPECT_EQ(w.lines.back(), "*");
  int runs = 0;
  w = Write(doc, "UNC", [&](vormdatagen::TDatagenWriter& writer) {
    writer.code_data_command = [&] {
      ++runs;
      doc.SetCodeData(2, doc.GetAnalysisParams().code_year, block.data(), block.size(), true);
    };
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(w.errors, 0) << w.messages;
  EXPECT_EQ(w.With("S,").size(), 2u);
}

// A disabled loadcase in a partial run: no card of it, its combinations left out with a warning.
TEST(InputWriter, SuppressedLoadcases) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "SUP");
  CLoadcase h;
  doc.GetLoadcase(1, h);
  h.included = 0;
  doc.SetLoadcase(1, h);
  auto w = Write(doc, "SUP", [](vormdatagen::TDatagenWriter& writer) { writer.full_analysis = false; });
  EXPECT_TRUE(w.With("5,H").empty());
  EXPECT_EQ(w.With("S,").size(), 1u);
  EXPECT_NE(w.messages.find("WARNING:Code compliance items referring to suppressed loadcases will not be analysed."),
            std::string::npos)
      << w.messages;
  dgtest::ExpectReadable(w);
  w = Write(doc, "SUP");
  EXPECT_EQ(w.With("S,").size(), 2u);
}

// A BS EN 13480 time history job: the dynamics card ends before the closing line.
TEST(InputWriter, En13480TimeHistoryEndsItsCard) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "TH");
  SetCode(doc, "13480", 2017);
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.dynamics = 1;
  doc.SetAnalysisParams(ap);
  TDynamicsParams d;
  d.type = 3;
  d.frequency_limit = 1;
  d.frequency_value = 20;
  doc.SetDynamicsParams(d);
  const auto w = Write(doc, "TH");
  EXPECT_NE(w.messages.find("ERROR:Time history analysis not implemented for BS EN 13480"), std::string::npos);
  ASSERT_GE(w.lines.size(), 9u);
  EXPECT_EQ(w.lines[7], "1,Y,,20");
  EXPECT_EQ(w.lines[8], "*");
}

// ASME III: the supplementary file with its header, branch, design and closing cards.
TEST(InputWriter, Asme3SupplementaryFile) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "AS3");
  SetCode(doc, "ASM3", 2013);
  CBranchData bd;
  doc.GetBranchData(0, bd);
  bd.asme3_class = 2;
  bd.yield_stress = 240.0;
  doc.BranchDataRecords().Set(0, bd);
  // Class 1 lines stored, but only a class 2 branch: "R" cards only.
  TAsme3Data code;
  code.class1_count = 1;
  code.class1[0].conditions[0] = 0;
  code.class1[0].loadcases[0] = "W";
  code.class23_count = 1;
  code.class23[0].sustained = "W";
  code.class23[0].thermal = "H";
  code.class23[0].service_level = 1;
  const std::vector<char> bytes = EncodeRecord(code);
  doc.SetCodeData(4, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size(), true);
  const auto w = Write(doc, "AS3");
  dgtest::ExpectReadable(w);
  EXPECT_TRUE(w.With("Q,").empty());
  EXPECT_EQ(w.With("R,").at(0), "R,W,,H,,B");
  const auto lines = talvtest::lines_of(w.asm_text);
  ASSERT_GE(lines.size(), 5u) << w.asm_text;
  EXPECT_EQ(lines[0], "# Generated by VORM");
  EXPECT_EQ(lines[1], "A,AS3");
  EXPECT_EQ(lines[2], "C,1,A,B");
  EXPECT_EQ(lines[3], "D,UNITS,N,MM,N,MM,N,MM,N,MM");
  EXPECT_EQ(lines.back(), "*");
  EXPECT_EQ(w.With("3,").at(0), "3,1,A,B,0.0,0.0,0.0,6000.0,0.0,0.0,2");
}

// The sample job of examples/README.md reads back without errors.
TEST(InputWriter, SampleJob) {
  TDoc doc = NewDoc();
  vormtool::BuildSampleJob(doc, "SAMPLE");
  const auto w = Write(doc, "SAMPLE");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  EXPECT_EQ(w.With("3,").size(), 6u);
}

// BS 806: a maximum stress range list of 23 names runs over three lines joined by "$".
TEST(InputWriter, Bs806StressRangeList) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "B806");
  SetCode(doc, "BS806", 1993);
  TBS806Table t;
  t.sustained = "W";
  for (int k = 0; k < 23; ++k) t.max_range[static_cast<std::size_t>(k)] = "H";
  const std::vector<char> bytes = EncodeRecord(t);
  doc.SetCodeData(5, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size(), true);
  const auto w = Write(doc, "B806");
  const auto m = w.With("M,");
  ASSERT_GE(m.size(), 2u) << w.inp;
  EXPECT_EQ(m[0], "M,N,W");
  EXPECT_EQ(m[1], "M,H,H,H,H,H,H,H,H,H,H,$");
  std::size_t at = 0;
  for (; at < w.lines.size() && w.lines[at] != m[1]; ++at) {}
  ASSERT_LT(at + 2, w.lines.size());
  EXPECT_EQ(w.lines[at + 1], "H,H,H,H,H,H,H,H,H,H,$");
  EXPECT_EQ(w.lines[at + 2], "H,H,H");
  EXPECT_EQ(w.lines[at + 3], "M");  // the hot stress list, empty
  dgtest::ExpectReadable(w);
}

// The header of a job without design code, with dynamics (type 0, 20 frequencies, live mass) and
// of a hanger selection run.
TEST(InputWriter, HeaderCardsByOption) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "HDR");
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = 0;
  ap.dynamics = 1;
  doc.SetAnalysisParams(ap);
  doc.SetCodeData(0, -1, "", 0, true);
  TDynamicsParams d;
  d.type = 0;
  d.frequency_limit = 1;
  d.frequency_value = 20;
  d.live_mass = 1;
  doc.SetDynamicsParams(d);
  auto w = Write(doc, "HDR");
  ASSERT_GE(w.lines.size(), 9u);
  EXPECT_EQ(w.lines[6], "1,Y,,,Y,Y,N");
  EXPECT_EQ(w.lines[7], "1,Y,,20,,,,,,,,,,998");
  d.type = 2;
  d.mode_combination = 0;
  d.directional_combination = 0;
  doc.SetDynamicsParams(d);
  w = Write(doc, "HDR");
  EXPECT_EQ(Fields(w.lines[7])[5], "ABSTEN%");
  w = Write(doc, "HDR", [](vormdatagen::TDatagenWriter& writer) { writer.hanger_mode = true; });
  EXPECT_EQ(w.lines[6], "1,Y,,,Y,Y,Y");
  EXPECT_EQ(w.lines[7], "1,N");
  EXPECT_EQ(w.lines[8], "1,NM,0.300");
  ap.statics = 0;
  doc.SetAnalysisParams(ap);
  w = Write(doc, "HDR");
  EXPECT_EQ(w.lines[6], "1,N");
}

// Branches numbered 5, 2, 9 are written 2, 5, 9; a label where two pipes meet has no
// co-ordinates on the branch card; loadcase values equal to the last card of a loadcase write no
// card.
TEST(InputWriter, OutputOrderCoordinatesAndRepeatedLoadcases) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "ORD");
  const int b1 = vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "B", data);
  const int b2 = vormtool::AddTestBranch(doc, {{1000, 0, 0}, {2000, 0, 0}}, "B", "C", data);
  const int b3 = vormtool::AddTestBranch(doc, {{2000, 0, 0}, {3000, 0, 0}}, "C", "D", data);
  for (const auto& [b, n] : {std::pair{b1, 5}, {b2, 2}, {b3, 9}}) {
    CBranch br;
    doc.GetBranch(b, br);
    br.number = n;
    doc.SetBranch(b, br);
  }
  const auto w = Write(doc, "ORD");
  const auto cards = w.With("3,");
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0], "3,2,B,C");
  EXPECT_EQ(cards[1], "3,5,A,B,0.0,0.0,0.0");
  EXPECT_EQ(cards[2], "3,9,C,D,,,,3000.0,0.0,0.0");
  EXPECT_EQ(w.With("5,W").size(), 1u);
  EXPECT_EQ(w.With("4,1000").size(), 3u);
  EXPECT_EQ(w.With("4,1000").at(1), "4,1000.0,0.0,0.0");  // the section written once
}

// A flexible nozzle at the start: a zero-length "S" projection with its group of seven cards;
// stored flexibilities 0.2 % off the calculated ones are an error, equal ones are not; each
// rotational flexibility stands on the row of its rotation.
TEST(InputWriter, FlexibleNozzle) {
  for (const double off : {1.0, 1.002}) {
    TDoc doc = NewDoc();
    vormtool::BuildStraightJob(doc, "NOZ");
    TNozzle n;
    n.nominal = "150MM";
    n.schedule = "S1";
    n.direction = {1, 0, 0};
    n.vessel.method = 1;
    n.vessel.shape = 1;
    n.vessel.mean_diameter = 2000.0;
    n.vessel.thickness = 20.0;
    n.vessel.modulus = 200000.0;
    n.vessel.axis = {0, 1, 0};
    n.vessel.l1 = 5000.0;
    n.vessel.l2 = 5000.0;
    n.vessel.flexible = 1;
    // The stored values: the calculation's, scaled into mm/N.
    TVesselGeometry g(n.vessel, "mm", "N/mm2", "mm");
    CPipeSize size;
    doc.FindPipeSize(size, "150MM", "S1");
    const NozzleSection s = NozzleSectionFromPipeSize(size);
    NozzleMessages messages;
    double R = 0, C = 0, L = 0;
    ComputeNozzleFlexibility(g, s.d, s.t, messages, R, C, L);
    ScaleNozzleFlexibilities(R, L, C, false, 0.0, "mm/N");
    ASSERT_GT(R, 0.0);
    n.vessel.radial = R * off;
    n.vessel.longitudinal = L;
    n.vessel.circumferential = C;
    TBranchEndLabel l;
    doc.Labels().Get(0, l);
    l.nozzle = doc.AddNozzle(n);
    l.support = -1;
    doc.Labels().Set(0, l);
    const auto w = Write(doc, "NOZ");
    const bool mismatch = w.messages.find("ERROR:Nozzle flexibilities at A do NOT match calculated values!") !=
                          std::string::npos;
    EXPECT_EQ(mismatch, off != 1.0) << w.messages;
    dgtest::ExpectReadable(w);
    EXPECT_EQ(w.With("2,UNITS").at(0), "2,UNITS,MM,N");
    EXPECT_EQ(w.With("2,1,").at(0), "2,1," + vormdatagen::GeneralText(R * 1000));
    // Rows of the local axes x = nozzle (1,0,0), y = vessel axis (0,1,0), z = x cross y (0,0,1):
    // a shear along the vessel axis at the nozzle makes the longitudinal moment, x cross y = z,
    // so that flexibility is the rotation about z (row 6); a shear along z makes the
    // circumferential moment, x cross z = -y, the rotation about the vessel axis (row 5). On this
    // shell the two differ by more than a tenth, so a swap shows.
    ASSERT_GT(std::fabs(L - C), 0.1 * std::max(L, C));
    EXPECT_EQ(w.With("2,5,").at(0), "2,5," + vormdatagen::GeneralText(C * 1e6));
    EXPECT_EQ(w.With("2,6,").at(0), "2,6," + vormdatagen::GeneralText(L * 1e6));
    EXPECT_EQ(w.With("2,7,").at(0), "2,7,1,1,1,0,0,0,1,0,0,0,1,+");
    EXPECT_EQ(w.With("4,").at(1), "4,0.0,0.0,0.0,S");
  }
}

// A nozzle whose own pipe size is not found: an error, no flexibility check (no division by a
// meaningless calculated value), and the writing goes on.
TEST(InputWriter, NozzleSizeNotFound) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "NOS");
  TNozzle n;
  n.nominal = "NOSUCH";
  n.schedule = "S1";
  n.direction = {1, 0, 0};
  n.vessel.flexible = 1;
  TBranchEndLabel l;
  doc.Labels().Get(0, l);
  l.nozzle = doc.AddNozzle(n);
  doc.Labels().Set(0, l);
  const auto w = Write(doc, "NOS");
  EXPECT_NE(w.messages.find("ERROR:Branch 1, nozzle pipe size NOSUCH/S1 not found at A"), std::string::npos)
      << w.messages;
  EXPECT_EQ(w.messages.find("do NOT match"), std::string::npos);
  EXPECT_TRUE(w.With("2,1,").empty());
  EXPECT_EQ(w.lines.back(), "*");
}

// BS 806 occasional loadings are written only with the occasional loading flag set.
TEST(InputWriter, Bs806OccasionalLoadings) {
  for (const unsigned char flag : {0, 1}) {
    TDoc doc = NewDoc();
    vormtool::BuildStraightJob(doc, "OCC");
    SetCode(doc, "BS806", 1993);
    TBS806Table t;
    t.sustained = "W";
    t.reserved.b[0] = flag;
    t.occasional_count = 1;
    t.occasional[0].sustained = "W";
    t.occasional[0].stress_factor = 1.2;
    t.occasional[0].loads[0] = "H";
    t.occasional[0].loads[1] = "Dyn 2";
    const std::vector<char> bytes = EncodeRecord(t);
    doc.SetCodeData(5, doc.GetAnalysisParams().code_year, bytes.data(), bytes.size(), true);
    const auto w = Write(doc, "OCC");
    if (flag != 0) {
      ASSERT_EQ(w.With("N,").size(), 1u) << w.inp;
      EXPECT_EQ(w.With("N,").at(0), "N,S,W,F,1.2,O,H,D,2");
    } else {
      EXPECT_TRUE(w.With("N,").empty());
    }
  }
}

// The weight/thermal hanger selection input of a job that starts at a nozzle whose anchor is
// released: the dummy start branch comes first, and the model then starts at "DUMMYLBL".
TEST(InputWriter, DummyStartBranchOfTheHangerSelectionInput) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "HSW");
  TNozzle n;
  n.nominal = "150MM";
  n.schedule = "S1";
  TBranchEndLabel l;
  doc.Labels().Get(0, l);
  l.nozzle = doc.AddNozzle(n);
  l.support = -1;
  l.freed_anchor = 1;
  doc.Labels().Set(0, l);
  THangerDesign h;
  h.defined = 1;
  h.roles[0] = 1;
  h.roles[1] = 2;
  doc.SetHangerLoadcaseRoles(h);
  talvtest::TempDir dir("datagen_hsw");
  editops::SetCurrentDocument(&doc);
  vormdatagen::TDatagenWriter w(doc);
  w.job_path = dir.file("HSW");
  w.run_kind = 1;
  w.hanger_mode = true;
  w.WriteInputFile("HSW");
  const std::string text = talvtest::read_file(dir.file("HSW.HSW"));
  EXPECT_EQ(w.Messages().Errors(), 0) << w.Messages().Text();
  EXPECT_NE(text.find("2,1,999999\n2,2,999999\n2,3,999999\n2,4,999999\n2,5,999999\n2,6,999999\n"
                      "2,7,1,1,1,0,0,0,1,0,0,0,1,+\n3,0,A,DUMMYLBL,0,0,0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n4,,,,S\n"
                      "5,W,,,0.01,0.01\n5,H,,,0.01,0.01\n3,1,DUMMYLBL,B,"),
            std::string::npos)
      << text;
  dgtest::Written written;
  written.inp = text;
  dgtest::ExpectReadable(written);
}

// A tee of type T8 in a B31.3 job: end code "I" with the user SIFs in slots 1 to 4; a junction
// without tee data, or with a tee of no type, is an error that says where the tee is given.
TEST(InputWriter, TeeAtAJunction) {
  enum class Tee { T8, None, NoType };
  for (const Tee given : {Tee::T8, Tee::None, Tee::NoType}) {
    const bool with_tee = given == Tee::T8;
    TDoc doc = NewDoc();
    const int data = vormtool::SetUpTestJob(doc, "TEE8");
    vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}}, "A", "T", data);
    vormtool::AddTestBranch(doc, {{1000, 0, 0}, {2000, 0, 0}}, "T", "B", data);
    vormtool::AddTestBranch(doc, {{1000, 0, 0}, {1000, 0, 1000}}, "T", "C", data);
    if (given != Tee::None) {
      CTee tee;
      tee.type = with_tee ? "T8" : "";
      tee.user_sif1 = 1.5;
      tee.user_sif2 = 2.5;
      tee.torsional_sif = 1.1;
      tee.axial_sif = 1.2;
      TBranchEndLabel l;
      doc.Labels().Get(1, l);
      l.tee = doc.AddTee(tee);
      doc.Labels().Set(1, l);
    }
    const auto w = Write(doc, "TEE8");
    if (!with_tee) {
      const std::string action = given == Tee::None ? "Add" : "Edit";
      EXPECT_NE(w.messages.find("ERROR:Junction found without any tee/marker information at T: give it a tee with "
                                "Label > Edit label... (Tee: " + action + ")."),
                std::string::npos)
          << w.messages;
      continue;
    }
    EXPECT_EQ(w.errors, 0) << w.messages;
    dgtest::ExpectReadable(w);
    // Branch A-T: its one pipe is cut in the middle and the tee's data go on the part at T.
    const auto cards = w.With("4,");
    ASSERT_GE(cards.size(), 3u);
    EXPECT_EQ(Fields(cards[1])[1], "500.0");
    const auto f = Fields(cards[2]);
    ASSERT_GE(f.size(), 18u) << cards[2];
    EXPECT_EQ(f[4], "I");
    EXPECT_EQ(f[14], "2.5");  // slot 2
    EXPECT_EQ(f[15], "1.5");  // slot 1
    EXPECT_EQ(f[16], "1.1");  // slot 3
    EXPECT_EQ(f[17], "1.2");  // slot 4
  }
}

// An axial cold pull of 5 mm in H at the end of the branch's first pipe: card "6,1" and the pull
// along that pipe on the H loadcase card.
TEST(InputWriter, ColdPull) {
  TDoc doc = NewDoc();
  const int data = vormtool::SetUpTestJob(doc, "CP");
  vormtool::AddTestBranch(doc, {{0, 0, 0}, {1000, 0, 0}, {3000, 0, 0}}, "A", "B", data);
  CColdPull cp;
  cp.axial = 1;
  cp.pull = 1;
  cp.magnitude = 5.0;
  cp.applied[1] = 1;
  TVormPoint p;
  doc.GetPoint(1, p);
  p.cold_pull = doc.ColdPulls().Add(cp);
  doc.SetPoint(1, p);
  const auto w = Write(doc, "CP");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  EXPECT_EQ(w.With("6,").at(0), "6,1");
  EXPECT_EQ(w.With("5,H").at(0), "5,H,2.16,0,0.2,0.1379,0,0,5,0,0,,,1");
  EXPECT_EQ(w.With("5,W").at(0), "5,W,0,0,0.2,0.1379,1,1,,,,,,1");
}

namespace {

// The shipped materials as the writer interpolates them: the printed values at the table points,
// linear between them, both ends of each range inside it and a temperature beyond them refused.
TEST(WriterMaterials, ShippedTablesAtTheirPointsAndEnds) {
  const auto list = libfiles::ReadMaterialFile(std::filesystem::path(LIBFILES_SHARE_DIR) / libfiles::kSystemMaterialFile);
  const auto find = [&](const std::string& code) {
    for (const auto& m : list)
      if (m.code.str() == code) return m;
    ADD_FAILURE() << code << " is not shipped";
    return CMaterial{};
  };
  const struct {
    const char* code;
    bool modulus;  // else the expansion
    double t, value;
  } cases[] = {
      // ASME B31.3 Table C-6, carbon steels C <= 0.3%, 10^6 psi: -325, 70, 1100 degF.
      {"A106B", true, -325, 31.4},    {"A106B", true, 70, 29.5},     {"A333-6", true, 1100, 18.0},
      // Between -100 and 70 degF: 30.2 + (68 + 100) / 170 x (29.5 - 30.2) at 20 degC = 68 degF.
      {"API5LB", true, 68, 30.2 + 168.0 / 170 * (29.5 - 30.2)},
      // BPVC II-D Table TE-1 Group 1, 10^-6 in/in/degF: 6.4 at 70, 7.4 at 600, 8.2 at 1100 degF.
      {"A53B", false, 70, 6.4},       {"A53B", false, 600, 7.4},     {"A106B", false, 1100, 8.2},
      // C-6 austenitic 28.3 at 70 and 18.1 at 1500 degF; Cr-Mo 5-9% 30.9, Cr-Mo 2 1/4-3% 30.6 at 70.
      {"A312-316L", true, 70, 28.3},  {"A312-347", true, 1500, 18.1}, {"A335-P91", true, 70, 30.9},
      {"A335-P22", true, 70, 30.6},   {"A335-P11", true, 70, 29.7},
      // TE-1 Group 3: 8.5 at 70, 9.8 at 600 degF.
      {"A312-304", false, 70, 8.5},   {"A312-321", false, 600, 9.8},
      // EN 10088-1, 1.4301: 200 kN/mm2 at 20, 165 at 500 degC; 16.0 from 20 to 100 degC.
      {"1.4301", true, 20, 200},      {"1.4541", true, 500, 165},    {"1.4404", false, 100, 16.0},
      // EN 13480-3 ferritic steels: 212 kN/mm2 at 20 degC, 165 at 600 degC.
      {"P235GH", true, 20, 212},      {"10CRMO9-10", true, 600, 165},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.t));
    const CMaterial m = find(c.code);
    double v = 0;
    ASSERT_TRUE(c.modulus ? vormdatagen::TDatagenWriter::InterpolateModulus(m, c.t, 0, v)
                          : vormdatagen::TDatagenWriter::InterpolateExpansion(m, c.t, v));
    EXPECT_NEAR(v, c.value, 1e-5);
  }
  // Every table reaches below 20 degC (68 degF) and stops at its last point.
  for (const auto& m : list) {
    SCOPED_TRACE(m.code.str());
    const double ambient = m.units != 0 ? 20.0 : 68.0;
    const std::size_t ne = libfiles::TableLength(m.modulus), na = libfiles::TableLength(m.expansion);
    ASSERT_GE(ne, 2u);
    ASSERT_GE(na, 2u);
    double v = 0;
    EXPECT_TRUE(vormdatagen::TDatagenWriter::InterpolateModulus(m, ambient, 0, v));
    EXPECT_TRUE(vormdatagen::TDatagenWriter::InterpolateExpansion(m, ambient, v));
    EXPECT_TRUE(vormdatagen::TDatagenWriter::InterpolateModulus(m, m.modulus_temps[ne - 1], 0, v));
    EXPECT_EQ(static_cast<float>(v), m.modulus[ne - 1]);  // the table's value, as its decimal
    EXPECT_FALSE(vormdatagen::TDatagenWriter::InterpolateModulus(m, m.modulus_temps[ne - 1] + 1, 0, v));
    EXPECT_FALSE(vormdatagen::TDatagenWriter::InterpolateModulus(m, m.modulus_temps[0] - 1, 0, v));
    EXPECT_FALSE(vormdatagen::TDatagenWriter::InterpolateExpansion(m, m.expansion_temps[na - 1] + 1, v));
  }
  EXPECT_EQ(list.size(), 21u);
}

}  // namespace

// The design code and edition of the analysis parameters are the ones the input file names, also
// after the job is saved and opened again with the code data of its earlier code still stored:
// every code and edition that the Analysis Parameters dialog offers, changed from B31.3 2018.
TEST(InputWriter, TheOptionsCardNamesTheCodeOfTheAnalysisParameters) {
  const std::vector<std::string> names = ListDesignCodeNames();
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kDesignCodes));
  talvtest::TempDir dir("datagen_code_change");
  int changes = 0;
  for (int code = 1; code < kDesignCodes; ++code) {
    const std::vector<std::string> editions = CDesignCode(code).GetEditions();
    for (int slot = 0; slot < static_cast<int>(editions.size()); ++slot) {
      if (editions[static_cast<std::size_t>(slot)].empty()) continue;
      TDoc doc = NewDoc();
      vormtool::BuildStraightJob(doc, "CHG");
      SetCode(doc, "31.3", 2018);
      TAnalysisParams ap = doc.GetAnalysisParams();
      ap.design_code = code;
      ap.code_year = slot;
      doc.SetAnalysisParams(ap);
      const std::string path = dir.file("CHG.VWB");
      ASSERT_TRUE(SaveJobFile(doc, path, true));
      TDoc reopened = NewDoc();
      std::string error;
      ASSERT_TRUE(LoadJobFile(path, LIBFILES_SHARE_DIR, reopened, &error)) << error;
      const auto w = Write(reopened, "CHG");
      ASSERT_GT(w.lines.size(), 6u) << w.messages;
      const std::vector<std::string> f = Fields(w.lines[6]);
      ASSERT_GE(f.size(), 4u) << w.lines[6];
      const std::string edition = editions[static_cast<std::size_t>(slot)];
      EXPECT_EQ(f[2], CDesignCode(code).GetTag()) << names[static_cast<std::size_t>(code)] << " " << edition;
      EXPECT_EQ(f[3], edition.substr(0, 4)) << names[static_cast<std::size_t>(code)] << " " << edition;
      ++changes;
    }
  }
  EXPECT_GT(changes, kDesignCodes - 1);
}

// A table that does not reach the temperature asked: the error names the branch, the material,
// the property, the temperature and the table's range, converted to the job's unit
// (70 F = (70 - 32) x 5/9 = 21.1 C, 500 F = 260.0 C; the job's ambient 20 C lies below).
TEST(InputWriter, AFailedTableLookUpNamesBranchMaterialTemperatureAndRange) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "RNG");
  CMaterial m;
  doc.GetMaterial(0, m);
  m.units = 0;
  m.base_temperature = 70.0;
  m.modulus_temps[0] = 70.0f;
  m.modulus[0] = 29.0f;
  m.modulus_temps[1] = 500.0f;
  m.modulus[1] = 27.0f;
  m.expansion_temps[0] = 70.0f;
  m.expansion[0] = 6.5f;
  m.expansion_temps[1] = 500.0f;
  m.expansion[1] = 7.0f;
  doc.Materials().Set(0, m);
  const auto w = Write(doc, "RNG");
  EXPECT_GT(w.errors, 0);
  const std::string where = ": branch 1 (A to B), material TSTEEL, 20.0 deg.C asked, the table holds 21.1 to 260.0 deg.C";
  EXPECT_NE(w.messages.find("ERROR:Cannot interpolate Youngs Modulus" + where), std::string::npos) << w.messages;
  EXPECT_NE(w.messages.find("ERROR:Cannot interpolate expansion coefficient" + where), std::string::npos)
      << w.messages;
}

// A material whose tables cannot give a value at the temperatures of the job is an error, and the
// load case card leaves the value's field empty: no card carries a stand-in number (-999999, in
// the card "-1E+06") or the not-given value written out, which a reader would take as data.
TEST(InputWriter, AFailedTableLookUpLeavesNoStandInNumberInAnyCard) {
  struct Case {
    const char* what;
    float first, second;  // the table's temperatures in deg.C; the second not given for one entry
  };
  const float unset = static_cast<float>(vormdatagen::kUnset);
  for (const Case& c : {Case{"one temperature only", 20.0f, unset}, Case{"one temperature, above ambient", 100.0f, unset},
                        Case{"a range above ambient", 100.0f, 400.0f}}) {
    TDoc doc = NewDoc();
    vormtool::BuildStraightJob(doc, "ONE");
    CMaterial m;
    doc.GetMaterial(0, m);
    m.units = 1;
    m.modulus_temps.fill(unset);
    m.modulus.fill(unset);
    m.expansion_temps.fill(unset);
    m.expansion.fill(unset);
    m.modulus_temps[0] = c.first;
    m.modulus[0] = 200.0f;
    m.expansion_temps[0] = c.first;
    m.expansion[0] = 12.0f;
    m.modulus_temps[1] = c.second;
    m.modulus[1] = vormdatagen::IsGiven(c.second) ? 190.0f : unset;
    m.expansion_temps[1] = c.second;
    m.expansion[1] = vormdatagen::IsGiven(c.second) ? 13.0f : unset;
    doc.Materials().Set(0, m);
    const auto w = Write(doc, "ONE");
    EXPECT_NE(w.messages.find("ERROR:Cannot interpolate expansion coefficient"), std::string::npos)
        << c.what << "\n" << w.messages;
    EXPECT_FALSE(w.on_disk) << c.what;
    // The hot load case lies outside every one of these tables.
    ASSERT_FALSE(w.With("5,H,").empty()) << c.what << "\n" << w.inp;
    for (const auto& card : w.With("5,H,")) EXPECT_EQ(Fields(card).at(2), "") << c.what << ": " << card;
    for (const auto& line : w.lines) {
      const auto f = Fields(line);
      for (std::size_t k = 1; k < f.size(); ++k) {
        double v = 0.0;
        bool present = false;
        if (!inpcards::read_number(f[k], v, present)) continue;
        EXPECT_FALSE(v <= -999989.0 && v >= -1000009.0) << c.what << ": " << line;
        EXPECT_TRUE(vormdatagen::IsGiven(v)) << c.what << ": " << line;
      }
    }
  }
}

// B31.3 para. 302.3.6 (a) allows the sustained and occasional stresses together 1.33 Sh: the
// combination window shows 1.33 on such a row without storing it, and the input carries it. A
// factor stored by other roads stands; a row without an occasional case has none.
TEST(InputWriter, B313OccasionalCombinationCarriesTheFactorTheWindowShows) {
  TDoc doc = NewDoc();
  vormtool::BuildStraightJob(doc, "OCC");
  const auto seis = static_cast<std::size_t>(doc.AddLoadcase(CLoadcase("SEISX", 3, 0, 0)));
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(0, lcd);
  lcd.items[2][seis] = 0.0f;
  lcd.items[3][seis] = 137.9f;
  lcd.items[4][seis] = lcd.items[5][seis] = 0.0f;
  doc.LoadcaseDataRecords().Set(0, lcd);
  TLoadcaseCombinations comb = dgtest::B313Combinations({{"W", "SEISX"}, {"W", ""}, {"W", "SEISX"}, {"", "SEISX"}});
  comb.entries[2].stress_scale = 1.2;
  comb.entries[3].thermal = "H";
  comb.entries[3].reduction_f = 1.0;
  dgtest::StoreB313Combinations(doc, comb);
  const auto w = Write(doc, "OCC");
  EXPECT_EQ(w.errors, 0) << w.messages;
  dgtest::ExpectReadable(w);
  EXPECT_EQ(w.With("S,"), (std::vector<std::string>{"S,W,SEISX,,1.33,,,0.75", "S,W,,,,,,0.75", "S,W,SEISX,,1.2,,,0.75",
                                                    "S,,SEISX,H,,1,,0.75"}));
}
