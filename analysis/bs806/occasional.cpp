// The BS 806 occasional-load check: combinations of a sustained case with static occasional
// cases and dynamic cases of the dynamics results, their section in the results file, the
// dynamics look-ups and the occasional printout.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "bs806.hpp"
#include "codecheck/b31family.hpp"
#include "rt/format.hpp"
#include "talv/common.hpp"

namespace BS806 {

using namespace STRESS_DATA;
using namespace STRESS_PROCS;
using VIRTUAL_ARRAYS::GETVA;
using VIRTUAL_ARRAYS::PUTVA;

namespace {

// Five degrees in radians, the step at which BENDO goes round a smooth bend; a 90 degree bend is
// checked at 19 sections.
constexpr float kBendStep = 0.08726646f;
// Upper bound on the sections of one bend, so that BENDO ends even if the angle never reaches the
// end of the bend.
constexpr int kMaxSections = 100000;
constexpr float kNotDefined = 2e27f;   // the results' "not defined" value

i32 geti(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}
void putw(int adr, const void* w, int n) { PUTVA(adr, w, n, kSv1File); }
float norm(const Vec3& v) { return std::sqrt(DOT(v, v)); }

// Index of dynamic case L in the dynamics file's case list, 0 when absent (with the error line).
int dynamic_index(int L) {
  for (int i = 1; i <= DYN001.nlc; ++i)
    if (KASNUM(i) == L) return i;
  // The message starts with kind 2, the level CALCO has set, so that OUTWRN lists it.
  WARN_FORMAT("(' 2ERROR - DYNAMIC LOAD CASE ',I12,' NOT FOUND')", {L});
  return 0;
}
// The dynamics entry of the current piece, or null when its number lies outside the table. Its
// three words are the pipe type, the number of points and the address of the first point, as
// GETDL2 and GETDL3 use them.
const std::array<i32, 3>* piece_lookp() {
  if (EL.inp < 1 || EL.inp > kDynPieces) return nullptr;
  return &DYN002.lookp[static_cast<std::size_t>(EL.inp - 1)];
}

// GETDL2: the six signed values of case L at the two ends of the current piece.
bool GETDL2(Load6& D1, Load6& D2, int L) {
  // Both ends are zeroed first. MOMTO does not look at the return value, so after a warning the
  // piece simply gets no dynamic load.
  D1 = D2 = {};
  const int c = dynamic_index(L);
  if (c == 0) return false;
  const auto* lk = piece_lookp();
  // The loads are used only if dynamics and statics agree on the pipe type and each record has all
  // six values; otherwise the addresses below would read something else.
  if (!lk || (*lk)[0] != EL.ippty || (*lk)[1] < 1 || DYN001.nwd < 6) {
    WARN_FORMAT("(' 2WARNING - BRANCH ',I5,' PIPE TYPES DIFFER DYNAMICS = ',I5)", {EL.is, lk ? (*lk)[0] : 0});
    WARN_FORMAT("(' 2',49X,'STATICS = ',I5,' LOADS IGNORED')", {EL.ippty});
    PAR.line += 2;
    return false;
  }
  const int npts = (*lk)[1];
  GETVA((*lk)[2] + (c - 1) * DYN001.nwd, D1.data(), 6, kDv1File);
  // Records run through all cases of a point before the next point. With 4 cases, 3 points, 6
  // words and the second case, D1 starts 6 words after the piece's address and D2 starts (2 * 4 +
  // 1) * 6 = 54 words after it.
  GETVA((*lk)[2] + ((npts - 1) * DYN001.nlc + c - 1) * DYN001.nwd, D2.data(), 6, kDv1File);
  const float f = B31_FAMILY::MOMENT_DIVISOR();
  // Only the last three values are moments and take the divisor back; the forces stay as read.
  for (std::size_t k = 3; k < 6; ++k) {
    D1[k] *= f;
    D2[k] *= f;
  }
  return true;
}

// GETDL3: the three moments of case L at point P of the current piece (the last point beyond).
Vec3 GETDL3(int P, int L) {
  const int c = dynamic_index(L);
  if (c == 0) return {};
  const auto* lk = piece_lookp();
  if (!lk || (*lk)[0] != EL.ippty || (*lk)[1] < 1) {
    WARN_FORMAT("(' 2WARNING - BRANCH ',I5,' PIPE TYPES DIFFER - DYNAMICS = ',I5,' - STATICS = ',I5,' LOADS "
                "IGNORED')",
                {EL.is, lk ? (*lk)[0] : 0, EL.ippty});
    PAR.line += 2;
    return {};
  }
  // A point number beyond the piece takes the last point and one below 1 the first, so the address
  // stays within the piece. BENDO may count more sections than the dynamics have points.
  const int p = std::clamp(P, 1, (*lk)[1]);
  std::array<float, 4> v{};
  GETVA((*lk)[2] + ((p - 1) * DYN001.nlc + c - 1) * DYN001.nwd, v.data(), 4, kDv1File);
  const float f = B31_FAMILY::MOMENT_DIVISOR();
  // The first of the four words read is not a moment and is left out; the three after it are
  // brought to the units of the static moments.
  return {v[1] * f, v[2] * f, v[3] * f};
}

void SETDBR(int IB) {
  // The table is cleared before the tests, so a branch the dynamics do not have cannot go on using
  // the entries of the branch before it.
  DYN002 = DYN002_T{};
  if (OV.isdy != 2) return;
  // Each branch has a fixed block of 122 words: branch 3 starts 244 words after the base.
  if (IB >= 1 && IB <= DYN001.nbran) GETVA(DV1_BASE + 122 * (IB - 1), &DYN002, 122, kDv1File);
  if (DYN002.numpp != BRAN.numpp)
    WARN_FORMAT("(' 2WARNING - NUMBER OF PIPES IN BRANCH ',I6,' DIFFER - STATICS = ',I5,' DYNAMICS = ',I5)",
                {IB, BRAN.numpp, DYN002.numpp});
}

// A ratio that is not defined counts as 0 in the search for maxima, or its huge value would win
// every time. The exact comparison holds because STRSO stores this very constant.
float ratio_for_maxima(float r) { return r == kNotDefined ? 0.0f : r; }

// DGNOUT: one line of the diagnostic printout of the occasional moments (OV.imin not 0).
int g_ipp_old = -1, g_ippty_old = -1;
void DGNOUT(Bs806Check& c, int IEND, float G, int K, int KIND, int L, const Vec3& V) {
  if (OV.imin == 0) return;
  if (PAR.line + 1 >= 56) {
    c.PGHEAD();
    // The moments of this printout are not divided by MOMENT_DIVISOR, hence the smaller units here
    // than in the listings.
    OUTF("(/,28X,'D I A G N O S T I C   P R I N T O U T',/,28X,37('*'),//,'   BRANCH',6X,'SECTION',7X,"
         "'COMB    LOADCASE',17X,'M O M E N T S  (',A4,')',/,'   NO. PT.  TYPE   POSITION  NO.    TYPE   NO.')",
         {OV.iuno == 1 ? "lbin" : "Nmm "});
    PAR.line += 6;
  }
  PAR.line += 1;
  // In the order of KIND: MOMTO passes 1 for the sustained case, 2 for a static occasional one, 4
  // for a dynamic case of the unsigned branch and 5 for the three resultants.
  static const char* const kinds[] = {"SUST", "SOCC", "TIME", "RESP", "RSLT"};
  const bool bend = IS_BEND();
  const int ipt = bend || IEND == 2 ? EL.ipp : EL.ipp - 1;
  if (ipt != g_ipp_old && EL.ippty != g_ippty_old) OUT("");
  g_ipp_old = ipt;
  g_ippty_old = EL.ippty;
  const char* kind = kinds[std::clamp(KIND, 1, 5) - 1];
  if (bend)
    OUTF("(1X,2I4,2X,A8,F7.0,3X,I3,4X,A4,I5,2X,3F15.0)",
         {EL.is, ipt, B31_FAMILY::TYPE_NAME(EL.ippty), G * 57.29578f, K, kind, L, V[0], V[1], V[2]});
  else
    OUTF("(1X,2I4,2X,2(A8),2X,I3,4X,A4,I5,2X,3F15.0)",
         {EL.is, ipt, B31_FAMILY::TYPE_NAME(EL.ippty), TALV_TYPES::POS(EL.ipop), K, kind, L, V[0], V[1], V[2]});
}

}  // namespace

// Joins static moments S and dynamic moments D into the worse of the possible sums. For signed D
// it takes whichever of S + D and D - S is longer, which the sign of their product decides: S
// (3,0,0) and D (-4,0,0) give -12, so the result is (-7,0,0). Unsigned D is added to the size of
// each component, so it must not be negative.
Vec3 OCCASIONAL_MOMENT(const Vec3& S, const Vec3& D, bool SIGNED) {
  Vec3 O{};
  for (std::size_t i = 0; i < 3; ++i)
    O[i] = SIGNED ? (DOT(S, D) > 0 ? S[i] + D[i] : D[i] - S[i]) : std::fabs(S[i]) + D[i];
  return O;
}

// Runs the whole occasional calculation. OUTCMB first reads the combinations into COMBS, then each
// piece is worked out by STRTO or BENDO and written, and branch and system maxima follow. It also
// replaces the layout in AD.sec, which put_occasional and OUTRS2 both depend on.
void Bs806Check::CALCO() {
  const int C = OV.ncomb, N = OV.nrhv;
  // A record with kind 2 and no text. It raises the level in Bs806Check::OUTWRN, which would
  // otherwise take the first real warning of this part for the change of level and not print it.
  WARN(" 2");
  // Two words, eight characters, for each case. The names must be there before OUTCMB prints them.
  GETVA(AD.st.iadr1[sv1::kCaseNames], NAME71.data(), 2 * N, kSv1File);
  const int A = geti(AD.st.code_pair(OV.iscm));
  if (A == 0) FILE_FAULT("RESULTS FILE CORRUPT: OCCASIONAL COMBINATIONS WITHOUT A COMBINATION BLOCK");
  // ADCALO: the occasional section at the free address, recorded nowhere else.
  if (C > 100000) FILE_FAULT("RESULTS FILE CORRUPT: COMBINATION COUNT OUT OF RANGE");
  const i32 F = geti(AD.st.free_word());
  const sv1::Bs806Section s = sv1::bs806_occasional_section(C, OV.nbran, F);
  for (std::size_t k = 0; k < s.leng3.size(); ++k) {
    AD.sec.leng3[k] = s.leng3[k];
    AD.sec.iadr3[k] = s.iadr3[k];
  }
  AD.sec.lngst = s.lngst;
  // The piece blocks follow directly behind the second area of the section. From here AD.ipos is
  // the write address of the current piece.
  AD.ipos = AD.sec.iadr3[1] + AD.sec.leng3[1];
  bool dynamic = false;
  OUTCMB(static_cast<int>(sv1::Bs806BlockHead::first_occasional(A, NMSR, NMHS)), dynamic);
  SYMAX.resize(C);
  SYMAX.fill(BS806_SYSMAX_T{});
  BRMAX.resize(C);
  SIO_O.resize(C);
  ANGLE_O.resize(C);
  // The dynamics files are opened only if a combination really names a dynamic case; the run stops
  // if either cannot be opened.
  if (dynamic && OV.ndcomb > 0) {
    int ierr = 0;
    OPFILE(3, ierr);
    if (ierr == 0) OPFILE(4, ierr);
    if (ierr != 0) STOP_RUN(1);
    RDDYN();
    if (OV.istat == 3)
      for (int k = 1; k <= C; ++k)
        if (COMBS[static_cast<std::size_t>(k - 1)].idoc.size() > 1)
          WARN_FORMAT("(' 2WARNING - COMBINATION NO.',I4,' HAS MORE THAN ONE TIME-HISTORY CASE - ONLY THE FIRST "
                      "IS USED')",
                      {k});
  } else {
    // SETDBR and MOMTO use dynamics only when this is 2, so setting 1 makes them leave the dynamic
    // part out.
    OV.isdy = 1;
  }
  // Forces DGNOUT to start a page with its heading at its first line.
  PAR.line = 999;
  for (int ib = 1; ib <= OV.nbran; ++ib) {
    BRMAX.fill(BS806_BRANCHMAX_T{});
    EL = PIPE_ELEMENT_T{};
    EL.is = ib;
    READBR(ib);
    // Comes after READBR because SETDBR compares its number of pieces with that in BRAN.
    if (OV.isdy == 2) SETDBR(ib);
    for (int ip = 1; ip <= BRAN.numpp; ++ip) {
      EL.inp = ip;
      // BENDO keeps a section only if its ratio beats the one held here, so the values of the
      // previous piece have to be gone.
      SIO_O.fill(BS806_STRESS_OCC_T{});
      ANGLE_O.fill(0);
      READFR();
      READEL();
      const std::array<i32, sv1::kBs806HeadWords> head = {EL.ipp, EL.ippty};
      putw(AD.ipos, head.data(), sv1::kBs806HeadWords);
      switch (PIECE_KIND()) {
        case PieceKind::Straight:
        case PieceKind::Special:
        case PieceKind::Rigid: STRTO(); break;
        case PieceKind::Bend:
        case PieceKind::Mitre: BENDO(); break;
        default: break;   // a reducer keeps its head words and takes no part in the maxima
      }
      // The address moves on by a full block for each kind of piece, also for a reducer that wrote
      // only its head, so that each piece can be found from its number alone.
      AD.ipos += AD.sec.lngst;
    }
    // PTBMXO: the branch block; then the system maxima.
    for (int k = 1; k <= C; ++k) {
      const BS806_BRANCHMAX_T& b = BRMAX(k);
      std::array<i32, sv1::kBs806BranchMaxWords> w{sv1::real_word(b.stress), sv1::real_word(b.angle), b.ipt, b.isp,
                                                   b.ippty};
      putw(BRAN.iadst + sv1::kBs806BranchMaxWords * (k - 1), w.data(), sv1::kBs806BranchMaxWords);
    }
    // Takes place while BRMAX still holds this branch, since the next pass clears it.
    SYSMAX();
  }
  PTSMX();
}

// Reads each combination into COMBS, checks it and prints it, and sets DYNAMIC if one of them
// lists a dynamic case. FIRST must be the address of the first combination, and the records are
// walked in the same way as in occasional_use.
void Bs806Check::OUTCMB(int FIRST, bool& DYNAMIC) {
  const int C = OV.ncomb;
  PGHEAD();
  std::string edition;
  // Spaces the year out to match the title: 1990 becomes "1 9 9 0", seven characters for the A7 of
  // the format.
  for (char ch : std::to_string(DESIGN_CODES::BASEYR())) {
    if (!edition.empty()) edition += ' ';
    edition += ch;
  }
  OUTF("(/,32X,'B S 8 0 6    ',A7,'    O C C A S I O N A L    L O A D I N G',/,32X,60('*'),///,22X,"
       "'COMBINATION    STRESS    SUSTAINED',10X,'O C C A S I O N A L',8X,'C A S E S',/,24X,'NUMBER',7X,"
       "'FACTOR',6X,'CASE',17X,'S T A T I C',15X,'DYNAMIC',/)",
       {edition});
  COMBS.assign(static_cast<std::size_t>(C), BS806_COMBS_OCC_T{});
  DYNAMIC = false;
  int a = FIRST;
  auto name = [](i32 c) { return c >= 1 ? TEXT_FIELD(NAME71(c).view(), 8) : BLANKS(8); };
  for (int k = 1; k <= C; ++k) {
    CHECK_IN_FILE(a, sv1::Bs806OccasionalHead::kWords, "AN OCCASIONAL COMBINATION");
    std::array<i32, sv1::Bs806OccasionalHead::kWords> w{};
    GETVA(a, w.data(), sv1::Bs806OccasionalHead::kWords, kSv1File);
    sv1::Bs806OccasionalHead h;
    sv1::from_words(w.data(), w.size(), h, "occasional combination");
    BS806_COMBS_OCC_T& c = COMBS[static_cast<std::size_t>(k - 1)];
    c.strfac = h.strfac;
    c.isus = h.isus;
    // The factor on the allowable of the combination's ratio.
    REFUSE_BEYOND_RULE(valueranges::kOccasionalFactor, c.strfac, "A STRESS FACTOR", a, "OCCASIONAL COMBINATION " + std::to_string(k));
    const i32 nsoc = h.nsoc, ndoc = h.ndoc;
    if (nsoc < 0 || nsoc > kMaxListCases || ndoc < 0 || ndoc > kMaxListCases)
      FILE_FAULT("RESULTS FILE CORRUPT: OCCASIONAL COMBINATION " + std::to_string(k) +
                 " LISTS MORE THAN 150 CASES OR A NEGATIVE NUMBER");
    // A sustained case of 0 is allowed and means the combination has none; it prints as a blank
    // name and MOMTO gives it no sustained moment.
    if (c.isus < 0 || c.isus > OV.nrhv)
      FILE_FAULT("RESULTS FILE CORRUPT: OCCASIONAL COMBINATION " + std::to_string(k) + " NAMES A LOAD CASE OUTSIDE 1 TO " +
                 std::to_string(OV.nrhv));
    a += sv1::Bs806OccasionalHead::kWords;
    CHECK_IN_FILE(a, static_cast<long long>(nsoc) + ndoc, "AN OCCASIONAL COMBINATION");
    c.isoc.resize(static_cast<std::size_t>(nsoc));
    c.idoc.resize(static_cast<std::size_t>(ndoc));
    if (nsoc > 0) GETVA(a, c.isoc.data(), nsoc, kSv1File);
    if (ndoc > 0) GETVA(a + nsoc, c.idoc.data(), ndoc, kSv1File);
    for (i32 v : c.isoc)
      if (!VALID_CASE(v))
        FILE_FAULT("RESULTS FILE CORRUPT: OCCASIONAL COMBINATION " + std::to_string(k) + " NAMES LOAD CASE " +
                   std::to_string(v));
    a += nsoc + ndoc;
    if (ndoc > 0) DYNAMIC = true;
    std::vector<rt::Item> items = {k, c.strfac, name(c.isus)};
    for (std::size_t j = 0; j < 3; ++j) items.emplace_back(j < c.isoc.size() ? name(c.isoc[j]) : BLANKS(8));
    for (std::size_t j = 0; j < 3 && j < c.idoc.size(); ++j) items.emplace_back(c.idoc[j]);
    rt::write_format(kUnitTl3, "(/,25X,I3,10X,F4.2,6X,A8,5X,3(2X,A8),3X,3(2X,I4))", items);
    // The first line has room for three static and three dynamic cases; further static ones follow
    // in threes, padded with blanks. Seven static cases take three lines: 3, 3 and 1.
    for (std::size_t j = 3; j < c.isoc.size(); j += 3) {
      std::vector<rt::Item> more;
      for (std::size_t q = j; q < j + 3; ++q) more.emplace_back(q < c.isoc.size() ? name(c.isoc[q]) : BLANKS(8));
      rt::write_format(kUnitTl3, "(61X,3(2X,A8))", more);
    }
  }
}

// Sets the position code and the factors betao and betas for one end, from the end's code m and
// the piece's shape. At a branch end it needs the diameters and thicknesses TOPOL has provided, so
// STRTO calls TOPOL first.
void Bs806Check::SIFPO(int /*KIND*/, int IEND) {
  const float io = (IEND == 1 ? EL.sif1 : EL.sif2).io;
  const int m = EL.k[static_cast<std::size_t>(IEND - 1)];
  float bo = 0;
  switch (PIECE_KIND()) {
    case PieceKind::Straight: {
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Straight));
      // The mean radius of the pipe. With T 10 and OD_M 210 it is 100; code 19 then gives h = 4.4
      // * 10 / 100 = 0.44 and a factor of 0.9 / 0.44^(2/3), about 1.56.
      const float T = THIC_M, r2 = (OD_M - THIC_M) / 2;
      float h = 0;
      if (m == 19) h = QUOT(4.4f * T, r2);
      else if (m == 20) h = QUOT(std::pow(T + io / 2, 2.5f), std::pow(T, 1.5f) * r2);
      else if (m == 21) h = QUOT((1 + QUOT(THIC_B, r2)) * T, r2);
      if (m >= 19 && m <= 21) bo = QUOT(0.9f, std::pow(h, 2.0f / 3));
      else if (m == 9) bo = io;
      else bo = 1.0f;
      break;
    }
    case PieceKind::Bend: {
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Bend));
      // Wall times bend radius over the square of the pipe radius: 10 * 300 / 100^2 = 0.3, which
      // gives about 2.01 by the last rule. Codes 13 and 12 use the smaller exponents 1/3 and 1/2,
      // so with h below 1 their factor is lower.
      const float h = QUOT(EL.thikp * EL.r, EL.rp * EL.rp);
      if (m == 13) bo = QUOT(0.9f, std::cbrt(h));
      else if (m == 12) bo = QUOT(0.9f, std::sqrt(h));
      else if (m == 11) bo = io;
      else bo = QUOT(0.9f, std::pow(h, 2.0f / 3));
      break;
    }
    case PieceKind::Special:
    case PieceKind::Rigid:
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, EL.ippty);
      bo = 1.0f;
      break;
    // Leaves with zeros before the lower limit of 1 below is applied; CALCO does not work out
    // reducers.
    case PieceKind::Reducer: OST.betao = OST.betas = 0; return;
    case PieceKind::Mitre: {
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Mitre), EL.m);
      const float h = EL.hp;
      if (!EL.m.wide) {
        if (m == 17) bo = QUOT(0.9f, std::cbrt(h));
        else if (m == 16) bo = QUOT(0.9f, std::sqrt(h));
        else if (m == 15) bo = QUOT(0.9f, std::pow(h, 2.0f / 3));
      } else {
        // Wide mitres use this one rule whatever the code at the end is.
        bo = QUOT(0.9f, std::pow(h, 2.0f / 3));
      }
      break;
    }
    default: break;
  }
  OST.betao = std::max(bo, 1.0f);
  // STRSO multiplies each moment by this reduced factor, never below 1: betao 1.2 gives 0.9 and so
  // counts as 1. The full betao serves for the branch thickness in STRTO and is stored for the
  // listing.
  OST.betas = std::max(0.75f * OST.betao, 1.0f);
}

