#include "fittingdlgs/inline_placement.hpp"

#include "editops/editops.hpp"
#include "modeldlgs/frame_services.hpp"

namespace fittingdlgs {

using vormdoc::TCurrentState;

PlacementFacts CurrentPlacementFacts(const vormdoc::TDoc& doc) {
  TCurrentState s;
  doc.GetCurrentState(s);
  PlacementFacts f;
  f.unconnected = doc.IsUnconnectedPoint(s.point);
  f.branch_end = doc.IsBranchEnd(s.point);
  f.nozzle = doc.IsNozzlePoint(s.point);
  f.held = doc.PointHasActiveForce(s.point);
  return f;
}

int AddPipeByVector(vormdoc::TDoc& doc, double dx, double dy, double dz, int fitting, int reducer, int special,
                    int rigid) {
  // On the current document the frame adds it: the branch length warning first, the new point
  // brought into the view.
  if (&doc == editops::CurrentDocument())
    return modeldlgs::Frame().add_pipe_by_vector(dx, dy, dz, fitting, reducer, special, rigid);
  return doc.AddPipeFromCurrentPoint(dx, dy, dz, fitting, reducer, special, rigid);
}

void RemoveCurrentFitting(vormdoc::TDoc& doc) {
  TCurrentState s;
  doc.GetCurrentState(s);
  vormdoc::TPipe p;
  if (!doc.GetPipe(s.pipe, p) || p.fitting == -1) return;
  p.fitting = -1;
  doc.SetPipe(s.pipe, p);
}

int OtherPipeAtPoint(const vormdoc::TDoc& doc, int point, int pipe) {
  vormdoc::TVormPoint pt;
  if (!doc.GetPoint(point, pt)) return -1;
  for (std::int32_t slot : pt.pipes)
    if (slot != -1 && slot != pipe) return slot;
  return -1;
}

int FirstPipeAtPoint(const vormdoc::TDoc& doc, int point) { return OtherPipeAtPoint(doc, point, -1); }

void SetCurrentPipeOnly(vormdoc::TDoc& doc, int pipe) {
  TCurrentState s;
  doc.GetCurrentState(s);
  s.pipe = pipe;
  doc.SetCurrentState(s);
}

bool FitsOnPipe(vormdoc::TDoc& doc, int pipe, double length) {
  TCurrentState before;
  doc.GetCurrentState(before);
  SetCurrentPipeOnly(doc, pipe);
  const bool fits = doc.FitsOnCurrentPipe(length);
  doc.SetCurrentState(before);
  return fits;
}

}  // namespace fittingdlgs
