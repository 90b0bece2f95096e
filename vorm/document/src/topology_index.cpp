#include "topology_index.hpp"

#include <algorithm>

namespace vormdoc::detail {

TopologyIndex::TopologyIndex(const TDoc& doc) : doc_(doc) {
  const auto& points = doc.Points();
  const auto& pipes = doc.Pipes();
  const auto& labels = doc.Labels();
  label_at_point_.assign(static_cast<std::size_t>(points.Count()), -1);
  for (int i = labels.Count() - 1; i >= 0; --i) {
    if (!labels.InUse(i)) continue;
    const int p = labels.Slot(i).point;
    if (p >= 0 && p < points.Count()) label_at_point_[static_cast<std::size_t>(p)] = i;
  }
  branch_pipes_.resize(static_cast<std::size_t>(doc.Branches().Count()));
  point_pipes_.resize(static_cast<std::size_t>(points.Count()));
  rank_.assign(static_cast<std::size_t>(pipes.Count()), -1);
  taken_.assign(static_cast<std::size_t>(pipes.Count()), 0);
  for (int i = 0; i < pipes.Count(); ++i) {
    if (!pipes.InUse(i)) continue;
    const TPipe& p = pipes.Slot(i);
    if (p.branch >= 0 && p.branch < doc.Branches().Count()) {
      auto& list = branch_pipes_[static_cast<std::size_t>(p.branch)];
      rank_[static_cast<std::size_t>(i)] = static_cast<int>(list.size());
      list.push_back(i);
    }
    for (int end : {p.start, p.end})
      if (end >= 0 && end < points.Count()) {
        auto& at = point_pipes_[static_cast<std::size_t>(end)];
        if (at.empty() || at.back() != i) at.push_back(i);
      }
  }
}

int TopologyIndex::LabelAt(int point) const {
  if (point >= 0 && static_cast<std::size_t>(point) < label_at_point_.size())
    return label_at_point_[static_cast<std::size_t>(point)];
  return doc_.FindLabelAtPoint(point);  // a point index outside the table (labels on -1)
}

const std::vector<int>& TopologyIndex::PipesOfBranch(int branch) const {
  if (branch < 0 || static_cast<std::size_t>(branch) >= branch_pipes_.size()) return none_;
  return branch_pipes_[static_cast<std::size_t>(branch)];
}

const std::vector<int>& TopologyIndex::PipesNaming(int point) const {
  if (point < 0 || static_cast<std::size_t>(point) >= point_pipes_.size()) return none_;
  return point_pipes_[static_cast<std::size_t>(point)];
}

bool TopologyIndex::GreedyChain(int branch, std::vector<int>& out, int limit, bool from_start) const {
  const std::vector<int>& mine = PipesOfBranch(branch);
  const int count = std::min(static_cast<int>(mine.size()), std::max(limit, 0));
  out.assign(static_cast<std::size_t>(count), -1);
  CBranch b;
  if (!doc_.GetBranch(branch, b)) return false;
  if (count == 0) return true;
  const auto& pipes = doc_.Pipes();
  int at = from_start ? b.start : b.end;
  int written = 0;
  bool ok = true;
  while (written < count) {
    // The lowest-slot pipe of the branch touching the point that takes part and is not taken.
    int next = -1;
    auto consider = [&](int i) {
      const TPipe& p = pipes.Slot(i);
      if (p.branch == branch && (p.start == at || p.end == at) && rank_[static_cast<std::size_t>(i)] < count &&
          !taken_[static_cast<std::size_t>(i)] && (next == -1 || i < next))
        next = i;
    };
    if (at >= 0 && static_cast<std::size_t>(at) < point_pipes_.size()) {
      for (int i : point_pipes_[static_cast<std::size_t>(at)]) {
        consider(i);
        if (next != -1) break;  // the list is in slot order
      }
    } else {
      for (int i : mine) consider(i);  // pipes naming a point outside the table
    }
    if (next == -1) {
      ok = false;
      break;
    }
    taken_[static_cast<std::size_t>(next)] = 1;
    out[static_cast<std::size_t>(written++)] = next;
    const TPipe& p = pipes.Slot(next);
    at = p.start == at ? p.end : p.start;
  }
  for (int i = 0; i < written; ++i) taken_[static_cast<std::size_t>(out[static_cast<std::size_t>(i)])] = 0;
  return ok;
}

}  // namespace vormdoc::detail
