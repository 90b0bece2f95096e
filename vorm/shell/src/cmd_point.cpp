// The Edit, Point, Label, Pipe and Branch menu commands that change the job themselves.
#include <algorithm>
#include <cmath>

#include "cmd_internal.hpp"
#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormdoc/undo.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormshell/shell_commands.hpp"

namespace vormshell {

using namespace vormdoc;

namespace {

using cmd::Doc;
using cmd::State;

void Catalogue(const CommandContext& c, int code) { ShowCatalogueMessage(c.owner, code, "VORM"); }

int Ask(const CommandContext& c, const std::string& text, const std::string& instruction,
        const std::vector<plat::QuestionButton>& buttons, bool show_cancel = false) {
  return plat::Ui().AskQuestion(c.owner, text, buttons, instruction, "", show_cancel);
}

// Every pipe of the branch, however long its chain, is given the branch index `to`.
void MovePipesToBranch(TDoc& d, int branch, int to) {
  for (int i = 0; i < d.GetPipeCount(); ++i) {
    TPipe p;
    if (!d.GetPipe(i, p) || p.branch != branch) continue;
    p.branch = to;
    d.SetPipe(i, p);
  }
}

}  // namespace

CommandDialogs& Dialogs() {
  static CommandDialogs dialogs;
  return dialogs;
}

bool MayLeaveCurrentPoint(const CommandContext& c) {
  if (c.may_leave) return c.may_leave();
  TDoc* d = Doc();
  if (!d) return false;
  const int point = State().point;
  if (point >= 0 && d->IsBranchEnd(point) && !d->HasLabelAtPoint(point)) {
    Catalogue(c, 146);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- Edit menu

void OnUndo(const CommandContext& c) {
  // The restored job shares the view's camera: its orientation, zoom and pan stay as they were.
  PopUndo();
  c.Rebuild();
}

void RemoveAllSelectionPoints(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d) return;
  const int answer = Ask(c, "Please confirm you wish to remove all Automatic Hanger Selection points from the model.",
                         "Remove Hanger Selection Points", {{6, "&Remove"}, {2, "&Cancel"}}, true);
  if (answer != 6) return;
  PushUndo("remove selection points");
  Doc()->RemoveAllSelectionPoints();
  c.Rebuild();
}

void ApplyPointForceFileCommand(const CommandContext& c) {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.title = "Apply Point Force Change File";
  req.initial_folder = c.job_folder;
  req.filter = "Text files (*.TXT)|*.TXT|All files (*.*)|*.*|";
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(c.owner, req);
  if (!path) return;
  std::string error;
  if (editops::ApplyPointForceChangeFile(*path, error)) {
    uilib::ShowMessageBox("Point force change file applied.", c.owner, "Point Force Change File", "");
    c.Rebuild();
  } else if (!error.empty()) {
    uilib::ShowMessageBox("Error: " + error, c.owner, "Point Force Change File", "");
  }
}

// ---------------------------------------------------------------- Point and Label menus

void RemoveSifMarker(const CommandContext& c) {
  TDoc* d = Doc();
  TVormPoint p;
  const int point = State().point;
  if (!d || !d->GetPoint(point, p)) return;
  PushUndo("remove SIF/marker");
  d = Doc();
  if (p.sif_marker != -1) {
    d->SetModified();
    d->SIFMarkers().Remove(p.sif_marker);
    p.sif_marker = -1;
  }
  d->SetPoint(point, p);
  c.Rebuild();
}

void RemoveBend(const CommandContext& c) {
  if (!Doc()) return;
  PushUndo("remove bend");
  TDoc* d = Doc();
  TVormPoint p;
  const int point = State().point;
  if (!d->GetPoint(point, p)) return;
  p.SetBendName("");
  d->SetPoint(point, p);
  c.Rebuild();
}

bool ColdPullAllowed(const CommandContext& c) {
  TDoc* d = Doc();
  TVormPoint p;
  const int point = State().point;
  if (!d || !d->GetPoint(point, p)) return false;
  std::vector<int> pipes;
  for (int s : p.pipes)
    if (s != -1) pipes.push_back(s);
  if (pipes.size() == 2) {
    double a[3], b[3];
    d->GetPipeVector(pipes[0], a[0], a[1], a[2], true, point);
    d->GetPipeVector(pipes[1], b[0], b[1], b[2], true, point);
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    if (std::fabs(dot + 1.0) > 1e-5) {
      Catalogue(c, 149);
      return false;
    }
  }
  return true;
}

void RemoveColdPull(const CommandContext& c) {
  TDoc* d = Doc();
  TVormPoint p;
  const int point = State().point;
  if (!d || !d->GetPoint(point, p)) return;
  PushUndo("remove cold pull");
  d = Doc();
  if (p.cold_pull != -1) {
    d->SetModified();
    d->ColdPulls().Remove(p.cold_pull);
    p.cold_pull = -1;
  }
  d->SetPoint(point, p);
  c.Rebuild();
}

void DeleteCurrentPoint(const CommandContext& c) {
  if (!Doc()) return;
  PushUndo("delete point");
  int code = 0;
  if (editops::DeletePoint(State().point, code))
    c.Rebuild();
  else if (code == editops::kJunctionPoint)
    uilib::ShowMessageBox(editops::kJunctionPointText, c.owner, "VORM", "");
  else if (code != 0)
    Catalogue(c, code);
}

void FreeEnd(const CommandContext& c) {
  if (!Doc()) return;
  PushUndo("add free end");
  TDoc* d = Doc();
  const int point = State().point;
  int label = d->FindLabelAtPoint(point);
  if (label == -1) {
    if (!Dialogs().add_label || !Dialogs().add_label(c.owner, "FE")) return;
    d = Doc();
    label = d->FindLabelAtPoint(point);
  }
  TBranchEndLabel l;
  if (!d->GetLabel(label, l)) return;
  CPointForce old;
  const bool free_end_force = d->GetPointForce(l.point_force, old) && old.flag == 1;
  const bool bare = l.support == -1 && l.tee == -1 && l.nozzle == -1 && l.anchor_disp == -1 &&
                    l.selection_point == -1 && l.point_force == -1;
  if (!bare && !free_end_force) {
    uilib::ShowMessageBox("Only label labels may become free ends. This is not a local label", c.owner, "Free End",
                          "");
    return;
  }
  CPointForce f;
  f.flag = 1;
  l.point_force = d->PointForces().Add(f);
  d->Labels().Set(label, l);
  d->SetModified();
  c.Rebuild();
}

void RestoreLabelTextPositions(const CommandContext& c) {
  if (TDoc* d = Doc()) d->ResetLabelTextPositions();
  c.Refresh(true);
}

bool DetachLabelFromBranches(int label) {
  TDoc* d = Doc();
  TBranchEndLabel l;
  if (!d || !d->GetLabel(label, l)) return false;
  const int point = l.point;
  const int pipes_here = d->CountPipesAtPoint(point);
  if (pipes_here == 1) {
    const int pipe = d->GetFirstPipeAtPoint(point);
    int start = -1, end = -1;
    const int branch = d->GetPipeBranchEnds(pipe, start, end);
    // The whole chain goes to the open branch being drawn (the slot one past the last branch).
    MovePipesToBranch(*d, branch, d->GetBranchCount());
    d->RemoveBranch(branch);
    TCurrentState s = State();
    s.near_end = start == point ? end : start;
    d->SetCurrentState(s);
  } else if (pipes_here >= 2) {
    TVormPoint p;
    d->GetPoint(point, p);
    std::vector<int> at_point;
    for (int s : p.pipes)
      if (s != -1) at_point.push_back(s);
    int a_start = -1, a_end = -1, b_start = -1, b_end = -1;
    const int ba = d->GetPipeBranchEnds(at_point[0], a_start, a_end);
    const int bb = d->GetPipeBranchEnds(at_point[1], b_start, b_end);
    CBranch ra, rb;
    if (!d->GetBranch(ba, ra) || !d->GetBranch(bb, rb)) return false;
    if (ra.branch_data != rb.branch_data && !editops::CombineBranchData(ra, rb)) return false;
    if (ra.loadcase_data != rb.loadcase_data && !editops::CombineLoadcaseData(ra, rb)) return false;
    if (ra.thermal_data != rb.thermal_data && !editops::CombineThermalData(ra, rb)) return false;
    if (!editops::CheckColdPullForMerge(ba, bb)) return false;
    const int current = State().branch == bb ? bb : ba;
    const int other = current == ba ? bb : ba;
    CBranch cur, oth;
    d->GetBranch(current, cur);
    d->GetBranch(other, oth);
    CBranch merged = cur;
    merged.start = cur.start == point ? cur.end : cur.start;
    merged.end = oth.start == point ? oth.end : oth.start;
    merged.branch_data = ra.branch_data;
    merged.loadcase_data = ra.loadcase_data;
    merged.thermal_data = ra.thermal_data;
    // The other branch's whole chain joins the survivor.
    MovePipesToBranch(*d, other, current);
    d->SetBranch(current, merged);
    d->RemoveBranch(other);
  }
  if (l.point_force != -1) {
    d->SetModified();
    d->PointForces().Remove(l.point_force);
  }
  if (l.support != -1) {
    d->SetModified();
    d->Supports().Remove(l.support);
  }
  for (int r = 0; r < d->GetRaftCount(); ++r) {
    TSeismicRaft raft;
    if (!d->GetRaft(r, raft)) continue;
    std::erase(raft.labels, label);
    d->SetRaft(r, raft);
  }
  return true;
}

void RemoveLabel(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d) return;
  const int label = d->FindLabelAtPoint(State().point);
  TBranchEndLabel l;
  if (!d->GetLabel(label, l)) return;
  const int pipes_here = d->CountPipesAtPoint(l.point);
  if (pipes_here > 2 || l.tee != -1 || l.nozzle != -1) {
    Catalogue(c, 147);
    return;
  }
  const std::vector<plat::QuestionButton> buttons{{1, "&Delete"}, {2, "&Cancel"}};
  if (l.support != -1 &&
      Ask(c, "Support will be also be deleted. Do you want to continue?", "Delete Label", buttons) == 2)
    return;
  if (l.point_force != -1 &&
      Ask(c, "Point force will also be deleted. Do you want to continue?", "Delete Label", buttons) == 2)
    return;
  PushUndo("delete label");
  d = Doc();
  if (!DetachLabelFromBranches(label)) return;
  // The detach has removed the point force and the support already.
  d->GetLabel(label, l);
  d->RemoveLabel(label);
  if (pipes_here > 0) {
    d->SetCurrentPoint(l.point, State().pipe);
  } else {
    d->RemovePoint(l.point);
    for (int i = 0; i < d->GetPointCount(); ++i) {
      TVormPoint p;
      if (d->GetPoint(i, p)) d->SetCurrentPoint(i, d->GetFirstPipeAtPoint(i));
    }
  }
  c.Rebuild();
}

// ---------------------------------------------------------------- Pipe and Branch menus

void DeleteCurrentPipe(const CommandContext& c) {
  if (!Doc()) return;
  const TCurrentState s = State();
  PushUndo("delete pipe");
  int code = 0;
  if (editops::DeleteEndPipe(s.pipe, code))
    c.Rebuild();
  else if (code != 0)
    Catalogue(c, code);
}

void DeleteCurrentBranch(const CommandContext& c) {
  if (!Doc()) return;
  if (Ask(c, "Please confirm you wish to delete this branch.", "Delete Branch", {{6, "Delete"}, {7, "Cancel"}}) != 6)
    return;
  PushUndo("delete branch");
  editops::DeleteBranch(State().branch, false);
  c.Rebuild();
}

void RenumberBranchesCommand(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d || !MayLeaveCurrentPoint(c)) return;
  const int nozzles = d->CountNozzles();
  int start = -1;
  if (nozzles == 0) {
    Catalogue(c, 144);
    return;
  }
  if (nozzles == 1) {
    for (int i = 0; i < d->Labels().Count() && start == -1; ++i) {
      TBranchEndLabel l;
      if (d->GetLabel(i, l) && l.nozzle != -1) start = i;
    }
    if (start == -1) return;
  } else {
    std::string name = d->GetInitialNozzleName();
    if (!Dialogs().first_nozzle || !Dialogs().first_nozzle(c.owner, name)) return;
    start = d->FindLabel(name);
  }
  PushUndo("renumber branches");
  d = Doc();
  if (d->RenumberBranches(start)) {
    TBranchEndLabel l;
    if (d->GetLabel(start, l))
      uilib::ShowMessageBox("Branch renumbering completed successfully.\n\nThe initial nozzle is " + l.name.str(),
                            c.owner, "Branch Renumber", "");
    c.Refresh(true);
  } else {
    Catalogue(c, 58);
  }
}

}  // namespace vormshell