// Finds the three resultants of combination K at one position: sustained, occasional and their
// sum. For a bend G is the angle from its first end and N the section number, and BNANG must have
// been called for that angle; elsewhere IEND selects the end.
void Bs806Check::MOMTO(int IEND, int N, float G, int K) {
  const BS806_COMBS_OCC_T& c = COMBS[static_cast<std::size_t>(K - 1)];
  const bool bend = IS_BEND();
  auto moment = [&](int L) -> Vec3 {
    if (!bend) return MOMENTS(END_LOADS(L, IEND));
    Load6 f{};
    // Static results are kept at the ends only, so inside a bend the loads of the first end are
    // carried round to angle G.
    BENFOR(END_LOADS(L, 1), G, L, f);
    return MOMENTS(f);
  };
  if (c.isus > 0) {
    const Vec3 m = moment(c.isus);
    OST.bmsu = norm(m);
    DGNOUT(*this, IEND, G, K, 1, c.isus, m);
  } else {
    OST.bmsu = 0;
  }
  Vec3 S{};
  for (i32 l : c.isoc) {
    const Vec3 m = moment(l);
    DGNOUT(*this, IEND, G, K, 2, l, m);
    // Static occasional cases are added component by component with their signs, so opposing cases
    // can cancel before the resultant is taken.
    ADD_TO(S, m);
  }
  Vec3 O = S;
  if (!c.idoc.empty() && OV.isdy == 2) {
    Vec3 D{};
    // With istat 3 the dynamic values have signs and belong to the two ends of the piece, and only
    // the first dynamic case is used. Otherwise they are read at each point and added over all
    // dynamic cases.
    if (OV.istat == 3) {
      Load6 d1{}, d2{};
      GETDL2(d1, d2, c.idoc.front());
      if (!bend) {
        D = MOMENTS(IEND == 1 ? d1 : d2);
      } else if (G <= 0.01f) {
        D = MOMENTS(d1);
      } else if (std::fabs(EL.phi - G) <= 0.01f) {
        D = MOMENTS(d2);
      } else {
        const float phi = EL.phi, theta = G - phi / 2;
        // Weights for the loads carried from the two ends, which add up to 1. With phi 1.5 and G
        // 0.5, theta is -0.25, so fa is 0.33 and fb 0.67: the nearer end counts for more.
        const float fa = (theta + phi / 2) / phi, fb = (phi / 2 - theta) / phi;
        Vec3 r1{}, r2{};
        for (std::size_t i = 0; i < 3; ++i) {
          // Lever arms from each end of the bend to the section. B_GTH is the position of the
          // section BENDO is working on, so it must be up to date for this G.
          r1[i] = B_GTH[i] - static_cast<float>(EL.g1[i]);
          r2[i] = B_GTH[i] - static_cast<float>(EL.g2[i]);
        }
        const Vec3 a = CROSS(FORCES(d2), r2), b = CROSS(FORCES(d1), r1);
        for (std::size_t i = 0; i < 3; ++i) D[i] = fa * (a[i] + d2[3 + i]) - fb * (b[i] + d1[3 + i]);
      }
      O = OCCASIONAL_MOMENT(S, D, true);
    } else {
      const int point = bend ? N : IEND;
      for (i32 l : c.idoc) {
        const Vec3 m = GETDL3(point, l);
        DGNOUT(*this, IEND, G, K, 4, l, m);
        ADD_TO(D, m);
      }
      O = OCCASIONAL_MOMENT(S, D, false);
    }
  }
  OST.bmoc = norm(O);
  // The sum of two lengths, not the length of a vector sum: 30 sustained and 40 occasional give 70
  // whatever their directions.
  OST.bmso = OST.bmoc + OST.bmsu;
  DGNOUT(*this, IEND, G, K, 5, 0, {OST.bmsu, OST.bmoc, OST.bmso});
}

