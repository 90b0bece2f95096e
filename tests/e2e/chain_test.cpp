// The whole analysis chain on small jobs: the test writes an analysis input file, runs the
// validator (free) and the run driver (tlrun: statics, then the B31.3 code check DSGC13), and reads
// the numbers back through the results library, against closed-form values worked out here.
// Expected values are references (closed forms and hand calculations written out above each test)
// unless marked as a regression value.
//
// Units of the jobs: the N-m system (options "NM"), lengths in mm, masses in kg per m, modulus
// and allowable given in the load-case card's scaled fields (modulus x 1e6 and allowable x 1000,
// N/mm2). The results library then gives forces in N, moments in N m, deflections in mm and code
// stresses in kN/m2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "results/results.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

// The results file these tests read.
results::ResultsJob results_job;

namespace fs = std::filesystem;
using std::numbers::pi;

constexpr double kE = 200000.0;  // N/mm2
constexpr double kNu = 0.3;
constexpr double kOd = 114.3, kWall = 6.02;  // mm
constexpr double kG0 = 9.80665;              // m/s2: kilogram force to N

// Section of a tube of outside diameter D and wall t.
double area(double D, double t) { return pi / 4 * (D * D - (D - 2 * t) * (D - 2 * t)); }
double inertia(double D, double t) { return pi / 64 * (std::pow(D, 4) - std::pow(D - 2 * t, 4)); }
double section_modulus(double D, double t) { return inertia(D, t) / (D / 2); }

