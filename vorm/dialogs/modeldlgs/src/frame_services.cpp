#include "modeldlgs/frame_services.hpp"

#include "editops/editops.hpp"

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
  return f;
}

}  // namespace

FrameServices& Frame() {
  static FrameServices services = Defaults();
  return services;
}

void ResetFrameServices() { Frame() = Defaults(); }

}  // namespace modeldlgs
