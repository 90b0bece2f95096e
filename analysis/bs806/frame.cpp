// The BS 806 frame: run sequence, warnings file, results section, model readers and the
// sustained and thermal element loop with its sectionalised analysis and results writers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bs806.hpp"
#include "codecheck/b31family.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace BS806 {

using namespace STRESS_DATA;
using namespace STRESS_PROCS;
using VIRTUAL_ARRAYS::GETVA;
using VIRTUAL_ARRAYS::PUTVA;

namespace {

constexpr float kBendStep = 0.08726646f;   // 5 degrees
constexpr int kMaxSections = 100000;       // sections of one bend: far above any real bend
constexpr i32 kMaxJoints = 1000;

i32 geti(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}
void putw(int adr, const void* w, int n) { PUTVA(adr, w, n, kSv1File); }

// The scratch warnings file goes with the run, whichever way the run ends.
void close_warnings() {
  if (rt::unit_is_open(kUnitTm1)) TLLIB::TLCLOS(kUnitTm1, 3);
}

// Section kinds of the sectionalised analysis that the job asks for.
bool kind_present(int K) { return K == 1 ? NMSR != 0 : NMHS != 0; }

float moment_tolerance() { return OV.iuno == 1 ? 0.04167f : 0.0005f; }

}  // namespace

void WARN(std::string_view line) {
  if (rt::unit_is_open(kUnitTm1)) rt::write_line(kUnitTm1, line);
}
void WARN_FORMAT(std::string_view fmt, std::initializer_list<rt::Item> items) {
  if (rt::unit_is_open(kUnitTm1)) rt::write_format(kUnitTm1, fmt, items);
}

// ----- Run sequence -------------------------------------------------------------------------

void Bs806Check::IDENTITY() { PROG_INFO::INIT_MODNO(static_cast<int>(THIS_CODE_TYPE())); }

void Bs806Check::RUN() {
  PAR = PARAMS_T{};
  PAR.npage = 1;
  IDENTITY();
  TLLIB::TLINFL(PROGRAM_NAME());
  int ierr = 0;
  OPFILE(1, ierr);
  if (ierr != 0) STOP_RUN(1);
  OPFILE(2, ierr);
  if (!rt::unit_is_open(kUnitTl3)) {
    CONSOLE() << " *** ERROR ***  UNABLE TO OPEN DATA FILE " << TLLIB::JOBNAM.view().substr(0, TLLIB::NL)
              << ".TL3\n";
    STOP_RUN(1);
  }
  int e = 0;
  TLLIB::TLOPEN(kUnitTm1, ".TM1", 11, 0, e);
  if (e != 0) {
    CONSOLE() << " *** ERROR ***  UNABLE TO OPEN DATA FILE " << TLLIB::JOBNAM.view().substr(0, TLLIB::NL)
              << ".TM1\n";
    STOP_RUN(1);
  }
  std::atexit(close_warnings);
  RUN_GUARDED([this] {
    PARAM();
    PAR.i1 = OV.isw == 1 ? 2 : 1;
    PAR.i2 = OV.iswin == 1 ? 1 : 2;
    PAR.iu = PAR.i1 <= PAR.i2;
    if (static_cast<talv::CodeType>(DESIGN_CODES::CODETYP()) != THIS_CODE_TYPE()) REFUSE_JOB(REFUSAL());
    if (!IS_BS7159()) PROG_INFO::INIT_MODULE(DESIGN_CODES::CODE.module_str.view());
    // The counts are checked against the file before they size anything.
    STD_ADCAL();
    const int N = OV.nrhv;
    ALLOC(1);
    SIO.resize(N + 2);
    ANGLES.resize(N + 2);
    PSTRL.resize(N);
    PSTRT.resize(N);
    Q.resize(N);
    KASC.resize(N);
    SYMAX.resize(N);
    BRMAX.resize(N);
    BETA.resize(4, N);
    ADCAL();
    CALCR();
    COMMIT_SECTION();
    OUTRS1();
    if (!IS_BS7159() && OV.ncomb > 0) {
      CALCO();
      OUTRS2();
    }
    OUTWRN();
  });
  STOP_RUN(0);
}

// ----- Results section ----------------------------------------------------------------------

