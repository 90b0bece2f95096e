// Small operations: the current branch and pipe, the code compliance block, groups, the labels of
// the data checks, point notes and the window that parents the messages.
#include <algorithm>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "plat/ui_services.hpp"

namespace editops {

using namespace vormdoc;

namespace {

QWidget*& MainWindowRef() {
  static QWidget* w = nullptr;
  return w;
}

}  // namespace

void SetMainWindow(QWidget* window) { MainWindowRef() = window; }
QWidget* MainWindow() { return MainWindowRef(); }

void detail::ShowMessage(const std::string& text, const std::string& caption) {
  plat::Ui().MessageBox(MainWindow(), text, caption, plat::MB_OK);
}

namespace {

// Changes one field of the current state and stores it; nothing else is derived again.
template <class Change>
void ChangeState(Change change) {
  TDoc* d = CurrentDocument();
  if (!d) return;
  TCurrentState s;
  d->GetCurrentState(s);
  change(s);
  d->SetCurrentState(s);
}

}  // namespace

void SetCurrentBranch(int branch) {
  ChangeState([&](TCurrentState& s) { s.branch = branch; });
}

void SetCurrentPipe(int pipe) {
  ChangeState([&](TCurrentState& s) { s.pipe = pipe; });
}

void GetComplianceBlock(void* buffer, std::size_t size) {
  const TDoc* d = CurrentDocument();
  if (!d || !buffer) return;
  const TAnalysisParams& p = d->GetAnalysisParams();
  if (!d->UsesDesignCode(p.design_code, p.code_year)) return;
  // Never more than the block holds: the bytes of the buffer beyond it keep the dialog's values.
  d->GetCodeData(p.design_code, p.code_year, buffer, std::min(size, d->CodeData().size()));
}

void SetComplianceBlock(const void* buffer, std::size_t size) {
  TDoc* d = CurrentDocument();
  if (!d || !buffer) return;
  const TAnalysisParams& p = d->GetAnalysisParams();
  d->SetCodeData(p.design_code, p.code_year, buffer, size, true);
}

void ClearAllGroups() {
  TDoc* d = CurrentDocument();
  if (!d) return;
  d->ClearGroups();
  d->Substructures().Clear();
}

std::vector<std::string> GetLabelsForDataChecks() {
  std::vector<std::string> names;
  const TDoc* d = CurrentDocument();
  if (!d) return names;
  for (int i = 0; i < d->Labels().Count(); ++i) {
    TBranchEndLabel label;
    TVormPoint point;
    if (!d->GetLabel(i, label) || !d->GetPoint(label.point, point) || point.sif_marker == -1) continue;
    std::vector<int> pipes;
    d->GetPipesAtPoint(label.point, pipes);
    const bool rigid = std::any_of(pipes.begin(), pipes.end(), [&](int i) {
      TPipe p;
      if (!d->GetPipe(i, p)) return false;
      TFittingKey key;
      return p.rigid != -1 || (d->GetFittingKey(p.fitting, key) && key.kind == "R");
    });
    const std::string name = label.name.str();
    if (rigid && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void SetPointNote(const std::string& text, int point) {
  TDoc* d = CurrentDocument();
  TVormPoint p;
  if (!d || !d->GetPoint(point, p)) return;
  if (p.note == -1) {
    p.note = d->AddNote(CNote{text});
    d->SetPoint(point, p);
  } else {
    d->SetModified();
    d->Notes().Set(p.note, CNote{text});
  }
}

}  // namespace editops
