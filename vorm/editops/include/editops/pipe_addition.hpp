// Adding a pipe from the current point (to a point, by a vector, to a label) and removing the
// current pipe's fittings, on the current document. What belongs to the main frame (the branch
// length warning, bringing the new point into view, the junction question, the question about
// adjacent fittings) comes in as hooks; without them the operations work on the document alone.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "vormdoc/geometry_records.hpp"

namespace editops {

struct PipeAdditionHooks {
  // Before a pipe is added to the branch under construction.
  std::function<void()> check_projection_count;
  // The new end point (model co-ordinates) comes into the view.
  std::function<void(double x, double y, double z)> bring_into_view;
  // Before the new pipe joins a point where `kind` pipes already meet: the label standing there
  // (-1 when none) and the direction of the new pipe seen from that point. False refuses the
  // addition. Without a hook a fifth pipe is refused and every other junction is accepted.
  std::function<bool(int kind, int label, const std::array<double, 3>& direction)> confirm_junction;
};

// A pipe has a length (vormdoc::HasLength): each addition below refuses a plain pipe of no
// length with -1 and nothing changed, so that no road makes one; the dialogs refuse it first, by
// name. A fitting's piece (fitting, reducer, special or rigid part given) keeps the length its
// fitting gives it, as the model check does.
using vormdoc::HasLength;

// The pipe from the current point to a new point at (x, y, z); the new pipe's index.
int AddPipeToPoint(double x, double y, double z, const PipeAdditionHooks& hooks = {});
// The pipe from the current point along (dx, dy, dz) with its fitting, reducer, special part
// and rigid part indices (-1 none); the new pipe's index.
int AddPipeByVector(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid,
                    const PipeAdditionHooks& hooks = {});
// The pipe from the current point to the label's point, closing the branch under
// construction; -1, with nothing changed, for an unknown label, a label on the current point's
// co-ordinates or a refused junction.
int AddPipeToLabel(const std::string& name, const PipeAdditionHooks& hooks = {});
// The junction rule without a dialog: a fifth pipe is refused.
bool AcceptJunctionWithoutDialog(int kind);

struct FittingRemoval {
  bool ask = true;          // ask about adjacent fittings
  bool join_current = false;  // a plain pipe on the far side of the current point is joined too
  bool record_undo = true;  // the undo step "remove fitting(s)"
  // Whether the fittings of the adjacent pipes go as well (asked only when there are some).
  std::function<bool()> remove_adjacent;
};
// Clears the current pipe's fittings, then (when agreed) those of the adjacent fitted pipes,
// and joins a plain neighbouring pipe at an unlabelled end. False when the pipe had no fitting.
// `code`: the refusal code of that join (0 when none).
bool RemoveCurrentFitting(const FittingRemoval& how, int& code);

}  // namespace editops

namespace editops {

// A new job's default branch data and pipe data records, made current; the document's modified
// flag is cleared afterwards.
void CreateDefaultJobData();

}  // namespace editops
