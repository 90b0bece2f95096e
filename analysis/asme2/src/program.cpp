// The Class 2/3 check: run frame, pass 1 (combinations, markers, section layout) and pass 2 (the
// stresses of every point, the listing and the results section).
#include "asme2/program.hpp"

#include "run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "asme1/dumps.hpp"
#include "asme1/dynamics.hpp"
#include "asme1/element.hpp"
#include "asme1/extra.hpp"
#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "asme1/readers.hpp"
#include "rt/binio.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "statics/sv1layout.hpp"
#include "talv/design_codes.hpp"
#include "talv/prog_info.hpp"
#include "talv/talv_types.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

namespace CLASS2 {

using namespace BPV_MODULE;
using talv::PieceKind;

namespace {

void lines(const std::vector<std::string>& l) {
  for (const auto& x : l) OUT(x);
}

void open_or_fail(int NCON) {
  if (BPV_CHANNEL::OPFILE(NCON) != 0)
    throw RunError("UNABLE TO OPEN DATA FILE " + JOB_FILE(BPV_CHANNEL::CHANNEL(NCON).ext) + " (" +
                   BPV_CHANNEL::OPEN_FAILURE() + ")");
}

std::string module_name() {
  char buf[24];
  std::snprintf(buf, sizeof buf, "CLASS 2/3 %04d  ", DESIGN_CODES::CODEYR());
  return std::string(buf, 16);
}

// The Class 2/3 combinations of the combination block and the Class 1 sizes before them.
void READCS(Run& r) {
  const i32 N = OV.nrhv;
  r.NAMES.assign(static_cast<std::size_t>(N), sv1::Label());
  GET(ADRS.st.iadr1[sv1::kCaseNames], r.NAMES.data(), 2LL * N, "THE LOAD-VECTOR NAMES");
  CLS2A::READ_DIRECTIONS(r.DCWTN);
  using B = sv1::Asme3Block;
  const B blk = CLS2A::BLOCK();
  PAR.nasm3c = blk.nasm3c;
  PAR.nextr = blk.nextr;
  PAR.nclas2 = blk.nclas2;
  // The bound counts a summary record also where there is none.
  if (PAR.nasm3c < 0 || PAR.nextr < 0 || PAR.nclas2 < 0 || PAR.nclas2 > 100 ||
      blk.summary() + B::kSummaryWords + static_cast<long long>(B::kClass2Words) * PAR.nclas2 > ADRS.file_words)
    throw RunError(JOB_FILE(".SV1") + ": COUNTS OF THE COMBINATION BLOCK OUT OF RANGE");
  if (PAR.nasm3c + PAR.nextr != 0) {
    std::array<i32, B::kSummaryWords> s{};
    GET(blk.summary(), s.data(), B::kSummaryWords, "THE CLASS 1 SUMMARY RECORD");
    sv1::Asme3Summary sum;
    sv1::from_words(s.data(), s.size(), sum, "Class 1 summary record");
    r.ndesgn = sum.ndesgn;
    r.nzero = sum.nzero;
    r.nldsts = sum.nldsts;
  }
  r.CC.assign(static_cast<std::size_t>(PAR.nclas2), {});
  std::vector<i32> w(static_cast<std::size_t>(B::kClass2Words * PAR.nclas2));
  if (!w.empty()) GET(blk.class2(), w.data(), static_cast<long long>(w.size()), "THE CLASS 2/3 COMBINATIONS");
  int thermal = 0;
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    CLASS2_T& cc = r.CC[c];
    sv1::Asme3Class2 rec;
    sv1::from_words(w.data() + B::kClass2Words * c, B::kClass2Words, rec, "Class 2/3 record");
    cc.kas = rec.kas;
    cc.ndlc = rec.ndlc;
    cc.level = rec.level;
    for (i32 k : cc.kas)
      if (k < 0 || k > N) throw RunError(JOB_FILE(".SV1") + ": A CLASS 2/3 COMBINATION NAMES A LOAD CASE OUTSIDE THE JOB");
    if (cc.level < 1 || cc.level > 4) throw RunError(JOB_FILE(".SV1") + ": A CLASS 2/3 COMBINATION OF NO SERVICE LEVEL");
    if (cc.kas[2] != 0) ++thermal;
  }
  PAR.range = !r.e.y1980 && thermal >= 2;
}

// Pass 1 checks of what depends on the combinations and markers alone.
void PASS1_CHECKS(Run& r) {
  for (const CLASS2_T& cc : r.CC)
    if (cc.kas[0] == 0 && cc.kas[1] == 0 && cc.kas[2] == 0 && cc.kas[3] == 0) {
      OUT(" PROGRAM ERROR IN SASCSH-RUN TERMINATING");
      throw Refused{1};
    }
  for (i32 b = 1; b <= OV.nbran; ++b) {
    READBR(b, r.LCD);
    for (i32 inp = 1; inp <= BRAN.numpp; ++inp) {
      EL.inp = inp;
      READEL();
      if (EL.stiff()) continue;
      for (int e = 1; e <= (EL.bend() ? 1 : 2); ++e) {
        const i32 k = EL.k[static_cast<std::size_t>(e - 1)];
        if (k < 1 || k > 36) {
          fmt("(' PROGRAM ERROR IN SIFPP4 I=',I6)", {k});
          throw Refused{1};
        }
      }
    }
  }
}

// The Class 2/3 parts of the section: where the pair's second word points, or at the free address.
void ADCAL3(Run& r) {
  r.sec = sv1::asme3_section(OV.nbran, r.ndesgn, r.nldsts, r.nzero, PAR.nclas2, PAR.range, 0);
  const i32 start = CLS2A::PLACE_SECTION(r.sec, true);
  r.sec = sv1::asme3_section(OV.nbran, r.ndesgn, r.nldsts, r.nzero, PAR.nclas2, PAR.range, start);
}

}  // namespace

