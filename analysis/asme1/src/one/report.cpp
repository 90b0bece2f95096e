// The Class 1 input report.
#include "asme1/report.hpp"

#include <algorithm>

#include "asme1/dumps.hpp"
#include "asme1/element.hpp"
#include "asme1/frame.hpp"
#include "asme1/helpers.hpp"
#include "rt/format.hpp"
#include "talv/design_codes.hpp"
#include "talv/tllib.hpp"

namespace CLS2A {

using namespace BPV_MODULE;

namespace {

void lines(const std::vector<std::string>& l) {
  for (const auto& s : l) OUT(s);
}
void fmt(std::string_view f, std::initializer_list<rt::Item> items) { lines(rt::format(f, items)); }
void fmtv(const std::string& f, const std::vector<rt::Item>& items) { lines(rt::format(f, items)); }

std::string level_letter(i32 v) { return v >= 2 && v <= 5 ? std::string(1, "ABCD"[v - 2]) : " "; }

// The name of load vector v, blanks for a number outside the job.
std::string vector_name(const std::vector<sv1::Label>& NAME, i32 v) {
  return v >= 1 && v <= static_cast<i32>(NAME.size()) ? NAME[static_cast<std::size_t>(v - 1)].str() : std::string(8, ' ');
}

const char* force_label(i32 c) { return c == 1 ? "lb" : c == 2 ? "N " : c == 3 ? "kg" : "  "; }
const char* length_label(i32 c) {
  static const char* const l[5] = {"ft", "in", "m ", "mm", "ft"};
  return c >= 1 && c <= 5 ? l[c - 1] : "  ";
}

int code_year() { return Y1980 ? 1980 : DESIGN_CODES::CODEYR(); }
int base_year() { return Y1980 ? 1980 : DESIGN_CODES::BASEYR(); }

const char* analysis_unit() { return OV.iuno == 1 ? "lb/sqin " : OV.iuno == 2 ? "  MPa   " : "kg/sqmm "; }

void load_set_heading() {
  if (Y1980)
    fmt("(/T39,'D E R I V E D   L O A D   S E T S (EQS. 7, 8)'/T39,45('*')//"
        "T26,'LOAD SET',T38,'LOADING',T53,'NO. OF',T63,'SELF WEIGHT',T76,'MECHANICAL',T89,'THERMAL',T100,'DYNAMIC'/"
        "T36,'COMBINATION',T53,'CYCLES',T66,'REF.',T78,'REF.',T90,'REF.',T102,'REF.'/)",
        {});
  else
    fmt("(/38X,'D E R I V E D   L O A D   S E T S (EQS. 10, 11)'/38X,47('*')//"
        "T26,'LOAD SET',T38,'LOADING',T53,'NO. OF',T63,'SELF WEIGHT',T76,'MECHANICAL',T89,'THERMAL',T100,'DYNAMIC'/"
        "T36,'COMBINATION',T53,'CYCLES',T66,'REF.',T78,'REF.',T90,'REF.',T102,'REF.'/)",
        {});
}

void pipe_data_heading() {
  if (Y1980)
    fmt("(////T41,'P I P E   D A T A   (A.S.M.E.III-',I4,')'/T41,38('*')//' POINT',T11,'DESCRIPTION',T61,"
        "'S T R E S S   I N D I C E S',T110,' OVALITY  MIS. '/T28,'B1',T35,'C1',T42,'K1',T52,'B2',T66,'C2',T80,"
        "'K2',T91,'C3',T98,'C3P',T105,'K3'/T48,'B2R    B2B',T62,'C2R    C2B',T76,'K2R    K2B')",
        {code_year()});
  else
    fmt("(////T41,'P I P E   D A T A   (A.S.M.E.III-',I4,')'/T41,38('*')//' POINT',T11,'DESCRIPTION',T53,"
        "'S T R E S S   I N D I C E S'/T28,'B1',T35,'C1',T42,'K1',T52,'B2',T66,'C2',T80,'K2',T91,'C3',T98,'C3P',"
        "T105,'K3   OVALITY  MIS.',T126,A2/T48,'B2R    B2B',T62,'C2R    C2B',T76,'K2R    K2B')",
        {code_year(), code_year() >= 1989 ? "Cx" : "  "});
  PAR.line += 10;
}

void f1_values(const std::vector<sv1::Label>& NAME, const std::vector<float>& F1AB) {
  std::vector<rt::Item> items;
  for (std::size_t L = 0; L < NAME.size() && L < F1AB.size(); ++L) {
    items.emplace_back(NAME[L]);
    items.emplace_back(F1AB[L]);
  }
  fmtv("(T33,'F1 VALUES',T42,5(2X,A8,F8.5)/(T42,5(2X,A8,F8.5)))", items);
  PAR.line += (OV.nrhv - 1) / 5 + 1;
  OUT(" ");
  ++PAR.line;
}

}  // namespace

float STRESS_FACTOR(i32 f, i32 l) {
  const float lf = UNIT(l, 1, OV.iuno);
  return lf != 0 ? UNIT(f, 2, OV.iuno) / (lf * lf) : 0.0f;
}

void REPRN0(const std::vector<sv1::Label>& NAME, const std::vector<std::array<i32, 22>>& IDCAS,
            const std::vector<USERSI_T>& USRSI, const rt::Array<i32, 3>& LDSET, const rt::Array<i32, 2>& LDEQ9) {
  PAR.npage = 1;
  PGHEAD();
  if (BPV_CHANNEL::IS_OPEN(1))
    TLLIB::TLBNNR(BPV_CHANNEL::CHANNEL(1).unit, std::span<const rt::FixedText<80>>(OV.comment), PAR.line);
  fmt("(///35X,'A.S.M.E.III   C L A S S  1 (',I4,')  A N A L Y S I S'/35X,50('*'))", {base_year()});
  if (Y1980 || code_year() < 1986)
    fmt("(42X,'(INCORPORATING WINTER ',I4,' ADDENDA)')", {code_year()});
  else
    fmt("(46X,'(INCORPORATING ',I4,' ADDENDA)')", {code_year()});

  // Loading combinations.
  if (PAR.nasm3c > 14) PGHEAD();
  fmt("(/37X,'L O A D I N G   C O M B I N A T I O N   D A T A'/37X,47('*')//3X,'LOADING   NO. OF'/"
      "' COMBINATION CYCLES LEVEL',35X,'C L A S S  1    L O A D   C A S E S')",
      {});
  static const char* const kinds[6] = {"NULL LD", "SELF WT", "MECHAN ", "THERMAL", "DYNAM-N", "DYNAM-R"};
  for (std::size_t I = 0; I < IDCAS.size(); ++I) {
    const auto& r = IDCAS[I];
    std::string f[2] = {"(I7,I11,4X,A1", "("};
    std::vector<rt::Item> it[2];
    using Block = sv1::Asme3Block;
    it[0] = {static_cast<i32>(I) + 1, r[Block::kClass1CyclesWord], level_letter(r[Block::kClass1LevelWord])};
    int k = 0;
    for (i32 p = 1; p <= Block::kClass1Pairs; ++p) {
      const auto at = static_cast<std::size_t>(Block::class1_pair_word(p));
      const i32 key = r[at], v = r[at + 1];
      if (key < Block::kNullLoad || key > Block::kDynamicR) continue;
      const std::string val = key == Block::kNullLoad      ? std::string("ZERO    ")
                              : key <= Block::kThermalLoad ? vector_name(NAME, v)
                                                           : rt::edit_i(v, 5) + "   ";
      const int b = k / 5, s = k % 5;
      f[b] += (f[b].size() > 1 ? "," : "") + std::string("T") + std::to_string(19 * s + 29) + ",A8,A9";
      it[b].emplace_back(val);
      it[b].emplace_back(std::string("(") + kinds[key - Block::kNullLoad] + ")");
      ++k;
    }
    OUT("");
    OUT("");
    fmtv(f[0] + ")", it[0]);
    if (k > 5) fmtv(f[1] + ")", it[1]);
  }

  // Eq. 9 combinations.
  if (PAR.ndesgn > 0) {
    PGHEAD();
    fmt("(/40X,'L O A D   C A S E   C O M B I N A T I O N S (EQ. 9)'/40X,51('*')//T26,'COMBINATION',T41,"
        "'LOADING',T52,'SELF WEIGHT',T64,'MECHANICAL',T77,'DYNAMIC'/T39,'COMBINATION',T55,'REF.',T67,'REF.',T80,"
        "'REF.'/)",
        {});
    PAR.line += 5;
    for (i32 I = 1; I <= PAR.ndesgn; ++I) {
      const i32 w = LDEQ9(3, I), m = LDEQ9(4, I), d = LDEQ9(5, I), lev = LDEQ9(2, I);
      const std::string level = lev == 1 ? std::string("DESIGN CONDITION") : "LEVEL " + level_letter(lev);
      fmt("(/T22,2I12,T52,A8,T64,A8,T75,A8,T88,A)",
          {I, LDEQ9(1, I), w >= 1 ? vector_name(NAME, w) : std::string(8, ' '),
           m >= 1 ? vector_name(NAME, m) : std::string(8, ' '), d > 0 ? rt::edit_i(d, 8) : std::string(8, ' '), level});
      PAR.line += 2;
    }
  }

  // Derived load sets.
  if (PAR.nldsts > 0) {
    PGHEAD();
    load_set_heading();
    PAR.line += 6;
    for (i32 I = 1; I <= PAR.nldsts; ++I) {
      const i32 m = LDSET(2, 2, I), t = LDSET(2, 3, I), d = LDSET(2, 4, I);
      const bool null = m == 0 && t == 0 && d == 0;
      if (PAR.line >= 56) {
        PGHEAD();
        load_set_heading();
      }
      std::string f = "(/T26,3(I8,4X)";
      std::vector<rt::Item> it = {I, LDSET(1, 1, I), LDSET(2, 1, I)};
      if (!null) {
        f += ",T64,A8";
        it.emplace_back(vector_name(NAME, PAR.icased));
        if (m > 0) {
          f += ",T76,A8";
          it.emplace_back(vector_name(NAME, m));
        }
        if (t > 0) {
          f += ",T88,A8";
          it.emplace_back(vector_name(NAME, t));
        }
      } else {
        f += ",T77,'***** NULL LOAD SET *****'";
      }
      if (d > 0) {
        f += ",T98,I8";
        it.emplace_back(d);
      }
      fmtv(f + ")", it);
      PAR.line += 2;
    }
  }

  // User stress indices.
  if (!USRSI.empty()) {
    PGHEAD();
    fmt("(40X,'U S E R   S T R E S S   I N D E X   D A T A'/40X,43('*')//22X,"
        "'NO.         B1      C1      K1      B2      C2      K2      C3      C3P     K3')",
        {});
    for (const auto& u : USRSI) {
      std::vector<rt::Item> it = {u.idx};
      for (float v : u.x) it.emplace_back(v);
      fmtv("(/20X,I4,4X,9F8.3)", it);
    }
  }
}

namespace {

// One material line: the value in F12.0, or in E12.5 when F12.0 cannot hold it (a modulus given
// in N/m2 has twelve digits), so the listing never shows a field of asterisks.
void material_line(const char* title, float v, const char* force, const char* length) {
  const bool fits = v >= 0.0f ? v < 99999999999.5f : v > -9999999999.5f;
  const std::string edit = fits ? "F12.0" : "E12.5";
  fmt("(T14,A,T48,':'," + edit + ",1X,A2,'/sq',A2)", {title, v, force, length});
}

}  // namespace

void REPRNB(const std::vector<LOADCASE_DATA_T>& LCD) {
  auto& d = DC0002;
  std::array<i32, 8> u{};
  std::copy(d.nunits.begin(), d.nunits.begin() + 8, u.begin());
  const std::array<i32, 2> ana = OV.iuno == 1 ? std::array<i32, 2>{1, 2} : OV.iuno == 2 ? std::array<i32, 2>{2, 4}
                                                                                        : std::array<i32, 2>{3, 4};
  const auto case_ok = [&](i32 c, const char* what) {
    if (c >= 1 && c <= static_cast<i32>(LCD.size())) return true;
    OUT("         ERROR - BRANCH " + std::to_string(BRAN.ibr) + ": " + what + " LOAD CASE " + std::to_string(c) +
        " IS NOT A LOAD CASE OF THE JOB");
    ++PAR.line;
    PAR.igo = -1;
    return false;
  };
  bool sm_statics = false, e_statics = false;
  if (!(d.sm > 0)) {
    sm_statics = true;
    d.sm = case_ok(PAR.icased, "THE DESIGN (Sm)") ? LCD[static_cast<std::size_t>(PAR.icased - 1)].astrs : 0.0f;
    u[4] = ana[0];
    u[5] = ana[1];
  }
  if (!(d.ecold > 0)) {
    e_statics = true;
    float ym = 0;
    if (case_ok(PAR.icold, "THE COLD")) ym = LCD[static_cast<std::size_t>(PAR.icold - 1)].ym;
    d.ecold = ym > 0 ? 1 / ym : 0.0f;
    u[6] = ana[0];
    u[7] = ana[1];
  }
  const float fsy = STRESS_FACTOR(u[0], u[1]), fsu = STRESS_FACTOR(u[2], u[3]), fsm = STRESS_FACTOR(u[4], u[5]),
              fe = STRESS_FACTOR(u[6], u[7]);
  // Into the analysis units, in which the branch header lists them all (each in the units it was
  // given in put Sy in N/sqm beside Sm in N/sqmm).
  d.suts *= fsu;
  d.sy *= fsy;
  if (!sm_statics) d.sm *= fsm;
  if (!e_statics) d.ecold *= fe;
  if (BRAN.iclass == 1) {
    const char* const force = force_label(ana[0]);
    const char* const length = length_label(ana[1]);
    PGHEAD();
    fmt("(/40X,'BRANCH:',I4,'  *** ',A8,' - ',A8,' ***'/40X,40('*'))", {BRAN.ibr, BRAN.jnt1, BRAN.jnt2});
    PAR.line += 3;
    static const char* const mats[7] = {"Carbon Steel      ", "Low Alloy         ", "Austenitic        ",
                                        "Ni- Cu            ", "Bolting           ", "Ni-Cr-Mb-Fe Alloy ",
                                        "Grade 9 Ti        "};
    fmt("(T14,'MATERIAL',26X,': ',A18)", {d.imat >= 1 && d.imat <= 7 ? mats[d.imat - 1] : "                  "});
    material_line("YOUNGS MODULUS (COLD)", d.ecold, force, length);
    const char* note = d.note1 == 1 ? "A" : d.note1 == 2 ? "B" : " ";
    if (Y1980)
      fmt("(T14,'OUT-OF-ROUNDNESS FACTOR',T48,': F1',A1,'(K1-NOTE 1-TABLE NB-3681(A)-1)')", {note});
    else
      fmt("(T14,'OUT-OF-ROUNDNESS FACTOR',T48,': F1',A1,'(K1-Note 3-Table NB-3681(A)-1)')", {note});
    material_line("Sm (DESIGN ALLOWABLE STRESS)", d.sm, force, length);
    material_line("Sy (DESIGN YIELD STRENGTH)", d.sy, force, length);
    material_line("Su (ULTIMATE TENSILE STRENGTH)", d.suts, force, length);
  }
}

bool REPRNP(i32 IPT, const PIPE_EXTRA_T& RECORD, const std::vector<sv1::Label>& NAME, const std::vector<float>& F1AB,
            bool first_of_branch) {
  if (BRAN.iclass != 1) return false;
  const bool bend = EL.kind() == talv::PieceKind::Bend;
  const bool straight = EL.kind() == talv::PieceKind::Straight;
  i32 LPP = EL.ipp;
  int IEND = IPT;
  if (bend) {
    if (IPT == 1) LPP = EL.ipp - 1;
    if (IPT == 3) {
      LPP = EL.ipp + 1;
      IEND = 2;
    }
  }
  const i32 idxp = STRIDX.idxp, q = STRIDX.idxq;
  if (bend && q == 1 && IPT != 2) return false;
  if (PAR.line >= 56) {
    PGHEAD();
    pipe_data_heading();
  } else if (first_of_branch) {
    pipe_data_heading();
  }
  const float rmism = straight || bend ? RECORD.mism(IEND) : 0.0f;
  const float oval = (straight || bend) && EL.odp > 0 ? RECORD.oval() * EL.thikp / EL.odp : 0.0f;
  const auto& s = STRIDX;
  const std::vector<rt::Item> v12 = {s.b1,    s.c1,    s.k1,    s.b2[0], s.b2[1], s.c2[0],
                                     s.c2[1], s.k2[0], s.k2[1], s.c3,    s.c3p,   s.k3};
  const auto with = [&](std::vector<rt::Item> head, std::initializer_list<rt::Item> tail) {
    head.insert(head.end(), v12.begin(), v12.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const char* end_name = IEND == 1 ? "INITIAL " : "FINAL   ";
  const std::string desc = idxp <= 1 ? std::string(end_name) : CAPTION(idxp);
  bool f1 = false;
  switch (EL.kind()) {
    case talv::PieceKind::Straight:
    case talv::PieceKind::Reducer:
      if (idxp < 0) {
        fmtv("(I4,1X,A8,I8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), -idxp}, {}));
      } else if (idxp >= 16 && idxp <= 19) {
        fmtv("(I4,1X,A8,1X,A8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), desc}, {}));
      } else {
        if (idxp >= 26 && idxp <= 28 && !Y1980 && code_year() >= 1989)
          fmtv("(I4,1X,A8,1X,A8,T24,13F7.3,7X,F7.3,1X,A2)",
               with({LPP, PIECE_TYPE_NAME(EL.ippty), desc}, {oval, RECORD.cx(IEND), length_label(RECORD.unit(IEND))}));
        else
          fmtv("(I4,1X,A8,1X,A8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), desc}, {oval, rmism}));
        f1 = !(oval == 0 || q == 4 || (q == 2 && IPT == 1) || (q == 3 && IPT == 2) || (q == 1 && IPT != 2));
      }
      break;
    case talv::PieceKind::Bend:
      if (idxp < 0) {
        fmtv("(I4,1X,A8,I8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), -idxp}, {}));
      } else {
        const std::string d = IPT == 2 ? CAPTION(idxp) : std::string(end_name);
        fmtv("(I4,1X,A8,1X,A8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), d}, {oval}));
        f1 = oval != 0;
      }
      break;
    case talv::PieceKind::Special:
    case talv::PieceKind::Rigid:
      fmtv("(I4,1X,A8,1X,A8,T24,14F7.3)", with({LPP, PIECE_TYPE_NAME(EL.ippty), std::string(8, ' ')}, {}));
      break;
    case talv::PieceKind::Mitre:
    case talv::PieceKind::None:
      break;
  }
  ++PAR.line;
  if (f1) f1_values(NAME, F1AB);
  return true;
}

void REPRNC(const std::vector<sv1::Label>& NAME, const std::vector<LOADCASE_DATA_T>& LCD, CaseArrays& A) {
  const auto& u = DC0002.nunits;
  const float l10 = UNIT(u[9], 1, OV.iuno);
  const float fexp = l10 != 0 ? UNIT(u[8], 1, OV.iuno) / l10 : 0.0f;
  const float fsd = STRESS_FACTOR(u[10], u[11]), fsy = STRESS_FACTOR(u[12], u[13]);
  if (BRAN.iclass == 1) {
    PAR.line += 5;
    const bool per100 = u[9] == 5;
    const std::string f =
        std::string("(//45X,'L O A D   C A S E   D A T A'/45X,27('*')//T11,'CASE REF.',T29,'E',T36,") +
        (per100 ? "'PRESS.'" : "'PRESSURE'") + ",T47,'Alpha*DT1',T59," +
        (per100 ? "'Alpha*DT2     THERMAL DISCONT. STRESS'" : "'Alpha*DT2  THERMAL DISCONTINUITY STRESS'") +
        ",T101,'Sy (THERMAL YIELD'/T74,A8,T86,A8,T105,'STRENGTH)'/24X,A8,4X,A8,T50,A2," + (per100 ? "'/100'" : "'/'") +
        ",A2,T62,A2," + (per100 ? "'/100'" : "'/'") + ",A2,T73,A2,'/sq',A2,T85,A2,'/sq',A2,T104,A2,'/sq',A2)";
    fmtv(f, {BRAN.jnt1, BRAN.jnt2, analysis_unit(), analysis_unit(), length_label(u[8]), length_label(u[9]),
             length_label(u[8]), length_label(u[9]), force_label(u[10]), length_label(u[11]), force_label(u[10]),
             length_label(u[11]), force_label(u[12]), length_label(u[13])});
    PAR.line += 3;
  }
  for (std::size_t L = 0; L < LCD.size() && L < A.adt1.size(); ++L) {
    if (BRAN.iclass == 1) {
      const float E = LCD[L].ym > 0 ? 1 / LCD[L].ym : 0.0f;
      fmt("(10X,A8,2X,F12.0,F12.1,2F12.8,2F12.3,6X,F12.0)",
          {NAME[L], E, LCD[L].p, A.adt1[L], A.adt2[L], A.sd1[L], A.sd2[L], A.sythm[L]});
      PAR.line += 2;
    }
    A.adt1[L] *= fexp;
    A.adt2[L] *= fexp;
    A.sd1[L] *= fsd;
    A.sd2[L] *= fsd;
    A.sythm[L] *= fsy;
  }
}

void REPRNT(const std::vector<sv1::Label>& NAME, std::vector<LOADCASE_DATA_T>& LCD, CaseArrays& A) {
  const i32 N = OV.nrhv;
  for (i32 IN = 1; IN <= OV.nbran; ++IN) {
    READBR(IN, LCD);
    SETCBR(IN, &A);
    REPRNB(LCD);
    bool first = true;
    for (i32 m = 1; m <= BRAN.numpp; ++m) {
      EL.inp = m;
      READEL();
      const auto& lk = DC0002.lookpc[static_cast<std::size_t>(m - 1)];
      for (i32 ipt = 1; ipt <= lk[1]; ++ipt) {
        const long long a = lk[0] + static_cast<long long>(ipt - 1) * POINT_WORDS();
        PC1_GET(a, &STRIDX, 14, "A POINT RECORD");
        PIPE_EXTRA_T rec;
        PC1_GET(a + 14 + N, &rec, 11, "A POINT RECORD");
        CALF1(A.f1ab, rec, DC0002.sy, LCD, DC0002.ecold, DC0002.note1, DC0002.imat);
        PC1_PUT(a + 14, A.f1ab.data(), N);
        if (REPRNP(ipt, rec, NAME, A.f1ab, first)) first = false;
        if (EL.kind() == talv::PieceKind::Straight && (STRIDX.idxp <= 9 || STRIDX.idxp >= 26)) F1CHK(rec, LCD, DC0002.note1);
      }
    }
    REPRNC(NAME, LCD, A);
    PC1_PUT(DC0001.iadbc, &DC0002, 7);
    const std::vector<float>* v[5] = {&A.adt1, &A.adt2, &A.sd1, &A.sd2, &A.sythm};
    for (int k = 0; k < 5; ++k) PC1_PUT(DC0001.iadbc + 102 + static_cast<long long>(k) * N, v[k]->data(), N);
  }
}

}  // namespace CLS2A
