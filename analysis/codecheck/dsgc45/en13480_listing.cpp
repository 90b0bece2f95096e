// The EN 13480 listing: page headings, the results of every piece end per combination with
// the three stress ranges, the maximum stress ratio summary, and the stress intensification
// table (driven by the frame's table pass).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "b31_3.hpp"
#include "codecheck/b31family.hpp"
#include "en13480.hpp"
#include "rt/format.hpp"
#include "talv/common.hpp"

namespace EN13480 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;

namespace {

std::string F(double v, int w, int d) { return rt::edit_f(v, w, d); }
std::string I(long long v, int w) { return rt::edit_i(v, w); }
std::string type_name() { return B31_FAMILY::TYPE_NAME(EL.ippty); }

bool has_therm(const COMBINATION_T& c) { return c.therm + c.aldy > 0; }

const char* const kSummaryText[7] = {"", "SUSTAINED   ", "SUST+OCC    ", "THERMAL/ALT ", "SUST+TH/ALT ",
                                     "CREEP       ", "SUPPORT MVMT"};

std::string stress_unit() { return OV.iuno == 1 ? "(psi)" : OV.iuno == 2 ? "(kN/sqm)" : "(kg/sqm)"; }

// The listing units of the stresses, in the units the code's equations are written in.
std::string stress_unit_note() {
  if (OV.iuno == 1) return "STRESSES IN psi.";
  return OV.iuno == 2 ? "STRESSES IN kN/sqm = N/mm2 x 1000." : "STRESSES IN kg/sqm = kg/mm2 x 1000000.";
}

// The allowables of combination k in listing units, as its ratios take them: a group per check,
// on lines of at most 132 columns.
std::vector<std::string> allowables_lines(int k) {
  const ALLOWABLES_T a = ALLOWABLES(COMB(k));
  const float sf = B31_FAMILY::STRESS_FACTOR();
  const auto value = [&](const char* name, float v) { return "  " + std::string(name) + F(v * sf, 10, 0); };
  std::vector<std::string> groups;
  if (a.fh > 0) groups.push_back(value("fh", a.fh));
  if (a.kfh > 0) groups.push_back(value("k fh", a.kfh));
  if (a.fa > 0)
    groups.push_back(value("fa", a.fa) + " (U " + F(a.U, 4, 2) + ", Eh/Ec " + F(1.0 / a.eratio, 6, 4) + ")");
  if (a.fhfa > 0) groups.push_back(value("fh + fa", a.fhfa));
  if (a.fcr > 0) groups.push_back(value("fcr", a.fcr));
  if (a.supmov > 0) groups.push_back(value("SUPPORT MVMT", a.supmov));
  const std::string lead = BLANKS(15) + "ALLOWABLES OF COMB" + I(k, 3) + " " + stress_unit() + ":";
  std::vector<std::string> lines{lead};
  for (const std::string& g : groups) {
    if (lines.back().size() + g.size() > 132) lines.push_back(BLANKS(lead.size()));
    lines.back() += g;
  }
  return lines;
}

// A summary line of a maximum at a bend or mitre ends with its station in a column of its own
// (under BEND ANGLE), as the results table lists bend stations: it need not be the station the
// table prints for the combination. A maximum's angle is the station's (radians); a range's at a
// mitre is its joint, as the table's range line gives it.
std::string station(float angle, i32 type, bool range) {
  const talv::PieceKind kind = talv::piece_kind(type);
  if (!talv::is_bend(kind)) return {};
  return BLANKS(7) + F(B31_FAMILY::LISTED_ANGLE(angle, range ? kind : talv::PieceKind::Bend), 6, 0);
}

}  // namespace

