// Branch and pipe-piece reading: heads, units, pieces with their stress-intensification codes,
// load-case data and cold pull; the branch records and directory entries of the results file.
#include <bit>
#include <cmath>
#include <cstring>

#include "branch_work.hpp"
#include "fmt.hpp"
#include "glue.hpp"
#include "statics/statics.hpp"

namespace statics {

using talv::CodeType;

namespace {

std::string num(long long v) { return std::to_string(v); }

bool is_start_code(i32 k) { return (k >= 6 && k <= 8) || (k >= 10 && k <= 17); }

const char* marker(i32 k) {
  static const char* const m[38] = {"  ", "  ", "S ", "R ", "RD", "55", "C ", "C2", "C3", "I ", "B2", "IB", "E1",
                                    "E2", "B3", "M ", "M1", "M2", "18", "T1", "T2", "T3", "T4", "T5", "T6", "T7",
                                    "T8", "27", "BR", "F3", "TT", "TJ", "F1", "F2", "FL", "LJ", "BT", "RD"};
  return k >= 1 && k <= 37 ? m[k] : "  ";
}

// The unit name shown for a force slot.
std::string force_shown(const UnitName& u) {
  if (u == "KG") return "KGF";
  if (u == "LB") return "LBF";
  return std::string(u.trimmed());
}

struct SifCarry {
  i32 KOLD = 1;
  sv1::Sifs SOLD;
};

// Stress-intensification codes and factors of the two ends of piece ipp.
void SETSIF(std::array<i32, 2>& ktype, SifCarry& c, i32& k, i32 ipp, const sv1::Sifs& sif, sv1::Sifs& siff_start,
            sv1::Sifs& siff_end) {
  if (k == 2 || k == 3) {
    ktype = {1, 1};
    c.KOLD = 1;
    siff_start = {};
    siff_end = {};
    c.SOLD = {};
  } else if (k == 4) {
    ktype = {1, 1};
    c.KOLD = 1;
    siff_start = sif;
    siff_end = {};
    c.SOLD = {};
  } else if (ipp == 1 || is_start_code(k)) {
    ktype = {k, 1};
    siff_start = sif;
    k = 1;
    c.KOLD = 1;
    siff_end = {};
    c.SOLD = {};
  } else {
    ktype = {c.KOLD, k};
    siff_start = c.SOLD;
    siff_end = sif;
    c.KOLD = k;
    c.SOLD = sif;
    k = 1;
  }
}

sv1::Sifs to_sifs(const std::array<float, 8>& f) { return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]}; }

static_assert(sizeof(binmodel::PieceRecord) == 88, "the piece record, compared byte for byte, has no padding");
static_assert(sizeof(BranchWork::PieceRow::text) >= 122, "a piece row fits its kept text");

// The slot of the kept piece rows for a record: its projections and bend radius mixed.
std::size_t piece_row_slot(const binmodel::PieceRecord& p) {
  std::uint64_t a, b;
  std::memcpy(&a, &p.pri[0], 8);
  std::memcpy(&b, &p.pri[2], 8);   // the third projection and the piece code
  std::uint64_t h = (a ^ (b * UINT64_C(0x9E3779B97F4A7C15)) ^ std::bit_cast<std::uint32_t>(p.ri)) * UINT64_C(0xC2B2AE3D27D4EB4F);
  return static_cast<std::size_t>(h >> 60) & (std::tuple_size_v<decltype(BranchWork::piece_rows)> - 1);
}

// A factor of the stress intensification table in W columns with 3 decimals; blank when it was
// not given: the unset mark, or 0, which the model file holds for a factor the input leaves
// blank (the code check then finds the factor itself).
std::string FACTOR_TEXT(float v, int W) {
  static const float kUnset = [] {
    std::uint32_t b = 0xBEA69872u;
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }();
  return v == kUnset || v == 0.0f ? fmt::blanks(W) : fmt::F(v, W, 3);
}
std::string RELFMT(float v) { return FACTOR_TEXT(v, 12); }

void READ3(Statics& S, BranchWork&, binmodel::BranchHead& head) {
  S.bin->read_fixed(head, [&] { return "the head record of branch " + num(S.I.LS); });
  // The branch is filed under its position and its elements are formed under this number.
  if (head.is != S.I.LS)
    S.bin->fail("the head record of branch " + num(S.I.LS) + " gives the branch number " + num(head.is));
  S.D.EL.h.is = head.is;
  S.D.BRANDS.jel1 = head.jel1;
  S.D.BRANDS.jel2 = head.jel2;
  S.I.JNT1(S.I.LS) = head.jel1;
  S.I.JNT2(S.I.LS) = head.jel2;
  S.HEADER();
}

