// The model from the binary model file: job parameters, load-case names, branches with their
// elements formed as the statics solver forms them, the tees where branch ends meet, and the
// Class 1 code data of the tagged groups. Everything goes to the model work file .TM1.
#include <cmath>
#include <filesystem>

#include "rt/units.hpp"
#include "statics/binmodel.hpp"
#include "statics/coderecords.hpp"
#include "statics/statics.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"
#include "xdata/model.hpp"
#include "xdata/xdata.hpp"

namespace xdata {

namespace {

using V3 = std::array<double, 3>;

std::string num(long long v) { return std::to_string(v); }
double norm(const V3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
bool bend_at_special_end(i32 k) { return (k >= 6 && k <= 8) || (k >= 15 && k <= 17); }

void put(i32 adr, const std::vector<i32>& w) {
  if (!w.empty()) VIRTUAL_ARRAYS::PUTVA(adr, w.data(), static_cast<int>(w.size()), NFVA2);
}

// A factor from a unit name to the job's length unit; the factor stays when the name is blank
// or unknown (the statics solver's unit table).
void length_factor(i32 iunit, const UnitName& name, double& con) {
  statics::Statics S;
  S.D.IUNO = iunit;
  UnitName shown;
  statics::GUNIT(S, name, con, shown, 1);
}

// The pipe pieces of one branch, in the job's length unit.
struct Piece {
  V3 p{};
  i32 K = 1;                      // 2 special, 3 rigid, 4 reducer, else 1
  std::array<i32, 2> ksif{1, 1};  // end codes
  double R = 0;
  float od = 0, thick1 = 0, thick2 = 0;
  std::array<float, 2> sw{}, ff{};
  std::array<float, 8> sif{};
};

// End codes of a piece from its code and the piece before (the statics solver's rule).
void SETSIF(Piece& pc, i32 ki, i32 n, i32& kold) {
  const bool start_code = (ki >= 6 && ki <= 8) || (ki >= 10 && ki <= 17);
  if (ki == 2 || ki == 3 || ki == 4) {
    pc.ksif = {1, 1};
    pc.K = ki;
    kold = 1;
  } else if (n == 1 || start_code) {
    pc.ksif = {ki, 1};
    pc.K = 1;
    kold = 1;
  } else {
    pc.ksif = {kold, ki};
    pc.K = 1;
    kold = ki;
  }
}

}  // namespace

PIPE_2_T Xdata::element(const BRNCH_2_T& b, i32 n) const {
  std::vector<i32> w(kPipe2Words);
  VIRTUAL_ARRAYS::GETVA(b.iofbr + kPipe2Words * (n - 1), w.data(), kPipe2Words, NFVA2);
  PIPE_2_T e;
  record_of(w, e);
  return e;
}

void Xdata::SETBRN(i32 bno) {
  std::vector<i32> w(kBranch2Words);
  VIRTUAL_ARRAYS::GETVA(ADRS2.iadr[5] + kBranch2Words * (bno - 1), w.data(), kBranch2Words, NFVA2);
  record_of(w, BRNCH2);
}

std::vector<TEEPIECE_T> find_tees(const std::vector<BranchEnd>& ends) {
  std::vector<TEEPIECE_T> tees;
  std::vector<bool> connected(ends.size(), false);
  for (std::size_t i = 0; i < ends.size(); ++i) {
    if (connected[i] || !ends[i].straight) continue;
    std::vector<const BranchEnd*> at;
    for (std::size_t j = i; j < ends.size(); ++j) {
      if (j != i && (connected[j] || !ends[j].straight || !(ends[j].label == ends[i].label))) continue;
      connected[j] = true;
      if (ends[j].od < 0.0001f && ends[j].thik < 0.0001f) continue;
      at.push_back(&ends[j]);
    }
    if (at.size() < 3) continue;
    // Ascending exchange sort by outside diameter that keeps equal ones in their order.
    const int n = static_cast<int>(at.size());
    std::vector<int> idx(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) idx[static_cast<std::size_t>(k)] = k;
    for (int k = 0; k < n; ++k)
      for (int m = n - 1; m > k; --m)
        if (at[static_cast<std::size_t>(idx[static_cast<std::size_t>(m)])]->od <
            at[static_cast<std::size_t>(idx[static_cast<std::size_t>(m - 1)])]->od)
          std::swap(idx[static_cast<std::size_t>(m)], idx[static_cast<std::size_t>(m - 1)]);
    auto E = [&](int k) -> const BranchEnd& { return *at[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)])]; };
    auto dot = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
      return static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] + static_cast<double>(a[2]) * b[2];
    };
    std::vector<bool> free(static_cast<std::size_t>(n), true);
    std::vector<std::pair<int, int>> runs;
    for (int k = n - 1; k >= 0; --k) {
      if (!free[static_cast<std::size_t>(k)]) continue;
      if (!runs.empty() && std::fabs(std::fabs(dot(E(k).dc, E(runs[0].first).dc)) - 1.0) > 0.01) continue;
      for (int m = k - 1; m >= 0; --m) {
        if (!free[static_cast<std::size_t>(m)]) continue;
        if (!(std::fabs(E(k).od - E(m).od) < 0.001f) || !(std::fabs(E(k).thik - E(m).thik) < 0.001f)) continue;
        const double s = (E(k).signed_branch > 0) == (E(m).signed_branch > 0) ? 1.0 : -1.0;
        if (std::fabs(dot(E(k).dc, E(m).dc) + s) <= 0.01) {
          runs.emplace_back(k, m);
          free[static_cast<std::size_t>(k)] = free[static_cast<std::size_t>(m)] = false;
          break;
        }
      }
    }
    if (runs.empty()) continue;
    if (runs.size() > static_cast<std::size_t>(kMaxAtJunction))
      throw JunctionError("MORE THAN 4 RUNS MEET AT LABEL " + E(0).label.str());
    const auto [r1, r2] = runs[0];
    std::vector<int> branches;
    for (int k = n - 1; k >= 0; --k)
      if (free[static_cast<std::size_t>(k)] && std::fabs(std::fabs(dot(E(k).dc, E(r1).dc)) - 1.0) >= 0.01)
        branches.push_back(k);
    if (branches.size() > static_cast<std::size_t>(kMaxAtJunction))
      throw JunctionError("MORE THAN 4 BRANCH ENDS MEET AT LABEL " + E(0).label.str());
    for (int k : branches) {
      TEEPIECE_T t;
      t.main = {E(r1).signed_branch, E(r2).signed_branch};
      t.branch = E(k).signed_branch;
      t.dc_main = E(r1).dc;
      t.od_main = E(r1).od;
      t.thik_main = E(r1).thik;
      t.dc_branch = E(k).dc;
      t.od_branch = E(k).od;
      t.thik_branch = E(k).thik;
      tees.push_back(t);
    }
  }
  return tees;
}