std::array<float, 3> END_VECTOR(const Run& r, i32 L, int IEND) {
  std::array<float, 3> m{};
  if (L < 1 || L > OV.nrhv) return m;
  const float* f = &r.F12[sv1::end_force_index(L, IEND) + 3];
  return {f[0], f[1], f[2]};
}

std::array<float, 3> BEND_VECTOR(Run& r, i32 L, float alpha, const BEND_ANGLE_T& B) {
  if (L < 1 || L > OV.nrhv) return {};
  std::array<float, 6> f1{}, F{};
  for (std::size_t k = 0; k < 6; ++k) f1[k] = r.F12[sv1::end_force_index(L, 1) + k];
  BENFOR(F, f1, alpha, B, EL.sw, r.LCD[static_cast<std::size_t>(L - 1)].swf, r.DCWTN, L);
  return {F[3], F[4], F[5]};
}

float pressure(const Run& r, i32 L) { return L >= 1 && L <= OV.nrhv ? r.LCD[static_cast<std::size_t>(L - 1)].p : 0.0f; }

Allowables allowables(const Run& r, const CLASS2_T& cc) {
  std::vector<float> astrs(r.LCD.size());
  for (std::size_t i = 0; i < r.LCD.size(); ++i) astrs[i] = r.LCD[i].astrs;
  return SASCSH(cc, astrs.data(), static_cast<int>(astrs.size())).value_or(Allowables{});
}

void fmt(std::string_view f, std::initializer_list<rt::Item> items) { lines(rt::format(f, items)); }

void WRTMSG(const PC2_T& p) {
  const std::size_t n = p.scfmsg.find_last_not_of(' ');
  OUT("");
  OUT("     " + p.scfmsg.substr(0, n == std::string::npos ? 0 : n + 1));
  PAR.line += 2;
}

namespace {

// The three moments of one combination at point IPT: the resultants of the sustained, occasional
// and thermal cases (the further thermal case when there is no thermal one); a dynamic case adds
// its moment to the occasional one, by components (with signed dynamics by the sign of S.D).
SOT MOMT4(Run& r, const CLASS2_T& cc, int IPT, std::array<float, 3> (*vec)(Run&, i32, void*), void* ctx,
          const std::array<float, 3>& gth) {
  SOT bm;
  const i32 Ls = cc.kas[0], Lo = cc.kas[1], Lt = cc.kas[2] != 0 ? cc.kas[2] : cc.kas[3];
  if (Ls != 0) bm.s = SQRSS(vec(r, Ls, ctx));
  if (Lt != 0) bm.t = SQRSS(vec(r, Lt, ctx));
  if (cc.ndlc != 0 && OV.isdy == 2) {
    std::array<float, 3> D{};
    i32 ipt = IPT;
    MDNASM(ipt, gth, cc.ndlc, r.KASDYN, D);
    if (Lo == 0) {
      bm.o = SQRSS(D);
    } else {
      const std::array<float, 3> S = vec(r, Lo, ctx);
      std::array<float, 3> M{};
      const float dot = S[0] * D[0] + S[1] * D[1] + S[2] * D[2];
      for (std::size_t k = 0; k < 3; ++k)
        M[k] = OV.istat != 3 ? std::fabs(S[k]) + D[k] : dot < 0 ? S[k] - D[k] : S[k] + D[k];
      bm.o = SQRSS(M);
    }
  } else if (Lo != 0) {
    bm.o = SQRSS(vec(r, Lo, ctx));
  }
  return bm;
}

void insert(STRESS_RECORD_T& o, const STRESSP_T& s) {
  o.m = s.m;
  o.sigma = s.sigma;
  o.sigma_c = s.sigma_c;
  o.ratio = s.ratio;
  o.ratio_c = s.ratio_c;
}

PointInput point_input(const Run& r, const CLASS2_T& cc, float z, float pfact) {
  PointInput in;
  in.z = z;
  in.pfact = pfact;
  in.p_sust = pressure(r, cc.kas[0]);
  in.p_occ = pressure(r, cc.kas[1]);
  in.sy = r.pt.sy;
  in.dynamic = cc.ndlc != 0;
  in.y1980 = r.e.y1980;
  return in;
}

// One end of a straight-type piece: its .PC2 entry, the stresses of every combination into SIO,
// then the stress ranges.
void STRT4(Run& r, int IEND) {
  const bool later = LATER_RULE(r.e, BRAN.iclass, r.year);
  const float Z0 = EL.z;
  float pfact = EL.pfact;
  if (EL.kind() == PieceKind::Reducer) {
    const REDUCER_T& d = EL.rd[static_cast<std::size_t>(IEND - 1)];
    EL.z = d.z;
    EL.fi = d.fi;
    EL.pfact = pfact = d.pfact;
    if (r.e.y1980) {
      EL.area = d.area;
      EL.rp = d.rp;
    }
  } else if (EL.kind() == PieceKind::Straight && EL.k[static_cast<std::size_t>(IEND - 1)] == 30 && !r.e.y1980) {
    float OD = 0, THIK = 0;
    TRANSP(OD, THIK, pfact, IEND);
  }
  r.pt = PC2_READ();
  r.ipop = r.pt.ipop;
  if (r.pt.imsg > 0 && BRAN.iclass >= 2) WRTMSG(r.pt);
  const float z = EL.undefined ? 0.0f : r.pt.ze;
  auto vec = [](Run& rr, i32 L, void* c) { return END_VECTOR(rr, L, *static_cast<int*>(c)); };
  int end = IEND;
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    const SOT bm = MOMT4(r, cc, IEND, vec, &end, {});
    if (EL.stiff()) {
      r.SIO[c].m = bm;
      continue;
    }
    insert(r.SIO[c], STRSS4(r.pt.scf, point_input(r, cc, z, pfact), cc, allowables(r, cc), bm, later));
  }
  if (PAR.range && (EL.kind() == PieceKind::Straight || EL.kind() == PieceKind::Reducer)) SRANGE(r, IEND, z, pfact, false);
  EL.z = Z0;
}