// The branch heading: its number, the end labels' coordinates in the projection unit (GI, GE of
// the branch before their conversion) and the unit lines.
void list_heading(Statics& S, BranchWork& W, const binmodel::BranchHead& head) {
  auto& I = S.I;
  const i32 LS = I.LS;
  const UnitName& pu = I.IDUL[0];
  S.line("");
  char row[160];
  auto text_at = [](char* p, std::string_view t) {
    std::memcpy(p, t.data(), t.size());
    return p + t.size();
  };
  auto blanks_at = [](char* p, int n) {
    std::memset(p, ' ', static_cast<std::size_t>(n));
    return p + n;
  };
  auto row_to = [&](const char* end) { return std::string_view(row, static_cast<std::size_t>(end - row)); };
  S.line(row_to(rt::put_i(text_at(blanks_at(row, 40), "D A T A   F O R   B R A N C H"), head.is, 6)));
  // The heading's fixed lines, made once.
  static const std::string kStars = fmt::blanks(40) + std::string(36, '*');
  static const std::string kLabelLine =
      fmt::blanks(9) + "LABEL" + fmt::blanks(14) + "X" + fmt::blanks(14) + "Y" + fmt::blanks(14) + "Z";
  static const std::string kThicknessLine = fmt::blanks(78) + "NOMINAL  CORRODED" + fmt::blanks(23) + "OUT/PLANE IN/PLANE";
  // The lines that show the units (IDUL(1..6), IDUF(1..2)).
  char key[32];
  for (std::size_t i = 0; i < 6; ++i) std::memcpy(key + 4 * i, I.IDUL[i].data(), 4);
  for (std::size_t i = 0; i < 2; ++i) std::memcpy(key + 24 + 4 * i, I.IDUF[i].data(), 4);
  auto& units = W.pieces_heading;
  if (units.stale(std::string_view(key, sizeof key))) {
    const std::string pun(pu.trimmed());
    units.lines.push_back(fmt::blanks(10) + "END" + fmt::blanks(20) + "C O - O R D I N A T E S (" + pun + ")");
    units.lines.push_back("    P R O J E C T I O N S  (" + pun +
                          ")  MARKER BEND RAD        OD     THICKNESSES      WEIGHT" + "      2UDL   FLEX.FACTORS");
    units.lines.push_back(fmt::blanks(4) + fmt::blanks(12) + std::string(I.IDUL[0].view()) + fmt::blanks(8) +
                          fmt::blanks(12) + std::string(I.IDUL[1].view()) + fmt::blanks(6) +
                          std::string(I.IDUL[2].view()) + fmt::blanks(6) + std::string(I.IDUL[3].view()) +
                          fmt::blanks(6) + force_shown(I.IDUF[0]) + "/" + std::string(I.IDUL[4].trimmed()) +
                          fmt::blanks(4) + force_shown(I.IDUF[1]) + "/" + std::string(I.IDUL[5].trimmed()));
  }
  S.line(kStars);
  S.line("");
  S.line(units.lines[0]);
  S.line(kLabelLine);
  auto coord = [&](const Label& l, const rt::Array<double, 2>& g) {
    char* p = text_at(blanks_at(row, 9), l.view());
    for (int k = 1; k <= 3; ++k) p = rt::put_f(p, g(k, LS), 15, 4);
    S.line(row_to(p));
  };
  coord(head.jel1, I.GI);
  coord(head.jel2, I.GE);
  S.line("");
  S.line(units.lines[1]);
  S.line(kThicknessLine);
  S.line(units.lines[2]);
  S.line("");
  S.D.NLINE += 14;
}

