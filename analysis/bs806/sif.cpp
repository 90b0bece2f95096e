// BS 806 stress intensification: factors of straight ends, bends (the code's digitised chart),
// mitres and tees (the code's formulas), and the load-case roles of the combination block.
#include <algorithm>
#include <cmath>

#include "bs806.hpp"
#include "rt/format.hpp"
#include "talv/common.hpp"

namespace BS806 {

using namespace STRESS_DATA;
using namespace STRESS_PROCS;
using VIRTUAL_ARRAYS::GETVA;

namespace {

// The bend chart: log10 of each factor as a polynomial in log10 h, per R/r curve 2, 3, 6, 10;
// for h above the curve's limit the value beyond. Factors in the order betai, betati, betao,
// betato.
struct ChartCurve {
  std::array<double, 10> c;
  float hlimit, beyond;
};
const ChartCurve kChart[4][4] = {
    {{{0.337486, -0.027735, 0.878813, 0.023866, -1.098408, -0.523082, 0.442924, 0.393667, 0.080024, 0}, 1.05f, 0.3365f},
     {{0.227652, -0.001027, 0.951873, -0.345738, -1.980726, -0.652846, 1.888762, 2.053412, 0.7948, 0.109771}, 1.0f, 0.2279f},
     {{0.142636, -0.036231, 0.652744, -0.685253, -0.702502, 0.835839, 0.772226, -0.236439, -0.34547, -0.077587}, 1.05f, 0.143f},
     {{0.109829, -0.080902, 0.691137, -0.603141, -0.830821, 0.610609, 0.766322, -0.098096, -0.266214, -0.064048}, 1.15f, 0.1072f}},
    {{{0.406125, -0.422523, 0.240573, 0.335171, 1.317267, 2.330146, 1.864998, 0.697898, 0.099968, 0}, 1000, 0},
     {{0.317993, -0.608415, 0.199684, 0.303417, 0.220975, 0.317443, 0.566562, 0.490407, 0.193031, 0.028369}, 1000, 0},
     {{0.238432, -0.77825, 0.041445, 0.282654, 0.09693, -0.16625, -0.006215, 0.173222, 0.10767, 0.01935}, 1000, 0},
     {{0.209056, -0.832866, -0.063113, 0.161082, 0.153184, 0.008244, -0.023598, 0.004684, 0.007592, 0.001373}, 1000, 0}},
    {{{0.337532, -0.315686, 0.549466, 0.279483, -0.344984, -0.250111, 0.284133, 0.356629, 0.132939, 0.016735}, 1000, 0},
     {{0.270337, -0.328372, 0.565962, 0.215301, -0.485006, -0.313498, 0.335473, 0.419595, 0.156172, 0.019719}, 1.91f, 0.2227f},
     {{0.202296, -0.351659, 0.489316, 0.130054, -0.286229, -0.072057, 0.156926, 0.051564, -0.027475, -0.010504}, 2.29f, 0.1399f},
     {{0.173042, -0.360829, 0.464043, 0.073567, -0.289934, -0.016555, 0.178011, 0.02863, -0.045196, -0.013927}, 2.75f, 0.1004f}},
    {{{0.455349, -0.348713, 0.162709, 0.023546, 0.639997, 1.77325, 2.061663, 1.263617, 0.402744, 0.052364}, 1000, 0},
     {{0.34292, -0.543685, 0.020697, 0.176175, 0.544775, 0.50221, 0.101502, -0.080059, -0.041271, -0.005213}, 1000, 0},
     {{0.24072, -0.70522, -0.083945, 0.183559, 0.318928, 0.042034, -0.098929, 0.009407, 0.045281, 0.011858}, 1000, 0},
     {{0.202546, -0.767599, -0.153739, 0.151817, 0.313295, 0.018595, -0.134404, -0.013754, 0.037639, 0.010816}, 1000, 0}}};

// GRPONT: c1 + c2 x + ... + c10 x^9.
float GRPONT(float X, const std::array<double, 10>& C) {
  double y = 0;
  for (int k = 9; k >= 0; --k) y = y * X + C[static_cast<std::size_t>(k)];
  return static_cast<float>(y);
}

float curve_value(int FACTOR, int CURVE, float H, float X) {
  const ChartCurve& c = kChart[FACTOR][CURVE];
  return H > c.hlimit ? c.beyond : GRPONT(X, c.c);
}

}  // namespace

std::array<float, 4> BEND_CHART(float B, float H, std::vector<std::string>* WARNINGS) {
  auto warn = [&](const char* text) {
    if (WARNINGS) WARNINGS->emplace_back(text);
  };
  int index = 0;
  if (std::fabs(B - 2) <= 0.01f) index = 1;
  else if (std::fabs(B - 3) <= 0.01f) index = 3;
  else if (std::fabs(B - 6) <= 0.01f) index = 5;
  else if (std::fabs(B - 10) <= 0.01f) index = 7;
  else if (!(B > 2)) {
    index = 1;
    B = 2;
    warn("BEND FACTOR (R/R) LESS THAN 2 - ASSUMED EQUAL TO 2");
  } else if (B <= 3) index = 2;
  else if (B <= 6) index = 4;
  else if (B <= 10) index = 6;
  else {
    index = 7;
    B = 10;
    warn("BEND FACTOR (R/R) OUT OF RANGE - ASSUMED TO BE 10");
  }
  if (!(H >= 0.01f)) warn("PIPE FACTOR TAKEN AS 0.01");
  if (H > B * 2 / 3) warn("PIPE FACTOR TAKEN AS B*2/3");
  if (!(H >= 0.01f)) H = 0.01f;
  H = std::min(H, B * 2 / 3);
  const float x = std::log(H) * 0.434294f;
  std::array<float, 4> out{};
  for (int f = 0; f < 4; ++f) {
    const int lower = (index - 1) / 2;
    float y = curve_value(f, lower, H, x);
    if (index % 2 == 0) {
      static const float bl[] = {2, 3, 6}, span[] = {1, 3, 4};
      const float y2 = curve_value(f, lower + 1, H, x);
      y = y - (y - y2) * (B - bl[lower]) / span[lower];
    }
    out[static_cast<std::size_t>(f)] = std::pow(10.0f, y);
  }
  return out;
}

namespace {

// TPSTRS: the tee pressure multiplier and pressure factor, the tee factors of markers 19 to 21,
// the reciprocal effective section modulus of the end and the per-case multipliers.
void tee_factors(int MARK, float TR_PAD, float V_USER, int KIND) {
  const float Tm = THIC_M, Tb = THIC_B;
  const float rm = (OD_M - Tm) / 2, rb = (OD_B - Tb) / 2;
  if (!(rm > 0 && Tm > 0 && rb > 0 && Tb > 0)) return;   // no tee data: the end keeps its factors
  const float v = V_USER != 0 ? V_USER : 1.0f;
  const float dm = OD_M - 2 * Tm, db = OD_B - 2 * Tb;
  if (rb / rm <= 0.3f && Tb / Tm <= 0.3f) {
    ST.tpm = 1.8f + 2.8f * (rb / rm) * std::sqrt(rm / (v * Tm));
  } else {
    const float X = (rb / Tb) * (rb / Tb) * Tm / (rm * v);
    const float d = QUOT(db, dm);
    ST.tpm = std::exp(0.9162908f + (d <= 0.7f ? 0.2042f : 0.24145f) * std::log(X));
  }
  PFAC = ST.tpm * (dm + 0.875f * Tm) / (1.75f * Tm);
  float h = 0;
  if (MARK == 19) h = 4.4f * Tm / rm;
  else if (MARK == 20) h = std::pow(Tm + TR_PAD / 2, 2.5f) / (std::pow(Tm, 1.5f) * rm);
  else h = (1 + Tb / rm) * Tm / rm;
  if (MARK >= 19 && MARK <= 21 && h > 0) {
    ST.betai = 1.35f / std::pow(h, 0.66667f) + 0.5f;
    ST.betao = 1.8f / std::pow(h, 0.66667f);
  }
  constexpr float kPi = 3.14159265f;
  if (KIND == 3) {
    const float te = std::min(ST.betao * Tb, Tm), t2 = std::min(Tb, Tm);
    if (OV.iscm == 3) {
      const float I = (te * te + 4 * rb * rb) * te * rb * 2 * kPi / 8;
      EL.fi = QUOT(rb, I);
      FI_1 = EL.fi;
    } else {
      EL.fi = QUOT(1, kPi * rb * rb * te);
      FI_1 = QUOT(1, kPi * rb * rb * t2);
    }
  } else if (KIND == 2) {
    const float I = (Tm * Tm + 4 * rm * rm) * Tm * rm * 2 * kPi / 8;
    EL.fi = QUOT(rm, I);
    FI_1 = EL.fi;
  }
  const float ratio = QUOT(db, dm);
  for (int i = 1; i <= OV.nrhv; ++i) Q(i) = KASC(i) == 3 ? (ratio <= 0.3f ? 0.44f : 0.5f) : 1.0f;
}

}  // namespace

void Bs806Check::SIFPP(int IEND, bool WARN_ON, int KIND, const LOADCASE_DATA_T*) {
  ST.betai = ST.betao = ST.betati = ST.betato = 0;
  ST.tpm = 0;
  Q.fill(0);
  const sv1::Sifs& u = IEND == 1 ? EL.sif1 : EL.sif2;
  const int m = EL.k[static_cast<std::size_t>(IEND - 1)];
  bool floor_all = true;
  switch (PIECE_KIND()) {
    case PieceKind::Straight:
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Straight));
      if (m >= 19 && m <= 21) {
        tee_factors(m, u.io, u.ii, KIND);
      } else if (m == 9) {
        ST.betao = u.io;
        ST.betai = u.ii;
        if (KIND == 2 || KIND == 3) tee_factors(m, u.io, u.ii, KIND);
        floor_all = false;
      } else {
        ST.betai = ST.betao = 1.0f;
        floor_all = false;
      }
      break;
    case PieceKind::Bend:
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Bend));
      if (m == 11) {
        ST.betai = std::max(u.ii, 1.0f);
        ST.betao = std::max(u.io, 1.0f);
        ST.betato = u.it < 1.0f ? ST.betao : u.it;
        ST.betati = u.ia < 1.0f ? ST.betai : u.ia;
        floor_all = false;
      } else {
        std::vector<std::string> notes;
        const std::array<float, 4> f = BEND_CHART(QUOT(EL.r, EL.rp), EL.hp, &notes);
        if (WARN_ON)
          for (const std::string& n : notes)
            WARN_FORMAT("(' 1WARNING - ',A,' AT BRANCH ',I4,' ELEMENT ',I4)", {n, EL.is, EL.inp});
        ST.betai = f[0];
        ST.betati = f[1];
        ST.betao = f[2];
        ST.betato = f[3];
        const float h = EL.hp;
        const float c = m == 12 ? std::pow(h, 1.0f / 6) : m == 13 ? std::cbrt(h) : 0.0f;
        if (c != 0) {
          ST.betai *= c;
          ST.betao *= c;
          ST.betati *= c;
          ST.betato *= c;
        }
      }
      break;
    case PieceKind::Special:
    case PieceKind::Rigid:
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, EL.ippty);
      return;
    case PieceKind::Reducer: return;
    case PieceKind::Mitre: {
      EL.ipop = TALV_TYPES::IPOPF(m, IEND, talv::word(PieceKind::Mitre), EL.m);
      const float x = m == 16 ? 0.5f : m == 17 ? 1.0f / 3 : 0.6666667f;
      const float hx = std::pow(EL.hp, x);
      ST.betai = ST.betao = QUOT(1.35f, hx);
      ST.betati = ST.betato = QUOT(1.8f, hx);
      break;
    }
    default: return;
  }
  if (floor_all) {
    ST.betai = AT_LEAST_1(ST.betai);
    ST.betao = AT_LEAST_1(ST.betao);
    ST.betati = AT_LEAST_1(ST.betati);
    ST.betato = AT_LEAST_1(ST.betato);
  }
}

