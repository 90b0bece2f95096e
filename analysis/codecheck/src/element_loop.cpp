// The element loop: every branch, every pipe piece, every combination; local axes, moment
// resolution, loads at bend stations, effective section moduli and the maxima.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecheck/frame.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;
using namespace B31_DATA;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBendStep = 0.08726646f;     // 5 degrees
constexpr float kStationTol = 0.008726646f;  // a tenth of it
constexpr int kMaxStations = 100000;

bool normalise(Vec3& v) {
  const float m = std::sqrt(DOT(v, v));
  if (!(m > 1e-12f)) return false;
  for (float& x : v) x /= m;
  return true;
}

// An array of records of floats set to zeros by 16-byte stores: for these few hundred bytes the
// compiler's string store of a plain assignment takes several times as long to start.
template <class A>
[[gnu::always_inline]] inline void clear_floats(A& a) {
  static_assert(sizeof a % 16 == 0 && sizeof(typename A::value_type) % sizeof(float) == 0);
  auto* p = reinterpret_cast<float*>(a.data());
  for (std::size_t i = 0; i < sizeof a / sizeof(float); i += 4) {
    p[i] = 0;
    p[i + 1] = 0;
    p[i + 2] = 0;
    p[i + 3] = 0;
  }
}

float max_ratio(const STRESS_T* first, int n) {
  float m = -1;
  for (int j = 0; j < n; ++j) m = std::max(m, first[j].ratio);
  return m;
}

}  // namespace

void OPEN_STATION() {
  StationLoads& s = STATION_LOADS_KEPT;
  if (!s.wanted) return;
  if (++s.last == 0) {
    // After 2^32 stations the numbers start again: forget every slot.
    s.slots.assign(s.slots.size(), KeptLoads{});
    s.last = 1;
  }
  s.open = s.last;
}

void ALLOC(int COMB_BOUND) {
  NSTRESS = COMB_BOUND;
  const int n = std::max(NSTRESS, 1);
  KASNUM.resize(std::max(OV.ndcomb, 1));
  DCWTN.resize(3, 2, std::max(OV.nrhv, std::max(OV.inoww, 1)));
  LCD.resize(OV.nrhv);
  NAME71.resize(OV.nrhv);
  ELM_FORCE.resize(6, OV.nrhv, 2);
  STATION_LOADS_KEPT = {};
  STATION_LOADS_KEPT.slots.resize(2 * static_cast<std::size_t>(std::max(OV.nrhv, 0)));
  COMB.resize(n);
  ANGLE.resize(n);
  SREC.resize(7, n);
  MREC.resize(6, n);
  BMAX.resize(6, n);
  SMAX.resize(6, n);
  BMAXR = {};
  SMAXR = {};
}

void INSERT(int ICOMB) {
  // A combination's seven stresses and six moments lie together in SREC and MREC.
  STRESS_T* s = &SREC(1, ICOMB);
  for (std::size_t j = 1; j <= 7; ++j) s[j - 1] = STR[j];
  // Each moment record as its magnitudes without the axial force: the three moments' sign bits
  // and the force's word cleared, four words at a time.
  static_assert(sizeof(MOMENT_T) == 4 * sizeof(std::uint32_t), "a moment record is four words");
  constexpr std::uint32_t m = 0x7fffffffu;
  alignas(16) static constexpr std::uint32_t kKeep[24] = {m, m, m, 0, m, m, m, 0, m, m, m, 0,
                                                          m, m, m, 0, m, m, m, 0, m, m, m, 0};
  alignas(16) std::uint32_t w[24];
  std::memcpy(w, &MOM[1], sizeof w);
  for (std::size_t i = 0; i < 24; ++i) w[i] &= kKeep[i];
  std::memcpy(&MREC(1, ICOMB), w, sizeof w);
}

// Also the moment records and station angles: a bend whose stresses all have ratio 0 stores
// zeros, not the values of the piece before it.
void ZERO_STRESS_RECORDS() {
  SREC.fill(STRESS_T{});
  MREC.fill(MOMENT_T{});
  ANGLE.fill(0.0f);
}
void CLEAR_BRANCH_MAX() { BMAX.fill(BRANCHMAX_T{}); }
void CLEAR_B31_MOMENTS() { clear_floats(MOM); }
void CLEAR_B31_STRESSES() { clear_floats(STR); }
void CLEAR_B31_STRESS_RANGE() { SRNG = {}; }
void CLEAR_B31_SIFS() { SIFS = {1, 1, 1, 1, 1, 1, 1, 1}; }
bool ANY_B31_SIFS() {
  const BIN_TYPES::SIFS_T& s = SIFS;
  return s.io > 1 || s.ii > 1 || s.it > 1 || s.ia > 1 || s.iis > 1 || s.ios > 1 || s.its > 1 || s.ias > 1;
}

