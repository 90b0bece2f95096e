#include "model_jobs.hpp"

#include <initializer_list>

#include "vormdoc/design_codes.hpp"

namespace vormtool {

using namespace vormdoc;

void SetMetricUnits(TDoc& doc) {
  TCurrentState st;
  doc.GetCurrentState(st);
  const std::pair<InputQuantity, const char*> units[] = {
      {kUnitTemperature, "deg.C"},       {kUnitSpecialFlexibility, "mm/N"}, {kUnitProjectionLength, "mm"},
      {kUnitBendRadius, "mm"},           {kUnitDiameterThickness, "mm"},    {kUnitWeight, "kg"},
      {kUnitYoungsModulus, "N/mm2"},      {kUnitAllowableStress, "N/mm2"},   {kUnitAnchorDisplacement, "mm"},
      {kUnitPointForce, "N"},            {kUnitSupportSpringRate, "N/mm"},  {kUnitSupportDisplacement, "mm"},
      {kUnitPressure, "bar"},            {kUnitDensity, "kg/m3"},           {kUnitTimeHistoryForce, "N"},
      {kUnitTimeHistoryMoment, "Nm"},    {kUnitRaftMovement, "mm"},         {kUnitResponseSpectra, "mm"}};
  for (const auto& [q, text] : units) st.units[q] = text;
  doc.SetCurrentState(st);
}

int SetUpTestJob(TDoc& doc, const std::string& model_name, bool confirm_code_data) {
  SetMetricUnits(doc);

  const int code = FindDesignCode("31.3");
  const int edition = FindEditionSlot(code, 2018);
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = code;
  ap.code_year = edition;
  ap.output_units = 1;  // NM
  ap.ambient = 20.0;
  ap.model_name = model_name;
  ap.calculation_id = model_name;
  ap.comments[0] = "Test job entered through the document";
  doc.SetAnalysisParams(ap);

  CMaterial m;
  m.code = "TSTEEL";
  m.description = "Test steel, constant properties";
  m.units = 1;
  m.density = kTestDensity;
  m.base_temperature = 20.0;
  m.modulus.fill(static_cast<float>(UnsetValue));
  m.expansion.fill(static_cast<float>(UnsetValue));
  m.circ_modulus.fill(static_cast<float>(UnsetValue));
  m.shear_modulus.fill(static_cast<float>(UnsetValue));
  m.modulus_temps[0] = -50.0f;
  m.modulus[0] = static_cast<float>(kTestE / 1000.0);  // kN/mm2
  m.modulus_temps[1] = 500.0f;
  m.modulus[1] = static_cast<float>(kTestE / 1000.0);
  m.expansion_temps[0] = -50.0f;
  m.expansion[0] = static_cast<float>(kTestExpansion);
  m.expansion_temps[1] = 500.0f;
  m.expansion[1] = static_cast<float>(kTestExpansion);
  doc.AddMaterial(m);

  CPipeSize size;
  size.nominal = "150MM";
  size.schedule = "S1";
  size.diameter = kTestOd;
  size.wall = kTestWall;
  size.short_radius = 152.4;
  size.long_radius = kTestLongRadius;
  size.units = 1;
  size.od_flag = 1;
  doc.AddJobPipeSize(size, true);

  doc.AddLoadcase(CLoadcase("W", 1, 0, 0));
  doc.AddLoadcase(CLoadcase("H", 4, 0, 1));
  CLoadcaseData lcd;
  // W: weight and contents at ambient; H: 200 degC without weight. Both at 0 bar, Sh 137.9.
  const float temperature[] = {20.0f, 200.0f};
  for (std::size_t j = 0; j < 2; ++j) {
    lcd.items[0][j] = temperature[j];
    lcd.items[2][j] = 0.0f;
    lcd.items[3][j] = 137.9f;
    lcd.items[4][j] = j == 0 ? 1.0f : 0.0f;
    lcd.items[5][j] = j == 0 ? 1.0f : 0.0f;
  }
  const int data = doc.LoadcaseDataRecords().Add(lcd);

  TLoadcaseCombinations comb;
  comb.count = 2;
  comb.entries[0].sustained = "W";
  comb.entries[0].sif_multiplier = 0.75;
  comb.entries[1].thermal = "H";
  const std::vector<char> bytes = EncodeRecord(comb);
  doc.SetCodeData(code, edition, bytes.data(), bytes.size(), confirm_code_data);
  return data;
}

int AddTestBranch(TDoc& doc, const std::vector<std::array<double, 3>>& points, const std::string& from,
                  const std::string& to, int loadcase_data, const std::string& bend) {
  CBranchData bd;
  bd.material = "TSTEEL";
  bd.contents_density = kTestWater;
  const int branch_data = doc.AddBranchData(bd);
  const int pipe_data = doc.AddPipeData(CPipeData("150MM", "S1", "", 0.0, 0.0, 0.0));
  std::vector<int> ids;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A point of an existing label of that name is shared.
    const std::string name = i == 0 ? from : i + 1 == points.size() ? to : "";
    int id = -1;
    for (int l = 0; !name.empty() && l < doc.Labels().Count(); ++l)
      if (doc.Labels().InUse(l) && doc.Labels().Slot(l).name.str() == name) id = doc.Labels().Slot(l).point;
    if (id == -1) {
      id = doc.AddPoint(TVormPoint(points[i][0], points[i][1], points[i][2]));
      if (!name.empty()) {
        TBranchEndLabel l;
        l.point = id;
        l.name = name;
        doc.Labels().Add(l);
      } else if (!bend.empty()) {
        doc.SetPointBendIfNone(bend, id);
      }
    }
    ids.push_back(id);
  }
  CBranch b;
  b.start = ids.front();
  b.end = ids.back();
  b.branch_data = branch_data;
  b.loadcase_data = loadcase_data;
  const int branch = doc.AddBranch(b);
  for (std::size_t k = 0; k + 1 < ids.size(); ++k) {
    TPipe p(ids[k], ids[k + 1]);
    p.pipe_data = pipe_data;
    p.branch = branch;
    doc.AddPipe(p);
  }
  return branch;
}

namespace {

// Anchors at the labels of those names.
void Anchor(TDoc& doc, std::initializer_list<const char*> names) {
  for (const char* name : names)
    for (int l = 0; l < doc.Labels().Count(); ++l) {
      TBranchEndLabel label;
      if (!doc.Labels().Get(l, label) || label.name.str() != name) continue;
      CSupport s;
      s.type = 3;
      label.support = doc.AddSupport(s);
      doc.Labels().Set(l, label);
    }
}

}  // namespace

void BuildStraightJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpTestJob(doc, model_name);
  AddTestBranch(doc, {{0, 0, 0}, {6000, 0, 0}}, "A", "B", data);
  Anchor(doc, {"A", "B"});
}

void BuildEllJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpTestJob(doc, model_name);
  AddTestBranch(doc, {{0, 0, 0}, {3000, 0, 0}, {3000, 0, 3000}}, "A", "B", data, "LR ELBOW");
  Anchor(doc, {"A", "B"});
}

}  // namespace vormtool