// ----- Load-case roles ----------------------------------------------------------------------

namespace {

i32 word_at(int adr) {
  i32 v = 0;
  GETVA(adr, &v, 1, kSv1File);
  return v;
}

// A case list of the combination block: at most 150 cases of the job.
std::vector<i32> case_list(int A, i32 n, const char* what) {
  if (n < 0 || n > kMaxListCases)
    FILE_FAULT(std::string("RESULTS FILE CORRUPT: THE ") + what + " LIST OF THE COMBINATION BLOCK HOLDS " +
               std::to_string(n) + " CASES, AT MOST 150 ARE ALLOWED");
  CHECK_IN_FILE(A, n, "A CASE LIST OF THE COMBINATION BLOCK");
  std::vector<i32> v(static_cast<std::size_t>(n));
  if (n > 0) GETVA(A, v.data(), n, kSv1File);
  for (i32 c : v)
    if (!VALID_CASE(c))
      FILE_FAULT(std::string("RESULTS FILE CORRUPT: THE ") + what + " LIST NAMES LOAD CASE " + std::to_string(c));
  return v;
}

}  // namespace

void Bs806Check::READCS() {
  const bool print = !IS_BS7159();
  SECT = false;
  NIDWSJ = 0;
  const int pair = AD.st.code_pair(OV.iscm);
  int A = word_at(pair);
  KASC.fill(4);
  if (A == 0) {
    NMSR = NMHS = 0;
    if (OV.isec == 1) return;
    const std::string msg = " ERROR:-NO LOAD CASE COMBINATIONS SPECIFIED FOR THIS CODE -  JOB ABORTED.";
    OUT(msg);
    CONSOLE() << msg << "\n";
    STOP_RUN(1);
  }
  CHECK_IN_FILE(A, sv1::Bs806BlockHead::kWords, "THE COMBINATION BLOCK");
  const std::string b20(20, ' ');
  if (print) {
    OUT("");
    OUT("");
    OUT(b20 + "THE TYPE OF ANALYSIS REQUESTED :  " + (OV.isec == 1 ? "NON-" : "    ") + "SECTIONALISED");
    OUT(b20 + std::string(30, '-'));
  }
  std::array<i32, sv1::Bs806BlockHead::kWords> w{};
  GETVA(A, w.data(), sv1::Bs806BlockHead::kWords, kSv1File);
  sv1::Bs806BlockHead head;
  sv1::from_words(w.data(), w.size(), head, "combination block head");
  A += sv1::Bs806BlockHead::kWords;
  const i32 isust = head.isust, nidw = head.nidw;
  if (isust < 0 || isust > OV.nrhv || nidw < 0 || nidw > OV.nrhv)
    FILE_FAULT("RESULTS FILE CORRUPT: THE COMBINATION BLOCK NAMES A LOAD CASE OUTSIDE 1 TO " +
               std::to_string(OV.nrhv));
  const std::vector<i32> msr = case_list(A, head.nmsr, "MAXIMUM STRESS RANGE");
  const std::vector<i32> mhs = case_list(A + head.nmsr, head.nmhs, "MAXIMUM HOT STRESS");
  NMSR = head.nmsr;
  NMHS = head.nmhs;
  if (isust != 0) {
    KASC(isust) = 1;
    // A reference case of 0 names no case: no role is set for it.
    if (nidw > 0) {
      KASC(nidw) = 5;
      NIDWSJ = nidw;
    }
    if (print) {
      OUT("");
      OUT("");
      OUT(b20 + "SUSTAINED CASE" + BLANKS(9) + "CASE REFERENCE FOR NON-INTENSIFIED");
      OUT(b20 + "REFERENCE" + BLANKS(14) + "DEAD WEIGHT STRESS AT JUNCTIONS");
      OUT(b20 + std::string(14, '-') + BLANKS(9) + std::string(34, '-'));
      OUT("");
      OUT(b20 + TEXT_FIELD(CASE_NAME(isust).view(), 8) + BLANKS(15) + TEXT_FIELD(CASE_NAME(nidw).view(), 8));
    }
  }
  if (NMSR != 0) {
    for (i32 c : msr) KASC(c) = 2;
    if (print && OV.isec != 1) {
      OUT("");
      OUT("");
      OUT(b20 + "USER SPECIFIED MAXIMUM STRESS RANGE CASES");
      OUT(b20 + std::string(41, '-'));
      OUT("");
      PAR.line += 7;
      KSOUT(msr);
    }
  }
  if (NMHS != 0) {
    for (i32 c : mhs) KASC(c) = 3;
    if (print) {
      OUT("");
      OUT("");
      OUT(b20 + "USER SPECIFIED MAXIMUM HOT STRESS CASES");
      OUT(b20 + std::string(39, '-'));
      OUT("");
      PAR.line += 7;
      KSOUT(mhs);
    }
  }
  SECT = OV.isec > 1;
  PAR.line = 60;
}

void Bs806Check::KSOUT(const std::vector<i32>& LIST) {
  std::string line;
  int n = 0;
  for (i32 c : LIST) {
    line += TEXT_FIELD(NAME71(c).view(), 8) + "  ";
    if (++n == 8) {
      OUT(BLANKS(20) + line);
      line.clear();
      n = 0;
    }
  }
  OUT(BLANKS(20) + line);
}

}  // namespace BS806