float governing(const SOT& ratio, float ratio_c, const CLASS2_T& cc, bool y1980) {
  const float x = !y1980 && cc.kas[3] != 0 ? ratio.t : ratio_c;
  return std::max({ratio.s, ratio.o, x});
}

struct BendPoint {
  float alpha;
  const BEND_ANGLE_T* B;
};

// The current bend or mitre: every combination at 0, 5, 10 degrees and so on to the bend angle
// (a mitre at 0, psim, 3 psim and so on); the point of the largest ratio is kept, a tie going to
// the later point.
void BEND4(Run& r) {
  const bool later = LATER_RULE(r.e, BRAN.iclass, r.year);
  r.pt = PC2_READ();
  r.ipop = r.pt.ipop;
  if (r.pt.imsg > 0 && BRAN.iclass >= 2) WRTMSG(r.pt);
  const float z = EL.undefined ? 0.0f : EL.z;
  auto vec = [](Run& rr, i32 L, void* c) {
    const BendPoint& p = *static_cast<BendPoint*>(c);
    return BEND_VECTOR(rr, L, p.alpha, *p.B);
  };
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    STRESS_RECORD_T& o = r.SIO[c];
    const Allowables a = allowables(r, cc);
    const PointInput in = point_input(r, cc, z, EL.pfact);
    BendWalk w;
    for (int ipt = 1;; ++ipt) {
      BEND_ANGLE_T B;
      float& alpha = w.Alpha();
      BNANG(alpha, B);
      BendPoint bp{alpha, &B};
      const SOT bm = MOMT4(r, cc, ipt, vec, &bp, B.gth);
      const STRESSP_T s = STRSS4(r.pt.scf, in, cc, a, bm, later);
      if (ipt == 1 || governing(s.ratio, s.ratio_c, cc, r.e.y1980) >= governing(o.ratio, o.ratio_c, cc, r.e.y1980)) {
        insert(o, s);
        o.angle = w.Position();
      }
      if (!w.Next()) break;
    }
  }
  if (PAR.range) SRANGE(r, 1, z, EL.pfact, true);
}

void PUT23(Run& r, int IEND) {
  const sv1::Asme3Section& s = r.sec;
  if (IEND == 1) {
    const std::array<i32, sv1::Asme3Section::kPieceHeadWords> head{EL.inp, EL.is, EL.ipp, EL.ippty};
    PUT(ADRS.ipos, head.data(), sv1::Asme3Section::kPieceHeadWords, "THE PIECE RECORD");
  }
  static_assert(sizeof(STRESS_RECORD_T) == sv1::Asme3Section::kClass2Words * sizeof(float));
  for (i32 k = 1; k <= PAR.nclas2; ++k)
    REFUSE_NOT_FINITE_RESULTS(reinterpret_cast<const float*>(&r.SIO[static_cast<std::size_t>(k - 1)]),
                              sv1::Asme3Section::kClass2Words, k);
  PUT(static_cast<long long>(ADRS.ipos) + s.class2_part(IEND), r.SIO.data(),
      static_cast<long long>(sv1::Asme3Section::kClass2Words) * PAR.nclas2, "THE CLASS 2/3 POINT VALUES");
  if (PAR.range)
    PUT(static_cast<long long>(ADRS.ipos) + s.class2_ranges(IEND, PAR.nclas2), &r.SRNGIO,
        sv1::Asme3Class2Ranging::kWords, "THE CLASS 2/3 POINT RANGES");
  if (EL.bend() || IEND == 2) ADRS.ipos += s.lngst;
}