void EN13480Hooks::TITLES(int IGOTO) {
  if (IGOTO == 1) {
    STD_TITLES(1);
    return;
  }
  STD_TITLES(0);
  PAR.line = 3;
  const int iu = OV.iuno;
  const std::string mu = iu == 1 ? "(lb ft)" : iu == 2 ? "(N m)" : "(kgm)";
  const std::string su = stress_unit();
  const std::string lu = iu == 1 ? "in" : "mm";
  const std::string fu = iu == 1 ? "lb" : "N";
  rt::FixedText<12> add;
  rt::FixedText<16> mod;
  PROG_INFO::GET_MODNAME(mod, add);
  const bool plain = add.blank();
  switch (IGOTO) {
    case 2:
      CODE_TITLE(17, 2, "M O M E N T S  A N D  S T R E S S E S  A T  S I G N I F I C A N T  P O I N T S ", 98, 129);
      // What the columns hold and how the ratios are taken (the allowables stand under each
      // branch's banner).
      OUT("  " + stress_unit_note() + "  PRESSURE STRESS " + PRESSURE_TERM() +
          ", TO WHICH SIGMA 1 AND 2 ADD THE DIRECT STRESS |F/A|.");
      OUT("  SIGMA 3: RANGE AT THE MODULUS OF ITS CASE (Eh) AGAINST fa = U (1.25 fc + 0.25 fh) Eh/Ec.  "
          "SIGMA 4 = SIGMA 1 + 3 AGAINST fh + fa.");
      OUT("  BRANCH" + BLANKS(6) + "SECTION     COMB  ANALYSIS" + BLANKS(6) + "M  O  M  E  N  T  S " + TEXT_FIELD(mu, 8) +
          BLANKS(3) + "S     T     R     E     S     S" + BLANKS(5) + "E     S " + TEXT_FIELD(su, 8));
      OUT("  NO. PT.  TYPE   POSITION NO." + BLANKS(16) + "INPLANE  OUTPLANE   TORSION  PRESSURE    DIRECT" +
          BLANKS(6) + "BENDING  SIGMA     TOTAL  RATIO");
      PAR.line += 8;
      break;
    case 3:
      CODE_TITLE(plain ? 23 : 7, 7, "M A X I M U M      S T R E S S      R A T I O      S U M M A R Y  ", 85, 116);
      OUT("");
      // The ratio (85-90), the total stress (93-102) and a bend maximum's station (113-118)
      // under their headings.
      OUT(BLANKS(28) + "BRANCH" + BLANKS(6) + "POINT" + BLANKS(6) + "COMBINATION" + BLANKS(6) + "ANALYSIS" + BLANKS(8) +
          "STRESS" + BLANKS(7) + "TOTAL" + BLANKS(12) + "BEND");
      OUT(BLANKS(28) + "NUMBER" + BLANKS(19) + "NUMBER" + BLANKS(25) + "RATIO" + BLANKS(7) + "STRESS " + su +
          BLANKS(std::max<std::size_t>(1, 10 - su.size())) + "ANGLE");
      PAR.line += 7;
      break;
    case 4:
      CODE_TITLE(plain ? 23 : 7, 7, "S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S  ", 80, 111);
      OUT("");
      OUT("  BENDS: SUSTAINED AND DISPLACEMENT SIFS REDUCED FOR THE PRESSURE OF THEIR CASE, OCCASIONAL SIFS AT LEAST "
          "0.75 i UNREDUCED.");
      OUT("  BRANCH   TYPE" + BLANKS(6) + "POSITION  COMB" + BLANKS(22) + "SUSTAINED" + BLANKS(6) + "OCCASIONAL" +
          BLANKS(6) + "DISPLACEMENT" + BLANKS(9) + "SECTION   MODULI");
      // The two moduli: that of the sustained and occasional stresses, that of the displacement
      // (thermal, creep and support movement) stresses.
      OUT("  NO. PT." + BLANKS(22) + "NO." + BLANKS(24) + "S I F S" + BLANKS(8) + "S I F S" + BLANKS(10) + "S I F S" +
          BLANKS(9) + "SUST/OCC  DISPLACEMENT");
      {
        std::string l = BLANKS(50);
        for (int g = 0; g < 3; ++g) l += BLANKS(5) + "I/P     O/P";
        for (int g = 0; g < 2; ++g) l += BLANKS(8) + "(" + lu + "**3)";
        OUT(l);
      }
      PAR.line += 8;
      break;
    case 6:
      CODE_TITLE(7, 7, "D I A G N O S T I C  P R I N T O U T  -  I N T E R N A L  L O A D I N G S  O N  P I P E P I E C E S ",
            119, 119);
      OUT("");
      OUT("  BRANCH    ELEM   ALPHA" + BLANKS(12) + "F    O    R    C    E    S" + BLANKS(11) +
          "M    O    M    E    N    T    S     D I R E C T");
      OUT("  NO.  PT.  TYPE" + BLANKS(94) + "F O R C E");
      OUT(BLANKS(40) + "X (" + fu + ")" + BLANKS(7) + "Y (" + fu + ")" + BLANKS(7) + "Z (" + fu + ")" + BLANKS(7) + "X (" +
          fu + lu + ")     Y (" + fu + lu + ")     Z (" + fu + lu + ")      (" + fu + ")");
      PAR.line += 7;
      break;
    default:
      break;
  }
}

