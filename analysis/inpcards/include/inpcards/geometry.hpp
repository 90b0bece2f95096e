// Where a job's labels lie. Each branch's projections lead from its start label to its end
// label; co-ordinates given on branch cards fix labels, and the projections carry them to the
// labels they reach. A branch whose projections end away from its end label does not connect
// (a cut or mistyped branch), and neither does a label given two sets of co-ordinates: both are
// errors of the job, for the validator and the free-format converter alike.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "inpcards/cards.hpp"
#include "inpcards/job.hpp"

namespace inpcards {

using Point = std::array<double, 3>;

// Each branch's start and end label as an index among the job's distinct labels (numbered in
// the order the branch cards name them).
struct LabelIndex {
  std::vector<std::pair<std::size_t, std::size_t>> ends;
  std::size_t count = 0;
};
LabelIndex index_labels(const Job& job);

// The co-ordinates in metres of each label of `labels` (none for a label that nothing places:
// one of branches not connected to the rest). When no co-ordinate is given the first branch's
// start label is placed at the origin, with a warning. Errors, on the branch card's line: a
// label given two different sets of co-ordinates, and projections that end away from their
// branch's end label by more than the closing tolerance: 0.5 mm and 0.05 mm for each projection
// and each end, the same length whatever unit the cards use.
std::vector<std::optional<Point>> place_labels(const Job& job, const LabelIndex& labels, Findings& findings);

}  // namespace inpcards