// The listing row of piece n (record p, piece code ki), built where the listing keeps it; returns
// the kept row that holds it. `row_before` is the kept row of the piece before when p has the bytes
// of its record, else null.
inline BranchWork::PieceRow* list_piece_row(Statics& S, BranchWork& W, const binmodel::PieceRecord& p, i32 n, i32 ki,
                                            bool code25, bool show_ff, BranchWork::PieceRow* row_before) {
  // Listing row, raw values, built where the listing keeps it (at most 122 columns). What follows the piece
  // number is the kept row of the same record and codes when there is one, else made here,
  // each F field inline with its width and decimals as constants, and kept. A record of the
  // bytes of the one before is in the slot of the row before.
  char* const at = S.line_room();
  char* pos = rt::put_i(at, n, 4);
  const bool in_row_before = row_before != nullptr;
  BranchWork::PieceRow& kept = in_row_before ? *row_before : W.piece_rows[piece_row_slot(p)];
  if (kept.made && kept.ki == ki && kept.code25 == code25 &&
      (in_row_before || same_bytes<sizeof p>(&kept.rec, &p))) {
    std::memcpy(pos, kept.text, kept.len);
    pos += kept.len;
  } else {
    char* const tail = pos;
    for (int k = 0; k < 3; ++k) pos = rt::put_f(pos, p.pri[static_cast<std::size_t>(k)], 12, 4);
    std::memcpy(pos, "  ", 2);
    std::memcpy(pos + 2, marker(ki), 2);
    std::memcpy(pos + 4, "  ", 2);
    pos += 6;
    pos = rt::put_f(pos, p.ri, 10, 3);
    pos = rt::put_f(pos, p.odi, 10, 3);
    pos = rt::put_f(pos, p.thicki, 8, 3);
    pos = rt::put_f(pos, p.thickr, 8, 3);
    pos = rt::put_f(pos, p.swp[0], 10, 3);
    pos = rt::put_f(pos, p.swp[1], 10, 3);
    if (show_ff) {
      pos = rt::put_f(pos, W.FFIN(1, n), 10, 5);
      pos = rt::put_f(pos, W.FFIN(2, n), 10, 5);
    } else if (ki == 4 && p.sifi[0] > 1.0f) {
      std::memcpy(pos, " SIF =", 6);
      pos += 6;
      pos = rt::put_f(pos, p.sifi[0], 10, 3);
    }
    kept.made = true;
    kept.rec = p;
    kept.ki = ki;
    kept.code25 = code25;
    kept.len = static_cast<std::size_t>(pos - tail);
    std::memcpy(kept.text, tail, kept.len);
  }
  S.line_made(pos);
  S.D.NLINE += 1;
  return &kept;
}

// The table of the stress intensification factors of the branch's pieces, when one is not 1.
void list_sifs(Statics& S, const BranchWork& W) {
  bool any = false;
  for (i32 n = 1; n <= W.NPP; ++n) any = any || W.KSIF(1, n) != 1 || W.KSIF(2, n) != 1;
  if (!any) return;
  const CodeType ct = talv::code_type(glue::codetyp());
  S.line("");
  S.line(fmt::blanks(20) + (ct == CodeType::B31_3 ? "STRESS INTENSIFICATION FACTORS / SUSTAINED STRESS INDICES"
                                    : "STRESS INTENSIFICATION FACTORS"));
  S.line("");
  S.D.NLINE += 3;
  const bool asme_not80 = glue::isasme() && glue::codeyr() != 1980;
  if (asme_not80) {
    S.line(" PROJECTION   TYPE          INITIAL               FINAL                R2        L1");
    S.line("    NO.   INITIAL FINAL OUT-PLANE  IN-PLANE  OUT-PLANE  IN-PLANE");
  } else if (ct == CodeType::BS806 || ct == CodeType::BS7159) {
    S.line(fmt::blanks(22) + "I    N    I    T    I    A    L" + fmt::blanks(12) + "F      I      N      A      L");
    S.line(" PROJECTION   TYPE     LONG. O/P LONG. I/P CIRC. O/P CIRC. I/P LONG. O/P LONG. I/P CIRC. O/P CIRC. I/P");
  } else if (ct == CodeType::B31_3) {
    S.line(fmt::blanks(30) + "STRESS INTENSIFICATION FACTORS" + fmt::blanks(22) + "SUSTAINED STRESS INDICES");
    S.line(" PROJECTION          OUT-PLANE    IN-PLANE   TORSIONAL       AXIAL   OUT-PLANE    IN-PLANE   TORSIONAL       AXIAL");
  } else {
    S.line(" PROJECTION   TYPE          INITIAL               FINAL");
    S.line("    NO.   INITIAL FINAL OUT-PLANE  IN-PLANE  OUT-PLANE  IN-PLANE");
  }
  S.D.NLINE += 2;
  for (i32 n = 1; n <= W.NPP; ++n) {
    if (W.KSIF(1, n) == 1 && W.KSIF(2, n) == 1) continue;
    const auto& a = W.STRIFI(n);
    const auto& b = W.STRIFF(n);
    const std::string mk = "     " + std::string(marker(W.KSIF(1, n))) + "    " + std::string(marker(W.KSIF(2, n)));
    if (ct == CodeType::B31_3 && !asme_not80) {
      const float va[8] = {a.io, a.ii, a.it, a.ia, a.ios, a.iis, a.its, a.ias};
      const float vb[8] = {b.io, b.ii, b.it, b.ia, b.ios, b.iis, b.its, b.ias};
      std::string r1 = fmt::I(n, 6) + " INITIAL " + marker(W.KSIF(1, n));
      std::string r2 = fmt::blanks(6) + " FINAL   " + marker(W.KSIF(2, n));
      for (int i = 0; i < 8; ++i) { r1 += RELFMT(va[i]); r2 += RELFMT(vb[i]); }
      S.line(r1);
      S.line(r2);
      S.D.NLINE += 2;
      continue;
    }
    std::string r = fmt::I(n, 6) + mk;
    if (asme_not80) {
      for (float v : {a.io, a.ii, b.io, b.ii, W.FFIN(1, n), W.FFIN(2, n)}) r += FACTOR_TEXT(v, 10);
    } else if (ct == CodeType::BS806 || ct == CodeType::BS7159) {
      for (float v : {a.io, a.ii, a.it, a.ia, b.io, b.ii, b.it, b.ia}) r += FACTOR_TEXT(v, 10);
    } else {
      for (float v : {a.io, a.ii, b.io, b.ii}) r += FACTOR_TEXT(v, 10);
    }
    S.line(r);
    S.D.NLINE += 1;
  }
}