// Turns the resultants MOMTO left in OST into stresses and the ratio. It relies on clear_results
// having zeroed the fields, since those of a missing sustained or occasional part are not written.
void Bs806Check::STRSO(int K) {
  const BS806_COMBS_OCC_T& c = COMBS[static_cast<std::size_t>(K - 1)];
  const float z = EL.z;
  if (c.isus > 0) {
    OST.pr_sust = LCD(c.isus).p * EL.pfacl;
    OST.sig_sust = QUOT(OST.bmsu * OST.betas, z) + OST.pr_sust;
  }
  // A combination without static occasional cases takes pressure and allowable from its
  // sustained case.
  const i32 ref = !c.isoc.empty() ? c.isoc.front() : c.isus;
  if (!c.isoc.empty() || !c.idoc.empty()) {
    float p = ref > 0 ? LCD(ref).p : 0.0f;
    // The occasional pressure is the highest among the static occasional cases, while the
    // allowable below comes from the first of them alone.
    for (i32 l : c.isoc) p = std::max(p, LCD(l).p);
    OST.pr_occ = EL.pfacl * p;
    OST.sig_occ = QUOT(OST.bmoc * OST.betas, z) + OST.pr_occ;
  }
  // The pressure acts in both parts, so only the larger pressure stress is added. A moment stress
  // of 60 with pressure stresses of 20 and 25 gives 85; with factor 1.2 and an allowable of 100
  // the ratio is 0.71.
  OST.sigso = QUOT(OST.bmso * OST.betas, z) + std::max(OST.pr_sust, OST.pr_occ);
  // Written as a negation so that a factor that is not a number ends here too.
  if (!(c.strfac > 0)) {
    OST.ratio = kNotDefined;
    return;
  }
  OST.ratio = QUOT(OST.sigso, c.strfac * (ref > 0 ? LCD(ref).astrs : 0.0f));
}