// A value as the listings print it: F10.0, the number rounded to a whole and a point.
std::string rt_f(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%9.0f.", v);
  return t;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One job in its own folder: the input written, the chain run, the results opened.
class Job {
 public:
  explicit Job(const std::string& name) : dir_("e2e_" + name), name_(name) {}
  ~Job() { results_job.CloseJob(); }

  void write_input(const std::string& cards) const { dir_.write(name_ + ".INP", cards); }

  // The program run in the job's folder on the job name; its exit status and output.
  talvtest::RunResult run(const std::string& program) const {
    return talvtest::run({std::string(TALV_BIN_DIR) + "/" + program, name_},
                         {dir_.path(), dir_.file(program + ".out")});
  }

  // The job file with this extension, whatever the case of its name; empty when there is none.
  std::string file(const std::string& ext) const {
    const std::string want = lower(name_ + "." + ext);
    for (const auto& e : fs::directory_iterator(dir_.path()))
      if (lower(e.path().filename().string()) == want) return e.path().string();
    return {};
  }

  // free, then tlrun, each to a clean end; then the results file opened in the library.
  // A BS 806 job also runs the Appendix H check, whose stand-in fails the run after the code check.
  void run_chain(bool appendix_h = false) const {
    const talvtest::RunResult f = run("free");
    ASSERT_TRUE(f.exited && f.status == 0) << "free: " << f.status << "\n" << f.out;
    const talvtest::RunResult t = run("tlrun");
    if (appendix_h) {
      ASSERT_TRUE(t.exited && t.status == 1) << "tlrun: " << t.status << "\n" << t.out;
      ASSERT_NE(t.out.find("Error: Appendix H analysis failed"), std::string::npos) << t.out;
    } else {
      ASSERT_TRUE(t.exited && t.status == 0) << "tlrun: " << t.status << "\n" << t.out;
    }
    ASSERT_NE(t.out.find("Analysis completed successfully"), std::string::npos) << t.out;
    const std::string sv1 = file("SV1");
    ASSERT_FALSE(sv1.empty()) << "no results file";
    ASSERT_TRUE(results_job.InitialiseJob(sv1, false));
  }

 private:
  talvtest::TempDir dir_;
  std::string name_;
};

int label_index(const std::string& text) {
  const results::ResultModel& m = results_job.GetResultModel();
  for (std::size_t i = 0; i < m.labels.size(); ++i)
    if (m.labels[i].text == text) return static_cast<int>(i);
  return -1;
}

int case_index(const std::string& name) {
  std::vector<results::ResultCase> cases;
  results_job.ReadCaseNames(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string n = cases[i].name;
    while (!n.empty() && n.back() == ' ') n.pop_back();
    if (n == name) return static_cast<int>(i);
  }
  return -1;
}

// The 1 m cantilever along X from the anchor A to the free end B, 114.3 x 6.02 (corroded wall
// `corroded`, blank: the nominal wall), no weight (self weight and second load not asked for,
// weight factors 0), one load case SUS at pressure `bar` with Sh = 137.9 N/mm2, 1000 N down
// (-Y) at B, one sustained B31.3 combination.
std::string cantilever_cards(const std::string& name, const std::string& corroded, const std::string& bar) {
  std::ostringstream s;
  s << "1," << name << "\n"
    << "1,Cantilever of 1 m with 1000 N at its free end\n1\n1\n1\n1\n"
    << "1,Y,31.3,2018,N,N,N\n"
    << "1,N\n"
    << "1,NM,0.300\n"
    << "1,WEIGHT,,-Y\n"
    << "1,2UDL,,-Y\n"
    << "3,1,A,B,0.0,0.0,0.0,1000.0,0.0,0.0\n"
    << "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
    << "4,1000.0,0.0,0.0,,,114.3,6.02," << corroded << ",0,0\n"
    << "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
    << "5,SUS,0," << bar << ",0.2,0.1379,0,0\n"
    << "8,UNITS,N,N,M\n"
    << "8,B,SUS,0,-1000,0,0,0,0\n"
    << "S,SUS,,,1,1\n"
    << "*\n";
  return s.str();
}

// Case 1. Cantilever, P = 1000 N at L = 1000 mm, E = 200000 N/mm2, nu = 0.3, G = E / (2 (1 + nu)).
//   A = pi/4 (114.3^2 - 102.26^2) = 2047.8 mm2, I = pi/64 (114.3^4 - 102.26^4) = 3.0105e6 mm4
//   bending P L^3 / (3 E I) = 0.5536 mm; shear P L / (G A / 2) (thin tube: half the area carries
//   the shear) = 0.0127 mm; tip deflection 0.5663 mm downwards.
//   (The solver's shear form factor for this wall, 2 - 1 / (3 ((r/t)^2 + 1/4)) = 1.9959 with the
//   mean radius r, lowers the shear part by 0.2 %: 5e-5 of the tip deflection, inside the
//   tolerance of 1e-4.)
//   Anchor A carries 1000 N and P L = 1000 N m; the library gives the loads on the support:
//   Fy = -1000 N, Mz = -1000 N m (the moment of the downward force at +X about A).
TEST(Chain, CantileverTipDeflectionAndAnchorReaction) {
  Job job("CANT");
  job.write_input(cantilever_cards("CANT", "", "0"));
  ASSERT_NO_FATAL_FAILURE(job.run_chain());

  const double P = 1000.0, L = 1000.0, G = kE / (2 * (1 + kNu));
  const double bending = P * L * L * L / (3 * kE * inertia(kOd, kWall));
  const double shear = P * L / (G * area(kOd, kWall) / 2);
  const double tip = bending + shear;
  ASSERT_NEAR(tip, 0.5663, 5e-5);  // the hand value above

  const int c = case_index("SUS");
  ASSERT_EQ(c, 0);
  double d[6] = {};
  results_job.GetDeflections(0, 0, false, c, d);  // branch 1, piece 1, its second end B
  EXPECT_NEAR(d[1], -tip, 1e-4 * tip);
  EXPECT_NEAR(d[0], 0.0, 1e-6);
  EXPECT_NEAR(d[2], 0.0, 1e-6);

  const int a = label_index("A");
  ASSERT_GE(a, 0);
  EXPECT_EQ(results_job.GetResultModel().labels[static_cast<std::size_t>(a)].support, 1);  // anchor
  double r[6] = {};
  results_job.GetAnchorForces(a, c, r);
  EXPECT_NEAR(r[0], 0.0, 1e-3);
  EXPECT_NEAR(r[1], -P, 1e-4 * P);
  EXPECT_NEAR(r[2], 0.0, 1e-3);
  EXPECT_NEAR(r[3], 0.0, 1e-3);
  EXPECT_NEAR(r[4], 0.0, 1e-3);
  EXPECT_NEAR(r[5], -P * L / 1000, 1e-4 * P * L / 1000);  // N m
}

// Case 2. A 3 m straight 114.3 x 6.02 along X between the anchors A and B, expansion 1 mm per m
// (strain 0.001) in load case EXP, no weight. Fully restrained, the pipe carries
//   N = E A strain = 200000 x 2047.8 x 0.001 = 409.6 kN (compression),
// and pushes both anchors outwards: on A -409.6 kN along X, on B +409.6 kN; nothing else.
TEST(Chain, RestrainedThermalExpansionLoadsBothAnchors) {
  Job job("HOT");
  job.write_input(
      "1,HOT\n"
      "1,Straight pipe between two anchors, strain 0.001\n1\n1\n1\n1\n"
      "1,Y,31.3,2018,N,N,N\n"
      "1,N\n"
      "1,NM,0.300\n"
      "1,WEIGHT,,-Y\n"
      "1,2UDL,,-Y\n"
      "3,1,A,B,0.0,0.0,0.0,3000.0,0.0,0.0\n"
      "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
      "4,3000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
      "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
      "5,EXP,1.0,0,0.2,0.1379,0,0,,,,,,1\n"
      "S,,,EXP,1,1\n"
      "*\n");
  ASSERT_NO_FATAL_FAILURE(job.run_chain());

  const double N = kE * area(kOd, kWall) * 0.001;
  ASSERT_NEAR(N, 409.6e3, 0.05e3);  // the hand value above
  const int c = case_index("EXP");
  ASSERT_EQ(c, 0);
  const int a = label_index("A"), b = label_index("B");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const auto& labels = results_job.GetResultModel().labels;
  EXPECT_EQ(labels[static_cast<std::size_t>(a)].support, 1);
  EXPECT_EQ(labels[static_cast<std::size_t>(b)].support, 1);
  double ra[6] = {}, rb[6] = {};
  results_job.GetAnchorForces(a, c, ra);
  results_job.GetAnchorForces(b, c, rb);
  EXPECT_NEAR(ra[0], -N, 1e-4 * N);
  EXPECT_NEAR(rb[0], N, 1e-4 * N);
  for (int k = 1; k < 6; ++k) {
    EXPECT_NEAR(ra[k], 0.0, 1e-2) << "component " << k;
    EXPECT_NEAR(rb[k], 0.0, 1e-2) << "component " << k;
  }
  // The pipe does not move.
  double d[6] = {};
  results_job.GetDeflections(0, 0, false, c, d);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], 0.0, 1e-6) << "component " << k;
}

