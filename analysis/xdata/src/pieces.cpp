// Pipe-piece data: the default record of every element, the "E" lines per projection with their
// component marks, mismatches, fillet-weld lengths, out-of-roundness, reducer dimensions and
// user stress index references.
#include <algorithm>
#include <map>

#include "talv/virtual_arrays.hpp"
#include "xdata/xdata.hpp"

namespace xdata {

namespace {

std::string num(long long v) { return std::to_string(v); }
bool is_bend(i32 t) { return t == 2 || t == 6; }

// Mark table: positions 1 to 18 and their mark codes.
const char* const kMarks[18] = {"  ", "BT", "B2", "L1", "L2", "TT", "TF", "T2", "T3",
                                "T7", "T1", "R1", "R2", "F1", "F2", "3T", "3F", "B1"};
const int kMarkCode[18] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 9, 10, 11, 12, 12, 13, 14, 2};

bool tee_position(int p) { return p >= 8 && p <= 11; }
bool winter80_position(int p) { return p == 16 || p == 17; }

}  // namespace

int mark_position(std::string_view two) {
  for (int k = 0; k < 18; ++k)
    if (two == kMarks[k]) return k + 1;
  return 19;
}

int mark_code(int position) { return position >= 1 && position <= 18 ? kMarkCode[position - 1] : 0; }

i32 component_code(int q, int r) {
  // Codes of a mark alone (with "none") and of a mark with L1 or L2.
  static const std::map<std::pair<int, int>, i32> table = [] {
    std::map<std::pair<int, int>, i32> t;
    const int alone[15] = {0, 1, 2, 3, 4, 7, 10, 13, 16, 17, 20, 23, 26, 32, 35};  // by mark code 1..14
    for (int m = 1; m <= 14; ++m) t[{m, 1}] = alone[m];
    // mark code: code with L1, code with L2
    const int withl[][3] = {{2, 5, 8},    {3, 6, 9},    {6, 11, 12},  {7, 14, 15},  {9, 18, 19},
                            {10, 21, 22}, {11, 24, 25}, {12, 27, 28}, {13, 33, 34}, {14, 36, 37}};
    for (const auto& w : withl) {
      t[{w[0], 4}] = w[1];
      t[{w[0], 5}] = w[2];
    }
    return t;
  }();
  if (q == r) return q >= 1 && q <= 14 ? table.at({q, 1}) : 0;
  const auto it = table.find({q, r});
  if (it != table.end()) return it->second;
  const auto jt = table.find({r, q});
  return jt != table.end() ? jt->second : 0;
}

void Xdata::SETSEC(i32 n) {
  EL = element(BRNCH2, n);
  inp = n;
  if (n > 1) {
    const PIPE_2_T p = element(BRNCH2, n - 1);
    itylast = p.ippty;
    lastrow = p.ipp;
  } else {
    itylast = lastrow = 0;
  }
  if (n < BRNCH2.numpp) {
    const PIPE_2_T p = element(BRNCH2, n + 1);
    itynext = p.ippty;
    nextrow = p.ipp;
  } else {
    itynext = nextrow = 0;
  }
}

void Xdata::store_piece(i32 n) {
  if (rd.NERR != 0 || BRNCH1.iofbr <= 0) return;
  std::vector<i32> w = words_of(pprec);
  const i32 adr = BRNCH1.iofbr + 20 + kPieceStride * (n - 1);
  w.push_back(adr);
  w.push_back(n);
  for (float v : {delt[0], delt[1], d1d2t, cxc[0], cxc[1]}) w.push_back(words_of(v)[0]);
  VIRTUAL_ARRAYS::PUTVA(adr, w.data(), static_cast<int>(w.size()), NFVA1);
}

