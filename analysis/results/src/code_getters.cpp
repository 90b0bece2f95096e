// Code-compliance results: one piece end of one combination, load set, case or range, read from
// the code-check section that the job's code check appended to the results file.
//
// Every member finds the piece, the branch's block (from the section's branch table), the group
// offset, the item stride and the end offset, reads a few words and converts them. A bend holds
// one set of results for the whole piece, at the position its angle gives, so its second end
// reads the same words as its first.
#include <algorithm>
#include <initializer_list>

#include "state.hpp"
#include "statics/sv1layout.hpp"

namespace results {

using namespace detail;

namespace {

// The exception never leaves a getter: each one catches IndexError and turns it into an
// out-of-range message under its own name.
void check(int i, int count) {
  if (i < 0 || i >= count) throw IndexError{};
}

// The getters that return doubles call this before anything else, so every early return and every
// element not set later reads as undefined.
void fill_undefined(double* r, int n) { std::fill(r, r + n, kUndefined); }

// r[0], r[1], ... from the values v in order.
void assign(double* r, std::initializer_list<float> v) { std::copy(v.begin(), v.end(), r); }

}  // namespace

bool JobState::has_layout() const { return S().dir.cc.last_group != 0; }

// The branch table gives the address of the branch's block; len[2] skips the words ahead of the
// piece records, which are lng words each. With a block at 5000, len[2] = 40 and lng = 600, slot 2
// starts at 5000 + 40 + 1200 = 6240. The result points into the model's pipe list, so it must not
// be kept once that list changes.
Piece JobState::locate(int b, int s) {
  const int index = piece_of(b, s);
  const ResultPipe& p = S().model.pipes[static_cast<std::size_t>(index)];
  const CodeCheckLayout& cc = S().dir.cc;
  Piece out{index, &p, IsBendType(p.type), p.type == 3 || p.type == 4, 0};
  out.base = word(cc.branch_table + b) + cc.len[2] + s * cc.lng;
  return out;
}

// A bend's position angle a: degrees for type 2, as stored for type 6.
double JobState::bend_position(int type, double a) const {
  // For type 2 a stored 0.7854 comes back as about 45. An undefined angle passes through
  // unchanged.
  return type == 2 ? scaled(a, S().par.degrees_per_radian) : a;
}
double JobState::bend_position(const Piece& p, double a) const { return bend_position(p.pipe->type, a); }
double JobState::bend_angle(const Piece& p, i32 address) { return bend_position(p, real(address)); }

// The getters divide moments by L() and scale stresses by SF(); ratios and load-set numbers get
// neither factor.
double JobState::L() const { return S().par.length_factor; }
double JobState::SF() const { return S().par.stress_factor; }

// Reads `n` reals at `address` into out[0..n-1].
template <class T>
void JobState::reals(i32 address, T* out, int n) {
  // The file's words are 4 bytes wide while T may be double, so the words go through a buffer and
  // are widened one at a time. All n are fetched in one call.
  std::vector<i32> w(static_cast<std::size_t>(n));
  words(address, w.data(), n);
  for (int k = 0; k < n; ++k) out[k] = static_cast<T>(sv1::word_real(w[static_cast<std::size_t>(k)]));
}

bool JobState::junction_at(const Piece& p, bool first_end) const { return IsJunction(first_end ? p.pipe->point1 : p.pipe->point2); }

// The B31-family members: moments and stresses of combination n in slot km (moments) and ks
// (stresses).
void JobState::b31_read(const Piece& p, bool first_end, int n, int km, int ks, float moments[4], float stresses[9]) {
  // Callers count combinations and slots from 0, the section's slot functions from 1, hence the +
  // 1 on n, km and ks.
  const sv1::CodeCheckSection& sec = S().sec_b31;
  // Stays undefined for a piece that is not a bend, so stresses[8] holds an angle only for bends.
  float ang = static_cast<float>(kUndefined);
  // The code check writes a bend's angle once per combination, in the first word of the second
  // end's stress slots; its results stand at the first end.
  if (p.bend) ang = static_cast<float>(bend_angle(p, p.base + sec.stress_slot(n + 1, 2, 1)));
  const int end = p.bend || first_end ? 1 : 2;
  const i32 A = p.base + sec.moment_slot(n + 1, end, km + 1);
  const i32 B = p.base + sec.stress_slot(n + 1, end, ks + 1);
  reals(A, moments, 4);
  reals(B, stresses, 8);
  stresses[8] = ang;
  // moments[3] and stresses[7] keep their stored values. The marker survives the step to double
  // and back, because kUndefined is itself a widened float.
  for (int k = 0; k < 3; ++k) moments[k] = static_cast<float>(divided(moments[k], L()));
  for (int k = 0; k < 7; ++k) stresses[k] = static_cast<float>(scaled(stresses[k], SF()));
}

// Unlike the getters that return doubles, this one does not fill its arrays first. When the
// category is not available or an index is bad, moments and stresses keep what the caller had in
// them, so the caller should preset them.
void JobState::GetB31Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]) {
  try {
    if (!has_layout() || category < 0 || category > 4) return;
    check(n, S().par.ncomb);
    bool parts[5];
    GetCombinationParts(n, parts);
    // Category 3 combines the first two parts and needs both. Category 4 depends on the fifth
    // flag; the fourth is not used here.
    const bool available[5] = {parts[0], parts[1], parts[2], parts[0] && parts[1], parts[4]};
    if (!available[category]) return;
    // Categories 0 to 3 stand in the slot of the same number, but category 4 stands in slot 5.
    // Moments and stresses use the same slot number here.
    const int k = category == 4 ? 5 : category;
    b31_read(locate(b, s), first_end, n, k, k, moments, stresses);
  } catch (const IndexError&) {
    ReportOutOfRange("GetB31Stresses");
  }
}

