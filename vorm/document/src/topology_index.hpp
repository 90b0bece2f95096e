// An index of the model's topology for one pass of the checks: the first label at each point,
// the pipes of each branch and the pipes that name each point, all in slot order. Built in one
// sweep, so a pass over all branches costs what one scan of the tables costs.
#pragma once
#include <vector>

#include "vormdoc/document.hpp"

namespace vormdoc::detail {

class TopologyIndex {
 public:
  explicit TopologyIndex(const TDoc& doc);

  // TDoc::FindLabelAtPoint through the index.
  int LabelAt(int point) const;
  // The in-use pipes whose branch index is the branch, in slot order; empty outside the table.
  const std::vector<int>& PipesOfBranch(int branch) const;
  // The in-use pipes whose start or end point is the point, in slot order.
  const std::vector<int>& PipesNaming(int point) const;

  // TDoc::GetBranchPipes: the greedy walk from the branch's start (or end) point over the first
  // `limit` pipes of the branch; each step takes the lowest-slot untaken pipe touching the point.
  bool GreedyChain(int branch, std::vector<int>& out, int limit, bool from_start) const;

 private:
  const TDoc& doc_;
  std::vector<int> label_at_point_;
  std::vector<std::vector<int>> branch_pipes_;
  std::vector<std::vector<int>> point_pipes_;
  std::vector<int> rank_;                 // position of a pipe among its branch's pipes
  mutable std::vector<char> taken_;       // per pipe slot, cleared after each walk
  std::vector<int> none_;
};

}  // namespace vormdoc::detail
