// Small ordering and text utilities of the editor.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vormshell {

// Bubble sort of the items by the parallel keys (swapping both), ascending or descending; equal
// keys are never swapped, so their items keep their order. Stops after the first pass without
// a swap and returns the number of passes made. There must be a key for every item
// (std::invalid_argument otherwise).
int SortWithKeys(std::vector<int>& items, std::span<int> keys, bool ascending);

// A nominal size designation read as the component libraries order it: unit 0 for a positive
// number before the first "IN", 1 for one before "MM" (when there is no "IN"), else 2; upper case
// only. Never fails: without such a number the unit is 2.
struct LengthUnits {
  std::string text;   // the whole text, unchanged
  int unit = 2;
  double value = 0.0;  // the number read before the unit letters, 0 when none
};
LengthUnits ParseLengthUnits(std::string_view text);

// Fields of a comma-separated line: double quotes switch quoting on and off and are dropped; a
// comma outside quotes ends a field (kept even when empty); a last field is kept only when it is
// not empty.
std::vector<std::string> SplitCsvLine(std::string_view text);

}  // namespace vormshell