namespace {

// The cast limits the reset to the result part of OST. SIFPO sets betao and betas once before the
// loop over combinations, and they are still needed by STRSO and put_occasional.
void clear_results() { static_cast<BS806_STRESS_OCC_T&>(OST) = BS806_STRESS_OCC_T{}; }

// PUTBTO and BRSMXO of one position.
void put_occasional(int KIND) {
  // Writes the results of all combinations at one position and updates the branch maxima. KIND is
  // 1 for the near end, 2 for a bend and 3 for the far end; SIO_O and ANGLE_O must be filled for
  // each combination.
  const int C = OV.ncomb, base = AD.ipos;
  const codecheck::SectionLayout& s = AD.sec;
  const bool far = KIND == 3;
  const int ipt = KIND == 1 ? EL.ipp - 1 : EL.ipp;
  for (int k = 1; k <= C; ++k) {
    const BS806_STRESS_OCC_T& r = SIO_O(k);
    const sv1::Bs806OccasionalMoments m{{r.bmsu, r.bmoc, r.bmso}};
    putw(base + sv1::bs806_moments(s, k, far), &m, sv1::Bs806OccasionalMoments::kWords);
    const sv1::Bs806OccasionalStresses st{r.pr_sust, r.sig_sust, r.pr_occ, r.sig_occ, r.sigso};
    const std::array<float, 9> all = {m.m[0], m.m[1], m.m[2], st.pr_sust, st.sig_sust, st.pr_occ, st.sig_occ, st.sigso, r.ratio};
    REFUSE_NOT_FINITE_RESULTS(all.data(), all.size(), k);
    putw(base + sv1::bs806_stresses(s, k, far, true), &st, sv1::Bs806OccasionalStresses::kWords);
    if (KIND == 2) {  // a bend's angle in the far end's first words
      // A bend has no far end of its own, so these words are free for the angle; OUTRS2 reads it
      // back from the stress words.
      putw(base + sv1::bs806_moments(s, k, true), &ANGLE_O(k), 1);
      putw(base + sv1::bs806_stresses(s, k, true, true), &ANGLE_O(k), 1);
    }
    putw(base + sv1::bs806_ratio(s, k, far), &r.ratio, 1);
    const float rr = ratio_for_maxima(r.ratio);
    // With equal ratios the later position replaces the earlier one. The first position is
    // accepted even with ratio 0, so a branch with a calculated piece always names a point.
    if (!(BRMAX(k).ratio > rr)) BRMAX(k) = {r.sigso, rr, ipt, KIND, EL.ippty, ANGLE_O(k)};
  }
  const int ai = base + sv1::bs806_sif_group(s, far);
  putw(ai, &EL.ipop, 1);
  const std::array<float, 2> f = {OST.betao, OST.betas};
  putw(ai + sv1::kBs806SifFactorsWord, f.data(), 2);
}

}  // namespace

