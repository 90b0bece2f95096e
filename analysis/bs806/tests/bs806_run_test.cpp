// DSGC03 and DSGC10 run on test-built results files: section words against hand calculations,
// the placement of the sections on first and second runs, the occasional check with dynamics,
// the sectionalised analysis, the warnings at the end of the listing and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "../../codecheck/tests/job_run.hpp"
#include "../../codecheck/tests/listing_columns.hpp"
#include "../../codecheck/tests/sv1_fixture.hpp"
#include "../../statics/tests/sv1dump.hpp"
#include "codecheck/dynfile.hpp"
#include "statics/sv1layout.hpp"

namespace {

using fixture::i32;

const std::string kDsgc03 = std::string(TALV_BIN_DIR) + "/DSGC03";
const std::string kDsgc10 = std::string(TALV_BIN_DIR) + "/DSGC10";
constexpr i32 kBs806_1993 = 37, kBs7159 = 10, kB313 = 66;

// The BS 806 family's combination block: head, the two case lists, occasional combinations.
struct Occ {
  float strfac = 1.0f;
  i32 isus = 0;
  std::vector<i32> soc, doc;
};
struct Block {
  std::vector<i32> msr, mhs;
  i32 isust = 0, nidw = 0;
  std::vector<Occ> occ;
  i32 isec = 1;
  bool present = true;
  i32 msr_count = -1;   // a count other than the list's length (a damaged block)
};

struct Built {
  fixture::Built b;
  i32 block = 0;
  i32 free = 0;   // free address after the block
};

// The block's words: the head (the two list counts, isust, nidw), the lists, then per occasional
// combination strfac, isus, the two counts and the two lists.
std::vector<i32> block_words(const Block& k) {
  std::vector<i32> w = {k.msr_count >= 0 ? k.msr_count : static_cast<i32>(k.msr.size()),
                        static_cast<i32>(k.mhs.size()), k.isust, k.nidw};
  w.insert(w.end(), k.msr.begin(), k.msr.end());
  w.insert(w.end(), k.mhs.begin(), k.mhs.end());
  for (const Occ& o : k.occ) {
    w.insert(w.end(), {sv1::real_word(o.strfac), o.isus, static_cast<i32>(o.soc.size()), static_cast<i32>(o.doc.size())});
    w.insert(w.end(), o.soc.begin(), o.soc.end());
    w.insert(w.end(), o.doc.begin(), o.doc.end());
  }
  return w;
}

// The job with the block at the free address, through the shared builder.
Built build(fixture::Job j, const Block& k) {
  j.block = k.present;
  j.block_words = k.present ? block_words(k) : std::vector<i32>{};
  j.ncomb = static_cast<i32>(k.occ.size());
  j.isec = k.isec;
  Built out;
  out.b = fixture::build(j);
  out.block = k.present ? out.b.block : 0;
  out.free = out.b.free_after;
  return out;
}

// One branch A-B of `pieces` straights of 114.3 x 6.02 along X, `ncases` load cases with
// allowable 130.
fixture::Job job(i32 code, int ncases, int pieces = 1) {
  fixture::Job j;
  j.code = code;
  j.cases.assign(static_cast<std::size_t>(ncases), fixture::CaseData{130.0f});
  fixture::Branch b;
  for (int p = 1; p <= pieces; ++p)
    b.pieces.push_back(fixture::straight(1, p, {1, 0, 0}, 114.3f, 6.02f, static_cast<std::size_t>(ncases)));
  j.branches.push_back(b);
  return j;
}

float& end_moment(fixture::Job& j, int piece, int c, int end, int axis) {
  return j.branches[0].pieces[static_cast<std::size_t>(piece - 1)].forces[static_cast<std::size_t>(c - 1)]
      [static_cast<std::size_t>(6 * (end - 1) + 3 + axis)];
}

// The sustained section of a results file: start from word 2 of the code's pair, layout from
// the shared layout function.
struct Section {
  testsv1::Sv1Dump d;
  sv1::Layout L;
  sv1::Bs806Section s;
  i32 start = 0;
  Section(const std::string& path, i32 code, bool bs7159) : d(path) {
    const sv1::MainT m = d.main_t();
    L = sv1::compute_layout(d.i(1), m.counts());
    start = d.i(L.code_pair(code) + 1);
    s = sv1::bs806_section(m.nrhv, m.nbran, start, bs7159);
  }
  i32 piece(int b, int p) const { return d.i(s.iadr3[0] + b - 1) + s.leng3[2] + s.lngst * (p - 1); }
  // Stress word j (0 sigt, 1 pstrl, 2 sigb, 3 sigp, 4 sigbt, 5 sigbnd, 6 sigc, 7 siglo) of slot i.
  float stress(int p, int i, int end, int j) const { return d.r(piece(1, p) + s.iadr3[5] + 16 * (i - 1) + 8 * (end - 1) + j); }
  float moment(int p, int i, int end, int j) const { return d.r(piece(1, p) + s.iadr3[4] + 6 * (i - 1) + 3 * (end - 1) + j); }
  float ratio(int p, int i, int end, int n) const { return d.r(piece(1, p) + s.iadr3[6] + (i - 1) + n * (end - 1)); }
};

// Scratch files of a run (the warnings file, the dynamics work file) left in the job's folder.
int scratch_files(const codecheck_test::JobRun& r) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(r.dir.str()))
    if (e.path().filename().string().rfind("SCRATCH_", 0) == 0) ++n;
  return n;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The cantilever of 114.3 x 6.02: 1000 N at 1000 mm gives 1e6 N mm at the anchor end.
