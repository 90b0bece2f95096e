// Where and how an in-line fitting goes at the current point, as plain functions: the direction
// buttons chosen by the facts about the point, the default local axes of a special part and their
// check, the lengths a flanged valve needs, and the reducer library's length for two end sizes.
#pragma once
#include <optional>
#include <string>

#include "libfiles/reducer.hpp"
#include "uilib/geometry.hpp"

namespace fittingdlgs {

enum class Direction { kNone, kForward, kBackward };

// The facts about the current point that decide the direction buttons. `held` is a point force at
// the point (reducer, special part) or a free end (valve and flange).
struct PlacementFacts {
  bool unconnected = false;  // no pipe meets there
  bool branch_end = false;   // exactly one pipe meets there
  bool nozzle = false;
  bool held = false;
};

struct DirectionButtons {
  Direction checked = Direction::kNone;
  bool shown = true;  // the two buttons and their "Direction:" label
};

// Forward and shown only at a plain branch end; Backward, hidden, at any other connected point;
// Forward, hidden, at an unconnected nozzle point (extending along the nozzle); nothing checked and
// both shown at any other unconnected point.
DirectionButtons InlineDirectionButtons(const PlacementFacts& f);
// The flanged valve: Forward and shown at a branch end, otherwise hidden with nothing checked.
DirectionButtons FlangedValveDirectionButtons(bool branch_end);

// The local axes of a special part, rows x, y, z.
struct LocalAxes {
  uilib::Vector3D x, y, z;
};

// The default axes at a point whose pipe runs along `along` (from the point towards the pipe's other
// end); nothing without a current pipe. With Forward the part extends outward, so x is reversed.
// Y is taken as vertical: a pipe along Y gets y = (-1, 0, 0) when x points up, else (1, 0, 0), and
// z = (0, 0, 1); any other pipe gets the horizontal z = (-x.z, 0, x.x) normalised and y = z x x.
std::optional<LocalAxes> DefaultSpecialAxes(const std::optional<uilib::Vector3D>& along, bool forward);

// Each axis normalised (a zero vector stays zero); pairwise perpendicular within 0.001 and x cross y
// equal to z within 0.001 in each component.
bool IsRightHandedAxes(const LocalAxes& axes);

// The three ways of building a flanged valve.
enum class FlangedValveShape { kForward, kBackward, kInterior };
FlangedValveShape FlangedValveShapeFor(Direction checked);

// The straight lengths a flanged valve needs before any fitting goes in: on the current pipe and,
// for the interior shape, on the other pipe at the point (0 when not asked); the message when a
// length does not fit (79 at a branch end, 54 at an interior point).
struct FlangedValveNeed {
  double current_pipe = 0.0;
  double other_pipe = 0.0;
  int message = 0;
};
// flange: one flange's length; valve: the projection length.
FlangedValveNeed FlangedValveNeeds(FlangedValveShape shape, double flange, double valve);

// The first library entry whose two sizes, without outer blanks, are the two given (blanks
// trimmed) in either order: its length from inches into the job's unit (`inch_factor`) rounded to
// the nearest whole number, halves up. Nothing when no entry matches.
std::optional<double> ReducerLibraryLength(const libfiles::ReducerLibrary& library, const std::string& nominal1,
                                           const std::string& nominal2, double inch_factor);

}  // namespace fittingdlgs