void READ4(Statics& S, BranchWork& W, const binmodel::BranchHead& head) {
  auto& I = S.I;
  auto& CON = I.CON;
  const i32 LS = I.LS;
  auto bname = [LS] { return "branch " + num(LS); };   // for messages
  binmodel::BranchUnits u;
  S.bin->read_fixed(u, [&] { return "the units record of " + bname(); });
  S.D.BRANDS.pclass = u.pclass;
  // CON(1..10), IDUL(1..6) and IDUF(1..2) follow from these names and what was in force before,
  // which only this record sets: the names of the branch before leave them as they are.
  if (W.branch_units.changed({u.proj, u.bendr, u.od, u.thick, u.wlen, u.ulen, u.wforce, u.uforce})) {
    const UnitName len[6] = {u.proj, u.bendr, u.od, u.thick, u.wlen, u.ulen};
    for (int i = 0; i < 6; ++i) GUNIT(S, len[i], CON[static_cast<std::size_t>(i)], I.IDUL[static_cast<std::size_t>(i)], 1);
    GUNIT(S, u.wforce, CON[6], I.IDUF[0], 2);
    GUNIT(S, u.uforce, CON[7], I.IDUF[1], 2);
    CON[8] = CON[6] / CON[4];
    CON[9] = CON[7] / CON[5];
  }

  // Coordinates from metres into the projection unit in force.
  const UnitName& pu = I.IDUL[0];
  float conve = 1.0f;
  if (pu == "MM") conve = 1000.0f;
  else if (pu == "IN") conve = static_cast<float>(39.37007874);
  else if (pu == "FT") conve = static_cast<float>(3.280839895);
  for (int k = 1; k <= 3; ++k) {
    I.GI(k, LS) = (head.g1[static_cast<std::size_t>(k - 1)] + I.ORIGIN.orset[static_cast<std::size_t>(k - 1)]) * conve;
    I.GE(k, LS) = (head.g2[static_cast<std::size_t>(k - 1)] + I.ORIGIN.orset[static_cast<std::size_t>(k - 1)]) * conve;
  }

  list_heading(S, W, head);

  for (int k = 1; k <= 3; ++k) {
    I.GI(k, LS) *= CON[0];
    I.GE(k, LS) *= CON[0];
    S.D.BRANDS.g1[static_cast<std::size_t>(k - 1)] = I.GI(k, LS);
    S.D.BRANDS.g2[static_cast<std::size_t>(k - 1)] = I.GE(k, LS);
  }

  // Pieces.
  std::array<float, 5> temp5{};
  SifCarry carry;
  i32 npp = 1;
  const bool asme_late = glue::isasme() && glue::codeyr() > 1980;
  binmodel::PieceRecord& p = W.piece;   // the record read before unless this one differs
  BranchWork::PieceRow* row_before = nullptr;   // the kept row of the piece before, which holds its record
  for (;;) {
    const bool repeated = S.bin->read_fixed_again(p, [&] { return "piece record " + num(npp) + " of " + bname(); });
    if (p.tag == "#") break;
    if (npp > kMaxPieces) continue;   // read and dropped
    if (p.ki < 1 || p.ki > binmodel::kMaxPieceCode)
      S.bin->fail("piece record " + num(npp) + " of " + bname() + ": piece code " + num(p.ki) + " is outside 1 to " +
                  num(binmodel::kMaxPieceCode));
    const i32 n = npp;
    i32 ki = p.ki;
    std::array<i32, 2> ksifi{};
    sv1::Sifs si, sf;
    SETSIF(ksifi, carry, ki, n, to_sifs(p.sifi), si, sf);
    W.STRIFI(n) = si;
    W.STRIFF(n) = sf;
    W.K(n) = ki;
    W.KSIF(1, n) = ksifi[0];
    W.KSIF(2, n) = ksifi[1];
    W.FFIN(1, n) = p.ffi[0];
    W.FFIN(2, n) = p.ffi[1];
    for (int i = 1; i <= 5; ++i) W.TRANS(i, n) = temp5[static_cast<std::size_t>(i - 1)];
    if (ki != 2 && ki != 3) temp5 = {p.odi, p.thicki, p.thickr, p.swp[0], p.swp[1]};

    const bool code25 = W.KSIF(1, n) == 25 || W.KSIF(2, n) == 25;
    const bool show_ff = (W.FFIN(1, n) > 0 || W.FFIN(2, n) > 0) && !(asme_late && code25);
    if (show_ff && W.FFIN(2, n) == 0) W.FFIN(2, n) = W.FFIN(1, n);

    row_before = list_piece_row(S, W, p, n, ki, code25, show_ff, repeated ? row_before : nullptr);

    // Internal units.
    for (int k = 1; k <= 3; ++k) W.P(k, n) = static_cast<float>(CON[0] * p.pri[static_cast<std::size_t>(k - 1)]);
    W.R(n) = static_cast<float>(CON[1] * p.ri);
    if (ki == 4) {
      const double f[5] = {CON[2], CON[3], CON[3], CON[8], CON[9]};
      for (int i = 1; i <= 5; ++i) W.TRANS(i, n) = static_cast<float>(W.TRANS(i, n) * f[i - 1]);
    }
    W.OD(n) = static_cast<float>(CON[2] * p.odi);
    W.THICK(1, n) = static_cast<float>(CON[3] * p.thicki);
    W.THICK(2, n) = static_cast<float>(CON[3] * p.thickr);
    for (int i = 1; i <= 2; ++i)
      W.SW(i, n) = static_cast<float>((ki == 2 || ki == 3 ? CON[static_cast<std::size_t>(5 + i)]
                                                          : CON[static_cast<std::size_t>(7 + i)]) *
                                      p.swp[static_cast<std::size_t>(i - 1)]);
    ++npp;
  }
  W.NPP = npp - 1;
  if (W.NPP < 1) S.bin->fail(bname() + " has no pipe pieces");

  list_sifs(S, W);
}