void Bs806Check::ADCAL() {
  STD_ADCAL();
  const int N = OV.nrhv, B = OV.nbran;
  if (OV.iscm < 1 || OV.iscm > OV.ncodet)
    FILE_FAULT("RESULTS FILE CORRUPT: DESIGN-CODE NUMBER OUTSIDE THE DESIGN-CODE DIRECTORY");
  if (N > 100000) FILE_FAULT("RESULTS FILE CORRUPT: LOAD-CASE COUNT OUT OF RANGE");
  CHECK_IN_FILE(AD.st.code_pair(OV.iscm), 2, "THE DESIGN-CODE DIRECTORY");
  const i32 stored = geti(AD.st.section_word(OV.iscm));
  CHECK_IN_FILE(AD.st.free_word(), 2, "THE FREE ADDRESS");
  const i32 P = geti(AD.st.piece_total_word());
  const BRANCH_RECORDS_T records = CHECK_BRANCHES();
  if (P != records.pieces) FILE_FAULT("RESULTS FILE CORRUPT: THE PIECE TOTAL DOES NOT MATCH THE BRANCH DIRECTORY");
  const long long total = sv1::bs806_section(N, B, 0, IS_BS7159()).total_words(B, records.pieces);
  // A second run reuses its own section in place; a stored address that cannot hold the
  // section before the free address is not trusted, and the section goes to the free address.
  const sv1::Bs806Section s = sv1::bs806_section(N, B, PLACE_SECTION(stored, total, records.end), IS_BS7159());
  AD.sec = codecheck::SectionLayout{};
  AD.sec.n = N;
  for (std::size_t k = 0; k < s.leng3.size(); ++k) {
    AD.sec.leng3[k] = s.leng3[k];
    AD.sec.iadr3[k] = s.iadr3[k];
  }
  AD.sec.lngst = s.lngst;
  AD.ipos = AD.sec.iadr3[1] + AD.sec.leng3[1];
}

// ----- Model readers ------------------------------------------------------------------------

void Bs806Check::PLAIN_SECTION() {
  const float D = EL.odp, t = EL.thikp;
  EL.rp = (D - t) * 0.5f;
  EL.area = 6.2831855f * EL.rp * t;
  EL.fi = (t * t + 4 * EL.rp * EL.rp) * EL.area / 8;
  EL.z = QUOT(2 * EL.fi, D);
  EL.z_1 = QUOT(EL.fi, EL.rp);
  EL.pfacl = QUOT((D - 2 * t) * (D - 2 * t), 4 * (D - t) * t);
  EL.pfact = t > 0 ? 0.5f * D / t - 0.5f : 0.0f;
}

namespace {
// The joint count of a mitre (its first user factor), at least one.
i32 mitre_joints() {
  const float nj = EL.sif1.io;
  if (!std::isfinite(nj) || nj > static_cast<float>(kMaxJoints))
    FILE_FAULT("RESULTS FILE CORRUPT: MITRE JOINT COUNT OUT OF RANGE");
  return std::max<i32>(1, static_cast<i32>(std::lround(nj)));
}
// Mitre geometry from the radius RM of the pipe: equivalent radius, spacing, loaded lengths.
void mitre_geometry(float RM) {
  MITRE_DATA_T& m = EL.m;
  const float tau = std::tan(m.psi);
  m.r = tau != 0 ? 0.5f * RM * (1 / tau + 1) : 0.0f;
  m.s = (EL.r - m.r) * tau;
  m.wide = m.s > 0 || m.njoint == 1;
  if (m.wide) {
    m.d = m.psi * m.r + m.s;
    const float sh = std::sin(m.psi / 2);
    m.a = QUOT(2 * m.r * m.r * sh * sh + m.psi * m.r * m.s + 0.5f * m.s * m.s, m.d);
    m.b = QUOT(m.r * m.r * (std::sin(m.psi) - m.psi), m.d);
  }
}
}  // namespace

