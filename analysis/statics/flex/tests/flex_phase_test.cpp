// The flexibility phase on small jobs built by code: the input phase runs in this process on a
// model file written here, then the flexibility phase; the .SV2, .DA1 and .SV1 contents are
// checked against closed-form results worked out below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../tests/small_job.hpp"
#include "statics/binmodel.hpp"
#include "statics/flex/flex.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "talv/virtual_arrays.hpp"

namespace {

using statics::i32;
constexpr double kPi = 3.14159265358979323846;

// Pieces without corrosion allowance.
binmodel::PieceRecord piece(float x, float y, float z, float od = 114.3f, float t = 6.02f) {
  return testjob::pipe_piece(x, y, z, od, t, 0.0f);
}

using testjob::branch;

// One branch from A to B; the caller sets its pieces. Coordinates of the head in metres.
binmodel::Model one_branch(std::array<double, 3> g1, std::array<double, 3> g2, int code = 47, int ncases = 2) {
  binmodel::Model m;
  m.h1.ncalc = "FLEXJOB";
  m.h2.istat = 2;
  m.h2.vertical = 2;
  m.h3.title[0] = "FLEXIBILITY PHASE";
  m.h4.nanch = 2;
  m.h4.iscm = code;
  m.h4.iuno = 2;
  m.h4.isw = 2;       // self-weight not active: no distributed loads
  m.h4.miter = 10;
  m.h4.fmu = 0.3f;
  for (int k = 1; k <= ncases; ++k) m.h8.names.push_back(rt::FixedText<8>("CASE" + std::to_string(k)));
  m.chain = {{"A", {1}}, {"B", {-1}}};
  m.branch_order = {1};
  m.origin.orset = {0.0, 0.0, 0.0};
  m.skipped = {'S', 'K', 'I', 'P'};
  m.branches.push_back(branch(1, "A", g1, "B", g2, ncases));
  return m;
}

// Self-weight along -Y in every load case.
void with_weight(binmodel::Model& m) {
  m.h4.isw = 2;
  m.h4.iswin = 1;
  m.h11.items.clear();
  for (int k = 1; k <= static_cast<int>(m.h8.names.size()); ++k) {
    binmodel::DirectionItem it;
    it.lcase = k;
    it.wdir = "-Y";
    m.h11.items.push_back(it);
  }
}

class FlexPhase : public ::testing::Test {
 protected:
  FlexPhase() {
    dir_ = std::filesystem::temp_directory_path() /
           ("flexphase_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    job_ = (dir_ / "FLEXJOB").string();
  }
  ~FlexPhase() override {
    const std::vector<int> open = S.open_channels;
    for (int ch : open) {
      try {
        statics::CLFL(S, ch);
      } catch (const std::exception&) {
      }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void run(binmodel::Model m) {
    m.sync_counts();
    ASSERT_EQ(binmodel::write_model_file(job_ + ".BIN", m, 90), 0);
    const std::string job = job_;
    TLLIB::COMMAND_ARGUMENT_1 = [job]() { return std::optional<std::string>(job); };
    PROG_INFO::INIT_MODNO(5, "Statics");
    TLLIB::TLINFL("STATICS");
    statics::OVL1(S);
    statics::flex::OVL2(S, F);
  }
  // Runs the phases and returns the message of the stop, or "" when the run went through.
  std::string run_stop(const binmodel::Model& m, int& status) {
    try {
      run(m);
    } catch (const statics::StopRun& e) {
      status = e.status();
      return e.what();
    }
    status = 0;
    return "";
  }

  // Closes the job's files and returns its listing.
  std::string listing() {
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    std::ifstream f(job_ + ".TL2");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  i32 word(i32 adr, int file = statics::kVaSv2) {
    i32 v = 0;
    VIRTUAL_ARRAYS::GETVA(adr, &v, 1, file);
    return v;
  }
  double real8(i32 adr) {
    double v = 0;
    VIRTUAL_ARRAYS::GETVA(adr, &v, 2, statics::kVaSv2);
    return v;
  }
  float real4(i32 adr) {
    float v = 0;
    VIRTUAL_ARRAYS::GETVA(adr, &v, 1, statics::kVaSv1);
    return v;
  }
  // Entry (i, j) of the 21 packed values at adr.
  double packed(i32 adr, int i, int j) {
    if (i > j) std::swap(i, j);
    int n = 0;
    for (int r = 1; r < i; ++r) n += 7 - r;
    n += j - i;
    return real8(adr + 2 * n);
  }
  std::vector<double> da1(i32 p) {
    std::vector<double> w(static_cast<std::size_t>(6 * S.D.NRHV));
    VIRTUAL_ARRAYS::RANIN(7, p, w.data(), 12 * S.D.NRHV);
    return w;
  }
  statics::flex::LOOKUP_NVA2_TYPE lookup(i32 p) {
    i32 w[7];
    VIRTUAL_ARRAYS::GETVA(7 * (p - 1) + 1, w, 7, statics::kVaSv2);
    return {w[0], w[1], w[2], w[3], w[4], {w[5], w[6]}};
  }
  // Address of element e (1-based, stored order) of branch 1 in the results file.
  i32 element_adr(int e) {
    i32 irev = 0;
    statics::GETRBR(S, 1, irev);
    return S.D.BRANDS.ibads + S.D.ADRES.lay.lengbr + (e - 1) * S.D.ADRES.lay.lengpp;
  }

  std::filesystem::path dir_;
  std::string job_;
  statics::Statics S;
  statics::flex::TALS53 F;
};

// Tube properties of 114.3 x 6.02 mm.
struct Tube {
  double rp = (114.3 - 6.02) / 2, t = 6.02;
  double A = 2 * kPi * rp * t;
  double I = kPi / 64 * (std::pow(114.3, 4) - std::pow(114.3 - 2 * 6.02, 4));
  double alpha = 2 - (1.0 / 3) / ((rp / t) * (rp / t) + 0.25);
  double shear(double L) const { return alpha * 2 * 1.3 * L / A; }
};

}  // namespace

// A straight branch of 1 m ending at the origin: its flexibility about the origin is the
// cantilever's at its free end, its free-end vector the expansion (negated).
TEST_F(FlexPhase, StraightBranchIsTheCantilever) {
  binmodel::Model m = one_branch({-1, 0, 0}, {0, 0, 0});
  m.branches[0].pieces = {piece(1000, 0, 0)};
  run(m);
  const auto l = lookup(1);
  EXPECT_EQ(l.ibno, 1);
  EXPECT_EQ(l.numpp, 1);
  EXPECT_EQ(l.npos1, 8);                       // 7 NBRAN + 1
  EXPECT_EQ(l.npos2, 8 + 42 * 2);              // jpos1 + 42 NBRAN NRHV
  EXPECT_EQ(l.npos3, 8 + 42 * 2 + 42);         // one record for the straight
  EXPECT_EQ(l.nes[0], 0);
  const Tube T;
  const double L = 1000;
  for (int ilc = 1; ilc <= 2; ++ilc) {
    const i32 adr = l.npos1 + 42 * (ilc - 1);
    EXPECT_NEAR(packed(adr, 1, 1) / (L / T.A), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 2, 2) / (L * L * L / (3 * T.I) + T.shear(L)), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 3, 3) / (L * L * L / (3 * T.I) + T.shear(L)), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 2, 6) / (L * L / (2 * T.I)), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 3, 5) / (-L * L / (2 * T.I)), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 4, 4) / (1.3 * L / T.I), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 6, 6) / (L / T.I), 1, 1e-5);
    EXPECT_NEAR(packed(adr, 1, 2), 0, 1e-12);
  }
  // Expansion k mm/m over 1 m, negated: W = (-k, 0, ...).
  const auto w = da1(1);
  EXPECT_NEAR(w[0], -1.0, 1e-6);
  EXPECT_NEAR(w[6], -2.0, 1e-6);
  for (int j : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(w[static_cast<std::size_t>(j)], 0.0);
  // Element load data: wpp of case 2 is the free expansion 2 mm along X.
  EXPECT_NEAR(real8(l.npos3 + 36), 2.0, 1e-6);
}