void SYSMAX() {
  for (int k = 1; k <= NSTRESS; ++k)
    for (int j = 1; j <= 6; ++j) {
      const BRANCHMAX_T& b = BMAX(j, k);
      SYSMAX_T& s = SMAX(j, k);
      if (s.ratio < b.ratio) s = {b.stress, b.ratio, b.angle, EL.is, b.point, b.pos, b.type};
    }
}

void BRGMAX(int ISP, int IPP, int IPPTY) {
  for (int i = 1; i <= 3; ++i) {
    const RANGE_T& r = SRNG[static_cast<std::size_t>(i)];
    BRANCHMAX_RANGE_T& b = BMAXR[static_cast<std::size_t>(i - 1)];
    if (b.ratio < r.ratio) b = {r.sr, r.ratio, r.hot, r.comb, ISP == 1 ? IPP - 1 : IPP, ISP, IPPTY, r.angle};
  }
}

void SRGMAX() {
  for (int i = 0; i < 3; ++i) {
    const BRANCHMAX_RANGE_T& b = BMAXR[static_cast<std::size_t>(i)];
    SYSMAX_RANGE_T& s = SMAXR[static_cast<std::size_t>(i)];
    if (s.ratio < b.ratio) s = {b.sr, b.ratio, b.hot, b.comb, EL.is, b.point, b.pos, b.type, b.angle};
  }
}

void TRAN(int K, int IPT, const Vec3& A1, const Vec3& A2, Mat3& T) {
  T = {};
  if (talv::is_bend(PIECE_KIND())) {
    T[2] = CROSS(A1, A2);
    normalise(T[2]);
    return;
  }
  Vec3 x = A1;
  if (IPT == 1)
    for (float& v : x) v = -v;
  T[0] = x;
  const bool plain = !TALV_TYPES::TP_MARK(K) || talv::is_stiff(PIECE_KIND());
  if (!plain) {
    Vec3 z = CROSS(x, A2);
    if (normalise(z)) {
      Vec3 y = CROSS(z, x);
      normalise(y);
      T[1] = y;
      T[2] = z;
      return;
    }
  }
  const float x1 = x[0], x2 = x[1], x3 = x[2];
  if (std::fabs(x2) >= 0.999f) {
    T[1] = {-x2, 0, 0};
    T[2] = {0, 0, 1};
  } else {
    const float u = std::sqrt(1 - x2 * x2);
    T[1] = {-x2 * x1 / u, u, -x2 * x3 / u};
    T[2] = {-x3 / u, 0, x1 / u};
  }
}

float DSSIGN(const Vec3& A, const Vec3& B) { return DOT(A, B) >= 0 ? 1.0f : -1.0f; }

float SHKSGN(float FD, const Vec3& STAT) {
  const float s = DOT(STAT, TR[0]);
  return (std::fabs(s) >= FD && s >= 0) ? 1.0f : -1.0f;
}

void BENFOR(const Load6& FOR1, Load6& F, float ALPHA_, const Vec3& DEL_, const std::array<float, 2>& SW,
            const std::array<float, 2>& SWF, int ICASE, float BLENG_, const Vec3& ATH_) {
  F = FOR1;
  if (!(ALPHA_ > 0)) return;
  const Vec3 f = {F[0], F[1], F[2]};
  const Vec3 m = CROSS(f, DEL_);
  for (int i = 0; i < 3; ++i) F[static_cast<std::size_t>(3 + i)] += m[static_cast<std::size_t>(i)];
  if (!PAR.iu || ICASE < 1 || ICASE > OV.nrhv) return;
  Vec3 U{};
  const float* const dc = &DCWTN(1, 1, ICASE);  // DCWTN(r, q, ICASE) at dc[(r - 1) + 3 (q - 1)]
  // Only the two distributed loads exist, whatever the switches say.
  const int q1 = std::max(PAR.i1, 1), q2 = std::min(PAR.i2, 2);
  // Each direction's sum over the loads in their order, the three directions side by side.
  float s[3] = {0, 0, 0};
  for (int q = q1; q <= q2; ++q) {
    const float swf = SWF[static_cast<std::size_t>(q - 1)], sw = SW[static_cast<std::size_t>(q - 1)];
    for (int r = 0; r < 3; ++r) s[r] += dc[r + 3 * (q - 1)] * swf * sw;
  }
  for (int r = 0; r < 3; ++r) U[static_cast<std::size_t>(r)] = BLENG_ * s[r];
  for (int i = 0; i < 3; ++i) F[static_cast<std::size_t>(i)] -= U[static_cast<std::size_t>(i)];
  F[3] -= ATH_[2] * U[1] - ATH_[1] * U[2];
  F[4] -= ATH_[0] * U[2] - ATH_[2] * U[0];
  F[5] -= ATH_[1] * U[0] - ATH_[0] * U[1];
}