void Bs806Check::READEL() {
  STD_READEL();   // the element head, bend angle and bend vectors
  EL.m = MITRE_DATA_T{};
  switch (PIECE_KIND()) {
    case PieceKind::Straight:
    case PieceKind::Bend:
    case PieceKind::Mitre: PLAIN_SECTION(); break;
    case PieceKind::Special:
    case PieceKind::Rigid: EL.rp = EL.area = EL.fi = EL.z = 0; return;
    default: return;
  }
  if (PIECE_KIND() == PieceKind::Straight) EL.phi = 0;
  const float rp2 = EL.rp * EL.rp;
  if (PIECE_KIND() == PieceKind::Bend) EL.hp = QUOT(EL.r * EL.thikp, rp2);
  if (PIECE_KIND() == PieceKind::Mitre) {
    MITRE_DATA_T& m = EL.m;
    m.njoint = mitre_joints();
    m.psi = 0.5f * EL.phi / static_cast<float>(m.njoint);
    EL.pfact *= 1 + 0.6427f * std::sqrt(QUOT(EL.rp, EL.thikp)) * std::tan(m.psi);
    mitre_geometry(EL.rp);
    EL.hp = QUOT((m.wide ? m.r : EL.r) * EL.thikp, rp2);
  }
}

void Bs806Check::TOPOL(int IEND, bool QUIET) {
  F_MAIN = 1;
  const int t = BRAN.itno[static_cast<std::size_t>(IEND - 1)];
  const sv1::Label& lab = IEND == 1 ? BRAN.jnt1 : BRAN.jnt2;
  i32& mark = EL.k[static_cast<std::size_t>(IEND - 1)];
  if (t == 0) {
    if (TALV_TYPES::TP_MARK(mark)) {
      mark = 1;
      if (!QUIET)
        WARN_FORMAT("(' 1WARNING - TEE PIECE MARKER DEFAULTS AT ',A8,' BRANCH ',I4,' - S.I.F. SET TO 1.0 ')",
                    {lab, EL.is});
    }
    return;
  }
  if (t < -OV.ntees || t > OV.ntees) FILE_FAULT("RESULTS FILE CORRUPT: TEE NUMBER OUT OF RANGE");
  const sv1::TeeRecord rec = TEE_RECORD(std::abs(t));
  OD_M = rec.od_m;
  THIC_M = rec.thik_m;
  OD_B = rec.od_b;
  THIC_B = rec.thik_b;
  if (t < 0) {
    A_1 = rec.dc_m;
    A_2 = rec.dc_b;
    F_MAIN = 2;
  } else {
    A_1 = rec.dc_b;
    A_2 = rec.dc_m;
    F_MAIN = 3;
  }
  if (mark == 1) {
    mark = 21;
    if (!QUIET)
      WARN_FORMAT("(' 1WARNING - END ',A8,' OF BRANCH',I5,' HAS BEEN DEFAULTED TO THAT OF AN UNREINFORCED "
                  "FABRICATED TEE')",
                  {lab, EL.is});
  }
}

void Bs806Check::BNANG(float& ALPHA, bool /*AXES*/) {
  float theta = 0;
  Vec3 gth{}, del{}, ath{};
  float bleng = 0;
  STD_BNANG(bleng, del, ALPHA, EL.phi / 2, theta, gth, TR, ath);
  const MITRE_DATA_T& m = EL.m;
  if (PIECE_KIND() == PieceKind::Mitre && m.wide) {
    // A widely spaced mitre: sections on its joints, loaded arc centroid joint by joint.
    const int nj = m.njoint, nm = m.nmit;
    const float f = (nm > 0 && nm <= nj) ? 1 / std::cos(m.psi) : 1.0f;
    const float ct = std::cos(theta), st = std::sin(theta), r = EL.r, phio2 = EL.phi / 2;
    const float th1 = nm == 1 ? -phio2 : nm == nj + 1 ? phio2 : (2.0f * nm - nj - 2) * m.psi;
    const float cmt = std::cos(th1), smt = std::sin(th1), br = m.b + r;
    for (std::size_t i = 0; i < 3; ++i) {
      gth[i] = (ct * EL.ui1[i] + st * EL.ui2[i]) * r * f;
      del[i] = gth[i] - static_cast<float>(EL.g1[i]);
      float gb = B_GBAR[i];
      if (nm == 1) gb = (br * cmt - smt * m.a) * EL.ui1[i] + (smt * br + cmt * m.a) * EL.ui2[i];
      else if (nm == nj + 1 && nj > 0)
        gb = (B_GBAR[i] * (2.0f * nj - 1) + (br * cmt + smt * m.a) * EL.ui1[i] + (smt * br - cmt * m.a) * EL.ui2[i]) /
             (2.0f * nj);
      else if (nm > 1) gb = (B_GBAR[i] * (2.0f * nm - 3) + 2 * br * (cmt * EL.ui1[i] + smt * EL.ui2[i])) / (2.0f * nm - 1);
      B_GBAR[i] = gb;
      ath[i] = gth[i] - gb;
    }
  }
  B_GTH = gth;
  B_DEL = del;
  B_ARM = ath;
  B_LENG = bleng;
}

