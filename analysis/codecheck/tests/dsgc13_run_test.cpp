// DSGC13 run on test-built results files: section words against hand calculations, the
// placement of the section on first and second runs, and the fault cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "job_run.hpp"
#include "listing_columns.hpp"
#include "../../statics/tests/sv1dump.hpp"
#include "codecheck/dynfile.hpp"
#include "codecheck/section.hpp"
#include "sv1_fixture.hpp"

namespace {

using fixture::i32;

const std::string kProgram = std::string(TALV_BIN_DIR) + "/DSGC13";

constexpr double kD = 114.3, kT = 6.02;

struct JobRun : codecheck_test::JobRun {
  explicit JobRun(const std::string& tag) : codecheck_test::JobRun(kProgram, "dsgc13_" + tag) {}
};

// One branch, one straight piece of 114.3 x 6.02 along X, three load cases: 1 sustained,
// 2 and 3 thermal. End 1 carries the end loads of each case.
fixture::Job cantilever_job(i32 code) {
  fixture::Job j;
  j.code = code;
  j.cases = {{137.9f}, {206.85f}, {206.85f}};
  fixture::Branch b;
  b.pieces.push_back(fixture::straight(1, 1, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 3));
  j.branches.push_back(b);
  return j;
}

float& end1_moment(fixture::Job& j, int c, int axis) {
  return j.branches[0].pieces[0].forces[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(3 + axis)];
}

// One combination of the sustained case 1 and the dynamic occasional case 7 from a dynamics file.
void with_dynamic_occasional(fixture::Job& j) {
  j.combs = {fixture::comb(1, 0, 0, 7)};
  j.isdy = 2;
  j.ndcomb = 1;
}

// A dynamics file of case 7 with branches 1, 2, ... of the given piece counts, every piece with
// the same points.
codecheck::DynFile dynamics_of(const std::vector<std::size_t>& pieces, const std::vector<std::vector<float>>& points) {
  codecheck::DynFile d;
  d.icue = 2;
  d.cases = {7};
  codecheck::DynPiece p;
  p.points = points;
  for (std::size_t b = 0; b < pieces.size(); ++b)
    d.branches.push_back({static_cast<i32>(b + 1), std::vector<codecheck::DynPiece>(pieces[b], p)});
  return d;
}

struct Section {
  testsv1::Sv1Dump d;
  i32 start = 0;
  codecheck::SectionLayout s;
  Section(const std::string& path, i32 code, i32 n, bool range, i32 branches) : d(path) {
    const sv1::MainT m = d.main_t();
    const sv1::Layout L = sv1::compute_layout(d.i(1), m.counts());
    start = d.i(L.code_pair(code) + 1);
    s = codecheck::section_layout(n, range, branches, start);
  }
  i32 branch_block(int b) const { return d.i(s.iadr3[0] + b - 1); }
  i32 piece(int b, int p) const { return branch_block(b) + s.leng3[2] + s.lngst * (p - 1); }
  float stress(int b, int p, int k, int end, int j, int word) const {
    return d.r(piece(b, p) + s.stress_slot(k, end, j) + word);
  }
};

enum { SA = 0, SP = 1, SB = 2, ST = 3, SE = 4, SC = 5, SCN = 6, RATIO = 7 };

TEST(Dsgc13Run, StressesRangesAndPlacementAgainstHandValues) {
  // B31.3 2010 (no hot-stress limit): SL = 60, Sh = 137.9, astrs of the thermal cases
  // f (1.25 Sc + 0.25 Sh) = 206.85 with Sc = Sh = 137.9, so SA = 1.25 (Sc + Sh) - SL = 284.75.
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = cantilever_job(54);
  end1_moment(j, 1, 2) = static_cast<float>(60.0 * Z);   // sustained bending moment, Sb = 60
  end1_moment(j, 2, 1) = 5.0e6f;                          // thermal 1: 5 kN m
  end1_moment(j, 3, 1) = -3.0e6f;                         // thermal 2: -3 kN m
  j.combs = {fixture::comb(1, 2), fixture::comb(1, 3)};
  JobRun r("hand");
  const fixture::Built built = fixture::build(j);
  fixture::write_words(r.sv1(), built.words);

  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 54, 2, true, 1);
  ASSERT_EQ(s.start, built.free_after);
  const long long total = 1 + (42 * 2 + 33) + (36 * 2 + 30) + (160 * 2 + 8 + 60);
  EXPECT_EQ(s.d.i(built.layout.free_word()), built.free_after + total);
  EXPECT_EQ(s.d.i(s.piece(1, 1)), 1);       // ipp
  EXPECT_EQ(s.d.i(s.piece(1, 1) + 1), 1);   // ippty

  // Sustained: Sb = M / Z = 60, no pressure, no torsion; ratio 60 / 137.9.
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SB), 60.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SC), 60.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, RATIO), 60.0 / 137.9, 1e-5);
  // Expansion of combination 1: 5e6 / Z against 206.85 + (137.9 - 60) = 284.75.
  const double se1 = 5.0e6 / Z;
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 3, SC), se1, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 3, SCN), se1, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 3, RATIO), se1 / 284.75, 1e-5);
  // Combination 2, thermal 2: 3e6 / Z.
  EXPECT_NEAR(s.stress(1, 1, 2, 1, 3, SC), 3.0e6 / Z, 1e-3);
  // End 2 carries no loads.
  EXPECT_EQ(s.stress(1, 1, 1, 2, 1, SC), 0.0f);
  // Moments stored as magnitudes: in-plane of the sustained record, out-of-plane of the thermal.
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.moment_slot(1, 1, 1) + 2), 60.0 * Z, 1.0);
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.moment_slot(1, 1, 3) + 1), 5.0e6, 1.0);

  // Range: thermal 2 to thermal 3, 8e6 / Z against min(206.85 + 77.9, 206.85 + 77.9).
  const i32 rg = s.piece(1, 1) + s.s.range_slot(1);
  EXPECT_NEAR(s.d.r(rg + 0), 8.0e6 / Z, 1e-3);
  EXPECT_NEAR(s.d.r(rg + 1), 8.0e6 / Z / 284.75, 1e-5);
  EXPECT_EQ(s.d.i(rg + 5), 2);
  EXPECT_EQ(s.d.i(rg + 6), 3);
  EXPECT_EQ(s.d.i(rg + 7), 1);
  EXPECT_EQ(s.d.i(rg + 8), 2);

  // Branch and system maxima: category 1 sustained, 3 thermal (combination 1 at point 0, start).
  const i32 bb = s.branch_block(1);
  EXPECT_NEAR(s.d.r(bb + s.s.branchmax_slot(1, 1) + 1), 60.0 / 137.9, 1e-5);
  EXPECT_EQ(s.d.i(bb + s.s.branchmax_slot(1, 1) + 3), 0);
  EXPECT_EQ(s.d.i(bb + s.s.branchmax_slot(1, 1) + 4), 1);
  EXPECT_NEAR(s.d.r(s.s.iadr3[1] + s.s.sysmax_slot(3, 1) + 1), se1 / 284.75, 1e-5);
  EXPECT_EQ(s.d.i(s.s.iadr3[1] + s.s.sysmax_slot(3, 1) + 3), 1);   // branch
  EXPECT_NEAR(s.d.r(s.s.iadr3[1] + 42 * 2 + 1), 8.0e6 / Z / 284.75, 1e-5);

  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("M O M E N T S"), std::string::npos);
  EXPECT_NE(tl3.find("SUSTAINED"), std::string::npos);
  EXPECT_NE(tl3.find("STRESS RANGE"), std::string::npos);
  EXPECT_NE(tl3.find("M A X I M U M"), std::string::npos);

  // A second run writes over its own section; the file and the free address stay as they were.
  const auto size1 = std::filesystem::file_size(r.sv1());
  const testrun::Result res2 = r.go();
  ASSERT_EQ(res2.status, 0) << res2.out;
  Section s2(r.sv1(), 54, 2, true, 1);
  EXPECT_EQ(s2.start, s.start);
  EXPECT_EQ(s2.d.i(built.layout.free_word()), built.free_after + total);
  EXPECT_EQ(std::filesystem::file_size(r.sv1()), size1);
  EXPECT_NEAR(s2.stress(1, 1, 1, 1, 3, RATIO), se1 / 284.75, 1e-5);
}

