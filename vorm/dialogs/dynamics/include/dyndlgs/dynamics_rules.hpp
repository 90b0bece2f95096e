// The rules of the dynamics data dialogs as functions over records and the document, so that
// they are tested without a window: numbering of new records, the renumbering that carries
// references along, the removal of code compliance combinations with dynamic loading, the raft
// axes check, the trigonometric function's graph and the direction names of cosines.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "uigraphics/graph.hpp"
#include "vormdoc/document.hpp"

class QWidget;

namespace dyndlgs {

// A pointwise forcing function: the document's record (deleted flag, description, number,
// moment flag in `second`, points as (value, time) pairs).
using TPointwiseFunction = vormdoc::TForcingFunction;
// Deleted 0, number -1, a force, no points; the description buffer stays as it is.
void ResetPointwise(TPointwiseFunction& f);

// The lowest whole number from `first` to `last` that `used` does not hold; `none` when all are.
int LowestFreeNumber(const std::vector<int>& used, int first, int last, int none);

// Numbers in use: rafts, earthquakes (multiple response spectra), pointwise functions.
std::vector<int> RaftNumbersInUse(const vormdoc::TDoc& doc);
std::vector<int> EarthquakeNumbersInUse(const vormdoc::TDoc& doc);
std::vector<int> PointwiseNumbersInUse(const vormdoc::TDoc& doc);
// A new raft: the lowest free number from 1 to 999, else 1000.
int NewRaftNumber(const vormdoc::TDoc& doc);
// A new earthquake: the lowest free number from 1 (up to 10000).
int NewEarthquakeNumber(const vormdoc::TDoc& doc);
// A new pointwise function: one above the highest number in use, 1 without any.
int NewPointwiseNumber(const vormdoc::TDoc& doc);
// A new trigonometric function: the slot count plus 1, or the next number above it that no
// function in use carries.
int NewTrigNumber(const vormdoc::TDoc& doc);

// The pointwise functions in use get 1, 2, 3, ... in list order and every pointwise load
// definition follows its function (each changed at most once); true when a number changed.
bool RenumberPointwiseFunctions(vormdoc::TDoc& doc);

// The rafts in use get 1, 2, 3, ... in slot order; for analysis type 2 the raft entries of the
// earthquakes in use follow in one mapping. `cases_changed` says whether an earthquake changed.
void RenumberAllRafts(vormdoc::TDoc& doc, bool& cases_changed);
// The earthquakes in use get 1, 2, 3, ... in slot order.
void RenumberAllEarthquakes(vormdoc::TDoc& doc);
// The spectra in use from slot 1 get 1, 2, 3, ... in slot order; the cases of the analysis
// type follow in one mapping (an old number equal to another spectrum's new one included).
// True when a case changed.
bool RenumberAllSpectra(vormdoc::TDoc& doc);

// Removes every combination of the job's code compliance data that uses dynamic loading and
// writes the block back (confirmed) only when one was removed; true then.
bool RemoveDynamicCombinations(vormdoc::TDoc& doc);

// The raft axes check of OK on the six values as entered (not given where empty): 101 when
// either direction has no value, 102 when the normalised directions are not at right angles
// (|dot| > 0.001), else 0. Values not given become 0 in `axes`.
int CheckRaftAxes(std::array<double, 6>& axes);

// The trigonometric function's graph: 120 samples over four periods of the lower frequency of
// the terms in use; empty when that frequency is below 1e-8 or term 1 has no frequency.
std::vector<uilib::GraphPoint> TrigGraphPoints(const vormdoc::CTrig& t);

// The cosines of a global direction ("X", "+X", "-X", ...): one component 1 or -1; anything
// else gives three zeros.
std::array<double, 3> CosinesOfDirection(const std::string& direction);
// The direction name of a cosine vector: the axis of the only component of magnitude 1e-5 or
// more after normalising, with "-" for a negative one; empty otherwise.
std::string DirectionOfCosines(double x, double y, double z);

// A number as the grid and the edits write it: six significant digits.
std::string NumberText(double x);
// Empty for a value not given, else NumberText.
std::string RealText(double x);
bool IsGiven(double x);
// The text's leading integer (blanks skipped); false when it does not start with one.
bool LeadingInt(const std::string& text, int& out);
// "<number>: <description>" of a list entry.
std::string NumberedText(int number, const std::string& description);

// The graph dialog over the parent; tests replace it to see what would be plotted.
using GraphRunner = std::function<void(QWidget* parent, const uilib::GraphData& data, uilib::GraphSettings& settings)>;
GraphRunner& Graphs();
void ResetGraphs();

}  // namespace dyndlgs
