#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"

namespace editops {

void CreateDefaultJobData() {
  TDoc* d = CurrentDocument();
  if (!d) return;
  vormdoc::TCurrentState cs;
  d->GetCurrentState(cs);
  cs.branch_data = d->AddBranchData(vormdoc::CBranchData{});
  cs.pipe_data = d->AddPipeData(vormdoc::CPipeData{});
  d->SetCurrentState(cs);
  d->SetModified(false);
}

}  // namespace editops
