// What the bend dialogs show of a bend record: the bend types a design code offers, the value
// rows of each design code with the factor block position each row edits, the radius text
// reader, and the radius length in the job's unit. No widgets.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "libfiles/bend.hpp"

namespace libfiles {

// 0, 1, ..., 7.
std::vector<int> ListBendTypes();
// False above 7 (and below 0); the flanged types 1, 2, 4 and 5 are refused under design code 6
// (BS 7159); the year and the branch class do not matter.
bool IsBendTypeAllowed(int type, int design_code, int year, int branch_class);

// One value row of the bend dialogs: its label, whether it holds a real (else a whole number),
// and for a factor row the factor block position it edits (-1 for the other rows).
struct BendRow {
  std::string label;
  bool real = true;
  int position = -1;
};
// The factor rows of a user-defined bend under the design code, in row order.
std::vector<BendRow> GetFactorLabels(int design_code);
// Appends the rows that depend only on the design code: BS 7159 thickening factor and laminate
// type, ASME III out-of-roundness.
void AddCodeFactorRows(std::vector<BendRow>& rows, int design_code);
// Every row of a bend type under the design code: the design-code rows, then "Number of cuts:"
// for a mitre or the factor rows for a user-defined bend; none for type 6 or an unknown type.
std::vector<BendRow> BendRowsOf(int type, int design_code);

// The number the text begins with, as a stream extraction reads it ("1.5D" gives 1.5); 0 when
// it begins with none.
double ParseDouble(std::string_view text);

// The radius as typed or chosen, blanks around it allowed: "Long" kind 0 and "Short" kind 1 (either
// case), their value not given; a number followed by D or d kind 2, the number the multiple of the
// diameter ("1.5D"); a number alone kind 3, the length. Each number is read whole and must be above
// zero. False for anything else ("", "abc", "1a0", "0", "-2D"): no radius is taken from it.
bool ParseBendRadius(const std::string& text, int& kind, double& value);
// The weld code of a weld list item: its first two characters, empty for "None".
std::string WeldCodeOf(const std::string& item);

// The length unit of the bend record's radius: "mm" for units 1, else "in".
const char* BendLengthUnit(const CBend& b);
// The radius as a length (CBend::GetRadiusAsLength, throwing as it does), times the factor from
// the bend's own unit into the job's when `convert` is set. `to_job` gives that factor for a
// unit text.
double GetBendRadiusForDisplay(const CBend& b, bool convert, const std::function<double(const std::string&)>& to_job);

// The factor block read from row values (first is the value of the row at `first_row` and so on):
// every position not given, then each factor row's value into its position; under B31.1 the
// first row also fills position 1.
std::array<double, 12> FactorBlockFromRows(int design_code, const std::vector<double>& values);

}  // namespace libfiles