// Case 3. The B31.3 sustained stress at the anchor of the cantilever of case 1, now at 10 bar
// (P = 1 N/mm2) with a corroded wall of 5.02 mm (d = 104.26 mm). For a straight pipe i = 1:
//   S_L = |F_a / A + P d^2 / (D^2 - d^2)| + M / Z, F_a = 0, M = 1000 N m = 1e6 N mm,
//   Z = pi (D^4 - d^4) / (32 D) = 45108 mm3 -> M / Z = 22.17 N/mm2,
//   P d^2 / (D^2 - d^2) = 10870.2 / 2194.3 = 4.954 N/mm2, S_L = 27.12 N/mm2;
// the allowable is the Sh given, 137.9 N/mm2: ratio S_L / Sh = 0.1967.
TEST(Chain, B31_3SustainedStressAtTheAnchor) {
  Job job("CANTP");
  job.write_input(cantilever_cards("CANTP", "5.02", "10"));
  ASSERT_NO_FATAL_FAILURE(job.run_chain());

  const double D = kOd, tr = 5.02, d = D - 2 * tr, p = 1.0, M = 1.0e6, Sh = 137.9;
  const double bending = M / section_modulus(D, tr);
  const double pressure = p * d * d / (D * D - d * d);
  const double sl = pressure + bending;
  ASSERT_NEAR(bending, 22.17, 0.01);   // the hand values above
  ASSERT_NEAR(pressure, 4.954, 0.001);
  ASSERT_NEAR(sl / Sh, 0.1967, 1e-4);

  const int c = case_index("SUS");
  ASSERT_EQ(c, 0);
  // The reaction is statically determinate, whatever the pressure does.
  double r[6] = {};
  results_job.GetAnchorForces(label_index("A"), c, r);
  EXPECT_NEAR(r[5], -1000.0, 0.1);

  float m[4] = {}, s[9] = {};
  results_job.GetB31Stresses(0, 0, true, 0, 0, m, s);  // combination 1, sustained, at A
  // Stresses in kN/m2 = 1000 x N/mm2; moments in N m.
  EXPECT_NEAR(m[2], 1000.0, 0.1) << "in-plane moment";
  EXPECT_NEAR(s[0], 0.0, 1.0) << "axial force stress";
  EXPECT_NEAR(s[1], pressure * 1000, 1e-4 * pressure * 1000) << "longitudinal pressure stress";
  EXPECT_NEAR(s[2], bending * 1000, 1e-4 * bending * 1000) << "bending stress";
  EXPECT_NEAR(s[5], sl * 1000, 1e-4 * sl * 1000) << "code stress";
  EXPECT_NEAR(s[7], sl / Sh, 1e-4 * sl / Sh) << "ratio";
  // The allowable the ratio was taken against is the Sh of the load-case card.
  ASSERT_GT(s[7], 0.0f);
  EXPECT_NEAR(s[5] / s[7] / 1000, Sh, 1e-3 * Sh);
  // The free end carries no moment: only the pressure term remains.
  results_job.GetB31Stresses(0, 0, false, 0, 0, m, s);
  EXPECT_NEAR(s[5], pressure * 1000, 1e-4 * pressure * 1000);
}