void Bs806Check::BENFOR(const Load6& FOR1, float ALPHA, int ICASE, Load6& F) {
  const LOADCASE_DATA_T& l = LCD(ICASE);
  STRESS_PROCS::BENFOR(FOR1, F, ALPHA, B_DEL, EL.sw, l.swf, ICASE, B_LENG, B_ARM);
}

// ----- Stresses -----------------------------------------------------------------------------

void Bs806Check::TRAN(int MARK, const Vec3& D1, const Vec3& D2) {
  // A point at a tee takes the tee's plane, like a tee marker.
  STRESS_PROCS::TRAN(F_MAIN > 1 ? 19 : MARK, 2, D1, D2, TR);
}

void Bs806Check::MOMT() {
  ST.sigt = ST.sigb = ST.sigp = ST.sigbt = ST.sigbnd = ST.siglo = ST.sigtr = ST.sigc = ST.ratio = 0;
  TRNMOM(TR, MOMENTS(F_SAVE), ST.bmin, ST.bmou, ST.tm);
}

void Bs806Check::STRSS(int IEND, int ROLE, float& PL, float& PT, float ALLOW, float P, float QQ) {
  const float Z = EL.z;
  ST.sigt = QUOT(0.5f * ST.tm, Z);
  // The tee formula belongs to straight pieces, whose end factors come from the tee.
  const bool tee = TALV_TYPES::TP_MARK(EL.k[static_cast<std::size_t>(IEND - 1)]) && !IS_BEND();
  if (tee) {
    float bi = ST.betai, bo = ST.betao, f = EL.fi;
    ST.sigp = 0;
    if (ROLE == 1) {
      PL = PT = 0;
      f = FI_1;
      bi = bo = 1;
    } else {
      ST.sigp = P * PFAC;
    }
    ST.sigbnd = f * std::sqrt(ST.bmin * bi * ST.bmin * bi + ST.bmou * bo * ST.bmou * bo);
    ST.sigc = QQ * std::sqrt((ST.sigbnd + ST.sigp) * (ST.sigbnd + ST.sigp) + 4 * ST.sigt * ST.sigt);
    ST.ratio = QUOT(ST.sigc, ALLOW);
    ST.sigb = ST.sigbt = ST.siglo = ST.sigtr = 0;
    return;
  }
  const float Zb = IS_BEND() ? EL.z_1 : Z;
  const float a = ST.bmin * ST.betai, b = ST.bmou * ST.betao;
  ST.sigb = QUOT(std::sqrt(a * a + b * b), Zb);
  ST.sigbnd = 0;
  const float c = ST.betati * ST.bmin, d = ST.bmou * ST.betato;
  ST.sigbt = IS_BEND() ? QUOT(std::sqrt(c * c + d * d), Zb) : 0.0f;
  ST.sigp = PT;
  ST.siglo = ST.sigb + PL;
  ST.sigtr = PT + ST.sigbt;
  const float S = std::max(ST.siglo, ST.sigtr);
  ST.sigc = std::sqrt(S * S + 4 * ST.sigt * ST.sigt);
  ST.ratio = QUOT(ST.sigc, ALLOW);
}

int Bs806Check::FORCE_CASE(int I, int IEND) const {
  const bool tee = TALV_TYPES::TP_MARK(EL.k[static_cast<std::size_t>(IEND - 1)]);
  return (KASC(I) == 1 && tee && VALID_CASE(NIDWSJ)) ? NIDWSJ : I;
}

