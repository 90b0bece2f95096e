#include "modeldlgs/frame_services.hpp"

#include "editops/editops.hpp"
#include "editops/pipe_addition.hpp"

namespace modeldlgs {

namespace {

void DocumentChange() {
  if (vormdoc::TDoc* d = editops::CurrentDocument()) d->SelectNextPipeAtPoint();
}

void DocumentJump() {
  vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  vormdoc::TCurrentState s;
  d->GetCurrentState(s);
  vormdoc::TPipe p;
  if (!d->GetPipe(s.pipe, p)) return;
  d->SetCurrentPoint(p.start == s.point ? p.end : p.start, s.pipe);
}

FrameServices Defaults() {
  FrameServices f;
  f.check_nozzle_pipe_size = [] {};
  f.change_pipe = DocumentChange;
  f.jump = DocumentJump;
  f.refresh_view = [] {};
  f.display_settings = [] { return TDXFOptions(); };
  f.export_view_to_dxf = [](const TDXFOptions&) {};
  f.add_pipe_to_point = [](double x, double y, double z) { return editops::AddPipeToPoint(x, y, z); };
  f.add_pipe_by_vector = [](double dx, double dy, double dz, int fitting, int reducer, int special, int rigid) {
    return editops::AddPipeByVector(dx, dy, dz, fitting, reducer, special, rigid);
  };
  f.add_pipe_to_label = [](const std::string& label) { return editops::AddPipeToLabel(label); };
  f.remove_fitting = [](bool ask, bool join_current, bool record_undo) {
    int code = 0;
    editops::RemoveCurrentFitting({ask, join_current, record_undo, {}}, code);
  };
  f.confirm_junction = [](int kind, int, const std::array<double, 3>&) {
    return editops::AcceptJunctionWithoutDialog(kind);
  };
  return f;
}

}  // namespace

FrameServices& Frame() {
  static FrameServices services = Defaults();
  return services;
}

void ResetFrameServices() { Frame() = Defaults(); }

}  // namespace modeldlgs
