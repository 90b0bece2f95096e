// Combination block of ASME III: Class 1 loadings and Class 2/3 combinations.
#include "statics/sv1layout.hpp"
#include "talv/design_codes.hpp"
#include "util.hpp"

namespace statics {

using namespace loads;

namespace {

std::string level_letter(i32 v, const char* letters) {
  const std::string s(letters);
  return v >= 1 && v <= static_cast<i32>(s.size()) ? s.substr(static_cast<std::size_t>(v - 1), 1) : " ";
}

using Block = sv1::Asme3Block;
// The model file's records are the block's, word for word.
static_assert(std::tuple_size_v<decltype(coderec::Asme3Class1::w)> == Block::kClass1Words);
static_assert(std::tuple_size_v<decltype(coderec::Asme3Class2::w)> == Block::kClass2Words);

// A Class 1 record's words (the model file's record, copied unchanged into the results file).
void class1_lines(Statics& S, i32 i, const std::array<i32, Block::kClass1Words>& w) {
  const auto at_word = [&w](i32 k) { return w[static_cast<std::size_t>(k)]; };
  std::string line[2];
  at(line[0], 1, rt::edit_i(i, 7) + rt::edit_i(at_word(Block::kClass1CyclesWord), 11) + "    " +
                     level_letter(at_word(Block::kClass1LevelWord), " ABCD"));
  int placed = 0;
  for (i32 p = 1; p <= Block::kClass1Pairs; ++p) {
    const i32 key = at_word(Block::class1_pair_word(p)), value = at_word(Block::class1_pair_word(p) + 1);
    if (key < Block::kNullLoad || key > Block::kDynamicR) continue;
    std::string val, label;
    switch (key) {
      case Block::kNullLoad: val = "ZERO    "; label = "NULL LD"; break;
      case Block::kWeightLoad: val = case_name(S, value).str(); label = "SELF WT"; break;
      case Block::kMechanicalLoad: val = case_name(S, value).str(); label = "MECHAN "; break;
      case Block::kThermalLoad: val = case_name(S, value).str(); label = "THERMAL"; break;
      case Block::kDynamicN: val = rt::edit_i(value, 5) + "   "; label = "DYNAM-N"; break;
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
  const i32 head[sv1::Asme3BlockHead::kWords] = {nc1, 0, nc2};
  VIRTUAL_ARRAYS::PUTVA(ofs, head, sv1::Asme3BlockHead::kWords, kVaSv1);
  ofs += Block::kHeadWords;
  if (nc1 != 0) {
    out("(/T36,'A.S.M.E.III   C L A S S  1 (',I4,')  A N A L Y S I S'/T36,50('*')/)", {year});
    out("(T38,'L O A D I N G   C O M B I N A T I O N   D A T A'/T38,47('*')//"
        "T4,'LOADING',T14,'NO. OF'/' COMBINATION',T14,'CYCLES LEVEL',T61,'C L A S S  1  L O A D  C A S E S')");
    for (i32 i = 1; i <= nc1; ++i) {
      coderec::Asme3Class1 r;
      S.bin->read(r, "Class 1 loading " + std::to_string(i) + " of the design-code group \"Q\"");
      VIRTUAL_ARRAYS::PUTVA(ofs, r.w.data(), Block::kClass1Words, kVaSv1);
      ofs += Block::kClass1Words;
      class1_lines(S, i, r.w);
    }
    coderec::Asme3Class1End e;
    S.bin->read(e, "the closing record of the Class 1 loadings of the design-code group \"Q\"");
    VIRTUAL_ARRAYS::PUTVA(ofs, e.w.data(), 2, kVaSv1);  // icold, idesgn; the counts come later
    ofs += Block::kSummaryWords;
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
      VIRTUAL_ARRAYS::PUTVA(ofs, r.w.data(), Block::kClass2Words, kVaSv1);
      ofs += Block::kClass2Words;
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
