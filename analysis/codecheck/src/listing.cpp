// The framework's part of the code-check listing (.TL3): title page, results pass over the
// results section, and the stress intensification table pass.
#include "codecheck/frame.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace STRESS_PROCS {

using namespace STRESS_DATA;

namespace {
bool listing_open() { return rt::unit_is_open(kUnitTl3); }
}  // namespace

void OUT(std::string_view line) {
  if (listing_open()) rt::write_line(kUnitTl3, line);
}

void OUTF(std::string_view fmt, std::initializer_list<rt::Item> items) {
  if (listing_open()) rt::write_format(kUnitTl3, fmt, items);
}

void NEW_PAGE(CodeHooks& h, int IGOTO) { h.TITLES(IGOTO); }

void CODE_TITLE(int INDENT_PLAIN, int INDENT_ADD, std::string_view SPACED_TITLE, int STARS_PLAIN, int STARS_ADD) {
  rt::FixedText<16> m;
  rt::FixedText<12> a;
  PROG_INFO::GET_MODNAME(m, a);
  const std::string text(SPACED_TITLE);
  if (a.blank()) {
    OUT(BLANKS(INDENT_PLAIN) + text + "( " + TEXT_FIELD(m.view(), 16) + ")");
    OUT(BLANKS(INDENT_PLAIN) + std::string(static_cast<std::size_t>(STARS_PLAIN), '*'));
  } else {
    OUT(BLANKS(INDENT_ADD) + text + "( " + TEXT_FIELD(m.view(), 16) + "INCL. ADDENDA UPTO " + TEXT_FIELD(a.view(), 12) +
        ")");
    OUT(BLANKS(INDENT_ADD) + std::string(static_cast<std::size_t>(STARS_ADD), '*'));
  }
}

std::string BRANCH_BANNER(int INDENT) {
  return BLANKS(INDENT) + "*** " + TEXT_FIELD(BRAN.jnt1.view(), 8) + " " + TEXT_FIELD(BRAN.jnt2.view(), 8) + " ***";
}

std::string STAR(float RATIO) { return RATIO >= 1.0f ? "*" : " "; }
std::string STAR2(float RATIO) { return RATIO >= 1.0f ? "**" : "  "; }

void CLEAR_NOTES() { NOTES = NOTE_FLAGS_T{}; }

void STD_TITLES(int ITITLE) {
  if (listing_open()) {
    TLLIB::TLPAGE(kUnitTl3, OV.ncalc.view(), PAR.npage, PAR.line);
    if (ITITLE == 1) {
      int line = 0;
      TLLIB::TLBNNR(kUnitTl3, std::span<const rt::FixedText<80>>(OV.comment.data(), 1), line);
      OUTF("(///,20X,'POISSON''S RATIO :',F10.3)", {OV.fmu});
    }
  }
  PAR.line = kPageLines;
}

void HEADING_TITLE(std::string_view spaced_title) {
  rt::FixedText<16> mod;
  rt::FixedText<12> add;
  PROG_INFO::GET_MODNAME(mod, add);
  std::string t(spaced_title);
  t += "( " + mod.str();
  if (add.blank()) t += ")";
  else t += "INCL. ADDENDA UPTO " + add.str() + ")";
  OUT("");
  OUT(std::string(10, ' ') + t);
  OUT(std::string(10, ' ') + std::string(t.size(), '*'));
}

void STD_OUTRES(CodeHooks& h) {
  h.TITLES(2);
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
    if (OV.ncomb + PAR.line > 56) h.TITLES(2);
    OUT("");
    OUTF("(15X,'*** ',A8,1X,A8,' ***')", {BRAN.jnt1, BRAN.jnt2});
    PAR.line += 2;
    for (int p = 1; p <= BRAN.numpp; ++p) {
      READ_RESULT_PIECE(p);
      STD_RETR(1);
      if (PAR.range) RETRNG(1);
      h.PROUT(1);
      if (EL.ippty != 2 && EL.ippty != 6) {
        STD_RETR(2);
        if (PAR.range) RETRNG(2);
        h.PROUT(2);
      }
    }
  }
  h.MYSOUT();
}

void STD_SIFOUT(CodeHooks& h) {
  PAR.line = 999;
  const int ct = DESIGN_CODES::CODETYP();
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    bool newbrp = true;
    if (PAR.line > 54) h.TITLES(ct == 5 ? 5 : ct == 8 ? 7 : 4);
    for (int p = 1; p <= BRAN.numpp; ++p) {
      EL.inp = p;
      AD.nolst = AD.noold + (p - 1) * AD.st.lengpp;
      STD_READEL();
      if (EL.ippty == 1 || EL.ippty == 5) {
        for (int iend = 1; iend <= 2; ++iend) {
          if (EL.k[static_cast<std::size_t>(iend - 1)] == 1) continue;
          SAVE_MODULUS_ETC();
          B31_DATA::MAIN = 1;
          B31_DATA::B31_END = iend;
          CLEAR_NOTES();
          if ((iend == 1 && p == 1) || (iend == 2 && p == BRAN.numpp)) {
            Vec3 a1 = EL.a, a2 = EL.at;
            TOPOL(iend, B31_DATA::MAIN, TEE, a1, a2, true);
          }
          h.SIFPP(iend);
          SET_EFFECTIVE_MODULUS(B31_DATA::SIFS.io, EL.k[static_cast<std::size_t>(iend - 1)]);
          h.PRTSIF(iend, newbrp);
          RESTORE_MODULUS_ETC();
        }
      } else if (EL.ippty == 2 || EL.ippty == 6) {
        B31_DATA::B31_END = 1;
        B31_DATA::MAIN = 1;
        CLEAR_NOTES();
        h.SIFPP(1);
        h.PRTSIF(1, newbrp);
      }
    }
  }
  if (ct == 9 || (ct == 8 && DESIGN_CODES::BASEYR() == 1980)) {
    OUT("");
    OUT("     THE SIFS USED IN THE 'SUSTAINED + OCCASIONAL' STRESS CALCULATIONS ARE THE LARGER OF THE "
        "SUSTAINED AND OCCASIONAL SIFS");
  }
}

}  // namespace STRESS_PROCS
