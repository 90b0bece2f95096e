// The element reader and the bend-point helpers.
#include <iterator>
#include "asme1/element.hpp"

#include <algorithm>
#include <cmath>

#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "asme1/readers.hpp"

namespace BPV_MODULE {

using talv::PieceKind;

namespace {

void set_section(const Section& s) {
  EL.rp = s.rp;
  EL.area = s.area;
  EL.fi = s.fi;
  EL.z = s.z;
  EL.pfact = s.pfact;
}

// A reducer end taking the diameter and wall of the piece or a neighbour.
REDUCER_T reducer_end(float od, float t) {
  REDUCER_T e;
  e.odp = od;
  e.thikp = t;
  const Section s = SECTION(od, t);
  e.rp = s.rp;
  e.area = s.area;
  e.pfact = s.pfact;
  e.fi = s.fi;
  e.z = s.z;
  e.z1 = s.z1;
  if (!s.ok) EL.undefined = true;
  return e;
}

void reducer() {
  const float P = EL.prev.odp, D = EL.odp, X = EL.next.odp;
  const bool hp = P > 0, hx = X > 0;
  EL.norm = !hp && !hx ? true : !hp ? X < D : !hx ? D < P : X < std::max(D, P);
  int cls = 5;
  if (hp && hx) {
    cls = RD_CASE(P, D, X);
  } else if (hp || hx) {
    const float Y = hp ? P : X;
    cls = D > Y ? 4 : D < Y ? 3 : 5;
  }
  const REDUCER_T own = reducer_end(EL.odp, EL.thikp);
  const auto prev = [] { return reducer_end(EL.prev.odp, EL.prev.thikp); };
  const auto next = [] { return reducer_end(EL.next.odp, EL.next.thikp); };
  switch (cls) {
    case 1:
    case 6:
      if (!EL.norm) {
        EL.rd = {D <= P ? own : prev(), next()};
      } else {
        EL.rd = {prev(), D <= X ? own : next()};
      }
      break;
    case 2:
    case 7:
      if (!EL.norm) {
        EL.rd = {prev(), D <= X ? next() : own};
      } else {
        EL.rd = {P <= D ? own : prev(), next()};
      }
      break;
    case 3:
    case 4:
      EL.rd = !hp ? std::array<REDUCER_T, 2>{own, next()} : std::array<REDUCER_T, 2>{prev(), own};
      break;
    default:
      EL.rd = {own, own};
  }
  EL.rp = std::max(EL.rd[0].rp, EL.rd[1].rp);
  EL.pfact = std::max(EL.rd[0].pfact, EL.rd[1].pfact);
  EL.fi = std::min(EL.rd[0].fi, EL.rd[1].fi);
  EL.z = std::min(EL.rd[0].z, EL.rd[1].z);
}

// Bend and mitre geometry from the end tangents; parallel or opposite tangents leave it undefined.
void bend_geometry() {
  float c = EL.at[0] * EL.a[0] + EL.at[1] * EL.a[1] + EL.at[2] * EL.a[2];
  if (std::fabs(c) > 1) c = c > 0 ? 1.0f : -1.0f;
  EL.phi = std::acos(c);
  const float C = std::sqrt((c + 1) * 0.5f);
  const float S = C > 0 ? 0.5f * std::sqrt(std::max(0.0f, 1 - c * c)) / C : 0.0f;
  if (!(S > 1e-6f) || !(C > 1e-6f) || EL.undefined) {
    EL.undefined = true;
    EL.hp = kNotDefined;
    return;
  }
  if (EL.mitre()) {
    MITRE_DATA_T& m = EL.m;
    m.njoint = static_cast<std::int32_t>(EL.sif1.io);
    if (m.njoint < 1) {
      EL.undefined = true;
      EL.hp = kNotDefined;
      return;
    }
    m.psim = 0.5f * EL.phi / static_cast<float>(m.njoint);
    m.nmit = 0;
    m.r = (1 / std::tan(m.psim) + 1) * EL.rp * 0.5f;
    m.s = (EL.r - m.r) * std::tan(m.psim);
    m.wide = m.s > 0 || m.njoint == 1;
    if (m.wide) {
      m.d = m.psim * m.r + m.s;
      const float sh = std::sin(m.psim / 2);
      m.a = (2 * sh * sh * m.r * m.r + m.psim * m.r * m.s + 0.5f * m.s * m.s) / m.d;
      m.b = m.r * m.r * (std::sin(m.psim) - m.psim) / m.d;
      EL.hp = m.r * EL.thikp / (EL.rp * EL.rp);
    } else {
      EL.hp = EL.r * EL.thikp / (EL.rp * EL.rp);
    }
  } else {
    EL.hp = EL.r * EL.thikp / (EL.rp * EL.rp);
  }
  for (std::size_t i = 0; i < 3; ++i) {
    EL.ui1[i] = 0.5f * (EL.a[i] - EL.at[i]) / S;
    EL.ui2[i] = 0.5f * (EL.at[i] + EL.a[i]) / C;
    EL.g1[i] = static_cast<double>((EL.ui1[i] * C - EL.ui2[i] * S) * EL.r);
    EL.g2[i] = static_cast<double>((EL.ui1[i] * C + EL.ui2[i] * S) * EL.r);
  }
}

}  // namespace

void READEL() {
  const std::int32_t inp = EL.inp;
  if (inp < 1 || inp > BRAN.numpp)
    throw RunError(JOB_FILE(".SV1") + ": PIECE " + std::to_string(inp) + " IS NOT IN BRANCH " + std::to_string(BRAN.ibr));
  ADJACENT_PIPE_T prev;
  if (inp >= 2) prev = {EL.ippty, EL.odp, EL.thikp, EL.thikr};
  PIPE_ELEMENT_T e;
  e.inp = inp;
  e.prev = prev;
  ADRS.nolst = ADRS.st.lengbr + ADRS.noold;
  const long long adr = static_cast<long long>(ADRS.nolst) + static_cast<long long>(inp - 1) * ADRS.st.lengpp;
  std::array<std::int32_t, sv1::kElementHeadWords> w{};
  GET(adr, w.data(), sv1::kElementHeadWords, "THE ELEMENT RECORD");
  sv1::ElementHead h;
  sv1::from_words(w.data(), w.size(), h, "element record");
  {
    // Position, directions, sizes, bend radius, factors, weights and the mean radius.
    const double g[] = {h.g[0], h.g[1], h.g[2]};
    const float v[] = {h.a[0], h.a[1], h.a[2], h.at[0], h.at[1], h.at[2], h.odp, h.thikp, h.thikr, h.flen, h.bendr,
                       h.sifin.io, h.sifin.ii, h.sifin.it, h.sifin.ia, h.sifin.iis, h.sifin.ios, h.sifin.its,
                       h.sifin.ias, h.siffl.io, h.siffl.ii, h.siffl.it, h.siffl.ia, h.siffl.iis, h.siffl.ios,
                       h.siffl.its, h.siffl.ias, h.swi[0], h.swi[1], h.ff[0], h.ff[1], h.dumrd[4]};
    if (sv1::first_not_finite(g, std::size(g)) >= 0 || sv1::first_not_finite(v, std::size(v)) >= 0)
      throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + ", PIECE " + std::to_string(inp) +
                     " HOLDS A CO-ORDINATE, SIZE, DIRECTION OR FACTOR THAT IS NOT A NUMBER");
  }
  sv1::copy_head(h, e);
  e.rp = h.dumrd[4];
  if (inp < BRAN.numpp) {
    std::array<std::int32_t, sv1::kPieceSizesWords> n{};
    GET(ADRS.st.element(BRAN.iofbr, inp + 1), n.data(), sv1::kPieceSizesWords, "THE NEXT ELEMENT RECORD");
    const sv1::PieceSizes s = sv1::piece_sizes(n.data());
    e.next = {s.ippty, s.odp, s.thikp, s.thikr};
  }
  if (!e.stiff())
    if (const sv1::ValueFault f = sv1::piece_size_fault(h, OV.iuno); !f.ok())
      throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + ", PIECE " + std::to_string(inp) +
                     " HOLDS " + f.text);
  EL = e;
  ELEMENT_GEOMETRY();
  // A size that is a number but beyond any pipe (1E+30) gives section values that are not.
  const float section[] = {EL.rp, EL.area, EL.fi, EL.z, EL.pfact};
  if (sv1::first_not_finite(section, std::size(section)) >= 0)
    throw RunError(JOB_FILE(".SV1") + ": BRANCH " + std::to_string(BRAN.ibr) + ", PIECE " + std::to_string(inp) +
                   " HOLDS A SIZE BEYOND ANY PIPE: ITS SECTION VALUES ARE NOT FINITE NUMBERS");
}

