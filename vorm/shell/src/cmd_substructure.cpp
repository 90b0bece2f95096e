// The Substructure menu commands: copy with attachment to existing labels, transfer, the pivot
// checks of rotate and mirror, the exchange file, cancelling the selection and deleting the
// branches in scope.
#include <algorithm>

#include "cmd_internal.hpp"
#include "editops/editops.hpp"
#include "editops/exchange.hpp"
#include "editops/record_copy.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormshell/shell_commands.hpp"

namespace vormshell {

using namespace vormdoc;

namespace {

using cmd::Doc;

}  // namespace

bool CopySubstructure(const CommandContext& c, const SubstructureCopyRequest& request) {
  TDoc* d = Doc();
  if (!d || request.attachments.empty()) return false;
  PushUndo("copy substructure");
  d = Doc();
  // The offset takes the first attachment's label on the copy onto its existing label.
  TBranchEndLabel a, b;
  TVormPoint pa, pb;
  if (!d->GetLabel(d->FindLabel(request.attachments[0].first), a) ||
      !d->GetLabel(d->FindLabel(request.attachments[0].second), b) || !d->GetPoint(a.point, pa) ||
      !d->GetPoint(b.point, pb))
    return false;
  const double dx = pb.x - pa.x, dy = pb.y - pa.y, dz = pb.z - pa.z;

  const std::vector<int> labels = d->GetVisibleLabels();
  std::vector<int> source(labels.size(), -1), copy(labels.size(), -1);
  int counter = 1;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TBranchEndLabel l;
    if (!d->GetLabel(labels[i], l)) continue;
    source[i] = l.point;
    const auto row = std::find_if(request.attachments.begin(), request.attachments.end(),
                                  [&](const auto& r) { return l.name == r.first; });
    if (row != request.attachments.end()) {
      const int target = d->FindLabel(row->second);
      TBranchEndLabel t;
      if (!d->GetLabel(target, t)) continue;
      copy[i] = t.point;
      const int meeting = d->CountPipesAtPoint(t.point);
      if (meeting >= 2 && Dialogs().tee) {
        // The junction needs its tee data: the dialog is shown until it ends with OK.
        while (Dialogs().tee(c.owner, meeting == 3, target) != 1) {
        }
      }
    } else {
      copy[i] = editops::CopyLabelledPoint(l, dx, dy, dz, counter, request.prefix);
    }
  }
  auto copy_of = [&](int point) {
    for (std::size_t i = 0; i < source.size(); ++i)
      if (source[i] == point) return copy[i];
    return -1;
  };

  std::vector<int> new_branches;
  for (int bi : editops::GetActiveBranches()) {
    CBranch branch;
    if (!d->GetBranch(bi, branch)) continue;
    std::vector<int> chain;
    // The whole chain, however many pipes it has.
    d->GetBranchPipes(bi, chain, std::max(1, d->GetPipeCount()), true);
    const int new_index = d->GetBranchCount();
    int reached = branch.start;
    int previous_end = -1;
    std::size_t n = 0;
    for (int k : chain) n += k != -1;
    std::size_t done = 0;
    for (int k : chain) {
      TPipe p;
      if (k == -1 || !d->GetPipe(k, p)) continue;
      const bool forward = p.start == reached;
      const int far = forward ? p.end : p.start;
      TPipe np = p;
      np.start = done == 0 ? copy_of(branch.start) : previous_end;
      np.end = done + 1 == n ? copy_of(branch.end) : editops::CopyPoint(far, dx, dy, dz);
      TFittingKey key;
      np.fitting = d->GetFittingKey(p.fitting, key) ? d->AddFittingKey(key) : -1;
      np.rigid = editops::CopySlot(*d, d->Rigids(), p.rigid);
      CSpecialData sd;
      if (d->SpecialDataRecords().Get(p.special, sd)) {
        // The special part keeps to the copy of the source point it named.
        if (sd.built_in_point != -1) sd.built_in_point = sd.built_in_point == reached ? np.start : np.end;
        d->SetModified();
        np.special = d->SpecialDataRecords().Add(sd);
      } else {
        np.special = -1;
      }
      CReducer red;
      np.reducer = d->GetReducer(p.reducer, red) ? d->AddReducer(red) : -1;
      np.branch = new_index;
      d->AddPipe(np);
      previous_end = np.end;
      reached = far;
      ++done;
    }
    CBranch nb = branch;
    nb.start = copy_of(branch.start);
    nb.end = copy_of(branch.end);
    new_branches.push_back(d->AddBranch(nb));
  }
  if (d->CurrentGroup() != -1) {
    TGroup g;
    g.name = d->MakeUniqueGroupName("Fixed substructure");
    g.members.assign(new_branches.begin(), new_branches.end());
    d->SetCurrentGroup(d->AddGroup(g));
  }
  d->RemoveInvalidTees();
  return true;
}

