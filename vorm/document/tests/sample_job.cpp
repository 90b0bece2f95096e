#include "sample_job.hpp"

#include <map>
#include <memory>

#include "model_jobs.hpp"
#include "vormdoc/design_codes.hpp"

namespace vormtool {

using namespace vormdoc;

namespace {

struct Node {
  const char* label;  // nullptr for a bend point
  double x, y, z;
};

}  // namespace

void BuildSampleJob(TDoc& doc, const std::string& model_name, const std::string& material, double ambient) {
  // Units: millimetres, newtons, bar and degrees Celsius.
  SetMetricUnits(doc);

  // ASME B31.3, 2018 edition.
  const int code = FindDesignCode("31.3");
  const int edition = FindEditionSlot(code, 2018);
  TAnalysisParams ap = doc.GetAnalysisParams();
  ap.design_code = code;
  ap.code_year = edition;
  ap.ambient = ambient;
  ap.model_name = model_name;
  ap.calculation_id = "SAMPLE";
  doc.SetAnalysisParams(ap);

  const int sus = doc.AddLoadcase(CLoadcase("SUS", 1, 0, 0));
  const int ope = doc.AddLoadcase(CLoadcase("OPE", 6, 0, 1));
  doc.AddLoadcase(CLoadcase("EXP", 4, 0, 1));

  CBranchData bd;
  bd.material = material;
  bd.contents_density = 1000.0;
  const int branch_data = doc.AddBranchData(bd);
  const int main_pipe = doc.AddPipeData(CPipeData("6IN", "STD", "", 0.0, 12.5, 0.0));
  const int drain_pipe = doc.AddPipeData(CPipeData("4IN", "STD", "", 0.0, 12.5, 0.0));

  // Per loadcase position: SUS at ambient and 10 bar, OPE at 200 degC and 10 bar, EXP at 200 degC.
  CLoadcaseData lcd;
  const float temperature[] = {static_cast<float>(ambient), 200.0f, 200.0f};
  const float pressure[] = {10.0f, 10.0f, 0.0f};
  for (int j = 0; j < 3; ++j) {
    lcd.items[0][static_cast<std::size_t>(j)] = temperature[j];
    lcd.items[2][static_cast<std::size_t>(j)] = pressure[j];
    lcd.items[3][static_cast<std::size_t>(j)] = 137.9f;  // allowable stress, N/mm2
    lcd.items[4][static_cast<std::size_t>(j)] = j == 2 ? 0.0f : 1.0f;  // weight
    lcd.items[5][static_cast<std::size_t>(j)] = j == 2 ? 0.0f : 1.0f;  // contents
  }

  const Node nodes[] = {{"A10", 0, 0, 0},        {"B20", 3000, 0, 0},    {nullptr, 5000, 0, 0},
                        {"T30", 5000, 0, 3000},  {"S40", 5000, 0, 6000}, {nullptr, 5000, 0, 8000},
                        {"L50", 8000, 0, 8000},  {"C60", 10000, 0, 8000}, {"D70", 5000, -1500, 3000}};
  std::map<std::string, int> label_of;
  int point[std::size(nodes)];
  for (std::size_t i = 0; i < std::size(nodes); ++i) {
    point[i] = doc.AddPoint(TVormPoint(nodes[i].x, nodes[i].y, nodes[i].z));
    if (nodes[i].label) {
      TBranchEndLabel l;
      l.point = point[i];
      l.name = nodes[i].label;
      label_of[nodes[i].label] = doc.Labels().Add(l);
    } else {
      doc.SetPointBendIfNone("LR ELBOW", point[i]);
    }
  }

  // Branches as chains of node numbers.
  const std::vector<std::vector<int>> branches = {{0, 1}, {1, 2, 3}, {3, 4}, {4, 5, 6}, {6, 7}, {3, 8}};
  for (const auto& chain : branches) {
    CBranch b;
    b.start = point[chain.front()];
    b.end = point[chain.back()];
    b.branch_data = branch_data;
    b.loadcase_data = doc.LoadcaseDataRecords().Add(lcd);
    const int branch = doc.AddBranch(b);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
      TPipe p(point[chain[k]], point[chain[k + 1]]);
      p.pipe_data = chain.back() == 8 ? drain_pipe : main_pipe;
      p.branch = branch;
      doc.AddPipe(p);
    }
  }

  auto attach = [&](const char* name, auto set) {
    TBranchEndLabel l;
    doc.Labels().Get(label_of.at(name), l);
    set(l);
    doc.Labels().Set(label_of.at(name), l);
    doc.SetModified();
  };
  auto support = [&](int type) {
    CSupport s;
    s.type = type;
    return s;
  };

  CTee tee;
  tee.type = "T3";
  const int t = doc.AddTee(tee);
  attach("T30", [&](TBranchEndLabel& l) { l.tee = t; });

  const int a10 = doc.AddSupport(support(3));
  attach("A10", [&](TBranchEndLabel& l) { l.support = a10; });
  const int c60 = doc.AddSupport(support(3));
  attach("C60", [&](TBranchEndLabel& l) { l.support = c60; });
  const int b20 = doc.AddSupport(support(9));
  attach("B20", [&](TBranchEndLabel& l) { l.support = b20; });

  CSupport spring = support(5);
  spring.d1 = 50.0;   // N/mm
  spring.i2 = 1;      // the preset is a load
  spring.d2 = 2000.0;  // N
  const int s40 = doc.AddSupport(spring);
  attach("S40", [&](TBranchEndLabel& l) { l.support = s40; });

  auto stop = std::make_unique<TUserSupport>();
  stop->count = 1;
  stop->lines[0].type = "L";
  stop->lines[0].direction = "Y";
  stop->lines[0].positive = 2.0;
  stop->lines[0].negative = 3.0;  // the gap below, as the support window takes it
  CSupport definable = support(8);
  definable.i1 = doc.AddUserSupport(*stop);
  const int l50 = doc.AddSupport(definable);
  attach("L50", [&](TBranchEndLabel& l) { l.support = l50; });

  CAnchorDisp move;
  move.values[static_cast<std::size_t>(ope)][0] = 2.0;  // 2 mm along X in OPE
  const int disp = doc.AnchorDisps().Add(move);
  attach("C60", [&](TBranchEndLabel& l) { l.anchor_disp = disp; });

  CPointForce free_end;
  free_end.flag = 1;
  const int force = doc.PointForces().Add(free_end);
  attach("D70", [&](TBranchEndLabel& l) { l.point_force = force; });

  TLoadcaseCombinations comb;
  comb.count = 2;
  comb.entries[0].sustained = "SUS";
  comb.entries[1].thermal = "EXP";
  const std::vector<char> bytes = EncodeRecord(comb);
  doc.SetCodeData(code, edition, bytes.data(), bytes.size(), true);
  (void)sus;
}

}  // namespace vormtool