TEST(Dsgc13Run, CantileverSustainedStressWithPressure) {
  // 1 m cantilever, 1000 N at the tip: M = 1000 N m at the anchor; p = 2 N/mm2.
  // SL = p d^2 / (D^2 - d^2) + M / Z; B31.3 2018, one combination without a thermal case.
  const double Z = fixture::section_modulus(kD, kT);
  const double d = kD - 2 * kT;
  const double sp = 2.0 * d * d / (kD * kD - d * d);
  fixture::Job j = cantilever_job(66);
  j.cases[0].p = 2.0f;
  j.branches[0].pieces[0].forces[0] = {0, 1000, 0, 0, 0, 1.0e6f, 0, -1000, 0, 0, 0, 0};
  j.combs = {fixture::comb(1, 0)};
  JobRun r("cantilever");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 1, false, 1);
  EXPECT_EQ(s.s.lngst, 168);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SP), sp, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SB), 1.0e6 / Z, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SC), sp + 1.0e6 / Z, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, RATIO), (sp + 1.0e6 / Z) / 137.9, 1e-5);
  // The tip: pressure only.
  EXPECT_NEAR(s.stress(1, 1, 1, 2, 1, SC), sp, 1e-3);
}

TEST(Dsgc13Run, DynamicOccasionalCaseFromTheDynamicsFile) {
  // Sustained Sb = 60 and a dynamic occasional moment of 30 Z N mm (given in N m in the file)
  // at the piece's first point: occasional 30, sustained plus occasional 60 + 30 = 90 against
  // kst (1.33) times the allowable of load case 1 (no static occasional case).
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = cantilever_job(66);
  end1_moment(j, 1, 2) = static_cast<float>(60.0 * Z);
  j.combs = {fixture::comb(1, 0, 0, 7)};
  j.isdy = 2;
  j.ndcomb = 1;
  JobRun r("dynamic");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  codecheck::DynFile dyn;
  dyn.icue = 2;
  dyn.cases = {7};
  codecheck::DynPiece p;
  p.type = 1;
  p.points = {{0, 0, 0, 0, 0, static_cast<float>(30.0 * Z / 1000.0)}, {0, 0, 0, 0, 0, 0}};
  dyn.branches = {{1, {p}}};
  codecheck::write_dyn_file(r.job + ".DYN", dyn);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 1, false, 1);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 2, SB), 30.0, 1e-2);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 4, SC), 90.0, 1e-2);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 4, RATIO), 90.0 / (1.33 * 137.9), 1e-5);
  // End 2 takes the last point: no dynamic load there.
  EXPECT_NEAR(s.stress(1, 1, 1, 2, 2, SC), 0.0, 1e-4);
  // The work file is a scratch file and is gone after the run.
  for (const auto& e : std::filesystem::directory_iterator(r.dir.str()))
    EXPECT_EQ(e.path().extension().string() == ".TMP", false) << e.path();
}

struct BendCase {
  double angle_deg;     // bend angle
  double governing_deg; // last station evaluated
};

class Dsgc13Bend : public ::testing::TestWithParam<BendCase> {};

TEST_P(Dsgc13Bend, GovernedAtItsLastStation) {
  // A bend of radius R = 152.4 with a force Fz normal to its plane at end 1. At the
  // station alpha from end 1: out-of-plane moment Fz R sin(alpha), torsion Fz R (1 - cos alpha);
  // sustained stress (Fz R / Z) sqrt(io^2 sin^2 alpha + (1 - cos alpha)^2), largest at the last
  // station. h = t R / r^2, io = 0.75 / h^(2/3).
  const double Z = fixture::section_modulus(kD, kT);
  const double R = 152.4, rm = (kD - kT) / 2, h = kT * R / (rm * rm), io = 0.75 / std::pow(h, 2.0 / 3.0);
  const double bend = GetParam().angle_deg * M_PI / 180.0, phi = GetParam().governing_deg * M_PI / 180.0;
  const double Fz = 1000.0;
  fixture::Job j = cantilever_job(66);
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.at = {static_cast<float>(std::cos(bend)), static_cast<float>(std::sin(bend)), 0};
  p.head.bendr = static_cast<float>(R);
  p.forces[0] = {0, 0, static_cast<float>(Fz), 0, 0, 0, 0, 0, 0, 0, 0, 0};
  j.combs = {fixture::comb(1, 0)};
  JobRun r("bend" + std::to_string(static_cast<int>(GetParam().angle_deg * 10)));
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 1, false, 1);
  const double expect = Fz * R / Z * std::sqrt(io * io * std::sin(phi) * std::sin(phi) + std::pow(1 - std::cos(phi), 2));
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SC), expect, 2e-3 * expect);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SB), Fz * R * std::sin(phi) * io / Z, 2e-3 * expect);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, ST), Fz * R * (1 - std::cos(phi)) / (2 * Z), 2e-3 * expect);
  // The station angle in the end-2 slots.
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.stress_slot(1, 2, 1)), phi, 1e-4);
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.moment_slot(1, 2, 1)), phi, 1e-4);
}

// 47 degrees: stations 0, 5, ..., 45, then 47 (clipped). 45.3 degrees: within half a degree of
// 45, the walk ends at 45 without evaluating the bend's end.
INSTANTIATE_TEST_SUITE_P(Angles, Dsgc13Bend, ::testing::Values(BendCase{47.0, 47.0}, BendCase{45.3, 45.0}),
                         [](const auto& info) { return "deg" + std::to_string(static_cast<int>(info.param.angle_deg * 10)); });

// A reducing tee: run A-T-C of 219.1 x 8.18 along X, branch leg T-D of 114.3 x 6.02 along Y.
// In-plane moments of 1e6 at T on the run and on the leg.
fixture::Job tee_job(const char* branch_start) {
  fixture::Job j = fixture::tee_job(66, branch_start);
  j.branches[0].pieces[0].forces[0] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0e6f};
  j.branches[2].pieces[0].forces[0] = {0, 0, 0, 0, 0, 1.0e6f, 0, 0, 0, 0, 0, 0};
  return j;
}

TEST(Dsgc13Run, TeeLegsTakeTheirFactorsAndTheBranchLegItsEffectiveModulus) {
  // Branch leg, welding tee: h = 3.1 T / r2 (T = 8.18, r2 = 105.46), io = 0.9 / h^(2/3),
  // ii = 0.75 io + 0.25. Reducing connection: Z = pi rb^2 min(T, ii tb), rb = (114.3 - 6.02) / 2.
  // Run leg at the tee: a plain end becomes an unreinforced fabricated tee, h = T / r2.
  const double T = 8.18, r2 = (219.1 - 8.18) / 2;
  const double h1 = 3.1 * T / r2, io1 = 0.9 / std::pow(h1, 2.0 / 3.0), ii1 = 0.75 * io1 + 0.25;
  const double rb = (114.3 - 6.02) / 2, Zeff = M_PI * rb * rb * std::min(T, ii1 * 6.02);
  const double h3 = T / r2, io3 = 0.9 / std::pow(h3, 2.0 / 3.0), ii3 = 0.75 * io3 + 0.25;
  const double Zrun = fixture::section_modulus(219.1, 8.18);
  JobRun r("tee");
  fixture::write_words(r.sv1(), fixture::build(tee_job("T")).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 1, false, 3);
  EXPECT_NEAR(s.stress(3, 1, 1, 1, 1, SB), ii1 * 1.0e6 / Zeff, 1e-2);
  EXPECT_NEAR(s.stress(1, 1, 1, 2, 1, SB), ii3 * 1.0e6 / Zrun, 1e-2);
  // Position codes: TEE1 on the branch leg, TEE3 on the run leg's end at T.
  EXPECT_EQ(s.d.i(s.piece(3, 1) + s.s.sif_slot(1)), 6);
  EXPECT_EQ(s.d.i(s.piece(1, 1) + s.s.sif_slot(2)), 8);
}

