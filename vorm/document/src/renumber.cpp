// Branch renumbering: a depth-first walk through the pipework from a label numbers the branches
// in the order it reaches them and turns each to run away from the point where it was entered;
// turning a branch flips the cold pulls on it.
#include <set>

#include "vormdoc/document.hpp"

namespace vormdoc {

namespace {

// Points of the branch's pipes other than its two ends, ascending.
std::vector<int> InteriorPoints(const TDoc& doc, int branch) {
  CBranch b;
  if (!doc.GetBranch(branch, b)) return {};
  std::set<int> points;
  const CCArr<TPipe>& pipes = doc.Pipes();
  for (int i = 0; i < pipes.Count(); ++i) {
    if (!pipes.InUse(i) || pipes.Slot(i).branch != branch) continue;
    points.insert(pipes.Slot(i).start);
    points.insert(pipes.Slot(i).end);
  }
  points.erase(b.start);
  points.erase(b.end);
  return {points.begin(), points.end()};
}

}  // namespace

void TDoc::ReverseBranchColdPulls(int branch) {
  for (int point : InteriorPoints(*this, branch)) {
    TVormPoint p;
    CColdPull c;
    if (!points_.Get(point, p) || !cold_pulls_.Get(p.cold_pull, c)) continue;
    c.reversed = c.reversed == 0 ? 1 : 0;
    cold_pulls_.Set(p.cold_pull, c);
    modified_ = 1;
  }
}

void TDoc::NumberBranchesFromLabel(int label, std::vector<int>& numbers, std::vector<std::uint8_t>& visited,
                                   int& counter) {
  // An explicit stack of (point, next pipe slot) in place of one call per branch, so that long
  // lines cannot exhaust the call stack; the order is that of the recursive walk: each branch is
  // followed to its far label before the next slot of the point is looked at.
  struct Frame {
    int point;
    int slot;
  };
  std::vector<Frame> stack;
  TBranchEndLabel start;
  if (!labels_.Get(label, start)) return;
  stack.push_back({start.point, 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    TVormPoint p;
    if (f.slot >= 4 || !points_.Get(f.point, p)) {
      stack.pop_back();
      continue;
    }
    const int point = f.point;
    const int slot = f.slot++;
    const int q = p.pipes[static_cast<std::size_t>(slot)];
    if (q == -1) continue;
    TPipe pipe;
    if (!pipes_.Get(q, pipe) || pipe.branch == -1) {
      p.pipes[static_cast<std::size_t>(slot)] = -1;
      SetPoint(point, p);  // stores, sets the modified flag and includes the point in the extent
      continue;
    }
    const int b = pipe.branch;
    // A branch index beyond the table (an inconsistent model) is passed over.
    if (b < 0 || static_cast<std::size_t>(b) >= visited.size() || visited[static_cast<std::size_t>(b)] != 0)
      continue;
    visited[static_cast<std::size_t>(b)] = 1;
    numbers[static_cast<std::size_t>(b)] = counter++;
    CBranch br;
    if (!branches_.Get(b, br)) continue;
    // A branch entered at one of its interior points (a start label in mid-branch) keeps both
    // its ends: the walk goes on at its end and then at its start.
    std::vector<int> far;
    if (br.start == point) {
      far = {br.end};
    } else if (br.end == point) {
      br.end = br.start;
      br.start = point;
      far = {br.end};
      ReverseBranchColdPulls(b);
    } else {
      far = {br.start, br.end};
    }
    branches_.Set(b, br);
    modified_ = 1;
    for (int end : far) {  // `f` is not used after the first push
      TBranchEndLabel l;
      if (labels_.Get(FindLabelAtPoint(end), l)) stack.push_back({l.point, 0});
    }
  }
}

bool TDoc::RenumberBranches(int start_label) {
  const auto n = static_cast<std::size_t>(branches_.Count());
  std::vector<std::uint8_t> visited(n, 0);
  std::vector<int> numbers(n, 0);
  int counter = 1;
  NumberBranchesFromLabel(start_label, numbers, visited, counter);
  for (std::size_t i = 0; i < n; ++i)
    if (branches_.InUse(static_cast<int>(i)) && visited[i] == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    CBranch b;
    if (!branches_.Get(static_cast<int>(i), b)) continue;
    b.number = numbers[i];
    branches_.Set(static_cast<int>(i), b);
    modified_ = 1;
  }
  return true;
}

}  // namespace vormdoc
