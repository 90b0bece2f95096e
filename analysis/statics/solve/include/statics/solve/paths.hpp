// Redundant paths of the flexibility solution: the branches that each redundant's path runs
// through and in which sense, their numbering for a narrow band, and the system's order and
// bandwidth.
//
// Each path is held as the sorted list of its branch positions, negative for a branch run
// against the path's sense: the storage and every pass over the paths grow with the total path
// length, not with paths times branches.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rt/array.hpp"

namespace statics::solve {

using i32 = std::int32_t;

inline constexpr i32 kAnchorEnd = 25000;   // end mark of the anchor list
inline constexpr i32 kListEnd = 26000;     // end mark of the loop and constraint lists

// Counts and cut lists that the paths are built from.
struct PathInput {
  i32 NBRAN = 0, NANCH = 0, NLOOP = 0, NQ = 0;
  i32 NPATH = 0;                       // paths to build (anchors after the first, loops, active constraints)
  const rt::Array<i32>* NIP = nullptr; // (NBRAN) parent branch position, <= 0 for the first branch
  const rt::Array<i32>* NEP = nullptr; // (NBRAN) end join of a loop-closing branch
  const rt::Array<i32>* ISA = nullptr; // (NANCH + 1)
  const rt::Array<i32>* ISL = nullptr; // (NLOOP + 1)
  const rt::Array<i32>* ISQ = nullptr; // (NQ + 1), negative: not in this solution
};

// The built paths and the sizes of the system.
struct PathSet {
  i32 NPATH = 0;
  std::vector<i32> LSQ;        // (NPATH) 0 anchor or loop path, else the constraint number
  std::vector<i32> IZT;        // (NPATH + 1) first row of each path, IZT(NPATH + 1) = NORD + 1
  i32 NORD = 0, NBWID = 0, NORDMAX = 0, NBWIDMAX = 0;
  i32 inactive = 0;            // constraints left out of this solution

  // Incidence of branch b in path k: +1, -1 (run against the path's sense) or 0.
  i32 incidence(i32 b, i32 k) const;
  i32 length(i32 k) const { return first[static_cast<std::size_t>(k)] - first[static_cast<std::size_t>(k - 1)]; }
  // Members of each path: signed branch positions (negative: run against the path's sense) in
  // increasing position, path k at members[first[k-1] .. first[k]-1].
  std::vector<i32> first, members;
  // Calls f(b, h) for every branch b on path k, in increasing b, with its incidence h.
  template <class F>
  void for_each_branch(i32 k, F&& f) const {
    for (i32 i = first[static_cast<std::size_t>(k - 1)]; i < first[static_cast<std::size_t>(k)]; ++i) {
      const i32 m = members[static_cast<std::size_t>(i)];
      f(m < 0 ? -m : m, m < 0 ? -1 : 1);
    }
  }
  // 1 when paths k and l have a branch in common.
  bool common(i32 k, i32 l) const;
  // The paths through each branch position b in 1..nbran, in increasing path number, as (path,
  // incidence): through[first[b] .. first[b + 1]), one array for all branches; first has nbran + 2
  // entries.
  void paths_through(i32 nbran, std::vector<i32>& first, std::vector<std::pair<i32, i32>>& through) const;
};

// The model's cut lists do not give the number of paths asked for, or a list is not in order.
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// INCD5 without its listing: builds the paths, numbers them for a narrow band (MINBND) and sets
// the sizes. Throws PathError when the cut lists cannot give NPATH paths.
PathSet build_paths(const PathInput& in);

// RENUMP: breadth-first order of the paths over their common branches; PINDEX(new) = old.
// Returns false when the numbering cannot place every path.
bool RENUMP(const PathSet& p, std::vector<i32>& pindex);
// REPATH: applies the order and recomputes IZT.
void REPATH(PathSet& p, const std::vector<i32>& pindex);
// Order and bandwidth of the numbered paths.
void set_sizes(PathSet& p, const PathInput& in);

}  // namespace statics::solve
