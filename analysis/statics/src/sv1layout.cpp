#include "statics/sv1layout.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "valueranges/value_ranges.hpp"

namespace sv1 {

Layout compute_layout(i32 ipos, const Counts& c) {
  Layout L;
  L.ipos = ipos;
  L.N = c.N;
  L.D = c.D;
  // Lengths in 64 bits first: the counts come from files.
  const long long N = c.N, D = c.D, W = c.W, B = c.B, Q = c.Q, A = c.A, T = c.T, C = c.C;
  constexpr long long kMax = std::numeric_limits<i32>::max();
  for (long long n : {N, D, W, B, Q, A, T, C})
    if (n < 0) throw LayoutError("results file layout: counts too large");
  // Each count fits 32 bits, so the product of two fits 64; beyond 32 bits it is refused below
  // without being multiplied further.
  const auto times = [](long long k, long long a, long long b) { return a * b > kMax ? -1 : k * a * b; };
  const long long len1[kNumGroups] = {kMainWords, 2 * N, 3 * D + 6 * W, 0, 2 * B, 20 * B, 2 * C, N + 11,
                                      2, 3 * Q, 3 * A, times(6, N, Q), times(6, A, N), 13 * T, 2 * (B + 1)};
  const long long lengbr = 26 * N + 36, lengpp = 24 * N + 12 * D + 47;
  long long adr = ipos;
  for (int k = 0; k < kNumGroups; ++k) {
    if (len1[k] < 0 || adr + len1[k] > kMax) throw LayoutError("results file layout: counts too large");
    L.leng1[k] = static_cast<i32>(len1[k]);
    L.iadr1[k] = static_cast<i32>(adr);
    adr += len1[k];
  }
  if (lengpp > kMax / 64 || lengbr > kMax / 64) throw LayoutError("results file layout: counts too large");
  L.first_branch = static_cast<i32>(adr);
  L.leng2 = {18, static_cast<i32>(14 * N + 18), static_cast<i32>(12 * N), 47,
             static_cast<i32>(12 * (N + D)), static_cast<i32>(12 * N)};
  L.iadr2 = {0, 18, static_cast<i32>(14 * N + 36), 0, 47, static_cast<i32>(12 * (N + D) + 47)};
  L.lengbr = static_cast<i32>(lengbr);
  L.lengpp = static_cast<i32>(lengpp);
  return L;
}

void adapt_to_version(Layout& L, i32 version, bool bs7159) {
  const auto clamped = [](long long v) { return static_cast<i32>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  const long long N = L.N;
  if (version <= 607) {
    L.leng1[kStatus] = L.N;
    for (int k = kFree; k < kNumGroups; ++k) L.iadr1[k] -= kInconWords;
  }
  if (version < 604) {
    L.leng2[1] = clamped((bs7159 ? 11 : 9) * N + kBranchHeadWords);
    L.iadr2[2] = L.iadr2[1] + L.leng2[1];
    L.lengbr = clamped(L.leng2[0] + static_cast<long long>(L.leng2[1]) + L.leng2[2]);
  }
}

SectionPlace place_section(i32 stored, i32 free_address, long long records_end, long long file_words, long long total,
                           bool reuse_own, long long max_end) {
  SectionPlace p;
  p.free_address = free_address;
  p.records_end = records_end;
  p.file_words = file_words;
  p.total = total;
  if (free_address < records_end) {
    p.fault = SectionPlace::kFreeBeforeRecords;
    return p;
  }
  if (free_address > file_words) {
    p.fault = SectionPlace::kFreePastEnd;
    return p;
  }
  long long start = free_address;
  bool advance = true;
  if (reuse_own && stored != 0 && stored >= records_end && total >= 0 && stored + total <= free_address) {
    start = stored;
    advance = false;
  }
  if (total < 0 || start + total > max_end) {
    p.fault = SectionPlace::kBeyondRange;
    return p;
  }
  p.start = static_cast<i32>(start);
  if (advance) p.new_free = static_cast<i32>(start + total);
  return p;
}

std::string SectionPlace::message(const std::string& file) const {
  const std::string f = std::to_string(free_address);
  switch (fault) {
    case kFreeBeforeRecords:
      return "RESULTS FILE CORRUPT: FREE ADDRESS " + f + " OF " + file + " LIES BEFORE THE END OF ITS STATICS RECORDS (WORD " +
             std::to_string(records_end) + ")";
    case kFreePastEnd:
      return "RESULTS FILE CORRUPT: FREE ADDRESS " + f + " OF " + file + " LIES PAST THE END OF THE FILE (" +
             std::to_string(file_words) + " WORDS)";
    case kBeyondRange:
      return "RESULTS FILE CORRUPT: A RESULTS SECTION OF " + std::to_string(total) + " WORDS FROM THE FREE ADDRESS " + f +
             " OF " + file + " WOULD PASS THE FILE'S ADDRESS RANGE";
    case kNone: break;
  }
  return {};
}

LoadCaseData loadcase_data(const float* w, i32 N, i32 k) {
  // Item m of case k starts at m N + (words per case) (k - 1).
  const auto at = [w, N, k](i32 m, i32 per, i32 j) { return w[static_cast<std::size_t>(m) * N + per * (k - 1) + j]; };
  LoadCaseData d;
  d.astrs = at(kItemAstrs, 1, 0);
  d.p = at(kItemP, 1, 0);
  d.ym = at(kItemYm, 1, 0);
  d.swf = {at(kItemSwf, 2, 0), at(kItemSwf, 2, 1)};
  d.rel = at(kItemRel, 1, 0);
  d.cp = {at(kItemCp, 3, 0), at(kItemCp, 3, 1), at(kItemCp, 3, 2)};
  d.shrmod = at(kItemShrmod, 1, 0);
  d.desstr = at(kItemDesstr, 1, 0);
  d.eratio = at(kItemEratio, 1, 0);
  d.allow2 = at(kItemAllow2, 1, 0);
  d.allow3 = at(kItemAllow3, 1, 0);
  return d;
}

namespace {

// A size v at word k beyond a pipe's: its fault, `what` naming it.
bool size_beyond(float v, i32 k, const char* what, int iuno, ValueFault& f) {
  namespace vr = valueranges;
  if (vr::kPipeSize.holds(static_cast<double>(v) * vr::metres_per_length(iuno))) return false;
  f = {std::string(what) + " " + vr::kPipeSize.fault(v, vr::metres_per_length(iuno), vr::length_name(iuno)), k};
  return true;
}

std::string length_text(float v, int iuno) {
  return valueranges::value_text(v) + " " + std::string(valueranges::length_name(iuno));
}

}  // namespace

ValueFault piece_size_fault(const ElementHead& h, int iuno) {
  ValueFault f;
  if (size_beyond(h.odp, kHeadOdWord, "AN OUTSIDE DIAMETER", iuno, f) || size_beyond(h.thikp, kHeadWallWord, "A WALL", iuno, f))
    return f;
  if (!(2 * h.thikp < h.odp))
    return {"A WALL OF " + length_text(h.thikp, iuno) + ", NOT BELOW HALF ITS OUTSIDE DIAMETER OF " + length_text(h.odp, iuno),
            kHeadWallWord};
  if (h.thikr == 0) return f;
  if (size_beyond(h.thikr, kHeadReducedWallWord, "A REDUCED WALL", iuno, f)) return f;
  if (h.thikr > h.thikp)
    return {"A REDUCED WALL OF " + length_text(h.thikr, iuno) + ", ABOVE ITS WALL OF " + length_text(h.thikp, iuno),
            kHeadReducedWallWord};
  return f;
}

ValueFault tee_size_fault(const TeeRecord& t, int iuno) {
  ValueFault f;
  // Words 6, 7 and 11, 12 of the record: the run pipe's and the branch pipe's; 0 where the tee's
  // record holds none (the readers take the piece's own then).
  const struct {
    float v;
    i32 word;
    const char* what;
  } sizes[] = {{t.od_m, 6, "A RUN PIPE'S OUTSIDE DIAMETER"},
               {t.thik_m, 7, "A RUN PIPE'S WALL"},
               {t.od_b, 11, "A BRANCH PIPE'S OUTSIDE DIAMETER"},
               {t.thik_b, 12, "A BRANCH PIPE'S WALL"}};
  for (const auto& s : sizes)
    if (s.v != 0 && size_beyond(s.v, s.word, s.what, iuno, f)) return f;
  return f;
}

ValueFault allowable_fault(const float* w, i32 N, int iuno) {
  namespace vr = valueranges;
  const double per = vr::nmm2_per_stress(iuno);
  for (const i32 m : {kItemAstrs, kItemAllow2, kItemAllow3})
    for (i32 k = 0; k < N; ++k) {
      const i32 at = m * N + k;
      const float v = w[static_cast<std::size_t>(at)];
      if (!vr::kAllowableStress.holds(static_cast<double>(v) * per))
        return {"AN ALLOWABLE STRESS " + vr::kAllowableStress.fault(v, per, vr::stress_name(iuno)), at};
    }
  return {};
}

ValueFault poisson_fault(float fmu) {
  if (valueranges::kPoissonsRatio.holds(fmu)) return {};
  return {"A POISSON'S RATIO " + valueranges::kPoissonsRatio.fault(fmu), 0};
}

CodeCheckSection code_check_section(i32 n, bool range, i32 branches, i32 start) {
  CodeCheckSection s;
  s.n = n;
  s.range = range;
  const i32 r = range ? 1 : 0;
  s.lng32r = 33 * r;
  s.lng33r = 30 * r;
  s.lngst = 160 * n + 8 + 60 * r;
  s.leng3[0] = branches;
  s.leng3[1] = 42 * n + s.lng32r;
  s.leng3[2] = 36 * n + s.lng33r;
  s.leng3[3] = 2;
  s.leng3[4] = 48 * n;
  s.leng3[5] = 112 * n;
  s.leng3[6] = 0;
  s.leng3[7] = 6;
  s.leng3[8] = 60 * r;
  s.iadr3[0] = start;
  s.iadr3[1] = start + branches;
  s.iadr3[2] = 0;
  s.iadr3[3] = 0;
  for (std::size_t k = 4; k <= 8; ++k) s.iadr3[k] = s.iadr3[k - 1] + s.leng3[k - 1];
  return s;
}

namespace {
Bs806Section bs806_parts(std::array<i32, 8> leng3, i32 nbran, i32 start) {
  Bs806Section s;
  s.leng3 = leng3;
  s.leng3[0] = nbran;
  s.iadr3[0] = start;
  s.iadr3[1] = start + nbran;
  s.iadr3[3] = 0;
  for (std::size_t k = 4; k <= 7; ++k) s.iadr3[k] = s.iadr3[k - 1] + s.leng3[k - 1];
  s.lngst = s.iadr3[7] + s.leng3[7];
  return s;
}
}  // namespace

Bs806Section bs806_section(i32 nrhv, i32 nbran, i32 start, bool bs7159) {
  const i32 n = nrhv;
  return bs806_parts({0, 6 * n + 12, 5 * n + 28, 2, 6 * (n + 2), 16 * (n + 2), 2 * n, (bs7159 ? 4 : 2) * n + 8},
                     nbran, start);
}

Bs806Section bs806_occasional_section(i32 ncomb, i32 nbran, i32 start) {
  const i32 c = ncomb;
  return bs806_parts({0, 6 * c, 5 * c, 2, 6 * c, 12 * c, 2 * c, 6}, nbran, start);
}

Asme3Section asme3_section(i32 nbran, i32 ndesgn, i32 nldsts, i32 nzero, i32 nclas2, bool range, i32 start) {
  // In 64 bits first: the counts come from files.
  const long long nb = nbran, nd = ndesgn, nl = nldsts, nz = nzero, nc = nclas2, r = range ? 1 : 0;
  const auto counts = [&] {
    return " (" + std::to_string(nb) + " branches, " + std::to_string(nd) + " design conditions, " + std::to_string(nl) +
           " load sets, " + std::to_string(nz) + " of them zero sets, " + std::to_string(nc) +
           " Class 2/3 combinations)";
  };
  for (long long n : {nb, nd, nl, nz, nc})
    if (n < 0) throw LayoutError("ASME III results section: a count below 0" + counts());
  using A = Asme3Section;
  constexpr long long kMax = std::numeric_limits<i32>::max();
  const long long P = nl * (nl - 1) / 2 - nz * (nz - 1) / 2;
  // Each count fits 32 bits, so P fits 64; it is refused before it is multiplied further.
  if (P < 0 || P > kMax)
    throw LayoutError("ASME III results section: counts beyond what a results file can hold" + counts());
  const long long S = A::kEq9MaxWords * nd + A::kRangeMaximaWords + A::kClass2SystemMaxWords * nc +
                      A::kClass2SystemRangeMaxWords * r;
  const long long R = A::kEq9MaxWords * nd + A::kRangeMaximaWords + A::kClass2BranchMaxWords * nc +
                      A::kClass2BranchRangeMaxWords * r;
  // An end's part: per design condition its combination number and its Eq. 9 slot, per pair slot
  // the pair (2 words) and its range slot, per Class 2/3 combination its slot, then the ranging.
  const long long eq9 = (1 + A::kEq9Words) * nd, ranges = (2 + A::kRangeSlotWords) * P,
                  class2 = A::kClass2Words * nc + Asme3Class2Ranging::kWords * r;
  const long long E = eq9 + ranges + class2;
  // A piece record: its head, the usage words of both ends, then the two ends' parts.
  constexpr i32 kHead = A::kPieceHeadWords + 2;
  if (kHead + 2 * E > kMax || S > kMax || R > kMax || static_cast<long long>(start) + nb + S > kMax)
    throw LayoutError("ASME III results section: counts beyond what a results file can hold" + counts());
  Asme3Section a;
  a.P = static_cast<i32>(P);
  a.B = nbran;
  a.S = static_cast<i32>(S);
  a.R = static_cast<i32>(R);
  a.E = static_cast<i32>(E);
  a.L = kHead + 2 * a.E;
  a.leng3 = {0, a.B, a.S, a.R, kHead, static_cast<i32>(2 * eq9), static_cast<i32>(2 * ranges),
             static_cast<i32>(2 * class2)};
  a.iadr3[1] = start;
  a.iadr3[2] = start + a.B;
  a.iadr3[3] = a.iadr3[4] = 0;
  for (int k = 5; k <= 7; ++k) a.iadr3[k] = a.iadr3[k - 1] + a.leng3[k - 1];
  a.lngst = a.iadr3[7] + a.leng3[7];
  return a;
}

}  // namespace sv1