void EN13480Hooks::PROUT(int IT) {
  const int n = NSTRESS;
  const bool rigid = talv::is_stiff(PIECE_KIND());
  // Printing units; bend station angles in degrees.
  B31_FAMILY::CONV();
  for (int k = 1; k <= n; ++k) ANGLE(k) = B31_FAMILY::LISTED_ANGLE(ANGLE(k));
  LIST_BRANCH_ALLOWABLES(*this, IT, allowables_lines);
  const int point = IT == 1 && !IS_BEND() ? EL.ipp - 1 : EL.ipp;
  bool done = false;
  const auto place = [&]() {
    if (done) return BLANKS(18);
    done = true;
    return TEXT_FIELD(" " + I(EL.is, 4) + I(point, 3) + " " + type_name() + " ", 18);
  };
  for (int k = 1; k <= n; ++k) {
    const COMBINATION_T& c = COMB(k);
    const bool occ = ANY_OCC(c), th = has_therm(c), creep = SREC(6, k).sc > 0;
    int need = 2;
    if (c.sus != 0) need = (occ ? 4 : 2) + (th ? 2 : 0) + (creep ? 1 : 0);
    if (PAR.line + need > 59) {
      TITLES(2);
      OUT(" ");
      OUT(BRANCH_BANNER(15));
      PAR.line += 2;
      done = false;
    }
    PAR.line += need;
    OUT("");
    bool first = k == 1;
    const auto lead = [&](const char* text) {
      std::string cpos = BLANKS(8);
      if (IS_BEND()) cpos = F(ANGLE(k), 6, 0) + "  ";
      else if (first) cpos = TEXT_FIELD(TALV_TYPES::POS(EL.ipop).view(), 8);
      first = false;
      return place() + cpos + I(k, 4) + " " + TEXT_FIELD(text, 12);
    };
    const auto moms = [&](int j) { return B31_FAMILY::OUTMSC(MREC(j, k)); };
    // Direct stress and its tension/compression mark.
    const auto direct = [&](const STRESS_T& s, bool mark, bool occasional) {
      std::string tc = s.sa < 0 ? "C" : "T";
      if (!mark || rigid || (occasional && IS_SEISMIC())) tc = " ";
      return F(std::fabs(s.sa), 10, 0) + " " + tc + " ";
    };
    const auto checked = [&](int j, int sigma, bool mark, bool occasional) {
      const STRESS_T& s = SREC(j, k);
      return F(s.sp, 10, 0) + direct(s, mark, occasional) + F(s.sb, 10, 0) + BLANKS(4) + I(sigma, 1) + "  " +
             F(s.sc, 10, 0) + F(s.ratio, 7, 2) + STAR(s.ratio);
    };
    if (c.sus > 0) OUT(lead("SUSTAINED   ") + moms(1) + "  " + checked(1, 1, true, false));
    if (occ) {
      const STRESS_T& s = SREC(2, k);
      OUT(lead("OCCASIONAL  ") + moms(3) + "  " + F(s.sp, 10, 0) + direct(s, true, true) + F(s.sb, 10, 0));
      OUT(lead("SUS + OCC   ") + BLANKS(32) + checked(3, 2, true, true));
    }
    if (th) {
      const STRESS_T& s = SREC(4, k);
      OUT(lead("THERMAL/ALT ") + moms(2) + BLANKS(12) + direct(s, false, false) + F(s.sb, 10, 0) + BLANKS(4) + "3" +
          "  " + F(s.sc, 10, 0) + F(s.ratio, 7, 2) + STAR(s.ratio));
      if (c.sus > 0) {
        OUT(lead("SUS + TH/ALT") + BLANKS(32) + checked(5, 4, false, false));
        if (creep) OUT(lead("CREEP       ") + BLANKS(32) + checked(6, 5, false, false));
      }
    }
    if (c.supmov > 0) {
      const STRESS_T& s = SREC(7, k);
      OUT(lead("SUPPORT MVMT") + moms(6) + BLANKS(12) + direct(s, false, false) + F(s.sb, 10, 0) + BLANKS(4) + "6" +
          "  " + F(s.sc, 10, 0) + F(s.ratio, 7, 2) + STAR(s.ratio));
    }
  }
  if (!PAR.range) return;
  const bool creep_range = SRNG[3].ratio > 0;
  const int need = creep_range ? 6 : 4;
  if (PAR.line + need > 59) TITLES(2);
  if (rigid) {
    OUT("");
    OUT(BLANKS(29) + "THERMAL RANGE: STRESS RANGING NOT PERFORMED - THIS PART IS A " + type_name().substr(0, 7));
  } else {
    for (int r = 1; r <= 3; ++r) B31_FAMILY::CONVERT_B31_RANGE(SRNG[static_cast<std::size_t>(r)]);
    for (int k = 3; k <= (creep_range ? 5 : 4); ++k) {
      const RANGE_T& g = SRNG[static_cast<std::size_t>(k - 2)];
      OUT("");
      if (g.ratio > 0) {
        const std::string head = IS_BEND() ? BLANKS(17) + F(g.angle, 7, 0) + BLANKS(5) : BLANKS(29);
        OUT(head + "THERMAL RANGE: " + F(g.mi, 9, 0) + F(g.mo, 10, 0) + F(g.mt, 10, 0) + BLANKS(8) + "(COMB " +
            I(g.comb[0], 3) + " TO COMB " + I(g.comb[1], 3) + ")" + BLANKS(9) + I(k, 1) + "  " + F(g.sr, 10, 0) +
            F(g.ratio, 7, 2) + STAR(g.ratio));
      } else {
        OUT(BLANKS(29) + "STRESS RANGES FOR SIGMA " + I(k, 1) + " ARE ZERO FOR ALL THERMAL/ALTERNATING LOADCASE PAIRS");
      }
    }
  }
  PAR.line += need;
}

