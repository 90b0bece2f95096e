// The entry points of the branch and pipe data dialogs.
#include "editops/editops.hpp"
#include "modeldlgs/branch_data_dlg.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/pipe_data_dlg.hpp"

namespace modeldlgs {

bool RunBranchData(QWidget* frame) {
  vormdoc::TCurrentState s;
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->GetCurrentState(s);
  TBranchDataDlg dlg(frame, false, s.branch);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunPipeData(QWidget* frame) {
  TPipeDataDlg dlg(frame, false);
  dlg.DoModal();
  return false;
}

}  // namespace modeldlgs