// Load units, load-case data, cold pull, and the tag after the branch. Returns true when
// another branch follows.
bool READ56(Statics& S, BranchWork& W) {
  auto& I = S.I;
  auto& CON = I.CON;
  auto& A = S.A;
  const i32 N = S.D.NRHV;
  auto bname = [LS = I.LS] { return "branch " + num(LS); };   // for messages
  if (S.D.NLINE > 59) S.HEADER();
  S.line("");
  static const std::string kCaseTitle = fmt::blanks(50) + "CASE REFERENCE DATA";
  static const std::string kCaseStars = fmt::blanks(50) + std::string(19, '*');
  S.line(kCaseTitle);
  S.line(kCaseStars);
  S.D.NLINE += 3;

  binmodel::LoadUnits lu;
  S.bin->read_fixed(lu, [&] { return "the load units record of " + bname(); });
  // CON(11..23), IDUL(7..12) and IDUF(3..5) as the branch units above: only this record sets them.
  if (W.load_units.changed({lu.exp_len, lu.exp_per, lu.plen, lu.elen, lu.slen, lu.cold, lu.pforce, lu.eforce, lu.sforce})) {
    const UnitName len[6] = {lu.exp_len, lu.exp_per, lu.plen, lu.elen, lu.slen, lu.cold};
    for (int i = 0; i < 6; ++i)
      GUNIT(S, len[i], CON[static_cast<std::size_t>(10 + i)], I.IDUL[static_cast<std::size_t>(6 + i)], 1);
    const UnitName frc[3] = {lu.pforce, lu.eforce, lu.sforce};
    for (int i = 0; i < 3; ++i)
      GUNIT(S, frc[i], CON[static_cast<std::size_t>(16 + i)], I.IDUF[static_cast<std::size_t>(2 + i)], 2);
    CON[19] = CON[10] / CON[11];
    CON[20] = CON[16] / (CON[12] * CON[12]);
    CON[21] = CON[17] / (CON[13] * CON[13]);
    CON[22] = CON[18] / (CON[14] * CON[14]);
    if (I.IDUF[2] == "BA") CON[20] = CON[16];
  }

  std::vector<binmodel::LoadCaseRecord>& cases = W.cases;
  cases.resize(static_cast<std::size_t>(N));
  for (i32 L = 1; L <= N; ++L)
    S.bin->read_fixed(cases[static_cast<std::size_t>(L - 1)], [&] { return "load-case record " + num(L) + " of " + bname(); });
  const CodeType ct = talv::code_type(glue::codetyp());
  const bool shear = ct == CodeType::BS7159 && cases[0].shrmi > 0;

  // The heading's lines show the units (IDUL(7..12), IDUF(3..5)), the code type and the shear.
  char key[9 * 4 + 2];
  for (std::size_t i = 0; i < 6; ++i) std::memcpy(key + 4 * i, I.IDUL[6 + i].data(), 4);
  for (std::size_t i = 0; i < 3; ++i) std::memcpy(key + 24 + 4 * i, I.IDUF[2 + i].data(), 4);
  key[36] = static_cast<char>(talv::word(ct));
  key[37] = shear ? 1 : 0;
  auto& heading = W.cases_heading;
  if (heading.stale(std::string_view(key, sizeof key))) {
    const std::string ptext = I.IDUF[2] == "BA"
                                  ? std::string("BARS)")
                                  : force_shown(I.IDUF[2]) + "/SQ" + std::string(I.IDUL[8].trimmed()) + ")";
    const std::string exp_text = std::string(I.IDUL[6].trimmed()) + "/" +
                                 (I.IDUL[7] == "10" ? std::string("100FT)") : std::string(I.IDUL[7].trimmed()) + ")");
    const std::string mod_text = force_shown(I.IDUF[3]) + "/SQ" + std::string(I.IDUL[9].trimmed());
    const std::string str_text = force_shown(I.IDUF[4]) + "/SQ" + std::string(I.IDUL[10].trimmed());
    const std::string cold_text = std::string(I.IDUL[11].trimmed());
    auto& h = heading.lines;
    if (ct == CodeType::BS7159) {
      h.push_back("   CASE      EXPANSION    PRESSURE     " + std::string(shear ? "LONG.E" : "E     ") +
                  "     ALLOW STRESS  WEIGHT    2UDL    C O L D    P U L L  (" + cold_text + ")" +
                  (shear ? "        G" : "") + "      DESIGN");
      h.push_back(" REFERENCE   (" + exp_text + "  (" + ptext + "  (" + mod_text + ")  (" + str_text +
                  ")  FACTOR  FACTOR       X          Y          Z" + (shear ? "       (" + mod_text + ")" : "") +
                  "  STRAIN");
    } else if (ct == CodeType::EN13480) {
      h.push_back("   CASE      EXPANSION    PRESSURE        E        EC/EH  ALLOW STRESS     FC        FCR     WEIGHT    2UDL"
                  "    C O L D    P U L L  (" + cold_text + ")");
      h.push_back(" REFERENCE   (" + exp_text + "  (" + ptext + "  (" + mod_text + ")  RATIO  (" + str_text +
                  ")                   FACTOR  FACTOR       X          Y          Z");
    } else {
      h.push_back("   CASE      EXPANSION    PRESSURE        E        EC/EH  ALLOW STRESS  WEIGHT    2UDL    C O L D    P U L L  (" +
                  cold_text + ")");
      h.push_back(" REFERENCE   (" + exp_text + "  (" + ptext + "  (" + mod_text + ")  RATIO  (" + str_text +
                  ")  FACTOR  FACTOR       X          Y          Z");
    }
  }
  S.line(heading.lines[0]);
  S.line(heading.lines[1]);
  S.line("");
  S.D.NLINE += 3;

  bool cold = false;
  W.case_rows.resize(static_cast<std::size_t>(N));
  static_assert(sizeof(binmodel::LoadCaseRecord) == sizeof(binmodel::Tag) + 15 * sizeof(float),
                "the case record, compared byte for byte, has no padding");
  for (i32 L = 1; L <= N; ++L) {
    const auto& c = cases[static_cast<std::size_t>(L - 1)];
    for (int i = 1; i <= 3; ++i) {
      const float v = c.cpi[static_cast<std::size_t>(i - 1)];
      A.CP(i, L) = static_cast<float>(CON[15] * v);
      if (v != 0) cold = true;
    }
    A.REL(L) = static_cast<float>(CON[19] * c.reli);
    A.PRESS(L) = static_cast<float>(CON[20] * c.presi);
    // The model file holds the moduli; the phases work with their reciprocals (1/E, 1/G).
    if (!(c.ymi > 0))
      throw StopRun(kStatusBadModel, "BRANCH " + num(I.LS) + " LOAD CASE " +
                                         std::to_string(L) + ": YOUNG'S MODULUS IS NOT GIVEN");
    A.YM(L) = static_cast<float>(1.0 / (CON[21] * c.ymi));
    A.ASTRS(L) = static_cast<float>(CON[22] * c.asti);
    A.SWF(1, L) = c.wefac;
    A.SWF(2, L) = c.wifac;
    A.RATIO(L) = c.rati;
    A.SHRMOD(L) = shear && c.shrmi > 0 ? static_cast<float>(1.0 / (CON[21] * c.shrmi)) : 0.0f;
    A.DESSTR(L) = c.dessti;
    A.ALLOW2(L) = static_cast<float>(CON[22] * c.alli2);
    A.ALLOW3(L) = static_cast<float>(CON[22] * c.alli3);

    // The row shows the case's name and record: kept from the branch before while they are the
    // same byte for byte (and the code type and shear with them); the F fields written in place.
    auto& kept = W.case_rows[static_cast<std::size_t>(L - 1)];
    if (kept.made && kept.ct == ct && kept.shear == shear && kept.name.view() == S.A.NAME(L).view() &&
        same_bytes<sizeof c>(&kept.rec, &c)) {
      S.line(kept.text);
      S.D.NLINE += 1;
      continue;
    }
    std::string& r = kept.text;
    auto add_f = [&r](double v, int w, int d) {
      char f[32];
      r.append(f, static_cast<std::size_t>(rt::put_f(f, v, w, d) - f));
    };
    r.assign(1, ' ');
    r += S.A.NAME(L).view();
    r += "  ";
    rt::append_e(r, c.reli, 11, 4);
    add_f(c.presi, 12, 3);
    rt::append_e(r, c.ymi, 12, 4);
    if (ct == CodeType::BS7159) {
      add_f(c.asti, 12, 3);
      add_f(c.wefac, 8, 3);
      add_f(c.wifac, 8, 3);
      for (float v : c.cpi) add_f(v, 11, 3);
      if (shear) rt::append_e(r, c.shrmi, 12, 4);
      add_f(c.dessti, 10, 5);
    } else {
      if (c.rati > 0) add_f(c.rati, 9, 4);
      else r.append(9, ' ');
      add_f(c.asti, 12, 3);
      if (ct == CodeType::EN13480) {
        add_f(c.alli2, 10, 3);
        add_f(c.alli3, 10, 3);
      }
      add_f(c.wefac, 8, 3);
      add_f(c.wifac, 8, 3);
      for (float v : c.cpi) add_f(v, 11, 3);
    }
    kept.made = true;
    kept.ct = ct;
    kept.shear = shear;
    kept.name = S.A.NAME(L);
    kept.rec = c;
    S.line(r);
    S.D.NLINE += 1;
  }

  binmodel::ColdPullRecord cp;
  S.bin->read_fixed(cp, [&] { return "the cold-pull record of " + bname(); });
  // A piece the branch does not have (or did not keep) would lose the cold pull without a word.
  if (cp.nrcpull > W.NPP)
    S.bin->fail("the cold-pull record of " + bname() + " names piece " + num(cp.nrcpull) + " of a branch with " +
                num(W.NPP) + " pieces");
  W.NRCPULL = cp.nrcpull <= 0 ? W.NPP : cp.nrcpull;
  if (cold) {
    S.line("");
    S.line(" COLD PULL ROW NUMBER = " + fmt::I(W.NRCPULL, 4));
    S.D.NLINE += 2;
  }
  return S.bin->read_tag([&] { return "the record after " + bname(); }) == "3";
}