void EN13480Hooks::MYSOUT() {
  const float uf = B31_FAMILY::STRESS_FACTOR();
  TITLES(3);
  const auto line = [&](int j, int k) {
    const SYSMAX_T& m = SMAX(j, k);
    OUT(BLANKS(28) + I(m.branch, 5) + BLANKS(6) + I(m.point, 5) + BLANKS(9) + I(k, 4) + BLANKS(10) + kSummaryText[j] +
        BLANKS(5) + F(m.ratio, 6, 3) + "  " + F(m.stress * uf, 10, 0) + "  " + STAR(m.ratio) +
        station(m.angle, m.type, false));
  };
  for (int k = 1; k <= NSTRESS; ++k) {
    const COMBINATION_T& c = COMB(k);
    const bool occ = ANY_OCC(c), th = has_therm(c);
    const int need = (occ ? 5 : 3) + (th ? 3 : 0);
    if (PAR.line + need > 59) TITLES(3);
    PAR.line += need;
    OUT("");
    if (c.sus > 0) line(1, k);
    if (occ) line(2, k);
    if (th) {
      line(3, k);
      if (c.sus > 0) line(4, k);
    }
    if (SMAX(5, k).ratio > 0) line(5, k);
    if (c.supmov > 0) line(6, k);
  }
  if (!PAR.range) return;
  const bool creep = SMAXR[2].ratio >= 0;
  const int need = creep ? 6 : 4;
  if (PAR.line + need > 59) TITLES(3);
  for (int k = 3; k <= (creep ? 5 : 4); ++k) {
    const SYSMAX_RANGE_T& r = SMAXR[static_cast<std::size_t>(k - 3)];
    OUT("");
    OUT(BLANKS(28) + I(r.branch, 5) + BLANKS(6) + I(r.point, 5) + BLANKS(9) + "STRESS RANGE: " + kSummaryText[k] +
        BLANKS(5) + F(r.ratio, 6, 3) + F(r.sr * uf, 12, 0) + "  " + STAR(r.ratio) + station(r.angle, r.type, true));
  }
  PAR.line += need;
}

void EN13480Hooks::SIFOUT() { STD_SIFOUT(*this); }

bool EN13480Hooks::NEW_PAGE_IF_REQD(bool& NEWBRP) {
  if (PAR.line + 1 > 55) {
    TITLES(4);
    NEWBRP = true;
  }
  if (!NEWBRP) return false;
  OUT("");
  OUT(BRANCH_BANNER(7));
  PAR.line += 2;
  NEWBRP = false;
  return true;
}