void JobState::Get13480Stresses(int b, int s, bool first_end, int n, int category, float moments[4], float stresses[9]) {
  try {
    if (!has_layout() || category < 0 || category > 5) return;
    check(n, S().par.ncomb);
    bool parts[5];
    GetCombinationParts(n, parts);
    // Categories 3 and 4 both need the first and the third part of the combination. As in
    // GetB31Stresses, an unavailable category leaves the arrays untouched.
    const bool available[6] = {parts[0], parts[1], parts[2], parts[2] && parts[0], parts[2] && parts[0], parts[4]};
    if (!available[category]) return;
    // Moment slot (m1) and stress slot (m2) of each category, counted from 0. Several categories
    // share moments but have stresses of their own: category 3 reads moment slot 1, as categories
    // 2 and 4 do, and stress slot 4.
    static constexpr int m1[6] = {0, 2, 1, 1, 1, 0};
    static constexpr int m2[6] = {0, 2, 3, 4, 5, 6};
    b31_read(locate(b, s), first_end, n, m1[category], m2[category], moments, stresses);
  } catch (const IndexError&) {
    ReportOutOfRange("Get13480Stresses");
  }
}

void JobState::GetB31StressRange(int b, int s, bool first_end, float stresses[10], int r) {
  try {
    const CodeCheckLayout& cc = S().dir.cc;
    // The range groups must be in the layout and it must reach group 8; otherwise stresses stays
    // as the caller passed it.
    if (!has_layout() || !cc.range || cc.last_group < 8) return;
    check(r, 3);
    const Piece p = locate(b, s);
    using Section = sv1::CodeCheckSection;
    const i32 a = p.base + S().sec_b31.range_slot(first_end ? 1 : 2) + Section::kRangeWords * r;
    reals(a, stresses, 10);
    // Only element 0 is a stress and only 2 to 4 are divided by the length factor. Element 9 is
    // turned into degrees for a type 2 bend, and the others are returned as stored.
    stresses[0] = static_cast<float>(scaled(stresses[0], SF()));
    for (int k = 2; k <= 4; ++k) stresses[k] = static_cast<float>(divided(stresses[k], L()));
    if (p.pipe->type == 2) stresses[9] = static_cast<float>(scaled(stresses[9], S().par.degrees_per_radian));
  } catch (const IndexError&) {
    ReportOutOfRange("GetB31StressRange");
  }
}

