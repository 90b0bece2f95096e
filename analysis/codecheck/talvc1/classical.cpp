// The classical stress check: main program, files, results section, element loop and stresses.
#include "classical.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace TALVC1 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;
using VIRTUAL_ARRAYS::GETVA;
using VIRTUAL_ARRAYS::PUTVA;

namespace {

constexpr float kBendStep = 0.087266f;    // 5 degrees
constexpr float kStationTol = 1.0e-4f;    // a station this close to the bend end is the end
constexpr int kMaxStations = 100000;

i32 geti(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}

// Design-code types whose own check keeps its results section in word 1 of their pair (the B31
// family, EN 13480, BS 806, BS 7159, the ASME III checks): a classical section placed there would
// take that check's results from every later reader.
bool has_own_check(talv::CodeType t) {
  using talv::CodeType;
  switch (t) {
    case CodeType::BS806_1967:
    case CodeType::BS3351:
    case CodeType::AsmeIII:
    case CodeType::B31_1:
    case CodeType::B31_3:
    case CodeType::B31_4:
    case CodeType::BS806:
    case CodeType::EN13480:
    case CodeType::BS7159: return true;
    default: return false;
  }
}

}  // namespace

int THIS_CODE_TYPE() { return kCodeType; }

void OPFIL1(int& IERR) {
  // The frame's channel opening, reporting the failure in this program's own words.
  std::ostringstream quiet;
  std::ostream* before = TLLIB::CONSOLE_OUT;
  TLLIB::CONSOLE_OUT = &quiet;
  int e = 0;
  OPFILE(1, e);
  TLLIB::CONSOLE_OUT = before;
  if (e != 0) {
    CONSOLE() << " *** ERROR ***  UNABLE TO OPEN VARRAY FILE " << TLLIB::JOBNAM.view().substr(0, TLLIB::NL) << ".SV1\n";
    // The frame's line after its own: the file and the system's reason ("Permission denied").
    const std::string said = quiet.str();
    if (const std::size_t first = said.find('\n'); first != std::string::npos) CONSOLE() << said.substr(first + 1);
    ++IERR;
    return;
  }
  OPFILE(2, IERR);   // a listing that cannot be opened ends the run, named with its reason
}

void CLFIL1() {
  // The results file and the listing closed as one, inside the run's guard: a full disk or a
  // failing close ends the run with its message, neither file changed.
  CLOSE_FILES();
}

[[noreturn]] void MAIN_PROGRAM() {
  PAR = PARAMS_T{};
  PAR.npage = 1;
  PROG_INFO::INIT_MODNO(kCodeType);
  TLLIB::TLINFL("TALVC1");
  int ierr = 0;
  OPFIL1(ierr);
  if (ierr != 0) STOP_RUN(1);
  RUN_GUARDED([] {
    PARAM();
    PROG_INFO::INIT_MODULE(DESIGN_CODES::CODE.module_str.view());
    if (has_own_check(CODE_TYPE())) FOREIGN_CODE();
    ADCAL1();
    CALC();
    COMMIT_SECTION();
    OUTRES();
    CLFIL1();
  });
  STOP_RUN(0);
}

codecheck::SectionLayout CLASSICAL_LAYOUT(int N, int B, int START, int ISCM) {
  codecheck::SectionLayout s = codecheck::section_layout(N, false, B, START);
  if (ISCM == 7 || ISCM == 13 || ISCM == 14) {
    s.leng3[7] = 4 * N + 2;
    s.iadr3[8] = s.iadr3[7] + s.leng3[7];
    s.lngst = s.iadr3[7] + s.leng3[7];
  }
  return s;
}

void ADCAL1() {
  STD_ADCAL();
  const int N = OV.nrhv, B = OV.nbran;
  if (OV.iscm < 1 || OV.iscm > OV.ncodet)
    FILE_FAULT("RESULTS FILE CORRUPT: DESIGN-CODE NUMBER OUTSIDE THE DESIGN-CODE DIRECTORY");
  CHECK_IN_FILE(AD.st.code_pair(OV.iscm), 2, "THE DESIGN-CODE DIRECTORY");
  const i32 stored = geti(AD.st.section_word(OV.iscm));
  CHECK_IN_FILE(AD.st.free_word(), 2, "THE FREE ADDRESS");
  const i32 P = geti(AD.st.piece_total_word());
  const BRANCH_RECORDS_T records = CHECK_BRANCHES();
  if (P != records.pieces) FILE_FAULT("RESULTS FILE CORRUPT: THE PIECE TOTAL DOES NOT MATCH THE BRANCH DIRECTORY");
  // A second run reuses its own section in place; a stored address that no longer holds a
  // section of this size before the free address is not trusted, and the section goes to the
  // free address as on a first run.
  const long long total = CLASSICAL_LAYOUT(N, B, 0, OV.iscm).total_words(B, records.pieces);
  AD.sec = CLASSICAL_LAYOUT(N, B, PLACE_SECTION(stored, total, records.end), OV.iscm);
  AD.ipos = AD.sec.iadr3[1] + AD.sec.leng3[1];
}

