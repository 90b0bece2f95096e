// What the in-line fitting dialogs do to the current document when they place a fitting: the
// facts about the current point, a new pipe outward that carries the fitting, and the removal of
// the current pipe's flange or valve.
#pragma once
#include "vormrules/placement_rules.hpp"
#include "vormdoc/document.hpp"

namespace fittingdlgs {

// The facts at the current point; `held` is an active point force at the point's label (the
// free-end flag of its point force record).
PlacementFacts CurrentPlacementFacts(const vormdoc::TDoc& doc);

// A new point at the current coordinates plus the vector and a pipe to it from the current
// point with the current pipe data and the given records (-1: none); the new point and pipe
// become current (on the current document through the frame's pipe services). The new pipe's
// index.
int AddPipeByVector(vormdoc::TDoc& doc, double dx, double dy, double dz, int fitting, int reducer, int special,
                    int rigid);

// Takes the flange or valve off the current pipe, without questions or an undo step.
void RemoveCurrentFitting(vormdoc::TDoc& doc);

// The first used pipe slot of the point that is not `pipe`; -1 when there is none.
int OtherPipeAtPoint(const vormdoc::TDoc& doc, int point, int pipe);
// The first used pipe slot of the point; -1 when there is none.
int FirstPipeAtPoint(const vormdoc::TDoc& doc, int point);

// Whether the length fits on the pipe seen from the current point; the current state stays.
bool FitsOnPipe(vormdoc::TDoc& doc, int pipe, double length);
// Makes the pipe the current pipe of the current state (the point stays).
void SetCurrentPipeOnly(vormdoc::TDoc& doc, int pipe);

}  // namespace fittingdlgs