void JobState::GetBS806Stresses(int b, int s, bool first_end, int c, double result[12]) {
  fill_undefined(result, 12);
  try {
    const ResultJobParameters& P = S().par;
    const ResultAddressDirectory& D = S().dir;
    if (!has_layout()) return;
    // Two extra indexes follow the load cases, one for each combination list. With nrhv = 4, c = 0
    // to 3 are load cases, 4 is the first list, 5 the second, and 6 is reported as out of range.
    check(c, P.nrhv + 2);
    // An empty list has no results, and neither has the case named by bs806_head[3], which counts
    // from 1, while bs806_head[2] is positive. Both return undefined values without a message.
    if ((c == P.nrhv && D.bs806_list1.empty()) || (c == P.nrhv + 1 && D.bs806_list2.empty()) ||
        (P.bs806_head[3] == c + 1 && P.bs806_head[2] > 0))
      return;
    const Piece p = locate(b, s);
    const sv1::Bs806Section& sec = S().sec_bs806;
    // A bend's angle stands in the far end's stresses, its results at the near end.
    if (p.bend) result[0] = bend_angle(p, p.base + sv1::bs806_stresses(sec, c + 1, true));
    const bool far = !p.bend && !first_end;
    const i32 am = p.base + sv1::bs806_moments(sec, c + 1, far), as = p.base + sv1::bs806_stresses(sec, c + 1, far),
              a3 = p.base + sv1::bs806_ratio(sec, c + 1, far);
    reals(am, result + 1, 3);
    reals(as, result + 4, 7);
    // The two combination lists have no value here, so result[11] stays undefined for them.
    if (c < P.nrhv) result[11] = real(a3);
    for (int k = 1; k <= 3; ++k) result[k] = divided(result[k], L());
    for (int k = 4; k <= 10; ++k) result[k] = scaled(result[k], SF());
    // Types 3 and 4 keep their moments, but elements 4 to 11 are made undefined whatever the file
    // holds.
    if (p.rigid) fill_undefined(result + 4, 8);
  } catch (const IndexError&) {
    ReportOutOfRange("GetBS806Stresses");
  }
}

void JobState::GetBS806Occasional(int b, int s, bool first_end, int n, int type, double result[5]) {
  fill_undefined(result, 5);
  try {
    const ResultJobParameters& P = S().par;
    const ResultAddressDirectory& D = S().dir;
    // These results have a layout of their own in D.occ, so this getter tests that instead of
    // has_layout and works out the piece address itself instead of calling locate.
    if (P.design_code != kBS806 || D.occ.lng == 0 || D.code_results == 0 || type < 0 || type > 2) return;
    check(n, P.ncomb);
    const sv1::Bs806OccasionalHead cb = bs806_occasional(CombinationAddress(n));
    // The combination needs a sustained part and at least one occasional part, static or dynamic;
    // otherwise all five values stay undefined.
    if (!(cb.isus > 0 && (cb.nsoc > 0 || cb.ndoc > 0))) return;
    const int piece = piece_of(b, s);
    const ResultPipe& pipe = S().model.pipes[static_cast<std::size_t>(piece)];
    const bool bend = IsBendType(pipe.type);
    const sv1::Bs806Section& sec = S().sec_occasional;
    // Branch block, then the words ahead of the piece records, then s records of occ.lng words.
    // Both the angle and the results below are addressed from Q.
    const i32 Q = word(D.occ.branch_table + b) + D.occ.branch_part + s * D.occ.lng;
    // A bend's angle stands in the far end's stresses, its results at the near end.
    if (bend) result[0] = bend_position(pipe.type, real(Q + sv1::bs806_stresses(sec, n + 1, true, true)));
    const bool far = !bend && !first_end;
    const sv1::Bs806OccasionalMoments m = bs806_occasional_moments(Q + sv1::bs806_moments(sec, n + 1, far));
    const sv1::Bs806OccasionalStresses st = bs806_occasional_stresses(Q + sv1::bs806_stresses(sec, n + 1, far, true));
    result[1] = divided(m.m[static_cast<std::size_t>(type)], L());
    // The combined type has a stress and a ratio but no pressure term, so result[2] stays
    // undefined. The two single types fill result[2] and result[3] and leave the ratio in
    // result[4] undefined.
    if (type == sv1::kOccasionalBoth) {
      result[3] = scaled(st.sigso, SF());
      result[4] = real(Q + sv1::bs806_ratio(sec, n + 1, far));
    } else {
      const bool occ = type == sv1::kOccasionalCases;
      result[2] = scaled(occ ? st.pr_occ : st.pr_sust, SF());
      result[3] = scaled(occ ? st.sig_occ : st.sig_sust, SF());
    }
    if (pipe.type == 3 || pipe.type == 4) fill_undefined(result + 2, 3);
  } catch (const IndexError&) {
    ReportOutOfRange("GetBS806Occasional");
  }
}

