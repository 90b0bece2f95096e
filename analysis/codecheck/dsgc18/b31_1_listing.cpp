// The B31.1 listing: results of every piece end per combination with the displacement stress
// range, the system maxima, and the stress intensification table.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "b31_1.hpp"
#include "codecheck/b31family.hpp"
#include "rt/format.hpp"
#include "talv/common.hpp"

namespace B31_1 {

using namespace STRESS_DATA;
using namespace B31_DATA;
using namespace STRESS_PROCS;

namespace {

std::string F(double v, int w, int d) { return rt::edit_f(v, w, d); }
std::string I(long long v, int w) { return rt::edit_i(v, w); }
std::string type_name() { return B31_FAMILY::TYPE_NAME(EL.ippty); }
std::string pos_name() { return TALV_TYPES::POS(EL.ipop).str(); }

// A spaced title with the module text (and addendum), underlined, after a blank line.
void title(int indent_plain, int indent_add, const std::string& text, int stars_plain, int stars_add) {
  OUT("");
  CODE_TITLE(indent_plain, indent_add, text, stars_plain, stars_add);
}

void new_page_only() {
  STD_TITLES(0);
  PAR.line = 3;
}

// One column group of a results line: moment, stress, flag, ratio.
std::string group(int j, int k) {
  const STRESS_T& s = SREC(j, k);
  return F(MREC(j, k).mi, 10, 0) + F(s.sc, 10, 0) + STAR2(s.ratio) + F(s.ratio, 5, 2);
}

// The allowables that the ratios of combination k are taken against on the current branch, in
// listing units: Sh of the sustained stress, k Sh of the occasional one, SA + f (Sh - SL) of the
// displacement stress (SA alone without a sustained case; SL is the point's sustained stress),
// and the support movement case's allowable.
std::string allowables_line(int k) {
  const COMBINATION_T& c = COMB(k);
  const float sf = OV.iuno == 2 ? 1000.0f : OV.iuno == 3 ? 1.0e6f : 1.0f;
  std::string l = BLANKS(16) + "ALLOWABLES OF COMB" + I(k, 3) + ":";
  if (c.sus != 0) l += "  Sh" + F(SH_OF(c.sus) * sf, 10, 0);
  if (c.ocst[0] != 0 || c.ocdy != 0) {
    const int K = OCCASIONAL_ALLOWABLE_CASE(c);
    if (K != 0) l += "  k Sh" + F(c.kst[0] * LCD(K).astrs * sf, 10, 0);
  }
  if (c.therm != 0) {
    l += (c.sus != 0 ? "  SA + f (Sh - SL): SA" : "  SA") + F(LCD(c.therm).astrs * sf, 10, 0);
    if (c.sus != 0) l += ", f" + F(DESIGN_CODES::BASEYR() > 1980 ? c.f : 1.0f, 5, 2);
  }
  if (c.supmov != 0) l += "  SUPPORT MOVEMENT" + F(LCD(c.supmov).astrs * sf, 10, 0);
  return l;
}

}  // namespace

void B31_1Hooks::TITLES(int ITITLE) {
  new_page_only();
  const int iu = OV.iuno;
  if (ITITLE == 2) {
    title(7, 2, "M O M E N T S  A N D  S T R E S S E S  A T  S I G N I F I C A N T  P O I N T S ", 98, 129);
    // The units of each group stand over the last columns of its moment and stress values.
    const std::string mu = iu == 1 ? "(lbft)" : iu == 3 ? "(kg m)" : "(N m)";
    const std::string su = iu == 1 ? "(psi)" : iu == 3 ? "(kg/sqm)" : "(kN/sqm)";
    // The line between the title and the column headings names the pressure term of the
    // sustained and occasional stresses.
    OUT(BLANKS(40) + "SUSTAINED AND OCCASIONAL PRESSURE STRESS " + PRESSURE_TERM());
    OUT(BLANKS(40) + "S U S T A I N E D     OCCASIONAL   SUST + OCC" + BLANKS(11) + "DISPLACEMENT");
    std::string h = " BRANCH" + BLANKS(7) + "SECTION" + BLANKS(9) + "COMB";
    for (int g = 0; g < 3; ++g) h += "   MOMENT   STRESS   RATIO ";
    OUT(h);
    const auto right10 = [](const std::string& t) { return BLANKS(10 - static_cast<int>(t.size())) + t; };
    std::string u = " NO. PT.   TYPE  POSITION   NO." + BLANKS(2);
    for (int g = 0; g < 3; ++g) u += right10(mu) + right10(su) + BLANKS(7);
    OUT(u);
    PAR.line += 8;
  } else if (ITITLE == 3) {
    title(20, 7, "S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S  ", 80, 111);
    if (DESIGN_CODES::BASEYR() < 1995) {
      OUT("");
      OUT("");
      OUT(BLANKS(40) + "BRANCH  PIPE POINT   TYPE      POSITION        SIF    0.75*SIF   FLEXIBILITY");
      OUT(BLANKS(40) + "NUMBER    NUMBER" + BLANKS(52) + "FACTOR");
    } else {
      const std::string lu = iu == 1 ? "in" : "mm";
      OUT("");
      OUT(BLANKS(64) + "B   E   N   D   S      O   N   L   Y");
      OUT("  BRANCH   TYPE" + BLANKS(6) + "POSITION  COMB" + BLANKS(25) + "SUSTAINED" + BLANKS(9) + "OCCASIONAL" +
          BLANKS(7) + "DISPLACEMENT" + BLANKS(6) + "SECTION MODULI");
      OUT("  NO. PT." + BLANKS(22) + "NO." + BLANKS(9) + "S I F S" + BLANKS(11) + "S I F" + BLANKS(13) + "S I F" +
          BLANKS(13) + "S I F" + BLANKS(6) + "SUST & OCC      DISPLACE");
      OUT(BLANKS(40) + "I     0.75*I" + BLANKS(9) + "0.75*I" + BLANKS(12) + "0.75*I" + BLANKS(14) + "I" + BLANKS(10) +
          "(" + lu + "**3)" + BLANKS(7) + "(" + lu + "**3)");
    }
    PAR.line += 8;
  }
}

void B31_1Hooks::PROUT(int IT) {
  const int n = NSTRESS;
  // Printing units; bend station angles in degrees.
  B31_FAMILY::CONV();
  for (int k = 1; k <= n; ++k) ANGLE(k) = B31_FAMILY::LISTED_ANGLE(ANGLE(k));
  LIST_BRANCH_ALLOWABLES(*this, IT, [](int k) { return std::vector<std::string>{allowables_line(k)}; });
  // The column groups of each line of combination k: its sustained, occasional and displacement
  // line (none when it has none of those cases), and for a combination with a support movement
  // case its movement line after it, so that its sustained and occasional checks stay listed.
  const auto lines_of = [&](int k) {
    const COMBINATION_T& c = COMB(k);
    std::vector<std::array<std::string, 3>> out;
    std::array<std::string, 3> g = {BLANKS(27), BLANKS(27), BLANKS(27)};
    bool any = false;
    if (c.sus != 0) g[0] = group(1, k), any = true;
    if (c.ocst[0] != 0 || c.ocdy != 0) g[1] = group(2, k), any = true;
    if (c.therm != 0) g[2] = group(3, k), any = true;
    if (any) out.push_back(g);
    if (c.supmov != 0) out.push_back({TEXT_FIELD("     SUPPORT MOVEMENT:", 27), BLANKS(27), group(6, k)});
    return out;
  };
  // A page holds the end: one line per combination, more for those with a movement line.
  int count = 0;
  for (int k = 1; k <= n; ++k) count += std::max(static_cast<int>(lines_of(k).size()), 1);
  if (count + PAR.line + 1 > 59) TITLES(2);
  bool done_where = false;
  const int point = IT < 2 && !IS_BEND() ? EL.ipp - 1 : EL.ipp;
  for (int pass = 1; pass <= 2; ++pass) {
    bool first = true;
    for (int k = 1; k <= n; ++k) {
      if ((pass == 1) != (COMB(k).supmov == 0)) continue;
      for (const std::array<std::string, 3>& out : lines_of(k)) {
        // Location and position on the first line of the end only; bends show their station on
        // every line.
        std::string where = BLANKS(16), cpos = BLANKS(8);
        if (IS_BEND()) cpos = TEXT_FIELD(F(ANGLE(k), 5, 0), 8);
        else if (!done_where) cpos = TEXT_FIELD(pos_name(), 8);
        if (!done_where) {
          where = TEXT_FIELD(I(EL.is, 4) + I(point, 3) + " " + type_name(), 16);
          done_where = true;
        }
        if (first) {
          OUT("");
          ++PAR.line;
          first = false;
        }
        OUT(where + "  " + cpos + I(k, 7) + out[0] + out[1] + out[2]);
        ++PAR.line;
      }
    }
  }
  if (!PAR.range) return;
  RANGE_T& r = SRNG[1];
  OUT("");
  if (talv::is_stiff(PIECE_KIND())) {
    OUT(BLANKS(32) + "THERMAL STRESS RANGE: STRESS RANGING NOT PERFORMED - THIS PART IS A " + type_name().substr(0, 7));
  } else if (r.hot[0] == 0 && r.hot[1] == 0) {
    OUT(BLANKS(32) + "THERMAL STRESS RANGE: THE THERMAL STRESS RANGES ARE ZERO FOR ALL THERMAL LOADCASE PAIRS");
  } else {
    B31_FAMILY::CONVERT_B31_RANGE(r);
    std::string l = IS_BEND() ? BLANKS(16) + F(r.angle, 7, 0) + BLANKS(9) : BLANKS(32);
    l += "THERMAL STRESS RANGE: ";
    for (int q = 0; q < 2; ++q)
      l += TEXT_FIELD(CASE_NAME(r.hot[static_cast<std::size_t>(q)]).view(), 8) + "(" + I(r.comb[static_cast<std::size_t>(q)], 2) +
           ")  ";
    l += BLANKS(5) + F(r.mi, 10, 0) + F(r.sr, 10, 0) + STAR2(r.ratio) + F(r.ratio, 5, 2);
    OUT(l);
  }
  PAR.line += 2;
}

void B31_1Hooks::MYSOUT() {
  const float sf = OV.iuno == 2 ? 1000.0f : OV.iuno == 3 ? 1.0e6f : 1.0f;
  if (2 * OV.ncomb + PAR.line + 4 > 59) new_page_only();
  OUT("");
  ++PAR.line;
  for (int k = 1; k <= NSTRESS; ++k) {
    const SYSMAX_T& m = SMAX(1, k);
    OUT(BLANKS(4) + "THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO." + I(k, 4) + " IS " +
        F(m.stress * sf, 10, 0) + " IN BRANCH" + BLANKS(2) + I(m.branch, 3) + " AT POINT" + BLANKS(2) + I(m.point, 3));
    ++PAR.line;
    // Under it, the ratio and the stress it is of, with the allowable that stress is judged by.
    const int kind = MAXIMUM_KIND(k);
    if (kind == 0) continue;
    const char* what = kind == 1   ? "SUSTAINED STRESS AGAINST Sh"
                       : kind == 2 ? "OCCASIONAL STRESS (SUST + OCC) AGAINST k Sh"
                       : kind == 3 ? (COMB(k).sus != 0 ? "DISPLACEMENT STRESS AGAINST SA + f (Sh - SL)"
                                                       : "DISPLACEMENT STRESS AGAINST SA")
                                   : "SUPPORT MOVEMENT STRESS AGAINST ITS CASE'S ALLOWABLE";
    OUT(BLANKS(50) + "STRESS RATIO " + F(m.ratio, 6, 3) + " OF THE " + what);
    ++PAR.line;
  }
  if (PAR.range) {
    const SYSMAX_RANGE_T& r = SMAXR[0];
    OUT("");
    OUT(BLANKS(4) + "THE THERMAL STRESS RANGE CORRESPONDING TO THE MAXIMUM THERMAL STRESS RANGE RATIO IS " +
        F(r.sr * sf, 10, 0));
    OUT(BLANKS(50) + "FOR LOADCASE PAIR " + TEXT_FIELD(CASE_NAME(r.hot[0]).view(), 8) + "(" + I(r.comb[0], 2) + ")  " +
        TEXT_FIELD(CASE_NAME(r.hot[1]).view(), 8) + "(" + I(r.comb[1], 2) + ") IN BRANCH" + I(r.branch, 5) + " AT POINT" +
        I(r.point, 5));
    PAR.line += 3;
  }
}

void B31_1Hooks::SIFOUT() {
  if (DESIGN_CODES::BASEYR() >= 1995) SIFOU1();
  else stored_sif_table();
}

// Editions before 1995: the factors stored with the results.
void B31_1Hooks::stored_sif_table() {
  PAR.line = 60;
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    const i32 iadst = RESULT_BRANCH_ADDRESS(b);
    bool header_done = false;
    const auto line = [&](const std::string& text, int count) {
      if (PAR.line + 2 > 59) {
        TITLES(3);
        header_done = false;
      }
      if (!header_done) {
        OUT("");
        OUT(BRANCH_BANNER(6));
        PAR.line += 2;
        header_done = true;
      }
      OUT("");
      OUT(text);
      PAR.line += count;
    };
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      AD.nolst = AD.st.element(BRAN.iofbr, p);
      STD_READEL();
      if (talv::is_stiff(PIECE_KIND())) continue;
      AD.nolst = AD.sec.piece(iadst, p);
      i32 ipop = 0;
      float i = 0, i75 = 0;
      if (IS_BEND()) {
        FETCH_SIFS(1, ipop, i, i75);
        EL.ipop = ipop;
        line(BLANKS(41) + I(b, 3) + BLANKS(7) + I(EL.ipp, 3) + BLANKS(7) + type_name() + BLANKS(2) + BLANKS(8) +
                 BLANKS(2) + F(i, 10, 3) + F(i75, 10, 3) + BLANKS(2) + F(EL.ff[0], 10, 3),
             2);
        continue;
      }
      for (int e = 1; e <= (PIECE_KIND() == talv::PieceKind::Reducer ? 1 : 2); ++e) {
        FETCH_SIFS(e, ipop, i, i75);
        EL.ipop = ipop;
        const std::string pos = PIECE_KIND() == talv::PieceKind::Reducer ? BLANKS(8) : TEXT_FIELD(pos_name(), 8);
        line(BLANKS(41) + I(b, 3) + BLANKS(7) + I(EL.ipp + e - 2, 3) + BLANKS(7) + type_name() + BLANKS(2) + pos +
                 BLANKS(2) + F(i, 10, 3) + F(i75, 10, 3),
             OV.ncomb + 1);
      }
    }
  }
}

