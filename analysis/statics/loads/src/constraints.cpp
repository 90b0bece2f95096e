// Constraints: reading, branch order, units, listing and the results-file entries.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>

#include "util.hpp"

namespace statics {

using namespace loads;

namespace {

using talv::ConstraintType;
using talv::constraint_type;

// A + gap this large is the mark of no stop (1.0E20, a blank gap of the input), not a gap.
constexpr double kNoStopListed = 1.0e19;

// Release bit of load case lc in row q.
i32& release_word(LOAD_ARRAYS& L, i32 nqwd, i32 q, i32 lc) { return L.LWICH((q - 1) * nqwd + (lc - 1) / 31 + 1); }
i32 release_bit(i32 lc) { return (lc - 1) % 31 + 1; }
bool released(LOAD_ARRAYS& L, i32 nqwd, i32 q, i32 lc) {
  bool on = false;
  BITCHK(release_word(L, nqwd, q, lc), release_bit(lc), on);
  return on;
}

// One constraint as read, before it takes its place in branch order; its cases lie in one array
// for all constraints, from `first_case` on.
struct ReadConstraint {
  ConstraintType ctype = ConstraintType::Rotation;
  UnitName dir;
  i32 first_case = 0, ncases = 0;
  i32 is = 0;
  std::array<double, 3> g{}, a{};
};

// The heading's lines, made once for the units and written at each page.
std::vector<std::string> heading(const std::string& ul1, const std::string& uf, const std::string& ul2) {
  return rt::format("(T46,'C O N S T R A I N T   D A T A'/T46,29('*')///"
      "T14,'BRANCH   TYPE  DIREC',T39,'DIRECTION COSINES',T64,'CASE',T73,'FLEXIBILITY',T97,'DEFLEXIONS'/"
      "T13,'END LABEL       -TION ',T62,'REFERENCE',T73,'(',A2,'/',A2,'  OR',T97,'(',A2,' OR DEG)'/"
      "T39,'X',T48,'Y',T57,'Z',T73,'DEG/',A2,'  ',A2,')',T89,'APPLIED  :   LIMIT   STOPS'/"
      "T98,'+DIRECTION -DIRECTION')",
      {ul1, uf, ul2, uf, ul1});
}

void WRICON(Statics& S, LOAD_ARRAYS& L, const std::vector<UnitName>& IGLOB, const std::array<UnitName, 2>& IUNL,
            const UnitName& IUNF, const std::array<double, 2>& CON, double CON1) {
  auto& D = S.D;
  const i32 N = D.NRHV;
  auto u2 = [](const UnitName& u) { return std::string(u.view().substr(0, 2)); };
  D.NLINE = 999;
  i32 nlun = 0;
  const std::vector<std::string> heading_lines = heading(u2(IUNL[0]), u2(IUNF), u2(IUNL[1]));
  std::string l;  // one listing line, kept from line to line
  // The flexibility field of the line before with the bits of its value: most lines repeat it.
  std::string e_text;
  std::uint64_t e_bits = 0;
  // The table's lines are held and go to the listing in large pieces.
  ListingBlock block(S);
  for (i32 iq = 1; iq <= D.NQ; ++iq) {
    const i32 is = std::abs(L.ISQ(iq));
    i32 irev = 0;
    GETRBR(S, is, irev);
    const Label jnt = D.BRANDS.ibno < 0 ? D.BRANDS.jel1 : D.BRANDS.jel2;
    if (D.NLINE > 59) {
      S.HEADER();
      S.lines(heading_lines);
      D.NLINE += N + 10;
    }
    const ConstraintType type = constraint_type(L.ICOTY(iq));
    if (talv::is_nonlinear(type)) nlun += 1;
    for (i32 lc = 1; lc <= N; ++lc)
      if (released(L, D.NQWD, iq, lc)) L.DECOUPLED = 1;
    double fact, fact2;
    if (!talv::is_rotation(type)) {
      fact = CON[1];
      fact2 = CON[0] / CON1;
    } else {
      fact = static_cast<float>(0.017453292519943295);
      fact2 = fact / (CON[0] * CON1);
    }
    D.NLINE += 1;
    bool first = true;
    const UnitName& dir = IGLOB[static_cast<std::size_t>(iq - 1)];
    for (i32 lc = 1; lc <= N; ++lc) {
      if (released(L, D.NQWD, iq, lc)) continue;
      const i32 jt = ILB(S, lc, iq);
      D.NLINE += 1;
      double d1[4] = {L.FKAPP(jt), L.DELTA(jt), 0, 0};
      int k = d1[1] == 0 ? 1 : 2;
      L.FKAPP(jt) = static_cast<float>(L.FKAPP(jt) * fact2);
      L.DELTA(jt) = static_cast<float>(L.DELTA(jt) * fact);
      if (talv::has_limit_stops(type)) {
        const i32 j = ILB(S, lc, nlun);
        d1[2] = L.DRURL(1, j);
        d1[3] = L.DRURL(2, j);
        k = d1[3] < -1000.0 ? 3 : 4;
        L.DRURL(1, j) = static_cast<float>(L.DRURL(1, j) * fact);
        L.DRURL(2, j) = static_cast<float>(L.DRURL(2, j) * fact);
        if (first) L.ISQ(iq) = -L.ISQ(iq);
      }
      // The line as the format lists "(/14X,A8,A4,3X,A2,32X,A8,E13.4,3F11.4)" (first line, a
      // direction named), "(/14X,A8,A4,8X,3F9.5,2X,A8,E13.4,3F11.4)" (first line, by cosines) and
      // "(63X,A8,E13.4,3F11.4)" write it, through the same edits: the k values, nothing after them.
      if (first) S.line("");
      l.clear();
      if (first) {
        l.append(14, ' ');
        rt::append_a(l, jnt.view(), 8);
        rt::append_a(l, UnitName(talv::card_letters(type)).view(), 4);
        if (!dir.blank()) {
          l.append(3, ' ');
          rt::append_a(l, dir.view().substr(0, 2), 2);
          l.append(32, ' ');
        } else {
          l.append(8, ' ');
          for (int c = 1; c <= 3; ++c) rt::append_f(l, L.FQ(c, iq), 9, 5);
          l.append(2, ' ');
        }
      } else {
        l.append(63, ' ');
      }
      rt::append_a(l, S.A.NAME(lc).view(), 8);
      if (e_text.empty() || std::bit_cast<std::uint64_t>(d1[0]) != e_bits) {
        e_text.clear();
        rt::append_e(e_text, d1[0], 13, 4);
        e_bits = std::bit_cast<std::uint64_t>(d1[0]);
      }
      l += e_text;
      for (int i = 1; i < k; ++i) {
        // A limit stop without a + stop (its gap the no-stop mark 1.0E20) shows a blank column
        // before its - gap.
        if (i == 2 && d1[2] >= kNoStopListed) l.append(11, ' ');
        else rt::append_f(l, d1[i], 11, 4);
      }
      S.line(l);
      first = false;
    }
    const i32 adr = D.ADRES.lay.constraint_entry(iq);
    put1(adr, D.BRANDS.ibno);
    put_label(adr + sv1::Layout::kEntryLabelWord, jnt);
  }
  block.close();
}

}  // namespace

void CLEARBIT(i32& WORD, i32 BIT) {
  if (BIT == 0) WORD = 0;
  else WORD &= ~static_cast<i32>(1u << (BIT - 1));
}

void CONS5(Statics& S, LOAD_ARRAYS& L) {
  auto& D = S.D;
  const i32 N = D.NRHV, Q = D.NQ, NQWD = D.NQWD;
  L.NLIMU = 0;
  check(S, D.IND == "9" || Q == 0,
        "the model header gives " + std::to_string(Q) + " constraints, but the file has no constraint group");
  if (D.IND == "9") {
    std::fill(L.DELTA.begin(), L.DELTA.end(), 0.0f);
    L.LWICH.fill(0);
    for (i32 q = 1; q <= Q; ++q)
      for (i32 lc = 1; lc <= N; ++lc) SETBIT(release_word(L, NQWD, q, lc), release_bit(lc));
    for (i32 k = 1; k <= D.NLIMS * N; ++k) {
      L.DRURL(1, k) = 1.0E20f;
      L.DRURL(2, k) = -1.0E20f;
    }
    binmodel::UnitsRecord3 units;
    S.bin->read(units, "the units record of the constraints");
    double con1 = 1;
    std::array<double, 2> con{1, 1};
    UnitName iunf;
    std::array<UnitName, 2> iunl;
    UNITS(S, units.u2, con1, iunf, 2);
    UNITS(S, units.u1, con[0], iunl[0], 1);
    UNITS(S, units.u3, con[1], iunl[1], 1);

    // Read every constraint; they take their places in branch order below (a stable order:
    // ascending branch position, equal positions in input order). Each record is read into the
    // same `r`, whose cases keep their storage from record to record.
    std::vector<ReadConstraint> in(static_cast<std::size_t>(Q));
    std::vector<binmodel::ConstraintCase> cases;
    binmodel::ConstraintRecord r;
    i32 nlun = 0;
    // A blank label keeps the point of the record before (the lookup leaves it unchanged).
    i32 k = 0, is = 0;
    std::array<double, 3> g{};
    for (i32 iq = 1; iq <= Q; ++iq) {
      ReadConstraint& c = in[static_cast<std::size_t>(iq - 1)];
      // The record's name is made only for a message.
      auto what = [iq] { return "constraint record " + std::to_string(iq); };
      S.bin->read(r, what);
      const ConstraintType type = r.type();
      check(S, type != ConstraintType::None,
            [&] { return what() + ": constraint type " + std::to_string(r.ctype) + " is not 1 to 6"; });
      for (const auto& e : r.cases)
        check(S, e.lvec >= 1 && e.lvec <= N, [&] {
          return what() + " names load case " + std::to_string(e.lvec) + " of a job with " + std::to_string(N);
        });
      if (talv::is_nonlinear(type)) {
        nlun += 1;
        check(S, nlun <= D.NLIMS, [&] {
          return what() + ": more non-linear constraints than the " + std::to_string(D.NLIMS) + " of the model header";
        });
      }
      c.ctype = type;
      c.dir = r.dir;
      c.first_case = static_cast<i32>(cases.size());
      c.ncases = static_cast<i32>(r.cases.size());
      cases.insert(cases.end(), r.cases.begin(), r.cases.end());
      CORD5(S, L, r.point, k, is, g);
      check(S, is >= 1, [&] { return what() + " has no label"; });
      c.is = is;
      c.g = g;
      for (int i = 0; i < 3; ++i) c.a[static_cast<std::size_t>(i)] = r.cos[static_cast<std::size_t>(i)];
      // X, Y, Z, -X, -Y or -Z, blank-padded: the axis from its letter, without a text compare.
      const std::string_view d = r.dir.trimmed();
      const bool minus = d.size() == 2 && d[0] == '-';
      const char axis = d.size() == 1 ? d[0] : minus ? d[1] : '\0';
      const bool named = axis == 'X' || axis == 'Y' || axis == 'Z';
      if (named) c.a[static_cast<std::size_t>(axis - 'X')] = minus ? -1.0 : 1.0;
      if (!named) {
        check(S, r.dir.blank(), [&] {
          return what() + ": direction \"" + std::string(r.dir.trimmed()) + "\" is not X, Y, Z, -X, -Y, -Z or blank";
        });
        const double len = std::sqrt(c.a[0] * c.a[0] + c.a[1] * c.a[1] + c.a[2] * c.a[2]);
        check(S, len > 0, [&] { return what() + ": the skew direction has length 0"; });
        for (auto& x : c.a) x /= len;
      }
      S.A.NEP(c.is) = 0;
    }
    // The non-linear iteration walks NLIMS entries of its lists: fewer constraints than that
    // would leave entries that name no constraint.
    check(S, nlun == D.NLIMS, "the model header gives " + std::to_string(D.NLIMS) +
                                  " non-linear constraints, the constraint group holds " + std::to_string(nlun));

    std::vector<std::size_t> order(in.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return in[x].is < in[y].is; });

    std::vector<UnitName> iglob(static_cast<std::size_t>(Q));
    nlun = 0;
    for (i32 iq = 1; iq <= Q; ++iq) {
      const ReadConstraint& c = in[order[static_cast<std::size_t>(iq - 1)]];
      L.ICOTY(iq) = talv::word(c.ctype);
      L.ISQ(iq) = c.is;
      iglob[static_cast<std::size_t>(iq - 1)] = c.dir;
      if (talv::is_nonlinear(c.ctype)) nlun += 1;
      if (talv::has_limit_stops(c.ctype)) L.NLIMU += 1;
      const auto c0 = cases.begin() + c.first_case;
      for (const auto& e : std::span(c0, c0 + c.ncases)) {
        const i32 jt = ILB(S, e.lvec, iq);
        L.FKAPP(jt) = e.flexibility();
        L.DELTA(jt) = e.deflexion();
        if (talv::has_limit_stops(c.ctype)) {
          const i32 j = ILB(S, e.lvec, nlun);
          L.DRURL(1, j) = e.plus_gap();
          L.DELTA(jt) = 0.0f;
          L.DRURL(2, j) = e.minus_gap();
        }
        CLEARBIT(release_word(L, NQWD, iq, e.lvec), release_bit(e.lvec));
      }
      std::array<double, 6> f{};
      const auto& a = c.a;
      const auto& g = c.g;
      if (!talv::is_rotation(c.ctype)) {
        f = {a[0], a[1], a[2], g[1] * a[2] - g[2] * a[1], g[2] * a[0] - g[0] * a[2], g[0] * a[1] - g[1] * a[0]};
      } else {
        f = {0, 0, 0, a[0], a[1], a[2]};
      }
      for (int i = 1; i <= 3; ++i) L.FQ(i, iq) = static_cast<float>(a[static_cast<std::size_t>(i - 1)]);
      for (int i = 1; i <= 6; ++i) L.VQ(i, iq) = f[static_cast<std::size_t>(i - 1)];
    }

    WRICON(S, L, iglob, iunl, iunf, con, con1);

    binmodel::TagOnly close;
    S.bin->read(close, "the closing record of the constraints");
    check(S, close.tag == "#", "the constraint group holds more records than the " + std::to_string(Q) +
                                   " constraints of the model header");
    next_tag(S, "the record after the constraints");
  }
  L.ISQ(Q + 1) = 26000;
}

void CHECK1(LOAD_ARRAYS& L, i32 NQ, i32 NQWD) {
  for (i32 q = 1; q <= NQ; ++q)
    if (L.ISQ(q) > 0 && released(L, NQWD, q, 1)) {
      L.ISQ(q) = -L.ISQ(q);
      L.DECOUPLED_1 += 1;
    }
}

}  // namespace statics
