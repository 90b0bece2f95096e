// Redundant paths: root paths, cut lists, breadth-first numbering, order and bandwidth.
#include "statics/solve/paths.hpp"

#include <algorithm>
#include <cstdlib>

namespace statics::solve {

namespace {

// Branch positions lie in 1..NBRAN; the lists hold them or their end marks.
void check_position(i32 b, i32 nbran, const char* what) {
  if (b < 1 || b > nbran) throw PathError(std::string(what) + " names branch position " + std::to_string(b) +
                                          " outside 1.." + std::to_string(nbran));
}

}  // namespace

i32 PathSet::incidence(i32 b, i32 k) const {
  const auto lo = members.begin() + first[static_cast<std::size_t>(k - 1)];
  const auto hi = members.begin() + first[static_cast<std::size_t>(k)];
  const auto it = std::lower_bound(lo, hi, b, [](i32 m, i32 v) { return std::abs(m) < v; });
  if (it == hi || std::abs(*it) != b) return 0;
  return *it < 0 ? -1 : 1;
}

bool PathSet::common(i32 k, i32 l) const {
  auto a = members.begin() + first[static_cast<std::size_t>(k - 1)];
  const auto ae = members.begin() + first[static_cast<std::size_t>(k)];
  auto b = members.begin() + first[static_cast<std::size_t>(l - 1)];
  const auto be = members.begin() + first[static_cast<std::size_t>(l)];
  while (a != ae && b != be) {
    if (std::abs(*a) == std::abs(*b)) return true;
    if (std::abs(*a) < std::abs(*b)) ++a;
    else ++b;
  }
  return false;
}

void PathSet::paths_through(i32 nbran, std::vector<i32>& first, std::vector<std::pair<i32, i32>>& through) const {
  // Counted, then placed: a list per branch took tens of thousands of small allocations.
  first.assign(static_cast<std::size_t>(nbran) + 2, 0);
  for (i32 k = 1; k <= NPATH; ++k) for_each_branch(k, [&](i32 b, i32) { ++first[static_cast<std::size_t>(b) + 1]; });
  for (std::size_t b = 1; b < first.size(); ++b) first[b] += first[b - 1];
  through.resize(static_cast<std::size_t>(first.back()));
  std::vector<i32> next(first.begin(), first.end() - 1);
  for (i32 k = 1; k <= NPATH; ++k)
    for_each_branch(k, [&](i32 b, i32 h) { through[static_cast<std::size_t>(next[static_cast<std::size_t>(b)]++)] = {k, h}; });
}

PathSet build_paths(const PathInput& in) {
  PathSet p;
  p.NPATH = in.NPATH;
  const i32 n = in.NPATH;
  p.LSQ.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  const auto& ISA = *in.ISA;
  const auto& ISL = *in.ISL;
  const auto& ISQ = *in.ISQ;
  const auto& NIP = *in.NIP;
  const auto& NEP = *in.NEP;

  p.inactive = 0;
  for (i32 q = 1; q <= in.NQ; ++q)
    if (ISQ(q) < 1) ++p.inactive;

  // Depth of each branch in the tree from the first anchor (0: the anchor itself). Every branch
  // starts on a lower position, so one sweep gives them all.
  std::vector<i32> depth(static_cast<std::size_t>(in.NBRAN) + 1, 0);
  for (i32 b = 1; b <= in.NBRAN; ++b) {
    const i32 up = NIP(b);
    if (up >= b) throw PathError("branch position " + std::to_string(b) + " starts on the later position " + std::to_string(up));
    depth[static_cast<std::size_t>(b)] = up <= 0 ? 1 : depth[static_cast<std::size_t>(up)] + 1;
  }
  auto parent = [&](i32 b) { return NIP(b) <= 0 ? 0 : NIP(b); };
  // The path from the reference point `from` (0: the first anchor) to the cut at `to`: the
  // branches on to's side of their common ancestor along the path's sense, those on from's side
  // against it. Equal to R(to) xor R(from), with R(from) and that set as the orientation set.
  p.first.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
  p.members.clear();
  std::vector<i32> list;
  auto store = [&](i32 k, i32 to, i32 from) {
    list.clear();
    i32 a = to, c = from;
    while (a != c) {
      if (depth[static_cast<std::size_t>(a)] >= depth[static_cast<std::size_t>(c)]) {
        list.push_back(a);
        a = parent(a);
      } else {
        list.push_back(-c);
        c = parent(c);
      }
    }
    std::sort(list.begin(), list.end(), [](i32 x, i32 y) { return std::abs(x) < std::abs(y); });
    p.members.insert(p.members.end(), list.begin(), list.end());
    p.first[static_cast<std::size_t>(k)] = static_cast<i32>(p.members.size());
  };
  i32 ref = 0;
  i32 ia = 2, il = 1, iq = 1;
  i32 last_q_pos = -1, last_q_path = 0;
  auto next_q = [&]() {
    while (iq <= in.NQ && ISQ(iq) < 1) ++iq;
    return iq <= in.NQ ? ISQ(iq) : kListEnd;
  };
  for (i32 k = 1; k <= n; ++k) {
    const i32 apos = ia <= in.NANCH ? ISA(ia) : kAnchorEnd;
    const i32 lpos = il <= in.NLOOP ? ISL(il) : kListEnd;
    const i32 qpos = next_q();
    if (qpos != kListEnd && qpos <= apos) {
      check_position(qpos, in.NBRAN, "a constraint");
      if (qpos == last_q_pos) {
        // Same branch end as the previous constraint: the same path.
        const std::size_t b0 = static_cast<std::size_t>(p.first[static_cast<std::size_t>(last_q_path - 1)]);
        const std::size_t b1 = static_cast<std::size_t>(p.first[static_cast<std::size_t>(last_q_path)]);
        for (std::size_t i = b0; i < b1; ++i) p.members.push_back(p.members[i]);
        p.first[static_cast<std::size_t>(k)] = static_cast<i32>(p.members.size());
      } else {
        store(k, qpos, ref);
      }
      p.LSQ[static_cast<std::size_t>(k - 1)] = iq;
      last_q_pos = qpos;
      last_q_path = k;
      ++iq;
    } else if (lpos != kListEnd && lpos <= apos) {
      check_position(lpos, in.NBRAN, "a loop");
      const i32 e = NEP(lpos);
      check_position(e, in.NBRAN, "the end join of a loop");
      store(k, lpos, e);
      ++il;
    } else if (apos != kAnchorEnd) {
      check_position(apos, in.NBRAN, "an anchor");
      store(k, apos, ref);
      ref = apos;
      last_q_pos = -1;
      ++ia;
    } else {
      throw PathError("the anchors, loops and active constraints give " + std::to_string(k - 1) +
                      " paths where " + std::to_string(n) + " are needed");
    }
  }

  std::vector<i32> pindex;
  if (n > 0) {
    if (!RENUMP(p, pindex)) throw PathError("PROGRAM ERROR IN SUBROUTINE RENUMP");
    REPATH(p, pindex);
  } else {
    p.IZT.assign(1, 1);
  }
  set_sizes(p, in);
  return p;
}

bool RENUMP(const PathSet& p, std::vector<i32>& pindex) {
  const i32 n = p.NPATH;
  pindex.assign(static_cast<std::size_t>(n), 0);
  if (n == 0) return true;
  // Paths through each branch, for the common-branch search.
  i32 top = 0;
  for (i32 m : p.members) top = std::max(top, std::abs(m));
  std::vector<i32> first;
  std::vector<std::pair<i32, i32>> through;
  p.paths_through(top, first, through);
  std::vector<char> placed(static_cast<std::size_t>(n) + 1, 0);
  i32 count = 0;
  auto place = [&](i32 k) {
    placed[static_cast<std::size_t>(k)] = 1;
    pindex[static_cast<std::size_t>(count++)] = k;
  };
  place(1);
  i32 lowest = 1;   // every path below it is placed
  std::vector<i32> found;
  for (i32 q = 1; count < n; ++q) {
    if (q > count) {
      while (lowest <= n && placed[static_cast<std::size_t>(lowest)]) ++lowest;
      if (lowest > n) return false;
      place(lowest);
    }
    const i32 k = pindex[static_cast<std::size_t>(q - 1)];
    found.clear();
    p.for_each_branch(k, [&](i32 b, i32) {
      for (i32 i = first[static_cast<std::size_t>(b)]; i < first[static_cast<std::size_t>(b) + 1]; ++i) {
        const i32 l = through[static_cast<std::size_t>(i)].first;
        if (!placed[static_cast<std::size_t>(l)]) found.push_back(l);
      }
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (i32 l : found) {
      place(l);
      if (count == n) break;
    }
  }
  return true;
}

void REPATH(PathSet& p, const std::vector<i32>& pindex) {
  const i32 n = p.NPATH;
  std::vector<i32> lsq(p.LSQ.size());
  for (i32 i = 1; i <= n; ++i) lsq[static_cast<std::size_t>(i - 1)] = p.LSQ[static_cast<std::size_t>(pindex[static_cast<std::size_t>(i - 1)] - 1)];
  p.LSQ.swap(lsq);
  std::vector<i32> first(static_cast<std::size_t>(n) + 1, 0), members;
  members.reserve(p.members.size());
  for (i32 i = 1; i <= n; ++i) {
    const i32 old = pindex[static_cast<std::size_t>(i - 1)];
    members.insert(members.end(), p.members.begin() + p.first[static_cast<std::size_t>(old - 1)],
                   p.members.begin() + p.first[static_cast<std::size_t>(old)]);
    first[static_cast<std::size_t>(i)] = static_cast<i32>(members.size());
  }
  p.first.swap(first);
  p.members.swap(members);
  p.IZT.assign(static_cast<std::size_t>(n) + 1, 0);
  p.IZT[0] = 1;
  for (i32 i = 1; i <= n; ++i)
    p.IZT[static_cast<std::size_t>(i)] = p.IZT[static_cast<std::size_t>(i - 1)] + (p.LSQ[static_cast<std::size_t>(i - 1)] == 0 ? 6 : 1);
}

void set_sizes(PathSet& p, const PathInput& in) {
  const i32 n = p.NPATH;
  p.NORDMAX = 6 * (in.NANCH + in.NLOOP - 1) + in.NQ;
  p.NORD = p.NORDMAX - p.inactive;
  const i32 rows = p.IZT[static_cast<std::size_t>(n)] - 1;
  if (rows != p.NORD)
    throw PathError("the path count " + std::to_string(n) + " does not match the anchors, loops and active constraints (" +
                    std::to_string(rows) + " rows where " + std::to_string(p.NORD) + " are expected)");
  // Per branch the lowest and highest path through it bound the band of every pair there.
  i32 top = 0;
  for (i32 m : p.members) top = std::max(top, std::abs(m));
  std::vector<i32> lo(static_cast<std::size_t>(top) + 1, 0), hi(lo.size(), 0);
  for (i32 k = 1; k <= n; ++k)
    p.for_each_branch(k, [&](i32 b, i32) {
      auto& l = lo[static_cast<std::size_t>(b)];
      if (l == 0) l = k;
      hi[static_cast<std::size_t>(b)] = k;
    });
  p.NBWID = 0;
  for (i32 k = 1; k <= n; ++k)
    p.NBWID = std::max(p.NBWID, p.IZT[static_cast<std::size_t>(k)] - p.IZT[static_cast<std::size_t>(k - 1)]);
  for (std::size_t b = 1; b < lo.size(); ++b)
    if (lo[b] != 0)
      p.NBWID = std::max(p.NBWID, p.IZT[static_cast<std::size_t>(hi[b])] - p.IZT[static_cast<std::size_t>(lo[b] - 1)]);
  p.NBWIDMAX = p.NBWID + p.inactive;
}

}  // namespace statics::solve