void Xdata::OVL1() {
  std::string bin = TLLIB::JOB_NAME() + ".BIN";
  if (rt::unit_is_open(ICHBIN)) bin = rt::unit_name(ICHBIN);
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(bin, ec);
  statics::UnitRecords src(ICHBIN);
  statics::ModelReader r(src, bin, ec ? 0 : bytes);
  auto& P = PARAM;

  // Header records.
  binmodel::Header1 h1;
  r.read(h1, "header record 1");
  P.ncalc = h1.ncalc;
  binmodel::Header2 h2;
  r.read(h2, "header record 2");
  P.istat = h2.istat;
  P.isdy = h2.isdy;
  binmodel::Header3 h3;
  r.read(h3, "header record 3");
  binmodel::Header4 h4;
  r.read(h4, "header record 4");
  if (h4.nrhv < 1 || h4.nrhv > kMaxCases)
    r.fail("header record 4: number of load cases " + num(h4.nrhv) + " is outside 1 to " + num(kMaxCases));
  const long long most = static_cast<long long>(r.file_bytes()) / 6;  // records the file can hold
  if (h4.nbran < 1 || h4.nbran > most)
    r.fail("header record 4: number of branches " + num(h4.nbran) + " is outside 1 to " + num(most));
  if (h4.iuno < 1 || h4.iuno > 3) r.fail("header record 4: unit system " + num(h4.iuno) + " is outside 1 to 3");
  if (h4.noend < 0 || h4.noend > most) r.fail("header record 4: number of end labels " + num(h4.noend) + " is out of range");
  if (h4.ntees < 0 || h4.ntees > 2LL * h4.nbran) r.fail("header record 4: number of tees " + num(h4.ntees) + " is out of range");
  P.nanch = h4.nanch; P.nbran = h4.nbran; P.ncases = h4.nrhv; P.ncons = h4.nq; P.nloop = h4.nloop;
  P.ntees = h4.ntees; P.nlims = h4.nlims; P.miter = h4.miter; P.isw = h4.isw; P.iswin = h4.iswin;
  P.ihang = h4.ihng; P.iscm = h4.iscm; P.mu = h4.fmu; P.imin = h4.imin; P.iunit = h4.iuno; P.iord = h4.iord;
  binmodel::Header5 h5;
  r.read(h5, "header record 5");
  binmodel::Header6 h6;
  r.read(h6, "header record 6");
  if (h6.nasme3c < 0 || h6.nasme3c > most)
    r.fail("header record 6: number of Class 1 loadings " + num(h6.nasme3c) + " is out of range");
  P.nasm3c = h6.nasme3c;
  binmodel::Header7 h7;
  r.read(h7, "header record 7");
  if (h7.nrscas < 0 || h7.nrscom < 0 || h7.nrscas > most || h7.nrscom > most)
    r.fail("header record 7: number of dynamic loads out of range");
  P.nresp = h7.mrs;
  P.NRSCAS = h7.nrscas;
  P.NRSCOM = h7.nrscom;
  P.nsload = P.NRSCAS + P.NRSCOM;
  binmodel::Header8 h8;
  h8.count = P.ncases;
  r.read(h8, "header record 8 (load-case names)");
  icases = h8.names;
  binmodel::Header9 h9;
  r.read(h9, "header record 9");
  if (h9.inodd < 0 || h9.inoww < 0) r.fail("header record 9: negative count");
  P.inod = h9.inodd;
  P.inoww = h9.inoww;
  std::vector<i32> triples, vectors;
  if (P.inod > 0) {
    binmodel::Header10 h10;
    h10.count = P.inod;
    r.read(h10, "header record 10 (extra displacement vectors)");
    for (const auto& t : h10.triples) triples.insert(triples.end(), t.begin(), t.end());
  }
  if (P.inoww > 0) {
    binmodel::Header11 h11;
    h11.count = P.inoww;
    r.read(h11, "header record 11 (direction items)");
    for (const auto& it : h11.items) {
      std::array<float, 3> v[2] = {it.wcos, it.scos};
      const UnitName* m[2] = {&it.wdir, &it.sdir};
      for (int k = 0; k < 2; ++k) {
        static const char* const pos[3] = {"X", "Y", "Z"};
        static const char* const neg[3] = {"-X", "-Y", "-Z"};
        for (int i = 0; i < 3; ++i) {
          if (*m[k] == pos[i]) v[k][static_cast<std::size_t>(i)] = 1.0f;
          if (*m[k] == neg[i]) v[k][static_cast<std::size_t>(i)] = -1.0f;
        }
        for (float c : v[k]) vectors.push_back(words_of(c)[0]);
      }
    }
  }

  // End-label chain, branch index list, origin, special flexibilities.
  for (i32 item = 1; item <= h4.noend; ++item) {
    binmodel::ConnectivityHead head;
    r.read(head, "connectivity item " + num(item));
    binmodel::ConnectivityList list;
    list.count = head.icount;
    r.read(list, "branch ends of connectivity item " + num(item));
  }
  r.read_tag("the record after the connectivity items");
  for (i32 b = 1; b <= P.nbran; ++b) {
    binmodel::BranchIndex bi;
    r.read(bi, "branch index record " + num(b));
  }
  binmodel::Origin origin;
  r.read(origin, "the origin record");
  r.skip("the record after the origin");
  if (r.read_tag("the record after the origin") == "2") {
    binmodel::SpecialUnits su;
    r.read(su, "the units record of the special flexibilities");
    for (i32 k = 1;; ++k) {
      binmodel::SpecialRecord sp;
      r.read(sp, "special flexibility record " + num(k));
      if (sp.tag == "#") break;
    }
    r.read_tag("the record after the special flexibilities");
  }

  // Model work file groups: parameters, case names, triples, direction vectors, (empty),
  // branches, tees; then per branch the reserved words and its elements.
  auto& A = ADRS2;
  const i32 len[7] = {131, 2 * P.ncases, 3 * P.inod, 6 * P.inoww, 0, kBranch2Words * P.nbran, 13 * 2 * P.nbran};
  A.iadr[0] = 1;
  for (int g = 1; g < 8; ++g) A.iadr[static_cast<std::size_t>(g)] = A.iadr[static_cast<std::size_t>(g - 1)] + len[g - 1];
  A.lengb2 = 12 * P.ncases + 1;
  put(A.iadr[0], words_of(P.ncalc));
  {
    std::vector<i32> p = {P.istat, P.isdy, P.nanch, P.nbran, P.ncases, P.ncons, P.nloop, P.ntees, P.nlims,
                          P.miter, P.isw, P.iswin, P.ihang, P.iscm, words_of(P.mu)[0], P.imin, P.iunit, P.iord,
                          P.nasm3c, P.nresp, P.NRSCAS, P.NRSCOM, P.nsload, P.inod, P.inoww, 0};
    put(A.iadr[0] + 104, p);
  }
  std::vector<i32> names;
  for (const auto& n : icases) {
    auto w = words_of(n);
    names.insert(names.end(), w.begin(), w.end());
  }
  put(A.iadr[1], names);
  put(A.iadr[2], triples);
  put(A.iadr[3], vectors);

  // Branches.
  const double minlen = P.iunit == 1 ? 0.1968504 : 5.0;
  const UnitName model_unit = P.iunit == 1 ? "IN" : "MM";
  // Default units of the job: projections and bend radii in feet or metres, diameters and
  // thicknesses in inches or millimetres.
  double con[4] = {1, 1, 1, 1};
  for (int k = 0; k < 4; ++k) length_factor(P.iunit, P.iunit == 1 ? (k < 2 ? "FT" : "IN") : (k < 2 ? "M" : "MM"), con[k]);
  i32 address = A.iadr[7];
  std::vector<BranchEnd> ends;
  bool more = r.ind == "3";
  if (!more) r.fail("the record after the origin group is not the branch mark \"3\"");
  i32 ls = 0;
  while (more) {
    if (ls == P.nbran) r.fail("the file holds more branches than the " + num(P.nbran) + " of header record 4");
    ++ls;
    const std::string bname = "branch " + num(ls);
    binmodel::BranchHead head;
    r.read(head, "the head record of " + bname);
    if (head.is != ls) r.fail("the head record of " + bname + " gives the branch number " + num(head.is));
    binmodel::BranchUnits u;
    r.read(u, "the units record of " + bname);
    const UnitName un[4] = {u.proj, u.bendr, u.od, u.thick};
    for (int k = 0; k < 4; ++k) length_factor(P.iunit, un[k], con[k]);
    BRNCH_2_T b;
    b.bno = ls;
    b.name1 = head.jel1;
    b.name2 = head.jel2;
    b.klass = u.pclass;
    b.cxunit = model_unit;
    const double gf = P.iunit == 1 ? 39.37007874 : 1000.0;
    for (std::size_t k = 0; k < 3; ++k) {
      b.gi[k] = (head.g1[k] + origin.orset[k]) * gf;
      b.ge[k] = (head.g2[k] + origin.orset[k]) * gf;
    }
    std::vector<Piece> pcs;
    i32 kold = 1;
    for (i32 n = 1;; ++n) {
      binmodel::PieceRecord p;
      r.read(p, "piece record " + num(n) + " of " + bname);
      if (p.tag == "#") break;
      if (n > kMaxPieces)
        r.fail(bname + " has more than " + num(kMaxPieces) + " pipe pieces (piece record " + num(n) + ")");
      if (p.ki < 1 || p.ki > binmodel::kMaxPieceCode)
        r.fail("piece record " + num(n) + " of " + bname + ": piece code " + num(p.ki) + " is outside 1 to " +
               num(binmodel::kMaxPieceCode));
      Piece pc;
      SETSIF(pc, p.ki, n, kold);
      for (std::size_t k = 0; k < 3; ++k) pc.p[k] = con[0] * p.pri[k];
      pc.R = con[1] * p.ri;
      pc.od = static_cast<float>(con[2] * p.odi);
      pc.thick1 = static_cast<float>(con[3] * p.thicki);
      pc.thick2 = static_cast<float>(con[3] * p.thickr);
      pc.sw = p.swp;
      pc.ff = p.ffi;
      pc.sif = p.sifi;
      pcs.push_back(pc);
    }
    if (pcs.empty()) r.fail(bname + " has no pipe pieces");
    binmodel::LoadUnits lu;
    r.read(lu, "the load units record of " + bname);
    for (i32 L = 1; L <= P.ncases; ++L) {
      binmodel::LoadCaseRecord c;
      r.read(c, "load-case record " + num(L) + " of " + bname);
    }
    binmodel::ColdPullRecord cp;
    r.read(cp, "the cold-pull record of " + bname);
    more = r.read_tag("the record after " + bname) == "3";

    // Elements.
    b.iofbr = address;
    std::vector<PIPE_2_T> els;
    const i32 np = static_cast<i32>(pcs.size());
    auto P3 = [&](i32 n) { return pcs[static_cast<std::size_t>(n - 1)].p; };
    double FL = norm(P3(1)), FLN = 0;
    V3 a{1, 0, 0}, at{};
    if (FL > 0)
      for (std::size_t k = 0; k < 3; ++k) a[k] = P3(1)[k] / FL;
    const V3 first_dir = a;
    for (i32 n = 1; n <= np; ++n) {
      const Piece& pc = pcs[static_cast<std::size_t>(n - 1)];
      if (n < np) {
        FLN = norm(P3(n + 1));
        if (FLN > 0)
          for (std::size_t k = 0; k < 3; ++k) at[k] = P3(n + 1)[k] / FLN;
        else
          at = a;
      } else {
        FLN = 0;
        at = a;
      }
      const double cs = std::clamp(a[0] * at[0] + a[1] * at[1] + a[2] * at[2], -1.0, 1.0);
      PIPE_2_T e;
      e.is = ls;
      e.ipp = n;
      e.od = pc.od;
      e.thikp = pc.thick1;
      e.thikr = pc.thick2;
      e.sw = pc.sw;
      e.ffpp = pc.ff;
      e.betai1 = pc.sif[0];
      e.betai2 = pc.sif[1];
      e.betaf1 = pc.sif[2];
      e.betaf2 = pc.sif[3];
      for (std::size_t k = 0; k < 3; ++k) e.a_1[k] = static_cast<float>(a[k]);
      if (pc.K == 2 || pc.K == 3) {
        e.ippty = pc.K == 2 ? 3 : 4;
        e.flen = static_cast<float>(FL);
        e.kin = pc.ksif[0];
        e.kfin = pc.ksif[1];
        els.push_back(e);
      } else {
        double T = 0;
        if (pc.R > 0) {
          T = cs > -1.0 ? pc.R * std::sqrt((1.0 - cs) / (1.0 + cs)) : 0.0;  // R tan(theta / 2)
          FL -= T;
          FLN -= T;
        }
        if (FL >= minlen) {
          PIPE_2_T s = e;
          s.ippty = pc.K == 4 ? 5 : 1;
          s.flen = static_cast<float>(FL);
          s.kin = pc.ksif[0] >= 11 && pc.ksif[0] <= 13 ? 1 : pc.ksif[0];
          s.kfin = pc.ksif[1] >= 11 && pc.ksif[1] <= 13 ? 1 : pc.ksif[1];
          els.push_back(s);
        }
        if (pc.R > 0) {
          PIPE_2_T s = e;
          s.ippty = bend_at_special_end(pc.ksif[0]) ? 6 : 2;
          s.flen = static_cast<float>(T);
          s.bendr = static_cast<float>(pc.R);
          s.kin = pc.ksif[1] == 11 || pc.ksif[1] == 12 ? pc.ksif[1] : 1;
          s.kfin = 1;
          els.push_back(s);
        }
      }
      FL = FLN;
      a = at;
    }
    for (const auto& e : els) {
      put(address, words_of(e));
      address += kPipe2Words;
    }
    address += A.lengb2;
    b.numpp = b.npp = static_cast<i32>(els.size());
    const PIPE_2_T& e1 = els.front();
    const PIPE_2_T& e2 = els.back();
    b.od = {e1.od, e2.od};
    b.thik = {e1.thikp, e2.thikp};
    for (std::size_t k = 0; k < 3; ++k) {
      b.dc[k] = static_cast<float>(first_dir[k]);
      b.dc[k + 3] = static_cast<float>(a[k]);
    }
    b.ippty = {e1.ippty, e2.ippty};
    put(A.iadr[5] + kBranch2Words * (ls - 1), words_of(b));
    ends.push_back({b.name1, ls, b.ippty[0] == 1, b.od[0], b.thik[0], {b.dc[0], b.dc[1], b.dc[2]}});
    ends.push_back({b.name2, -ls, b.ippty[1] == 1, b.od[1], b.thik[1], {b.dc[3], b.dc[4], b.dc[5]}});
  }
  if (ls != P.nbran) r.fail("the file holds " + num(ls) + " branches, header record 4 gives " + num(P.nbran));

  // Tees.
  if (P.ntees > 0) {
    std::vector<TEEPIECE_T> tees;
    try {
      tees = find_tees(ends);
    } catch (const JunctionError& e) {
      r.fail(e.what());
    }
    for (std::size_t t = 0; t < tees.size(); ++t) {
      const i32 no = static_cast<i32>(t) + 1;
      const i32 sb[3] = {tees[t].main[0], tees[t].main[1], tees[t].branch};
      for (int k = 0; k < 3; ++k) {
        SETBRN(std::abs(sb[k]));
        BRNCH2.itno[sb[k] > 0 ? 0 : 1] = k == 0 ? no : -no;
        put(A.iadr[5] + kBranch2Words * (BRNCH2.bno - 1), words_of(BRNCH2));
      }
      put(A.iadr[6] + 13 * (no - 1), words_of(tees[t]));
    }
  }

  // Tagged groups: everything up to the Class 1 code data is passed over.
  std::vector<char> rec;
  bool at_q = r.ind == "Q";
  while (!at_q && src.next(rec)) {
    binmodel::TagOnly t;
    binmodel::decode(rec, t, "a record of the data groups");
    at_q = t.tag == "Q" && rec.size() == 4;
  }
  if (at_q && P.nasm3c > 0) {
    for (i32 k = 1; k <= P.nasm3c; ++k) {
      coderec::Asme3Class1 q;
      r.read(q, "Class 1 loading record " + num(k));
    }
    coderec::Asme3Class1End c;
    r.read(c, "the closing record of the Class 1 loadings");
    P.icasew = c.w[0];
  }
}

}  // namespace xdata
