#include "run_jobs.hpp"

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

void BuildHangerJob(TDoc& doc, const std::string& model_name) {
  const int data = SetUpTestJob(doc, model_name);
  doc.AddLoadcase(CLoadcase("O", 6, 0, 0));
  CLoadcaseData lcd;
  doc.LoadcaseDataRecords().Get(data, lcd);
  for (auto& item : lcd.items) item[2] = item[0];
  lcd.items[0][2] = 200.0f;  // the temperature of H with the weight of W
  doc.LoadcaseDataRecords().Set(data, lcd);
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
  const int sp = doc.SelectionPoints().Add(p);
  CSupport anchor;
  anchor.type = 3;
  for (int i = 0; i < doc.Labels().Count(); ++i) {
    TBranchEndLabel l;
    if (!doc.Labels().Get(i, l)) continue;
    if (l.name.str() == "A" || l.name.str() == "B") l.support = doc.AddSupport(anchor);
    if (l.name.str() == "M") l.selection_point = sp;
    doc.Labels().Set(i, l);
  }
  THangerDesign roles;
  roles.roles[0] = 1;
  roles.roles[1] = 2;
  roles.roles[2] = 3;
  doc.SetHangerLoadcaseRoles(roles);
}

}  // namespace vormtool
