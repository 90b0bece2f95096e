#include "codecheck/b31family.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>
#include <string>
#include <string_view>

#include "rt/format.hpp"
#include "talv/common.hpp"

namespace B31_FAMILY {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;

namespace {

std::string f(double v, int w, int d) { return rt::edit_f(v, w, d); }

// Branch header of the results pass.
void branch_header() {
  OUT("");
  OUT(BRANCH_BANNER(15));
  PAR.line += 2;
}

}  // namespace

float STRESS_FACTOR() { return OV.iuno == 2 ? 1000.0f : OV.iuno == 3 ? 1.0e6f : 1.0f; }
const char* STRESS_UNIT() { return OV.iuno == 2 ? "kN/sqm" : OV.iuno == 3 ? "kg/sqm" : "psi"; }

std::string ALLOWABLE_ITEM(std::string_view WORDS, float ALLOWABLE, int ICASE) {
  return "  " + std::string(WORDS) + rt::edit_f(ALLOWABLE * STRESS_FACTOR(), 10, 0) + " (" +
         std::string(CASE_NAME(ICASE).trimmed()) + ")";
}

std::vector<std::string> ITEM_LINES(const std::string& HEAD, const std::vector<std::string>& ITEMS) {
  if (ITEMS.empty()) return {};
  std::vector<std::string> lines{HEAD};
  for (const std::string& item : ITEMS) {
    if (lines.back().size() > HEAD.size() && lines.back().size() + item.size() > 132)
      lines.push_back(BLANKS(static_cast<int>(HEAD.size())));
    lines.back() += item;
  }
  return lines;
}

std::vector<std::string> ALLOWABLES_OF_COMB(int k, const std::vector<std::string>& ITEMS) {
  return ITEM_LINES(BLANKS(16) + "ALLOWABLES OF COMB" + rt::edit_i(k, 3) + ":", ITEMS);
}

std::vector<std::string> CASE_ALLOWABLES(int k, bool FACTOR, bool CREDIT) {
  const COMBINATION_T& c = COMB(k);
  std::vector<std::string> items;
  if (VALID_CASE(c.sus)) items.push_back(ALLOWABLE_ITEM("SUSTAINED", LCD(c.sus).astrs, c.sus));
  if (VALID_CASE(c.sus) && (c.ocst[0] != 0 || c.ocdy != 0)) {
    const int K = VALID_CASE(c.ocst[0]) ? c.ocst[0] : c.sus;
    // A factor that is not positive counts as 1, as in the stresses.
    const std::string f = FACTOR ? rt::edit_f(c.kst[0] > 0 ? c.kst[0] : 1.0f, 5, 2) + " x" : "";
    items.push_back(ALLOWABLE_ITEM("SUST + OCC" + f, LCD(K).astrs, K));
  }
  if (VALID_CASE(c.therm)) {
    std::string t = ALLOWABLE_ITEM("THERMAL", LCD(c.therm).astrs, c.therm);
    if (CREDIT && VALID_CASE(c.sus))
      t += " + f (SUSTAINED ALLOWABLE - SUSTAINED STRESS, NOT BELOW 0), f" + rt::edit_f(c.f, 5, 2);
    items.push_back(t);
  }
  return ALLOWABLES_OF_COMB(k, items);
}
float MOMENT_DIVISOR() { return OV.iuno == 1 ? 12.0f : 1000.0f; }

void CONV() {
  const float sf = STRESS_FACTOR(), md = MOMENT_DIVISOR();
  for (int k = 1; k <= NSTRESS; ++k) {
    // A combination's six moments and seven stresses lie together.
    MOMENT_T* m = &MREC(1, k);
    for (int j = 0; j < 6; ++j) {
      m[j].mt /= md;
      m[j].mo /= md;
      m[j].mi /= md;
    }
    STRESS_T* st = &SREC(1, k);
    for (int j = 0; j < 7; ++j) {
      STRESS_T& s = st[j];
      s.sa *= sf; s.sp *= sf; s.sb *= sf; s.st *= sf; s.se *= sf; s.sc *= sf; s.scn *= sf;
    }
  }
}

void CONVERT_B31_RANGE(RANGE_T& R) {
  const float md = MOMENT_DIVISOR();
  R.sr *= STRESS_FACTOR();
  R.mi /= md;
  R.mo /= md;
  R.mt /= md;
  R.angle = LISTED_ANGLE(R.angle);
}

int MODULUS_DECIMALS() { return OV.iuno == 1 ? 3 : 0; }
std::string MODULUS_TEXT(float Z, int W) {
  return Z > 0 ? rt::edit_f(Z, W, MODULUS_DECIMALS()) : std::string(static_cast<std::size_t>(W), ' ');
}

float LISTED_ANGLE(float A, talv::PieceKind K) { return K == talv::PieceKind::Bend ? A * 57.295776f + 0.1f : A; }
float LISTED_ANGLE(float A) { return LISTED_ANGLE(A, PIECE_KIND()); }

std::string OUTMSC(const MOMENT_T& M) { return f(M.mi, 10, 0) + f(M.mo, 10, 0) + f(M.mt, 10, 0); }

namespace {
bool wide_mitre() { return PIECE_KIND() == talv::PieceKind::Mitre && EL.m.wide; }
}  // namespace

bool BEND_USER_SIFS(int MK) { return !wide_mitre() && MK == 11; }

float BEND_H_POWER(int MK) {
  if (!wide_mitre()) {
    if (MK == 12 || MK == 16) return std::sqrt(EL.hp);
    if (MK == 13 || MK == 17) return std::cbrt(EL.hp);
  }
  return std::pow(EL.hp, 2.0f / 3.0f);
}

const char* TYPE_NAME(int IPPTY) {
  // Each kind's listing name in eight columns; eight blanks for a word that names no kind.
  static const auto names = [] {
    std::array<std::array<char, 9>, 7> n{};
    for (std::size_t w = 0; w < n.size(); ++w) {
      n[w].fill(' ');
      n[w][8] = '\0';
      const std::string_view name = talv::listing_name(talv::piece_kind(static_cast<std::int32_t>(w)));
      std::memcpy(n[w].data(), name.data(), name.size());
    }
    return n;
  }();
  return names[static_cast<std::size_t>(talv::word(talv::piece_kind(IPPTY)))].data();
}

char* OUTPOS_CPOS(char* at, float ANGLE1) {
  if (IS_BEND()) {
    at = rt::put_f(at, ANGLE1, 6, 0);
    std::memcpy(at, "  ", 2);
    return at + 2;
  }
  const rt::FixedText<8> pos = TALV_TYPES::POS(EL.ipop);
  std::memcpy(at, pos.view().data(), pos.view().size());
  return at + pos.view().size();
}

namespace {
Load6 loads_at_station(int L, int IEND) {
  Load6 out{};
  if (!IS_BEND()) {
    out = END_LOADS(L, IEND);
    for (float& v : out) v = -v;
    return out;
  }
  const Load6 f1 = END_LOADS(L, 1);
  BENFOR(f1, out, ALPHA, DEL, EL.sw, LCD(L).swf, L, BLENG, ATH);
  return out;
}
}  // namespace

Load6 B31FamilyHooks::CASE_LOADS(int L, int IEND) {
  if (L < 1 || L > OV.nrhv) return Load6{};
  KeptLoads* kept = STATION_LOADS(L, IEND);
  if (!kept) return loads_at_station(L, IEND);
  if (kept->station != STATION_LOADS_KEPT.open) {
    kept->loads = loads_at_station(L, IEND);
    kept->station = STATION_LOADS_KEPT.open;
  }
  return kept->loads;
}

void B31FamilyHooks::MODIFY_GEOM(int /*IEND*/) {
  SAVE_MODULUS_ETC();
  SET_EFFECTIVE_MODULUS(SIFS.ii);
}

void B31FamilyHooks::DIAGNOSTIC_LINES(int I, const Vec3& F, const Vec3& M, const Vec3* DF, const Vec3* DM,
                                      float FD) {
  static const char* const kinds[] = {"S ", "O ", "T ", "SO"};
  if (PAR.line >= 55) TITLES(6);
  const float md = MOMENT_DIVISOR();
  const std::array<float, 7> v = {F[0], F[1], F[2], M[0] / md, M[1] / md, M[2] / md, FD};
  const int k = MOMENT_COMB ? COMB_NUMBER(*MOMENT_COMB) : 0;
  REFUSE_NOT_FINITE_RESULTS(v.data(), v.size(), k);
  OUTF("(I4,I4,1X,A8,F7.4,1X,A2,7F13.0)",
       {EL.is, EL.ipp, TYPE_NAME(EL.ippty), ALPHA, kinds[std::clamp(I, 1, 4) - 1], v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
  ++PAR.line;
  if (DF && DM) {
    const std::array<float, 7> d = {(*DF)[0], (*DF)[1], (*DF)[2], (*DM)[0] / md, (*DM)[1] / md, (*DM)[2] / md, DFORCE(TR, *DF)};
    REFUSE_NOT_FINITE_RESULTS(d.data(), d.size(), k);
    OUTF("(25X,'D ',7F13.0)", {d[0], d[1], d[2], d[3], d[4], d[5], d[6]});
    ++PAR.line;
  }
}

void B31FamilyHooks::MOMENT(int IPT, int IEND, const COMBINATION_T& C) {
  // MOM comes cleared from the element loop.
  MOMENT_COMB = &C;
  STFSO = STMSO = DYF = DYM = DYFSO = DYMSO = Vec3{};
  const bool want = C.sus != 0 && (C.ocst[0] != 0 || C.ocdy != 0);
  const std::array<int, 3> L = {C.sus, C.ocst[0], C.therm};
  if (want) {
    const Load6 s = CASE_LOADS(C.sus, IEND);
    STFSO = FORCES(s);
    STMSO = MOMENTS(s);
  }
  for (int I = 1; I <= 3; ++I) {
    STF = STM = Vec3{};
    if (I == 2 && C.ocst[0] == 0 && C.ocdy != 0) {
      if (OV.istat != 3) {
        MOMENT_T& d = MOM[5];
        GETDL1(IPT, d.fd, d.mt, d.mo, d.mi, C.ocdy);
      } else {
        Load6 df1{}, df2{};
        GETDL2(df1, df2, C.ocdy);
        Load6 dl{};
        if (!IS_BEND()) {
          dl = IEND == 1 ? df1 : df2;
          for (float& v : dl) v = -v;
          DYF = FORCES(dl);
          DYM = MOMENTS(dl);
        } else if (std::fabs(PHI2 + THETA) <= 0.01f) {
          DYF = FORCES(df1);
          DYM = MOMENTS(df1);
        } else if (std::fabs(THETA - PHI2) <= 0.01f) {
          DYF = FORCES(df2);
          DYM = MOMENTS(df2);
          for (float& v : DYF) v = -v;
          for (float& v : DYM) v = -v;
        } else {
          const float t1 = EL.phi != 0 ? (PHI2 + THETA) / EL.phi : 0;
          const float t2 = EL.phi != 0 ? (PHI2 - THETA) / EL.phi : 0;
          Vec3 d1{}, d2{};
          for (int i = 0; i < 3; ++i) {
            d1[static_cast<std::size_t>(i)] = GTH[static_cast<std::size_t>(i)] - static_cast<float>(EL.g1[static_cast<std::size_t>(i)]);
            d2[static_cast<std::size_t>(i)] = GTH[static_cast<std::size_t>(i)] - static_cast<float>(EL.g2[static_cast<std::size_t>(i)]);
          }
          Vec3 m1 = MOMENTS(df1), m2 = MOMENTS(df2);
          ADD_TO(m1, CROSS(FORCES(df1), d1));
          ADD_TO(m2, CROSS(FORCES(df2), d2));
          for (int i = 0; i < 3; ++i) {
            const auto u = static_cast<std::size_t>(i);
            DYF[u] = t2 * df1[u] - t1 * df2[u];
            DYM[u] = t2 * m1[u] - t1 * m2[u];
          }
        }
        if (want) {
          DYFSO = DYF;
          DYMSO = DYM;
        }
      }
      DYNSTA(IPT, want);
      DGNOUT(2, STF, STM, &DYF, &DYM, MOM[2].fd);
      continue;
    }
    const int l = L[static_cast<std::size_t>(I - 1)];
    if (l == 0) continue;
    const Load6 ld = CASE_LOADS(l, IEND);
    STF = FORCES(ld);
    STM = MOMENTS(ld);
    if (I == 2 && want) {
      ADD_TO(STFSO, STF);
      ADD_TO(STMSO, STM);
    }
    MOM[static_cast<std::size_t>(I)] = RESOLVE(STM, STF);
    DGNOUT(I, STF, STM, nullptr, nullptr, MOM[static_cast<std::size_t>(I)].fd);
    if (I == 2 && want) {
      MOM[4] = RESOLVE(STMSO, STFSO);
      DGNOUT(4, STFSO, STMSO, nullptr, nullptr, MOM[4].fd);
    }
  }
}

void B31FamilyHooks::DYNSTA(int /*IPT*/, bool WANT_SUSOCC) {
  if (OV.istat == 3) {
    const float s = DESIGN_CODES::BASEYR() == 1980 ? DSSIGN(DYMSO, STMSO) : DSSIGN(DYM, STM);
    for (int i = 0; i < 3; ++i) {
      const auto u = static_cast<std::size_t>(i);
      DYM[u] = s * DYM[u] + STM[u];
      DYF[u] = s * DYF[u] + STF[u];
    }
    MOM[2] = RESOLVE(DYM, DYF);
    if (WANT_SUSOCC) {
      for (int i = 0; i < 3; ++i) {
        const auto u = static_cast<std::size_t>(i);
        DYMSO[u] = s * DYMSO[u] + STMSO[u];
        DYFSO[u] = s * DYFSO[u] + STFSO[u];
      }
      MOM[4] = RESOLVE(DYMSO, DYFSO);
    }
    return;
  }
  DYF = DYM = DYFSO = DYMSO = Vec3{};
  const float fd5 = MOM[5].fd;
  MOMENT_T m2 = RESOLVE(STM, STF);
  m2.fd = (std::fabs(m2.fd) + fd5) * SHKSGN(fd5, STF);
  MOM[2] = m2;
  if (WANT_SUSOCC) {
    MOMENT_T m4 = RESOLVE(STMSO, STFSO);
    m4.fd = (std::fabs(DFORCE(TR, STFSO)) + fd5) * SHKSGN(fd5, STFSO);
    MOM[4] = m4;
  }
}

void B31FamilyHooks::SRANGE(int /*ISP*/, int IEND, int /*IPT*/, float ALPHA_, int NMIT, float /*BLENG*/,
                            const Vec3& /*ATH*/) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const int n = NSTRESS;
  for (int I = 0; I <= n - 1; ++I) {
    const int hot1 = I >= 1 ? COMB(I).therm : 0;
    const int sus1 = I >= 1 ? COMB(I).sus : 0;
    if (I >= 1 && hot1 == 0) continue;
    const Load6 T1 = CASE_LOADS(hot1, IEND);
    const Load6 S1 = CASE_LOADS(sus1, IEND);
    for (int J = I + 1; J <= n; ++J) {
      const int hot2 = COMB(J).therm;
      if (hot2 == 0 || hot2 == hot1) continue;
      const int sus2 = COMB(J).sus;
      const Load6 T2 = CASE_LOADS(hot2, IEND);
      const Load6 S2 = CASE_LOADS(sus2, IEND);
      float bmit = 0, bmot = 0, tort = 0, sr = 0, asr = 0, rr = 0;
      SRCODE(hot1, hot2, sus1, sus2, T1, T2, S1, S2, TR, bmit, bmot, tort, SIFS, I, J, sr, asr, rr);
      RANGE_T& r = SRNG[1];
      if (rr > r.ratio + 1e-10f) {
        r.sr = sr;
        r.ratio = rr;
        r.mi = std::fabs(bmit);
        r.mo = std::fabs(bmot);
        r.mt = std::fabs(tort);
        r.hot = {hot1, hot2};
        r.comb = {I, J};
        r.angle = PIECE_KIND() == talv::PieceKind::Mitre ? static_cast<float>(NMIT) : ALPHA_;
      }
    }
  }
}

void B31FamilyHooks::BRSMAX(int ISP, int ICOMB) {
  const int point = ISP == 1 ? EL.ipp - 1 : EL.ipp;
  const std::array<int, 3> from = {1, 4, 3};
  for (int j = 1; j <= 3; ++j) {
    const STRESS_T& s = STR[static_cast<std::size_t>(from[static_cast<std::size_t>(j - 1)])];
    BRANCHMAX_T& b = BMAX(j, ICOMB);
    if (s.ratio > b.ratio) b = {s.sc, s.ratio, ALPHA, point, ISP, EL.ippty};
  }
}

void B31FamilyHooks::WRITE_TITLES() {
  STD_TITLES(1);
  PAR.line = kPageLines;
}

namespace {

// A heading line laid out by the columns of the lines it heads (columns from 1): each text is
// placed to end at the last column of a right-aligned number field, or to start at the first
// column of a text field, so that every heading stands over its values.
class HeadingLine {
 public:
  HeadingLine& right(int last, std::string_view t) { return put(last - static_cast<int>(t.size()) + 1, t); }
  HeadingLine& left(int first, std::string_view t) { return put(first, t); }
  // "<--- title --->" over the columns first..last, a blank before it.
  HeadingLine& span(int first, int last, std::string_view title) {
    const int room = last - first - static_cast<int>(title.size()) - 4;
    const int l = std::max(room / 2, 0), r = std::max(room - room / 2, 0);
    return put(first + 1, "<" + std::string(static_cast<std::size_t>(l), '-') + " " + std::string(title) + " " +
                          std::string(static_cast<std::size_t>(r), '-') + ">");
  }
  std::string str() const { return s_; }

 private:
  std::string s_;
  HeadingLine& put(int first, std::string_view t) {
    const std::size_t at = static_cast<std::size_t>(std::max(first, 1) - 1);
    if (s_.size() < at + t.size()) s_.resize(at + t.size(), ' ');
    s_.replace(at, t.size(), t);
    return *this;
  }
};

// The heading lines of page kind IGOTO under the page header; none for a kind without them.
// Each kind's columns are those of the lines PROUT, MYSOUT and the programs' PRTSIF write.
std::vector<std::string> heading_lines(int IGOTO) {
  const std::string lu = OV.iuno == 1 ? "in" : "mm";
  const std::string mu = OV.iuno == 1 ? "(lb ft)" : OV.iuno == 2 ? "(N m)" : "(kgm)";
  const std::string su = "(" + std::string(STRESS_UNIT()) + ")";
  const std::string fu = OV.iuno == 1 ? "lb" : " N";
  const std::string moduli = "SECTION MODULI (" + lu + "**3)";
  std::vector<std::string> t;
  auto add = [&](std::vector<std::string> lines) { t.insert(t.end(), lines.begin(), lines.end()); };
  switch (IGOTO) {
    case 2:
      // PROUT: branch I4 (2-5), point I3 (6-8), type (10-17), position (19-26), combination I4
      // (27-30), analysis (32-41), three moments F10.0 (42-71), pressure, direct, bending F10.0
      // (72-103), total F10.0 (114-123), ratio F7.2 (124-130).
      add(HEADING_TITLE_LINES("M O M E N T S   A N D   S T R E S S E S   A T   S I G N I F I C A N T   P O I N T S   "));
      add({"",
           HeadingLine()
               .left(2, "BRANCH")
               .right(25, "SECTION")
               .right(30, "COMB")
               .span(42, 71, "MOMENTS " + mu)
               .span(72, 131, "STRESSES " + su)
               .str(),
           HeadingLine()
               .right(5, "NO.")
               .right(8, "PT")
               .left(10, "TYPE")
               .right(26, "POSITION")
               .right(30, "NO.")
               .left(32, "ANALYSIS")
               .right(51, "INPLANE")
               .right(61, "OUTPLANE")
               .right(71, "TORSION")
               .right(81, "PRESSURE")
               .right(91, "DIRECT")
               .right(103, "BENDING")
               .right(123, "TOTAL")
               .right(130, "RATIO")
               .str(),
           ""});
      break;
    case 3:
      add(HEADING_TITLE_LINES("M A X I M U M   S T R E S S   R A T I O   S U M M A R Y   "));
      // MYSOUT: branch I5 (29-33), point I5 (40-44), combination I4 (54-57), analysis (68-77),
      // ratio F6.3 (83-88), stress F10.0 (91-100), the station angle of a maximum on a bend F6.0
      // (113-118); the range line's ratio and range end there too.
      add({"",
           HeadingLine()
               .left(29, "BRANCH")
               .right(45, "POINT")
               .right(60, "COMBINATION")
               .left(68, "ANALYSIS")
               .right(88, "STRESS")
               .right(100, "TOTAL")
               .right(118, "BEND")
               .str(),
           HeadingLine()
               .left(29, "NUMBER")
               .right(45, "NUMBER")
               .right(88, "RATIO")
               .right(100, "STRESS")
               .left(102, su)
               .right(118, "ANGLE")
               .str(),
           ""});
      break;
    case 4:
      // B31.4: branch I4 (2-5), point I4 (6-9), type (12-19), position (22-29), combination I3
      // (32-34), the sustained, occasional and thermal pairs F8.3 (52-99), the moduli F12.0
      // (103-114, 117-128).
      add(HEADING_TITLE_LINES("S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S   "));
      add({"",
           HeadingLine()
               .left(2, "BRANCH")
               .right(34, "COMB")
               .span(52, 67, "SUSTAINED")
               .span(68, 83, "OCCASIONAL")
               .span(84, 99, "THERMAL")
               .right(128, moduli)
               .str(),
           HeadingLine()
               .right(5, "NO.")
               .right(9, "PT")
               .left(12, "TYPE")
               .left(22, "POSITION")
               .right(34, "NO.")
               .right(59, "IN")
               .right(67, "OUT")
               .right(75, "IN")
               .right(83, "OUT")
               .right(91, "IN")
               .right(99, "OUT")
               .right(114, "SUST/OCC")
               .right(128, "THERMAL")
               .str(),
           "", ""});
      break;
    case 5:
      // BS 3351: branch I4 (11-14), point I4 (15-18), type (25-32), position (37-44), the bend
      // factor F8.3 (49-56) or the straight one (65-72), the moduli F12.0 (83-94, 99-110).
      add(HEADING_TITLE_LINES("S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S   "));
      add({"",
           HeadingLine().right(14, "BRANCH").right(56, "BEND").right(72, "STRAIGHT").right(110, moduli).str(),
           HeadingLine()
               .right(14, "NO.")
               .right(18, "PT")
               .left(25, "TYPE")
               .left(37, "POSITION")
               .right(56, "SIF")
               .right(72, "SIF")
               .right(94, "SUST/OCC")
               .right(110, "THERMAL")
               .str(),
           ""});
      break;
    case 7:
      // B31.3 (and the EN 13480 factor lines): branch I4 (2-5), point I4 (6-9), type (11-18),
      // position (20-27), combination I3 (30-32), stress type (39-54), four factors F7.3 (61-94),
      // the moduli I9 (101-109, 111-119).
      add(HEADING_TITLE_LINES("S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S   "));
      add({"",
           HeadingLine()
               .left(2, "BRANCH")
               .right(32, "COMB")
               .span(59, 94, "STRESS INTENSIFICATION FACTORS")
               .right(119, moduli)
               .str(),
           HeadingLine()
               .right(5, "NO.")
               .right(9, "PT")
               .left(11, "TYPE")
               .left(20, "POSITION")
               .right(32, "NO.")
               .left(39, "STRESS TYPE")
               .right(67, "INPLANE")
               .right(76, "OUTPLANE")
               .right(85, "AXIAL")
               .right(94, "TORSION")
               .right(109, "SUST/OCC")
               .right(119, "THERMAL")
               .str(),
           "", ""});
      break;
    case 6:
      add(HEADING_TITLE_LINES(
          "D I A G N O S T I C   P R I N T O U T   -   I N T E R N A L   L O A D I N G S   O N   P I P E P I E C E S   "));
      add({"", " BRANCH NO. PT. ELEM TYPE  ALPHA     <------------ FORCES (" + fu + ") ----------->  <---------- MOMENTS " +
                   (OV.iuno == 1 ? "(lb ft) " : OV.iuno == 2 ? " (N m)  " : " (kgm)  ") + "---------->   DIRECT FORCE",
           "                                        X            Y            Z            X            Y            Z",
           ""});
      break;
    default:
      break;
  }
  return t;
}

}  // namespace

void B31FamilyHooks::TITLES(int IGOTO) {
  STD_TITLES(0);
  PAR.line = 3;
  if (IGOTO < 2 || IGOTO > 7) return;
  // A page kind's heading is the same on every page of the run: made again only when the unit
  // system or the code's module text changes.
  struct Made {
    int iuno = -1;
    std::string module;
    std::vector<std::string> lines;
  };
  static std::array<Made, 8> made;
  rt::FixedText<16> mod;
  rt::FixedText<12> adds;
  PROG_INFO::GET_MODNAME(mod, adds);
  Made& m = made[static_cast<std::size_t>(IGOTO)];
  const bool same = m.iuno == OV.iuno && m.module.size() == 28 && m.module.compare(0, 16, mod.view()) == 0 &&
                    m.module.compare(16, 12, adds.view()) == 0;
  if (!same) {
    m.iuno = OV.iuno;
    m.module = std::string(mod.view()) + std::string(adds.view());
    m.lines = heading_lines(IGOTO);
  }
  for (const std::string& l : m.lines) OUT(l);
  PAR.line += IGOTO == 4 || IGOTO == 7 ? 8 : 7;
}

void B31FamilyHooks::PROUT(int IT) {
  const int n = NSTRESS;
  LIST_BRANCH_ALLOWABLES(*this, IT, [this](int k) { return ALLOWABLES_LINES(k); });
  const bool rigid = talv::is_stiff(PIECE_KIND());
  // The records in listing units, as CONV makes them, for the records listed only (MREC and SREC
  // stay as they are).
  const float sf = STRESS_FACTOR(), md = MOMENT_DIVISOR();
  auto moments = [&](int j, int k) {
    MOMENT_T m = MREC(j, k);
    m.mt /= md;
    m.mo /= md;
    m.mi /= md;
    return m;
  };
  auto stresses = [&](int j, int k) {
    STRESS_T s = SREC(j, k);
    s.sa *= sf; s.sp *= sf; s.sb *= sf; s.st *= sf; s.se *= sf; s.sc *= sf; s.scn *= sf;
    return s;
  };
  const int kpp = IT == 1 && !IS_BEND() ? EL.ipp - 1 : EL.ipp;
  bool dunwhr = false;
  // Each line is built at `l`: a blank, the piece (once per piece, blanks after), the position
  // and combination, the category and its fields (at most 150 columns). Each part is written at
  // `p` and gives the end, which stays in a register. `l` is the listing's own room when the
  // results are listed during the check, else `own`.
  char own[256];
  char* l = own;
  const auto blanks = [](char* p, std::size_t k) {
    std::memset(p, ' ', k);
    return p + k;
  };
  const auto text = [](char* p, std::string_view t) {
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
  };
  // Inline where called, so that each edit is made for its field's width and decimals.
  const auto moments_at = [](char* p, const MOMENT_T& M) __attribute__((always_inline)) {
    p = rt::put_f(p, M.mi, 10, 0);
    p = rt::put_f(p, M.mo, 10, 0);
    return rt::put_f(p, M.mt, 10, 0);
  };
  const auto direct_at = [&](char* p, const STRESS_T& s, bool occ) __attribute__((always_inline)) {
    p = rt::put_f(p, std::fabs(s.sa), 10, 0);
    return text(p, (rigid || (occ && IS_SEISMIC())) ? "  " : s.sa < 0 ? "C " : "T ");
  };
  const auto blank_line = [&] {
    if (char* const room = LINE_ROOM(0)) return LINE_BUILT(room);
    OUT("");
  };
  const auto out = [&](const char* end) {
    if (l != own) return LINE_BUILT(end);
    OUT(std::string_view(l, static_cast<std::size_t>(end - l)));
  };
  // A category's pressure, direct, bending and code stresses.
  const auto stresses_at = [&](char* p, const STRESS_T& s, bool occ) __attribute__((always_inline)) {
    p = rt::put_f(p, s.sp, 10, 0);
    p = direct_at(p, s, occ);
    p = rt::put_f(p, s.sb, 10, 0);
    return rt::put_f(blanks(p, 10), s.sc, 10, 0);
  };
  // The ratio and its overstress mark (one character) ending a line, which is listed.
  const auto ratio_out = [&](char* p, const STRESS_T& s) __attribute__((always_inline)) {
    p = rt::put_f(p, s.ratio, 7, 2);
    *p++ = *STAR(s.ratio);
    out(p);
  };
  const talv::CodeType ct = CODE_TYPE();
  const bool so_moments =
      ct == talv::CodeType::B31_4 || (ct == talv::CodeType::B31_3 && DESIGN_CODES::BASEYR() == 1980);
  // The position column: a bend's station angle of each combination, else the end's position,
  // the same for all.
  const bool bend = IS_BEND();
  char lead[32];
  char* const pos_end = bend ? lead : OUTPOS_CPOS(lead, 0.0f);
  // The combinations' numbers (I4), made once for the run's combinations.
  static std::vector<std::array<char, 4>> numbers;
  if (numbers.size() != static_cast<std::size_t>(std::max(n, 0)) + 1) {
    numbers.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, {});
    for (int k = 1; k <= n; ++k) rt::put_i(numbers[static_cast<std::size_t>(k)].data(), k, 4);
  }
  for (int k = 1; k <= n; ++k) {
    const COMBINATION_T& c = COMB(k);
    const bool hs = c.sus != 0, ho = c.ocst[0] != 0 || c.ocdy != 0, ht = c.therm != 0;
    const int lines = 1 + 2 * (hs ? 1 : 0) + 2 * (ho ? 1 : 0) + (hs && ho ? 1 : 0) + 2 * (ht ? 1 : 0);
    if (PAR.line + lines >= kPageLines) {
      TITLES(2);
      branch_header();
    }
    // Bends store the station angle in radians, mitres the joint number.
    char* le = bend ? OUTPOS_CPOS(lead, LISTED_ANGLE(ANGLE(k))) : pos_end;
    std::memcpy(le, numbers[static_cast<std::size_t>(k)].data(), 4);
    le += 4;
    *le++ = ' ';
    const std::string_view lead_text(lead, static_cast<std::size_t>(le - lead));
    // The line's start up to its category.
    auto start = [&](bool piece) __attribute__((always_inline)) {
      char* const room = LINE_ROOM(sizeof own);
      l = room != nullptr ? room : own;
      char* p = l;
      *p++ = ' ';
      if (!piece || dunwhr) {
        p = blanks(p, 17);
      } else {
        dunwhr = true;
        p = rt::put_i(p, EL.is, 4);
        p = rt::put_i(p, kpp, 3);
        *p++ = ' ';
        std::memcpy(p, TYPE_NAME(EL.ippty), 8);  // every name is eight characters
        p += 8;
        *p++ = ' ';
      }
      return text(p, lead_text);
    };
    int used = 0;
    if (!hs && !ho && !ht) {
      out(start(true));
      ++used;
    }
    if (hs) {
      const STRESS_T s = stresses(1, k);
      blank_line();
      ratio_out(stresses_at(moments_at(text(start(true), "SUSTAINED "), moments(1, k)), s, false), s);
      used += 2;
    }
    if (ho) {
      const STRESS_T s = stresses(2, k);
      blank_line();
      out(stresses_at(moments_at(text(start(true), "OCCASIONAL"), moments(2, k)), s, true));
      used += 2;
    }
    if (hs && ho) {
      const STRESS_T s = stresses(4, k);
      char* p = text(start(false), "SUST + OCC");
      p = so_moments ? moments_at(p, moments(4, k)) : blanks(p, 30);
      ratio_out(stresses_at(p, s, true), s);
      used += 1;
    }
    if (ht) {
      const STRESS_T s = stresses(3, k);
      blank_line();
      char* p = moments_at(text(start(true), "THERMAL   "), moments(3, k));
      // The expansion stress is the line's total: the bending column and the one after it stay
      // blank.
      p = direct_at(blanks(p, 10), s, false);
      ratio_out(rt::put_f(blanks(p, 20), s.sc, 10, 0), s);
      used += 2;
    }
    PAR.line += used;
  }
  if (!PAR.range) return;
  if (PAR.line >= 57) {
    TITLES(2);
    branch_header();
  }
  RANGE_T& r = SRNG[1];
  CONVERT_B31_RANGE(r);
  OUT("");
  if (rigid) {
    OUT(BLANKS(29) + "STRESS RANGE:   STRESS RANGING NOT PERFORMED - THIS PART IS A " +
        std::string(TYPE_NAME(EL.ippty)).substr(0, 7));
    OUT("");
  } else if (!(r.sr > 0) && !(r.ratio > 0)) {
    OUT(BLANKS(29) + "STRESS RANGE:   THE THERMAL STRESS RANGES ARE ZERO FOR ALL THERMAL LOADCASE PAIRS");
    OUT("");
  } else {
    // Under the columns of the combination lines: the station angle under the position, the
    // moments under theirs, the range under TOTAL and its ratio under RATIO.
    const std::string head = IS_BEND() ? f(r.angle, 6, 0) + "  " : BLANKS(8);
    OUT(BLANKS(18) + head + BLANKS(3) + "STRESS RANGE " + f(r.mi, 9, 0) + f(r.mo, 10, 0) + f(r.mt, 10, 0) +
        BLANKS(42) + f(r.sr, 10, 0) + f(r.ratio, 7, 2) + STAR2(r.ratio));
    std::string l2 = BLANKS(27);
    for (int q = 0; q < 2; ++q)
      l2 += "  " + CASE_NAME(r.hot[static_cast<std::size_t>(q)]).str() + "(" +
            rt::edit_i(r.comb[static_cast<std::size_t>(q)], 2) + ")";
    // What the range's ratio is taken against: the smaller of the two combinations' allowable
    // ranges (each its thermal allowable with the credit its code gives), as the ratio keeps it.
    if (r.ratio > 0) l2 += "  AGAINST THE SMALLER ALLOWABLE RANGE OF THE PAIR" + f(r.sr / r.ratio, 10, 0);
    OUT(l2);
  }
  PAR.line += 3;
}

void B31FamilyHooks::MYSOUT() {
  const float sf = STRESS_FACTOR();
  TITLES(3);
  auto line = [&](const SYSMAX_T& m, int k, const char* text) {
    std::string l = BLANKS(28) + rt::edit_i(m.branch, 5) + BLANKS(6) + rt::edit_i(m.point, 5) + BLANKS(9) +
                    rt::edit_i(k, 4) + BLANKS(10) + text + BLANKS(5) + f(m.ratio, 6, 3) + "  " +
                    f(m.stress * sf, 10, 0) + "  " + (m.ratio >= 1.0f ? "*" : "");
    // A maximum on a bend or mitre names its station, which need not be the one the results
    // table prints for the combination (the station of its highest ratio of all): the angle
    // from the bend's start in degrees, as the table gives a bend's station.
    if (m.pos == 2 && talv::is_bend(talv::piece_kind(m.type)))
      l += BLANKS(m.ratio >= 1.0f ? 9 : 10) + f(m.angle * 57.295776f + 0.1f, 6, 0);
    OUT(l);
    ++PAR.line;
  };
  for (int k = 1; k <= NSTRESS; ++k) {
    const COMBINATION_T& c = COMB(k);
    const bool hs = c.sus != 0, ho = c.ocst[0] != 0 || c.ocdy != 0, ht = c.therm != 0;
    const int need = 1 + (hs ? 1 : 0) + (hs && ho ? 1 : 0) + (ht ? 1 : 0);
    if (PAR.line + need > 59) TITLES(3);
    OUT("");
    ++PAR.line;
    if (hs || ht) {
      if (hs) line(SMAX(1, k), k, "SUSTAINED ");
      if (hs && ho) line(SMAX(2, k), k, "SUST + OCC");
      if (ht) line(SMAX(3, k), k, "THERMAL   ");
    } else {
      OUT(BLANKS(28) + "NO ALLOWABLE STRESS LIMIT FOR COMBINATION NO." + rt::edit_i(k, 4));
      ++PAR.line;
    }
  }
  if (PAR.range) {
    const SYSMAX_RANGE_T& r = SMAXR[0];
    OUT("");
    // The ratio and the range under those of the lines above.
    OUT(BLANKS(28) + rt::edit_i(r.branch, 5) + BLANKS(6) + rt::edit_i(r.point, 5) + BLANKS(9) + BLANKS(9) +
        "THERMAL STRESS RANGE" + f(r.ratio, 6, 3) + f(r.sr * sf, 12, 0) + "  " + (r.ratio >= 1.0f ? "*" : ""));
    PAR.line += 2;
  }
}

void B31FamilyHooks::SIFOUT() { STD_SIFOUT(*this); }

}  // namespace B31_FAMILY