void B31_1Hooks::SIFOU1() {
  PAR.line = 999;
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    bool newbrp = true;
    READBR(b, false);
    if (PAR.line > 54) TITLES(3);
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      AD.nolst = AD.st.element(BRAN.iofbr, p);
      STD_READEL();
      if (IS_BEND()) {
        B31_END = 1;
        MAIN = 1;
        SIFPP(1);
        PRTSIF(1, newbrp);
        continue;
      }
      if (talv::is_stiff(PIECE_KIND())) continue;
      for (int iend = 1; iend <= 2; ++iend) {
        MAIN = 1;
        B31_END = iend;
        const int mark = EL.k[static_cast<std::size_t>(iend - 1)];
        const bool at_branch_end = (iend == 1 && p == 1) || (iend == 2 && p == BRAN.numpp);
        if (at_branch_end) {
          Vec3 a1 = EL.a, a2 = EL.at;
          TOPOL(iend, MAIN, TEE, a1, a2);
        }
        SIFPP(iend);
        SAVE_MODULUS_ETC();
        SET_EFFECTIVE_MODULUS(BETAO);
        PRTSIF(iend, newbrp);
        RESTORE_MODULUS_ETC();
        // Under the end's line, what TOPOL did to its marker: a plain end at a tee defaulted to an
        // unreinforced fabricated tee, or a tee marker away from a tee set plain.
        if (at_branch_end) TOPOL_MESSAGE(iend, mark);
      }
    }
  }
}