void SAVE_MODULUS_ETC() {
  SAVE_ZBN = EL.zbn;
  SAVE_ZBR = EL.zbr;
  SAVE_PFACT = EL.pfact;
}
void RESTORE_MODULUS_ETC() {
  EL.zbn = SAVE_ZBN;
  EL.zbr = SAVE_ZBR;
  EL.pfact = SAVE_PFACT;
}

namespace {
// The branch connection at the current end whose effective modulus the code takes: the run's
// outside diameter over the branch's.
struct EffectiveConnection {
  bool acts = false, reducing = false;
  float ratio = 1;
};
EffectiveConnection effective_connection() {
  EffectiveConnection c;
  if (MAIN != 3) return c;
  using talv::CodeType;
  const CodeType ct = CODE_TYPE();
  const int by = DESIGN_CODES::BASEYR();
  const float odb = TEE.od_b();
  c.ratio = odb > 0 ? TEE.od_r() / odb : 1.0f;
  c.reducing = std::fabs(c.ratio - 1) > 0.001f;
  c.acts = (ct == CodeType::B31_3 && (by == 1980 || c.reducing)) || (ct == CodeType::B31_1 && c.reducing) ||
           ct == CodeType::EN13480;
  return c;
}
}  // namespace

void EFFECTIVE_MODULUS_NOTES(int MARK) {
  const EffectiveConnection c = effective_connection();
  if (!c.acts || MARK == 0) return;
  using talv::CodeType;
  const CodeType ct = CODE_TYPE();
  if (ct == CodeType::B31_3 && DESIGN_CODES::BASEYR() >= 1990 && c.reducing && c.ratio < 2.001f &&
      (MARK == 20 || MARK == 21 || MARK == 24))
    NOTES.note12 = true;
  if (ct == CodeType::EN13480 && (MARK == 19 || MARK == 23)) NOTES.en13480_dim_req = true;
}

void SET_EFFECTIVE_MODULUS(float SIFIN, int MARK) {
  if (!effective_connection().acts) return;
  using talv::CodeType;
  const CodeType ct = CODE_TYPE();
  float second = SIFIN * TEE.thick_b();
  if (ct == CodeType::B31_1 && DESIGN_CODES::BASEYR() > 1994) second = 0.75f * BETAO * TEE.thick_b();
  EL.zbn = kPi * EL.rp * EL.rp * std::min(TEE.thick_r(), second);
  const float tr = EL.thikr > 0 ? EL.thikr : EL.thikp;
  const float rr = (EL.odp - tr) / 2;
  EL.zbr = kPi * rr * rr * std::min(TEE.rthick_r, SIFIN * tr);
  EFFECTIVE_MODULUS_NOTES(MARK);
}

void TRANSP(float& OD, float& THIK, float& PFAC1, int IEND) {
  const bool own_rigid = talv::is_stiff(PIECE_KIND());
  const float tr = EL.thikr > 0 ? EL.thikr : EL.thikp;
  PFAC1 = own_rigid ? 0.0f : PRESSURE_FACTOR(EL.odp, EL.thikp, tr);
  OD = EL.odp;
  THIK = EL.thikp;
  const ADJACENT_PIPE_T& nb = IEND == 1 ? EL.prev : EL.next;
  const talv::PieceKind nk = talv::piece_kind(nb.ippty);
  if (nb.ippty == talv::word(talv::PieceKind::None) || talv::is_stiff(nk) || !(nb.odp > 0)) return;
  PFAC1 = std::max(PFAC1, PRESSURE_FACTOR(nb.odp, nb.thikp, nb.thikr > 0 ? nb.thikr : nb.thikp));
  if (own_rigid || !(nb.odp > EL.odp)) {
    OD = nb.odp;
    THIK = nb.thikp;
  }
}