// The reducing tee of the factor table: run A-T-C of 168.3 x 7.11 along X, branch leg T-D of
// 114.3 x 3.5 along Y with a welding tee marker; the run legs carry no tee marker. Two load
// cases (1 sustained, 2 thermal) and the combinations given.
fixture::Job reducing_tee_job(std::vector<B31_TYPES::COMBINATION_T> combs) {
  fixture::Job j = fixture::tee_job(66);
  j.cases = {{137.9f}, {206.85f}};
  for (fixture::Branch& b : j.branches) {
    const bool leg = b.number == 3;
    b.pieces[0] = fixture::straight(b.number, 1, leg ? std::array<float, 3>{0, 1, 0} : std::array<float, 3>{1, 0, 0},
                                    leg ? 114.3f : 168.3f, leg ? 3.5f : 7.11f, 2);
    if (leg) b.pieces[0].head.kin = 19;
  }
  sv1::TeeRecord& t = j.tees[0];
  t.od_m = 168.3f;
  t.thik_m = 7.11f;
  t.od_b = 114.3f;
  t.thik_b = 3.5f;
  j.combs = std::move(combs);
  return j;
}

// The factor table of B31.3 column by column, with the moduli the stresses take.
//   Branch leg, welding tee: h = 3.1 T / r2 = 3.1 x 7.11 / 80.595 = 0.27348 (r2 = (168.3 -
//   7.11) / 2), io = 0.9 / h^(2/3) = 2.136, ii = 0.75 io + 0.25 = 1.852. The reducing connection's
//   modulus is Z = pi rb^2 min(T, ii tb) with rb = (114.3 - 3.5) / 2 = 55.4: min(7.11, 6.482),
//   Z = 62 500 mm3 (with io it would be min(7.11, 7.476): 68 555, which the stress never takes).
//   Run legs without a marker: an unreinforced fabricated tee, h = T / r2 = 0.088219,
//   io = 4.5415, ii = 3.656, named by the listing's warning.
TEST(Dsgc13Run, FactorTableColumnsAndTheModulusTheStressTakes) {
  const double T = 7.11, r2 = (168.3 - 7.11) / 2, rb = (114.3 - 3.5) / 2;
  const double h1 = 3.1 * T / r2, io1 = 0.9 / std::pow(h1, 2.0 / 3.0), ii1 = 0.75 * io1 + 0.25;
  ASSERT_NEAR(io1, 2.136, 5e-4);
  ASSERT_NEAR(ii1, 1.852, 5e-4);
  const double Zeff = M_PI * rb * rb * std::min(T, ii1 * 3.5);
  ASSERT_NEAR(Zeff, 62500, 5);
  ASSERT_NEAR(M_PI * rb * rb * std::min(T, io1 * 3.5), 68555, 5);
  const double h3 = T / r2, io3 = 0.9 / std::pow(h3, 2.0 / 3.0), ii3 = 0.75 * io3 + 0.25;
  ASSERT_NEAR(io3, 4.5415, 5e-4);
  auto f3 = [](double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.3f", v);
    return std::string(b);
  };
  // One combination set with one multiplier, and one whose multipliers differ (0.75 and 1).
  for (const bool varying : {false, true}) {
    SCOPED_TRACE(varying ? "multipliers differ" : "one multiplier");
    std::vector<B31_TYPES::COMBINATION_T> combs = {fixture::comb(1, 2)};
    if (varying) {
      combs.push_back(fixture::comb(1, 2));
      combs[0].sifmul = 0.75f;
    }
    JobRun r(varying ? "sifvary" : "sifcols");
    fixture::write_words(r.sv1(), fixture::build(reducing_tee_job(combs)).words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    const std::string tl3 = r.listing();
    // The branch leg's block: the last combination's sustained line and its thermal line.
    const int last = static_cast<int>(combs.size());
    const std::vector<std::string> ls = listing_columns::lines(tl3);
    const int names = listing_columns::find_line(ls, {"STRESS TYPE", "SUST/OCC"});
    ASSERT_GT(names, 0) << tl3;
    const int leg = listing_columns::find_line(ls, {"    3   0 STRAIGHT TEE1"}, names);
    ASSERT_GT(leg, 0) << tl3;
    // The block's last sustained and thermal lines (the block ends at a blank line after them).
    int sus = -1, therm = -1;
    for (int k = leg; k < static_cast<int>(ls.size()); ++k) {
      const std::string& l = ls[static_cast<std::size_t>(k)];
      if (l.find("***") != std::string::npos || l.find("WARNING") != std::string::npos) break;
      if (l.find("SUSTAINED") != std::string::npos) sus = k;
      if (l.find("THERMAL") != std::string::npos && l.find("SUST/OCC") == std::string::npos) therm = k;
    }
    ASSERT_GT(therm, sus) << tl3;
    ASSERT_GE(sus, leg) << tl3;
    EXPECT_NE(listing_columns::texts(ls[static_cast<std::size_t>(sus)]).size(), 0u);
    EXPECT_EQ(last, varying ? 2 : 1);
    const std::string& hn = ls[static_cast<std::size_t>(names)];
    const std::string& sl = ls[static_cast<std::size_t>(sus)];
    const std::string& tl = ls[static_cast<std::size_t>(therm)];
    const std::vector<std::string> sw = listing_columns::texts(sl);
    ASSERT_GE(sw.size(), 6u) << sl;
    // Sustained: ii, io (multiplier 1 in the last combination), axial and torsion, the modulus
    // under SUST/OCC.
    const std::vector<std::string> sus_heads = listing_columns::headings_over(sl, hn);
    const std::vector<std::string> tail(sus_heads.end() - 6, sus_heads.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"STRESS TYPE", "INPLANE", "OUTPLANE", "AXIAL", "TORSION", "SUST/OCC"}))
        << hn << "\n" << sl;
    EXPECT_EQ(sw[sw.size() - 5], f3(ii1)) << sl;
    EXPECT_EQ(sw[sw.size() - 4], f3(io1)) << sl;
    EXPECT_EQ(sw.back(), std::to_string(std::lround(Zeff))) << sl;
    // Thermal: ii, io and the thermal modulus (the same connection, rp = rb) under THERMAL.
    const std::vector<std::string> tw = listing_columns::texts(tl);
    EXPECT_EQ(listing_columns::headings_over(tl, hn),
              (std::vector<std::string>{"STRESS", "INPLANE", "OUTPLANE", "AXIAL", "TORSION", "THERMAL"}))
        << hn << "\n" << tl;
    ASSERT_EQ(tw.size(), 6u) << tl;
    EXPECT_EQ(tw[1], f3(ii1));
    EXPECT_EQ(tw[2], f3(io1));
    EXPECT_EQ(tw[5], std::to_string(std::lround(Zeff)));
    if (varying) {
      // Combination 1's sustained line: the multiplier 0.75 on both factors, under its number.
      const int first = listing_columns::find_line(ls, {"SUSTAINED"}, leg);
      const std::string& fl = ls[static_cast<std::size_t>(first)];
      const std::vector<std::string> fw = listing_columns::texts(fl);
      EXPECT_EQ(listing_columns::headings_over(fl, hn),
                (std::vector<std::string>{"NO.", "PT", "TYPE", "POSITION", "NO.", "STRESS TYPE", "INPLANE", "OUTPLANE",
                                          "AXIAL", "TORSION", "SUST/OCC"}))
          << hn << "\n" << fl;
      ASSERT_EQ(fw.size(), 11u) << fl;
      EXPECT_EQ(fw[4], "1");
      EXPECT_EQ(fw[6], f3(std::max(0.75 * ii1, 1.0)));
      EXPECT_EQ(fw[7], f3(std::max(0.75 * io1, 1.0)));
    }
    // The run leg at the tee took the default type: named, and listed with its factors.
    EXPECT_NE(tl3.find("WARNING:-END T        OF BRANCH    1 HAS BEEN DEFAULTED TO THAT OF AN UNREINFORCED "
                       "FABRICATED TEE"),
              std::string::npos)
        << tl3;
    const int run = listing_columns::find_line(ls, {"    1   1 STRAIGHT TEE3"}, names);
    ASSERT_GT(run, 0) << tl3;
    const int run_therm = listing_columns::find_line(ls, {"THERMAL"}, run);
    const std::vector<std::string> rw = listing_columns::texts(ls[static_cast<std::size_t>(run_therm)]);
    ASSERT_GE(rw.size(), 3u);
    EXPECT_EQ(rw[0], "THERMAL");
    EXPECT_EQ(rw[1], f3(ii3));
    EXPECT_EQ(rw[2], f3(io3));
    // The warning stands under the row it speaks of.
    EXPECT_GT(listing_columns::find_line(ls, {"OF BRANCH    1 HAS BEEN DEFAULTED"}), run_therm) << tl3;
  }
}

