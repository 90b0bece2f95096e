// Problem parameters page of the statics listing.
#include "common.hpp"

namespace statics::solve {

using namespace detail;

namespace {

// Listing names of the design codes, by design-code number 1..66.
const char* const kCodeNames[66] = {
    "* NONE *", "BS806-67", "BS806-75", "CLASS", "ASME3-80", "BS3351", "B31.3-76", "B31.1-77", "ASME",
    "BS7159-1989", "D1101-78", "B31.1-80", "B31.3-80", "B31.4-79", "ASME3-81", "ASME3-82", "ASME3-83", "B31.1-83",
    "ASME3-84", "ASME3-85", "ASME3-86", "BS806-86", "B31.1-86", "B31.3-84", "B31.3-87", "B31.1-89", "ASME3-87",
    "ASME3-88", "ASME3-89", "BS806-90", "B31.3-90", "ASME3-90", "B31.1-92", "ASME3-91", "ASME3-92", "B31.3-93",
    "BS806-93", "BS8010-92", "B31.1-95", "B31.3-96", "B31.1-98", "B31.3-99", "B31.1-01", "B31.3-02", "EN 13480-02",
    "B31.1-04", "B31.3-04", "ASME3-06", "ASME3-07", "B31.3-06", "B31.1-07", "B31.3-08", "B31.1-10", "B31.3-10",
    "ASME3-11", "B31.1-12", "B31.3-12", "EN 13480-12", "B31.1-14", "B31.3-14", "ASME3-13", "B31.1-16", "B31.3-16",
    "EN 13480-17", "B31.1-18", "B31.3-18"};

template <class T>
std::size_t words_of(const rt::Array<T, 1>& a) { return a.size() * (sizeof(T) / 4); }
template <class T>
std::size_t words_of(const rt::Array<T, 2>& a) { return a.size() * (sizeof(T) / 4); }

// Storage of the load and solution arrays, in 4-byte words.
std::size_t solver_words(const LOAD_ARRAYS& LA) {
  return words_of(LA.DISP) + words_of(LA.FKAPP) + words_of(LA.DELTA) + words_of(LA.DRURL) + words_of(LA.LWICH) +
         words_of(LA.ICOTY) + words_of(LA.ISQ) + words_of(LA.VQ) + words_of(LA.ISA) + words_of(LA.ISL) +
         words_of(LA.FQ) + words_of(LA.LABPF) + words_of(LA.FS) + words_of(LA.ES) + words_of(LA.FV) + words_of(LA.IQUL) +
         words_of(LA.NUMOD) + words_of(LA.STOPS) + words_of(LA.IST) + words_of(LA.ITER);
}

}  // namespace

std::string design_code_name(i32 code) {
  const char* n = code >= 1 && code <= 66 ? kCodeNames[code - 1] : "";
  return A(n, -1) + blanks(12 - static_cast<int>(std::string(n).size()));
}

void PROBWR(Statics& S, LOAD_ARRAYS& LA, i32 NPF, i32 NADIS) {
  auto& D = S.D;
  const auto& O = D.OVLA;
  const bool units = D.IUNO >= 1 && D.IUNO <= 3;
  auto row = [&](const std::string& left, const std::string& lval, const std::string& right, const std::string& rsep,
                 const std::string& rval) {
    S.line("");
    std::string l;
    at(l, 16, left);
    at(l, 49, "= " + lval);
    if (!right.empty()) {
      at(l, 77, right);
      at(l, 111, rsep + rval);
    }
    S.line(l);
  };
  auto yes = [](bool y) { return std::string(y ? "YES" : " NO"); };
  auto used = [](bool u) { return std::string(u ? "    USED" : "NOT-USED"); };
  S.line("");
  S.line("");
  {
    std::string l;
    at(l, 16, "P R O B L E M   P A R A M E T E R S");
    at(l, 77, "P R O G R A M   O P T I O N S");
    S.line(l);
    std::string s;
    at(s, 16, std::string(35, '*'));
    at(s, 77, std::string(29, '*'));
    S.line(s);
  }
  row("Problem calculation name", "  " + std::string(O.ncalc.view()), "Self weight analysis", "= ", yes(O.isw == 2));
  row("Number of load cases", I(D.NRHV, 6), "Second U.D.L. analysis", "= ", yes(O.iswin == 2));
  row("Number of branches", I(D.NBRAN, 6), "Number of WT/2UDL directions", "= ", I(O.inoww, 3));
  row("Number of anchors", I(D.NANCH, 6), "", "", "");
  static const char* const kUnits[3] = {"ENGLISH (lb & ft)", "S.I. (N & m)", "METRIC (kg & m)"};
  if (units) row("Number of constraints", I(D.NQ, 6), "Output units", ": ", kUnits[D.IUNO - 1]);
  row("Number of non-linear constraints", I(D.NLIMS, 6), "Constraint decoupling", ": ", used(LA.DECOUPLED != 0));
  row("Number of point forces", I(NPF, 6), "Non-linear constraints", ": ", used(D.NLIMS != 0));
  row("Number of anchor displacements", I(NADIS, 6), "Maximum number of iterations", "= ", I(O.miter, 3));
  row("Number of loops", I(D.NLOOP, 6), "Number of ADD/DIFF pairs of cases", "= ", I(O.inod, 3));
  if (units) {
    static const char* const kVol[3] = {"(cu.in)", "(cu.m)", "(cu.m)"};
    static const char* const kWt[3] = {"lbf", "N", "kgf"};
    const double vol = S.I.ORIGIN.vol;
    std::string v = D.IUNO == 1 ? F(vol, 12, 0) : F(vol, 12, 4);
    S.line("");
    std::string l;
    at(l, 16, "Internal volume of pipe");
    at(l, 49, "= " + v);
    at(l, 64, kVol[D.IUNO - 1]);
    at(l, 77, "Poisson's ratio");
    at(l, 111, "= " + F(O.fmu - 1.0, 5, 3));
    S.line(l);
    S.line("");
    std::string w;
    at(w, 16, "Weight of system");
    at(w, 49, "= " + E(S.I.ORIGIN.wt, 12, 5));
    at(w, 64, std::string("(") + kWt[D.IUNO - 1] + ")");
    at(w, 77, "Design code");
    at(w, 111, ": " + design_code_name(sv1::iscm_code(O.iscm)));
    S.line(w);
  }
  // The band of this pass with its vectors (8-byte values) and the path lists.
  const std::size_t n = static_cast<std::size_t>(std::max(D.NORD, 0)), m = static_cast<std::size_t>(std::max(D.NBWID, 0));
  const std::size_t band = n == 0 ? 0 : m * n - m * (m - 1) / 2;
  const std::size_t words = static_cast<std::size_t>(ALLOCATED_MEMORY(S)) + solver_words(LA) + 2 * (band + 3 * n);
  row("Size of system matrix", I(static_cast<long long>(words), 9) + " words", "", "", "");
}

}  // namespace statics::solve
