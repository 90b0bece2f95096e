// Result records of the document's model queries: the distinct values of a varying-data item
// for colour coding, and the report of a loadcase copy.
#pragma once
#include <string>
#include <vector>

namespace vormdoc {

// The legend value of the items that have no number of their own (separated groups, seismic
// rafts, cold pull).
inline constexpr double kNoItemValue = 987654321.0;

// One distinct value of a varying-data item with the legend text beside its colour.
struct TItemValue {
  double value = 0.0;
  std::string text;
  int colour = 0;  // 0 when collected; the colour-coding dialog stores its choice
  bool operator==(const TItemValue&) const = default;
};

// What a loadcase copy could not keep: a definable support holds at most 500 lines, so lines
// beyond that were dropped from the supports named here.
struct LoadcaseCopyReport {
  int dropped_lines = 0;
  std::vector<int> cut_supports;  // user support item indices, in slot order
};

}  // namespace vormdoc