// The results table and the summary column by column (the job of the test above at the top:
// Sb = 60, thermal moments 5 and -3 kN m out of plane, Z = 52 677.5 mm3):
//   sustained: M = 60 Z = 3 161 N m, Sb = SL = 60 N/mm2 = 60 000 kN/m2, ratio 60 / 137.9 = 0.44;
//   thermal 1: SE = 5e6 / Z = 94.92 N/mm2 (94 918 kN/m2) under TOTAL, nothing under BENDING;
//   range: 8 kN m out of plane, 8e6 / Z = 151.87 N/mm2 (151 869 kN/m2), ratio 151.87 / 284.75
//   = 0.53, each under the column of the combination lines.
TEST(Dsgc13Run, ResultsTableAndSummaryColumns) {
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = cantilever_job(54);
  end1_moment(j, 1, 2) = static_cast<float>(60.0 * Z);
  end1_moment(j, 2, 1) = 5.0e6f;
  end1_moment(j, 3, 1) = -3.0e6f;
  j.combs = {fixture::comb(1, 2), fixture::comb(1, 3)};
  JobRun r("columns");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int names = listing_columns::find_line(ls, {"ANALYSIS", "INPLANE", "TOTAL"});
  ASSERT_GT(names, 0) << r.listing();
  const std::string& hn = ls[static_cast<std::size_t>(names)];
  const int sus = listing_columns::find_line(ls, {"STRAIGHT", "SUSTAINED"}, names);
  const int therm = listing_columns::find_line(ls, {"INITIAL", "THERMAL"}, names);
  const int range = listing_columns::find_line(ls, {"STRESS RANGE"}, names);
  ASSERT_GT(sus, 0);
  ASSERT_GT(therm, 0);
  ASSERT_GT(range, 0);
  const std::string& sl = ls[static_cast<std::size_t>(sus)];
  const std::string& tl = ls[static_cast<std::size_t>(therm)];
  const std::string& rl = ls[static_cast<std::size_t>(range)];
  char m[16], se[16];
  std::snprintf(m, sizeof m, "%.0f.", 60.0 * Z / 1000);
  std::snprintf(se, sizeof se, "%.0f.", 5.0e6 / Z * 1000);
  EXPECT_EQ(listing_columns::texts(sl),
            (std::vector<std::string>{"1", "0", "STRAIGHT", "INITIAL", "1", "SUSTAINED", m, "0.", "0.", "0.", "0.T",
                                      "60000.", "60000.", "0.44"}))
      << sl;
  EXPECT_EQ(listing_columns::headings_over(sl, hn),
            (std::vector<std::string>{"NO.", "PT", "TYPE", "POSITION", "NO.", "ANALYSIS", "INPLANE", "OUTPLANE", "TORSION",
                                      "PRESSURE", "DIRECT", "BENDING", "TOTAL", "RATIO"}))
      << hn << "\n" << sl;
  EXPECT_EQ(listing_columns::texts(tl),
            (std::vector<std::string>{"INITIAL", "1", "THERMAL", "0.", "5000.", "0.", "0.T", se, "0.33"}))
      << tl;
  EXPECT_EQ(listing_columns::headings_over(tl, hn),
            (std::vector<std::string>{"POSITION", "NO.", "ANALYSIS", "INPLANE", "OUTPLANE", "TORSION", "DIRECT", "TOTAL",
                                      "RATIO"}))
      << hn << "\n" << tl;
  // Under the banner, what each ratio is taken against: the sustained 60000 against Sh = 137900
  // (0.44), the thermal 94917 against SA + f (Sh - SL) = 206850 + 1.0 x (137900 - 60000) = 284750
  // (0.33).
  EXPECT_NE(r.listing().find("ALLOWABLES OF COMB  1:  SUSTAINED W Sh: Sh   137900. (CASE1)\n" + std::string(40, ' ') +
                             "THERMAL SA   206850. (CASE2) + f (W Sh - SL, NOT BELOW 0), f 1.00\n"),
            std::string::npos)
      << r.listing();
  // The line under the range names what its ratio is taken against: both combinations allow
  // SA + f (Sh - SL) = 206.85 + 1.0 x (137.9 - 60) = 284.75 N/mm2 (Sh held to 137.895 in the
  // later editions: 284.745), in kN/sqm.
  const std::string& against = ls[static_cast<std::size_t>(range) + 1];
  const std::string kAgainst = "AGAINST THE SMALLER ALLOWABLE RANGE OF THE PAIR";
  ASSERT_NE(against.find(kAgainst), std::string::npos) << against;
  EXPECT_NEAR(std::stod(against.substr(against.find(kAgainst) + kAgainst.size())), 284750.0, 6.0) << against;
  const std::vector<std::string> rw = listing_columns::texts(rl);
  ASSERT_EQ(rw.size(), 7u) << rl;
  EXPECT_EQ(std::vector<std::string>(rw.begin() + 2, rw.begin() + 5), (std::vector<std::string>{"0.", "8000.", "0."}))
      << rl;
  EXPECT_NEAR(std::stod(rw[5]), 8.0e6 / Z * 1000, 3.0) << rl;   // the float sum of the run, within 3 kN/m2
  EXPECT_EQ(rw[6], "0.53");
  const std::vector<std::string> rh = listing_columns::headings_over(rl, hn);
  EXPECT_EQ(std::vector<std::string>(rh.begin() + 2, rh.end()),
            (std::vector<std::string>{"INPLANE", "OUTPLANE", "TORSION", "TOTAL", "RATIO"}))
      << hn << "\n" << rl;
  // The summary: the range line's ratio and stress end in the columns of the lines above.
  const int summary_sus = listing_columns::find_line(ls, {"SUSTAINED", "0.435"}, range);
  const int summary_range = listing_columns::find_line(ls, {"THERMAL STRESS RANGE"}, summary_sus);
  ASSERT_GT(summary_sus, 0) << r.listing();
  ASSERT_GT(summary_range, 0) << r.listing();
  const auto a = listing_columns::words(ls[static_cast<std::size_t>(summary_sus)]);
  const auto b = listing_columns::words(ls[static_cast<std::size_t>(summary_range)]);
  ASSERT_GE(a.size(), 2u);
  ASSERT_GE(b.size(), 2u);
  char ratio[16];
  std::snprintf(ratio, sizeof ratio, "%.3f", 8.0e6 / Z / 284.75);
  EXPECT_EQ(b[b.size() - 2].text, ratio);
  EXPECT_NEAR(std::stod(b.back().text), 8.0e6 / Z * 1000, 3.0);
  EXPECT_EQ(b[b.size() - 2].last, a[a.size() - 2].last) << ls[static_cast<std::size_t>(summary_sus)] << "\n"
                                                         << ls[static_cast<std::size_t>(summary_range)];
  EXPECT_EQ(b.back().last, a.back().last);
  // And each figure of the summary under its heading, in both heading lines.
  const int summary_names = listing_columns::find_line(ls, {"BRANCH", "POINT", "COMBINATION"}, range);
  ASSERT_GT(summary_names, 0) << r.listing();
  const std::string& sus_line = ls[static_cast<std::size_t>(summary_sus)];
  EXPECT_EQ(listing_columns::headings_over(sus_line, ls[static_cast<std::size_t>(summary_names)]),
            (std::vector<std::string>{"BRANCH", "POINT", "COMBINATION", "ANALYSIS", "STRESS", "TOTAL"}))
      << ls[static_cast<std::size_t>(summary_names)] << "\n" << sus_line;
  EXPECT_EQ(listing_columns::headings_over(sus_line, ls[static_cast<std::size_t>(summary_names + 1)]),
            (std::vector<std::string>{"NUMBER", "NUMBER", "", "", "RATIO", "STRESS"}))
      << ls[static_cast<std::size_t>(summary_names + 1)] << "\n" << sus_line;
  // The ratio and the stress end where their headings end (they stood four and five columns to
  // the right); a straight's maximum leaves the bend angle column empty.
  const auto hw = listing_columns::words(ls[static_cast<std::size_t>(summary_names)]);
  ASSERT_EQ(hw.size(), 7u);
  EXPECT_EQ(hw[6].text, "BEND");
  EXPECT_EQ(a[a.size() - 2].last, hw[4].last) << sus_line;
  EXPECT_EQ(a.back().last, hw[5].last) << sus_line;
  EXPECT_EQ(a[a.size() - 3].first, hw[3].first) << sus_line;   // the analysis under ANALYSIS
}

