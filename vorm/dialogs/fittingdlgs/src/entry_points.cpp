#include "fittingdlgs/entry_points.hpp"

#include "editops/editops.hpp"

#include "fittingdlgs/add_pipe_dlg.hpp"

#include "fittingdlgs/hanger_dialogs.hpp"
#include "fittingdlgs/label_window.hpp"
#include "fittingdlgs/point_load_dialogs.hpp"
#include "fittingdlgs/reducer_dlg.hpp"
#include "fittingdlgs/special_dlgs.hpp"
#include "fittingdlgs/support_dialogs.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "fittingdlgs/valve_flange_dlgs.hpp"
#include "modeldlgs/sif_dlg.hpp"
#include "vormdatagenui/datagen_dialog.hpp"

namespace fittingdlgs {

bool RunPointForce(QWidget* frame) {
  CPointForceDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunAnchorDisplacement(QWidget* frame) {
  CAnchorDispDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

// A point whose label has a tee gets the tee data dialog; any other the SIF/marker dialog.
bool RunSifOrTee(QWidget* frame) {
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  const int point = editops::GetCurrentPoint();
  vormdoc::TBranchEndLabel l;
  if (doc && doc->GetLabel(doc->FindLabelAtPoint(point), l) && l.tee >= 0)
    return RunTeeDialog(frame, doc->IsPointFull(point), doc->FindLabelAtPoint(point), 0.0, 0.0, 0.0);
  return modeldlgs::RunSifMarker(frame);
}

const std::vector<modeldlgs::DialogEntry>& FittingDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{
      {210, "Hanger selection parameters", [](QWidget* frame) {
         RunHangerParameters(frame);
         return false;
       }},
      {304, "Cold pull", RunColdPull},
      {401, "Edit label", RunLabelWindow},
      {402, "Support", RunSupportDialog},
      {404, "Point force", RunPointForce},
      {406, "Anchor/nozzle displacement", RunAnchorDisplacement},
      {407, "Hanger selection point", RunSelectionPoint},
      {501, "Add pipe", RunAddPipe},
      {502, "Flange", RunFlange},
      {503, "Flange pair", RunFlangePair},
      {504, "Valve", RunValve},
      {505, "Flanged valve", RunFlangedValve},
      {506, "Reducer", RunReducer},
      {507, "Rigid part", RunRigidPart},
      {508, "Special part", RunSpecialPart},
      {32890, "Special parts library", RunSpecialsLibrary},
      {51682, "SIF/marker", RunSifOrTee}};
  return entries;
}

void InstallFittingDialogs() {
  modeldlgs::AddDialogEntries(FittingDialogEntries());
  vormdatagenui::DefaultHangerParametersDialog() = RunHangerParameters;
}

}  // namespace fittingdlgs