// The branch flexibility of each load case sums all its pieces: a branch of n straights of 1 m,
// run either way, is the cantilever of n metres about its free end, in every load case (the
// end of A in reverse, of B forward); a sum that lost its last piece or took one case's for
// another's would be the cantilever of n - 1 metres or of the wrong sign.
TEST_F(FlexPhase, BranchFlexibilityIsThatOfAllItsPieces) {
  struct Case {
    int pieces;
    bool reversed;
  };
  for (const Case c : {Case{2, false}, Case{3, false}, Case{3, true}}) {
    const double n = c.pieces;
    binmodel::Model m = c.reversed ? one_branch({0, 0, 0}, {n, 0, 0}, 47, 3) : one_branch({-n, 0, 0}, {0, 0, 0}, 47, 3);
    if (c.reversed) m.branch_order = {-1};
    m.branches[0].pieces.assign(static_cast<std::size_t>(c.pieces), piece(1000, 0, 0));
    run(m);
    const Tube T;
    const double L = 1000 * n, sign = c.reversed ? -1 : 1;
    for (int ilc = 1; ilc <= 3; ++ilc) {
      const i32 adr = lookup(1).npos1 + 42 * (ilc - 1);
      const std::string what = std::to_string(c.pieces) + (c.reversed ? " reversed" : "") + ", case " + std::to_string(ilc);
      EXPECT_NEAR(packed(adr, 1, 1) / (L / T.A), 1, 1e-5) << what;
      EXPECT_NEAR(packed(adr, 2, 2) / (L * L * L / (3 * T.I) + T.shear(L)), 1, 1e-5) << what;
      EXPECT_NEAR(packed(adr, 2, 6) / (sign * L * L / (2 * T.I)), 1, 1e-5) << what;
      EXPECT_NEAR(packed(adr, 3, 5) / (-sign * L * L / (2 * T.I)), 1, 1e-5) << what;
      EXPECT_NEAR(packed(adr, 6, 6) / (L / T.I), 1, 1e-5) << what;
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// Under its own weight the free end, here at the origin to which the vectors are referred,
// moves as the cantilever under a uniform load: w L^4 / (8 E I) + shear, rotation
// w L^3 / (6 E I); the load sum is w L with the moment w L^2 / 2 about the origin.
TEST_F(FlexPhase, StraightBranchUnderItsWeight) {
  binmodel::Model m = one_branch({-2, 0, 0}, {0, 0, 0});
  with_weight(m);
  m.branches[0].pieces = {piece(1000, 0, 0), piece(1000, 0, 0)};   // two elements
  for (auto& c : m.branches[0].cases) c.reli = 0;
  run(m);
  const Tube T;
  const double L = 2000, w = 0.2, E = 200000;
  const double tip = w * std::pow(L, 4) / (8 * E * T.I) + w * T.shear(L) * L / (2 * E);
  const auto W = da1(1);
  EXPECT_NEAR(W[1], tip, 2e-5 * tip);                 // down by tip, negated
  EXPECT_NEAR(W[5], w * L * L * L / (6 * E * T.I), 1e-5 * w * L * L * L / (6 * E * T.I));
  EXPECT_NEAR(F.SWS(2, 1), -w * L, 1e-7 * w * L);
  EXPECT_NEAR(F.SWS(6, 1), w * L * L / 2, 1e-7 * w * L * L);
}

// The weight in each load case with its own factor: every case's free-end movement and load sum
// are the cantilever's of that case, also when the straights' flexibilities and end movements
// are shared between the cases.
TEST_F(FlexPhase, WeightInEveryLoadCaseWithItsFactor) {
  binmodel::Model m = one_branch({-2, 0, 0}, {0, 0, 0}, 47, 3);
  with_weight(m);
  m.branches[0].pieces = {piece(1000, 0, 0), piece(1000, 0, 0)};
  const float factor[3] = {1.0f, 2.5f, 0.5f};
  for (int k = 0; k < 3; ++k) {
    m.branches[0].cases[static_cast<std::size_t>(k)].reli = 0;
    m.branches[0].cases[static_cast<std::size_t>(k)].wefac = factor[k];
  }
  run(m);
  const Tube T;
  const double L = 2000, w = 0.2, E = 200000;
  const double tip = w * std::pow(L, 4) / (8 * E * T.I) + w * T.shear(L) * L / (2 * E);
  const auto W = da1(1);
  for (int k = 0; k < 3; ++k) {
    const double f = factor[k];
    EXPECT_NEAR(W[static_cast<std::size_t>(6 * k + 1)], f * tip, 2e-5 * f * tip) << k + 1;
    EXPECT_NEAR(W[static_cast<std::size_t>(6 * k + 5)], f * w * L * L * L / (6 * E * T.I), 1e-5 * f * w * L * L * L / (6 * E * T.I)) << k + 1;
    EXPECT_NEAR(F.SWS(2, k + 1), -f * w * L, 1e-7 * f * w * L) << k + 1;
  }
}

// The weight along -Y in cases 1 and 2 and along -Z in case 3, of the same factor and modulus:
// each case's free end and load sum are the cantilever's under its own direction, also where
// case 3 takes the pieces' flexibilities and the branch flexibility of the cases before it.
TEST_F(FlexPhase, WeightOfAnotherDirectionInALaterCase) {
  binmodel::Model m = one_branch({-2, 0, 0}, {0, 0, 0}, 47, 3);
  with_weight(m);
  m.h11.items[2].wdir = "-Z";
  m.branches[0].pieces = {piece(1000, 0, 0), piece(1000, 0, 0)};
  for (auto& c : m.branches[0].cases) c.reli = 0;
  run(m);
  const Tube T;
  const double L = 2000, w = 0.2, E = 200000;
  const double tip = w * std::pow(L, 4) / (8 * E * T.I) + w * T.shear(L) * L / (2 * E);
  const double turn = w * L * L * L / (6 * E * T.I);
  const auto W = da1(1);
  for (int k = 0; k < 3; ++k) {
    const bool z = k == 2;
    auto at = [&](int j) { return W[static_cast<std::size_t>(6 * k + j - 1)]; };
    EXPECT_NEAR(at(2), z ? 0.0 : tip, 2e-5 * tip) << k + 1;
    EXPECT_NEAR(at(3), z ? tip : 0.0, 2e-5 * tip) << k + 1;
    EXPECT_NEAR(at(5), z ? -turn : 0.0, 1e-5 * turn) << k + 1;
    EXPECT_NEAR(at(6), z ? 0.0 : turn, 1e-5 * turn) << k + 1;
    EXPECT_NEAR(F.SWS(2, k + 1), z ? 0.0 : -w * L, 1e-7 * w * L) << k + 1;
    EXPECT_NEAR(F.SWS(3, k + 1), z ? -w * L : 0.0, 1e-7 * w * L) << k + 1;
  }
}

// Load cases 1 and 2 of the same weight and pressure, case 2 with an expansion of 2 mm/m, case 3
// with half the weight: the pieces of case 2 add the sums of case 1, and case 3 its own. Two
// straights (and a second branch of two straights after them), and a straight, a bend and a
// straight: the free end of case 2 is that of case 1 moved by the expansion of the chord, that of
// case 3 half that of case 1, the load sums are those of the weight along the centre line; the
// first two straights' free end and branch flexibility in every case are the cantilever's.
TEST_F(FlexPhase, LoadCasesOfTheSameValuesAddTheSameSums) {
  const double w = 0.2, E = 200000, R = 228.6;
  struct Case {
    const char* what;
    bool bend;
  };
  for (const Case c : {Case{"two straights", false}, Case{"straight, bend, straight", true}}) {
    binmodel::Model m = c.bend ? one_branch({0, 0, 0}, {1, 1, 0}, 47, 3) : one_branch({-2, 0, 0}, {0, 0, 0}, 47, 3);
    with_weight(m);
    if (c.bend) {
      m.branches[0].pieces = {piece(1000, 0, 0, 168.3f, 7.11f), piece(0, 1000, 0, 168.3f, 7.11f)};
      m.branches[0].pieces[0].ri = static_cast<float>(R);
    } else {
      m.branches[0].pieces = {piece(1000, 0, 0), piece(1000, 0, 0)};
      m.chain = {{"A", {1}}, {"B", {-1, 2}}, {"C", {-2}}};
      m.branch_order = {1, 2};
      m.branches.push_back(testjob::branch(2, "B", {0, 0, 0}, "C", {2, 0, 0}, 3));
      m.branches[1].pieces = {piece(1000, 0, 0), piece(1000, 0, 0)};
    }
    const float rel[3] = {0.0f, 2.0f, 0.0f}, factor[3] = {1.0f, 1.0f, 0.5f};
    for (auto& b : m.branches)
      for (std::size_t k = 0; k < 3; ++k) {
        b.cases[k].reli = rel[k];
        b.cases[k].presi = 2.0f;
        b.cases[k].wefac = factor[k];
      }
    run(m);
    const std::array<double, 3> chord = c.bend ? std::array<double, 3>{1000, 1000, 0} : std::array<double, 3>{2000, 0, 0};
    const double length = c.bend ? 2000 - 2 * R + kPi / 2 * R : 2000;
    for (i32 p = 1; p <= static_cast<i32>(m.branches.size()); ++p) {
      const auto Wp = da1(p);
      auto at = [&](int ilc, int j) { return Wp[static_cast<std::size_t>(6 * (ilc - 1) + j - 1)]; };
      for (int j = 1; j <= 6; ++j) {
        const double expansion = j <= 3 ? -0.002 * chord[static_cast<std::size_t>(j - 1)] : 0.0;
        const double scale = std::max(std::fabs(at(1, j)) + std::fabs(expansion), 1e-3);
        EXPECT_NEAR(at(2, j), at(1, j) + expansion, 1e-6 * scale) << c.what << ", branch " << p << ", " << j;
        EXPECT_NEAR(at(3, j), 0.5 * at(1, j), 1e-6 * scale) << c.what << ", branch " << p << ", " << j;
      }
    }
    const auto W = da1(1);
    auto at = [&](int ilc, int j) { return W[static_cast<std::size_t>(6 * (ilc - 1) + j - 1)]; };
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(F.SWS(2, k), -factor[k - 1] * w * length, 1e-6 * w * length) << c.what << ", case " << k;
    }
    if (!c.bend) {
      const Tube T;
      const double L = 2000;
      const double tip = w * std::pow(L, 4) / (8 * E * T.I) + w * T.shear(L) * L / (2 * E);
      EXPECT_NEAR(at(1, 2), tip, 2e-5 * tip);
      EXPECT_NEAR(at(2, 2), tip, 2e-5 * tip);
      for (int ilc = 1; ilc <= 3; ++ilc) {
        const i32 adr = lookup(1).npos1 + 42 * (ilc - 1);
        EXPECT_NEAR(packed(adr, 2, 2) / (L * L * L / (3 * T.I) + T.shear(L)), 1, 1e-5) << ilc;
        EXPECT_NEAR(packed(adr, 2, 6) / (L * L / (2 * T.I)), 1, 1e-5) << ilc;
      }
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// A bend whose factors differ between the load cases (pressures 2 and 4 N/mm2) before a straight
// of the same flexibility in both: each case's branch flexibility keeps its own bend. The
// rotation under a moment about Z is that of the straights, 2 (1000 - R) / I, and of the bend,
// k R pi / 2 / I with k = 1.65 / (h Kp) of the case's pressure.
TEST_F(FlexPhase, BranchFlexibilityAfterABendOfEachCase) {
  const double R = 228.6;
  binmodel::Model m = one_branch({0, 0, 0}, {1, 1, 0});
  m.branches[0].pieces = {piece(1000, 0, 0, 168.3f, 7.11f), piece(0, 1000, 0, 168.3f, 7.11f)};
  m.branches[0].pieces[0].ri = static_cast<float>(R);
  run(m);
  const double rp = (168.3 - 7.11) / 2, t = 7.11, h = R * t / (rp * rp);
  const double I = kPi / 64 * (std::pow(168.3, 4) - std::pow(168.3 - 2 * t, 4));
  for (int ilc = 1; ilc <= 2; ++ilc) {
    const double P = 2.0 * ilc;
    const double Kp = 1 + 6 * (P / 200000) * std::pow(rp / t, 7.0 / 3.0) * std::cbrt(R / rp);
    const double k = std::max(1.65 / (h * Kp), 1.0);
    const i32 adr = lookup(1).npos1 + 42 * (ilc - 1);
    EXPECT_NEAR(packed(adr, 6, 6) / ((2 * (1000 - R) + k * R * kPi / 2) / I), 1, 1e-5) << ilc;
  }
}

// Bend between two straights under B31.3 2004: the factors written back into the bend's record
// are those of the last load case (pressure 4 N/mm2), k = 1.65/(h Kp).
TEST_F(FlexPhase, BendFactorsAndRecordsPerLoadCase) {
  binmodel::Model m = one_branch({0, 0, 0}, {1, 1, 0});
  m.branches[0].pieces = {piece(1000, 0, 0, 168.3f, 7.11f), piece(0, 1000, 0, 168.3f, 7.11f)};
  m.branches[0].pieces[0].ri = 228.6f;
  run(m);
  const auto l = lookup(1);
  EXPECT_EQ(l.numpp, 3);
  EXPECT_EQ(l.nes[0], 2);    // the bend, second element, has one record per load case
  EXPECT_EQ(l.npos3 - l.npos2, 42 * (1 + 2 + 1));
  const double rp = (168.3 - 7.11) / 2, h = 228.6 * 7.11 / (rp * rp);
  const double Kp = 1 + 6 * (4.0 / 200000) * std::pow(rp / 7.11, 7.0 / 3.0) * std::cbrt(228.6 / rp);
  const i32 bend = element_adr(2);
  EXPECT_NEAR(real4(bend + 41), 1.65 / (h * Kp), 1e-4);
  EXPECT_NEAR(real4(bend + 40), 1.65 / (h * Kp), 1e-4);
  // Expansion of the whole branch (2 mm/m in case 2): the end moves 2 mm along X and Y.
  const auto W = da1(1);
  EXPECT_NEAR(W[6], -2.0, 1e-5);
  EXPECT_NEAR(W[7], -2.0, 1e-5);
}

// Geometry the formulas cannot take stops the run naming the branch and piece.
TEST_F(FlexPhase, BendWithoutChangeOfDirectionStops) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 3>> pieces;
    std::array<double, 3> end;
    const char* text;
  };
  const Case cases[] = {
      {"bend on the last piece", {{1000, 0, 0}}, {1, 0, 0}, "NO CHANGE OF DIRECTION"},
      {"collinear pieces", {{1000, 0, 0}, {1000, 0, 0}}, {2, 0, 0}, "NO CHANGE OF DIRECTION"},
      {"180 degrees", {{1000, 0, 0}, {-500, 0, 0}}, {0.5, 0, 0}, "180 DEGREES"},
  };
  for (const Case& c : cases) {
    binmodel::Model m = one_branch({0, 0, 0}, c.end);
    for (const auto& p : c.pieces) m.branches[0].pieces.push_back(piece(p[0], p[1], p[2]));
    m.branches[0].pieces[0].ri = 150;
    int status = 0;
    const std::string msg = run_stop(m, status);
    EXPECT_EQ(status, statics::kStatusBadModel) << c.what;
    EXPECT_NE(msg.find("PIECE 1 OF BRANCH 1 (BEND)"), std::string::npos) << c.what << ": " << msg;
    EXPECT_NE(msg.find(c.text), std::string::npos) << c.what << ": " << msg;
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// The cold pull reaches the free-end vector for the elements whose pieces would drop it: an
// ASME III reducer and a single-bend mitre; and a straight keeps it.
TEST_F(FlexPhase, ColdPullIsCarried) {
  struct Case {
    const char* what;
    int code;
    int ki;
    float ri;
  };
  // The mitre: one joint of radius 55 mm on 114.3 x 6.02 pipe is closely spaced enough to be one
  // equivalent bend; its 57 mm first piece leaves 2 mm of straight merged into the mitre.
  const Case cases[] = {{"straight", 47, 1, 0}, {"ASME III reducer", 48, 4, 0}, {"single-bend mitre", 47, 6, 55}};
  for (const Case& c : cases) {
    const float first = c.ki == 6 ? 57.0f : 1000.0f;
    binmodel::Model m = one_branch({0, 0, 0}, {first / 1000.0, 1, 0}, c.code);
    auto& b = m.branches[0];
    b.pieces = {piece(first, 0, 0), piece(0, 1000, 0)};
    b.pieces[0].ki = c.ki;
    b.pieces[0].ri = c.ri;
    if (c.ki == 6) b.pieces[0].sifi[0] = 1;   // one joint
    for (auto& lc : b.cases) {
      lc.reli = 0;
      lc.cpi = {3.0f, -4.0f, 5.0f};
    }
    b.cold_pull.nrcpull = 1;
    run(m);
    // Cold pull CP in wpp with sign -1, the vector negated: W = +CP.
    const auto W = da1(1);
    EXPECT_NEAR(W[0], 3.0, 1e-5) << c.what;
    EXPECT_NEAR(W[1], -4.0, 1e-5) << c.what;
    EXPECT_NEAR(W[2], 5.0, 1e-5) << c.what;
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// A branch run in reverse (negative entry of the branch order) is a cantilever fixed at its
// stored end: free at A (the origin), the force-rotation coupling changes sign, the expansion
// moves A away from B, and the element bits follow the traversal order.
TEST_F(FlexPhase, ReversedBranch) {
  binmodel::Model m = one_branch({0, 0, 0}, {1, 0.102, 0});
  m.branch_order = {-1};
  m.branches[0].pieces = {piece(1000, 0, 0), piece(0, 102, 0)};
  m.branches[0].pieces[0].ri = 100;   // the 2 mm after the bend form no element
  run(m);
  const auto l = lookup(1);
  ASSERT_EQ(l.numpp, 2);
  EXPECT_EQ(l.nes[0], 1);   // the bend, stored second, is the first in traversal order

  binmodel::Model s = one_branch({0, 0, 0}, {1, 0, 0});
  s.branch_order = {-1};
  s.branches[0].pieces = {piece(1000, 0, 0)};
  const std::vector<int> open = S.open_channels;
  for (int ch : open) statics::CLFL(S, ch);
  S = statics::Statics{};
  F = statics::flex::TALS53{};
  run(s);
  const Tube T;
  const double L = 1000;
  const i32 adr = lookup(1).npos1;
  EXPECT_NEAR(packed(adr, 2, 2) / (L * L * L / (3 * T.I) + T.shear(L)), 1, 1e-5);
  EXPECT_NEAR(packed(adr, 2, 6) / (-L * L / (2 * T.I)), 1, 1e-5);
  EXPECT_NEAR(packed(adr, 3, 5) / (L * L / (2 * T.I)), 1, 1e-5);
  const auto W = da1(1);
  EXPECT_NEAR(W[0], 1.0, 1e-6);
  EXPECT_NEAR(W[6], 2.0, 1e-6);
}

// BS 7159: straights get one flexibility per load case; a shear modulus given in a load case
// replaces 1 + nu by E / 2G there only: torsion (E/2G) L / I, and the shear term with it.
TEST_F(FlexPhase, GlassReinforcedPlasticPerLoadCase) {
  binmodel::Model m = one_branch({-1, 0, 0}, {0, 0, 0}, 10);
  m.branches[0].pieces = {piece(1000, 0, 0)};
  m.branches[0].cases[0].shrmi = 50000.0f;   // G = 50000: E / 2G = 2
  run(m);
  const auto l = lookup(1);
  EXPECT_EQ(l.nes[0], 1);
  EXPECT_EQ(l.npos3 - l.npos2, 42 * 2);
  const Tube T;
  const double L = 1000;
  EXPECT_NEAR(real8(l.npos2 + 2 * 15) / (2.0 * L / T.I), 1, 1e-5);        // (4,4) of case 1
  EXPECT_NEAR(real8(l.npos2 + 42 + 2 * 15) / (1.3 * L / T.I), 1, 1e-5);   // (4,4) of case 2
  const double sh2 = T.alpha * 2 * 2.0 * L / T.A;
  // Element records are referred to the origin, here the free end: (2,2) of case 1.
  EXPECT_NEAR(real8(l.npos2 + 2 * 6) / (L * L * L / (3 * T.I) + sh2), 1, 1e-5);
  EXPECT_NEAR(packed(l.npos1, 4, 4) / (2.0 * L / T.I), 1, 1e-5);
  EXPECT_NEAR(packed(l.npos1 + 42, 4, 4) / (1.3 * L / T.I), 1, 1e-5);
}

namespace {

// A tee at B (1, 0, 0) m: runs 219.1 x 8.18 along X, branch pipe 114.3 x 6.02 from B along Y
// to D, Class 1 under ASME III 2004, branch connection marked 25 at its start.
binmodel::Model class1_tee(float branch_len) {
  binmodel::Model m = one_branch({0, 0, 0}, {1, 0, 0}, 48);
  m.h4.nanch = 3;
  m.h4.ntees = 1;
  m.chain = {{"A", {1}}, {"B", {-1, 2, 3}}, {"C", {-2}}, {"D", {-3}}};
  m.branch_order = {1, 2, 3};
  m.branches.clear();
  const int N = 2;
  m.branches.push_back(branch(1, "A", {0, 0, 0}, "B", {1, 0, 0}, N, 1));
  m.branches[0].pieces = {piece(1000, 0, 0, 219.1f, 8.18f)};
  m.branches.push_back(branch(2, "B", {1, 0, 0}, "C", {2, 0, 0}, N, 1));
  m.branches[1].pieces = {piece(1000, 0, 0, 219.1f, 8.18f)};
  m.branches.push_back(branch(3, "B", {1, 0, 0}, "D", {1, branch_len / 1000.0, 0}, N, 1));
  m.branches[2].pieces = {piece(0, branch_len, 0)};
  m.branches[2].pieces[0].ki = 25;
  return m;
}

}  // namespace

// The branch pipe is a rigid piece inside the run (D/2 = 109.55 mm), the connection spring
// (NB-3686.5 factors about the run axis and the normal, d k / I) and the flexible rest. At its
// free end D the flexibility is the cantilever of the rest plus the spring carried over the
// arm to D; the free-end vector holds the whole pipe's expansion.
TEST_F(FlexPhase, Class1BranchPipeAtTee) {
  run(class1_tee(1000));
  const double D = 219.1, T = 8.18, db = 114.3, Tb = 6.02;
  const double root = std::sqrt((T / Tb) * (db / D));
  const double kx = 0.1 * std::pow(D / T, 1.5) * root * (Tb / T), kz = 0.2 * (D / T) * root * (Tb / T);
  const Tube P;
  const double Lf = 1000 - D / 2, cx = db * kx / P.I, cz = db * kz / P.I;
  statics::flex::Mat6 ref = statics::flex::zero6();
  const double bend = Lf * Lf * Lf / (3 * P.I) + P.shear(Lf);
  ref(2, 2) = Lf / P.A;
  ref(1, 1) = bend + cz * Lf * Lf;
  ref(3, 3) = bend + cx * Lf * Lf;
  ref(5, 5) = 1.3 * Lf / P.I;
  ref(4, 4) = Lf / P.I + cx;
  ref(6, 6) = Lf / P.I + cz;
  ref(1, 6) = -Lf * Lf / (2 * P.I) - cz * Lf;
  ref(3, 4) = Lf * Lf / (2 * P.I) + cx * Lf;
  // Loads at the origin instead of at D = (1000, 1000, 0) mm.
  statics::flex::BROSP(ref, 1000, 1000, 0);
  const i32 adr = lookup(3).npos1;
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j)
      EXPECT_NEAR(packed(adr, i, j), ref(i, j), 1e-5 * std::fabs(ref(i, i)) + 1e-9) << i << "," << j;
  const auto W = da1(3);
  EXPECT_NEAR(W[1], -1.0, 1e-6);
  EXPECT_NEAR(W[7], -2.0, 1e-6);
}

// A branch pipe shorter than the run's half diameter is rigid over its whole length: no spring,
// no flexibility, its expansion kept, and its cold pull carried.
TEST_F(FlexPhase, RigidClass1BranchPipeKeepsColdPull) {
  binmodel::Model m = class1_tee(100);
  auto& b = m.branches[2];
  for (auto& c : b.cases) c.cpi = {1.5f, 2.5f, -3.5f};
  b.cold_pull.nrcpull = 1;
  run(m);
  const i32 adr = lookup(3).npos1;
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j) EXPECT_EQ(packed(adr, i, j), 0.0);
  const auto W = da1(3);
  // Cold pull +CP; expansion k * 0.1 mm along Y, negated.
  EXPECT_NEAR(W[0], 1.5, 1e-6);
  EXPECT_NEAR(W[1], 2.5 - 0.1, 1e-6);
  EXPECT_NEAR(W[2], -3.5, 1e-6);
  EXPECT_NEAR(W[7], 2.5 - 0.2, 1e-6);
}

// A special whose matrix refers to its end point, at the end of a forward branch that ends at
// the origin: its flexibility about the origin is E times the stored true flexibility.
TEST_F(FlexPhase, SpecialElementAtItsEndPoint) {
  binmodel::Model m = one_branch({-0.5, 0, 0}, {0, 0, 0});
  m.specials = binmodel::SpecialGroup{};
  m.specials->units.lunit = "MM";
  m.specials->units.funit = "N";
  m.specials->records.resize(1);
  m.specials->records[0].iswich = 1;
  m.specials->records[0].flex = {2000.0, 0, 0, 0, 0, 30.0, 4000.0, 0, 0, 0, 0, 5000.0, 0, 0, 0, 6.0, 0, 0, 7.0, 0, 8.0};
  m.branches[0].pieces = {piece(500, 0, 0)};
  m.branches[0].pieces[0].ki = 2;
  run(m);
  std::vector<double> sv3(36);
  VIRTUAL_ARRAYS::GETVA(13, sv3.data(), 72, statics::kVaSv3);
  const double E = 1 / static_cast<double>(1.0f / 200000.0f);   // the modulus as the model file holds it
  const i32 e = lookup(1).npos2;
  for (int i = 1; i <= 6; ++i)
    for (int j = i; j <= 6; ++j) {
      const double ref = E * sv3[static_cast<std::size_t>((j - 1) * 6 + (i - 1))];
      EXPECT_NEAR(packed(e, i, j), ref, 1e-9 * std::fabs(E * sv3[0]) + 1e-12) << i << "," << j;
    }
  EXPECT_GT(packed(e, 1, 1), 0.0);
}

// With the print switch the listing shows the branch flexibility and the branch deflection.
TEST_F(FlexPhase, ListingWithPrintSwitch) {
  binmodel::Model m = one_branch({-1, 0, 0}, {0, 0, 0});
  m.h4.imin = 1;
  m.branches[0].pieces = {piece(1000, 0, 0)};
  run(m);
  const std::string text = listing();
  EXPECT_NE(text.find(" BRANCH FLEXIBILITY FOR BRANCH     1"), std::string::npos);
  EXPECT_NE(text.find(" DEFLECTION OF BRANCH"), std::string::npos);
  EXPECT_NE(text.find("    2   -0.200000E+01    0.000000E+00"), std::string::npos);
}

// Uniform expansion moves the free end by REL times the chord whatever the pieces: bends, one
// equivalent mitre bend, mitre chains of one and three joints (with 2 mm of straight merged in).
TEST_F(FlexPhase, ExpansionOfBendsAndMitresIsTheChord) {
  struct Case {
    const char* what;
    int ki;
    float ri, joints;
  };
  const Case cases[] = {{"bend", 1, 300, 0}, {"equivalent mitre bend", 6, 55, 1}, {"mitre chain of 1", 6, 300, 1},
                        {"mitre chain of 3", 6, 600, 3}, {"equivalent bend of 3 joints", 7, 130, 3}};
  for (const Case& c : cases) {
    // The first piece ends 2 mm before the bend's tangent point.
    const float first = c.ri + 2;
    const std::array<double, 3> end = {first / 1000.0, 0.8, 0.0};
    binmodel::Model m = one_branch({0, 0, 0}, end);
    auto& b = m.branches[0];
    b.pieces = {piece(first, 0, 0), piece(0, 800, 0)};
    b.pieces[0].ki = c.ki;
    b.pieces[0].ri = c.ri;
    b.pieces[0].sifi[0] = c.joints;
    run(m);
    EXPECT_EQ(lookup(1).numpp, 2) << c.what;
    const auto W = da1(1);
    for (int ilc = 1; ilc <= 2; ++ilc) {
      const double rel = 0.001 * ilc;
      EXPECT_NEAR(W[static_cast<std::size_t>(6 * (ilc - 1))], -rel * first, 1e-6) << c.what;
      EXPECT_NEAR(W[static_cast<std::size_t>(6 * (ilc - 1) + 1)], -rel * 800, 1e-6) << c.what;
      EXPECT_NEAR(W[static_cast<std::size_t>(6 * (ilc - 1) + 5)], 0.0, 1e-12) << c.what;
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// A reducer between 219.1 x 8.18 and 114.3 x 6.02 pipes: under ASME III its halves take the
// sections of the pipes they adjoin, axially L/2 / A1 + L/2 / A2; under B31.3 it is one straight
// of its own section.
TEST_F(FlexPhase, ReducerHalves) {
  for (int code : {48, 47}) {
    binmodel::Model m = one_branch({0, 0, 0}, {1.5, 0, 0}, code);
    auto& b = m.branches[0];
    b.pieces = {piece(500, 0, 0, 219.1f, 8.18f), piece(400, 0, 0, 168.3f, 7.11f), piece(600, 0, 0)};
    b.pieces[1].ki = 4;
    run(m);
    auto area = [](double od, double t) { return kPi / 4 * (od * od - (od - 2 * t) * (od - 2 * t)); };
    const double ref = code == 48 ? 200 / area(219.1, 8.18) + 200 / area(114.3, 6.02) : 400 / area(168.3, 7.11);
    // The element records of the three elements follow each other: the reducer is the second.
    const i32 e2 = lookup(1).npos2 + 42;
    EXPECT_NEAR(packed(e2, 1, 1) / ref, 1.0, 1e-5) << code;
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// ASME III reducers take the sections of the pieces before and after them in the order the
// branch is walked: two branches forward (the second starts with a reducer, whose first half
// keeps its own section), and one branch of five pieces walked in reverse. A neighbour taken from
// another piece's head, or from the branch before, gives another axial flexibility.
TEST_F(FlexPhase, ReducersTakeTheirNeighboursEitherWay) {
  auto area = [](double od, double t) { return kPi / 4 * (od * od - (od - 2 * t) * (od - 2 * t)); };
  const double big = area(219.1, 8.18), own = area(168.3, 7.11), mid = area(114.3, 6.02), small = area(88.9, 5.49);
  auto reducer = [](float len) {
    binmodel::PieceRecord r = piece(len, 0, 0, 168.3f, 7.11f);
    r.ki = 4;
    return r;
  };
  struct Expected {
    int branch, element;   // branch position, element in the order walked
    double axial;
  };
  struct Case {
    const char* what;
    bool reversed;
    std::vector<Expected> reducers;
  };
  const Case cases[] = {
      {"two branches forward", false, {{1, 2, 200 / big + 200 / mid}, {2, 1, 200 / own + 200 / small}}},
      {"one branch in reverse", true, {{1, 2, 200 / small + 200 / mid}, {1, 4, 200 / mid + 200 / big}}},
  };
  for (const Case& c : cases) {
    binmodel::Model m = one_branch({0, 0, 0}, {c.reversed ? 1.9 : 1.2, 0, 0}, 48);
    auto& b = m.branches[0];
    b.pieces = {piece(300, 0, 0, 219.1f, 8.18f), reducer(400), piece(500, 0, 0)};
    if (c.reversed) {
      b.pieces.push_back(reducer(400));
      b.pieces.push_back(piece(300, 0, 0, 88.9f, 5.49f));
      m.branch_order = {-1};
    } else {
      m.chain = {{"A", {1}}, {"B", {-1, 2}}, {"C", {-2}}};
      m.branch_order = {1, 2};
      m.branches.push_back(testjob::branch(2, "B", {1.2, 0, 0}, "C", {1.9, 0, 0}, 2));
      m.branches[1].pieces = {reducer(400), piece(300, 0, 0, 88.9f, 5.49f)};
    }
    run(m);
    for (const Expected& r : c.reducers) {
      const i32 adr = lookup(r.branch).npos2 + 42 * (r.element - 1);
      EXPECT_NEAR(packed(adr, 1, 1) / r.axial, 1.0, 1e-5) << c.what << ", branch " << r.branch << ", element " << r.element;
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// BS 7159: a design strain far from allowable stress over E is warned about once per run.
// Also when both load cases have the same pressure, so that the bends' factors are those of the
// same inputs.
TEST_F(FlexPhase, DesignStrainWarningOnce) {
  for (const bool same_pressure : {false, true}) {
    binmodel::Model m = one_branch({0, 0, 0}, {1, 1, 1}, 10);
    auto& b = m.branches[0];
    b.pieces = {piece(1000, 0, 0), piece(0, 1000, 0), piece(0, 0, 1000)};
    b.pieces[0].ri = 200;
    b.pieces[1].ri = 200;
    for (auto& c : b.cases) {
      c.dessti = 0.01f;   // S/E = 137.9 / 200000 = 0.00069
      if (same_pressure) c.presi = 2.0f;
    }
    run(m);
    EXPECT_EQ(S.I.IWW_COUNT, 1) << same_pressure;
    const std::string text = listing();
    const std::string warn = std::string(11, ' ') + "*** WARNING *** USER INPUT DESIGN STRAIN IS NOT WITHIN 20% OF "
                             "ALLOWABLE STRESS/YOUNG'S MODULUS";
    const auto at = text.find(warn);
    ASSERT_NE(at, std::string::npos) << same_pressure;
    EXPECT_EQ(text.find(warn, at + 1), std::string::npos) << same_pressure;
    std::filesystem::remove(job_ + ".TL2");
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}

// The records read back through the solver's own readers (IAD2, RDFLX, RETREV2) from the
// lookup words of each branch: two branches, straight-bend-straight and a straight.
TEST_F(FlexPhase, RecordsReadBackThroughTheLookup) {
  binmodel::Model m = one_branch({0, 0, 0}, {1, 1, 0});
  m.chain = {{"A", {1}}, {"B", {-1, 2}}, {"C", {-2}}};
  m.branch_order = {1, 2};
  m.h4.nanch = 2;
  m.branches[0].pieces = {piece(1000, 0, 0), piece(0, 1000, 0)};
  m.branches[0].pieces[0].ri = 200;
  m.branches.push_back(branch(2, "B", {1, 1, 0}, "C", {1, 1, 1}, 2));
  m.branches[1].pieces = {piece(0, 0, 1000)};
  run(m);
  const i32 N = 2;
  const auto l1 = lookup(1), l2 = lookup(2);
  EXPECT_EQ(l2.npos1, l1.npos1 + 42 * N);
  EXPECT_EQ(l2.npos2, l1.npos2 + 42 * (1 + N + 1));
  EXPECT_EQ(l2.npos3, l1.npos3 + 36 * N * 3);
  EXPECT_EQ(S.D.ADRES2.jpos3, S.D.ADRES2.jpos2 + 42 * (1 * N + 4 - 1));   // one bend of four elements
  // The bend's record of case 2 and its load data: expansion 2 mm/m along its chord.
  S.D.ADRES2.npos2 = l1.npos2;
  S.D.ADRES2.npos3 = l1.npos3;
  const std::vector<i32> nes = {l1.nes[0], l1.nes[1]};
  const i32 adr = statics::IAD2(S, nes, 2, 3, 2);
  EXPECT_EQ(adr, l1.npos2 + 42 + 42);
  rt::Array<double, 2> d(6, 6);
  statics::RDFLX(adr, d);
  EXPECT_GT(d(6, 6), 0.0);
  EXPECT_EQ(d(2, 6), d(6, 2));
  statics::RETREV2(S, 2, 2);
  EXPECT_NEAR(S.D.DBL.wpp[0], 0.002 * 200, 1e-6);
  EXPECT_NEAR(S.D.DBL.wpp[1], 0.002 * 200, 1e-6);
  // The second branch's straight along Z at x = y = 1000 mm, about the origin: a force along Z
  // there stretches it and bends it uniformly with the arm of 1000 mm in X and in Y.
  statics::RDFLX(l2.npos2, d);
  const Tube T;
  EXPECT_NEAR(d(3, 3) / (1000 / T.A + 1000 / T.I * (1000.0 * 1000 + 1000.0 * 1000)), 1.0, 1e-5);
}

// Three pieces of 1 m along X under their weight w, fixed at (-3, 0, 0) m and free at the origin:
// two straights of one section about a middle piece that is a third such straight, a weightless
// rigid piece, or a reducer under B31.3 (one straight of its own section I_r and weight w_r). The
// free end turns by the integral of M / E I over the flexible pieces, s from the free end:
//   straights  w (3L)^3 / 6 E I
//   rigid      (1/6 + 2 + 1/6) w L^3 / E I
//   reducer    ((1/6 + 2 + 1/6) w + w_r) L^3 / E I + (w + w_r / 6) L^3 / E I_r
// and, with the rigid piece, moves down by the integral of M s / E I and the shear's:
// 17/3 w L^4 / E I + 2 w L^2 times the shear flexibility of a unit length. The last straight has
// the axis, length and section of the first: its end movements are its own, not the middle's.
TEST_F(FlexPhase, EqualStraightsAboutAnotherPiece) {
  enum Middle { kStraight, kRigid, kReducer };
  for (const Middle mid : {kStraight, kRigid, kReducer}) {
    binmodel::Model m = one_branch({-3, 0, 0}, {0, 0, 0});
    with_weight(m);
    binmodel::PieceRecord middle = piece(1000, 0, 0);
    if (mid == kRigid) {
      middle.ki = 3;
      middle.swp = {0.0f, 0.0f};
    }
    if (mid == kReducer) {
      middle = piece(1000, 0, 0, 168.3f, 7.11f);
      middle.swp = {0.5f, 0.0f};
      middle.ki = 4;
    }
    m.branches[0].pieces = {piece(1000, 0, 0), middle, piece(1000, 0, 0)};
    for (auto& c : m.branches[0].cases) c.reli = 0;
    run(m);
    const Tube T;
    const double L = 1000, w = 0.2, wr = 0.5, E = 200000;
    const double Ir = kPi / 64 * (std::pow(168.3, 4) - std::pow(168.3 - 2 * 7.11, 4));
    const double turn = mid == kStraight ? 4.5 * w * L * L * L / (E * T.I)
                        : mid == kRigid  ? (1.0 / 6 + 2 + 1.0 / 6) * w * L * L * L / (E * T.I)
                                         : ((1.0 / 6 + 2 + 1.0 / 6) * w + wr) * L * L * L / (E * T.I) +
                                               (w + wr / 6) * L * L * L / (E * Ir);
    const double middle_weight = mid == kRigid ? 0.0 : mid == kReducer ? wr * L : w * L;
    const auto W = da1(1);
    for (int k = 0; k < 2; ++k) {
      const std::string what = std::to_string(mid) + ", case " + std::to_string(k + 1);
      EXPECT_NEAR(W[static_cast<std::size_t>(6 * k + 5)], turn, 1e-5 * turn) << what;
      EXPECT_NEAR(F.SWS(2, k + 1), -(2 * w * L + middle_weight), 1e-7 * w * L) << what;
      if (mid == kRigid) {
        const double tip = 17.0 / 3 * w * std::pow(L, 4) / (E * T.I) + 2 * w * L * L * T.shear(1) / E;
        EXPECT_NEAR(W[static_cast<std::size_t>(6 * k + 1)], tip, 2e-5 * tip) << what;
      }
    }
    const std::vector<int> open = S.open_channels;
    for (int ch : open) statics::CLFL(S, ch);
    S = statics::Statics{};
    F = statics::flex::TALS53{};
  }
}