TEST(Dsgc13Run, EveryPieceTypeWithRangesDiagnosticsAndFourValueDynamics) {
  // Straight, mitre of three joints, reducer, special part and rigid in one branch; two thermal
  // combinations (ranging), intermediate output, and a dynamics file of four values a point.
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = cantilever_job(66);
  j.imin = 1;
  j.isdy = 2;
  j.ndcomb = 1;
  fixture::Branch& b = j.branches[0];
  const float c45 = static_cast<float>(std::sqrt(0.5));
  fixture::Piece mitre = fixture::straight(1, 2, {1, 0, 0}, 114.3f, 6.02f, 3);
  mitre.head.ippty = 6;
  mitre.head.at = {0, 1, 0};
  mitre.head.bendr = 152.4f;
  mitre.head.sifin.io = 3;   // joints
  mitre.forces[0] = {0, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  fixture::Piece red = fixture::straight(1, 3, {0, 1, 0}, 114.3f, 6.02f, 3);
  red.head.ippty = 5;
  fixture::Piece special = fixture::straight(1, 4, {0, 1, 0}, 88.9f, 5.49f, 3);
  special.head.ippty = 3;
  fixture::Piece rigid = fixture::straight(1, 5, {c45, c45, 0}, 88.9f, 5.49f, 3);
  rigid.head.ippty = 4;
  for (fixture::Piece* p : {&red, &special, &rigid}) p->forces[1] = {0, 0, 0, 0, 0, 2.0e6f, 0, 0, 0, 0, 0, 0};
  b.pieces.push_back(mitre);
  b.pieces.push_back(red);
  b.pieces.push_back(special);
  b.pieces.push_back(rigid);
  end1_moment(j, 2, 2) = 4.0e6f;
  j.combs = {fixture::comb(1, 2, 0, 3), fixture::comb(1, 3)};
  JobRun r("alltypes");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  codecheck::DynFile dyn;
  dyn.icue = 1;
  dyn.cases = {3};
  codecheck::DynPiece dp;
  dp.points = {{0, 0, 20, 0}, {0, 0, 0, 0}};   // axial, torsion, out-of-plane 20 N m, in-plane
  codecheck::DynPiece dm;
  dm.type = 6;
  dm.points = {{0, 0, 0, 0}};
  dyn.branches = {{1, {dp, dm}}};
  codecheck::write_dyn_file(r.job + ".DYN", dyn);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 2, true, 1);
  // Occasional of the straight's end 1: the dynamic out-of-plane moment alone, 20 N m.
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 2, SB), 20000.0 / Z, 1e-3);
  // The mitre is governed at its end station; the joint number is stored as its angle.
  EXPECT_EQ(s.d.r(s.piece(1, 2) + s.s.stress_slot(1, 2, 1)), 4.0f);
  EXPECT_EQ(s.d.i(s.piece(1, 2) + 1), 6);
  // Special parts and rigids get no stresses and no ranges.
  EXPECT_EQ(s.stress(1, 4, 1, 1, 3, SC), 0.0f);
  EXPECT_EQ(s.d.r(s.piece(1, 5) + s.s.range_slot(1) + 1), 0.0f);
  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("D I A G N O S T I C"), std::string::npos);
  EXPECT_NE(tl3.find("STRESS RANGING NOT PERFORMED - THIS PART IS A SPECIAL"), std::string::npos);
  EXPECT_NE(tl3.find("NUMBER OF PIPES IN BRANCH      1 DIFFER - STATICS =     5 DYNAMICS =     2"), std::string::npos);
  EXPECT_NE(tl3.find("PIPE TYPES DIFFER DYNAMICS =     0"), std::string::npos);
}

TEST(Dsgc13Run, OwnWeightOfAQuarterBend) {
  // A 90 degree bend in the horizontal X-Z plane, no end loads, own weight w per length acting
  // along -Y in case 1. At the station alpha from end 1 the arc's weight gives the out-of-plane
  // moment w R^2 (1 - cos alpha) and the torsion w R^2 (alpha - sin alpha); both are largest at
  // the bend's end: w R^2 and w R^2 (pi/2 - 1). Case 2 has its weight along +X, a horizontal
  // g-load in the bend's plane: about the plane's normal the arc's load gives w R^2 (sin alpha -
  // alpha cos alpha), w R^2 at the bend's end, with no torsion and no out-of-plane moment.
  const double Z = fixture::section_modulus(kD, kT);
  const double R = 152.4, rm = (kD - kT) / 2, h = kT * R / (rm * rm), io = 0.75 / std::pow(h, 2.0 / 3.0);
  const double w = 2.0;   // N/mm
  fixture::Job j = cantilever_job(66);
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.at = {0, 0, 1};
  p.head.bendr = static_cast<float>(R);
  p.head.swi = {static_cast<float>(w), 0};
  j.cases[0].swf = {1.0f, 0.0f};
  j.cases[1].swf = {1.0f, 0.0f};
  j.weights = {{0, -1, 0}, {1, 0, 0}, {0, -1, 0}};
  j.combs = {fixture::comb(1, 0), fixture::comb(2, 0)};
  JobRun r("own_weight");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), 66, 2, false, 1);
  const double mo = w * R * R, mt = w * R * R * (M_PI / 2 - 1);
  const auto moment = [&](int k, int word) { return s.d.r(s.piece(1, 1) + s.s.moment_slot(k, 1, 1) + word); };
  EXPECT_NEAR(moment(1, 1), mo, 1e-3 * mo);
  EXPECT_NEAR(moment(1, 0), mt, 1e-3 * mo);
  EXPECT_NEAR(moment(1, 2), 0.0, 1e-3 * mo);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, SB), io * mo / Z, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 1, ST), mt / (2 * Z), 1e-3);
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.stress_slot(1, 2, 1)), M_PI / 2, 1e-4);
  EXPECT_NEAR(std::fabs(moment(2, 2)), mo, 1e-3 * mo);
  EXPECT_NEAR(moment(2, 1), 0.0, 1e-3 * mo);
  EXPECT_NEAR(moment(2, 0), 0.0, 1e-3 * mo);
  EXPECT_NEAR(s.d.r(s.piece(1, 1) + s.s.stress_slot(2, 2, 1)), M_PI / 2, 1e-4);
}

