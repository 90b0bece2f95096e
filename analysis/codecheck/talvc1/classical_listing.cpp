// The classical stress check's listing (.TL3), printed from the results section it stored.
#include <cmath>
#include <string>
#include <vector>

#include "classical.hpp"
#include "codecheck/b31family.hpp"
#include "rt/format.hpp"
#include "rt/units.hpp"
#include "talv/common.hpp"

namespace TALVC1 {

using namespace STRESS_DATA;
using namespace STRESS_PROCS;
using B31_DATA::BETAO;

namespace {

constexpr int kLastLine = 59;

bool listing_open() { return rt::unit_is_open(kUnitTl3); }

std::string line_of(std::string_view fmt, std::initializer_list<rt::Item> items) {
  const std::vector<std::string> lines = rt::format(fmt, items);
  return lines.empty() ? std::string() : lines.front();
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

void PGHEAD() {
  if (listing_open()) TLLIB::TLPAGE(kUnitTl3, OV.ncalc.view(), PAR.npage, PAR.line);
  PAR.line = 8;
}

void TITLES() {
  PGHEAD();
  PAR.line += 5;
  const std::string in(18, ' ');
  OUT(in + "M O M E N T S   A N D   S T R E S S E S   A T   S" + " I G N I F I C A N T   P O I N T S");
  OUT(in + std::string(83, '*'));
  OUT("");
  OUT(std::string(" BRAN") + "CH  POINT  POSITION   CASE     BEND MOM   TOR MOM  B-S" +
      "TRESS  T-STRESS  D-STRESS  P-STRESS  C-STRESS  RATIO  " + "  S I F  C-STRESS");
  switch (OV.iuno) {
    case 1:
      OUT(std::string(38, ' ') + repeat("lb ft     ", 2) + " " + repeat("psi       ", 5) + std::string(13, ' ') +
          "(NO SIF)");
      break;
    case 2:
      OUT(std::string(32, ' ') + repeat("       N m", 2) + " " + repeat("    kN/sqm", 5) + std::string(19, ' ') +
          "(NO SIF)");
      break;
    case 3:
      OUT(std::string(32, ' ') + repeat("      kg m", 2) + "  " + repeat("   kg/sqm ", 5) + std::string(18, ' ') +
          "(NO SIF)");
      break;
    default: break;
  }
}

void PROUT(int IT) {
  const int N = OV.nrhv;
  const bool bend = PIECE_KIND() == talv::PieceKind::Bend, mitre = PIECE_KIND() == talv::PieceKind::Mitre;
  // The point as the summary numbers it: a bend or mitre by its end point, a straight-type
  // piece's end 1 by the point before.
  const int point = IT == 1 && !bend && !mitre ? EL.ipp - 1 : EL.ipp;
  // Printing units: moments divided by the moment divisor, stresses times the stress factor,
  // bend station angles in degrees.
  const float sf = B31_FAMILY::STRESS_FACTOR(), md = B31_FAMILY::MOMENT_DIVISOR();
  for (int L = 1; L <= N; ++L) {
    MREC(1, L).mi /= md;
    MREC(1, L).mt /= md;
    STRESS_T& s = SREC(1, L);
    for (float* v : {&s.sa, &s.sp, &s.sb, &s.st, &s.se, &s.sc, &s.scn}) *v *= sf;
    if (bend) ANGLE(L) = ANGLE(L) * 57.295776f + 0.1f;
  }
  if (PAR.line + N + 1 > kLastLine) TITLES();
  PAR.line += N + 1;
  OUT("");
  const char* end_name = IT == 1 ? "INITIAL " : " FINAL  ";
  for (int L = 1; L <= N; ++L) {
    const sv1::Label& name = NAME71(L);
    std::string head;
    if (mitre)
      head = L == 1 ? line_of("(I5,5X,I3,2X,'M',3X,F4.0,3X,A8)", {EL.is, point, ANGLE(L), name})
                    : line_of("(14X,F9.0,3X,A8)", {ANGLE(L), name});
    else if (bend)
      head = L == 1 ? line_of("(I5,5X,I3,1X,F9.0,3X,A8)", {EL.is, point, ANGLE(L), name})
                    : line_of("(14X,F9.0,3X,A8)", {ANGLE(L), name});
    else
      head = L == 1 ? line_of("(I5,5X,I3,3X,A8,2X,A8)", {EL.is, point, end_name, name}) : line_of("(26X,A8)", {name});
    const STRESS_T& s = SREC(1, L);
    const MOMENT_T& m = MREC(1, L);
    std::string values = line_of("(7F10.0,F6.2,1X,A2)", {m.mi, m.mt, s.sb, s.st, s.sa, s.sp, s.sc, s.ratio, STAR2(s.ratio)});
    if (bend || mitre) values += line_of("(F7.3,F10.0)", {BETAO, s.scn});
    else if (BETAO > 1.0f) values += line_of("(F7.3)", {BETAO});
    OUT(head + values);
  }
}

void MYSOUT() {
  const int N = OV.nrhv;
  VIRTUAL_ARRAYS::GETVA(AD.sec.iadr3[1], SMAX.data(), AD.sec.system_max_words(), kSv1File);
  if (PAR.line + N + 1 > kLastLine) PGHEAD();
  const float sf = B31_FAMILY::STRESS_FACTOR();
  OUT("");
  for (int L = 1; L <= N; ++L) {
    const SYSMAX_T& s = SMAX(1, L);
    // The stress in its unit: the summary stands pages away from the column headings.
    OUTF("(T10,'THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR CASE ',A8,' IS ',F10.0,1X,A,' IN BRANCH ',"
         "I3,' AT POINT ',I2)",
         {NAME71(L), s.stress * sf, B31_FAMILY::STRESS_UNIT(), s.branch, s.point});
  }
  PAR.line += N + 1;
}

void OUTRES() {
  const int N = OV.nrhv;
  PAR.npage = 1;
  NAME71.resize(N);
  VIRTUAL_ARRAYS::GETVA(AD.st.iadr1[sv1::kCaseNames], NAME71.data(), 2 * N, kSv1File);
  PGHEAD();
  if (listing_open()) {
    TLLIB::TLBNNR(kUnitTl3, std::span<const rt::FixedText<80>>(OV.comment.data(), OV.comment.size()), PAR.line);
    OUTF("(///,20X,'POISSON''S RATIO :',F10.3)", {OV.fmu});
  }
  TITLES();
  for (int b = 1; b <= OV.nbran; ++b) {
    EL = PIPE_ELEMENT_T{};
    EL.is = b;
    READBR(b, false);
    BRAN.iadst = RESULT_BRANCH_ADDRESS(b);
    // Under the banner, the allowable of every load case on this branch, which its ratios are
    // taken against.
    std::vector<std::string> items;
    for (int L = 1; L <= N; ++L)
      items.push_back("  " + std::string(NAME71(L).trimmed()) + rt::edit_f(LCD(L).astrs * B31_FAMILY::STRESS_FACTOR(), 10, 0));
    const std::vector<std::string> allowables =
        B31_FAMILY::ITEM_LINES(BLANKS(16) + "ALLOWABLES (RATIO = C-STRESS / ALLOWABLE):", items);
    const int n = static_cast<int>(allowables.size());
    if (PAR.line + 4 + n > kLastLine) TITLES();
    OUT(" ");
    OUTF("(16X,'*** ',A8,1X,A8,' ***')", {BRAN.jnt1, BRAN.jnt2});
    for (const std::string& l : allowables) OUT(l);
    PAR.line += 2 + n;
    for (int p = 1; p <= BRAN.numpp; ++p) {
      READ_RESULT_PIECE(p);
      STD_RETR(1);
      PROUT(1);
      if (!talv::is_bend(PIECE_KIND())) {
        STD_RETR(2);
        PROUT(2);
      }
    }
  }
  MYSOUT();
}

}  // namespace TALVC1