// Case 4. An EN 13480 (2017) job as an engineer enters it, with the combination card
// U,1,S,SUS,O,SEIS,K,1.2,T,THERM: a 3 m straight 219.1 x 8.18 between the anchors A and B, 40 bar
// (pc = 4 N/mm2) in every load case, f = 120 N/mm2 at temperature, fc = 147 N/mm2, the modulus
// Eh = 175 000 N/mm2 with Ec/Eh = 1.1543. At the middle M: SUS 10 kN down, SEIS 4 kN across;
// THERM an expansion of 1 mm per m, fully restrained.
//   Section: A = pi/4 (219.1^2 - 202.74^2) = 5420.3 mm2, Z = pi (D^4 - d^4) / (32 D) = 2.7555e5 mm3.
//   Pressure term pc do / (4 en) = 4 x 219.1 / (4 x 8.18) = 26.785 N/mm2.
//   Fixed ends under a middle load carry P L / 8 (whatever the shear deformation): SUS 3.75 kN m,
//   SEIS 1.5 kN m at A.
//   sigma1 = 26.785 + 3.75e6 / Z = 40.394 N/mm2 against fh = 120;
//   sigma2 = 26.785 + (3.75e6 + 1.5e6) / Z = 45.837 against k fh = 1.2 x 120 = 144;
//   sigma3 = Eh x 0.001 = 175.0 N/mm2 (the restrained direct force over A, at the thermal case's
//   modulus) against fa = U (1.25 fc + 0.25 fh) Eh/Ec = (183.75 + 30) / 1.1543 = 185.18: 0.945;
//   sigma1 + sigma3 = 215.39 against fh + fa = 305.18: 0.706 (EN 13480-3 (12.3.4-2) takes the same
//   sigma3 and fa; sigma3 at Ec, 202.00, against fh + U (1.25 fc + 0.25 fh) = 333.75 would give
//   0.726, which it does not take).
// The listing names these allowables under each branch, in kN/m2, and every ratio it prints is
// its printed total over the printed allowable of its equation.
TEST(Chain, En13480ListingNamesItsAllowablesAndItsRatiosFollowFromThem) {
  Job job("ENCHK");
  job.write_input(
      "1,ENCHK\n"
      "1,EN 13480 check of a straight between two anchors\n1\n1\n1\n1\n"
      "1,Y,13480,2017,N,N,N\n"
      "1,N\n"
      "1,NM,0.300\n"
      "1,WEIGHT,,-Y\n"
      "1,2UDL,,-Y\n"
      "3,1,A,M,0.0,0.0,0.0,1500.0,0.0,0.0\n"
      "4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
      "4,1500.0,0.0,0.0,,,219.1,8.18,,0,0\n"
      "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n"
      "5,SUS,0,40,0.175,0.120,0,0,,,,,,1.1543,147\n"
      "5,SEIS,0,40,0.175,0.120,0,0,,,,,,1.1543,147\n"
      "5,THERM,1.0,40,0.175,0.120,0,0,,,,,,1.1543,147\n"
      "3,2,M,B,,,,3000.0,0.0,0.0\n"
      "4,1500.0,0.0,0.0\n"
      "8,UNITS,N,N,M\n"
      "8,M,SUS,0,-10000,0,0,0,0\n"
      "8,M,SEIS,0,0,4000,0,0,0\n"
      "U,1,S,SUS,O,SEIS,K,1.2,T,THERM\n"
      "*\n");
  ASSERT_NO_FATAL_FAILURE(job.run_chain());

  const double D = 219.1, t = 8.18, Z = pi * (std::pow(D, 4) - std::pow(D - 2 * t, 4)) / (32 * D);
  const double sp = 4.0 * D / (4 * t), s1 = sp + 3.75e6 / Z, s2 = sp + 5.25e6 / Z, s3 = 175.0;
  const double fh = 120.0, fa = (1.25 * 147 + 0.25 * 120) / 1.1543;
  ASSERT_NEAR(Z, 2.7555e5, 5.0);   // the hand values above
  ASSERT_NEAR(sp, 26.785, 1e-3);
  ASSERT_NEAR(s1, 40.394, 1e-3);
  ASSERT_NEAR(s2, 45.837, 1e-3);
  ASSERT_NEAR(fa, 185.18, 0.01);
  ASSERT_NEAR(s3 / fa, 0.945, 1e-3);
  ASSERT_NEAR((s1 + s3) / (fh + fa), 0.706, 1e-3);

  const std::string tl3 = talvtest::read_file(job.file("TL3"));
  std::vector<std::string> lines;
  {
    std::istringstream in(tl3);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const auto words = [](const std::string& l) {
    std::vector<std::string> w;
    std::istringstream in(l);
    for (std::string x; in >> x;) w.push_back(x);
    return w;
  };
  // The allowables line of the combination, under each branch's banner; its values by name.
  const auto kn = [](double v) { return rt_f(v * 1000); };
  const std::string allowables = "ALLOWABLES OF COMB  1 (kN/sqm):  fh" + kn(fh) + "  k fh" + kn(1.2 * fh) + "  fa" +
                                 kn(fa) + " (U 1.00, Eh/Ec 0.8663)  fh + fa" + kn(fh + fa);
  int named = 0;
  for (const std::string& l : lines) named += l.find(allowables) != std::string::npos;
  EXPECT_EQ(named, 2) << allowables << "\n" << tl3;   // under the banner of each branch
  const double by_sigma[5] = {0, fh, 1.2 * fh, fa, fh + fa};
  // Every results line: TOTAL / the allowable of its SIGMA = RATIO to the two decimals listed (at
  // the anchor A, the first end listed, the totals by hand too); every summary line likewise to its
  // three decimals.
  const std::pair<const char*, int> kCategories[] = {
      {"SUSTAINED", 1}, {"SUST+OCC", 2}, {"THERMAL/ALT", 3}, {"SUST+TH/ALT", 4}};
  const double hand[5] = {0, s1, s2, s3, s1 + s3};
  int checked = 0, summary = 0;
  // The results table comes first, then the summary, then the factor table.
  enum { kTable, kSummary, kAfter } part = kTable;
  for (const std::string& l : lines) {
    if (l.find("M A X I M U M") != std::string::npos) part = kSummary;
    if (l.find("S T R E S S   I N T E N S I F I C A T I O N") != std::string::npos) part = kAfter;
    const bool in_summary = part == kSummary;
    const std::vector<std::string> w = words(l);
    if (part == kTable && (l.find("SUSTAINED   ") != std::string::npos || l.find("SUS + ") != std::string::npos ||
                        l.find("THERMAL/ALT ") != std::string::npos)) {
      ASSERT_GE(w.size(), 4u) << l;
      std::string ratio = w.back();
      if (ratio.back() == '*') ratio.pop_back();
      const double total = std::stod(w[w.size() - 2]) / 1000;
      const int sigma = std::stoi(w[w.size() - 3]);
      ASSERT_TRUE(sigma >= 1 && sigma <= 4) << l;
      EXPECT_NEAR(total / by_sigma[sigma], std::stod(ratio), 0.0051) << l;
      if (checked < 4) {
        EXPECT_NEAR(total, hand[sigma], 0.002 * hand[sigma]) << l;
      }
      ++checked;
    }
    if (in_summary && w.size() >= 6 && l.find("STRESS RANGE") == std::string::npos) {
      for (const auto& [text, sigma] : kCategories) {
        const auto at = std::find(w.begin(), w.end(), text);
        if (at == w.end() || at + 2 >= w.end()) continue;
        EXPECT_NEAR(std::stod(*(at + 2)) / 1000 / by_sigma[sigma], std::stod(*(at + 1)), 0.00051) << l;
        ++summary;
      }
    }
  }
  EXPECT_GE(checked, 16) << tl3;
  EXPECT_EQ(summary, 4) << tl3;
}

// The classical check from its input file: the cantilever with the design code CLAS, edition 0,
// no pressure and no combination cards, run step by step (free, statics, TALVC1) and by tlrun. The classical section takes the thin-wall values of the mean radius
// rp = (D - t) / 2 = 54.14: A = 2 pi t rp = 2047.9 mm2, I = (4 rp^2 + t^2) A / 8 = 3.0107e6 mm4,
// Z = 2 I / D = 52 677.5 mm3 (the exact tube's). At the anchor M = 1e6 N mm: Sb = M / Z = 18.98 N/mm2; with no axial
// force and no pressure the classical total (design code row 4) is |Sa + Sb - Sp| = 18.98 N/mm2,
// listed as 18983 kN/m2, ratio 18.98 / 137.9 = 0.1377.
TEST(Chain, ClassicalCheckRunsFromItsInputFile) {
  Job job("CANTCL");
  std::string cards = cantilever_cards("CANTCL", "", "0");
  const auto swap = [&](const std::string& from, const std::string& to) {
    const std::size_t at = cards.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    cards.replace(at, from.size(), to);
  };
  swap("1,Y,31.3,2018,N,N,N\n", "1,Y,CLAS,0,N,N,N\n");
  swap("S,SUS,,,1,1\n", "");
  job.write_input(cards);
  for (const char* program : {"free", "statics", "TALVC1"}) {
    const talvtest::RunResult r = job.run(program);
    ASSERT_TRUE(r.exited && r.status == 0) << program << ": " << r.status << "\n" << r.out;
  }
  const double t = kWall, rp = (kOd - t) / 2, A = 2 * pi * t * rp, I = (4 * rp * rp + t * t) * A / 8;
  const double Z = 2 * I / kOd, sb = 1.0e6 / Z;
  ASSERT_NEAR(Z, 52677.5, 0.1);
  ASSERT_NEAR(sb, 18.98, 0.01);
  std::ifstream in(job.file("TL3"));
  const std::string tl3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string key = "MAXIMUM STRESS RATIO FOR CASE SUS      IS ";
  const std::size_t at = tl3.find(key);
  ASSERT_NE(at, std::string::npos) << tl3;
  EXPECT_NEAR(std::stod(tl3.substr(at + key.size(), 11)), sb * 1000, 1.0) << tl3.substr(at, 120);
  // tlrun runs the classical check after statics, as each code's check for its own code, and the
  // listing it leaves is the one TALVC1 wrote when run by hand.
  const talvtest::RunResult r = job.run("tlrun");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Static analysis   Classical Analysis"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TALV Classical Analysis\nAnalysis completed successfully"), std::string::npos) << r.out;
  std::ifstream again(job.file("TL3"));
  const std::string tl3_run((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  const std::size_t at_run = tl3_run.find(key);
  ASSERT_NE(at_run, std::string::npos) << tl3_run;
  EXPECT_EQ(tl3_run.substr(at_run, 120), tl3.substr(at, 120));
}

// BS 806 1993 and BS 7159 1989 on the cantilever: one load case SUS with allowable 130 N/mm2
// (card field 0.130), the BS 806 family's card "M,N" (non-sectionalised, no sustained case).
// The anchor end carries P L = 1e6 N mm; Z = pi/64 (114.3^4 - 102.26^4) / 57.15 = 52 677.5 mm3, so
// the combined stress is 1e6 / 52 677.5 = 18.98 N/mm2, listed as 18983 kN/m2, ratio 18.98 / 130
// = 0.146. The run driver starts DSGC03 or DSGC10 after statics.
TEST(Chain, Bs806AndBs7159CantileverChecks) {
  for (const std::string code : {"BS806,1993", "BS7159,1989"}) {
    const std::string name = code[2] == '8' ? "CANT806" : "CANT7159";
    Job job(name);
    std::string cards = cantilever_cards(name, "", "0");
    auto replace = [&](const std::string& from, const std::string& to) {
      const std::size_t at = cards.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      cards.replace(at, from.size(), to);
    };
    replace("1,Y,31.3,2018,N,N,N", "1,Y," + code + ",N,N,N");
    replace("0.2,0.1379,0,0", "0.2,0.130,0,0");
    replace("S,SUS,,,1,1\n", "M,N\n");
    job.write_input(cards);
    ASSERT_NO_FATAL_FAILURE(job.run_chain(name == "CANT806"));

    const double Z = section_modulus(kOd, kWall);
    ASSERT_NEAR(Z, 52677.5, 0.5);
    const double sc = 1.0e6 / Z;
    ASSERT_NEAR(sc, 18.98, 0.005);
    double r[12] = {};
    results_job.GetBS806Stresses(0, 0, true, 0, r);  // branch 1, piece 1, at A, case SUS
    EXPECT_NEAR(r[10], sc * 1000, 1e-4 * sc * 1000) << "combined stress, kN/m2";
    EXPECT_NEAR(r[11], sc / 130, 1e-4) << "ratio";
    EXPECT_NEAR(r[11], 0.146, 5e-4);

    std::ifstream in(job.file("TL3"));
    const std::string tl3((std::istreambuf_iterator<char>(in)), {});
    // Reference: 18.983 N/mm2 (1e6 / 52 677.5), listed in kN/m2.
    EXPECT_NE(tl3.find("THE STRESS CORRESPONDING TO MAXIMUM STRESS RATIO FOR CASE SUS      IS    18983. kN/sqm"),
              std::string::npos)
        << tl3;
    EXPECT_NE(tl3.find("S T R E S S   I N T E N S I F I C A T I O N   F A C T O R S"), std::string::npos);
  }
}

// BS 7159 with a given shear modulus, run in N m, lb ft and kg m output units: the same loads.
// A GRP line along X (114.3 x 6.02, E = 12 000 N/mm2, G = 2 000 N/mm2 given on the load-case
// card) from the anchor A, a vertical restraint at B (a = 1000 mm) and 1000 N down at the free
// end C (L = 2000 mm). The restraint takes R from compatibility at B, bending and shear:
//   R = P (a^2 (3L - a) / (6 E I) + s a / (G A)) / (a^3 / (3 E I) + s a / (G A)),
//   s = 2 - 1 / (3 ((r/t)^2 + 1/4)) = 1.99589 the tube's shear factor (r the mean radius),
//   I = 3.0105e6 mm4, A = 2047.8 mm2: R = 2.4247 P = 2424.7 N;
// the anchor then carries P - R = -1424.7 N and P L - R a = -424.7 N m, so the load on the
// support (as the library gives it) is Fy = +1424.7 N, Mz = +424.7 N m. With G taken from
// Poisson's ratio instead (12 000 / 2.6 = 4615 N/mm2) R would be 2466.4 N and Mz 466.4 N m.
// The library gives lb and lb ft, kg and kg m in the other two systems: 1 lb = 4.4482216 N,
// 1 lb ft = 1.3558179 N m, 1 kg = 9.80665 N.
TEST(Chain, Bs7159ShearModulusInEveryOutputUnit) {
  const double E = 12000.0, G = 2000.0, P = 1000.0, L = 2000.0, a = 1000.0;
  const double I = inertia(kOd, kWall), A = area(kOd, kWall);
  const double r = (kOd - kWall) / 2, sf = 2 - 1 / (3 * ((r / kWall) * (r / kWall) + 0.25));
  const double shear = sf * a / (G * A);
  const double R = P * (a * a * (3 * L - a) / (6 * E * I) + shear) / (a * a * a / (3 * E * I) + shear);
  ASSERT_NEAR(R, 2424.7, 0.5);   // the hand value above
  const double Fy = R - P, Mz = (R * a - P * L) / 1000;   // N, N m
  struct Unit {
    const char* word;
    double force, moment;   // N and N m per unit
  };
  const Unit units[] = {{"NM", 1.0, 1.0}, {"LBFT", 4.4482216, 1.3558179}, {"KGM", 9.80665, 9.80665}};
  for (const Unit& u : units) {
    SCOPED_TRACE(u.word);
    const std::string name = std::string("G7159") + u.word;
    Job job(name);
    job.write_input("1," + name + "\n1,GRP line with a shear modulus given\n1\n1\n1\n1\n1,Y,BS7159,1989,N,N,N\n1,N\n1," +
                    u.word + ",0.300\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"
                    "3,1,A,B,0.0,0.0,0.0,1000.0,0.0,0.0\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"
                    "4,1000.0,0.0,0.0,,,114.3,6.02,,0,0\n"
                    "5,UNITS,MM,M,BAR,,N,MM,N,MM,MM\n5,SUS,0,0,0.012,0.130,0,0,,,,0.002\n"
                    "3,2,B,C\n4,1000.0,0.0,0.0\n"
                    "8,UNITS,N,N,M\n8,C,SUS,0,-1000,0,0,0,0\n"
                    "9,UNITS,MM,N,MM\n9,B,T,Y\n"
                    "M,N\n*\n");
    ASSERT_NO_FATAL_FAILURE(job.run_chain());
    const int c = case_index("SUS");
    ASSERT_EQ(c, 0);
    double f[6] = {};
    results_job.GetAnchorForces(label_index("A"), c, f);
    EXPECT_NEAR(f[1] * u.force, Fy, 1e-3 * std::fabs(Fy)) << "anchor Fy";
    EXPECT_NEAR(f[5] * u.moment, Mz, 2e-3 * std::fabs(Mz)) << "anchor Mz";
  }
}

// A listing line that reports an error: "ERROR" other than in the plural of a heading or of a
// count of none ("0 ERRORS", "OF KNOWN UNFIXED ERRORS", "NO OF ERROR MESSAGES -    0").
bool error_line(const std::string& line) {
  const std::string count = "ERROR MESSAGES -";
  if (const auto at = line.find(count); at != std::string::npos) {
    const std::string rest = line.substr(at + count.size());
    return rest.find_first_not_of(' ') == std::string::npos || std::stoi(rest) != 0;
  }
  for (auto at = line.find("ERROR"); at != std::string::npos; at = line.find("ERROR", at + 1)) {
    if (at + 5 < line.size() && line[at + 5] == 'S') {
      // "n ERRORS": a count, which must be 0; a plural without a count is a heading.
      const auto end = line.find_last_not_of(' ', at == 0 ? 0 : at - 1);
      if (at > 0 && end != std::string::npos && std::isdigit(static_cast<unsigned char>(line[end]))) {
        const auto begin = line.find_last_not_of("0123456789", end);
        if (std::stoi(line.substr(begin == std::string::npos ? 0 : begin + 1)) != 0) return true;
      }
      continue;
    }
    return true;
  }
  return false;
}

// The card's fields, split at commas, blanks around them removed.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  std::string item;
  while (std::getline(in, item, ',')) {
    const auto b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
    f.push_back(b == std::string::npos ? "" : item.substr(b, e - b + 1));
  }
  return f;
}

