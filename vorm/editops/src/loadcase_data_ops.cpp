#include "editops/loadcase_data_ops.hpp"

#include "editops/editops.hpp"
#include "vormdoc/document.hpp"

namespace editops {

using vormdoc::CBranch;
using vormdoc::CLoadcaseData;

namespace {

CLoadcaseData RecordOf(const vormdoc::TDoc& d, int index) {
  CLoadcaseData r;
  if (index >= 0) d.GetLoadcaseData(index, r);
  return r;
}

}  // namespace

CLoadcaseData GetScopeLoadcaseData(LoadcaseDataVarying& varying) {
  for (auto& item : varying) item.fill(false);
  const vormdoc::TDoc* d = CurrentDocument();
  CLoadcaseData first;
  if (!d) return first;
  bool have = false;
  for (int b : GetActiveBranches()) {
    CBranch branch;
    if (!d->GetBranch(b, branch)) continue;
    const CLoadcaseData r = RecordOf(*d, branch.loadcase_data);
    if (!have) {
      first = r;
      have = true;
      continue;
    }
    for (std::size_t i = 0; i < first.items.size(); ++i)
      for (std::size_t j = 0; j < first.items[i].size(); ++j)
        if (r.items[i][j] != first.items[i][j]) varying[i][j] = true;
  }
  return first;
}

void ApplyLoadcaseDataToBranches(const CLoadcaseData& record) {
  vormdoc::TDoc* d = CurrentDocument();
  if (!d) return;
  const int index = d->AddLoadcaseData(record);
  vormdoc::TCurrentState s;
  d->GetCurrentState(s);
  s.loadcase_data = index;
  d->SetCurrentState(s);
  CBranch branch;
  if (s.branch >= 0 && d->GetBranch(s.branch, branch)) {
    branch.loadcase_data = index;
    d->SetBranch(s.branch, branch);
  }
}

void ApplyLoadcaseDataToScope(const CLoadcaseData& record, const LoadcaseDataVarying& keep) {
  vormdoc::TDoc* d = CurrentDocument();
  if (!d) return;
  int prev_old = -2, prev_new = -1;
  for (int b : GetActiveBranches()) {
    CBranch branch;
    if (!d->GetBranch(b, branch)) continue;
    const int old = branch.loadcase_data;
    int now = prev_new;
    if (old != prev_old) {
      CLoadcaseData r = RecordOf(*d, old);
      for (std::size_t i = 0; i < r.items.size(); ++i)
        for (std::size_t j = 0; j < r.items[i].size(); ++j)
          if (!keep[i][j]) r.items[i][j] = record.items[i][j];
      now = d->AddLoadcaseData(r);
    }
    prev_old = old;
    prev_new = now;
    branch.loadcase_data = now;
    d->SetBranch(b, branch);
  }
  d->CompactLoadcaseData();
  d->SetCurrentPoint(GetCurrentPoint(), GetCurrentPipe());
}

}  // namespace editops
