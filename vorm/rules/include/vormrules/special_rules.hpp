// The special part definition and placement rules without widgets: the term grid's labels and
// checks, the proposed name of a new definition and the texts of axis components.
#pragma once
#include <array>
#include <string>

#include "uilib/geometry.hpp"

namespace fittingdlgs {

inline constexpr int kSpecialTerms = 21;

// The 21 terms of the lower triangle, column by column: term k sits at (row, column).
struct TermCell {
  int row, column;
};
TermCell SpecialTermCell(int k);

// "Flexibility (mm, N, Nmm, degrees):" from a special flexibility unit "mm/N": the length, the
// force, the moment (force then length) and the rotation.
std::string FlexibilityHeading(const std::string& flexibility_unit);

// The row and column labels of the term grid for stiffnesses ("/dx" rows, "Fx" columns) or
// flexibilities ("dx" rows, "/Fx" columns).
struct TermLabels {
  std::array<std::string, 6> rows, columns;
};
TermLabels SpecialTermLabels(bool stiffness);

// The check of the terms on OK: 0 when they pass, 223 with *term the first term of magnitude
// below 1e-10 in stiffness mode, 224 when every term is not given.
int CheckSpecialTerms(const std::array<double, kSpecialTerms>& terms, bool stiffness, int* term);

// The proposed name and drawing code of a new definition, after the number of definition slots.
std::string ProposedSpecialName(int count);
std::string ProposedSpecialCode(int count);

// A component as a default output stream writes it with that many significant digits; "-0"
// becomes "0".
std::string AxisComponentText(double v, int digits);

}  // namespace fittingdlgs