void Bs806Check::INSER(float PL, BS806_STRESS_T& R) const {
  R = {ST.bmin, ST.bmou, ST.tm, ST.sigt, PL, ST.sigb, ST.sigp, ST.sigbt, ST.sigbnd, ST.sigc, ST.siglo, ST.sigtr,
       ST.ratio};
}

void Bs806Check::CALCR() {
  PAR.npage = 1;
  STD_TITLES(1);   // page header, banner and Poisson's ratio
  const int N = OV.nrhv;
  GETVA(AD.st.iadr1[sv1::kCaseNames], NAME71.data(), 2 * N, kSv1File);
  WWDIR();
  READCS();
  SYMAX.fill(BS806_SYSMAX_T{});
  MAXSECT = {};
  for (int ib = 1; ib <= OV.nbran; ++ib) {
    BRMAX.fill(BS806_BRANCHMAX_T{});
    SECSTRES = {};
    EL = PIPE_ELEMENT_T{};
    EL.is = ib;
    READBR(ib);
    for (int ip = 1; ip <= BRAN.numpp; ++ip) {
      EL.inp = ip;
      PSTRL.fill(0);
      PSTRT.fill(0);
      ANGLES.fill(0);
      SIO.fill(BS806_STRESS_T{});
      READFR();
      READEL();
      const std::array<i32, sv1::kBs806HeadWords> head = {EL.ipp, EL.ippty};
      putw(AD.ipos, head.data(), sv1::kBs806HeadWords);
      switch (PIECE_KIND()) {
        case PieceKind::Bend:
        case PieceKind::Mitre:
          BEND();
          if (SECT) BENDS();
          break;
        case PieceKind::Straight:
        case PieceKind::Special:
        case PieceKind::Rigid:
          STRT();
          if (SECT) STRTS();
          break;
        default: break;
      }
      AD.ipos += AD.sec.lngst;
      SESMAX(ib);
    }
    PTBMX();
    SYSMAX();
  }
  PTSMX();
}

void Bs806Check::STRT() {
  const int N = OV.nrhv;
  for (int e = 1; e <= 2; ++e) {
    const int kind = e == 1 ? 1 : 3;
    F_MAIN = 1;
    ST.betai = ST.betao = 0;
    A_1 = EL.a;
    A_2 = EL.at;
    if ((e == 1 && EL.inp == 1) || (e == 2 && EL.inp == BRAN.numpp)) TOPOL(e, false);
    SIFPP(e, true, F_MAIN, nullptr);
    TRAN(EL.k[static_cast<std::size_t>(e - 1)], A_1, A_2);
    for (int i = 1; i <= N; ++i) {
      const int K = FORCE_CASE(i, e);
      F_SAVE = END_LOADS(K, e);
      MOMT();
      if (!IS_STIFF()) {
        PSTRL(i) = LCD(i).p * EL.pfacl;
        PSTRT(i) = LCD(i).p * EL.pfact;
        STRSS(e, KASC(i), PSTRL(i), PSTRT(i), LCD(K).astrs, LCD(i).p, Q(i));
      }
      INSER(PSTRL(i), SIO(i));
    }
    PUTBT(kind);
    BRSMAX(kind);
  }
}

namespace {
// The section angles of a bend (every 5 degrees and its full angle) or of a mitre (its joints):
// BODY(alpha) at each, with EL.m.nmit the current joint.
template <class F>
void each_section(F&& BODY) {
  const bool mitre = PIECE_KIND() == PieceKind::Mitre;
  float step = mitre ? EL.m.psi : kBendStep;
  EL.m.nmit = 0;
  float alpha = 0;
  for (int n = 0; n < kMaxSections; ++n) {
    BODY(alpha);
    if (!(alpha < EL.phi) || !(step > 0)) break;
    if (mitre && EL.m.nmit == 1) step = 2 * EL.m.psi;
    EL.m.nmit = std::min(EL.m.nmit + 1, EL.m.njoint + 1);
    alpha = std::min(alpha + step, EL.phi);
  }
}
}  // namespace