using Vec = std::array<double, 3>;
Vec operator+(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec operator-(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec operator*(double k, const Vec& a) { return {k * a[0], k * a[1], k * a[2]}; }
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const Vec& a) { return std::sqrt(dot(a, a)); }
Vec unit(const Vec& a) { return (1 / norm(a)) * a; }
Vec cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The weight of one part of the pipe: w (N, downwards) at its centre of gravity (mm).
struct Weight {
  Vec at{};
  double w = 0;
};

// The weights of pipe and contents, part by part, from the branch and projection cards of an
// input whose masses are kg per m and whose lengths are mm (the remembered mass fields 9 and 10
// carried over blank fields; a branch without start co-ordinates starts where its start label
// was reached). A projection with a bend radius R turns into the next projection of its branch
// through an arc of angle theta: the straights lose R tan(theta / 2) at the corner each, the arc
// is R theta long with its centre of gravity R sin(theta / 2) / (theta / 2) from the arc's centre
// towards the corner; the arc takes the mass of the projection that carries the radius.
struct Model {
  std::vector<Weight> parts;
  std::vector<std::pair<std::string, Vec>> labels;  // end labels and their co-ordinates, mm
};
Model weights(const std::string& input, double weight_factor, double contents_factor) {
  struct Projection {
    Vec v{};
    double radius = 0, mass = 0;  // kg per m of pipe and contents (factored)
  };
  struct Branch {
    Vec start{};
    std::string end;
    std::vector<Projection> p;
  };
  std::vector<Branch> branches;
  Model out;
  auto& labels = out.labels;
  auto place = [&labels](const std::string& l) -> Vec {
    for (const auto& [name, at] : labels)
      if (name == l) return at;
    ADD_FAILURE() << "label " << l << " not placed";
    return {};
  };
  auto close = [&labels](const Branch& b) {
    Vec at = b.start;
    for (const auto& p : b.p) at = at + p.v;
    labels.emplace_back(b.end, at);
  };
  double pipe = 0, contents = 0;
  std::stringstream in(input);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = fields(line);
    if (f.empty()) continue;
    if (f[0] == "*") break;
    auto given = [&f](std::size_t i) { return i < f.size() && !f[i].empty(); };
    auto num = [&f, &given](std::size_t i) { return given(i) ? std::stod(f[i]) : 0.0; };
    if (f[0] == "3") {
      if (!branches.empty()) close(branches.back());
      Branch b;
      if (given(4)) {
        b.start = {num(4), num(5), num(6)};
        labels.emplace_back(f[2], b.start);
      } else {
        b.start = place(f[2]);
      }
      b.end = f[3];
      branches.push_back(b);
    }
    if (f[0] != "4" || f.size() < 2 || f[1] == "UNITS" || branches.empty()) continue;
    if (given(9)) pipe = num(9);
    if (given(10)) contents = num(10);
    branches.back().p.push_back({{num(1), num(2), num(3)}, num(5), weight_factor * pipe + contents_factor * contents});
  }
  if (!branches.empty()) close(branches.back());
  for (const Branch& br : branches) {
    Vec corner = br.start;
    double cut_before = 0;  // the start of this straight taken by the bend before it, mm
    for (std::size_t i = 0; i < br.p.size(); ++i) {
      const Projection& p = br.p[i];
      const double L = norm(p.v);
      if (L == 0) continue;
      const Vec u = unit(p.v);
      const Vec next = corner + p.v;
      double cut = 0;
      if (p.radius > 0) {
        if (i + 1 >= br.p.size() || norm(br.p[i + 1].v) == 0) {
          ADD_FAILURE() << "a bend at the end of a branch is not handled here";
        } else {
          const Vec v = unit(br.p[i + 1].v);
          const double theta = std::acos(std::clamp(dot(u, v), -1.0, 1.0)), R = p.radius;
          cut = R * std::tan(theta / 2);
          // The arc's centre lies R from its first tangent point, towards the outgoing leg.
          const Vec centre = next - cut * u + R * unit(v - dot(v, u) * u);
          const Vec gravity = centre + (R * std::sin(theta / 2) / (theta / 2)) * unit(next - centre);
          out.parts.push_back({gravity, p.mass * R * theta / 1000 * kG0});
        }
      }
      const double straight = L - cut_before - cut;
      out.parts.push_back({corner + ((cut_before + straight / 2) * u), p.mass * straight / 1000 * kG0});
      cut_before = cut;
      corner = next;
    }
  }
  return out;
}

