// Combination block of ASME III: Class 1 loadings and Class 2/3 combinations.
#include "talv/design_codes.hpp"
#include "util.hpp"

namespace statics {

using namespace loads;

namespace {

std::string level_letter(i32 v, const char* letters) {
  const std::string s(letters);
  return v >= 1 && v <= static_cast<i32>(s.size()) ? s.substr(static_cast<std::size_t>(v - 1), 1) : " ";
}

void class1_lines(Statics& S, i32 i, const std::array<i32, 22>& w) {
  std::string line[2];
  at(line[0], 1, rt::edit_i(i, 7) + rt::edit_i(w[0], 11) + "    " + level_letter(w[1], " ABCD"));
  int placed = 0;
  for (std::size_t p = 0; p < 10; ++p) {
    const i32 key = w[2 + 2 * p], value = w[3 + 2 * p];
    if (key < 2 || key > 7) continue;
    std::string val, label;
    switch (key) {
      case 2: val = "ZERO    "; label = "NULL LD"; break;
      case 3: val = case_name(S, value).str(); label = "SELF WT"; break;
      case 4: val = case_name(S, value).str(); label = "MECHAN "; break;
      case 5: val = case_name(S, value).str(); label = "THERMAL"; break;
      case 6: val = rt::edit_i(value, 5) + "   "; label = "DYNAM-N"; break;
      default: val = rt::edit_i(value, 5) + "   "; label = "DYNAM-R"; break;
    }
    const int b = placed / 5, q = placed % 5;
    at(line[b], 29 + 19 * q, val + "(" + label + ")");
    ++placed;
  }
  out("(/)");
  out_line(trimmed(line[0]));
  if (placed > 5) out_line(trimmed(line[1]));
}

}  // namespace

void REASM3(Statics& S) {
  const i32 nc1 = S.I.NASME3C, nc2 = S.I.NCLASS2;
  check(S, nc1 >= 0 && nc2 >= 0, "header record 6: negative number of ASME III combinations");
  find_group(S, {"Q"});
  const i32 year = DESIGN_CODES::BASEYR();
  S.HEADER();
  i32 ofs = begin_block(S);
  const i32 head[3] = {nc1, 0, nc2};
  VIRTUAL_ARRAYS::PUTVA(ofs, head, 3, kVaSv1);
  ofs += 4;
  if (nc1 != 0) {
    out("(/T36,'A.S.M.E.III   C L A S S  1 (',I4,')  A N A L Y S I S'/T36,50('*')/)", {year});
    out("(T38,'L O A D I N G   C O M B I N A T I O N   D A T A'/T38,47('*')//"
        "T4,'LOADING',T14,'NO. OF'/' COMBINATION',T14,'CYCLES LEVEL',T61,'C L A S S  1  L O A D  C A S E S')");
    for (i32 i = 1; i <= nc1; ++i) {
      coderec::Asme3Class1 r;
      S.bin->read(r, "Class 1 loading " + std::to_string(i) + " of the design-code group \"Q\"");
      VIRTUAL_ARRAYS::PUTVA(ofs, r.w.data(), 22, kVaSv1);
      ofs += 22;
      class1_lines(S, i, r.w);
    }
    coderec::Asme3Class1End e;
    S.bin->read(e, "the closing record of the Class 1 loadings of the design-code group \"Q\"");
    VIRTUAL_ARRAYS::PUTVA(ofs, e.w.data(), 2, kVaSv1);
    ofs += 6;
  }
  if (nc2 != 0) {
    binmodel::TagOnly open;
    S.bin->read(open, "the opening record of the Class 2/3 combinations of the design-code group \"Q\"");
    out("(/T36,'A.S.M.E.III   C L A S S  2 & 3 (',I4,')  A N A L Y S I S'/T36,54('*')/)", {year});
    out("(T26,'COMBINATION',T47,'MECHANICAL',T68,'THERMAL',T81,'SEISMIC',T96,'LEVEL'/"
        "T28,'NUMBER',T41,'SUSTAINED',T54,'OCCASIONAL',T78,'LOAD CASE NO'/)");
    for (i32 i = 1; i <= nc2; ++i) {
      coderec::Asme3Class2 r;
      S.bin->read(r, "Class 2/3 combination " + std::to_string(i) + " of the design-code group \"Q\"");
      VIRTUAL_ARRAYS::PUTVA(ofs, r.w.data(), 6, kVaSv1);
      ofs += 6;
      std::string l;
      at(l, 29, rt::edit_i(i, 4));
      const int cols[3] = {42, 55, 68};
      for (int j = 0; j < 3; ++j)
        if (r.w[static_cast<std::size_t>(j)] != 0) at(l, cols[j], case_name(S, r.w[static_cast<std::size_t>(j)]).view());
      if (r.w[4] != 0) at(l, 80, rt::edit_i(r.w[4], 7));
      at(l, 99, level_letter(r.w[5], "ABCD"));
      out_line(trimmed(l));
    }
  }
  end_block(S, ofs);
}

}  // namespace statics