void Bs806Check::BEND() {
  const int N = OV.nrhv;
  F_MAIN = 1;
  SIFPP(1, true, 0, nullptr);
  TRAN(0, EL.a, EL.at);
  for (int i = 1; i <= N; ++i) {
    BEND_CASE_FACTORS(i);
    each_section([&](float alpha) {
      float a = alpha;
      BNANG(a, true);
      BENFOR(END_LOADS(i, 1), a, i, F_SAVE);
      MOMT();
      PSTRL(i) = LCD(i).p * EL.pfacl;
      PSTRT(i) = LCD(i).p * EL.pfact;
      STRSS(1, KASC(i), PSTRL(i), PSTRT(i), LCD(i).astrs, LCD(i).p, Q(i));
      if (ST.ratio - SIO(i).ratio >= 0) {
        INSER(PSTRL(i), SIO(i));
        ANGLES(i) = PIECE_KIND() == PieceKind::Mitre ? static_cast<float>(EL.m.nmit) : alpha;
      }
    });
  }
  PUTBT(2);
  BRSMAX(2);
}

// ----- Sectionalised analysis ---------------------------------------------------------------

float NMAX(float A, float B) {
  const float g = std::max(std::fabs(A), std::fabs(B)), s = std::min(std::fabs(A), std::fabs(B));
  return A * B >= 0 ? g : g + 0.5f * s;
}

void MAXPT(float V, const std::array<float, 3>& P, EXTREME_T& X, float E) {
  auto raise = [&](std::array<float, 3>& held) {
    for (std::size_t k = 0; k < 3; ++k) held[k] = std::max(held[k], P[k]);
  };
  if (V > X.hi) {
    X.hi = V;
    X.phi = P;
    return;
  }
  if (std::fabs(V - X.hi) <= E) raise(X.phi);
  if (V >= X.lo) {
    if (std::fabs(V - X.lo) <= E) raise(X.plo);
  } else {
    X.lo = V;
    X.plo = P;
  }
}

namespace {
std::array<float, 6> g_ext{};   // the extremes of the last group stress
BS806_STRESS_T g_secrow{};            // the sectionalised result of the current point
}  // namespace

void Bs806Check::STRSB(int K, int POSITION, float ALPHA, float& PL) {
  ST.bmin = ST.bmou = 0;
  std::array<EXTREME_T, 3> x{};   // tm, bmin, bmou
  bool first = true;
  float qq = 1, allow = 0;
  const float tol = moment_tolerance();
  for (int i = 1; i <= OV.nrhv; ++i) {
    if (KASC(i) != K + 1) continue;
    if (POSITION == 2) BENFOR(END_LOADS(i, 1), ALPHA, i, F_SAVE);
    else F_SAVE = END_LOADS(i, POSITION == 1 ? 1 : 2);
    MOMT();
    const std::array<float, 3> v = {ST.tm, ST.bmin, ST.bmou};
    const std::array<float, 3> p = {PSTRL(i), PSTRT(i), LCD(i).p};
    if (first) {
      qq = Q(i);
      allow = LCD(i).astrs;
      for (std::size_t c = 0; c < 3; ++c) x[c] = {v[c], v[c], p, p};
      first = false;
    } else {
      for (std::size_t c = 0; c < 3; ++c) MAXPT(v[c], p, x[c], tol);
    }
  }
  MOMT();
  ST.bmin = ST.bmou = ST.tm = 0;
  PL = 0;
  g_ext = {};
  if (first) return;   // no case of this kind: the group has no result
  std::array<float, 3> comp{};
  for (std::size_t c = 0; c < 3; ++c) comp[c] = K == 2 ? NMAX(x[c].hi, x[c].lo) : x[c].hi - x[c].lo;
  ST.tm = comp[0];
  ST.bmin = comp[1];
  ST.bmou = comp[2];
  std::array<float, 3> pm{};
  for (std::size_t k = 0; k < 3; ++k) {
    pm[k] = -std::numeric_limits<float>::max();
    for (const EXTREME_T& e : x) pm[k] = std::max({pm[k], e.phi[k], e.plo[k]});
  }
  PL = pm[0];
  float pt = pm[1];
  g_ext = {x[1].hi, x[2].hi, x[0].hi, x[1].lo, x[2].lo, x[0].lo};
  if (IS_STIFF() || PIECE_KIND() == PieceKind::Reducer) {
    ST.sigb = ST.sigt = ST.sigc = 0;
    return;
  }
  STRSS(POSITION == 3 ? 2 : 1, 4, PL, pt, allow, pm[2], qq);
}

