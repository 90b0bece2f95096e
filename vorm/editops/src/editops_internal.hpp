// What the editing functions share among their source files.
#pragma once
#include <string>
#include <vector>

#include "editops/editops.hpp"

namespace editops::detail {

TAutosaveSettings& Autosave();

// The start point of the branch under construction.
inline int BranchStartPoint(const vormdoc::TCurrentState& s) { return s.near_end; }

// The document's visible branches (the selection's branches, empty without one).
std::vector<int> VisibleBranches(const vormdoc::TDoc& d);
// Index of the first label in use of exactly that name; -1 when none.
int FindLabelByName(const vormdoc::TDoc& d, const std::string& name);
// The vertical-axis letter of the views.
std::string VerticalAxisText();
void SetVerticalAxisText(const std::string& axis);

// A message with OK over the main window.
void ShowMessage(const std::string& text, const std::string& caption);

}  // namespace editops::detail