// Head, load-case data and unit block of the branch record.
void BRNSET(Statics& S, BranchWork& W) {
  auto& AD = S.D.ADRES;
  auto& A = S.A;
  const i32 N = S.D.NRHV;
  AD.ofsold = AD.ofs;
  sv1::BranchEtc head;
  head.ls = S.I.LS;
  head.kmark = {W.KSIF(1, 1), W.KSIF(2, W.NPP)};
  std::array<i32, 18> hw;   // the 18-word head
  const std::size_t nh = sv1::to_words(head, hw);
  std::vector<i32>& w = W.branch_words;
  w.resize(nh + 14 * static_cast<std::size_t>(N) + 1 + S.I.IDUF.size() + S.I.IDUL.size());
  i32* at = std::copy_n(hw.begin(), nh, w.data());
  // The per-case arrays (m values a case, the first index fastest) in the record's order, their
  // bits word by word.
  static_assert(sizeof(float) == sizeof(i32), "a real is one word");
  auto add2 = [&](const auto& a, i32 m) {
    std::memcpy(at, a.data(), sizeof(float) * static_cast<std::size_t>(m * N));
    at += m * N;
  };
  auto add = [&](const rt::Array<float>& a) { add2(a, 1); };
  add(A.ASTRS);
  add(A.PRESS);
  add(A.YM);
  S.deferred.ratios_written(A.YM.data(), N);
  add2(A.SWF, 2);
  add(A.REL);
  add2(A.CP, 3);
  add(A.SHRMOD);
  add(A.DESSTR);
  add(A.RATIO);
  add(A.ALLOW2);
  add(A.ALLOW3);
  *at++ = W.NRCPULL;
  for (const auto& u : S.I.IDUF) *at++ = sv1::text_word(u);
  for (const auto& u : S.I.IDUL) *at++ = sv1::text_word(u);
  glue::putva(AD.ofsold, w, kVaSv1);
  AD.ofs = AD.ofsold + AD.lay.lengbr;
  S.deferred.head_written(AD.ofsold, head);
}

}  // namespace

