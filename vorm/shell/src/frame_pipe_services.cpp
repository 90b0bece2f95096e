// The frame's services of pipe additions, fitting removal, junction questions and picks in the
// view, over the editing functions of editops/pipe_addition.hpp.
#include <algorithm>

#include "codedlg/entry_points.hpp"
#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"
#include "fittingdlgs/tee_dlg.hpp"
#include "modeldlgs/entry_points.hpp"
#include "modeldlgs/frame_services.hpp"
#include "uilib/geometry.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

constexpr int kThreeWay = 2, kFourWay = 3, kFifthPipe = 4;
constexpr int kTooManyPipes = 74;
constexpr int kYes = 6;

editops::PipeAdditionHooks HooksOf(CMainFrame& f) {
  editops::PipeAdditionHooks h;
  h.check_projection_count = [&f] { f.CheckProjectionCount(); };
  h.bring_into_view = [&f](double x, double y, double z) {
    if (vormviews::CVormView* v = f.CurrentView()) v->AutoPanTo(uilib::Vector3D(x, y, z));
  };
  h.confirm_junction = [&f](int kind, int label, const std::array<double, 3>& direction) {
    return f.ConfirmJunction(kind, label, direction);
  };
  return h;
}

std::vector<int>& PickedBranches() { return editops::VisualGroupRecord().record.members; }

}  // namespace

int CMainFrame::AddPipeToPoint(double x, double y, double z) { return editops::AddPipeToPoint(x, y, z, HooksOf(*this)); }

int CMainFrame::AddPipeByVector(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid) {
  return editops::AddPipeByVector(dx, dy, dz, fitting, reducer, special, rigid, HooksOf(*this));
}

int CMainFrame::AddPipeToLabel(const std::string& name) { return editops::AddPipeToLabel(name, HooksOf(*this)); }

bool CMainFrame::ConfirmJunction(int kind, int label, const std::array<double, 3>& direction) {
  if (kind == kFifthPipe) {
    ShowCatalogueMessage(this, kTooManyPipes, "VORM");
    return false;
  }
  if (kind != kThreeWay && kind != kFourWay) return true;
  fittingdlgs::CTeeDlg dlg(this, kind == kFourWay, label, direction[0], direction[1], direction[2]);
  return dlg.DoModal() != uilib::kIdCancel;
}

void CMainFrame::RemoveFitting(bool ask, bool join_current, bool record_undo) {
  editops::FittingRemoval how;
  how.ask = ask;
  how.join_current = join_current;
  how.record_undo = record_undo;
  how.remove_adjacent = [this] {
    return uilib::AskYesNo("This fitting has been removed but it has adjacent fittings. Remove them as well ?", this,
                           "Fitting removed") == kYes;
  };
  int code = 0;
  if (!editops::RemoveCurrentFitting(how, code)) return;
  if (code != 0) ShowCatalogueMessage(this, code, "VORM");
  RefreshView();
}

bool CMainFrame::IncludeGroupBranch(int branch) {
  if (!editops::IsVisualGroupActive()) return false;
  auto& picked = PickedBranches();
  if (std::find(picked.begin(), picked.end(), branch) == picked.end()) picked.push_back(branch);
  return true;
}

bool CMainFrame::ExcludeGroupBranch(int branch) {
  if (!editops::IsVisualGroupActive()) return false;
  auto& picked = PickedBranches();
  const auto it = std::find(picked.begin(), picked.end(), branch);
  if (it == picked.end()) return false;
  picked.erase(it);
  return true;
}

void CMainFrame::HandleViewPick(bool modifier) {
  vormdoc::TCurrentState cs;
  doc_->GetCurrentState(cs);
  if (editops::IsVisualGroupActive()) {
    const int label = doc_->FindLabelAtPoint(cs.point);
    if (modifier) {
      std::vector<int> chain;
      if (label != -1 && last_picked_label_ != -1 && doc_->FindBranchPath(last_picked_label_, label, chain)) {
        bool added = false;
        for (int b : chain) {
          auto& picked = PickedBranches();
          if (std::find(picked.begin(), picked.end(), b) != picked.end()) continue;
          IncludeGroupBranch(b);
          added = true;
        }
        // The same range picked again is taken out.
        if (!added)
          for (int b : chain) ExcludeGroupBranch(b);
      }
    } else {
      if (!ExcludeGroupBranch(cs.branch)) IncludeGroupBranch(cs.branch);
      last_picked_label_ = label;
    }
    offset_first_point_ = previous_point_;
    RefreshView();
    return;
  }
  vormdoc::TVormPoint first;
  if (!modifier || !doc_->GetPoint(offset_first_point_, first)) {
    offset_first_point_ = cs.point;
    return;
  }
  vormviews::CVormView* v = CurrentView();
  if (v) {
    v->vectorShown = true;
    v->vectorFrom = offset_first_point_;
    v->vectorTo = cs.point;
    v->Redraw(false);
  }
  modeldlgs::RunPointToPointVector(this, offset_first_point_, cs.point);
  if (v) {
    v->vectorShown = false;
    v->vectorFrom = v->vectorTo = -1;
    v->Redraw(false);
  }
}

}  // namespace vormshell

namespace vormshell {

void CMainFrame::InstallPipeServices() {
  modeldlgs::FrameServices& f = modeldlgs::Frame();
  f.add_pipe_to_point = [this](double x, double y, double z) { return AddPipeToPoint(x, y, z); };
  f.add_pipe_by_vector = [this](double dx, double dy, double dz, int fitting, int reducer, int special, int rigid) {
    return AddPipeByVector(dx, dy, dz, fitting, reducer, special, rigid);
  };
  f.add_pipe_to_label = [this](const std::string& label) { return AddPipeToLabel(label); };
  f.remove_fitting = [this](bool ask, bool join_current, bool record_undo) {
    RemoveFitting(ask, join_current, record_undo);
  };
  f.confirm_junction = [this](int kind, int label, const std::array<double, 3>& direction) {
    return ConfirmJunction(kind, label, direction);
  };
  // The add pipe dialog's J and C keys run the frame's Jump and Change.
  f.jump = [this] { RunCommand(904); };
  f.change_pipe = [this] { RunCommand(905); };
}

}  // namespace vormshell