// Checks both ends of a piece that is not a bend. For each end the order is fixed: TOPOL, then
// SIFPO, then the section modulus, then moments and stresses for each combination, and writing
// last.
void Bs806Check::STRTO() {
  for (int e = 1; e <= 2; ++e) {
    const int kind = e == 1 ? 1 : 3;
    // TOPOL is called only at the ends of the branch, so these values are put back for each end
    // and none from the other end remains.
    F_MAIN = 1;
    A_1 = EL.a;
    A_2 = EL.at;
    if ((e == 1 && EL.inp == 1) || (e == 2 && EL.inp == BRAN.numpp)) TOPOL(e, false);
    SIFPO(kind, e);
    const float z_save = EL.z;
    // For a connection whose two diameters differ by more than 0.1 per cent, the modulus uses an
    // effective wall: the smaller of THIC_M and betao * THIC_B. Walls of 10 and 6 with betao 1.5
    // give 9; with betao 2 the limit of 10 applies. SIFPO must have set betao before this.
    if (F_MAIN == 3 && OD_B != 0 && std::fabs(OD_M / OD_B - 1) > 0.001f)
      EL.z = 3.14159265f * EL.rp * EL.rp * std::min(THIC_M, OST.betao * THIC_B);
    for (int k = 1; k <= OV.ncomb; ++k) {
      clear_results();
      MOMTO(e, e, 0, k);
      // A stiff piece keeps its moments, but its stresses and ratio stay zero.
      if (!IS_STIFF()) STRSO(k);
      SIO_O(k) = OST;
    }
    // The modulus belongs to the element, so it is put back before the second end uses it.
    EL.z = z_save;
    put_occasional(kind);
  }
}

