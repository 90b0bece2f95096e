#include "run_jobs.hpp"

#include <map>
#include <vector>

#include "model_jobs.hpp"

namespace vormtool {

using namespace vormdoc;

void BuildCantileverJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpTestJob(doc, model_name);
  // W without weight and contents: the tip load alone.
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(data, lcd);
  lcd.items[4][0] = 0.0f;
  lcd.items[5][0] = 0.0f;
  doc.LoadcaseDataRecords().Set(data, lcd);
  AddTestBranch(doc, {{0, 0, 0}, {kCantileverLength, 0, 0}}, "A", "B", data);
  CSupport anchor;
  anchor.type = 3;
  const int a = doc.AddSupport(anchor);
  CPointForce tip;
  tip.values[0][1] = -kCantileverTipLoad;  // W is the first loadcase in use
  const int f = doc.AddPointForce(tip);
  for (int i = 0; i < doc.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (!doc.Labels().Get(i, l)) continue;
    if (l.name.str() == "A") l.support = a;
    if (l.name.str() == "B") l.point_force = f;
    doc.Labels().Set(i, l);
  }
}

namespace {

// W, H and O (weight and 200 degC) with the hanger roles weight, thermal and operational.
int SetUpHangerLoadcases(TDoc& doc, const std::string& model_name) {
  const int data = SetUpTestJob(doc, model_name);
  doc.AddLoadcase(CLoadcase("O", 6, 0, 0));
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(data, lcd);
  for (auto& item : lcd.items) item[2] = item[0];
  lcd.items[0][2] = 200.0f;  // the temperature of H with the weight of W
  doc.LoadcaseDataRecords().Set(data, lcd);
  THangerDesign roles;
  roles.roles[0] = 1;
  roles.roles[1] = 2;
  roles.roles[2] = 3;
  doc.SetHangerLoadcaseRoles(roles);
  return data;
}

// Anchors at A and B, and the selection points at the labels named.
void PlaceSupports(TDoc& doc, const std::map<std::string, int>& points) {
  CSupport anchor;
  anchor.type = 3;
  for (int i = 0; i < doc.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (!doc.Labels().Get(i, l)) continue;
    if (l.name.str() == "A" || l.name.str() == "B") l.support = doc.AddSupport(anchor);
    if (const auto it = points.find(l.name.str()); it != points.end()) l.selection_point = it->second;
    doc.Labels().Set(i, l);
  }
}

}  // namespace

void BuildHangerKindsJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpHangerLoadcases(doc, model_name);
  const std::vector<std::string> labels = {"A", "M1", "M2", "M3", "B"};
  for (std::size_t i = 0; i + 1 < labels.size(); ++i)
    AddTestBranch(doc, {{3000.0 * static_cast<double>(i), 0, 0}, {3000.0 * static_cast<double>(i + 1), 0, 0}},
                  labels[i], labels[i + 1], data);
  TSelectionPoint p;
  p.rigid_allowed = 0;
  p.spring_manufacturer = "STANDARD SUPPORTS";
  p.constant_manufacturer = "STANDARD SUPPORTS";
  p.spring_allowed = 0;  // no springs: the constant-load support
  const int constant = doc.SelectionPoints().Add(p);
  p.spring_allowed = 1;
  p.load_variation = 25.0;
  p.multiple_springs = 0;  // one spring
  const int single = doc.SelectionPoints().Add(p);
  p.multiple_springs = 2;  // exactly two springs
  p.forced_number = 2;
  const int pair = doc.SelectionPoints().Add(p);
  PlaceSupports(doc, {{"M1", constant}, {"M2", single}, {"M3", pair}});
}

void BuildHangerJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpHangerLoadcases(doc, model_name);
  AddTestBranch(doc, {{0, 0, 0}, {3000, 0, 0}}, "A", "M", data);
  AddTestBranch(doc, {{3000, 0, 0}, {6000, 0, 0}}, "M", "B", data);
  TSelectionPoint p;
  p.rigid_allowed = 1;
  p.deflection_limit = 5.0;
  p.spring_allowed = 1;
  p.load_variation = 25.0;
  p.spring_manufacturer = "STANDARD SUPPORTS";
  p.constant_manufacturer = "STANDARD SUPPORTS";
  p.multiple_springs = 0;
  PlaceSupports(doc, {{"M", doc.SelectionPoints().Add(p)}});
}

}  // namespace vormtool