// Case 4. The sample job through free and tlrun: both end well, the three listings exist without
// error lines, and under the sustained case (weight, contents and pressure; pressure adds no
// external force) the vertical loads on the anchors and supports add up to the weight of pipe
// and contents. From the sample's cards:
//   6 inch line: tangents 3000 + (2000 + 3000) + 3000 + (2000 + 3000) + 2000 = 18000 mm, two
//   90 degree bends of R = 229 mm each shorter by 2 R - pi R / 2 = 98.3 mm: 17803.4 mm at
//   28.2025 + 18.64 = 46.8425 kg/m = 834.0 kg; 4 inch drain 1500 mm at 16.0407 + 8.21 =
//   24.2507 kg/m = 36.4 kg; together 870.3 kg = 8535 N, carried downwards (-Y) by the supports.
// With the parts' centres of gravity (straights at their middles, arcs at their centroids) the
// loads on the supports also have the weights' moment about the origin, and no horizontal sum.
TEST(Chain, SampleJobRunsAndItsSupportsCarryTheWeight) {
  const std::string input = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  ASSERT_FALSE(input.empty());
  // The weight computation below takes these units and the sustained case's weight factors 1, 1.
  ASSERT_NE(input.find("\n4,UNITS,MM,MM,MM,MM,KG,M,KG,M\n"), std::string::npos);
  ASSERT_NE(input.find("\n5,SUS,0,10,0.20339,0.1379,1,1,"), std::string::npos);
  ASSERT_NE(input.find("\n1,WEIGHT,,-Y\n1,2UDL,,-Y\n"), std::string::npos);
  const Model cards = weights(input, 1.0, 1.0);
  double W = 0;
  Vec moment{};  // of the weights about the origin, N m
  for (const Weight& p : cards.parts) {
    W += p.w;
    moment = moment + cross((1.0 / 1000) * p.at, {0, -p.w, 0});
  }
  ASSERT_NEAR(W, 8535.0, 5.0);  // the hand value above

  Job job("SAMPLE");
  job.write_input(input);
  const talvtest::RunResult f = job.run("free");
  EXPECT_TRUE(f.exited && f.status == 0) << "free: " << f.status << "\n" << f.out;
  const talvtest::RunResult t = job.run("tlrun");
  EXPECT_TRUE(t.exited && t.status == 0) << "tlrun: " << t.status << "\n" << t.out;
  EXPECT_NE(t.out.find("Analysis completed successfully"), std::string::npos) << t.out;
  for (const char* ext : {"TL1", "TL2", "TL3"}) {
    const std::string listing = job.file(ext);
    ASSERT_FALSE(listing.empty()) << "no listing ." << ext;
    std::stringstream in(talvtest::read_file(listing));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      EXPECT_FALSE(error_line(line)) << "." << ext << " line " << n << ": " << line;
    }
  }

  const std::string sv1 = job.file("SV1");
  ASSERT_FALSE(sv1.empty());
  ASSERT_TRUE(results_job.InitialiseJob(sv1, false));
  EXPECT_EQ(results_job.GetJobParameters()->vertical, talv::VerticalAxis::Y);
  const int c = case_index("SUS");
  ASSERT_GE(c, 0);
  const results::ResultModel& model = results_job.GetResultModel();
  Vec force{}, about{};  // the loads on the supports and their moment about the origin
  int anchors = 0, constraints = 0;
  std::string listed;
  for (std::size_t i = 0; i < model.labels.size(); ++i) {
    const int support = model.labels[i].support;
    if (support != 1 && support != 2) continue;
    double r[6] = {};
    if (support == 1) {
      results_job.GetAnchorForces(static_cast<int>(i), c, r);
      ++anchors;
    } else {
      results_job.GetConstraintForces(static_cast<int>(i), c, r);
      ++constraints;
    }
    // The support's place from the cards, in m.
    Vec at{};
    bool placed = false;
    for (const auto& [name, g] : cards.labels)
      if (name == model.labels[i].text) {
        at = (1.0 / 1000) * g;
        placed = true;
      }
    EXPECT_TRUE(placed) << model.labels[i].text;
    const Vec f{r[0], r[1], r[2]};
    force = force + f;
    about = about + cross(at, f) + Vec{r[3], r[4], r[5]};
    listed += " " + model.labels[i].text + " (" + std::to_string(r[0]) + " " + std::to_string(r[1]) + " " +
              std::to_string(r[2]) + ")";
  }
  EXPECT_EQ(anchors, 2) << listed;      // A10, C60
  EXPECT_EQ(constraints, 3) << listed;  // B20, S40, L50
  // The supports carry the weight: vertically all of it, horizontally nothing, and the moment
  // of their loads about the origin is that of the weights (tolerance 0.5 % of W over 1 m).
  EXPECT_NEAR(force[1], -W, 0.005 * W) << "loads on the supports:" << listed;
  EXPECT_NEAR(force[0], 0.0, 0.005 * W) << listed;
  EXPECT_NEAR(force[2], 0.0, 0.005 * W) << listed;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(about[k], moment[k], 0.005 * W) << "moment component " << k;
}

}  // namespace