void JobState::GetClass1StressCondA(int b, int s, bool first_end, int d, double result[10], std::array<int, 2>* pairs) {
  fill_undefined(result, 10);
  try {
    const Class1Header& h = S().class1;
    if (S().par.design_code != kASME3 || !has_layout()) return;
    check(d, h.I);
    const Piece p = locate(b, s);
    using Section = sv1::Asme3Section;
    const Section& sec = S().sec_asme3;
    const int e = p.bend || first_end ? 1 : 2;
    const int np = std::min(h.I, 1000);
    // The pair list belongs to the piece end, not to d, so one call fills it for all ranges. The
    // integers are written as one run through the first element, two per pair, so the caller's
    // elements must be contiguous; the limit keeps the run within the 1000 pairs it provides.
    if (pairs != nullptr && np > 0) words(p.base + sec.range_part(e), pairs->data(), 2 * np);
    const sv1::Asme3RangeSlot q = range_slot(p.base + sec.range_stresses(e) + Section::kRangeSlotWords * d);
    if (p.bend) result[0] = q.theta;
    // The order fixes the indexes used below: mr is 1, mb 2, the stresses sn to sq are 3 to 7,
    // ratchet is 8 and ke 9.
    assign(result + 1, {q.mr, q.mb, q.sn, q.sp, q.salt, q.se, q.sq, q.ratchet, q.ke});
    result[1] = divided(result[1], L());
    // The second moment is returned only where the asked end is a junction; elsewhere it is made
    // undefined, whatever the file holds.
    result[2] = junction_at(p, first_end) ? divided(result[2], L()) : kUndefined;
    for (int k = 3; k <= 7; ++k) result[k] = scaled(result[k], SF());
    // A ratchet value above 1 is returned as undefined. The marker itself is also above 1, so it
    // stays undefined.
    if (result[8] > 1) result[8] = kUndefined;
    if (p.rigid) fill_undefined(result + 3, 7);
  } catch (const IndexError&) {
    ReportOutOfRange("GetClass1StressCondA");
  }
}

void JobState::GetClass1StressEq9(int b, int s, bool first_end, int d, double result[7]) {
  fill_undefined(result, 7);
  try {
    const Class1Header& h = S().class1;
    if (S().par.design_code != kASME3 || !has_layout()) return;
    check(d, h.H);
    const Piece p = locate(b, s);
    using Section = sv1::Asme3Section;
    const sv1::Asme3Eq9Slot q = eq9_slot(p.base + S().sec_asme3.eq9_stresses(p.bend || first_end ? 1 : 2) +
                                          Section::kEq9Words * d);
    if (p.bend) result[0] = q.theta;
    assign(result + 1, {q.mr, q.mb, q.pl, q.pb, q.s, q.ratio});
    result[1] = divided(result[1], L());
    if (junction_at(p, first_end)) result[2] = divided(result[2], L());
    // Elements 3 to 5 are the stresses pl, pb and s. The ratio in element 6 has no unit and stays
    // as read.
    for (int k = 3; k <= 5; ++k) result[k] = scaled(result[k], SF());
    if (p.rigid) fill_undefined(result + 3, 4);
  } catch (const IndexError&) {
    ReportOutOfRange("GetClass1StressEq9");
  }
}