void PUT14(Run& r) {
  PUT(r.sec.iadr3[1] + BRAN.ibr - 1, &ADRS.ipos, 1, "THE BRANCH LIST");
  r.nof = ADRS.ipos;
  ADRS.ipos += r.sec.R;
}

void PUT16(Run& r) {
  using Section = sv1::Asme3Section;
  PUT(static_cast<long long>(r.nof) + r.sec.class2_maxima(), r.MAXBS.data(),
      static_cast<long long>(Section::kClass2BranchMaxWords) * PAR.nclas2, "THE BRANCH MAXIMA");
  if (PAR.range)
    PUT(static_cast<long long>(r.nof) + r.sec.class2_range_maxima(PAR.nclas2, false), &r.MAXBRG,
        Section::kClass2BranchRangeMaxWords, "THE BRANCH RANGE MAXIMA");
}

void PUT03(Run& r) {
  using Section = sv1::Asme3Section;
  PUT(static_cast<long long>(r.sec.iadr3[2]) + r.sec.class2_maxima(), r.MAXS.data(),
      static_cast<long long>(Section::kClass2SystemMaxWords) * PAR.nclas2, "THE SYSTEM MAXIMA");
  if (PAR.range)
    PUT(static_cast<long long>(r.sec.iadr3[2]) + r.sec.class2_range_maxima(PAR.nclas2, true), &r.MAXSRG,
        Section::kClass2SystemRangeMaxWords, "THE SYSTEM RANGE MAXIMA");
}

// The branch-connection flag: a straight end at a branch end that carries a tee, with no marker
// or a tee marker, in a class 2 branch or a class 3 branch of an edition after 1984.
bool tee_end(const Run& r, int IEND, i32 inp) {
  if (r.e.y1980 || EL.kind() != PieceKind::Straight) return false;
  if (!(BRAN.iclass == 2 || (BRAN.iclass == 3 && r.year > 1984))) return false;
  const bool at_end = IEND == 1 ? inp == 1 : inp == BRAN.numpp;
  const i32 k = EL.k[static_cast<std::size_t>(IEND - 1)];
  return at_end && BRAN.itno[static_cast<std::size_t>(IEND - 1)] != 0 && (k == 1 || TALV_TYPES::TP_MARK(k));
}

void BRSMAX(Run& r, int IEND) {
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const STRESS_RECORD_T& o = r.SIO[c];
    const float ratios[4] = {o.ratio.s, o.ratio.o, o.ratio.t, o.ratio_c};
    const float stresses[4] = {o.sigma.s, o.sigma.o, o.sigma.t, o.sigma_c};
    bool moved = false;
    for (int w = 0; w < 4; ++w) {
      if (!IN_MAXIMA(r.CC[c].level, w) || !(ratios[w] < kNotDefined)) continue;
      if (ratios[w] > r.MAXBSRAT[c]) {
        r.MAXBSRAT[c] = ratios[w];
        r.MAXBS[c].sigma = stresses[w];
        moved = true;
      }
    }
    if (moved) r.MAXBS[c] = MAX_BRANCH_STRESS_T{r.MAXBS[c].sigma, point_number(IEND), r.ipop, EL.ippty, o.angle};
  }
  if (!PAR.range) return;
  const STRESS_RANGE_T& s = r.SRNGIO;
  STRESS_RANGE_BRANCH_T& m = r.MAXBRG;
  const bool bend = EL.bend();
  if (s.trange.ratio > m.trr) {
    m.range_t = s.range_t;
    m.tsr = s.trange.stress;
    m.trr = s.trange.ratio;
    m.loc_t = {point_number(IEND), r.ipop, EL.ippty, bend ? s.pt_t : 0.0f};
  }
  if (s.sust.ratio > m.sust.ratio) {
    m.range_st = s.range_st;
    m.sust = s.sust;
    m.loc_st = {point_number(IEND), r.ipop, EL.ippty, bend ? s.pt_st : 0.0f};
  }
}

void SYSMAX(Run& r) {
  for (std::size_t c = 0; c < r.CC.size(); ++c)
    if (r.MAXSRAT[c] < r.MAXBSRAT[c]) {
      r.MAXSRAT[c] = r.MAXBSRAT[c];
      const MAX_BRANCH_STRESS_T& b = r.MAXBS[c];
      r.MAXS[c] = {b.sigma, EL.is, b.lpp, b.ipop, b.ippty, b.pt};
    }
  if (!PAR.range) return;
  const STRESS_RANGE_BRANCH_T& b = r.MAXBRG;
  STRESS_RANGE_SYS_T& m = r.MAXSRG;
  if (m.trr < b.trr) {
    m.range_t = b.range_t;
    m.tsr = b.tsr;
    m.trr = b.trr;
    m.loc_t = b.loc_t;
    m.is_t = EL.is;
  }
  if (m.sust.ratio < b.sust.ratio) {
    m.range_st = b.range_st;
    m.sust = b.sust;
    m.loc_st = b.loc_st;
    m.is_st = EL.is;
  }
}

}  // namespace