// Goes round the bend from angle 0 to phi for each combination and keeps the section with the
// highest ratio. Only that section is written, so the stresses of different combinations may
// belong to different angles.
void Bs806Check::BENDO() {
  const bool mitre = PIECE_KIND() == PieceKind::Mitre;
  const float step0 = mitre ? EL.m.psi : kBendStep, tol = 0.1f * kBendStep;
  SIFPO(2, 1);
  for (int k = 1; k <= OV.ncomb; ++k) {
    EL.m.nmit = 0;
    float G = 0, step = step0;
    for (int n = 1; n <= kMaxSections; ++n) {
      // BNANG works on a copy, and everything after it uses g, including the next step and the
      // test for the end of the bend.
      float g = G;
      BNANG(g, true);
      clear_results();
      MOMTO(1, n, g, k);
      STRSO(k);
      // The comparison is strict, so of equal sections the first one is kept.
      if (OST.ratio > SIO_O(k).ratio) {
        SIO_O(k) = OST;
        // For a mitre the joint number is kept in place of an angle.
        ANGLE_O(k) = mitre ? static_cast<float>(EL.m.nmit) : g;
      }
      // Ends at phi within half a degree, or at once when a mitre has no angle to step by.
      if (std::fabs(g - EL.phi) < tol || !(step > 0)) break;
      if (mitre) {
        // A mitre is checked at its ends and joints: half a step, full steps between joints, half
        // a step at the end. Three joints with psi 15 degrees give 0, 15, 45, 75 and 90. The test
        // for the last joint must come second, so that a single joint is followed by a half step.
        if (EL.m.nmit == 1) step = 2 * EL.m.psi;
        if (EL.m.nmit == EL.m.njoint) step = EL.m.psi;
      }
      EL.m.nmit = std::min(EL.m.nmit + 1, EL.m.njoint + 1);
      G = g + step;
    }
  }
  put_occasional(2);
}