namespace {
void magnitudes() {
  ST.bmin = std::fabs(ST.bmin);
  ST.bmou = std::fabs(ST.bmou);
  ST.tm = std::fabs(ST.tm);
}
}  // namespace

void Bs806Check::STRTS() {
  for (int k = 1; k <= 2; ++k) {
    if (!kind_present(k)) continue;
    for (int e = 1; e <= 2; ++e) {
      const int pos = e == 1 ? 1 : 3;
      F_MAIN = 1;
      A_1 = EL.a;
      A_2 = EL.at;
      if ((e == 1 && EL.inp == 1) || (e == 2 && EL.inp == BRAN.numpp)) TOPOL(e, true);
      SIFPP(e, false, F_MAIN, nullptr);
      TRAN(EL.k[static_cast<std::size_t>(e - 1)], A_1, A_2);
      float pl = 0;
      STRSB(k, pos, 0, pl);
      magnitudes();
      INSER(pl, g_secrow);
      PUTSEC(k, pos, 0);
      SECMAX(k, e == 1 ? EL.ipp - 1 : EL.ipp, pos, 0, g_ext);
    }
  }
}

void Bs806Check::BENDS() {
  for (int k = 1; k <= 2; ++k) {
    if (!kind_present(k)) continue;
    g_secrow = BS806_STRESS_T{};
    float best = 0;
    F_MAIN = 1;
    SIFPP(1, false, 0, nullptr);
    TRAN(0, EL.a, EL.at);
    each_section([&](float alpha) {
      float a = alpha;
      BNANG(a, true);
      float pl = 0;
      STRSB(k, 2, a, pl);
      SECMAX(k, EL.ipp, 2, alpha, g_ext);
      if (ST.sigc > g_secrow.sigc) {
        best = PIECE_KIND() == PieceKind::Mitre ? static_cast<float>(EL.m.nmit) : alpha;
        magnitudes();
        INSER(pl, g_secrow);
      }
    });
    PUTSEC(k, 2, best);
  }
}

void Bs806Check::SECMAX(int K, int IP, int POSITION, float ANG, const std::array<float, 6>& EXT) {
  BS806_SECT_STRESS_T& s = SECSTRES[static_cast<std::size_t>(K - 1)];
  if (s.sigc - ST.sigc <= 0)
    s = {IP, EL.ippty, POSITION, ANG, EXT, std::fabs(ST.bmin), std::fabs(ST.bmou), std::fabs(ST.tm), ST.sigc};
}

void Bs806Check::SESMAX(int IB) {
  for (std::size_t k = 0; k < 2; ++k)
    if (MAXSECT[k].sigc - SECSTRES[k].sigc <= 0) MAXSECT[k] = {SECSTRES[k].sigc, IB, SECSTRES[k].ip};
}

// ----- Results writers ----------------------------------------------------------------------

void Bs806Check::PUTBT(int KIND) {
  const int N = OV.nrhv, base = AD.ipos;
  const codecheck::SectionLayout& s = AD.sec;
  const bool far = KIND == 3;
  for (int i = 1; i <= N; ++i) {
    const BS806_STRESS_T& r = SIO(i);
    const std::array<float, 3> m = {r.bmin, r.bmou, r.tm};
    const std::array<float, 8> st = {r.sigt, r.pstrl, r.sigb, r.sigp, r.sigbt, r.sigbnd, r.sigc, r.siglo};
    REFUSE_NOT_FINITE_RESULTS(m.data(), m.size(), i);
    REFUSE_NOT_FINITE_RESULTS(st.data(), st.size(), i);
    REFUSE_NOT_FINITE_RESULTS(&r.ratio, 1, i);
    putw(base + sv1::bs806_moments(s, i, far), m.data(), 3);
    putw(base + sv1::bs806_stresses(s, i, far), st.data(), 8);
    if (KIND == 2) {  // a bend's angle in the far end's first words
      putw(base + sv1::bs806_moments(s, i, true), &ANGLES(i), 1);
      putw(base + sv1::bs806_stresses(s, i, true), &ANGLES(i), 1);
    }
    putw(base + sv1::bs806_ratio(s, i, far), &r.ratio, 1);
  }
  PUT_SIF_GROUP(KIND);
}

