// The data set: its sequence of sections, the Class 1 header and load-set lines, the user
// stress indices, and the branch, material and load-case thermal data.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rt/format.hpp"
#include "statics/statics.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"
#include "xdata/xdata.hpp"

namespace xdata {

namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string num(long long v) { return std::to_string(v); }

// The words of two end labels.
std::vector<i32> label_words(const Label& a, const Label& b) {
  std::vector<i32> w = words_of(a);
  const auto w2 = words_of(b);
  w.insert(w.end(), w2.begin(), w2.end());
  return w;
}

void put0(i32 adr, const std::vector<i32>& w) {
  if (!w.empty()) VIRTUAL_ARRAYS::PUTVA(adr, w.data(), static_cast<int>(w.size()), NFVA1);
}

const char* const kForce[4] = {"LB", "N ", "KG", "BA"};
const char* const kLength[5] = {"FT", "IN", "M ", "MM", "10"};

// What a material can hold, in N/mm2: the strongest metals hold a few thousand and the stiffest
// material (diamond) has a modulus of about 1.2E6, so a figure beyond these (a damaged or mistyped
// 1E+30) is no strength, and every stress of the checks would pass against it.
constexpr double kMostStress = 1.0e5, kMostModulus = 1.0e7;

// A value in the force and length units of two codes (kForce, kLength) in N/mm2, as the unit table of
// the solver converts it; unchanged for a code outside the lists.
double in_n_per_mm2(double v, i32 force, i32 length) {
  statics::Statics S;
  S.D.IUNO = 2;  // N and mm
  double cf = 1.0, cl = 1.0;
  UnitName shown;
  if (force >= 1 && force <= 4) statics::GUNIT(S, UnitName(kForce[force - 1]), cf, shown, 2);
  if (length >= 1 && length <= 5) statics::GUNIT(S, UnitName(kLength[length - 1]), cl, shown, 1);
  return v * cf / (cl * cl);
}

std::string g7(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.7G", v);
  return b;
}

// Section order of the marks.
int order(char m) {
  static const std::string marks = "ABCDEF*";
  const auto p = marks.find(m);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reader helpers in the program's number codes.

float Xdata::REALRD(int& code) {
  float v = 0;
  int st = 0;
  rd.REALRD(v, st);
  code = st + 1;
  return v;
}

i32 Xdata::INTEG(int& code) {
  int st = 0;
  const i32 n = rd.INTEG(st);
  code = st + 1;
  return n;
}

void Xdata::next_line() {
  NEWLIN();
  GETSTR();
  mark = item();
}

void Xdata::UNITS(int q, int kind) {
  GETSTR();
  if (empty_item()) return;
  std::string c = item();
  if (c.size() == 1) c += ' ';
  c = c.substr(0, 2);
  const char* const* list = kind == 1 ? kForce : kLength;
  const int n = kind == 1 ? 4 : 5;
  for (int k = 0; k < n; ++k)
    if (c == list[k]) {
      BRNCH1.nunits[static_cast<std::size_t>(q - 1)] = k + 1;
      return;
    }
  ERROR("UNRECOGNISED UNIT CODE: " + c + "  ");
}

bool Xdata::HOLDS(const char* what, float typed, float stored, int q, bool modulus) {
  const auto& n = BRNCH1.nunits;
  const double v = in_n_per_mm2(stored, n[static_cast<std::size_t>(q - 1)], n[static_cast<std::size_t>(q)]);
  const double most = modulus ? kMostModulus : kMostStress;
  if (std::fabs(v) <= most) return true;
  ERROR(std::string(what) + " " + g7(typed) + " (" + g7(v) + " N/MM2) IS BEYOND WHAT A MATERIAL HOLDS: AT MOST " + g7(most) +
        " N/MM2");
  return false;
}

i32 Xdata::CASCHK(const Label& name) {
  for (std::size_t k = 0; k < icases.size(); ++k)
    if (icases[k] == name) return static_cast<i32>(k) + 1;
  ERROR(std::string(name.view()) + " IS NOT A LOAD CASE NAME");
  return 0;
}

void Xdata::INITUN() {
  const i32 u = PARAM.iunit;
  const int force = u == 1 ? 1 : u == 2 ? 2 : 3;
  const int length = u == 1 ? 2 : 3;
  auto& n = BRNCH1.nunits;
  for (int q : {1, 3, 5, 7, 11, 13}) n[static_cast<std::size_t>(q - 1)] = force;
  for (int q : {2, 4, 6, 8, 9, 10, 12, 14}) n[static_cast<std::size_t>(q - 1)] = length;
  n[14] = u == 1 ? 1 : 3;
}

void Xdata::INIDAT() {
  BRNCH1 = BRNCH_1_T{};
  CASES.assign(static_cast<std::size_t>(PARAM.ncases), CASE_T{});
  for (std::size_t k = 0; k < CASES.size(); ++k) CASES[k].name = icases[k];
  pprec = PPREC_GENERAL_T{};
  delt = {};
  cxc = {};
  cxuc = {};
  d1d2t = 0;
}

void Xdata::FLUSH() {
  both(blanks(11) + "FATAL ERROR-THIS SET OF DATA ABANDONED");
  if (echoed != rd.LINERD) ECHO();
  auto star = [&] { return rd.CH.latom > 0 && rd.item()[0] == '*'; };
  bool found = star();
  while (!found) {
    GETSTR();
    if (rd.CH.latom == 0 && rd.CH.npoint >= rd.CH.linlen && rd.CH.ncont == 0) {
      NEWLIN();
      ECHO();
      GETSTR();
    }
    found = star();
  }
  list(blanks(11) + "DATA IGNORED DOWN TO THIS POINT");
}

// ---------------------------------------------------------------------------------------------
// Data-set sequence.

int Xdata::INREAD() {
  for (;;) {
    NEWLIN();
    INIDAT();
    INITUN();
    addresses_set = false;
    nxtra = nnonst = 0;
    users.clear();
    lastb = newbr = 0;
    GETSTR();
    mark = item();
    // Only an "A" line opens a data set.
    if (mark.empty() || mark[0] != 'A') return 1;
    ++ndata;
    SHEET1();
    char lowest = 'B';
    bool fatal = false;
    for (;;) {
      const char m = mark.size() == 1 ? mark[0] : '?';
      if (fatal || order(m) < 0 || order(m) < order(lowest) || m == 'D' || m == 'E' || m == 'F') {
        FLUSH();
        break;
      }
      if (m != 'B' && !addresses_set) SETAD2();
      if (m == 'B') {
        SHEET2();
        lowest = 'C';
      } else if (m == 'C') {
        fatal = BRANCH() > 0;
        lowest = '*';
      } else {  // "*"
        ECHO();
        EXCESS();
        if (rd.NERR == 0) {
          newbr = PARAM.nbran + 1;
          BRNDEF();
        }
        return 0;
      }
    }
  }
}

void Xdata::OVL2() {
  const int status = INREAD();
  if (status == 1 && ndata == 0) {
    ECHO();
    ERROR("NO DATA SET: THE FIRST LINE OF DATA IS NOT AN \"A\" LINE");
  }
  bool unwritable = false;
  if (status == 0 && rd.NERR == 0 && open_extra_data()) {
    OUTPPI();
  } else {
    unwritable = status == 0 && rd.NERR == 0;
    if (unwritable) ERROR("THE EXTRA DATA FILE CANNOT BE CREATED");
    close_extra_data(true);
  }
  summary();
  if (unwritable) {
    FINISH();
    throw Stop(1);
  }
}

// ---------------------------------------------------------------------------------------------
// Class 1 header and load-set lines.

void Xdata::SHEET1() {
  ECHO();
  GETSTR();
  if (empty_item()) {
    WARNING("CALC. NO. MISSING");
  } else {
    // The calculation number runs to the next comma, blanks included.
    const auto& L = rd.CH;
    int end = L.natom;
    while (end <= L.linlen && L.line[static_cast<std::size_t>(end)] != ',') ++end;
    const std::string text(L.line.data() + L.natom, static_cast<std::size_t>(end - L.natom));
    rd.CH.npoint = std::min(end, L.linlen);
    // Both names, so that an extra data file of another job shows itself as such.
    if (!(Text16(text.substr(0, 16)) == PARAM.ncalc))
      WARNING("CALC. NO. IS DIFFERENT: \"" + std::string(rt::rtrim(text.substr(0, 16))) + "\" HERE, \"" +
              std::string(PARAM.ncalc.trimmed()) + "\" OF THE MODEL FILE " +
              TLLIB::JOB_NAME() + ".BIN");
  }
  GETSTR();
  ichck = rd.YESNO();
  GETSTR();
  idump = rd.YESNO();
  EXCESS();
  next_line();
  ASME3A();
  iadr4 = iadr3 + 22 * nxtra;
  iadr5 = iadr4 + 7 * PARAM.nbran;
}

void Xdata::ASME3A() {
  while (mark == "A") {
    ECHO();
    int code = 0;
    i32 ncycles = INTEG(code);
    GETSTR();
    std::array<i32, 22> rec{};
    int cond = 1;
    bool ended = false;
    if (!empty_item()) {
      const auto p = std::string("ABCD").find(rd.item()[0]);
      if (p == std::string::npos) {
        ERROR("INVALID CONDITION MNEMONIC");
        ended = true;
      } else {
        cond = static_cast<int>(p) + 2;
      }
    }
    const bool AB = cond == 2 || cond == 3;
    bool valid = false, dyn_key = false, tenth_empty = false;
    int nsw = 0, nnull = 0, ndyn = 0, nonnull = 0;
    std::vector<i32> stat, dyn;
    if (!ended) {
      if (PARAM.iscm == 5 && cond == 5) {
        WARNING("FOR WINTER '80 ADDENDA LEVEL D RESET TO LEVEL C");
        cond = 4;
      }
      if (ncycles != 0 && cond == 1) {
        WARNING("SERVICE LEVEL SET TO LEVEL A");
        cond = 2;
      }
      if (ncycles != 0 && (cond == 4 || cond == 5)) {
        WARNING("NUMBER OF CYCLES IGNORED FOR LEVEL C(D) SERVICE");
        ncycles = 0;
      }
      if (ncycles <= 0 && (cond == 2 || cond == 3)) ERROR("NUMBER OF CYCLES NOT GIVEN FOR LEVEL A(B) SERVICE");
    }
    const bool design = cond == 1, CD = cond == 4 || cond == 5, levelA = cond == 2;
    auto dupsta = [&](i32 ref) {
      for (auto it = stat.begin(); it != stat.end();)
        if (*it == ref) {
          ERROR("DUPLICATION OF CASE REFERENCE " + std::string(case_name(ref).view()));
          it = stat.erase(it);
        } else {
          ++it;
        }
      if (stat.size() < 10) stat.push_back(ref);
    };
    // A case name; a name that is no load case makes the key 0.
    auto lookup = [&](int& key) {
      const i32 r = CASCHK(rd.NAME());
      if (r == 0) key = 0;
      return r;
    };
    for (int pos = 1; pos <= 10 && !ended; ++pos) {
      GETSTR();
      int key = 1;
      if (!empty_item()) {
        const auto p = std::string("ZWMTDR").find(rd.item()[0]);
        if (p == std::string::npos) {
          ERROR("INVALID KEY MNEMONIC");
          ended = true;
          break;
        }
        key = static_cast<int>(p) + 2;
      }
      i32 ref = 0;
      GETSTR();
      const bool no_ref = empty_item();
      switch (key) {
        case 1:
          if (!no_ref) {
            ERROR("KEY ABSENT OR IN WRONG POSITION");
            ended = true;
          }
          if (pos == 10) tenth_empty = true;
          break;
        case 2:
          if (!no_ref) WARNING("CASE REFERENCE IGNORED FOR NULL LOAD");
          if (design) {
            WARNING("NULL LOAD SET IGNORED FOR DESIGN CONDITION");
            key = 1;
          } else if (AB) {
            if (nnull > 0) {
              WARNING("MORE THAN ONE NULL SET IN TRANSIENT-ONLY ONE CONSIDERED");
              key = 1;
            } else {
              ++nnull;
            }
          } else {
            WARNING("NULL LOAD SET IGNORED FOR LEVEL C(D) SERVICE");
            key = 1;
          }
          break;
        case 3:
          if (no_ref) {
            WARNING("SELF WEIGHT KEY GIVEN BUT NO CASE REFERENCE");
            key = 1;
          } else if (levelA) {
            WARNING("SELF WEIGHT CASE IGNORED FOR LEVEL A SERVICE");
            key = 1;
          } else if (nsw > 0) {
            WARNING("ONLY FIRST SELF WEIGHT CASE READ, OTHERS IGNORED IN LINE");
            key = 1;
          } else {
            ref = lookup(key);
            if (ref != 0) {
              // The self-weight case of the Class 1 code data, when the model names one.
              const i32 w = PARAM.icasew;
              if (w >= 1 && w <= PARAM.ncases && ref != w) {
                WARNING("SELF WT. CASE RESET TO FIRST SELF WT. CASE IN CLASS 1 DATA");
                ref = w;
              }
              dupsta(ref);
              ++nsw;
            }
          }
          break;
        case 4:
        case 5: {
          const std::string kind = key == 4 ? "MECHANICAL" : "THERMAL";
          if (no_ref) {
            WARNING(kind + " KEY GIVEN BUT NO CASE REFERENCE");
            key = 1;
          } else if (design) {
            WARNING(kind + " CASE REFERENCE IGNORED FOR DESIGN CONDITION");
            key = 1;
          } else if (CD) {
            WARNING(kind + " CASE REFERENCE IGNORED FOR LEVEL C(D) SERVICE");
            key = 1;
          } else {
            ref = lookup(key);
            if (ref != 0) {
              dupsta(ref);
              ++nonnull;
            }
          }
          break;
        }
        default: {  // dynamic load number
          float v = 0;
          int st = 0;
          rd.NUMCON(v, st);
          const i32 n = st == freeread::kRead ? freeread::nearest_integer(v) : 0;
          if (PARAM.isdy != 2 && n == 0) {
            WARNING("DYNAMIC KEY GIVEN WITH NO LOAD NO. AND NO DYNAMICS ANALYSIS");
            key = 1;
          } else if (ndyn > 0 && (design || CD)) {
            WARNING("ONLY FIRST DYNAMIC LOAD CASE READ, OTHER(S) IGNORED");
            key = 1;
          } else if (PARAM.isdy != 2) {
            ERROR("DYNAMIC LOAD DEFINED BUT NO DYNAMICS ANALYSIS");
            key = 0;
          } else if (n == 0) {
            WARNING("DYNAMICS REQUESTED, DYNAMIC KEY GIVEN BUT NO DYNAMIC LOAD NO.");
            key = 1;
          } else {
            const bool defined = PARAM.nresp == 3 ? std::find(ideqk.begin(), ideqk.end(), n) != ideqk.end()
                                                  : n >= 1 && n <= PARAM.nsload;
            if (!defined) {
              ERROR("DYNAMIC LOAD NO. " + num(n) + " IS NOT DEFINED IN THE DYNAMICS DATA");
              key = 0;
            } else {
              ref = n;
              for (auto it = dyn.begin(); it != dyn.end();)
                if (*it == n) {
                  ERROR("DUPLICATION OF DYNAMIC LOAD CASE NUMBER " + num(n));
                  it = dyn.erase(it);
                } else {
                  ++it;
                }
              if (dyn.size() < 10) dyn.push_back(n);
              ++nonnull;
              ++ndyn;
              dyn_key = true;
            }
          }
          break;
        }
      }
      if (key > 2) valid = true;
      rec[static_cast<std::size_t>(2 * pos)] = key;
      rec[static_cast<std::size_t>(2 * pos + 1)] = key >= 3 ? ref : 0;
    }
    bool keep = true;
    if (!ended) {
      if (!valid) {
        // A line that names no valid load set is dropped.
        WARNING("LINE OF DATA IGNORED-NO VALID NON-NULL LOAD SETS SPECIFIED");
        keep = false;
      } else {
        if (design && nsw == 0) ERROR("SELF WEIGHT CASE ABSENT FROM DESIGN CONDITION");
        if (!design && !levelA && nsw == 0) ERROR("SELF WEIGHT CASE ABSENT FOR LEVEL B(C)(D) SERVICE");
        if (PARAM.isdy != 1 && !dyn_key) WARNING("DYNAMICS REQUESTED BUT NO DYNAMIC KEY(S) AND LOAD NO.(S)");
        if (AB) {
          if (nonnull == 0) {
            ERROR("ONLY NON-NULL LOAD SET GIVEN IN TRANSIENT IS SELF WEIGHT");
          } else if (nonnull == 1 && nnull == 0) {
            if (tenth_empty) {
              WARNING("NULL LOAD SET INSERTED INTO TRANSIENT");
              rec[20] = 2;
              rec[21] = 0;
            } else {
              ERROR("SINGLE NON-NULL CASE MUST NOT APPEAR AT END OF LINE IF", 16,
                    " NULL SET NOT GIVEN FOR LEVEL A(B) SERVICE");
            }
          }
        }
      }
    }
    if (keep) {
      ++nxtra;
      if (design) ERROR("THE DESIGN CONDITION MUST BE IN THE MAIN CLASS 1 DATA");
      rec[0] = ncycles;
      rec[1] = cond;
      put0(iadr3 + 22 * (nxtra - 1), std::vector<i32>(rec.begin(), rec.end()));
    }
    EXCESS();
    next_line();
  }
}

// ---------------------------------------------------------------------------------------------
// User stress indices.

void Xdata::SHEET2() {
  if (mark != "B") return;
  list("");
  list("");
  list(blanks(20) + "NON-STANDARD STRESS INDEX DATA");
  list(blanks(20) + std::string(30, '*'));
  while (mark == "B") {
    ECHO();
    int code = 0;
    USERSI_T u;
    u.idx = INTEG(code);
    if (u.idx <= 0) ERROR("USER STRESS INDEX NO. MUST BE >0");
    for (const auto& o : users)
      if (o.idx == u.idx) {
        ERROR("USER STRESS INDEX NO. NOT UNIQUE");
        break;
      }
    // Each line starts from "not given": an empty value never takes the line before's.
    u.x.fill(-9999.0f);
    for (auto& x : u.x) {
      const float v = REALRD(code);
      if (code == 1) x = v;
    }
    users.push_back(u);
    ++nnonst;
    std::vector<i32> w = {u.idx};
    for (float x : u.x) w.push_back(words_of(x)[0]);
    put0(iadr5 + 10 * (nnonst - 1), w);
    EXCESS();
    next_line();
  }
}

void Xdata::SETAD2() {
  iadr_blocks = iadr5 + 10 * nnonst;
  BRNCH1.iofnxt = iadr_blocks;
  addresses_set = true;
}

// ---------------------------------------------------------------------------------------------
// Branch data.

void Xdata::PUTR4(i32 b, i32 address) {
  std::vector<i32> w = label_words(BRNCH2.name1, BRNCH2.name2);
  w.push_back(BRNCH2.bno);
  w.push_back(BRNCH2.numpp);
  w.push_back(address);
  put0(iadr4 + 7 * (b - 1), w);
}

void Xdata::put_branch_record() {
  if (rd.NERR != 0 || BRNCH1.iofbr <= 0) return;
  const auto& B = BRNCH1;
  std::vector<i32> w = label_words(B.name1, B.name2);
  w.push_back(B.numpp);
  w.push_back(B.imat);
  w.push_back(B.note1);
  for (float v : {B.s_y, B.s_u, B.s_m, B.e_cold}) w.push_back(words_of(v)[0]);
  for (int q = 0; q < 9; ++q) w.push_back(B.nunits[static_cast<std::size_t>(q)]);
  put0(B.iofbr, w);
}

void Xdata::put_case_words(i32 iofbr, i32 numpp) {
  if (rd.NERR == 0 && iofbr > 0) {
    std::vector<i32> w;
    for (int q = 9; q <= 14; ++q) w.push_back(BRNCH1.nunits[static_cast<std::size_t>(q - 1)]);
    for (const auto& c : CASES)
      for (float v : {c.dt1, c.dt2, c.sd1, c.sd2, c.sylthm > 0.0f ? c.sylthm : BRNCH1.s_y}) w.push_back(words_of(v)[0]);
    put0(iofbr + 20 + kPieceStride * numpp, w);
  }
  for (auto& c : CASES) c.sd1 = c.sd2 = 0.0f;
}

void Xdata::BRNDEF() {
  if (lastb == 0 && newbr > 1 && PARAM.nasm3c != 0) WARNING("BRANCH DATA ABSENT FROM FIRST BRANCH");
  auto take = [&](i32 b) {
    SETBRN(b);
    const i32 adr = BRNCH1.iofnxt;
    BRNCH1.iofnxt += block_words(BRNCH2.numpp);
    PUTR4(b, adr);
    BRNCH1.iofbr = adr;
    BRNCH1.bno = b;
    BRNCH1.numpp = BRNCH2.numpp;
    BRNCH1.name1 = BRNCH2.name1;
    BRNCH1.name2 = BRNCH2.name2;
  };
  for (i32 b = lastb + 1; b <= newbr - 1; ++b) {
    take(b);
    if (rd.NERR == 0) {
      put_branch_record();
      DEFPIPES();
      put_case_words(BRNCH1.iofbr, BRNCH1.numpp);
    }
  }
  if (newbr <= PARAM.nbran) take(newbr);
}

int Xdata::FINDBR() {
  const int errors = rd.NERR;
  int code = 0;
  const i32 n = INTEG(code);
  list("");
  list("");
  list(blanks(20) + "BRANCH NO." + rt::edit_i(n, 4));
  list(blanks(20) + std::string(14, '*'));
  ECHO();
  GETSTR();
  const bool e1 = empty_item();
  const Label l1 = rd.NAME();
  GETSTR();
  const bool e2 = empty_item();
  const Label l2 = rd.NAME();
  int status = 0;
  if (e1 || e2) {
    ERROR("ENDLABEL OMITTED");
    status = 1;
  }
  i32 found = 0;
  auto labels_match = [&](i32 b) {
    SETBRN(b);
    return BRNCH2.name1 == l1 && BRNCH2.name2 == l2;
  };
  if (code == 3) {
    ERROR("BRANCH NO. OUT OF RANGE");
    status = 1;
  } else if (code == 2) {
    for (i32 b = 1; b <= PARAM.nbran && found == 0; ++b)
      if (labels_match(b)) found = b;
  } else if (n < 1 || n > PARAM.nbran) {
    ERROR("BRANCH NO. OUT OF RANGE");
    status = 1;
  } else if (labels_match(n)) {
    found = n;
  }
  if (status == 0 && found == 0) {
    ERROR("BRANCH DOES NOT EXIST");
    status = 1;
  }
  if (status == 0) {
    SETBRN(found);
    if (found <= lastb) {
      ERROR("BRANCH OUT OF SEQUENCE");
    } else {
      newbr = found;
      if (BRNCH2.klass != 1) WARNING("BRANCH NO. " + num(found) + " DOES NOT CONTAIN CLASS 1 COMPONENTS");
      if (rd.NERR == errors) {
        BRNDEF();
        SETBRN(found);
      }
      lastb = newbr;
    }
  }
  EXCESS();
  if (status == 0) next_line();
  return status;
}

int Xdata::BRANCH() {
  list("");
  list("");
  list("");
  list(blanks(20) + "BRANCH DATA");
  list(blanks(20) + std::string(11, '*'));
  while (mark == "C") {
    if (FINDBR() > 0) {
      both("     ERRORS FOUND IN BRANCH DATA -DATA ABANDONED");
      return 1;
    }
    if (mark.size() != 1) ERROR("MARK NOT KNOWN");
    BRDATA();
    if (mark.size() != 1) ERROR("MARK NOT KNOWN");
    DEFPIPES();
    PIPEDA();
    if (mark.size() != 1) ERROR("MARK NOT KNOWN");
    CASDAT();
  }
  if (mark != "*") ERROR("MARK OUT OF SEQUENCE");
  return 0;
}

void Xdata::BRDATA() {
  auto& B = BRNCH1;
  if (mark == "D") {
    GETSTR();
    bool material = true;
    if (rd.keyword("UNITS")) {
      ECHO();
      for (int q = 1; q <= 8; ++q) UNITS(q, q % 2 == 1 ? 1 : 2);
      EXCESS();
      next_line();
      material = mark == "D";
      if (material) GETSTR();
    }
    if (material) {
      ECHO();
      float v = 0;
      int st = 0;
      rd.NUMCON(v, st);
      const bool first = B.bno < 2;
      if (st != freeread::kRead) {
        if (first) ERROR("MATERIAL CODE ABSENT FROM FIRST BRANCH");
        else if (st == freeread::kIllegal) ERROR("MATERIAL CODE OUT OF RANGE");
      } else {
        const i32 m = freeread::nearest_integer(v);
        if ((m >= 1 && m <= 4) || (m >= 5 && m <= 7 && PARAM.iscm >= 48)) B.imat = m;
        else ERROR("MATERIAL CODE OUT OF RANGE");
      }
      GETSTR();
      if (empty_item()) {
        if (first) {
          WARNING("OUT-OF-ROUNDNESS ABSENT FROM FIRST BRANCH - TYPE A ASSUMED");
          B.note1 = 1;
        }
      } else {
        const char c = rd.item()[0];
        if (c != 'A' && c != 'B') WARNING("UNRECOGNIZABLE OUT-OF-ROUNDNESS  - TYPE A ASSUMED");
        B.note1 = c == 'B' ? 2 : 1;
      }
      if (B.note1 == 2 && B.imat == 4) WARNING("M NOT SPECIFIED FOR Ni-Cu -M=2.0 USED");
      int code = 0;
      float x = REALRD(code);
      if (code == 1 && x >= 0.0f) {
        if (HOLDS("YIELD STRENGTH", x, x * 1000.0f, 1)) B.s_y = x * 1000.0f;
      } else if (!(B.s_y > 0.0f)) {
        ERROR("YIELD STRENGTH NON-POSITIVE OR ABSENT");
      }
      x = REALRD(code);
      const bool su_beyond = code == 1 && x > 0.0f && !HOLDS("U.T.S.", x, x * 1000.0f, 3);
      if (code == 1 && x > 0.0f && !su_beyond) B.s_u = x * 1000.0f;
      if ((B.imat == 1 || B.imat == 2) && !(B.s_u > 0.0f) && !su_beyond)
        ERROR("U.T.S.MUST BE GIVEN FOR FATIGUE ANALYSIS");
      x = REALRD(code);
      if (code == 1 && x > 0.0f) {
        if (HOLDS("Sm", x, x * 1000.0f, 5)) B.s_m = x * 1000.0f;
      } else if (code != 2) {
        ERROR("INVALID Sm VALUE");
      }
      x = REALRD(code);
      if (code == 1 && x > 0.0f) {
        if (HOLDS("Ec", x, x * 1000000.0f, 7, true)) B.e_cold = x * 1000000.0f;
      } else if (code != 2) {
        ERROR("INVALID Ec VALUE");
      }
      EXCESS();
      next_line();
    }
  }
  // A branch without a material line keeps the values of the branch before.
  put_branch_record();
}

void Xdata::CASDAT() {
  auto& n = BRNCH1.nunits;
  n[12] = n[0];
  n[13] = n[1];
  if (mark == "F") {
    GETSTR();
    bool have = true;
    if (rd.keyword("UNITS")) {
      ECHO();
      UNITS(9, 2);
      UNITS(10, 2);
      UNITS(11, 1);
      UNITS(12, 2);
      UNITS(13, 1);
      UNITS(14, 2);
      EXCESS();
      next_line();
      have = false;
    }
    while (mark == "F") {
      if (!have) GETSTR();
      have = false;
      ECHO();
      const i32 k = CASCHK(rd.NAME());
      if (k == 0) return;
      CASE_T& c = CASES[static_cast<std::size_t>(k - 1)];
      int code = 0;
      float v = REALRD(code);
      if (code == 1) c.dt1 = v * 0.001f;
      v = REALRD(code);
      if (code == 1) c.dt2 = v * 0.001f;
      v = REALRD(code);
      if (code == 1 && HOLDS("SD1", v, v * 1000.0f, 11)) c.sd1 = v * 1000.0f;
      v = REALRD(code);
      if (code == 1 && HOLDS("SD2", v, v * 1000.0f, 11)) c.sd2 = v * 1000.0f;
      v = REALRD(code);
      if (code == 3 || (code == 1 && v < 0.0f)) ERROR("THERMAL CASE YIELD STRENGTH IS NEGATIVE");
      else if (code == 1 && HOLDS("THERMAL CASE YIELD STRENGTH", v, v * 1000.0f, 13)) c.sylthm = v * 1000.0f;
      EXCESS();
      next_line();
    }
  }
  put_case_words(BRNCH1.iofbr, BRNCH1.numpp);
}

}  // namespace xdata