// Z = pi/32 (114.3^4 - 102.26^4) / 114.3 = 52 677.5 mm3, so the combined stress is
// 1e6 / 52 677.5 = 18.98 N/mm2, listed 18983 kN/m2; ratio 18.98 / 130 = 0.146.
TEST(Bs806Run, CantileverStressAndListing) {
  for (const auto& [program, code, grp] : {std::tuple{kDsgc03, kBs806_1993, false}, {kDsgc10, kBs7159, true}}) {
    fixture::Job j = job(code, 1);
    end_moment(j, 1, 1, 1, 2) = -1.0e6f;
    codecheck_test::JobRun r(program, grp ? "bs7159_cant" : "bs806_cant");
    fixture::write_words(r.sv1(), build(j, Block{}).b.words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    Section s(r.sv1(), code, grp);
    const double Z = fixture::section_modulus(114.3, 6.02);
    EXPECT_NEAR(Z, 52677.5, 0.5);
    EXPECT_NEAR(s.stress(1, 1, 1, 6), 1.0e6 / Z, 1e-3);
    EXPECT_NEAR(s.ratio(1, 1, 1, 1), 1.0e6 / Z / 130, 1e-5);
    const std::string l = r.listing();
    // The summary names the unit of its stress: it stands pages away from the column headings.
    EXPECT_NE(l.find("THE STRESS CORRESPONDING TO MAXIMUM STRESS RATIO FOR CASE CASE1    IS    18983. kN/sqm IN BRANCH   1 "
                     "AT POINT  0"),
              std::string::npos)
        << l;
    // Under the branch's banner, the allowable that ratio is taken against, in kN/sqm.
    EXPECT_NE(l.find("***\n                ALLOWABLES (RATIO = COMB STRESS / ALLOWABLE):  CASE1   130000.\n"),
              std::string::npos)
        << l;
    EXPECT_NE(l.find(grp ? "( BS7159 1989 (GRP) )" : "(BS806)"), std::string::npos);
    EXPECT_NE(l.find("   1  0 STRAIGHT INITIAL  CASE1"), std::string::npos) << l;
  }
}

// Section values of D 100, t 5 under a pressure of 1 and no moments: longitudinal pressure
// stress d^2 / (D^2 - d^2) = 8100 / 1900 = 4.263, hoop (D - t) / (2t) = 9.5. A mitre of 45
// degrees with two joints (psi = 11.25 degrees) multiplies the hoop stress by
// 1 + 0.6427 sqrt(47.5 / 5) tan 11.25 = 1.394.
TEST(Bs806Run, PressureFactorsOfStraightAndMitre) {
  fixture::Job j = job(kBs806_1993, 1, 2);
  j.cases[0].p = 1.0f;
  for (auto& p : j.branches[0].pieces) {
    p.head.odp = 100;
    p.head.thikp = p.head.thikr = 5;
  }
  sv1::ElementHead& m = j.branches[0].pieces[1].head;
  m.ippty = 6;
  m.a = {1, 0, 0};
  const float c = std::cos(static_cast<float>(M_PI / 4)), sn = std::sin(static_cast<float>(M_PI / 4));
  m.at = {c, sn, 0};
  m.bendr = 150;
  m.sifin.io = 2;
  codecheck_test::JobRun r(kDsgc03, "bs806_pressure");
  fixture::write_words(r.sv1(), build(j, Block{}).b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kBs806_1993, false);
  EXPECT_NEAR(s.stress(1, 1, 1, 1), 8100.0 / 1900.0, 1e-4);   // pstrl
  EXPECT_NEAR(s.stress(1, 1, 1, 3), 9.5, 1e-4);               // sigp
  EXPECT_NEAR(s.stress(1, 1, 1, 6), 9.5, 1e-4);               // sigc
  const double f = 1 + 0.6427 * std::sqrt(47.5 / 5) * std::tan(11.25 * M_PI / 180);
  EXPECT_NEAR(f, 1.394, 5e-4);
  EXPECT_NEAR(s.stress(2, 1, 1, 3), 9.5 * f, 1e-3);
}

// Placement: F, nbran 1, nrhv 2, P 3: the section at F, the free address F + 1 + (6 x 2 + 12)
// + (5 x 2 + 28) + 3 (26 x 2 + 54) = F + 381, the occasional section at F + 381; a second run
// keeps all three.
TEST(Bs806Run, SectionPlacementOnFirstAndSecondRun) {
  fixture::Job j = job(kBs806_1993, 2, 3);
  end_moment(j, 1, 1, 1, 2) = 1.0e5f;
  Block k;
  k.occ = {Occ{1.2f, 1, {2}, {}}};
  const Built b = build(j, k);
  codecheck_test::JobRun r(kDsgc03, "bs806_place");
  fixture::write_words(r.sv1(), b.b.words);
  for (int run = 1; run <= 2; ++run) {
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    const testsv1::Sv1Dump d(r.sv1());
    const i32 F = b.free;
    EXPECT_EQ(d.i(b.b.layout.code_pair(kBs806_1993) + 1), F) << "run " << run;
    EXPECT_EQ(d.i(b.b.layout.free_word()), F + 381) << "run " << run;
    // The occasional branch list at F + 381 points past the list (1) and the system block (6).
    EXPECT_EQ(d.i(F + 381), F + 381 + 1 + 6) << "run " << run;
    EXPECT_EQ(d.i(F), F + 1 + 24) << "run " << run;
  }
}

// Occasional moments. Time history (signed results): static (100, 0, 0) and (-30, 0, 0) sum to
// S = (70, 0, 0); with D = (0, 50, 0), S . D = 0, so O = D - S = (-70, 50, 0) and
// |O| = sqrt(4900 + 2500) = 86.02. Spectrum: S = (-70, 0, 0), D = (20, 5, 0) gives
// (|Sx| + Dx, |Sy| + Dy, |Sz| + Dz) = (90, 5, 0), |O| = 90.139.
TEST(Bs806Run, OccasionalMomentsWithDynamics) {
  for (const bool history : {true, false}) {
    fixture::Job j = job(kBs806_1993, 2);
    j.isdy = 2;
    j.ndcomb = 2;
    j.imin = history ? 0 : 1;   // the diagnostic printout of the moments
    j.branches[0].pieces[0].head.kin = 19;   // a tee marker without a tee: a warning in both passes
    Block k;
    if (history) {
      end_moment(j, 1, 1, 1, 0) = 100;
      end_moment(j, 1, 2, 1, 0) = -30;
      k.occ = {Occ{1.0f, 0, {1, 2}, {7, 8}}};
    } else {
      end_moment(j, 1, 1, 1, 0) = -70;
      k.occ = {Occ{1.0f, 0, {1}, {7}}};
    }
    codecheck_test::JobRun r(kDsgc03, history ? "bs806_th" : "bs806_rs");
    fixture::write_words(r.sv1(), build(j, k).b.words);
    codecheck::DynFile dyn;
    dyn.icue = history ? 2 : 1;
    dyn.cases = {7, 8};
    codecheck::DynPiece piece;
    // Moments in N m (times 1000 in the check's N mm).
    const std::vector<float> p1 = history ? std::vector<float>{0, 0, 0, 0, 0.05f, 0, 0, 0, 0, 0, 0, 0}
                                          : std::vector<float>{0, 0.02f, 0.005f, 0, 0, 0, 0, 0};
    piece.points = {p1, p1};
    dyn.branches = {codecheck::DynBranch{1, {piece}}};
    codecheck::write_dyn_file(r.job + ".DYN", dyn);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    const testsv1::Sv1Dump d(r.sv1());
    const sv1::Layout L = sv1::compute_layout(d.i(1), d.main_t().counts());
    const i32 occ = d.i(L.free_word());
    const i32 piece_rec = d.i(occ) + 5 * 1;
    const float bmoc = d.r(piece_rec + 2 + 1);
    const double expected = history ? std::sqrt(70.0 * 70 + 50.0 * 50) : std::sqrt(90.0 * 90 + 5.0 * 5);
    EXPECT_NEAR(bmoc, expected, 1e-3);
    EXPECT_EQ(scratch_files(r), 0);
    const std::string l = r.listing();
    EXPECT_EQ(count(l, "WARNING - TEE PIECE MARKER DEFAULTS AT A"), 1) << l;
    EXPECT_EQ(count(l, "D I A G N O S T I C   P R I N T O U T"), history ? 0 : 1);
    if (!history) {
      // Static case 1 at A, the response of case 7 and the result 0, 90.139, 90.139 (N mm).
      EXPECT_NE(l.find("    1   0  STRAIGHTINITIAL     1    SOCC    1             -70.             0.             0."),
                std::string::npos)
          << l;
      EXPECT_NE(l.find("RESP    7              20.             5.             0."), std::string::npos);
      EXPECT_NE(l.find("RSLT    0               0.            90.            90."), std::string::npos);
    }
    if (history) {
      EXPECT_EQ(count(l, "HAS MORE THAN ONE TIME-HISTORY CASE - ONLY THE FIRST IS USED"), 1) << l;
    }
    EXPECT_NE(l.find("O C C A S I O N A L    L O A D I N G"), std::string::npos);
    // Under the branch's banner of the occasional table, the combination's factor times the
    // allowable of its static occasional case 1 (130 N/mm2), which its ratio is taken against.
    EXPECT_NE(l.find("***\n                ALLOWABLES (RATIO = COMBINED STRESS / ALLOWABLE):  COMB  1: 1.00 x   130000. "
                     "(CASE1)\n"),
              std::string::npos)
        << l;
    // The stress (F10.0) in its unit.
    const std::string occ_line = "THE STRESS CORRESPONDING TO THE MAXIMUM STRESS RATIO FOR COMBINATION NO.   1 IS ";
    const std::size_t at_summary = l.find(occ_line);
    ASSERT_NE(at_summary, std::string::npos) << l;
    EXPECT_EQ(l.substr(at_summary + occ_line.size() + 10, 18), " kN/sqm IN BRANCH ") << l.substr(at_summary, 130);
  }
}

// Sectionalised analysis: in-plane moments +10 and -30 of two stress-range cases give the range
// 40; of two hot-stress cases 30 + 0.5 x 10 = 35.
TEST(Bs806Run, SectionalisedRangeAndHotStress) {
  fixture::Job j = job(kBs806_1993, 4);
  const float mz[] = {10, -30, 10, -30};
  for (int c = 1; c <= 4; ++c) end_moment(j, 1, c, 1, 2) = mz[c - 1];
  Block k;
  k.isec = 2;
  k.msr = {1, 2};
  k.mhs = {3, 4};
  codecheck_test::JobRun r(kDsgc03, "bs806_sect");
  fixture::write_words(r.sv1(), build(j, k).b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kBs806_1993, false);
  EXPECT_NEAR(s.moment(1, 5, 1, 0), 40.0f, 1e-4);
  EXPECT_NEAR(s.moment(1, 6, 1, 0), 35.0f, 1e-4);
  const std::string l = r.listing();
  EXPECT_NE(l.find("SECT.MSR"), std::string::npos) << l;
  EXPECT_NE(l.find("SECT.MHS"), std::string::npos);
  EXPECT_NE(l.find("USER SPECIFIED MAXIMUM STRESS RANGE CASES"), std::string::npos);
  // The range and the hot stress in their unit (the fixture's stresses are N/mm2, listed x 1000).
  // Each text, its blanks and the stress (F9.0), then the unit.
  const std::string range_line = "THE STRESS RANGE CORRESPONDING TO THE MAXIMUM STRESS RANGE RATIO IS   ";
  const std::size_t range = l.find(range_line);
  ASSERT_NE(range, std::string::npos) << l;
  EXPECT_EQ(l.substr(range + range_line.size() + 9, 18), " kN/sqm IN BRANCH ") << l.substr(range, 130);
  const std::string hot_line = "THE HOT STRESS CORRESPONDING TO THE MAXIMUM HOT STRESS RATIO IS       ";
  const std::size_t hot = l.find(hot_line);
  ASSERT_NE(hot, std::string::npos) << l;
  EXPECT_EQ(l.substr(hot + hot_line.size() + 9, 18), " kN/sqm IN BRANCH ") << l.substr(hot, 130);
}

// The sustained case at a tee end takes the loads and allowable of the reference case; a
// reference case of 0 names no case, so the sustained case keeps its own.
TEST(Bs806Run, SustainedCaseAtATeeEnd) {
  for (const i32 nidw : {2, 0}) {
    fixture::Job j = job(kBs806_1993, 2);
    j.branches[0].pieces[0].head.kin = 19;
    j.branches[0].tee = {-1, 0};
    sv1::TeeRecord t;
    t.dc_m = {1, 0, 0};
    t.od_m = 114.3f;
    t.thik_m = 6.02f;
    t.dc_b = {0, 1, 0};
    t.od_b = 114.3f;
    t.thik_b = 6.02f;
    j.tees = {t};
    end_moment(j, 1, 1, 1, 2) = 1.0e6f;
    end_moment(j, 1, 2, 1, 2) = 2.0e6f;
    Block k;
    k.isust = 1;
    k.nidw = nidw;
    codecheck_test::JobRun r(kDsgc03, "bs806_nidw" + std::to_string(nidw));
    fixture::write_words(r.sv1(), build(j, k).b.words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    Section s(r.sv1(), kBs806_1993, false);
    // Run end of the tee (kind 2): I = (T^2 + 4 rm^2) T rm 2 pi / 8, f = rm / I, factors 1.
    const double rm = (114.3 - 6.02) / 2, T = 6.02;
    const double I = (T * T + 4 * rm * rm) * T * rm * 2 * M_PI / 8;
    EXPECT_NEAR(s.moment(1, 1, 1, 0), nidw == 2 ? 2.0e6 : 1.0e6, 1);
    EXPECT_NEAR(s.stress(1, 1, 1, 5), (nidw == 2 ? 2.0e6 : 1.0e6) * rm / I, 1e-3);
    // The sustained case keeps its own name in the results rows and the summary.
    const std::string l = r.listing();
    EXPECT_EQ(l.find("*NIDWSJ*"), std::string::npos) << l;
    EXPECT_NE(l.find("   1  0 STRAIGHT TEE1     CASE1    "), std::string::npos) << l;
    EXPECT_NE(l.find("MAXIMUM STRESS RATIO FOR CASE CASE1    IS "), std::string::npos) << l;
    // The allowables under the banner say which allowable the tee end's ratio is taken against:
    // case 2's 130 N/mm2, in kN/sqm (both cases hold 130 here, so the words carry the difference).
    EXPECT_EQ(l.find("CASE1 AT TEE ENDS, OF CASE2   130000.") != std::string::npos, nidw == 2) << l;
  }
}

TEST(Bs806Run, RefusalsEndNonZero) {
  {
    // A B31.3 job: both programs refuse it and write no section.
    for (const auto& [program, text] : {std::pair{kDsgc03, "***** ERROR - job deck is not BS 806 *****"},
                                        {kDsgc10, "***** ERROR - job deck is not BS 7159 *****"}}) {
      codecheck_test::JobRun r(program, "bs806_b313");
      const Built b = build(job(kB313, 1), Block{});
      fixture::write_words(r.sv1(), b.b.words);
      const testrun::Result res = r.go();
      EXPECT_NE(res.status, 0);
      EXPECT_NE(res.out.find(std::string(19, ' ') + text), std::string::npos) << res.out;
      const testsv1::Sv1Dump d(r.sv1());
      EXPECT_EQ(d.i(b.b.layout.code_pair(kB313) + 1), 0);
      EXPECT_EQ(scratch_files(r), 0);
      EXPECT_FALSE(std::filesystem::exists(r.job + ".TL3")) << "no listing where none stood";
    }
  }
  {
    // No combination block and a sectionalised analysis: the job is aborted.
    codecheck_test::JobRun r(kDsgc03, "bs806_noblock");
    Block k;
    k.present = false;
    k.isec = 2;
    fixture::write_words(r.sv1(), build(job(kBs806_1993, 1), k).b.words);
    const testrun::Result res = r.go();
    EXPECT_NE(res.status, 0);
    EXPECT_NE(res.out.find("JOB ABORTED"), std::string::npos) << res.out;
  }
  {
    // No results file.
    codecheck_test::JobRun r(kDsgc03, "bs806_nofile");
    const testrun::Result res = r.go();
    EXPECT_NE(res.status, 0);
    EXPECT_NE(res.out.find("UNABLE TO OPEN DATA FILE"), std::string::npos) << res.out;
  }
}

TEST(Bs806Run, DamagedInputEndsNonZeroWithoutResults) {
  struct Case {
    const char* tag;
    Block k;
    bool dyn;
    const char* message;
  };
  Block longlist;
  longlist.msr_count = 151;
  Block badcase;
  badcase.msr = {5};
  Block dyn;
  dyn.occ = {Occ{1.0f, 0, {1}, {7}}};
  for (const Case& c : {Case{"long", longlist, false, "AT MOST 150"}, Case{"badcase", badcase, false, "LOAD CASE 5"},
                        Case{"shortdyn", dyn, true, "DYNAMICS FILE"}}) {
    fixture::Job j = job(kBs806_1993, 1);
    j.isdy = 2;
    j.ndcomb = 1;
    codecheck_test::JobRun r(kDsgc03, std::string("bs806_bad_") + c.tag);
    const Built b = build(j, c.k);
    fixture::write_words(r.sv1(), b.b.words);
    if (c.dyn) {
      // A header that promises a branch the file does not hold.
      codecheck::DynFile d;
      d.cases = {7};
      codecheck::write_dyn_file(r.job + ".DYN", d);
      std::vector<char> bytes;
      {
        std::ifstream in(r.job + ".DYN", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
      }
      // Patch nbran = 1 in the header record (after the one-byte length).
      const i32 one = 1;
      std::memcpy(bytes.data() + 1, &one, 4);
      std::ofstream(r.job + ".DYN", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const testrun::Result res = r.go();
    EXPECT_NE(res.status, 0) << c.tag;
    EXPECT_NE(res.out.find(c.message), std::string::npos) << c.tag << ": " << res.out;
    const testsv1::Sv1Dump d(r.sv1());
    EXPECT_EQ(d.i(b.b.layout.code_pair(kBs806_1993) + 1), 0) << c.tag;
    EXPECT_EQ(scratch_files(r), 0) << c.tag;
  }
}

// BS 7159: a bend of D 100, t 5 (inside radius 45), bend radius 135, pressure 1: the hoop
// stress (D - t) / (2t) = 9.5 times 0.83 (1 - 45 / 270) / (1 - 45 / 135) = 1.0375.
TEST(Bs7159Run, BendHoopFactorAndFactorTable) {
  fixture::Job j = job(kBs7159, 1);
  j.cases[0].p = 1.0f;
  sv1::ElementHead& h = j.branches[0].pieces[0].head;
  h.odp = 100;
  h.thikp = h.thikr = 5;
  h.ippty = 2;
  h.a = {1, 0, 0};
  h.at = {0, 1, 0};
  h.bendr = 135;
  codecheck_test::JobRun r(kDsgc10, "bs7159_bend");
  fixture::write_words(r.sv1(), build(j, Block{}).b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  Section s(r.sv1(), kBs7159, true);
  const double f = 0.83 * (1 - 45.0 / 270) / (1 - 45.0 / 135);
  EXPECT_NEAR(f, 1.0375, 1e-4);
  EXPECT_NEAR(s.stress(1, 1, 1, 3), 9.5 * f, 1e-3);
  // The point record is 28 nrhv + 54 words; a bend's factors follow ipop in its last group.
  EXPECT_EQ(s.s.lngst, 28 + 54);
  EXPECT_EQ(s.s.leng3[7], 4 + 8);
  const std::string l = r.listing();
  EXPECT_NE(l.find("BEND    "), std::string::npos);
  EXPECT_NE(l.find("CIRCUMFERENTIAL"), std::string::npos);
}

// The unit line under the column headings of BS 7159 and BS 806: in every unit system each figure
// of a results line ends where its unit ends (the last four "psi" stood left of their columns,
// and the SI units two or three columns left of theirs).
TEST(Bs7159Run, UnitsStandOverTheirColumnsInEverySystem) {
  for (const auto& [program, code, iuno] : {std::tuple{kDsgc10, kBs7159, 1}, {kDsgc10, kBs7159, 2},
                                             {kDsgc03, kBs806_1993, 1}, {kDsgc03, kBs806_1993, 2}}) {
    SCOPED_TRACE(std::to_string(code) + " " + std::to_string(iuno));
    fixture::Job j = job(code, 1);
    j.iuno = iuno;
    j.cases[0].p = 1.0f;
    j.branches[0].pieces[0].forces[0] = {100, 200, 0, 1.0e5f, 2.0e5f, 3.0e5f, 0, 0, 0, 0, 0, 0};
    codecheck_test::JobRun r(program, "units" + std::to_string(code) + "_" + std::to_string(iuno));
    fixture::write_words(r.sv1(), build(j, Block{}).b.words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    const std::vector<std::string> ls = listing_columns::lines(r.listing());
    const int units = listing_columns::find_line(ls, {iuno == 1 ? "psi" : iuno == 2 ? "kN/sqm" : "kg/sqm"});
    ASSERT_GT(units, 0) << r.listing();
    const int row = listing_columns::find_line(ls, {"STRAIGHT"}, units);
    ASSERT_GT(row, 0) << r.listing();
    const std::string& l = ls[static_cast<std::size_t>(row)];
    // Each figure's last column is that of the unit over it: three moments, seven stresses.
    const auto figures = listing_columns::words(l);
    const auto heads = listing_columns::words(ls[static_cast<std::size_t>(units)]);
    ASSERT_GE(figures.size(), 11u) << l;
    std::vector<int> ends, unit_ends;
    for (std::size_t k = figures.size() - 11; k + 1 < figures.size(); ++k) ends.push_back(figures[k].last);
    for (const auto& h : heads)
      if (h.text != "lb" && h.text != "N" && h.text != "kg") unit_ends.push_back(h.last);
    EXPECT_EQ(ends, unit_ends) << ls[static_cast<std::size_t>(units)] << "\n" << l;
    // The summary's stress in the same unit.
    const int summary = listing_columns::find_line(ls, {"MAXIMUM STRESS RATIO FOR CASE"});
    ASSERT_GT(summary, 0) << r.listing();
    EXPECT_NE(ls[static_cast<std::size_t>(summary)].find(std::string(". ") + (iuno == 1 ? "psi" : "kN/sqm") +
                                                          " IN BRANCH   1"),
              std::string::npos)
        << ls[static_cast<std::size_t>(summary)];
  }
}

// A quarter bend of R = 152.4 from X to Y, no end loads, weight w per length of its own in each
// of two cases: case 1 along -Z (across the bend's plane), case 2 along +X (a horizontal g-load
// in the plane). At the bend's end the arc's weight gives case 1 the out-of-plane moment w R^2
// and the torsion w R^2 (pi/2 - 1), case 2 the in-plane moment w R^2 alone.
TEST(Bs806Run, EachCaseTakesItsOwnWeightDirectionAtABend) {
  for (const auto& [program, code, grp] : {std::tuple{kDsgc03, kBs806_1993, false}, {kDsgc10, kBs7159, true}}) {
    SCOPED_TRACE(program);
    const double R = 152.4, w = 2.0;
    fixture::Job j = job(code, 2);
    sv1::ElementHead& h = j.branches[0].pieces[0].head;
    h.ippty = 2;
    h.a = {1, 0, 0};
    h.at = {0, 1, 0};
    h.bendr = static_cast<float>(R);
    h.swi = {static_cast<float>(w), 0};
    for (fixture::CaseData& c : j.cases) c.swf = {1.0f, 0.0f};
    j.weights = {{0, 0, -1}, {1, 0, 0}};
    codecheck_test::JobRun r(program, grp ? "bs7159_weights" : "bs806_weights");
    fixture::write_words(r.sv1(), build(j, Block{}).b.words);
    const testrun::Result res = r.go();
    ASSERT_EQ(res.status, 0) << res.out;
    Section s(r.sv1(), code, grp);
    const double m = w * R * R, mt = m * (M_PI / 2 - 1);
    // Stored at the governing position, the bend's end: in-plane, out-of-plane, torsion, angle.
    EXPECT_NEAR(s.moment(1, 1, 1, 3), M_PI / 2, 1e-4);
    EXPECT_NEAR(s.moment(1, 1, 1, 0), 0.0, 1e-3 * m);
    EXPECT_NEAR(std::fabs(s.moment(1, 1, 1, 1)), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(s.moment(1, 1, 1, 2)), mt, 1e-3 * m);
    EXPECT_NEAR(s.moment(1, 2, 1, 3), M_PI / 2, 1e-4);
    EXPECT_NEAR(std::fabs(s.moment(1, 2, 1, 0)), m, 1e-3 * m);
    EXPECT_NEAR(s.moment(1, 2, 1, 1), 0.0, 1e-3 * m);
    EXPECT_NEAR(s.moment(1, 2, 1, 2), 0.0, 1e-3 * m);
  }
}

// A user design strain of 0.0018 against ym x astrs = 130 / 200 000 = 0.00065 differs by more
// than 5 %: every bend warns, and the listing shows the warning once, with the user's value.
TEST(Bs7159Run, DesignStrainWarningListedOnce) {
  fixture::Job j = job(kBs7159, 1, 2);
  j.cases[0].p = 1.0f;
  for (auto& p : j.branches[0].pieces) {
    p.head.ippty = 2;
    p.head.a = {1, 0, 0};
    p.head.at = {0, 1, 0};
    p.head.bendr = 150;
  }
  Built b = build(j, Block{});
  const i32 branch = b.b.words[static_cast<std::size_t>(b.b.layout.brands(1) + 18)];
  fixture::putr(b.b.words, branch + b.b.layout.loadcase_offset(10, 1, 1), 0.0018f);   // desstr
  codecheck_test::JobRun r(kDsgc10, "bs7159_strain");
  fixture::write_words(r.sv1(), b.b.words);
  const testrun::Result res = r.go();
  ASSERT_EQ(res.status, 0) << res.out;
  const std::string l = r.listing();
  EXPECT_EQ(count(l, "WARNING - USER INPUT DESIGN STRAIN DIFFERENT FROM CALCULATED, USING USER INPUT VALUE OF 0.001800"),
            1)
      << l;
  EXPECT_EQ(scratch_files(r), 0);
}

}  // namespace