// ----- Occasional printout ------------------------------------------------------------------

namespace {

void TITLO(Bs806Check& c) {
  c.PGHEAD();
  PAR.line += 7;
  OUTF("(/,22X,'M O M E N T S  A N D  S T R E S S E S  A T  S I G N I F I C A N T  P O I N T S',/,22X,78('*'),//,"
       "T41,'S U S T A I N E D',T67,'O C C A S I O N A L',T95,'C O M B I N E D',//,'   BRANCH',T16,'SECTION',T30,"
       "'COMB',T38,2('MOMENT P-STRESS   STRESS   '),'MOMENT   STRESS  RATIO',T121,'SIF')",
       {});
  switch (OV.iuno) {
    case 1:
      OUTF("('   NO. PT.  TYPE   POSITION  NO.',5X,2('lb ft    psi',7X,'psi',5X),'lb ft     psi')", {});
      break;
    case 2:
      OUTF("(3X,'NO. PT.  TYPE   POSITION  NO.',5X,2(' N m    kN/sqm    kN/sqm   '),' N m     kN/sqm')", {});
      break;
    case 3:
      OUTF("(3X,'NO. PT.  TYPE   POSITION  NO.',5X,2(' kg m   kg/sqm    kg/sqm   '),' kg m    kg/sqm')", {});
      break;
    default: break;
  }
}

}  // namespace