void TransferSubstructure(const CommandContext& c, double dx, double dy, double dz, bool nozzles) {
  TDoc* d = Doc();
  if (!d) return;
  PushUndo("transfer substructure");
  d = Doc();
  for (int i : d->GetVisiblePoints()) {
    if (!nozzles && d->IsNozzlePoint(i)) continue;
    TVormPoint p;
    if (!d->GetPoint(i, p)) continue;
    p.x += dx;
    p.y += dy;
    p.z += dz;
    d->SetPoint(i, p);
  }
  c.Rebuild();
}

int RotatePivotLabel(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d) return -1;
  if (d->WholeModel()) {
    std::string name;
    if (!Dialogs().existing_label || !Dialogs().existing_label(c.owner, "Rotate About?", name)) return -1;
    return d->FindLabel(name);
  }
  return MirrorPivotLabel(c);
}

int MirrorPivotLabel(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d) return -1;
  const std::vector<int> boundary = d->GetBoundaryLabels();
  if (boundary.size() != 1) {
    ShowCatalogueMessage(c.owner, 152, "VORM");
    return -1;
  }
  return boundary[0];
}

void ExportSubstructureCommand(const CommandContext& c) {
  if (editops::ExportSubstructure()) uilib::ShowMessageBox("Substructure copied to temporary file.", c.owner, "VORM", "");
}

void ImportSubstructureCommand(const CommandContext& c) {
  std::string report;
  std::string text;
  if (editops::ImportSubstructure(report)) {
    text = "Substructure imported successfully.\n\n" + report +
           "Please check imported loadcase data, definable supports, anchor displacements, point forces \nand "
           "cold pull carefully as these may be affected by differences in loadcase definitions.";
    if (TDoc* d = Doc()) d->FitViewToModel();
    c.Rebuild();
  } else {
    text = "Substructure import failed.\n\n" + report;
  }
  uilib::ShowMessageBox(text, c.owner, "VORM", "");
}

void CancelSelection(const CommandContext& c) {
  editops::ClearSubstructureSelection();
  c.Rebuild();
}

void DeleteGroupBranches(const CommandContext& c, bool force) {
  TDoc* d = Doc();
  if (!d) return;
  for (int b : editops::GetActiveBranches()) editops::DeleteBranch(b, force);
  d = Doc();
  if (!d->EnsureValidCurrentPoint())
    uilib::ShowMessageBox("Unable to select a current point.", c.owner, "Error", "");
  editops::ClearSubstructureSelection();
  c.Rebuild();
}

void DeleteSubstructureBranches(const CommandContext& c) {
  if (!Doc()) return;
  const int answer = plat::Ui().AskQuestion(c.owner, "This will delete all branches in the current group.",
                                            {{6, "&Delete"}, {7, "&Cancel"}}, "Delete Group", "", false);
  if (answer != 6) return;
  PushUndo("delete substructure branches");
  DeleteGroupBranches(c, false);
}

}  // namespace vormshell