void ADARS1() { ALLOC(OV.nrhv); }

void CALC() {
  ADARS1();
  WWDIR();
  SMAX.fill(SYSMAX_T{});
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    CLEAR_BRANCH_MAX();
    READBR(b);
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      ZERO_STRESS_RECORDS();
      READFR();
      READEL();
      const std::array<i32, 2> head = {EL.ipp, EL.ippty};
      PUTVA(AD.ipos, head.data(), 2, kSv1File);
      if (talv::is_bend(PIECE_KIND())) BEND4();
      else STRT();
      AD.ipos += AD.sec.lngst;
    }
    PTBMX();
    EL.is = b;
    SYSMAX();
  }
  PTSMX();
}

void CLASSICAL_SECTION(PIPE_ELEMENT_T& E) {
  const float D = E.odp, t = E.thikp;
  const float den = 4 * t * (D - t);
  E.pfacl = den > 0 ? (D - 2 * t) * (D - 2 * t) / den : 0.0f;
  E.rp = (D - t) / 2;
  E.area = 6.283185f * t * E.rp;
  E.fi = (4 * E.rp * E.rp + t * t) * E.area / 8;
  E.z = D > 0 ? 2 * E.fi / D : 0.0f;
}

void READEL() {
  STD_READEL();   // the element head and the neighbours
  EL.m = MITRE_DATA_T{};
  if (talv::is_stiff(PIECE_KIND())) {
    EL.fi = EL.area = EL.z = EL.rp = 0;
    return;
  }
  const float t = EL.thikp, R = EL.r;
  CLASSICAL_SECTION(EL);
  const float c = std::clamp(DOT(EL.a, EL.at), -1.0f, 1.0f);
  EL.phi = std::acos(c);
  const float rp2 = EL.rp * EL.rp;
  EL.hp = rp2 > 0 ? R * t / rp2 : 0.0f;
  if (PIECE_KIND() == talv::PieceKind::Mitre) {
    MITRE_DATA_T& m = EL.m;
    // The joint count is stored as the first factor; a mitre has at least one joint.
    const float nj = EL.sif1.io;
    m.njoint = std::isfinite(nj) && nj >= 1 && nj < 1.0e6f ? static_cast<i32>(nj) : 1;
    const float psi = EL.phi / (2.0f * static_cast<float>(m.njoint));
    m.psi = psi;
    m.r = psi > 0 ? (1 / std::tan(psi) + 1) * EL.rp / 2 : 0.0f;
    m.s = (R - m.r) * std::tan(psi);
    m.wide = m.s > 0 || m.njoint == 1;
    if (m.wide) {
      m.d = psi * m.r + m.s;
      if (m.d != 0) {
        const float sh = std::sin(psi / 2);
        m.a = (0.5f * m.s * m.s + psi * m.r * m.s + 2 * m.r * m.r * sh * sh) / m.d;
        m.b = m.r * m.r * (std::sin(psi) - psi) / m.d;
      }
      EL.hp = rp2 > 0 ? m.r * t / rp2 : 0.0f;
    }
  }
  if (talv::is_bend(PIECE_KIND())) {
    const float h = std::sqrt((c + 1) / 2);
    const float g = h > 0 ? std::sqrt(1 - c * c) / (2 * h) : 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
      EL.ui1[i] = g > 0 ? (EL.a[i] - EL.at[i]) / (2 * g) : 0.0f;
      EL.ui2[i] = h > 0 ? (EL.at[i] + EL.a[i]) / (2 * h) : 0.0f;
      EL.g1[i] = static_cast<double>((EL.ui1[i] * h - EL.ui2[i] * g) * R);
    }
  }
}

// ----- Stresses ------------------------------------------------------------------------------

void SIFPP(int ISP) {
  switch (ISP) {
    case 1: BETAO = EL.sif1.io; break;
    case 2:
    case 6:
      BETAO = EL.sif1.io;
      if (EL.k[0] != 11) BETAO = EL.hp > 0 ? 0.9f / std::pow(EL.hp, 2.0f / 3.0f) : 1.0f;
      break;
    case 3: BETAO = EL.sif2.io; break;
    default: break;
  }
  if (!(BETAO >= 1.0f)) BETAO = 1.0f;
}

void MOMT1() {
  const Vec3 M = {FORCE[3], FORCE[4], FORCE[5]};
  MOMENT_T& m = MOM[1];
  m.mt = DOT(M, TR[0]);
  const float d = DOT(M, M) - m.mt * m.mt;
  m.mi = d > 0 ? std::sqrt(d) : 0.0f;
}

