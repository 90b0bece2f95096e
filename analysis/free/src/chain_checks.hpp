// The validator's checks of what the code checks down the chain will make of a job: the design
// code against the chain's table of code checks, and the combination fields whose effect on a
// code check's stresses the cards do not show.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "inpcards/cards.hpp"
#include "inpcards/job.hpp"
#include "talv/kinds.hpp"

namespace freeval {

// The options card's design code (`row`: its design-code row, 0 when the edition is not in the
// table). An edition that no check program of the chain takes is an error naming the editions of
// that code it does take; a known edition of a code the chain checks in none (BS 8010) a warning
// that the run ends after statics.
void design_code_findings(const inpcards::Header& h, int row, inpcards::Findings& f);

// The editions of the card's code word `code` that a check program of the chain takes, as the
// options card names them (the year whose row it is), in ascending order.
std::vector<int> checked_editions(const std::string& code);

// B31.1, B31.3 and BS 3351 combination n (line `line`) with its sustained case `sus` and static
// occasional case `occ` (load vectors, 0 none): those checks take the pressure term of the
// combination's occasional stresses from the occasional case, so where that case is at a lower
// pressure than the sustained one on a branch, the sustained pressure stress is partly left out of
// them. A warning naming both cases and the first such branch.
void occasional_pressure_findings(const inpcards::Job& job, talv::CodeType ct, int sus, int occ, int n, int line,
                                  inpcards::Findings& f);

// A B31.3 combination (design-code row `row`) with a sustained or occasional case and no
// multiplier of the sustained factors (field 7): its sustained and occasional stresses take the
// factors times 0, raised to 1.0, where the editions from 2016 take 0.75 i. A warning for those
// editions.
void sif_multiplier_findings(int row, const inpcards::B31Combination& b, bool sus_or_occ, inpcards::Findings& f);

// Branches whose load-case cards leave the allowable stress (field 5) blank, as found.
struct BlankAllowable {
  int branch = 0;                              // the branch's number
  std::vector<std::pair<int, int>> cases;      // the load vectors without it, each with its card's line
};

// "TAKEN AS 0" for each branch of `blank` that lacks an allowable no check needs, on the card of
// the first such case: the blank allowables the validator refuses (`refused`, load vectors) are
// named by their errors, which the warning would contradict.
void blank_allowable_findings(const std::vector<BlankAllowable>& blank, const std::set<int>& refused,
                              inpcards::Findings& f);

}  // namespace freeval