i32 point_number(int IEND) { return EL.bend() || IEND == 2 ? EL.ipp : EL.ipp - 1; }

void PGHEAD2() {
  PGHEAD();
  PAR.line = 8;
}

namespace {

std::string name_or_blank(const Run& r, i32 L) {
  return L >= 1 && L <= OV.nrhv ? std::string(r.NAMES[static_cast<std::size_t>(L - 1)].view()) : std::string(8, ' ');
}

void REPRN0(const Run& r) {
  const int year = DESIGN_CODES::CODEYR();
  fmt("(///,/,T34,'A.S.M.E.III   C L A S S  2 & 3  (',I4,')   A N A L Y S I S'/T34,56('*')/)", {DESIGN_CODES::BASEYR()});
  if (year < 1986)
    fmt("(43X,'(INCORPORATING WINTER ',I4,' ADDENDA)'/)", {year});
  else
    fmt("(47X,'(INCORPORATING ',I4,' ADDENDA)'/)", {year});
  fmt("(T22,'COMBINATION',T43,'MECHANICAL',T64,'THERMAL',T77,'SEISMIC',T92,'LEVEL'/"
      "T24,'NUMBER',T37,'SUSTAINED',T50,'OCCASIONAL',T74,'LOAD CASE NO'/)",
      {});
  static const char kLevel[] = "ABCD";
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    std::string l(24, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", static_cast<int>(c + 1));
    l += buf;
    l.resize(36, ' ');
    for (int k = 0; k < 3; ++k) l += " " + name_or_blank(r, cc.kas[static_cast<std::size_t>(k)]) + "    ";
    if (cc.ndlc != 0) {
      std::snprintf(buf, sizeof buf, "%7d", static_cast<int>(cc.ndlc));
      l += buf;
    }
    l.resize(93, ' ');
    l += kLevel[cc.level - 1];
    OUT(l);
  }
}

void TITLES() {
  PGHEAD2();
  PAR.line += 2;
  const int cls = BRAN.iclass;
  fmt("(/T7,'M O M E N T S  A N D  S T R E S S E S  A T  S I G N I F I C A N T  P O I N T S',"
      "T86,'(A.S.M.E.III-CLASS',I2,' (',A2,'-3652)-',I4,')')",
      {cls, cls == 2 ? "NC" : "ND", DESIGN_CODES::BASEYR()});
  fmt("(T7,115('*')/)", {});
  fmt("(T35,'S U S T A I N E D',T58,'OCCASIONAL    SUST + OCC',T91,'T H E R M A L',T112,'T H E R M A L +')", {});
  fmt("(T111,'S U S T A I N E D')", {});
  fmt("(T1,' BRANCH',T14,'SECTION',T25,'COMB',T32,'MOMENT   STRESS    RATIO',T60,'MOMENT   STRESS    RATIO',"
      "T87,'MOMENT   STRESS    RATIO',T114,'STRESS   RATIO')",
      {});
  switch (OV.iuno) {
    case 1:
      fmt("(' NO. PT.   TYPE POSITION NO.',T31,'(lb ft)    (psi)',T59,'(lb ft)    (psi)',T86,'(lb ft)    (psi)',"
          "T113,'(psi)')",
          {});
      break;
    case 2:
      fmt("(' NO. PT.   TYPE POSITION NO.',T33,'(N m)  (kN/sqm)',T61,'(N m)  (kN/sqm)',T88,'(N m)  (kN/sqm)',"
          "T113,'(kN/sqm)')",
          {});
      break;
    case 3:
      fmt("(' NO. PT.   TYPE POSITION NO.',T32,'(kg m)  (kg/sqm)',T60,'(kg m)  (kg/sqm)',T87,'(kg m)  (kg/sqm)',"
          "T112,'(kg/sqm)')",
          {});
      break;
    default:
      break;
  }
}

void BRANCH_TITLE(bool with_class) {
  if (with_class)
    fmt("(/15X,'BRANCH:',I6,'  *** ',A8,1X,A8,' ***','  - CLASS',I2,' ANALYSIS')",
        {EL.is, BRAN.jnt1, BRAN.jnt2, BRAN.iclass});
  else
    fmt("(/15X,'BRANCH:',I6,'  *** ',A8,1X,A8,' ***')", {EL.is, BRAN.jnt1, BRAN.jnt2});
}

// Column group of one stress: moment, stress, "**" over 1.0, ratio (a value that is not
// defined prints as the results file's marker).
std::string group(float m, float s, float ratio, bool with_moment) {
  std::string g;
  if (with_moment) g = rt::format("(F10.0)", {m / BPV_FACTR::CONM})[0];
  g += rt::format("(F10.0,A2,F5.2)", {s < kNotDefined ? s * BPV_FACTR::CONS : s, ratio > 1.0f ? "**" : "  ", ratio})[0];
  return g;
}

void put_at(std::string& l, std::size_t col, const std::string& t) {
  if (l.size() < col - 1 + t.size()) l.resize(col - 1 + t.size(), ' ');
  l.replace(col - 1, t.size(), t);
}

void PROUT(const Run& r, int IEND) {
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    const STRESS_RECORD_T& o = r.SIO[c];
    int lev = cc.level;
    if (!r.e.y1980 && cc.kas[2] == 0) lev = 3;
    std::string l(130, ' ');
    if (cc.kas[0] != 0) put_at(l, 30, group(o.m.s, o.sigma.s, o.ratio.s, true));
    if (cc.kas[1] + cc.ndlc != 0) put_at(l, 57, group(o.m.o, o.sigma.o, o.ratio.o, true));
    if (cc.kas[2] != 0 || cc.kas[3] != 0) put_at(l, 84, group(o.m.t, o.sigma.t, o.ratio.t, true));
    if (lev == 1 || lev == 2) put_at(l, 111, group(0, o.sigma_c, o.ratio_c, false));
    const i32 L = static_cast<i32>(c + 1);
    std::string id;
    const float deg = EL.kind() == PieceKind::Bend ? o.angle * 57.295776f + 0.1f : o.angle;
    if (EL.bend()) {
      if (c == 0) {
        id = rt::format("(I4,I3,1X,A8,F7.0,I6)", {EL.is, EL.ipp, PIECE_TYPE_NAME(EL.ippty), deg, L})[0];
        OUT("");
      } else {
        id = rt::format("(18X,F5.0,I6)", {deg, L})[0];
      }
    } else if (c == 0) {
      const bool plain = EL.stiff();
      const std::string second =
          plain ? std::string(IEND == 1 ? "INITIAL " : "FINAL   ") : std::string(TALV_TYPES::POS(r.ipop).view());
      id = rt::format("(I4,I3,2(1X,A8),I4)", {EL.is, point_number(IEND), PIECE_TYPE_NAME(EL.ippty), second, L})[0];
      OUT("");
    } else {
      id = rt::format("(25X,I4)", {L})[0];
    }
    put_at(l, 1, id);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    OUT(l);
  }
  if (PAR.range) RNGOUT(r);
}