// A quarter bend (R = 152.4, from X to Y) whose sustained case carries only an end moment, the
// same at every station, and whose thermal case a force Fz normal to the bend's plane at end 1,
// whose moment Fz R 2 sin(alpha / 2) grows to the bend's end. The combination's highest ratio is
// the thermal one at 90 degrees, the station the results table prints; the sustained maximum
// stands at the first station, 0 degrees (equal ratios keep the first), which the summary names
// in its bend angle column, as it names the thermal one's 90.
TEST(Dsgc13Run, TheSummaryNamesTheBendStationOfEachMaximum) {
  const double Z = fixture::section_modulus(kD, kT);
  const double R = 152.4, rm = (kD - kT) / 2, h = kT * R / (rm * rm), ii = 0.9 / std::pow(h, 2.0 / 3.0);
  fixture::Job j = cantilever_job(66);
  fixture::Piece& p = j.branches[0].pieces[0];
  p.head.ippty = 2;
  p.head.at = {0, 1, 0};
  p.head.bendr = static_cast<float>(R);
  p.forces[0] = {0, 0, 0, 0, 0, 2.0e6f, 0, 0, 0, 0, 0, 0};     // in-plane end moment
  p.forces[1] = {0, 0, 4.0e4f, 0, 0, 0, 0, 0, 0, 0, 0, 0};     // Fz at end 1
  j.combs = {fixture::comb(1, 2)};
  JobRun r("bend_stations");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  // The sustained in-plane stress at each station: ii M / Z (the combination's multiplier of the
  // sustained factors is 1).
  const double sl = ii * 2.0e6 / Z;
  const std::vector<std::string> ls = listing_columns::lines(r.listing());
  const int table = listing_columns::find_line(ls, {"1  1 BEND"});
  ASSERT_GT(table, 0) << r.listing();
  EXPECT_EQ(listing_columns::texts(ls[static_cast<std::size_t>(table)])[3], "90.") << ls[static_cast<std::size_t>(table)];
  const int names = listing_columns::find_line(ls, {"BRANCH", "POINT", "COMBINATION", "BEND"}, table);
  ASSERT_GT(names, 0) << r.listing();
  const int sus = listing_columns::find_line(ls, {"SUSTAINED "}, names);
  const int therm = listing_columns::find_line(ls, {"THERMAL   "}, names);
  ASSERT_GT(sus, 0);
  ASSERT_GT(therm, 0);
  for (const auto& [row, angle] : {std::pair{sus, "0."}, std::pair{therm, "90."}}) {
    const std::string& l = ls[static_cast<std::size_t>(row)];
    const auto w = listing_columns::words(l);
    ASSERT_EQ(w.size(), 7u) << l;
    EXPECT_EQ(w.back().text, angle) << l;
    EXPECT_EQ(listing_columns::over(ls[static_cast<std::size_t>(names)], w.back()), "BEND") << l;
    EXPECT_EQ(listing_columns::over(ls[static_cast<std::size_t>(names + 1)], w.back()), "ANGLE") << l;
  }
  char stress[16];
  std::snprintf(stress, sizeof stress, "%.0f.", sl * 1000);
  EXPECT_EQ(listing_columns::texts(ls[static_cast<std::size_t>(sus)])[5], stress) << ls[static_cast<std::size_t>(sus)];
}

TEST(Dsgc13Run, StaticOccasionalCaseAndItsAllowable) {
  // Sustained Sb = 60, static occasional Sb = 40 (case 2, allowable 150, pressure 1 N/mm2):
  // occasional sc = p d^2/(D^2 - d^2) + 40, sustained plus occasional 60 + 40 + the occasional
  // pressure stress, against kst (1.33) times the allowable of the occasional case.
  const double Z = fixture::section_modulus(kD, kT);
  const double d = kD - 2 * kT, sp = 1.0 * d * d / (kD * kD - d * d);
  fixture::Job j = cantilever_job(66);
  j.cases[1] = {150.0f, 1.0f};
  end1_moment(j, 1, 2) = static_cast<float>(60.0 * Z);
  end1_moment(j, 2, 2) = static_cast<float>(40.0 * Z);
  j.combs = {fixture::comb(1, 0, 2)};
  JobRun r("occasional");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  ASSERT_EQ(r.go().status, 0);
  Section s(r.sv1(), 66, 1, false, 1);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 2, SC), sp + 40.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 4, SC), sp + 100.0, 1e-3);
  EXPECT_NEAR(s.stress(1, 1, 1, 1, 4, RATIO), (sp + 100.0) / (1.33 * 150.0), 1e-5);
  // The listing names that allowable: 1.33 x 150 N/mm2 of case 2, in kN/sqm.
  EXPECT_NE(r.listing().find("SUST + OCC 1.33 x   150000. (CASE2)"), std::string::npos) << r.listing();
  // Category 2 of the branch maxima is the sustained plus occasional stress.
  EXPECT_NEAR(s.d.r(s.branch_block(1) + s.s.branchmax_slot(2, 1) + 1), (sp + 100.0) / (1.33 * 150.0), 1e-5);
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < text.size()) {
    std::size_t e = text.find('\n', b);
    if (e == std::string::npos) e = text.size();
    out.push_back(rtrim(text.substr(b, e - b)));
    b = e + 1;
  }
  return out;
}

bool has_line(const std::string& text, const std::string& line) {
  for (const std::string& l : lines_of(text))
    if (l == rtrim(line)) return true;
  return false;
}

TEST(Dsgc13Run, OverstressIsMarkedInResultsAndSummary) {
  // Sustained Sb = 200 N/mm2 against 137.9: ratio 1.450. SI units print kN/sqm (x 1000).
  const double Z = fixture::section_modulus(kD, kT);
  fixture::Job j = cantilever_job(66);
  end1_moment(j, 1, 2) = static_cast<float>(200.0 * Z);
  j.combs = {fixture::comb(1, 0)};
  JobRun r("overstress");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  ASSERT_EQ(r.go().status, 0);
  const std::string tl3 = r.listing();
  // Summary line: 28 blanks, branch (I5), 6 blanks, point (I5), 9 blanks, combination (I4),
  // 10 blanks, the text, 5 blanks, ratio (F6.3), 2 blanks, stress (F10.0), 2 blanks, "*".
  const std::string summary = std::string(28, ' ') + "    1" + std::string(6, ' ') + "    0" + std::string(9, ' ') +
                              "   1" + std::string(10, ' ') + "SUSTAINED " + std::string(5, ' ') + " 1.450" + "  " +
                              "   200000." + "  *";
  EXPECT_TRUE(has_line(tl3, summary)) << tl3;
  // Results line of the anchor end: ratio (F7.2) followed by "*".
  bool marked = false;
  for (const std::string& l : lines_of(tl3))
    if (l.find("SUSTAINED") != std::string::npos && l.find("200000.   1.45*") != std::string::npos) marked = true;
  EXPECT_TRUE(marked) << tl3;
}

TEST(Dsgc13Run, UnloadedBendStoresZerosNotThePreviousPiece) {
  // A loaded straight followed by a bend without loads: the bend's stored moments and angle
  // are zero.
  fixture::Job j = cantilever_job(66);
  end1_moment(j, 1, 2) = 1.0e6f;
  j.branches[0].pieces[0].forces[0][11] = -1.0e6f;   // and at end 2, evaluated last
  fixture::Piece bend = fixture::straight(1, 2, {1, 0, 0}, 114.3f, 6.02f, 3);
  bend.head.ippty = 2;
  bend.head.at = {0, 1, 0};
  bend.head.bendr = 152.4f;
  j.branches[0].pieces.push_back(bend);
  j.combs = {fixture::comb(1, 0)};
  JobRun r("unloaded_bend");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  ASSERT_EQ(r.go().status, 0);
  Section s(r.sv1(), 66, 1, false, 1);
  EXPECT_GT(s.d.r(s.piece(1, 1) + s.s.moment_slot(1, 1, 1) + 2), 0.0f);
  for (int jrec = 1; jrec <= 6; ++jrec)
    for (int w = 0; w < 3; ++w) EXPECT_EQ(s.d.r(s.piece(1, 2) + s.s.moment_slot(1, 1, jrec) + w), 0.0f);
  EXPECT_EQ(s.d.r(s.piece(1, 2) + s.s.stress_slot(1, 2, 1)), 0.0f);
}

