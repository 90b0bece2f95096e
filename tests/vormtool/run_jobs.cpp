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

}  // namespace vormtool
