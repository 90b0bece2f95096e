// The rules of the support dialogs as plain functions over the document: which support kinds a
// point offers, a support turned into constraint lines, the checks of one constraint line, the
// lines of the definable page's list and the order of the springs report. No widgets.
#pragma once
#include <string>
#include <vector>

#include "talv/kinds.hpp"
#include "vormdoc/document.hpp"

namespace fittingdlgs {

// The support kinds are the analysis's (1 to 15; 13 "No support"; None is never offered).
using SupportKind = talv::SupportKind;

// The label name proposed for a support of the kind at an unlabelled point ("H", "S", "ANC", ...;
// "ERROR" for None and No support).
std::string SupportLabelPrefix(SupportKind kind);

// The facts about a point that decide the kinds offered there.
struct PointFacts {
  bool direction_change = false;
  bool some_vertical = false;      // a pipe there is parallel to the vertical axis
  bool some_not_vertical = false;  // a pipe there is not
};
// |cos| between a pipe at the point and the vertical axis ("X", "Y" or "Z") above 0.99.
bool HasVerticalPipeAt(const vormdoc::TDoc& doc, int point, const std::string& vertical);
bool HasNonVerticalPipeAt(const vormdoc::TDoc& doc, int point, const std::string& vertical);
PointFacts FactsAtPoint(const vormdoc::TDoc& doc, int point, const std::string& vertical);
// The kinds offered, ascending.
std::vector<SupportKind> OfferedSupportKinds(const PointFacts& facts);

// The working record as a new support: kind 13, no values, no catalogue entry.
vormdoc::CSupport ResetSupport();

// Turns the record into constraint lines (the definable page's conversion). The result is 0, or
// the catalogue message that was due: 45 (a line stop, guide, guided or stopped support at a
// direction change: one empty line, the record keeps its kind) or 46 (constant effort: the
// lines stay, the record's kind becomes 0). On success the record is reset with kind 8; kinds
// 0, 8 and 13 change nothing.
int ConvertSupport(const vormdoc::TDoc& doc, int point, const std::string& vertical, vormdoc::CSupport& record,
                   vormdoc::TUserSupport& lines);
// Count 0 and every line slot empty.
void ClearUserSupport(vormdoc::TUserSupport& s);
// The one-way rest of the Support page's button: one U (unidirectional) line in direction minus
// the vertical axis, in every loadcase, the pipe bearing down on it.
void MakeOneWayRest(vormdoc::TUserSupport& s, const std::string& vertical);
bool IsOneWayRest(const vormdoc::TUserSupport& s, const std::string& vertical);
// The kind a support is drawn as, in the views and in a drawing: a definable support that is the
// one-way rest is drawn as a "Support"; every other support as its own kind.
SupportKind DrawnSupportKind(const vormdoc::TDoc& doc, const vormdoc::CSupport& support, const std::string& vertical);

// A line read from the grid, before its stiffness became a flexibility.
struct ConstraintLine {
  std::string kind, direction, loadcase;
  double ratios[3] = {-0.325381818, -0.325381818, -0.325381818};
  double stiffness = -0.325381818;
  double plus = -0.325381818, minus = -0.325381818;
};
bool IsLineEmpty(const ConstraintLine& l);
// 0 when the line passes; else the catalogue message (227 .. 232) and the column to select.
struct LineFault {
  int message = 0;
  int column = -1;
};
LineFault ValidateLine(const ConstraintLine& l, const std::vector<std::string>& loadcases);
// The stored line: the stiffness as its reciprocal (0 stays 0, not given stays not given).
vormdoc::TUserSupportLine StoredLine(const ConstraintLine& l);

// The definable page's list: one tab-separated item per line, and the column samples.
std::vector<std::string> DefinableListItems(const vormdoc::TUserSupport& s);
const std::vector<std::string>& DefinableListSamples();

// The springs report's order: manufacturer, then label name (bytes).
struct SpringRecord {
  std::string label;
  vormdoc::CSupport support;
};
bool SpringOrderLess(const SpringRecord& a, const SpringRecord& b);

}  // namespace fittingdlgs