void SET_TAPER_MODULUS(int IEND) {
  float od = 0, th = 0;
  TRANSP(od, th, EL.pfact, IEND);
  const float r = (od - th) / 2;
  const float A = 2 * kPi * r * th;
  const float I = (th * th + 4 * r * r) * A / 8;
  EL.zbn = od > 0 ? 2 * I / od : 0;
}

void DIAGNOSTICS(CodeHooks& h, int WHICH, int ICOMB) {
  if (OV.imin == 0 || WHICH != 1) return;
  if (PAR.line + 2 > kPageLines) h.TITLES(6);
  OUT("");
  OUTF("(10X,'COMBINATION',I4)", {ICOMB});
  PAR.line += 2;
}

void STRAIT(CodeHooks& h) {
  const int n = NSTRESS;
  for (int iend = 1; iend <= 2; ++iend) {
    B31_END = iend;
    const int isp = iend == 1 ? 1 : 3;
    ALPHA = 0;
    MAIN = 1;
    Vec3 A1 = EL.a, A2 = EL.at;
    if ((iend == 1 && EL.inp == 1) || (iend == 2 && EL.inp == BRAN.numpp)) {
      const bool msg = CODE_TYPE() == talv::CodeType::B31_1 && DESIGN_CODES::BASEYR() == 1980;
      TOPOL(iend, MAIN, TEE, A1, A2, msg);
    }
    h.SIFPP(iend);
    TRAN(EL.k[static_cast<std::size_t>(iend - 1)], iend, EL.a, A2, TR);
    SAVE_MODULUS_ETC();
    h.MODIFY_GEOM(iend);
    OPEN_STATION();
    for (int k = 1; k <= n; ++k) {
      DIAGNOSTICS(h, 1, k);
      CLEAR_B31_MOMENTS();
      CLEAR_B31_STRESSES();
      h.MOMENT(iend, iend, COMB(k));
      h.STRESS(COMB(k));
      INSERT(k);
      h.BRSMAX(isp, k);
    }
    STD_PUTBT(isp);
    const i32 ipop = EL.ipop;
    if (PAR.range) {
      CLEAR_B31_STRESS_RANGE();
      h.SRANGE(isp, iend, iend, 0.0f, 0, 0.0f, Vec3{});
      PUTRNG(AD.ipos, iend);
      BRGMAX(isp, EL.ipp, EL.ippty);
    }
    CLOSE_STATION();
    LIST_PIECE_END_DURING_CHECK(h, iend, ipop);
    RESTORE_MODULUS_ETC();
  }
}

namespace {

// Walks the stations of the current bend or mitre, calling `at` at each after its geometry.
template <class F>
void walk_stations(F&& at) {
  const bool mitre = PIECE_KIND() == talv::PieceKind::Mitre;
  const int nj = std::max(EL.m.njoint, 1);
  const float psi = EL.m.psi;
  float step = mitre ? psi : kBendStep;
  int nmit = 0;
  ALPHA = 0;
  int station = 1;
  for (int guard = 0; guard < kMaxStations; ++guard) {
    EL.m.nmit = nmit;
    STD_BNANG(BLENG, DEL, ALPHA, PHI2, THETA, GTH, TR, ATH);
    OPEN_STATION();
    at(station, nmit);
    CLOSE_STATION();
    if (std::fabs(ALPHA - EL.phi) < kStationTol || !(step > 0)) break;
    if (mitre) {
      if (nmit == 1) step = 2 * psi;
      if (nmit == nj) step = psi;
      nmit = std::min(nmit + 1, nj + 1);
    }
    ALPHA += step;
    ++station;
  }
}

}  // namespace

