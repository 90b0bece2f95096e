// Kinds and categories of the labels the views draw: results labels (by their support and the
// pipes at their point), user labels and high-table rank labels.
#pragma once
#include <string>

#include "grid/grid_model.hpp"

namespace oxfw {

enum LabelKind : int {
  kLocalLabel = 0,
  kAnchorLabel = 1,
  kConstraintLabel = 2,
  kJunctionLabel = 3,
  kUserLabelKind = 4,
  kRankLabelKind = 5,
  kEndPointLabel = 6,
};
inline constexpr int kLabelCategories = 7;

// The kind of results label i: an anchor or a constraint by its support; otherwise one pipe at its
// point an end-point, three or more a junction, else a local label.
int ResultLabelKind(int label);
// The category row of a kind (0 local, 1 junctions, 2 anchors, 3 constraints, 4 user-defined,
// 5 high table ranks, 6 end-points) and the category's text and colour.
int LabelCategoryOf(int kind);
std::string LabelCategoryText(int category);
uilib::Colour LabelCategoryColour(int category);
inline uilib::Colour LabelKindColour(int kind) { return LabelCategoryColour(LabelCategoryOf(kind)); }

}  // namespace oxfw