void Xdata::PIPDEF(bool store) {
  const i32 prev_final = inp == 1 ? 0 : pprec.idx[1];
  if (inp == 1) {
    delt = {};
    cxc = {};
    cxuc = {};
    d1d2t = 0;
  }
  // Every piece starts clean; only the values carried from the piece before come along.
  pprec = PPREC_GENERAL_T{};
  pprec.ippty = EL.ippty;
  const std::array<float, 2> carried_mism = delt;
  const std::array<float, 2> carried_cx = cxc;
  const std::array<i32, 2> carried_cxu = cxuc;
  delt = {};
  cxc = {};
  cxuc = {};
  switch (EL.ippty) {
    case 1: {
      pprec.idx = {itylast == 1 ? prev_final : 1, 1};
      pprec.mism[0] = carried_mism[1];
      if (PARAM.iscm >= 29 && itylast == 1 && prev_final >= 26 && prev_final <= 28) {
        pprec.cx[0] = carried_cx[1];
        pprec.cxunit[0] = carried_cxu[1];
      }
      for (int e = 0; e < 2; ++e) {
        const i32 k = e == 0 ? EL.kin : EL.kfin;
        const bool tee = (e == 0 && inp == 1 && BRNCH2.itno[0] != 0) ||
                         (e == 1 && inp == BRNCH2.numpp && BRNCH2.itno[1] != 0);
        i32& idx = pprec.idx[static_cast<std::size_t>(e)];
        if (tee) idx = 16;
        if (k == 30) {
          idx = 10;
        } else if ((k >= 19 && k <= 22) || k == 25) {
          if (tee) {
            idx = k == 19 ? 17 : 16;
          } else {
            WARNING("TALV TEE MARKER IN BRANCH " + num(BRNCH2.bno) + " PROJECTION " + num(EL.ipp) + " NOT APPLICABLE");
            idx = 1;
          }
        } else if (k == 32 || k == 33) {
          idx = 26;
          if (PARAM.iscm >= 29) pprec.mism[static_cast<std::size_t>(e)] = -99.0f;
        } else if (k == 36) {
          idx = 2;
        }
      }
      if (itynext == 5 && pprec.idx[1] == 1) pprec.idx[1] = 2;
      if (pprec.idx[0] == 1 && prev_final >= 20 && prev_final <= 22) pprec.idx[0] = 2;
      if (pprec.idx[0] == 1 && prev_final >= 23 && prev_final <= 25) pprec.idx[0] = 3;
      pprec.oval = d1d2t;
      break;
    }
    case 2:
    case 6:
      pprec.idx = {29, 29};
      pprec.oval = d1d2t;
      break;
    case 5:
      pprec.idx = {25, 25};
      pprec.alpha = 60.0f;
      pprec.aunit = BRNCH1.nunits[14];
      break;
    default:
      pprec.idx = {0, 0};
      break;
  }
  if (store) store_piece(inp);
}

void Xdata::DEFPIPES() {
  for (i32 n = 1; n <= BRNCH2.numpp; ++n) {
    SETSEC(n);
    PIPDEF(true);
  }
}

