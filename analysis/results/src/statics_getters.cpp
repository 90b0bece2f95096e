// Statics results of the open job, and the questions about its combinations.
#include <algorithm>

#include "state.hpp"
#include "statics/sv1layout.hpp"

namespace results {

using namespace detail;

namespace {

void check_case(int c, int count) {
  if (c < 0 || c >= count) throw IndexError{};
}

}  // namespace

// Six reals at `address`: the first three as stored, the last three through `rot`.
void JobState::read6(i32 address, double result[6], double (JobState::*rot)(double) const) {
  std::array<i32, 6> w{};
  words(address, w.data(), 6);
  for (int k = 0; k < 6; ++k) {
    const double v = sv1::word_real(w[static_cast<std::size_t>(k)]);
    result[k] = k < 3 ? v : (this->*rot)(v);
  }
}

double JobState::moment(double v) const { return divided(v, S().par.length_factor); }
double JobState::angle(double v) const { return scaled(v, S().par.degrees_per_radian); }

const std::string& JobState::label_text(int label) const {
  const auto& labels = S().model.labels;
  if (label < 0 || label >= static_cast<int>(labels.size())) throw IndexError{};
  return labels[static_cast<std::size_t>(label)].text;
}

int JobState::load_sets() {
  return static_cast<int>(asme3_block().records());
}

namespace {

// The word of end 1 or 2 of load vector c (from 0) in a piece's end forces or end displacements.
i32 end_word(int c, bool first_end) { return static_cast<i32>(sv1::end_force_index(c + 1, first_end ? 1 : 2)); }

}  // namespace

void JobState::GetDeflections(int b, int s, bool first_end, int c, double result[6]) {
  try {
    const i32 e = element_address(b, s);
    check_case(c, S().par.nrhv + S().par.inod);
    read6(lay.end_displacements(e) + end_word(c, first_end), result, &JobState::angle);
  } catch (const IndexError&) {
    ReportOutOfRange("GetDeflections");
  }
}

void JobState::GetForces(int b, int s, bool first_end, int c, double result[6]) {
  try {
    const i32 e = element_address(b, s);
    check_case(c, S().par.nrhv);
    read6(lay.end_forces(e) + end_word(c, first_end), result, &JobState::moment);
  } catch (const IndexError&) {
    ReportOutOfRange("GetForces");
  }
}

void JobState::GetAnchorForces(int label, int c, double result[6]) {
  try {
    const std::string& text = label_text(label);
    check_case(c, S().par.nrhv);
    for (int k = 0; k < S().par.na; ++k)
      if (label_at(lay.anchor_entry(k + 1) + sv1::Layout::kEntryLabelWord) == text) {
        read6(lay.anchor_load(k + 1, c + 1), result, &JobState::moment);
        return;
      }
  } catch (const IndexError&) {
    ReportOutOfRange("GetAnchorForces");
  }
}

void JobState::GetConstraintForces(int label, int c, double result[6]) {
  try {
    const std::string& text = label_text(label);
    check_case(c, S().par.nrhv);
    // Consecutive entries with one label form one constraint point.
    std::string previous = "********";
    int point = -1;
    for (int i = 0; i < S().par.nq; ++i) {
      const std::string l = label_at(lay.constraint_entry(i + 1) + sv1::Layout::kEntryLabelWord);
      if (l != previous) {
        ++point;
        previous = l;
        if (l == text) {
          read6(lay.constraint_load(point + 1, c + 1), result, &JobState::moment);
          return;
        }
      }
    }
  } catch (const IndexError&) {
    ReportOutOfRange("GetConstraintForces");
  }
}

void JobState::GetPointForces(int point, int c, double result[6]) {
  std::fill(result, result + 6, 0.0);
  try {
    const ResultModel& m = S().model;
    if (point < 0 || point >= static_cast<int>(m.points.size())) throw IndexError{};
    check_case(c, S().par.nrhv);
    for (int piece : m.points[static_cast<std::size_t>(point)].pieces) {
      if (piece < 0 || piece >= static_cast<int>(m.pipes.size())) throw IndexError{};
      const ResultPipe& p = m.pipes[static_cast<std::size_t>(piece)];
      if (p.branch < 0 || p.branch >= static_cast<int>(m.branches.size())) throw IndexError{};
      const auto& slots = m.branches[static_cast<std::size_t>(p.branch)].slots;
      const auto it = std::find(slots.begin(), slots.end(), piece);
      if (it == slots.end()) continue;
      double f[6] = {};
      GetForces(p.branch, static_cast<int>(it - slots.begin()), p.point1 == point, c, f);
      for (int k = 0; k < 6; ++k) {
        // An undefined end force makes the sum undefined.
        if (IsUndefined(f[k]) || IsUndefined(result[k])) result[k] = kUndefined;
        else result[k] -= f[k];
      }
    }
  } catch (const IndexError&) {
    ReportOutOfRange("GetPointForces");
  }
}

void JobState::GetLoadcaseData(int b, std::vector<float>& result) {
  try {
    const auto& br = S().model.branches;
    if (b < 0 || b >= static_cast<int>(br.size())) throw IndexError{};
    if (S().par.version < 604) return;
    const int n = sv1::kLoadCaseDataWords * S().par.nrhv;
    std::vector<i32> w(static_cast<std::size_t>(n));
    words(lay.loadcase_data(br[static_cast<std::size_t>(b)].address), w.data(), n);
    result.resize(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) result[i] = sv1::word_real(w[i]);
  } catch (const IndexError&) {
    ReportOutOfRange("GetLoadcaseData");
  }
}

i32 JobState::CombinationAddress(int n) {
  const ResultJobParameters& P = S().par;
  const ResultAddressDirectory& D = S().dir;
  if (P.design_code == kBS806) {
    if (P.ncomb < 1) return 0;
    i32 a = D.bs806_combinations;
    for (int k = 0; k < n; ++k) {
      const sv1::Bs806OccasionalHead h = bs806_occasional(a);
      a += sv1::Bs806OccasionalHead::kWords + h.nsoc + h.ndoc;
    }
    return a;
  }
  if (P.design_code == kASME3) return static_cast<i32>(asme3_block().class2(n + 1));
  return static_cast<i32>(sv1::combination_record(D.combination_block, n + 1));
}

void JobState::GetCombinationParts(int n, bool parts[5]) {
  const binmodel::CombinationT c = b31_combination(CombinationAddress(n));
  parts[0] = c.sus != 0;
  parts[1] = c.ocst[0] != 0 || c.ocdy != 0;
  parts[2] = c.therm != 0 || c.aldy != 0;
  parts[3] = parts[0] && parts[1];
  parts[4] = c.supmov != 0;
}

bool JobState::HasStressRangingFor(int ncomb) {
  const int code = S().par.design_code;
  if (ncomb < 1 || S().dir.combination_block == 0) return false;
  int count = 0;
  for (int n = 0; n < ncomb; ++n) {
    const i32 a = CombinationAddress(n);
    if ((code >= 1 && code <= 4) || code == kEN13480) {
      const binmodel::CombinationT c = b31_combination(a);
      count += c.therm > 0;
      count += c.aldy > 0;
    } else if (code == kASME3) {
      count += class2_combination(a).kas[2] > 0;
    }
  }
  return count > 1;
}


bool JobState::HasStressRanging() {
  const ResultJobParameters& P = S().par;
  if (P.design_code == kASME3) return HasStressRangingFor(S().class1.combinations);
  return HasStressRangingFor(P.ncomb);
}

bool JobState::HasDynamicCombinations() {
  const ResultJobParameters& P = S().par;
  if (!P.dynamics) return true;
  const int code = P.design_code;
  if (code == 0 || code == kBS7159 || code == kBS8010) return true;
  if (code > 9) return false;
  if (S().dir.combination_block == 0) return false;
  if (code == kASME3) {
    using B = sv1::Asme3Block;
    const B blk = asme3_block();
    if (P.ncomb > 0)
      for (long long g = 1; g <= blk.records(); ++g)
        for (int k = 1; k <= B::kClass1Pairs; ++k) {
          const i32 type = word(static_cast<i32>(blk.class1_pair(g, k)));
          if (type == B::kDynamicN || type == B::kDynamicR) return true;
        }
    for (int n = 0; n < S().class1.combinations; ++n) {
      const sv1::Asme3Class2 c = class2_combination(CombinationAddress(n));
      if (c.kas[1] > 0 || c.ndlc > 0) return true;
    }
    return false;
  }
  for (int n = 0; n < P.ncomb; ++n) {
    const i32 a = CombinationAddress(n);
    if (code == kBS806) {
      if (bs806_occasional(a).ndoc > 0) return true;
    } else {
      const binmodel::CombinationT c = b31_combination(a);
      if (c.aldy > 0 || c.ocdy > 0) return true;
    }
  }
  return false;
}

void JobState::GetBS806CombinationCases(bool flags[102]) {
  std::fill(flags, flags + 102, false);
  const ResultJobParameters& P = S().par;
  if (P.design_code != kBS806 || S().dir.combination_block == 0) return;
  for (int n = 0; n < P.ncomb; ++n) {
    using O = sv1::Bs806OccasionalHead;
    const i32 a = CombinationAddress(n);
    const i32 l1 = bs806_occasional(a).nsoc;
    for (i32 i = 0; i < l1; ++i) {
      const i32 v = word(a + O::kWords + i);
      if (v >= 1 && v <= 102) flags[v - 1] = true;
    }
  }
}

void JobState::GetCaseSelectionDefaults(bool flags[100]) {
  std::fill(flags, flags + 100, true);
  auto clear = [&](i32 v) {
    if (v >= 1 && v <= 100) flags[v - 1] = false;
  };
  const ResultJobParameters& P = S().par;
  const ResultAddressDirectory& D = S().dir;
  if (D.combination_block == 0 && P.design_code != kBS806) return;
  if (P.design_code == kASME3) {
    using B = sv1::Asme3Block;
    const B blk = asme3_block();
    for (long long g = 1; g <= blk.records(); ++g)
      for (int k = 1; k <= B::kClass1Pairs; ++k) {
        const i32 pair = static_cast<i32>(blk.class1_pair(g, k));
        const i32 type = word(pair);
        if (type == B::kMechanicalLoad || type == B::kThermalLoad) clear(word(pair + 1));
      }
    for (int n = 0; n < S().class1.combinations; ++n) {
      const sv1::Asme3Class2 c = class2_combination(CombinationAddress(n));
      if (c.kas[2] > 0) clear(c.kas[2]);
      if (c.kas[1] > 0) clear(c.kas[1]);
    }
  } else if (P.design_code == kBS806) {
    for (int v : D.bs806_list1) clear(v + 1);
    if (D.combination_block == 0) return;
    for (int n = 0; n < P.ncomb; ++n) {
      const i32 a = CombinationAddress(n);
      const i32 nsoc = bs806_occasional(a).nsoc;
      for (i32 i = 0; i < nsoc; ++i) clear(word(a + sv1::Bs806OccasionalHead::kWords + i));
    }
  } else {
    for (int n = 0; n < P.ncomb; ++n) {
      const binmodel::CombinationT c = b31_combination(CombinationAddress(n));
      clear(c.therm);
      for (i32 k : c.ocst) clear(k);
    }
  }
}

}  // namespace results