void Bs806Check::PUT_SIF_GROUP(int KIND) {
  const int N = OV.nrhv;
  const int ai = AD.ipos + sv1::bs806_sif_group(AD.sec, KIND == 3);
  putw(ai, &EL.ipop, 1);
  if (KIND == 2) {
    const std::array<float, 4> f = {ST.betai, ST.betao, ST.betati, ST.betato};
    putw(ai + sv1::kBs806SifFactorsWord, f.data(), 4);
  } else {
    const std::array<float, 3> f = {ST.betai, ST.betao, ST.tpm};
    putw(ai + sv1::kBs806SifFactorsWord, f.data(), 3);
    if (N > 0) putw(ai + sv1::kBs806SifCasesWord, Q.data(), N);
  }
}

void Bs806Check::BRSMAX(int KIND) {
  const int ipt = KIND == 1 ? EL.ipp - 1 : EL.ipp;
  for (int i = 1; i <= OV.nrhv; ++i)
    if (SIO(i).ratio - BRMAX(i).ratio > 0) BRMAX(i) = {SIO(i).sigc, SIO(i).ratio, ipt, KIND, EL.ippty, ANGLES(i)};
}

void Bs806Check::PUTSEC(int K, int KIND, float ANG) {
  const int N = OV.nrhv, slot = N + K, base = AD.ipos;
  const codecheck::SectionLayout& s = AD.sec;
  const BS806_STRESS_T& r = g_secrow;
  const bool far = KIND == 3;
  const std::array<float, 3> m = {r.bmin, r.bmou, r.tm};
  const std::array<float, 8> st = {r.sigt, r.pstrl, r.sigb, r.sigp, r.sigbt, r.sigbnd, r.sigc, r.siglo};
  REFUSE_NOT_FINITE_RESULTS(m.data(), m.size(), slot);
  REFUSE_NOT_FINITE_RESULTS(st.data(), st.size(), slot);
  putw(base + sv1::bs806_moments(s, slot, far), m.data(), 3);
  putw(base + sv1::bs806_stresses(s, slot, far), st.data(), 8);
  if (KIND == 2) {  // a bend's angle in the far end's first words
    putw(base + sv1::bs806_moments(s, slot, true), &ANG, 1);
    putw(base + sv1::bs806_stresses(s, slot, true), &ANG, 1);
  }
}

void Bs806Check::PTBMX() {
  const int N = static_cast<int>(BRMAX.size());
  for (int i = 1; i <= N; ++i) {
    const BS806_BRANCHMAX_T& b = BRMAX(i);
    std::array<i32, sv1::kBs806BranchMaxWords> w{sv1::real_word(b.stress), sv1::real_word(b.angle), b.ipt, b.isp,
                                                 b.ippty};
    putw(BRAN.iadst + sv1::kBs806BranchMaxWords * (i - 1), w.data(), sv1::kBs806BranchMaxWords);
  }
  // The sectionalised maxima follow the maxima of the load cases in the sustained section.
  const int after = sv1::kBs806BranchMaxWords * N;
  if (N == OV.nrhv && AD.sec.leng3[2] == after + sv1::kBs806SectionMaxWords)
    putw(BRAN.iadst + after, SECSTRES.data(), sv1::kBs806SectionMaxWords);
}

void Bs806Check::PTSMX() {
  for (int i = 1; i <= static_cast<int>(SYMAX.size()); ++i) {
    const BS806_SYSMAX_T& s = SYMAX(i);
    std::array<i32, sv1::kBs806SystemMaxWords> w{sv1::real_word(s.stress), sv1::real_word(s.angle), s.is, s.ipt, s.isp,
                                                 s.ippty};
    putw(sv1::bs806_system_max(AD.sec, i), w.data(), sv1::kBs806SystemMaxWords);
  }
}

void Bs806Check::SYSMAX() {
  for (int i = 1; i <= static_cast<int>(SYMAX.size()); ++i) {
    const BS806_BRANCHMAX_T& b = BRMAX(i);
    if (b.ratio - SYMAX(i).ratio > 0) SYMAX(i) = {b.stress, b.angle, EL.is, b.ipt, b.isp, b.ippty, b.ratio};
  }
}

}  // namespace BS806