void B31_1Hooks::PRTSIF(int IEND, bool& NEWBRP) {
  const auto page_check = [&]() {
    if (PAR.line + 1 > 55) {
      TITLES(3);
      NEWBRP = true;
    }
    if (NEWBRP) {
      OUT("");
      OUT(BRANCH_BANNER(7));
      PAR.line += 2;
    }
  };
  if (PIECE_KIND() == talv::PieceKind::Bend) {
    const bool user = EL.ipop == 23;
    const float G = user || !(EL.thikp > 0) || !(EL.rp > 0)
                        ? 0.0f
                        : 3.25f * std::pow(EL.rp / EL.thikp, 2.5f) * std::pow(EL.r / EL.rp, 2.0f / 3.0f);
    const auto P = [&](int L) { return L >= 1 && L <= OV.nrhv ? 1 + LCD(L).ym * LCD(L).p * G : 1.0f; };
    for (int k = 1; k <= OV.ncomb; ++k) {
      const COMBINATION_T& c = COMB(k);
      std::array<float, 8> rec{};
      if (c.sus != 0) {
        const float p = P(c.sus);
        rec[0] = AT_LEAST_1(BETAO / p);
        rec[1] = AT_LEAST_1(BETAS / p);
        rec[6] = EL.zbn;
      }
      if (c.ocst[0] != 0 || c.ocdy != 0) {
        rec[2] = BETAO;
        rec[3] = BETAS;
        if (c.ocst[0] != 0 && !user) {
          const float p = P(c.ocst[0]);
          rec[2] = BETAO / p;
          rec[3] = 0.75f * BETAO / p;
        }
        rec[2] = AT_LEAST_1(rec[2]);
        rec[3] = AT_LEAST_1(rec[3]);
      }
      const int L = c.therm != 0 ? c.therm : c.supmov;
      if (L != 0) {
        const float p = P(L);
        rec[4] = AT_LEAST_1(BETAO / p);
        rec[5] = AT_LEAST_1(0.75f * BETAO / p);
        rec[7] = EL.zbn;
      }
      // POPLAT: the sustained and occasional 0.75 i, the displacement i and the two moduli.
      std::string csif;
      for (float v : {rec[1], rec[3], rec[4]}) csif += BLANKS(9) + (v > 0 ? F(v, 9, 3) : BLANKS(9));
      std::string cz;
      for (float v : {rec[6], rec[7]}) cz += " " + B31_FAMILY::MODULUS_TEXT(v, 12);
      page_check();
      if (k == 1 || NEWBRP) {
        OUT("");
        OUT(" " + I(EL.is, 4) + I(EL.ipp, 4) + "  " + type_name() + "  " + TEXT_FIELD(pos_name(), 8) + "  " + I(k, 3) +
            BLANKS(14) + csif + BLANKS(4) + cz);
        PAR.line += 2;
        NEWBRP = false;
      } else {
        OUT(BLANKS(31) + I(k, 3) + BLANKS(14) + csif + BLANKS(4) + cz);
        ++PAR.line;
      }
    }
    return;
  }
  if (!(EL.ipop > 2 || BETAS * BETAO != 1.0f)) return;
  const int point = PIECE_KIND() == talv::PieceKind::Mitre ? EL.ipp : EL.ipp + IEND - 2;
  page_check();
  OUT("");
  OUT(" " + I(EL.is, 4) + I(point, 4) + "  " + type_name() + "  " + TEXT_FIELD(pos_name(), 8) + BLANKS(7) + F(BETAO, 8, 3) +
      F(BETAS, 8, 3) + BLANKS(55) + B31_FAMILY::MODULUS_TEXT(EL.zbn, 12) + " " + B31_FAMILY::MODULUS_TEXT(EL.zbn, 12));
  PAR.line += 2;
  NEWBRP = false;
  if (tee7_defaulted) {
    OUT("           WARNING: TEE7 WITHOUT A BRANCH REINFORCEMENT RADIUS - THE BRANCH OUTSIDE RADIUS IS USED");
    ++PAR.line;
  }
}

}  // namespace B31_1