void READBR(Statics& S) {
  auto& I = S.I;
  const i32 B = S.D.NBRAN;
  I.GI.resize(3, B);
  I.GE.resize(3, B);
  I.JNT1.resize(B);
  I.JNT2.resize(B);
  BranchWork W;
  S.deferred.expect_ratios(B, S.D.NRHV);
  I.LS = 0;
  S.D.EL.h.is = 0;
  S.D.ADRES2.nrbnd = 0;
  I.TOTNUMPP = 0;
  I.nspec = 0;
  I.ORIGIN.pw = I.ORIGIN.vol = I.ORIGIN.wt = 0;
  bool more = true;
  S.deferred.expect_heads(B);
  // The branches' lines are held and go to the listing in large pieces.
  ListingBlock block(S);
  while (more) {
    if (I.LS == B)
      S.bin->fail("the file holds more branches than the " + num(B) + " of header record 4");
    I.LS += 1;
    S.D.BRANDS = {};
    binmodel::BranchHead head;
    READ3(S, W, head);
    READ4(S, W, head);
    more = READ56(S, W);
    BRNSET(S, W);
    FORELM(S, W);
    I.TOTNUMPP += S.D.BRANDS.numpp;
    S.D.BRANDS.ibno = I.LS;
    S.D.BRANDS.ibads = S.D.ADRES.ofsold;
    std::array<i32, sv1::kBrandsWords> w;
    glue::putva(S.D.ADRES.lay.brands(I.LS), w.data(), static_cast<i32>(sv1::to_words(S.D.BRANDS, w)), kVaSv1);
  }
  block.close();
  S.D.IND = S.bin->ind;
  if (I.LS != B)
    S.bin->fail("the file holds " + num(I.LS) + " branches, header record 4 gives " + num(B));
  const double f = S.D.IUNO == 1 ? 39.37007874 : 1000.0;
  for (auto& o : I.ORIGIN.orset) o *= f;
}

void BRFLAG(Statics& S, i32 ms, i32 totnumpp) {
  const auto& L = S.D.ADRES.lay;
  glue::putva(L.free_word(), std::vector<i32>{S.D.ADRES.ofs, totnumpp}, kVaSv1);
  for (i32 i = 1; i <= ms; ++i) {
    const i32 e = glue::getva1(L.iadr1[sv1::kBranchList] + i - 1, kVaSv1);
    const i32 b = std::abs(e);
    glue::putva1(L.iadr1[sv1::kBranchList] + ms + b - 1, i, kVaSv1);
    if (e < 0) glue::putva1(L.brands(b), e, kVaSv1);
  }
}

}  // namespace statics
