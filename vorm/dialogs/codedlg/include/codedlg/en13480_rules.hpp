// The rules of the EN 13480 combinations, as pure functions over one combination or the block.
#pragma once
#include <string>
#include <vector>

#include "vormdoc/blocks.hpp"
#include "vormdoc/load_records.hpp"

namespace codedlg {

// The text of the first of 1.0, 1.15, 1.2, 1.3 and 1.8 within 1e-4 of x, else "Error".
std::string StressScaleFactorText(double x);
// Load count 0 and a reduction factor of 0 or less.
bool IsEmptyCombination(const vormdoc::TEN13480Data& c);
// The same loads slot by slot (names, case numbers, factors within 0.001) and reduction factor.
bool IsSameCombination(const vormdoc::TEN13480Data& a, const vormdoc::TEN13480Data& b);
// The message of the first failed rule (249, 138, 139, 140; 251 is a warning only and the
// combination passes); `ok` whether it may be stored. 0 when nothing is to be said.
int ValidateCombination(const vormdoc::TEN13480Data& c, bool& ok);
// The refusal of a stress range reduction factor U given outside 0 < U <= 1 (U is 1 up to 7,000
// equivalent full cycles and smaller beyond), empty when U is within or not given. It comes before
// the combination's rules, so that a U of 0 typed is told so rather than asked for.
std::string ReductionFactorFault(const vormdoc::TEN13480Data& c);
// The list text lines of a combination, closed when longer than width - 10 characters. A stress
// scale factor that is not given is left out rather than printed as its marker number.
std::vector<std::string> CombinationTextLines(const vormdoc::TEN13480Data& c, int width = 30);
// The checks of OK over the combinations in use: 204 without a sustained-only combination
// (also with none), else 203 as a warning when thermal or alternating combinations come both
// with and without a sustained case; 0 when all is well. `ok` whether the block may be stored.
// `mixed`, when given, tells whether the 203 case holds (also when 204 is the answer).
int CheckEN13480Block(const vormdoc::TEN13480Block& b, bool& ok, bool* mixed = nullptr);
// The combination that OK's refusal 204 asks for, said under the message: the sustained loadcase
// of the first combination in use that has one (else the first sustained loadcase of the job)
// alone, and how to enter it.
std::string SustainedOnlyInstruction(const vormdoc::TEN13480Block& b, const std::vector<vormdoc::CLoadcase>& loadcases);
// The window's note of what its cells hold for the code check and what OK needs.
extern const char* const kEN13480WindowNote;

}  // namespace codedlg