void BEND(CodeHooks& h) {
  const int n = NSTRESS;
  B31_END = 1;
  MAIN = 1;
  h.SIFPP(1);
  PHI2 = EL.phi / 2;
  for (int i = 0; i < 3; ++i) {
    DIRS[static_cast<std::size_t>(i)] = EL.ui1[static_cast<std::size_t>(i)];
    DIRS[static_cast<std::size_t>(3 + i)] = EL.ui2[static_cast<std::size_t>(i)];
  }
  TRAN(EL.k[0], 0, EL.ui1, EL.ui2, TR);
  const bool mitre = PIECE_KIND() == talv::PieceKind::Mitre;
  // The largest ratio of each combination's stored stresses, kept as INSERT replaces them (only
  // INSERT writes SREC during the walk).
  static std::vector<float> stored;
  stored.resize(static_cast<std::size_t>(std::max(n, 0)) + 1);
  for (int k = 1; k <= n; ++k) stored[static_cast<std::size_t>(k)] = max_ratio(&SREC(1, k), 7);
  auto evaluate = [&](int station, int nmit, int k) {
    CLEAR_B31_MOMENTS();
    CLEAR_B31_STRESSES();
    h.MOMENT(station, 1, COMB(k));
    h.STRESS(COMB(k));
    const float now = max_ratio(&STR[1], 7);
    float& best = stored[static_cast<std::size_t>(k)];
    if (now > best) {
      INSERT(k);
      best = now;
      ANGLE(k) = mitre ? static_cast<float>(nmit) : ALPHA;
    }
    h.BRSMAX(2, k);
  };
  bool ranges_done = false;
  if (OV.imin != 0) {
    // The diagnostic printout lists the stations combination by combination.
    for (int k = 1; k <= n; ++k) {
      DIAGNOSTICS(h, 1, k);
      walk_stations([&](int station, int nmit) { evaluate(station, nmit, k); });
    }
  } else {
    // Each combination's values depend on the station, not on the other combinations: the
    // stations are laid out once for all of them, and for the ranges too when the code's range
    // hooks allow (the loads of a case at a station then serve both).
    const bool ranges = PAR.range && h.RANGES_AT_STATIONS();
    if (ranges) CLEAR_B31_STRESS_RANGE();
    walk_stations([&](int station, int nmit) {
      for (int k = 1; k <= n; ++k) evaluate(station, nmit, k);
      if (ranges) h.SRANGE(2, 1, station, ALPHA, nmit, BLENG, ATH);
    });
    ranges_done = ranges;
  }
  STD_PUTBT(2);
  const i32 ipop = EL.ipop;
  if (PAR.range) {
    if (!ranges_done) {
      CLEAR_B31_STRESS_RANGE();
      walk_stations([&](int station, int nmit) { h.SRANGE(2, 1, station, ALPHA, nmit, BLENG, ATH); });
    }
    PUTRNG(AD.ipos, 1);
    BRGMAX(2, EL.ipp, EL.ippty);
  }
  LIST_PIECE_END_DURING_CHECK(h, 1, ipop);
}

void STD_CALC(CodeHooks& h) {
  if (OV.isdy == 2) RDDYN();
  SMAX.fill(SYSMAX_T{});
  SMAXR = {};
  BMAXR = {};
  {
    // Keeping the loads at a station pays when a case is named by more than one combination
    // or the ranges take them again.
    std::vector<int> named(static_cast<std::size_t>(std::max(OV.nrhv, 0)) + 1, 0);
    bool again = PAR.range;
    for (int k = 1; k <= NSTRESS; ++k)
      for (int l : {COMB(k).sus, COMB(k).ocst[0], COMB(k).therm})
        if (l >= 1 && l <= OV.nrhv && ++named[static_cast<std::size_t>(l)] > 1) again = true;
    STATION_LOADS_KEPT.wanted = again;
  }
  BEGIN_LISTING_DURING_CHECK(h);
  SIF_TABLE_NOTES(false);
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b);
    if (OV.isdy == 2) SETDBR(b);
    LIST_BRANCH_DURING_CHECK(h, b);
    CLEAR_BRANCH_MAX();
    if (OV.imin != 0) {
      if (PAR.line + 2 > kPageLines) h.TITLES(6);
      OUT("");
      OUTF("(10X,'*** ',A8,2X,A8,' ***')", {BRAN.jnt1, BRAN.jnt2});
      PAR.line += 2;
    }
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      ZERO_STRESS_RECORDS();
      READFR();
      STD_READEL();
      SIF_TABLE_NOTE();
      const std::array<i32, 2> head = {EL.ipp, EL.ippty};
      BEGIN_PIECE_RECORD();
      PUT_PIECE_WORDS(AD.ipos, head.data(), 2);
      if (talv::is_bend(PIECE_KIND())) BEND(h);
      else STRAIT(h);
      END_PIECE_RECORD();
      AD.ipos += AD.sec.lngst;
    }
    PTBMX();
    if (PAR.range) BRGDBS(BRAN.iadst + 36 * NSTRESS);
    EL.is = b;
    SYSMAX();
    if (PAR.range) SRGMAX();
  }
  WRITE_HELD_RECORDS();
  PTSMX();
  if (PAR.range) SRGDBS(AD.sec.iadr3[1] + 42 * NSTRESS);
  SIF_TABLE_NOTES(true);
}

}  // namespace STRESS_PROCS