// Prints the occasional results by reading them back from the file. It needs COMBS from OUTCMB and
// the section layout CALCO put into AD.sec, so it can only run after CALCO.
void Bs806Check::OUTRS2() {
  const int C = OV.ncomb;
  const float sf = B31_FAMILY::STRESS_FACTOR(), md = B31_FAMILY::MOMENT_DIVISOR();
  TITLO(*this);
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
    // Under the banner, what each combination's ratio is taken against on this branch: its
    // stress factor times the allowable of its first static occasional case (without one, of
    // its sustained case).
    std::vector<std::string> items;
    for (int k = 1; k <= C && k <= static_cast<int>(COMBS.size()); ++k) {
      const BS806_COMBS_OCC_T& c = COMBS[static_cast<std::size_t>(k - 1)];
      // The same choice of reference case as in STRSO; the two must stay alike or the printed
      // allowable would not match the ratio. Combinations without a usable case are left out of
      // the line.
      const i32 ref = !c.isoc.empty() ? c.isoc.front() : c.isus;
      if (ref < 1 || ref > OV.nrhv) continue;
      items.push_back("  COMB" + rt::edit_i(k, 3) + ":" + rt::edit_f(c.strfac, 5, 2) + " x" +
                      rt::edit_f(LCD(ref).astrs * sf, 10, 0) + " (" + std::string(NAME71(ref).trimmed()) + ")");
    }
    const std::vector<std::string> allowables =
        B31_FAMILY::ITEM_LINES(BLANKS(16) + "ALLOWABLES (RATIO = COMBINED STRESS / ALLOWABLE):", items);
    const int n = static_cast<int>(allowables.size());
    if (C + PAR.line + n > 56) TITLO(*this);
    OUT("");
    OUT(BRANCH_BANNER(15));
    for (const std::string& l : allowables) OUT(l);
    PAR.line += 2 + n;
    for (int p = 1; p <= BRAN.numpp; ++p) {
      READ_RESULT_PIECE(p);
      const int base = AD.nolst;
      const codecheck::SectionLayout& s = AD.sec;
      const bool bend = IS_BEND();
      for (int half = 1; half <= (bend ? 1 : 2); ++half) {
        const bool far = half == 2;
        std::array<float, 3> sif{};
        GETVA(base + sv1::bs806_sif_group(s, far), sif.data(), 3, kSv1File);
        i32 ipop = 0;
        // The first word of the group is the integer position code, read here together with the
        // reals, so its bits are copied instead of converting the value.
        std::memcpy(&ipop, &sif[0], 4);
        const int ipt = half == 1 ? EL.ipp - 1 : EL.ipp;
        if (C + PAR.line + 1 >= 58) TITLO(*this);
        PAR.line += C + 1 + (C == 1 ? 1 : 0);
        for (int k = 1; k <= C; ++k) {
          sv1::Bs806OccasionalMoments mo;
          sv1::Bs806OccasionalStresses st;
          float ratio = 0, ang = 0;
          GETVA(base + sv1::bs806_moments(s, k, far), &mo, sv1::Bs806OccasionalMoments::kWords, kSv1File);
          GETVA(base + sv1::bs806_stresses(s, k, far, true), &st, sv1::Bs806OccasionalStresses::kWords, kSv1File);
          const std::array<float, 3>& m = mo.m;
          GETVA(base + sv1::bs806_ratio(s, k, far), &ratio, 1, kSv1File);
          if (bend) GETVA(base + sv1::bs806_stresses(s, k, true, true), &ang, 1, kSv1File);
          ang = B31_FAMILY::LISTED_ANGLE(ang);
          // Moments and stresses alternate in the order of the columns: sustained, occasional,
          // combined. Ratio and mark come last, and the formats below count on this order.
          const std::vector<rt::Item> vals = {m[0] / md,       st.pr_sust * sf, st.sig_sust * sf, m[1] / md,
                                              st.pr_occ * sf,  st.sig_occ * sf, m[2] / md,        st.sigso * sf,
                                              ratio,           STAR2(ratio)};
          std::vector<rt::Item> items;
          const bool first = k == 1;
          if (bend) {
            if (first) items = {EL.is, ipt, B31_FAMILY::TYPE_NAME(EL.ippty), ang, k};
            else items = {ang, k};
          } else {
            if (first) items = {EL.is, ipt, B31_FAMILY::TYPE_NAME(EL.ippty), TALV_TYPES::POS(ipop), k};
            else items = {k};
          }
          items.insert(items.end(), vals.begin(), vals.end());
          // The factor is the same for each combination at a position, so it stands only on the
          // first line, and a stiff piece shows none. It has to be the last item, since only the
          // first-line formats have a field for it.
          const bool sifcol = first && !IS_STIFF();
          if (sifcol) items.emplace_back(sif[1]);
          const char* fmt =
              bend ? (first ? "(/,1X,2I4,2X,A8,F7.0,3X,I3,2X,8F9.0,2X,F5.2,2X,A2,2X,F5.2)"
                            : "(19X,F7.0,3X,I3,2X,8F9.0,2X,F5.2,2X,A2)")
                   : (first ? "(/,1X,2I4,2X,A8,1X,A8,1X,I3,2X,8F9.0,2X,F5.2,2X,A2,2X,F5.2)"
                            : "(29X,I3,2X,8F9.0,2X,F5.2,2X,A2)");
          rt::write_format(kUnitTl3, fmt, items);
        }
      }
    }
  }
  // MYSOTO: the system maxima of the combinations.
  if (C + PAR.line + 1 > 59) PGHEAD();
  OUT("");
  for (int k = 1; k <= C; ++k) {
    std::array<i32, 6> w{};
    // The stress arrives as the bits of a real among integer words, so word_real turns it back
    // before it is scaled.
    GETVA(sv1::bs806_system_max(AD.sec, k), w.data(), sv1::kBs806SystemMaxWords, kSv1File);
    OUTF("(4X,'THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.',I4,' IS ',F10.0,1X,A,"
         "' IN BRANCH',I5,' AT POINT',I5)",
         {k, sv1::word_real(w[0]) * sf, B31_FAMILY::STRESS_UNIT(), w[2], w[3]});
  }
}

}  // namespace BS806
