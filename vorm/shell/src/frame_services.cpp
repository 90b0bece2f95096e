// The services the main frame offers the dialogs, panes and views: the nozzle and branch-length
// checks after geometry changes, the leave-the-point check, vertical pipes at a point, the
// reducer orientation, the display settings in effect and the DXF export of the current view.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "fittingdlgs/label_window.hpp"
#include "vormrules/support_rules.hpp"
#include "modeldlgs/frame_services.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "uilib/geometry.hpp"
#include "uiwidgets/one_call.hpp"
#include "vormshell/main_frame.hpp"
#include "vormbase/message_catalogue.hpp"
#include "vormviews/gfx_interface.hpp"

namespace vormshell {

namespace {

constexpr double kPi = 3.141592653589793;
// A nozzle's pipe may leave this far off the nozzle's axis.
constexpr double kNozzleAngleLimit = 2.5;
constexpr int kProjectionWarningCount = 16;
constexpr int kBranchPipeLimit = 100;

DxfExportHook& DxfHook() {
  static DxfExportHook hook;
  return hook;
}

// The first pipe at the point other than `skip`, in slot order; -1 when none.
int OtherPipeAt(const vormdoc::TDoc& doc, int point, int skip) {
  vormdoc::TVormPoint p;
  if (!doc.GetPoint(point, p)) return -1;
  for (int pipe : p.pipes) {
    vormdoc::TPipe rec;
    if (pipe != -1 && pipe != skip && doc.GetPipe(pipe, rec)) return pipe;
  }
  return -1;
}

std::string NominalOfPipe(const vormdoc::TDoc& doc, int pipe) {
  vormdoc::TPipe p;
  vormdoc::CPipeData d;
  if (pipe == -1 || !doc.GetPipe(pipe, p) || !doc.GetPipeData(p.pipe_data, d)) return {};
  return d.nominal.str();
}

// The outside diameter in millimetres; nothing known gives 0.
double DiameterMm(const vormdoc::TDoc& doc, const std::string& nominal, const std::string& schedule) {
  vormdoc::CPipeSize size;
  if (!doc.FindPipeSize(size, nominal, schedule) || uilib::IsUnset(size.diameter)) return 0.0;
  return size.units != 0 ? size.diameter : size.diameter * 25.4;
}

}  // namespace

DxfExportHook SetDxfExportHook(DxfExportHook hook) {
  DxfExportHook old = std::move(DxfHook());
  DxfHook() = std::move(hook);
  return old;
}

void CMainFrame::ExportViewToDxf(const uilib::DisplaySettings& options) {
  if (DxfHook()) DxfHook()(*this, options);
}

uilib::DisplaySettings CMainFrame::DisplaySettingsInEffect() const {
  return vormviews::GetGfxInterface().GetDisplaySettings();
}

void CMainFrame::CheckNozzlePipeSize() {
  std::string lines;
  const vormdoc::TDoc& doc = *doc_;
  for (int i = 0; i < doc.Labels().Count(); ++i) {
    vormdoc::TBranchEndLabel label;
    vormdoc::TNozzle nozzle;
    if (!doc.GetLabel(i, label) || label.nozzle == -1 || !doc.GetNozzle(label.nozzle, nozzle)) continue;
    const int pipe = OtherPipeAt(doc, label.point, -1);
    if (pipe == -1) continue;
    bool orientation = false;
    double n[3] = {nozzle.direction[0], nozzle.direction[1], nozzle.direction[2]};
    if (n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0) {
      uilib::NormaliseXYZ(&n[0], &n[1], &n[2]);
      double d[3];
      doc.GetPipeVector(pipe, d[0], d[1], d[2], true, label.point);
      const double dot = std::clamp(n[0] * d[0] + n[1] * d[1] + n[2] * d[2], -1.0, 1.0);
      orientation = std::fabs(std::acos(dot) * 180.0 / kPi) > kNozzleAngleLimit;
    }
    vormdoc::TPipe p;
    vormdoc::CPipeData data;
    bool size = false;
    if (doc.GetPipe(pipe, p) && doc.GetPipeData(p.pipe_data, data))
      size = nozzle.nominal.view() != data.nominal.view() || nozzle.schedule.view() != data.schedule.view();
    if (!orientation && !size) continue;
    lines += orientation ? (size ? "Orientation error and pipe size mismatch" : "Orientation error") : "Pipe size mismatch";
    lines += " at nozzle " + label.name.str() + "\n";
  }
  if (!lines.empty()) uilib::ShowMessageBox(lines, this, "Nozzle warning", "");
}

void CMainFrame::CheckProjectionCount() {
  const vormdoc::TDoc& doc = *doc_;
  vormdoc::TCurrentState cs;
  doc.GetCurrentState(cs);
  std::vector<int> pipes;
  vormdoc::CBranch branch;
  if (!doc.GetBranch(cs.branch, branch) || branch.end == -1) {
    // The branch being drawn: its pipes belong to no branch or carry the index of the branch
    // slot that closing it will append.
    doc.GetUnassignedPipes(pipes, kBranchPipeLimit);
    for (int i = 0; cs.branch >= 0 && i < doc.GetPipeCount(); ++i) {
      vormdoc::TPipe p;
      if (doc.GetPipe(i, p) && p.branch == cs.branch) pipes.push_back(i);
    }
  } else {
    doc.GetBranchPipes(cs.branch, pipes, kBranchPipeLimit, true);
  }
  const int n = std::min(static_cast<int>(pipes.size()), kBranchPipeLimit) + 1;
  if (n <= kProjectionWarningCount) return;
  uilib::ShowMessageBox("TALV allows a maximum of 20 projections per branch.\n This branch has " + std::to_string(n) +
                            " pipes, and generating analysis data may split some of these.\nYou may wish to add a "
                            "branch end label.",
                        this, "WARNING", "");
}

// The views' check before a pick (message 146 at an unlabelled free end, then the label wrap
// window) is the frame's.
bool CMainFrame::MayLeaveCurrentPoint() { return MayChangeCurrentPosition(); }

bool CMainFrame::IsLabelDialogDisabled() const {
  const QWidget* window = modeldlgs::ModelessWindow(fittingdlgs::LabelWindowSlot());
  return window && !window->isEnabled();
}

// The support dialog's rule over the job's vertical axis.
bool CMainFrame::HasVerticalPipe(int point) const {
  return fittingdlgs::HasVerticalPipeAt(*doc_, point, editops::GetVerticalAxis());
}
bool CMainFrame::HasNonVerticalPipe(int point) const {
  return fittingdlgs::HasNonVerticalPipeAt(*doc_, point, editops::GetVerticalAxis());
}

bool CMainFrame::GetReducerEnds(const vormdoc::CReducer& r, int pipe, int start, int end, bool& reversed) {
  const vormdoc::TDoc& doc = *doc_;
  const int before = OtherPipeAt(doc, start, pipe), after = OtherPipeAt(doc, end, pipe);
  if (before == -1 && after == -1) return false;
  const std::string start_nominal = NominalOfPipe(doc, before), end_nominal = NominalOfPipe(doc, after);
  const std::string n1 = r.nominal1.str(), n2 = r.nominal2.str();
  bool turned;
  if ((before != -1 && n1 == start_nominal) || (after != -1 && n2 == end_nominal)) {
    turned = false;
  } else if ((after != -1 && n1 == end_nominal) || (before != -1 && n2 == start_nominal)) {
    turned = true;
  } else {
    return false;
  }
  const double d1 = DiameterMm(doc, n1, r.schedule1.str()), d2 = DiameterMm(doc, n2, r.schedule2.str());
  reversed = (d1 < d2) != turned;
  return true;
}

}  // namespace vormshell