void ELEMENT_GEOMETRY() {
  EL.rd = {};
  EL.norm = false;
  EL.m = MITRE_DATA_T{};
  EL.undefined = false;
  switch (EL.kind()) {
    case PieceKind::Straight:
    case PieceKind::Bend:
    case PieceKind::Mitre: {
      const Section s = SECTION(EL.odp, EL.thikp);
      set_section(s);
      if (!s.ok) EL.undefined = true;
      if (EL.bend()) bend_geometry();
      break;
    }
    case PieceKind::Special:
    case PieceKind::Rigid:
      EL.fi = EL.area = EL.z = EL.rp = 0;
      break;
    case PieceKind::Reducer:
      reducer();
      break;
    case PieceKind::None:
      break;
  }
}

void BNANG(float& ALPHA, BEND_ANGLE_T& B) {
  MITRE_DATA_T& m = EL.m;
  BENDP_T& b = EL.b;
  const bool wide = EL.mitre() && m.wide;
  const float fac = wide && m.nmit >= 1 && m.nmit <= m.njoint ? 1 / std::cos(m.psim) : 1.0f;
  b.phio2 = 0.5f * EL.phi;
  b.theta = ALPHA - b.phio2;
  b.alph2 = 0.5f * ALPHA;
  b.zeta = b.alph2 - b.phio2;
  if (ALPHA >= EL.phi) {
    ALPHA = EL.phi;
    b.theta = b.phio2;
    b.zeta = 0;
    b.alph2 = b.phio2;
  }
  if (wide) {
    m.theta1 = m.nmit == 1 ? -b.phio2
               : m.nmit == m.njoint + 1
                   ? b.phio2
                   : static_cast<float>(2 * m.nmit - m.njoint - 2) * m.psim;
    m.cmt = std::cos(m.theta1);
    m.smt = std::sin(m.theta1);
  }
  b.sint = std::sin(b.theta);
  b.cost = std::cos(b.theta);
  b.sina2 = std::sin(b.alph2);
  const float br = m.b + EL.r;
  for (std::size_t i = 0; i < 3; ++i) {
    B.dco[i] = EL.ui1[i] * std::cos(b.zeta) + EL.ui2[i] * std::sin(b.zeta);
    B.gth[i] = (b.sint * EL.ui2[i] + b.cost * EL.ui1[i]) * EL.r * fac;
    B.del[i] = B.gth[i] - static_cast<float>(EL.g1[i]);
    if (wide) {
      if (m.nmit == 1) {
        B.gbar0[i] = static_cast<float>(EL.g1[i]);
        B.gbar[i] = (br * m.cmt - m.a * m.smt) * EL.ui1[i] + (br * m.smt + m.a * m.cmt) * EL.ui2[i];
      } else if (m.nmit == m.njoint + 1) {
        B.gbar0[i] = B.gbar[i];
        B.gbar[i] = (B.gbar0[i] * static_cast<float>(2 * m.njoint - 1) + (br * m.cmt + m.a * m.smt) * EL.ui1[i] +
                     (br * m.smt - m.a * m.cmt) * EL.ui2[i]) /
                    static_cast<float>(2 * m.njoint);
      } else if (m.nmit > 1 && m.nmit <= m.njoint) {
        B.gbar0[i] = B.gbar[i];
        B.gbar[i] = 2 * (B.gbar0[i] * static_cast<float>(2 * m.nmit - 3) + br * (m.cmt * EL.ui1[i] + m.smt * EL.ui2[i])) /
                    static_cast<float>(2 * m.nmit - 1);
      }
    } else {
      B.gbar[i] = b.alph2 > 0 ? b.sina2 * B.dco[i] * EL.r / b.alph2 : static_cast<float>(EL.g1[i]);
    }
  }
  if (wide) {
    if (m.nmit == 1)
      m.l = m.d;
    else if (m.nmit > 1 && m.nmit <= m.njoint)
      m.l = static_cast<float>(2 * m.nmit - 1) * m.d;
    else if (m.nmit == m.njoint + 1)
      m.l = static_cast<float>(2 * m.njoint) * m.d;
  }
}