namespace {

// The Class 1 sample of examples/: free, statics and asmeone1 end with 0 and the listing gives
// the anchor's usage factor of examples/README.md: Sn = Sp = 10 000 N x 2000 mm / Z = 379.7
// N/mm2 below 3 Sm, Ke = 1, Salt = 189.8 N/mm2, 26.86 ksi at the curve's modulus (28.3E6 psi
// against 200 000 N/mm2); the 2009 austenitic curve between 1E5 cycles at 28.4 ksi and 2E5 at
// 24.4 ksi allows 1E5 x 2^(log(28.4/26.86) / log(28.4/24.4)) = 129 000 cycles: 1000 of them use
// 0.0078. The statics listing carries the shipped bulletin, not the missing-bulletin warning.
TEST(Chain, Class1SampleOfTheDefaultMaterialCategory) {
  const std::string input = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/CLASS1.INP");
  ASSERT_FALSE(input.empty());
  ASSERT_NE(input.find("\n8,TIP,CYC,0,-10000,0,0,0,0\n"), std::string::npos);
  Job job("CLASS1");
  job.write_input(input);
  for (const char* program : {"free", "statics", "asmeone1"}) {
    const talvtest::RunResult r = job.run(program);
    ASSERT_TRUE(r.exited && r.status == 0) << program << ": " << r.status << "\n" << r.out;
  }
  const double Z = section_modulus(kOd, kWall);
  const double S = 10000.0 * 2000.0 / Z;
  ASSERT_NEAR(S, 379.67, 0.01);
  // N/mm2 to ksi: 0.1450377; the curve's modulus 28.3E6 psi is 28.3E6 x 6.894757E-3 N/mm2.
  const double salt_ksi = S / 2 * (28.3e6 * 6.894757e-3 / kE) * 0.1450377;
  ASSERT_NEAR(salt_ksi, 26.86, 0.01);
  const double cycles = 1e5 * std::pow(2.0, std::log10(28.4 / salt_ksi) / std::log10(28.4 / 24.4));
  ASSERT_NEAR(1000 / cycles, 0.0078, 0.0001);
  const std::string tl3 = talvtest::read_file(job.file("TL3"));
  // Reference to five figures (379.67 and 189.83 N/mm2 above, in kN/m2); the sixth is a
  // regression value, as the listing prints it.
  EXPECT_NE(tl3.find(" 379669.    379669.   189834. "), std::string::npos) << tl3;
  EXPECT_NE(tl3.find("CUMULATIVE USAGE FACTOR  0.008"), std::string::npos) << tl3;
  const std::string tl2 = talvtest::read_file(job.file("TL2"));
  EXPECT_NE(tl2.find("KNOWN LIMITATIONS OF THIS RELEASE"), std::string::npos);
  EXPECT_EQ(tl2.find("THE FILE WHICH SHOULD CONTAIN DETAILS"), std::string::npos);
}

// Case 6. A units card holds from where it stands, and a value remembered for a blank field keeps
// the value it was read as: each job with a units card among its cards gives the model file and
// the listings (the run dates and the files' times masked) of its twin written in one unit.
//   - "5,UNITS" in N/mm2 between branch 1's SUS card and its OPE and EXP cards at 1.0 N/mm2:
//     the sample, whose OPE and EXP are 10 bar on every branch;
//   - the same units card on branch 4 with one OPE card of 1.0: the sample with an OPE card of
//     10 bar there (SUS and EXP of 10 bar stay 10 bar on branches 4 to 6);
//   - the drain T30-D70 as two pieces of 750 mm, the second after "4,UNITS,M" as -0.75: the drain
//     in two pieces of 750 mm.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string masked_listing(const std::string& path) {
  static const std::regex run_date("[0-9]{2}-[A-Z][a-z]{2}-[0-9]{2}");
  static const std::regex file_time("[0-9]{2}-[0-9]{2}-[0-9]{4} +[0-9]{2}:[0-9]{2}");
  return std::regex_replace(std::regex_replace(talvtest::read_file(path), run_date, "##-###-##"), file_time, "##-##-#### ##:##");
}

