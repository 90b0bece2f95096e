#include "fittingdlgs/entry_points.hpp"

#include "fittingdlgs/hanger_dialogs.hpp"
#include "fittingdlgs/point_load_dialogs.hpp"
#include "fittingdlgs/support_dialogs.hpp"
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

const std::vector<modeldlgs::DialogEntry>& FittingDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{
      {210, "Hanger selection parameters", [](QWidget* frame) {
         RunHangerParameters(frame);
         return false;
       }},
      {304, "Cold pull", RunColdPull},
      {402, "Support", RunSupportDialog},
      {404, "Point force", RunPointForce},
      {406, "Anchor/nozzle displacement", RunAnchorDisplacement},
      {407, "Hanger selection point", RunSelectionPoint}};
  return entries;
}

void InstallFittingDialogs() {
  modeldlgs::AddDialogEntries(FittingDialogEntries());
  vormdatagenui::DefaultHangerParametersDialog() = RunHangerParameters;
}

}  // namespace fittingdlgs