void BENFOR(std::array<float, 6>& FORCE, const std::array<float, 6>& FOR, float ALPHA, const BEND_ANGLE_T& B,
            const std::array<float, 2>& SW, const std::array<float, 2>& SWF, const rt::Array<float, 3>& DCWTN,
            int set) {
  FORCE = FOR;
  if (!(ALPHA > 0)) return;
  const auto cross_add = [&](const std::array<float, 3>& f, const std::array<float, 3>& x) {
    FORCE[3] += f[1] * x[2] - f[2] * x[1];
    FORCE[4] += f[2] * x[0] - f[0] * x[2];
    FORCE[5] += f[0] * x[1] - f[1] * x[0];
  };
  cross_add({FORCE[0], FORCE[1], FORCE[2]}, B.del);
  // The distributed loads act along the directions of load case `set`; a case beyond the
  // direction items has none (as in the statics).
  if (PAR.iu == 0 || set < 1 || set > static_cast<int>(DCWTN.extent(2))) return;
  std::array<float, 3> W{};
  for (std::size_t i = 0; i < 3; ++i) {
    float w = 0;
    for (int k = PAR.i1; k <= PAR.i2; ++k)
      if (k >= 1 && k <= 2)
        w += DCWTN(static_cast<int>(i) + 1, k, set) * SWF[static_cast<std::size_t>(k - 1)] *
             SW[static_cast<std::size_t>(k - 1)];
    W[i] = EL.mitre() && EL.m.wide ? w * EL.m.l : w * EL.r * ALPHA;
  }
  for (std::size_t i = 0; i < 3; ++i) FORCE[i] -= W[i];
  std::array<float, 3> c{};
  for (std::size_t i = 0; i < 3; ++i) c[i] = B.gth[i] - B.gbar[i];
  // c x W
  FORCE[3] += c[1] * W[2] - c[2] * W[1];
  FORCE[4] += c[2] * W[0] - c[0] * W[2];
  FORCE[5] += c[0] * W[1] - c[1] * W[0];
}

void TRANSP(float& OD, float& THIK, float& PFACT, int IEND) {
  OD = EL.odp;
  THIK = EL.thikp;
  const float d = EL.stiff() || !(EL.thikp > 0) ? 0.0f : EL.odp / EL.thikp;
  PFACT = 0.5f * d;
  const auto take = [&](const ADJACENT_PIPE_T& n) {
    const float dn = n.thikp > 0 ? n.odp / n.thikp : 0.0f;
    PFACT = 0.5f * std::max(d, dn);
    if (n.odp <= EL.odp) {
      OD = n.odp;
      THIK = n.thikp;
    }
  };
  // The neighbour beyond end 2 counts unless it is absent or stiff; the one before end 1 only
  // when it is a straight, a bend or a mitre.
  const PieceKind next = EL.next.kind(), prev = EL.prev.kind();
  if (IEND == 2 && next != PieceKind::None && !talv::is_stiff(next)) take(EL.next);
  if (IEND == 1 && (prev == PieceKind::Straight || talv::is_bend(prev))) take(EL.prev);
}

bool EQLABEL(const sv1::Label& L1, const sv1::Label& L2) { return std::equal(L1.data(), L1.data() + 8, L2.data()); }

}  // namespace BPV_MODULE