void EN13480Hooks::PRTSIF(int IEND, bool& NEWBRP) {
  if (talv::is_stiff(PIECE_KIND())) return;
  const int point = IS_BEND() ? EL.ipp : EL.ipp + IEND - 2;
  const auto head = [&]() {
    return " " + I(EL.is, 4) + I(point, 4) + "  " + type_name() + "  " + TEXT_FIELD(TALV_TYPES::POS(EL.ipop).view(), 8);
  };
  // Texts of the three factor pairs (in-plane, out-of-plane) and the two moduli, formatted as
  // the B31.3 table's.
  const auto texts = [](const std::array<float, 6>& f, float z1, float z2) {
    B31_3::SifPrint sp;
    for (std::size_t c = 0; c < 3; ++c) {
      sp.sif[c].inp = f[2 * c];
      sp.sif[c].out = f[2 * c + 1];
    }
    sp.zbr = z1;
    sp.zbn = z2;
    const B31_3::SifPrintText t = B31_3::POPLAT(sp);
    std::string s;
    for (const auto& c : t.sif) s += c[0] + " " + c[1] + " ";
    return s + " " + BLANKS(5) + t.zbr + BLANKS(5) + t.zbn;
  };
  bool first_of_end = true;
  const auto print = [&](int k, const std::string& body) {
    const bool banner_now = NEW_PAGE_IF_REQD(NEWBRP);
    if (first_of_end || banner_now) {
      OUT("");
      OUT(head() + "  " + I(k, 3) + BLANKS(17) + body);
      PAR.line += 2;
    } else {
      OUT(BLANKS(31) + I(k, 3) + BLANKS(17) + body);
      ++PAR.line;
    }
    first_of_end = false;
  };
  const auto pair = [](float a, float b, std::array<float, 6>& f, int at) {
    f[static_cast<std::size_t>(at)] = std::max(a, 1.0f);
    f[static_cast<std::size_t>(at + 1)] = std::max(b, 1.0f);
  };
  if (IS_BEND()) {
    float t = EL.thikp, r = EL.rp;
    if (DESIGN_CODES::CODEYR() >= 2017) {
      t = EL.thikr > 0 ? EL.thikr : EL.thikp;
      r = 0.5f * (EL.odp - t);
    }
    const float K = EL.ipop == 23 || !(t > 0) || !(r > 0)
                        ? 0.0f
                        : 3.25f * std::pow(r / t, 2.5f) * std::pow(EL.r / r, 2.0f / 3.0f);
    const auto ypr = [](int L) {
      if (L < 1 || L > OV.nrhv) return 0.0f;
      const LOADCASE_DATA_T& l = LCD(L);
      return l.ym * l.p / MODULUS_RATIO(L);
    };
    for (int k = 1; k <= OV.ncomb; ++k) {
      const COMBINATION_T& c = COMB(k);
      std::array<float, 6> f{};
      float z1 = 0, z2 = 0;
      // The sustained and occasional factors as the stresses take them.
      if (c.sus > 0) {
        SUSTAINED_SIFS(c, f[0], f[1]);
        z1 = EL.zbr;
      }
      if (ANY_OCC(c)) OCCASIONAL_SIFS(c, f[2], f[3]);
      if (c.therm != 0 || c.aldy != 0 || c.supmov != 0) {
        const int L = c.therm != 0 ? c.therm : c.supmov != 0 ? c.supmov : c.sus;
        if (L > 0) {
          const float X = 1 + K * ypr(L);
          pair(SIFS.ii / X, SIFS.io / X, f, 4);
        }
        z2 = RANGE_Z();   // the modulus the displacement stresses take
      }
      print(k, texts(f, z1, z2));
    }
  } else {
    if (!ANY_B31_SIFS()) return;
    const auto sifclc = [&](int k, std::array<float, 6>& f, float& z1, float& z2) {
      const COMBINATION_T& c = COMB(k);
      if (c.sus != 0) {
        SUSTAINED_SIFS(c, f[0], f[1]);
        z1 = EL.zbr;
      }
      if (c.ocst[0] != 0 || c.ocdy != 0) {
        OCCASIONAL_SIFS(c, f[2], f[3]);
        z1 = EL.zbr;
      }
      if (c.therm != 0 || c.aldy != 0 || c.supmov != 0) {
        pair(SIFS.ii, SIFS.io, f, 4);
        z2 = RANGE_Z();
      }
    };
    bool varying = false;
    for (int k = 2; k <= OV.ncomb; ++k)
      if (std::fabs(COMB(k).sifmul - COMB(k - 1).sifmul) > 1.0e-5f) varying = true;
    if (!varying) {
      std::array<float, 6> f{};
      float z1 = 0, z2 = 0;
      for (int k = 1; k <= OV.ncomb; ++k) sifclc(k, f, z1, z2);
      NEW_PAGE_IF_REQD(NEWBRP);
      OUT("");
      OUT(head() + BLANKS(22) + texts(f, z1, z2));
      PAR.line += 2;
    } else {
      for (int k = 1; k <= OV.ncomb; ++k) {
        std::array<float, 6> f{};
        float z1 = 0, z2 = 0;
        sifclc(k, f, z1, z2);
        print(k, texts(f, z1, z2));
      }
    }
  }
  if (NOTES.en13480_dim_req) {
    OUT(BLANKS(11) + "WARNING: Table H.3 note g states that use of this SIF is valid only if "
                     "dimensional requirements are satisfied.");
    ++PAR.line;
  }
}

}  // namespace EN13480
