#include "vormgroups/entry_points.hpp"

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"
#include "vormgroups/nozzle_dialogs.hpp"

namespace vormgroups {

bool RunNozzleAtCurrentPoint(QWidget* frame) {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return false;
  vormdoc::TCurrentState s;
  d->GetCurrentState(s);
  vormdoc::TBranchEndLabel label;
  const bool labelled = d->GetLabel(d->FindLabelAtPoint(s.point), label);
  TNozzleEditDlg dlg(frame, !labelled);
  if (labelled) dlg.name = label.name.str();
  const vormdoc::TVormPoint p = editops::GetPointRecord(s.point);
  dlg.x = p.x;
  dlg.y = p.y;
  dlg.z = p.z;
  vormdoc::TPipe pipe;
  if (labelled && d->GetNozzle(label.nozzle, dlg.nozzle)) {
    // The label's own nozzle.
  } else if (d->GetPipe(s.pipe, pipe)) {
    vormdoc::CPipeData data;
    if (d->GetPipeData(pipe.pipe_data, data)) {
      dlg.nozzle.nominal = data.nominal.str();
      dlg.nozzle.schedule = data.schedule.str();
    }
    // Along the pipe, away from the current point.
    d->GetPipeVector(s.pipe, dlg.nozzle.direction[0], dlg.nozzle.direction[1], dlg.nozzle.direction[2], true,
                     s.point);
  }
  return dlg.DoModal() == uilib::kIdOk;
}

const std::vector<modeldlgs::DialogEntry>& GroupDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{{403, "Nozzle at current point", RunNozzleAtCurrentPoint}};
  return entries;
}

void InstallGroupDialogs() {
  modeldlgs::AddDialogEntries(GroupDialogEntries());
  InstallAdaptingPage();
}

}  // namespace vormgroups