// After a branch's results, the allowables its combinations' ratios are taken against, in the
// stress unit of the table (Sy of the branch's points, Sh and SA of its load cases).
void ALLOWABLES_OUT(const Run& r) {
  std::vector<std::string> out;
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    const CLASS2_T& cc = r.CC[c];
    // As PROUT lists the thermal plus sustained stress.
    const bool combined = cc.level <= 2 && (r.e.y1980 || cc.kas[2] != 0);
    const std::string head = std::string(15, ' ') + "ALLOWABLES OF COMB" + rt::edit_i(static_cast<i32>(c + 1), 4) + ":";
    std::string l = head;
    for (const RatioAllowable& a : RATIO_ALLOWABLES(cc, allowables(r, cc), r.pt.sy, !r.e.y1980, combined)) {
      const std::string item = "  " + a.words + rt::edit_f(a.value * BPV_FACTR::CONS, 10, 0);
      if (l.size() > head.size() && l.size() + item.size() > 132) {
        out.push_back(l);
        l = std::string(head.size(), ' ');
      }
      l += item;
    }
    if (l.size() > head.size()) out.push_back(l);
  }
  if (out.empty()) return;
  if (PAR.line + static_cast<int>(out.size()) + 1 >= 58) {
    PGHEAD2();
    BRANCH_TITLE(false);
    PAR.line += 2;
  }
  OUT("");
  for (const std::string& l : out) OUT(l);
  PAR.line += static_cast<int>(out.size()) + 1;
}