float CLASSICAL_TOTAL(int ISCM, float& SB, float ST, float SA, float SP) {
  switch (ISCM) {
    case 9: return std::sqrt(SB * SB + 4 * ST * ST);
    case 4: {
      // Of the two extreme fibres (longitudinal stress Sa + Sb and Sa - Sb), the one whose stress
      // differs more from the pressure stress gives the larger maximum shear; where that is the
      // Sa - Sb fibre, Sb is kept with its sign reversed.
      const float outer = SA + SB - SP, inner = SA - SB - SP;
      if (std::fabs(inner) > std::fabs(outer)) SB = -SB;
      return std::sqrt(4 * ST * ST + (SA + SB - SP) * (SA + SB - SP));
    }
    default: return std::sqrt(SB * SB + 4 * ST * ST) + SA + SP;
  }
}

void STRSS(int L) {
  MOM[1] = MOMENT_T{};
  MOMT1();
  STR[1] = STRESS_T{};
  if (PIECE_KIND() == talv::PieceKind::Straight || talv::is_bend(PIECE_KIND())) {
    STR[1].sp = LCD(L).p * EL.pfacl;
    STRSS1(L);
  }
}

void STRSS1(int L) {
  STRESS_T& s = STR[1];
  MOMENT_T& m = MOM[1];
  s.sb = QUOT(std::fabs(m.mi) * BETAO, EL.z);
  s.st = QUOT(0.5f * m.mt, EL.z);
  m.fd = DOT({FORCE[0], FORCE[1], FORCE[2]}, TR[0]);
  s.sa = std::fabs(QUOT(m.fd, EL.area));
  s.sc = CLASSICAL_TOTAL(OV.iscm, s.sb, s.st, s.sa, s.sp);
  NEED_ALLOWABLE(LCD(L).astrs, L, nullptr);
  s.ratio = QUOT(s.sc, LCD(L).astrs);
}

void INSER(STRESS_T& STRR, MOMENT_T& MOMR) {
  MOMR.mi = MOM[1].mi;
  MOMR.mt = MOM[1].mt;
  const STRESS_T& s = STR[1];
  STRR.sb = s.sb;
  STRR.st = s.st;
  STRR.sa = s.sa;
  STRR.sp = s.sp;
  STRR.sc = s.sc;
  STRR.ratio = s.ratio;
}

void STRT() {
  // Both ends use the tangent at end 1 as the pipe axis.
  for (int end = 1; end <= 2; ++end) {
    const int isp = end == 1 ? 1 : 3;
    SIFPP(isp);
    TR = {};
    TR[0] = EL.a;
    for (int L = 1; L <= OV.nrhv; ++L) {
      FORCE = END_LOADS(L, end);
      STRSS(L);
      INSER(SREC(1, L), MREC(1, L));
    }
    STD_PUTBT(isp);
    BRSMAX(isp);
  }
}

void BEND4() {
  const bool mitre = PIECE_KIND() == talv::PieceKind::Mitre;
  const int nj = std::max(EL.m.njoint, 1);
  const float psi = EL.m.psi;
  const float first_step = mitre ? psi : kBendStep;
  SIFPP(2);
  PHI2 = EL.phi / 2;
  for (int L = 1; L <= OV.nrhv; ++L) {
    int nmit = 0;
    STR[1] = STRESS_T{};
    ALPHA = 0;
    float step = first_step;
    const Load6 end1 = END_LOADS(L, 1);
    for (int guard = 0; guard < kMaxStations; ++guard) {
      EL.m.nmit = nmit;
      STD_BNANG(BLENG, DEL, ALPHA, PHI2, THETA, GTH, TR, ATH);
      BENFOR(end1, FORCE, ALPHA, DEL, EL.sw, LCD(L).swf, L, BLENG, ATH);
      STRSS(L);
      if (STR[1].ratio >= SREC(1, L).ratio) {
        INSER(SREC(1, L), MREC(1, L));
        ANGLE(L) = mitre ? static_cast<float>(nmit) : ALPHA;
        const float keep = BETAO;
        BETAO = 1.0f;
        STRSS1(L);
        SREC(1, L).scn = STR[1].sc;
        BETAO = keep;
      }
      if (ALPHA >= EL.phi - kStationTol || !(step > 0)) break;
      if (mitre) {
        if (nmit == 1) step = 2 * psi;
        else if (nmit == nj) step = psi;
        nmit = std::min(nmit + 1, nj + 1);
      }
      ALPHA += step;
    }
  }
  STD_PUTBT(2);
  BRSMAX(2);
}

void BRSMAX(int ISP) {
  for (int L = 1; L <= OV.nrhv; ++L) {
    const STRESS_T& s = SREC(1, L);
    BRANCHMAX_T& b = BMAX(1, L);
    if (s.ratio >= b.ratio) b = {s.sc, s.ratio, ANGLE(L), ISP == 1 ? EL.ipp - 1 : EL.ipp, ISP, EL.ippty};
  }
}

}  // namespace TALVC1