TEST(Chain, AUnitsCardHoldsFromWhereItStands) {
  const std::string sample = talvtest::read_file(std::string(TALV_SOURCE_DIR) + "/examples/SAMPLE.INP");
  const std::string sus = "5,SUS,0,10,0.20339,0.1379,1,1,,,,,,1\n", ope = "5,OPE,2.214,10,", exp = "5,EXP,2.214,10,";
  const std::string n_mm2 = "5,UNITS,MM,M,N,MM,N,MM,N,MM,MM\n";
  const std::string branch4 = "4,3000.0,0.0,0.0\n3,5";
  const std::string drain = "4,0.0,-1500.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21\n";
  const std::string half = "4,0.0,-750.0,0.0,T3,,114.3,6.02,4.268,16.0407,8.21\n";
  struct Twins {
    const char* what;
    std::string cards, twin;
  };
  const Twins twins[] = {
      {"a units card between branch 1's load case cards",
       replaced(replaced(replaced(sample, sus, sus + n_mm2), ope, "5,OPE,2.214,1.0,"), exp, "5,EXP,2.214,1.0,"), sample},
      {"a units card and one OPE card on branch 4", replaced(sample, branch4, "4,3000.0,0.0,0.0\n" + n_mm2 + "5,OPE,,1.0\n3,5"),
       replaced(sample, branch4, "4,3000.0,0.0,0.0\n5,OPE,,10\n3,5")},
      {"a units card between the drain's two pieces", replaced(sample, drain, half + "4,UNITS,M\n4,0.0,-0.75,0.0\n"),
       replaced(sample, drain, half + "4,0.0,-750.0,0.0\n")},
  };
  for (const Twins& t : twins) {
    SCOPED_TRACE(t.what);
    Job job("SAMPLE"), twin("SAMPLE");
    job.write_input(t.cards);
    twin.write_input(t.twin);
    for (const Job* j : {&job, &twin})
      for (const char* program : {"free", "tlrun"}) {
        const talvtest::RunResult r = j->run(program);
        ASSERT_TRUE(r.exited && r.status == 0) << program << ": " << r.status << "\n" << r.out;
      }
    EXPECT_EQ(talvtest::read_file(job.file("BIN")), talvtest::read_file(twin.file("BIN")));
    for (const char* ext : {"TL2", "TL3"}) EXPECT_EQ(masked_listing(job.file(ext)), masked_listing(twin.file(ext))) << ext;
  }
}

}  // namespace