void MYSOUT(const Run& r) {
  for (std::size_t c = 0; c < r.CC.size(); ++c) {
    if (PAR.nclas2 + PAR.line + (PAR.range ? 6 : 0) + 5 >= 60) PGHEAD2();
    if (c == 0) OUT(" ");
    const MAX_STRESS_T& m = r.MAXS[c];
    // No point gave the combination a ratio: it has no stress of the categories its service
    // level considers (a level A combination without a thermal case, say).
    if (m.is < 1)
      fmt("(4X,'COMBINATION NO.',I4,' HAS NO STRESS OF THE CATEGORIES ITS SERVICE LEVEL CONSIDERS: NO MAXIMUM "
          "STRESS RATIO')",
          {static_cast<i32>(c + 1)});
    else
      // The stress in the unit of the table's stress columns (CONS of the unit system).
      fmt("(4X,'THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.',I4,' IS ',F10.0,1X,A,"
          "' IN BRANCH',I5,' AT POINT',I5)",
          {static_cast<i32>(c + 1), m.sigma * BPV_FACTR::CONS, OV.iuno == 2 ? "kN/sqm" : OV.iuno == 3 ? "kg/sqm" : "psi",
           m.is, m.lpp});
  }
  fmt("(/14X,'(NOTE - LEVEL A SERVICE: ONLY THERMAL+SUSTAINED STRESS RATIOS ARE CONSIDERED'/"
      "22X,'LEVEL B SERVICE: ONLY OCCASIONAL AND THERMAL+SUSTAINED STRESS RATIOS ARE CONSIDERED'/"
      "22X,'LEVEL C/D SERVICE: ONLY OCCASIONAL AND SUSTAINED STRESS RATIOS ARE CONSIDERED)')",
      {});
  if (!PAR.range) return;
  const STRESS_RANGE_SYS_T& m = r.MAXSRG;
  auto name = [&](i32 L) {
    return L >= 1 && L <= OV.nrhv ? std::string(r.NAMES[static_cast<std::size_t>(L - 1)].view()) : std::string("NULL    ");
  };
  const float S = BPV_FACTR::CONS;
  fmt("(/6X,'THE THERMAL STRESS RANGE CORRESPONDING TO THE MAXIMUM THERMAL STRESS RANGE RATIO IS ',F10.0/"
      "42X,'FOR THERMAL LOADCASE PAIR',2(1X,A8,'(',I2,') '),'IN BRANCH',I5,' AT POINT',I5)",
      {m.tsr < kNotDefined ? m.tsr * S : m.tsr, name(m.range_t.ihot), m.range_t.i, name(m.range_t.jhot), m.range_t.j,
       m.is_t, m.loc_t.lpp});
  if (m.sust.ijsus == 0)
    fmt("(/6X,'THE THERMAL+SUSTAINED STRESS RANGE CORRESPONDING TO THE MAXIMUM THERMAL+SUSTAINED STRESS RANGE RATIO "
        "HAS NOT BEEN'/42X,'CALCULATED AS THERMAL+SUSTAINED STRESS RANGING HAS NOT BEEN PERFORMED')",
        {});
  else
    fmt("(/6X,'THE THERMAL+SUSTAINED STRESS RANGE CORRESPONDING TO THE MAXIMUM THERMAL+SUSTAINED STRESS RANGE RATIO "
        "IS ',F10.0/6X,'FOR SUSTAINED LOADCASE ',A8,'(',I2,') AND THERMAL LOADCASE PAIR',2(1X,A8,'(',I2,') '),"
        "'IN BRANCH',I5,' AT POINT',I5)",
        {m.sust.stress < kNotDefined ? m.sust.stress * S : m.sust.stress, name(m.sust.ijsus), m.sust.ij,
         name(m.range_st.ihot), m.range_st.i, name(m.range_st.jhot), m.range_st.j, m.is_st, m.loc_st.lpp});
}

void NC3652(Run& r) {
  const std::size_t nc = r.CC.size();
  if (OV.isdy == 2) RDDYN(r.KASDYN);
  r.MAXS.assign(nc, {});
  r.MAXSRAT.assign(nc, 0.0f);
  r.MAXSRG = {};
  PAR.npage = 1;
  PGHEAD2();
  TLLIB::TLBNNR(BPV_CHANNEL::CHANNEL(1).unit, std::span<const rt::FixedText<80>>(OV.comment), PAR.line);
  const int incr = PAR.nclas2 == 1 ? 2 : 1;
  const int rng = PAR.range ? 4 : 0;
  PGHEAD2();
  REPRN0(r);
  PAR.line = 60;
  int prev_class = 0;
  PC2_REWIND();
  for (i32 b = 1; b <= OV.nbran; ++b) {
    r.MAXBS.assign(nc, {});
    r.MAXBSRAT.assign(nc, 0.0f);
    r.MAXBRG = {};
    EL.is = b;
    READBR(b, r.LCD);
    if (OV.isdy == 2) SETDBR(EL.is);
    PUT14(r);
    const bool listed = BRAN.iclass >= 2;
    if (listed) {
      if (PAR.nclas2 + PAR.line + rng + incr >= 58 || BRAN.iclass != prev_class) {
        prev_class = BRAN.iclass;
        TITLES();
      }
      BRANCH_TITLE(true);
      PAR.line += 2;
    }
    for (i32 inp = 1; inp <= BRAN.numpp; ++inp) {
      EL.inp = inp;
      READEL();
      READFR(inp, r.F12);
      for (int e = 1; e <= (EL.bend() ? 1 : 2); ++e) {
        r.SIO.assign(nc, {});
        r.SRNGIO = {};
        if (EL.bend())
          BEND4(r);
        else if (tee_end(r, e, inp))
          BRANCH_END(r, e, BRAN.itno[static_cast<std::size_t>(e - 1)]);
        else
          STRT4(r, e);
        PUT23(r, e);
        if (!listed) continue;
        BRSMAX(r, e);
        if (PAR.nclas2 + PAR.line + rng + incr >= 58) {
          TITLES();
          BRANCH_TITLE(false);
          PAR.line += 2;
        }
        PROUT(r, e);
        PAR.line += PAR.nclas2 + incr;
      }
    }
    PUT16(r);
    if (listed) ALLOWABLES_OUT(r);
    if (listed) {
      if (PAR.line >= 57) {
        PGHEAD2();
        BRANCH_TITLE(false);
      }
      SYSMAX(r);
      const bool rule = BRAN.iclass == 2 || (BRAN.iclass == 3 && r.year >= 1984);
      if (!r.e.y1980 && rule && PAR.igo == 2) {
        const float f = OV.iuno == 2 ? 1000.0f : OV.iuno == 3 ? 1000000.0f : 1.0f;
        fmt("(/28X,'USER-SUPPLIED Sy (YIELD STRENGTH) FOR BRANCH',I6,'  :',F12.0,1X,A2,'/sq',A2/)",
            {EL.is, r.pt.sy * f, r.pt.ifsy, r.pt.ilsy});
      }
      PAR.line += 3;
    }
  }
  PUT03(r);
  MYSOUT(r);
}