TEST(Dsgc13Run, AgainOverItsOwnSectionABendKeepsTheWordsItDoesNotWrite) {
  // Three straights, a bend and two straights: the straights' records are written whole (held
  // and written together), the bend's leaves its end-2 words after the station angle as the file
  // had them. Marks put into every piece record before a second run stay only there.
  fixture::Job j = cantilever_job(66);
  for (i32 p = 2; p <= 3; ++p) j.branches[0].pieces.push_back(fixture::straight(1, p, {1, 0, 0}, 114.3f, 6.02f, 3));
  fixture::Piece bend = fixture::straight(1, 4, {1, 0, 0}, 114.3f, 6.02f, 3);
  bend.head.ippty = 2;
  bend.head.at = {0, 1, 0};
  bend.head.bendr = 152.4f;
  j.branches[0].pieces.push_back(bend);
  for (i32 p = 5; p <= 6; ++p) j.branches[0].pieces.push_back(fixture::straight(1, p, {0, 1, 0}, 114.3f, 6.02f, 3));
  for (std::size_t p = 0; p < j.branches[0].pieces.size(); ++p)
    for (std::size_t c = 0; c < 3; ++c) j.branches[0].pieces[p].forces[c][5] = 1.0e5f * static_cast<float>(p + c + 1);
  j.combs = {fixture::comb(1, 0), fixture::comb(1, 2)};
  JobRun r("rerun_keeps_bend_words");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  ASSERT_EQ(r.go().status, 0);
  const std::string first = testrun::read_file(r.sv1());
  Section s(r.sv1(), 66, 2, false, 1);
  ASSERT_GT(s.start, 0);
  auto mark = [](std::string& bytes, i32 word, i32 v) {
    ASSERT_LE(4 * static_cast<std::size_t>(word) + 4, bytes.size());
    std::memcpy(&bytes[4 * static_cast<std::size_t>(word)], &v, 4);
  };
  std::string marked = first, expected = first;
  i32 v = 0x5a000000;
  for (int p = 1; p <= 6; ++p) {
    const i32 rec = s.piece(1, p);
    for (i32 w = 0; w < s.s.lngst; ++w) mark(marked, rec + w, ++v);
  }
  // The words of the bend's record that its writes leave: end 2 of each record after the first
  // word, and end 2's factors.
  const i32 bend_rec = s.piece(1, 4);
  for (i32 w = 0; w < s.s.lngst; ++w) {
    bool kept = w >= s.s.sif_slot(2) && w < s.s.sif_slot(2) + 3;
    for (int k = 1; k <= 2; ++k) {
      const i32 m = s.s.moment_slot(k, 2, 1), st = s.s.stress_slot(k, 2, 1);
      kept = kept || (w > m && w < m + 24) || (w > st && w < st + 56);
    }
    if (kept) std::memcpy(&expected[4 * static_cast<std::size_t>(bend_rec + w)], &marked[4 * static_cast<std::size_t>(bend_rec + w)], 4);
  }
  talvtest::write_file(r.sv1(), marked);
  ASSERT_EQ(r.go().status, 0);
  const std::string again = testrun::read_file(r.sv1());
  ASSERT_EQ(again.size(), expected.size());
  for (std::size_t w = 0; 4 * w < again.size(); ++w)
    ASSERT_EQ(std::memcmp(&again[4 * w], &expected[4 * w], 4), 0) << "word " << w << " (bend record at " << bend_rec << ")";
}

TEST(Dsgc13Run, DynamicsSwitchWithoutDynamicCombinationsRunsStaticOnly) {
  // isdy 2 with no dynamic combinations: no .DYN is needed, the run is complete.
  fixture::Job j = cantilever_job(66);
  end1_moment(j, 1, 2) = 1.0e6f;
  j.combs = {fixture::comb(1, 2)};
  j.isdy = 2;
  j.ndcomb = 0;
  JobRun r("static_only");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 0) << res.out;
  EXPECT_EQ(res.out.find("UNABLE TO OPEN"), std::string::npos) << res.out;
}

// ---- The results listing when the element loop writes to the listing --------------------------

// Lines of a listing, and the numbers of its page headers in order.
std::vector<int> page_numbers(const std::string& tl3) {
  std::vector<int> pages;
  for (const std::string& l : lines_of(tl3))
    if (l.size() > 130 && l[0] == '\f') pages.push_back(std::atoi(l.substr(127).c_str()));
  return pages;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Four branches of 40 straight pieces (the most a dynamics branch holds), each piece with a
// sustained moment and a dynamic occasional case: more listing than one block of the listing's
// buffer before the last branch is reached.
fixture::Job dynamic_rows_job() {
  fixture::Job j;
  j.code = 66;
  j.cases = {{137.9f}, {206.85f}, {206.85f}};
  for (i32 b = 1; b <= 4; ++b) {
    fixture::Branch br;
    br.number = b;
    for (i32 p = 1; p <= 40; ++p) {
      br.pieces.push_back(fixture::straight(b, p, {1, 0, 0}, static_cast<float>(kD), static_cast<float>(kT), 3));
      br.pieces.back().forces[0][5] = 1.0e6f + 1.0e4f * static_cast<float>(p);
    }
    j.branches.push_back(br);
  }
  with_dynamic_occasional(j);
  return j;
}

codecheck::DynFile dynamic_rows(std::size_t last_branch_pieces) {
  return dynamics_of({40, 40, 40, last_branch_pieces}, {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}});
}

TEST(Dsgc13Run, AWarningOfTheElementLoopComesBeforeTheWholeResultsListing) {
  // The last branch's dynamics hold fewer pieces: the loop warns there, after the results of
  // three branches would have been listed. The listing holds the warning, then every piece end's
  // results once, on pages numbered without a gap, as without the warning.
  JobRun warned("rows_warned"), plain("rows_plain");
  for (JobRun* r : {&warned, &plain}) fixture::write_words(r->sv1(), fixture::build(dynamic_rows_job()).words);
  codecheck::write_dyn_file(warned.job + ".DYN", dynamic_rows(39));
  codecheck::write_dyn_file(plain.job + ".DYN", dynamic_rows(40));
  ASSERT_EQ(warned.go().status, 0);
  ASSERT_EQ(plain.go().status, 0);
  const std::string w = warned.listing(), p = plain.listing();
  const std::size_t warning = w.find("NUMBER OF PIPES IN BRANCH      4 DIFFER");
  ASSERT_NE(warning, std::string::npos) << w;
  EXPECT_LT(warning, w.find("M O M E N T S"));
  EXPECT_EQ(count_of(p, "M O M E N T S"), count_of(w, "M O M E N T S"));
  EXPECT_EQ(count_of(w, "SUSTAINED"), count_of(p, "SUSTAINED"));
  EXPECT_GE(count_of(w, "SUST + OCC"), 4 * 40 * 2);
  const std::vector<int> pages = page_numbers(w);
  ASSERT_GT(pages.size(), 10u);
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i], static_cast<int>(i) + 1);
  EXPECT_EQ(page_numbers(p).size(), pages.size());
}