void Xdata::MARKRZ(int end, int& kind, i32& code, int type) {
  kind = 0;
  code = 0;
  const std::string s = item();
  if (freeread::leading_part(s, "USER")) {
    kind = 1;
    return;
  }
  if (s.empty()) return;
  if ((s.size() != 2 && s.size() != 4) || (is_bend(type) && s.size() == 4)) {
    ERROR("MARK NOT RECOGNIZED");
    return;
  }
  const std::string m[2] = {s.substr(0, 2), s.size() == 4 ? s.substr(2, 2) : std::string("  ")};
  if (type == 3 || type == 4) {
    WARNING("MARK IGNORED FOR RIGID OR SPECIAL PART");
    return;
  }
  if (type == 6) return;
  if (type == -1) {
    for (const auto& x : m)
      if (x != "  ") WARNING("MARK IGNORED - " + x);
    return;
  }
  if (type == 2) {
    if (m[0] == "L1") code = 30;
    else if (m[0] == "L2") code = 31;
    else ERROR("MARK NOT RECOGNIZED");
    return;
  }
  int p[2];
  for (int k = 0; k < 2; ++k) {
    p[k] = mark_position(m[k]);
    if (p[k] > 18) {
      ERROR("MARK NOT RECOGNIZED");
      return;
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (!tee_position(p[k])) continue;
    const bool at_tee = (end == 1 && inp == 1 && BRNCH2.itno[0] != 0) ||
                        (end == 2 && inp == BRNCH2.numpp && BRNCH2.itno[1] != 0);
    if (!at_tee) {
      ERROR(k == 0 ? "TEE MARK IS NOT APPLICABLE HERE - \"" + m[k] + "\""
                   : "TEE MARK IS NOT ALLOWED IN MID-BRANCH -\"" + m[k] + "\"");
      return;
    }
  }
  if (PARAM.iscm == 5)
    for (int k = 0; k < 2; ++k)
      if (winter80_position(p[k])) {
        WARNING("MARK IGNORED FOR WINTER 1980- " + m[k]);
        p[k] = 1;
      }
  const int q = mark_code(p[0]), r = mark_code(p[1]);
  code = component_code(q, r);
  if (code == 0) {
    ERROR("INADMISSIBLE MARK COMBINATION");
    return;
  }
  if (q == r && q != 1) WARNING("DUPLICATION OF MARKS");
  if (type == 1 && code >= 20 && code <= 25) {
    ERROR("MARK NOT APPLICABLE TO STRAIGHT");
    code = 0;
  } else if (type == 5 && (code < 20 || code > 25)) {
    ERROR("MARK NOT APPLICABLE TO REDUCER");
    code = 0;
  }
}

i32 Xdata::USRCK() {
  int code = 0;
  const i32 n = INTEG(code);
  if (nnonst == 0) {
    ERROR("NO USER STRESS INDICES PRESENT");
    return 0;
  }
  if (code != 1) {
    ERROR("NO STRESS INDEX NO. GIVEN");
    return 0;
  }
  const auto it = std::find_if(users.begin(), users.end(), [&](const USERSI_T& u) { return u.idx == n; });
  if (it == users.end()) {
    ERROR("USER STRESS INDEX NO. OUT OF RANGE");
    return 0;
  }
  const bool complete = BRNCH2.klass == 1
                            ? std::all_of(it->x.begin(), it->x.end(), [](float x) { return x >= 0.0f; })
                            : it->x[0] >= 0.0f && it->x[3] >= 0.0f;
  if (!complete) {
    WARNING("STRESS INDEX VALUES OMITTED FOR USER STRESS INDEX " + num(n));
    return 0;
  }
  return -n;
}

void Xdata::PROCESS_STRAIGHT(int end) {
  const std::size_t e = static_cast<std::size_t>(end - 1);
  GETSTR();
  int code = 0;
  if (empty_item()) {
    const float v = REALRD(code);
    if (code != 1) return;
    pprec.mism[e] = v;
    if (end == 2) delt[1] = v;
    if (PARAM.iscm > 28 && BRNCH2.klass == 1)
      WARNING("MISMATCH/Cx SPECIFIED WITHOUT MARK-SPECIFY F1/F2 EXPLICITLY", 19, "IF THIS IS TO BE TAKEN AS A Cx VALUE");
    else
      WARNING(end == 1 ? " INITIAL END - MISMATCH DATA PRESENT, BUT NO BUTT WELD MARKER"
                       : " FINAL END - MISMATCH DATA PRESENT, BUT NO BUTT WELD MARKER");
    return;
  }
  int kind = 0;
  i32 c = 0;
  MARKRZ(end, kind, c, 1);
  if (kind == 1) {
    pprec.idx[e] = USRCK();
    return;
  }
  const float v = REALRD(code);
  if (c >= 26 && c <= 28 && PARAM.iscm >= 29) {
    if (BRNCH2.klass == 1) {
      if (code == 1 && !(v > 0.0f)) ERROR("FILLET WELD LENGTH Cx MUST BE > 0");
      if (code != 1)
        ERROR(end == 1 ? "INITIAL END - FILLET WELD LENGTH Cx NOT GIVEN FOR GIRTH FILLET WELD MARK F1,F2"
                       : "FINAL END - FILLET WELD LENGTH Cx NOT GIVEN FOR GIRTH FILLET WELD MARK F1,F2");
      WARNING("THE FILLET WELD LENGTH(S) Cx WILL HAVE THICKNESS UNITS ie " + std::string(BRNCH2.cxunit.trimmed()));
    }
    static const char* const units[4] = {"FT", "IN", "M", "MM"};
    i32 u = 0;
    for (int k = 0; k < 4; ++k)
      if (BRNCH2.cxunit == units[k]) u = k + 1;
    pprec.cxunit[e] = u;
    if (code == 1 && v >= 0.0f) {
      pprec.cx[e] = v;
      if (end == 2) {
        cxc[1] = v;
        cxuc[1] = u;
      }
    }
  } else if (code == 1) {
    pprec.mism[e] = v;
    if (end == 2) delt[1] = v;
    if (c >= 26 && c <= 28)
      WARNING(end == 1 ? " INITIAL END - Cx DATA FOR FILLET WELD PRESENT" : " FINAL END - Cx DATA FOR FILLET WELD PRESENT");
  }
  pprec.idx[e] = c;
}

void Xdata::SWALLOW_STRAGHT_MARKS(int end) {
  GETSTR();
  int kind = 0;
  i32 c = 0;
  MARKRZ(end, kind, c, -1);
  int code = 0;
  if (kind == 1) {
    WARNING("USER stress index not valid  in this context");
    INTEG(code);
    return;
  }
  REALRD(code);
}

void Xdata::PROCESS_BEND(i32& code) {
  if (empty_item()) return;
  int kind = 0;
  i32 c = 0;
  MARKRZ(2, kind, c, 2);
  code = kind == 1 ? USRCK() : c;
}

void Xdata::RDRCK() {
  GETSTR();
  bool user = false;
  if (!empty_item()) {
    int kind = 0;
    i32 c = 0;
    MARKRZ(1, kind, c, 5);
    if (kind == 1) {
      c = USRCK();
      user = true;
    }
    pprec.idx = {c, c};
  }
  if (user) return;
  int code = 0;
  bool omitted = false;
  for (auto* x : {&pprec.r[0], &pprec.r[1], &pprec.l[0], &pprec.l[1]}) {
    const float v = REALRD(code);
    if (code == 1) *x = v;
    else if (x == &pprec.l[0] || x == &pprec.l[1]) omitted = true;
  }
  if (omitted) WARNING("REDUCER SHOULDER LENGTH OMITTED");
  UNITS(15, 2);
  pprec.aunit = BRNCH1.nunits[14];
  const float a = REALRD(code);
  if (code != 1 || !(a > 0.0f)) ERROR("REDUCER ANGLE MUST BE >0");
  else pprec.alpha = a;
  if (rd.NERR == 0) {
    static const double metres[5] = {0.3048, 0.0254, 1.0, 0.001, 30.48};
    const i32 u = pprec.aunit;
    const double f = u >= 1 && u <= 5 ? metres[u - 1] : 1.0;
    const double fm = PARAM.iunit == 1 ? metres[1] : metres[3];
    if ((static_cast<double>(pprec.l[0]) + pprec.l[1]) * f >= EL.flen * fm) WARNING("L1+L2>REDUCER LENGTH");
  }
}

void Xdata::read_form(int type) {
  int code = 0;
  auto oval = [&](bool keep) {
    const float v = REALRD(code);
    if (keep && code == 1) {
      pprec.oval = v;
      d1d2t = v;
    }
  };
  switch (type) {
    case 1:
      PROCESS_STRAIGHT(1);
      PROCESS_STRAIGHT(2);
      oval(true);
      break;
    case 2:
    case 6:
      for (int k = 0; k < 4; ++k) {
        GETSTR();
        if (!empty_item()) WARNING("NO STRAIGHT IN PROJECTION-DATA IGNORED");
      }
      oval(true);
      GETSTR();
      {
        i32 c = pprec.idx[0];
        PROCESS_BEND(c);
        pprec.idx = {c, c};
      }
      break;
    case 5:
      RDRCK();
      break;
    case 3:
    case 4:
      for (int end = 1; end <= 2; ++end) {
        GETSTR();
        int kind = 0;
        i32 c = 0;
        MARKRZ(end, kind, c, type);
        if (kind == 1) INTEG(code);
        else REALRD(code);
      }
      oval(true);
      break;
    default:
      SWALLOW_STRAGHT_MARKS(1);
      SWALLOW_STRAGHT_MARKS(2);
      oval(false);
      break;
  }
}

void Xdata::PIPEDA() {
  const i32 np = BRNCH2.numpp;
  SETSEC(np);
  const i32 L = EL.ipp + (is_bend(EL.ippty) ? 1 : 0);
  i32 t = 0;
  while (mark == "E") {
    ++t;
    ECHO();
    int code = 0;
    const i32 n = INTEG(code);
    if (code == 3) ERROR("UNRECOGNIZED PROJECTION NO.");
    else if (n > L) ERROR("NO SUCH PROJECTION " + num(n));
    int form = -1;
    if (t > np) {
      if (n <= L) WARNING("THERE IS NO PIPE FOR THIS PROJECTION");
    } else {
      // The walk may stop short of the projection; its carried values are then taken back, so
      // that the next line walks on from the same element.
      const i32 start = t;
      const PPREC_GENERAL_T s_pprec = pprec;
      const auto s_delt = delt;
      const auto s_cxc = cxc;
      const auto s_cxuc = cxuc;
      const float s_d1d2t = d1d2t;
      bool ended = false;
      for (i32 u = start; u <= np && !ended; ++u) {
        SETSEC(u);
        if (EL.ipp == n) {
          t = u;
          PIPDEF(false);
          form = EL.ippty;
          ended = true;
          break;
        }
        PIPDEF(true);
        const bool last_bend = u == np && is_bend(EL.ippty);
        if (last_bend || n < EL.ipp) {
          WARNING("THERE IS NO PIPE FOR THIS PROJECTION");
          if (last_bend) {
            t = u;
          } else {
            t = start - 1;
            pprec = s_pprec;
            delt = s_delt;
            cxc = s_cxc;
            cxuc = s_cxuc;
            d1d2t = s_d1d2t;
          }
          ended = true;
        }
      }
      if (!ended) {
        ERROR("NO SUCH PROJECTION");
        t = np;
      }
    }
    read_form(form);
    if (form > 0) {
      store_piece(t);
      if (form == 1 && t < np && is_bend(itynext) && nextrow == n) {
        ++t;
        SETSEC(t);
        PIPDEF(false);
        GETSTR();
        i32 c = pprec.idx[0];
        PROCESS_BEND(c);
        pprec.idx = {c, c};
        store_piece(t);
      }
    }
    EXCESS();
    next_line();
  }
  for (i32 u = t + 1; u <= np; ++u) {
    SETSEC(u);
    PIPDEF(true);
  }
}

}  // namespace xdata