void JobState::GetClass2Stresses(int b, int s, bool first_end, int n, int type, double result[4]) {
  fill_undefined(result, 4);
  try {
    if (S().par.design_code != kASME3 || !has_layout() || type < 0 || type > 3) return;
    check(n, S().class1.combinations);
    const Piece p = locate(b, s);
    const int cls = S().model.branches[static_cast<std::size_t>(b)].pclass;
    // Only branches of class 2 or 3 have these results. For another class the values stay
    // undefined and no message is sent.
    if (cls != 2 && cls != 3) return;
    const sv1::Asme3Class2 c = class2_combination(CombinationAddress(n));
    // Type 1 is available through its static part or through dynamic load cases (ndlc), while type
    // 3 needs both the first and the third part.
    const bool available[4] = {c.kas[0] > 0, c.kas[1] > 0 || c.ndlc > 0, c.kas[2] > 0, c.kas[0] >= 1 && c.kas[2] >= 1};
    if (!available[type]) return;
    using Section = sv1::Asme3Section;
    // The combination's slot in the end's Class 2/3 part.
    const sv1::Asme3Class2Slot q =
        class2_slot(p.base + S().sec_asme3.class2_part(p.bend || first_end ? 1 : 2) + Section::kClass2Words * n);
    if (p.bend) result[0] = bend_position(p, q.angle);
    // The combined type has no single moment to report, so result[1] stays undefined for it.
    if (type != sv1::kClass2Combined) result[1] = divided(q.m.of(type), L());
    result[2] = scaled(q.stress(type), SF());
    result[3] = q.ratio_of(type);
    if (p.rigid) fill_undefined(result + 2, 2);
  } catch (const IndexError&) {
    ReportOutOfRange("GetClass2Stresses");
  }
}

// True only when the values were read; false covers a missing layout, another class and a bad
// index, and only the last sends a message. Elements 4 and 5 are never set and stay undefined.
bool JobState::GetClass23StressRange(int b, int s, bool first_end, bool second, double result[10]) {
  fill_undefined(result, 10);
  try {
    const CodeCheckLayout& cc = S().dir.cc;
    if (S().par.design_code != kASME3 || !has_layout() || !cc.range) return false;
    const Piece p = locate(b, s);
    const int cls = S().model.branches[static_cast<std::size_t>(b)].pclass;
    // The place of the ranging block depends on the number of combinations, which is why
    // class2_ranges gets that count as well as the end.
    if (cls != 2 && cls != 3) return false;
    const sv1::Asme3Class2Ranging q =
        class2_ranging(p.base + S().sec_asme3.class2_ranges(p.bend || first_end ? 1 : 2, S().class1.combinations));
    // The thermal range, or the range of thermal plus sustained.
    const sv1::Asme3RangeCase& pair = second ? q.range_st : q.range_t;
    if (p.bend) result[0] = bend_position(p, second ? q.pt_st : q.pt_t);
    // Only the thermal range has a moment. With second set, result[1] stays undefined and the
    // stress and ratio below come from q.sust.
    if (!second) result[1] = divided(q.trange.m, L());
    result[2] = scaled(second ? q.sust.stress : q.trange.stress, SF());
    result[3] = second ? q.sust.ratio : q.trange.ratio;
    // The four numbers go to result[6] to result[9] in this order, as whole numbers held in
    // doubles. They are kept for types 3 and 4 too, where only the stress and the ratio are made
    // undefined.
    const i32 ints[4] = {pair.ihot, pair.jhot, pair.i, pair.j};
    for (int k = 0; k < 4; ++k) result[6 + k] = ints[k];
    if (p.rigid) fill_undefined(result + 2, 2);
    return true;
  } catch (const IndexError&) {
    ReportOutOfRange("GetClass23StressRange");
    return false;
  }
}

}  // namespace results