TEST(Dsgc13Run, AFaultAfterManyListedPiecesLeavesNoResultsInTheListing) {
  // The unresolved tee junction ends the run at the leg, after a long first branch.
  fixture::Job j = tee_job("X");
  for (i32 p = 2; p <= 400; ++p)
    j.branches[0].pieces.insert(j.branches[0].pieces.end() - 1,
                                fixture::straight(1, p, {1, 0, 0}, 219.1f, 8.18f, 1));
  JobRun r("fault_after_many");
  fixture::write_words(r.sv1(), fixture::build(j).words);
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, 1) << res.out;
  const std::string tl3 = r.listing();
  EXPECT_NE(tl3.find("SYSTEM ERROR IN S/R TOPOL - RUN ABORTED."), std::string::npos) << tl3;
  EXPECT_EQ(tl3.find("M O M E N T S"), std::string::npos);
  EXPECT_EQ(tl3.find("SUSTAINED"), std::string::npos);
  EXPECT_EQ(page_numbers(tl3).size(), 1u);  // the title page
}

// ---- Fault cases ------------------------------------------------------------------------------

struct FaultCase {
  const char* name;
  void (*prepare)(const JobRun&);
  int status;
  const char* console;   // expected in the console output
  const char* listing;   // expected in the listing, or nullptr
};

fixture::Job plain_job() {
  fixture::Job j = cantilever_job(66);
  end1_moment(j, 1, 2) = 1.0e6f;
  j.combs = {fixture::comb(1, 2)};
  return j;
}

fixture::Job dynamic_job() {
  fixture::Job j = plain_job();
  with_dynamic_occasional(j);
  return j;
}

codecheck::DynFile one_piece_dyn(int pieces) {
  return dynamics_of({static_cast<std::size_t>(pieces)}, {{0, 0, 0, 0, 0, 1}});
}

const FaultCase kFaults[] = {
    {"listing_cannot_be_created",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(plain_job()).words);
       std::filesystem::create_directories(r.job + ".TL3");
     },
     1, ".TL3\n *** ERROR ***  cannot ", nullptr},
    {"no_results_file", [](const JobRun&) {}, 1, "UNABLE TO OPEN DATA FILE", nullptr},
    {"other_design_code",
     [](const JobRun& r) {
       fixture::Job j = plain_job();
       j.code = 65;   // a B31.1 edition
       fixture::write_words(r.sv1(), fixture::build(j).words);
     },
     1, "does not recognise the design code", nullptr},
    {"no_combinations",
     [](const JobRun& r) {
       fixture::Job j = plain_job();
       j.block = false;
       fixture::write_words(r.sv1(), fixture::build(j).words);
     },
     1, "", "NO COMBINATIONS SPECIFIED FOR THE ASME B31.3 2018 CODE"},
    {"combination_case_out_of_range",
     [](const JobRun& r) {
       fixture::Job j = plain_job();
       j.combs = {fixture::comb(1, 5)};
       fixture::write_words(r.sv1(), fixture::build(j).words);
     },
     1, "COMBINATION 1 NAMES A LOAD CASE OUTSIDE 1 TO 3", nullptr},
    {"truncated_results_file",
     [](const JobRun& r) {
       fixture::Built b = fixture::build(plain_job());
       const std::size_t keep = static_cast<std::size_t>(b.layout.first_branch / 128 + 1) * 128;
       b.words.resize(keep);
       b.words[0] = static_cast<i32>(keep / 128);
       fixture::write_words(r.sv1(), b.words);
     },
     1, "RESULTS FILE CORRUPT", nullptr},
    {"point_number_out_of_range",
     [](const JobRun& r) {
       // A point number the listing's end arithmetic (number + 1) would overflow.
       fixture::Job j = plain_job();
       j.branches[0].pieces[0].head.ipp = 2147483647;
       fixture::write_words(r.sv1(), fixture::build(j).words);
     },
     1, "RESULTS FILE CORRUPT: POINT NUMBER 2147483647 OF A PIECE OUT OF RANGE", nullptr},
    {"unresolved_tee_junction",
     [](const JobRun& r) { fixture::write_words(r.sv1(), fixture::build(tee_job("X")).words); }, 1, "",
     "SYSTEM ERROR IN S/R TOPOL - RUN ABORTED."},
    {"missing_dynamics_file",
     [](const JobRun& r) { fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words); }, 1,
     "UNABLE TO OPEN DATA FILE", nullptr},
    {"dynamics_branch_of_41_pieces",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words);
       codecheck::write_dyn_file(r.job + ".DYN", one_piece_dyn(41));
     },
     1, "AT MOST 40 ARE ALLOWED", nullptr},
    {"dynamics_more_cases_than_the_results_file",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words);
       codecheck::DynFile d = one_piece_dyn(1);
       d.cases = {7, 8};
       d.branches[0].pieces[0].points = {std::vector<float>(12, 0.0f)};
       codecheck::write_dyn_file(r.job + ".DYN", d);
     },
     1, "2 DYNAMIC CASES, THE RESULTS FILE ALLOWS 1", nullptr},
    {"dynamics_file_ends_early",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words);
       codecheck::DynFile d = one_piece_dyn(1);
       d.branches[0].pieces[0].points.clear();
       codecheck::write_dyn_file(r.job + ".DYN", d);
       // Claim three points while none follow.
       std::fstream f(r.job + ".DYN", std::ios::binary | std::ios::in | std::ios::out);
       f.seekp(-5, std::ios::end);   // the point count of the piece record: last word before its closing length byte
       const i32 three = 3;
       f.write(reinterpret_cast<const char*>(&three), 4);
     },
     1, "DYNAMICS FILE ENDS BEFORE", nullptr},
    {"dynamics_file_of_broken_records",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words);
       std::ofstream f(r.job + ".DYN", std::ios::binary);
       f << "\x10 not a framed record";
     },
     1, "DATA FILE UNREADABLE", nullptr},
    {"dynamics_point_record_too_short",
     [](const JobRun& r) {
       fixture::write_words(r.sv1(), fixture::build(dynamic_job()).words);
       codecheck::DynFile d = one_piece_dyn(1);
       d.branches[0].pieces[0].points = {{1, 2, 3}};
       codecheck::write_dyn_file(r.job + ".DYN", d);
     },
     1, "A POINT RECORD IS TOO SHORT", nullptr},
};

class Dsgc13Fault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Dsgc13Fault, EndsNonZeroWithItsMessage) {
  const FaultCase& c = GetParam();
  JobRun r(std::string("fault_") + c.name);
  c.prepare(r);
  const bool had_sv1 = std::filesystem::exists(r.sv1());
  const std::string before = had_sv1 ? testrun::read_file(r.sv1()) : std::string();
  const testrun::Result res = r.go();
  EXPECT_EQ(res.status, c.status) << res.out;
  EXPECT_NE(res.out.find(c.console), std::string::npos) << res.out;
  if (c.listing) {
    EXPECT_NE(r.listing().find(c.listing), std::string::npos) << r.listing();
  }
  // A failed run lists no results.
  if (std::filesystem::is_regular_file(r.job + ".TL3")) {
    EXPECT_EQ(r.listing().find("M O M E N T S"), std::string::npos);
  }
  // A check that fails leaves the results file as it was.
  if (had_sv1) {
    EXPECT_TRUE(testrun::read_file(r.sv1()) == before);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Dsgc13Fault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A job of another design code is none of this check's: its listing stays as it was, and none
// is left where none stood.
TEST(Dsgc13, AJobOfAnotherCodeLeavesItsListingAsItWas) {
  for (const bool stood : {false, true}) {
    SCOPED_TRACE(stood);
    JobRun r(std::string("other_code_listing_") + (stood ? "stood" : "none"));
    fixture::Job j = plain_job();
    j.code = 65;   // a B31.1 edition
    fixture::write_words(r.sv1(), fixture::build(j).words);
    if (stood) talvtest::write_file(r.job + ".TL3", "the listing of the job's own check\n");
    const testrun::Result res = r.go();
    EXPECT_EQ(res.status, 1) << res.out;
    EXPECT_NE(res.out.find("does not recognise the design code"), std::string::npos) << res.out;
    if (stood)
      EXPECT_EQ(testrun::read_file(r.job + ".TL3"), "the listing of the job's own check\n");
    else
      EXPECT_FALSE(std::filesystem::exists(r.job + ".TL3"));
  }
}

}  // namespace