// The force and moment dump, and the shock loads of the dynamics.
void DUMP(const Run& r) {
  std::vector<sv1::Label> names(static_cast<std::size_t>(OV.nrhv));
  GET(ADRS.st.iadr1[sv1::kCaseNames], names.data(), 2LL * OV.nrhv, "THE LOAD-VECTOR NAMES");
  DUMPF(names);
  if (OV.isdy != 1) DUMPDF(r.KASDYN);
}

}  // namespace

int RUN(const Edition& e) {
  PROG_INFO::INIT_MODNO(23);
  VIRTUAL_ARRAYS::INIVA(17000);
  PAR = PARAMS_T{};
  Run r;
  r.e = e;
  int code = 0;
  try {
    TLLIB::TLINFL(e.tag);
    open_or_fail(1);
    open_or_fail(2);
    ADRS.file_words = static_cast<long long>(VIRTUAL_ARRAYS::TOP(BPV_CHANNEL::CHANNEL(2).va)) *
                      VIRTUAL_ARRAYS::PAGESIZE;
    CLS2A::PARAM();
    CLS2A::ADCAL();
    ADRS.file_words = CLS2A::RESULTS_WORDS(ADRS.st, BPV_CHANNEL::CHANNEL(2).va);
    DESIGN_CODES::SET_DESIGN_CODE(OV.iscm);
    PROG_INFO::INIT_MODULE(module_name());
    r.year = DESIGN_CODES::CODEYR();
    // A job of another code or edition has no extra data for this program: it is refused with
    // the reason before the .PPI is looked for.
    if (!DESIGN_CODES::ISASME() || !EDITION_ACCEPTED(e, r.year)) {
      REFUSE_CODE(DESIGN_CODES::ISASME(), r.year, e.y1980 ? "asmetwo1" : "asmetwo0");
      throw Refused{1};
    }
    open_or_fail(5);
    open_or_fail(8);
    PAR.i1 = B31_TYPES::weight_flag(OV.isw);
    PAR.i2 = OV.iswin;
    PAR.iu = PAR.i1 <= PAR.i2 ? 1 : 0;
    READCS(r);
    if (PAR.nclas2 != 0) {
      if (OV.ndcomb == 0) OV.isdy = 1;
      if (OV.isdy != 1) {
        open_or_fail(6);
        open_or_fail(3);
      }
      BPV_FACTR::SET_FACTORS(OV.iuno);
      if (OV.iuno == 3) BPV_FACTR::CONS = 1000000.0f;
      PASS1_CHECKS(r);
      i32 nuser = 0;
      READ_EXTRA_HEAD(r, nuser);
      if (PAR.igo >= 0) {
        ADCAL3(r);
        STRSSI(r, nuser);
      }
      // A .PPI of another system leaves fewer entries than the stress pass reads: the run ends
      // after the messages, as a data error.
      if (PAR.igo < 0) {
        OUT("  ERROR RUN TERMINATING - DATA MISMATCH");
        throw Refused{2};
      }
      if (PAR.range && OV.imin != 0) open_or_fail(9);
      ADRS.ipos = r.sec.iadr3[1] + r.sec.leng3[1] + r.sec.leng3[2];
      NC3652(r);
      ADRS.ipos = r.sec.iadr3[1] + r.sec.leng3[1] + r.sec.leng3[2];
      SIFOUT(r);
      OUT("");
      OUT("");
      OUT("");
      OUT(std::string(50, ' ') + std::string(17, '*'));
      if (PAR.idump == 2) DUMP(r);
    } else {
      CONSOLE() << " *** WARNING ***  " << JOB_FILE(".SV1") << " has no Class 2 or 3 element: nothing to check\n";
    }
  } catch (const Refused& x) {
    code = x.code;
  } catch (const RunError& x) {
    CONSOLE() << " *** ERROR ***  " << x.what() << "\n";
    OUT(std::string(" *** ERROR ***  ") + x.what());
    code = 2;
  } catch (const sv1::LayoutError& x) {
    CONSOLE() << " *** ERROR ***  " << JOB_FILE(".SV1") << ": " << x.what() << "\n";
    code = 2;
  } catch (const rt::FormatError& x) {
    CONSOLE() << " *** ERROR ***  " << x.what() << "\n";
    code = 2;
  } catch (const rt::IoError& x) {
    CONSOLE() << " *** ERROR ***  " << x.what() << "\n";
    code = 2;
  } catch (const std::bad_alloc&) {
    CONSOLE() << " *** ERROR ***  Memory allocation failure.\n";
    code = 2;
  }
  // A run that did not go through leaves the results file as the Class 1 check left it.
  code = BPV_CHANNEL::CLOSE_RUN(code, 9);
  VIRTUAL_ARRAYS::ENDVA();
  return code;
}

}  // namespace CLASS2
