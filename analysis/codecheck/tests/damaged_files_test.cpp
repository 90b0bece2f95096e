// Every code-check program on damaged results files: truncated at many points and with single
// words of the counts, the directory pair, the free address and the branch directory spoilt.
// Each run must end by itself (no signal); a run that fails leaves the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <functional>
#include <limits>
#include <regex>

#include "codecheck/dynfile.hpp"
#include "job_run.hpp"
#include "sv1_fixture.hpp"

namespace {

using fixture::i32;

struct Program {
  const char* name;
  i32 code;
  bool block;            // the job carries a combination block
  bool plain = false;    // a non-sectionalised analysis without a block (the BS 806 family)
};

const Program kPrograms[] = {{"DSGC13", 66, true}, {"DSGC14", 14, true}, {"DSGC06", 6, true},
                             {"DSGC18", 65, true}, {"DSGC45", 58, true}, {"TALVC1", 4, false},
#ifdef TALV_WITH_BS806
                             {"DSGC03", 37, false, true}, {"DSGC10", 10, false, true},
#endif
};

// A program prints as its name, so that the test's name in ctest stays the same from build to
// build (and ctest's record of its time holds).
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// Word offset of a parameter-block member inside the block, found by a marker value.
int main_offset(const std::function<void(sv1::MainT&)>& mark) {
  sv1::MainT m;
  mark(m);
  const std::vector<i32> w = sv1::to_words(m);
  const auto it = std::find(w.begin(), w.end(), 0x5a5a5a5a);
  return it == w.end() ? -1 : static_cast<int>(it - w.begin());
}

struct Damage {
  std::string name;
  std::vector<char> bytes;
  bool must_fail;
};

std::vector<char> to_bytes(const std::vector<i32>& w) {
  std::vector<char> b(w.size() * 4);
  std::memcpy(b.data(), w.data(), b.size());
  return b;
}

std::vector<Damage> damages(const fixture::Built& built, i32 code) {
  std::vector<Damage> out;
  const std::vector<char> good = to_bytes(built.words);
  const std::size_t recs = built.words.size() / 128;
  for (std::size_t r = 0; r < recs; ++r) {
    for (std::size_t extra : {std::size_t{0}, std::size_t{4 * 37 + 2}}) {
      const std::size_t keep = r * 512 + extra;
      out.push_back({"truncated_at_" + std::to_string(keep), std::vector<char>(good.begin(), good.begin() + static_cast<long>(keep)), true});
    }
  }
  const sv1::Layout& L = built.layout;
  const i32 ipos = built.words[1];
  std::vector<std::pair<std::string, i32>> words = {{"record_count", 0}, {"ipos", 1}};
  const std::vector<std::pair<std::string, std::function<void(sv1::MainT&)>>> members = {
      {"nbran", [](sv1::MainT& m) { m.nbran = 0x5a5a5a5a; }}, {"nrhv", [](sv1::MainT& m) { m.nrhv = 0x5a5a5a5a; }},
      {"nq", [](sv1::MainT& m) { m.nq = 0x5a5a5a5a; }},       {"na", [](sv1::MainT& m) { m.na = 0x5a5a5a5a; }},
      {"inod", [](sv1::MainT& m) { m.inod = 0x5a5a5a5a; }},   {"inoww", [](sv1::MainT& m) { m.inoww = 0x5a5a5a5a; }},
      {"ntees", [](sv1::MainT& m) { m.ntees = 0x5a5a5a5a; }}, {"ncodet", [](sv1::MainT& m) { m.ncodet = 0x5a5a5a5a; }},
      {"ndcomb", [](sv1::MainT& m) { m.ndcomb = 0x5a5a5a5a; }}, {"isdy", [](sv1::MainT& m) { m.isdy = 0x5a5a5a5a; }},
      {"isw", [](sv1::MainT& m) { m.isw = 0x5a5a5a5a; }},     {"iswin", [](sv1::MainT& m) { m.iswin = 0x5a5a5a5a; }},
      {"iscm", [](sv1::MainT& m) { m.iscm = 0x5a5a5a5a; }}};
  for (const auto& [name, mark] : members) words.push_back({name, ipos + main_offset(mark)});
  words.push_back({"pair_combinations", L.code_pair(code)});
  words.push_back({"pair_section", L.code_pair(code) + 1});
  words.push_back({"free_word", L.free_word()});
  words.push_back({"piece_total", L.piece_total_word()});
  if (built.block) words.push_back({"combination_count", built.block});
  for (i32 b = 1; b <= 3; ++b) {
    words.push_back({"numpp_" + std::to_string(b), L.brands(b) + 1});
    words.push_back({"ibads_" + std::to_string(b), L.brands(b) + 18});
    words.push_back({"branch_list_" + std::to_string(b), L.iadr1[sv1::kBranchList] + b - 1});
  }
  words.push_back({"tee_main", L.tee(1)});
  words.push_back({"tee_branch", L.tee(1) + 2});
  const i32 size = static_cast<i32>(built.words.size());
  for (const auto& [name, adr] : words) {
    for (i32 v : {-1, 0, size - 1, size + 1000, 0x7fffffff}) {
      std::vector<i32> w = built.words;
      if (adr < 0 || adr >= size || w[static_cast<std::size_t>(adr)] == v) continue;
      w[static_cast<std::size_t>(adr)] = v;
      out.push_back({name + "_" + std::to_string(v), to_bytes(w), false});
    }
  }
  // Words of the piece and branch heads that select tables and neighbours: piece number and
  // type, the end codes, the tee numbers and markers of the branch head.
  for (i32 b = 1; b <= 3; ++b) {
    const i32 head = built.words[static_cast<std::size_t>(L.brands(b) + 18)];
    const i32 e = L.element(head, 1);
    const std::vector<std::pair<std::string, i32>> fields = {
        {"is", e}, {"ipp", e + 1}, {"ippty", e + 2}, {"kin", e + 20}, {"kfin", e + 21},
        {"tee1", head + 1}, {"tee2", head + 2}, {"kmark1", head + 3}, {"kmark2", head + 4}};
    for (const auto& [name, adr] : fields)
      for (i32 v : {-1, 2, 6, 25, 1000, 0x7fffffff}) {
        std::vector<i32> w = built.words;
        if (w[static_cast<std::size_t>(adr)] == v) continue;
        w[static_cast<std::size_t>(adr)] = v;
        out.push_back({name + "_of_branch_" + std::to_string(b) + "_" + std::to_string(v), to_bytes(w), false});
      }
  }
  // Every word of the combination record: case numbers, flags and factors.
  if (built.block)
    for (i32 k = 1; k <= 18; ++k)
      for (i32 v : {-1, 7, 0x7fffffff}) {
        std::vector<i32> w = built.words;
        w[static_cast<std::size_t>(built.block + k)] = v;
        out.push_back({"combination_word_" + std::to_string(k) + "_" + std::to_string(v), to_bytes(w), false});
      }
  return out;
}

// No report of a memory or arithmetic checker (in a checked build such a report ends the run
// with an ordinary non-zero status).
bool clean(const std::string& out) {
  return out.find("Sanitizer") == std::string::npos && out.find("runtime error:") == std::string::npos;
}

class DamagedResults : public ::testing::TestWithParam<Program> {};

// The program's tee job with one change.
fixture::Built spoilt_job(const Program& p, const std::function<void(fixture::Job&)>& spoil) {
  fixture::Job j = fixture::tee_job(p.code);
  j.block = p.block;
  spoil(j);
  fixture::Built built = fixture::build(j);
  if (p.plain) built.words[static_cast<std::size_t>(built.layout.iadr1[sv1::kMain] + 123)] = 1;   // isec
  return built;
}

TEST_P(DamagedResults, EveryRunEndsAndAFailedRunLeavesTheFile) {
  const Program& p = GetParam();
  fixture::Job j = fixture::tee_job(p.code);
  j.block = p.block;
  j.branches[0].pieces[0].forces[0] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0e6f};
  fixture::Built built = fixture::build(j);
  if (p.plain) built.words[static_cast<std::size_t>(built.layout.iadr1[sv1::kMain] + 123)] = 1;   // isec
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("damaged_") + p.name);
  fixture::write_words(r.sv1(), built.words);
  const testrun::Result ok = r.go();
  ASSERT_EQ(ok.status, 0) << ok.out;
  // B31.3 takes every damage; the other programs, which share its readers, every third one.
  const std::vector<Damage> all = damages(built, p.code);
  const std::size_t step = std::string(p.name) == "DSGC13" ? 1 : 3;
  for (std::size_t k = 0; k < all.size(); k += step) {
    const Damage& d = all[k];
    {
      std::ofstream f(r.sv1(), std::ios::binary | std::ios::trunc);
      f.write(d.bytes.data(), static_cast<std::streamsize>(d.bytes.size()));
    }
    const testrun::Result res = r.go();
    EXPECT_TRUE(res.exited && res.status < 128) << d.name << ": " << res.status << "\n" << res.out;
    EXPECT_TRUE(clean(res.out)) << d.name << "\n" << res.out;
    if (d.must_fail) {
      EXPECT_NE(res.status, 0) << d.name << "\n" << res.out;
    }
    if (res.status != 0) {
      const std::string now = testrun::read_file(r.sv1());
      EXPECT_TRUE(now == std::string(d.bytes.begin(), d.bytes.end())) << d.name << ": file changed by a failed run";
    }
  }
}

// A value that is not a number, or infinite, where a check reads one: the run is refused with a
// message naming the file, the branch and the piece (the branch alone for its load-case data) and
// which of the two the value is, and the results file stays as it was.
TEST_P(DamagedResults, AValueThatIsNotANumberIsRefused) {
  const Program& p = GetParam();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    std::function<void(fixture::Job&)> spoil;
    const char* where;
  } cases[] = {
      {"diameter", [&](fixture::Job& j) { j.branches[1].pieces[0].head.odp = nan; }, ".SV1, BRANCH 2, PIECE 1 ("},
      {"wall", [&](fixture::Job& j) { j.branches[2].pieces[0].head.thikp = -inf; }, ".SV1, BRANCH 3, PIECE 1 ("},
      {"direction", [&](fixture::Job& j) { j.branches[2].pieces[0].head.a[1] = nan; }, ".SV1, BRANCH 3, PIECE 1 ("},
      {"co-ordinate", [&](fixture::Job& j) { j.branches[1].pieces[0].head.g[2] = std::nan(""); },
       ".SV1, BRANCH 2, PIECE 1 ("},
      {"force", [&](fixture::Job& j) { j.branches[2].pieces[0].forces[0][4] = nan; }, ".SV1, BRANCH 3, PIECE 1 ("},
      {"moment", [&](fixture::Job& j) { j.branches[0].pieces[0].forces[0][11] = inf; }, ".SV1, BRANCH 1, PIECE 1 ("},
      {"pressure", [&](fixture::Job& j) { j.cases[0].p = nan; }, ".SV1, BRANCH 1 ("},
      {"allowable", [&](fixture::Job& j) { j.cases[0].astrs = nan; }, ".SV1, BRANCH 1 ("},
  };
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("not_a_number_") + p.name);
  for (const auto& c : cases) {
    fixture::write_words(r.sv1(), spoilt_job(p, c.spoil).words);
    const std::string before = testrun::read_file(r.sv1());
    const testrun::Result res = r.go();
    EXPECT_EQ(res.status, 1) << c.name << "\n" << res.out;
    EXPECT_NE(res.out.find("RESULTS FILE CORRUPT: " + r.job + c.where), std::string::npos) << c.name << "\n" << res.out;
    const bool infinite = std::string(c.name) == "wall" || std::string(c.name) == "moment";
    EXPECT_NE(res.out.find(infinite ? "THAT IS INFINITE" : "THAT IS NOT A NUMBER"), std::string::npos) << c.name << "\n" << res.out;
    EXPECT_TRUE(testrun::read_file(r.sv1()) == before) << c.name << ": file changed by a failed run";
  }
}

// A factor of a combination that is not a number (the range reduction factor, the dynamic and the
// occasional factors, the SIF multiplier): refused with the combination and its record, the
// results file as it was; it printed NaN for every stress of the combination, without the
// over-limit flag.
TEST_P(DamagedResults, ACombinationFactorThatIsNotANumberIsRefused) {
  const Program& p = GetParam();
  if (!p.block) GTEST_SKIP() << p.name << " reads no combination block of the B31 family";
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("nan_factor_") + p.name);
  fixture::Job j = fixture::tee_job(p.code);
  const fixture::Built built = fixture::build(j);
  ASSERT_GT(built.block, 0);
  // Word offsets within the record of f, kdy, kst(1..5) and sifmul.
  for (const int k : {1, 5, 11, 12, 13, 14, 15, 16}) {
    std::vector<i32> w = built.words;
    w[static_cast<std::size_t>(sv1::combination_record(built.block, 1) + k)] = 0x7fc00000;
    fixture::write_words(r.sv1(), w);
    const std::string before = testrun::read_file(r.sv1());
    const testrun::Result res = r.go();
    EXPECT_EQ(res.status, 1) << "word " << k << "\n" << res.out;
    EXPECT_NE(res.out.find("RESULTS FILE CORRUPT: " + r.job + ".SV1, COMBINATION 1 (RECORD "), std::string::npos)
        << "word " << k << "\n" << res.out;
    EXPECT_NE(res.out.find(" THAT IS NOT A NUMBER"), std::string::npos) << "word " << k << "\n" << res.out;
    EXPECT_TRUE(testrun::read_file(r.sv1()) == before) << "word " << k << ": file changed by a failed run";
  }
}

// A value that is a number but beyond what its quantity can be, in every program of the frame
// and BS 806 (B31.4 and BS 3351 among them): a diameter of -0.0 (it passed the finite test and
// gave a pressure stress of -1000), a wall of 2.3E-35 mm (Infinity in the listing), a tee's
// branch wall above its diameter's half is no pipe either, an allowable of 1E+09 N/mm2 (every
// ratio 0), a Poisson's ratio of NaN (printed in the heading) and, with the B31 block, a SIF
// multiplier of -0.75 and an occasional factor of 100 of a combination with an occasional case.
// Each is refused naming the record, the value and the range; the file as it was.
TEST_P(DamagedResults, AValueBeyondItsQuantitysRangeIsRefused) {
  const Program& p = GetParam();
  const struct {
    const char* name;
    std::function<void(fixture::Job&)> spoil;
    const char* where;
    const char* text;
  } cases[] = {
      {"diameter -0.0", [](fixture::Job& j) { j.branches[1].pieces[0].head.odp = -0.0f; },
       ".SV1, BRANCH 2, PIECE 1 (RECORD ", ") HOLDS AN OUTSIDE DIAMETER OF -0.0 MM, OUTSIDE ITS RANGE FROM 0.001 TO 100000 MM"},
      {"wall 2.3E-35", [](fixture::Job& j) { j.branches[2].pieces[0].head.thikp = 2.3e-35f; },
       ".SV1, BRANCH 3, PIECE 1 (RECORD ", ") HOLDS A WALL OF 2.3E-35 MM, OUTSIDE ITS RANGE FROM 0.001 TO 100000 MM"},
      {"reduced wall above the wall", [](fixture::Job& j) { j.branches[0].pieces[0].head.thikr = 9.0f; },
       ".SV1, BRANCH 1, PIECE 1 (RECORD ", ") HOLDS A REDUCED WALL OF 9 MM, ABOVE ITS WALL OF 8.18 MM"},
      {"tee branch wall -1", [](fixture::Job& j) { j.tees[0].thik_b = -1.0f; }, ".SV1, BRANCH 1, PIECE 1, TEE 1 (RECORD ", ") HOLDS A BRANCH PIPE'S WALL OF -1 MM, OUTSIDE ITS RANGE"},
      {"allowable 1E+09", [](fixture::Job& j) { j.cases[0].astrs = 1.0e9f; },
       ".SV1, BRANCH 1 (RECORD ", ") HOLDS AN ALLOWABLE STRESS OF 1E+09 N/MM2, OUTSIDE ITS RANGE FROM 0 TO 10000 N/MM2"},
  };
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("beyond_range_") + p.name);
  const auto refused = [&](const std::vector<i32>& words, const std::string& name, const std::string& where,
                           const std::string& text) {
    fixture::write_words(r.sv1(), words);
    const std::string before = testrun::read_file(r.sv1());
    const testrun::Result res = r.go();
    EXPECT_EQ(res.status, 1) << name << "\n" << res.out;
    EXPECT_NE(res.out.find("RESULTS FILE CORRUPT: " + r.job + where), std::string::npos) << name << "\n" << res.out;
    EXPECT_NE(res.out.find(text), std::string::npos) << name << "\n" << res.out;
    EXPECT_TRUE(testrun::read_file(r.sv1()) == before) << name << ": file changed by a failed run";
  };
  for (const auto& c : cases)
    if (std::string(c.name).rfind("tee", 0) != 0 || std::string(p.name) != "TALVC1")   // the classical check reads no tee
      refused(spoilt_job(p, c.spoil).words, c.name, c.where, c.text);
  std::vector<i32> w = spoilt_job(p, [](fixture::Job&) {}).words;
  const i32 fmu = w[1] + sv1::kMainFmuWord;
  w[static_cast<std::size_t>(fmu)] = 0x7fc00000;
  refused(w, "Poisson's ratio NaN", ".SV1, THE PARAMETER BLOCK (RECORD " + std::to_string(fmu / 128) + ")",
          " HOLDS A POISSON'S RATIO THAT IS NOT A NUMBER");
  if (!p.block) return;
  const auto with_occasional = [](fixture::Job& j) {
    j.cases.push_back(j.cases[0]);
    for (auto& b : j.branches)
      for (auto& q : b.pieces) q.forces.push_back({});
    j.combs = {fixture::comb(1, 0, 2)};
  };
  const fixture::Built built = fixture::build([&] {
    fixture::Job j = fixture::tee_job(p.code);
    with_occasional(j);
    return j;
  }());
  const i32 c1 = static_cast<i32>(sv1::combination_record(built.block, 1));
  const struct {
    const char* name;
    i32 word;
    float v;
    const char* text;
  } factors[] = {{"SIF multiplier -0.75", 16, -0.75f, "HOLDS A SIF MULTIPLIER OF -0.75, OUTSIDE ITS RANGE FROM 0 TO 1"},
                 {"occasional factor 100", 11, 100.0f, "HOLDS AN OCCASIONAL FACTOR OF 100, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"},
                 {"occasional factor 0", 11, 0.0f, "HOLDS AN OCCASIONAL FACTOR OF 0, OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"},
                 {"range factor infinite", 1, std::numeric_limits<float>::infinity(),
                  "HOLDS A STRESS RANGE REDUCTION FACTOR OF INFINITY, OUTSIDE ITS RANGE FROM 0 TO 1.2"}};
  for (const auto& f : factors) {
    std::vector<i32> v = built.words;
    v[static_cast<std::size_t>(c1 + f.word)] = sv1::real_word(f.v);
    refused(v, f.name, ".SV1, COMBINATION 1 (RECORD " + std::to_string((c1 + f.word) / 128) + ")", f.text);
  }
}

// A pipe of absurd but finite size: a stress or ratio that comes out not a number or infinite is
// refused with its branch and piece, never stored or listed.
TEST_P(DamagedResults, AnAbsurdSizeGivesNoResultThatIsNotANumber) {
  const Program& p = GetParam();
  const std::regex not_a_number("(^|[^A-Za-z_/])[-+]?(nan|NaN|NAN|inf|Inf|Infinity|INF)([^A-Za-z_]|$)");
  const struct {
    const char* name;
    std::function<void(fixture::Job&)> spoil;
  } cases[] = {
      {"diameter 1E+30", [](fixture::Job& j) { j.branches[1].pieces[0].head.odp = 1.0e30f; }},
      {"wall 1E+30", [](fixture::Job& j) { j.branches[1].pieces[0].head.thikp = 1.0e30f; }},
      {"diameter and wall 1E+30", [](fixture::Job& j) {
         j.branches[1].pieces[0].head.odp = 1.0e30f;
         j.branches[1].pieces[0].head.thikp = 1.0e30f;
       }},
      {"force 1E+38", [](fixture::Job& j) { j.branches[2].pieces[0].forces[0][4] = 1.0e38f; }},
  };
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("absurd_") + p.name);
  for (const auto& c : cases) {
    fixture::write_words(r.sv1(), spoilt_job(p, c.spoil).words);
    const std::string before = testrun::read_file(r.sv1());
    const testrun::Result res = r.go();
    EXPECT_TRUE(res.exited && res.status < 128) << c.name << ": " << res.status << "\n" << res.out;
    if (res.status == 0) {
      EXPECT_FALSE(std::regex_search(r.listing(), not_a_number)) << c.name << "\n" << r.listing();
    } else {
      EXPECT_NE(res.out.find("RESULTS FILE CORRUPT: " + r.job + ".SV1, BRANCH "), std::string::npos) << c.name << "\n" << res.out;
      EXPECT_TRUE(testrun::read_file(r.sv1()) == before) << c.name << ": file changed by a failed run";
    }
  }
}

// Every word of a piece's record (head, end forces, displacements) set to a value that is not a
// number: a run that goes through lists no such value.
TEST_P(DamagedResults, NoValueThatIsNotANumberReachesTheListing) {
  const Program& p = GetParam();
  fixture::Job j = fixture::tee_job(p.code);
  j.block = p.block;
  fixture::Built built = fixture::build(j);
  if (p.plain) built.words[static_cast<std::size_t>(built.layout.iadr1[sv1::kMain] + 123)] = 1;   // isec
  const std::string program = std::string(TALV_BIN_DIR) + "/" + p.name;
  codecheck_test::JobRun r(program, std::string("nan_sweep_") + p.name);
  const sv1::Layout& L = built.layout;
  const i32 head = built.words[static_cast<std::size_t>(L.brands(3) + 18)];
  const i32 first = L.element(head, 1);
  const i32 nan_word = 0x7fc00000;
  // A value printed as not a number (the folder's name in the page header aside).
  const std::regex not_a_number("(^|[^A-Za-z_/])[-+]?(nan|NaN|NAN|inf|Inf|Infinity|INF)([^A-Za-z_]|$)");
  for (i32 a = first; a < first + L.lengpp; ++a) {
    std::vector<i32> w = built.words;
    w[static_cast<std::size_t>(a)] = nan_word;
    fixture::write_words(r.sv1(), w);
    const testrun::Result res = r.go();
    const std::string word = "word " + std::to_string(a - first);
    EXPECT_TRUE(res.exited && res.status < 128) << word << ": " << res.status << "\n" << res.out;
    if (res.status == 0) {
      const std::string listing = r.listing();
      EXPECT_FALSE(std::regex_search(listing, not_a_number)) << word << "\n" << listing;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, DamagedResults, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// DSGC13 with a dynamic combination on damaged dynamics files: truncated at every byte of a
// sample and with single words spoilt. Each run ends by itself, and a failed one leaves the
// results file as it was.
TEST(DamagedDynamics, EveryRunEndsAndAFailedRunLeavesTheResultsFile) {
  fixture::Job j = fixture::tee_job(66);
  j.combs = {fixture::comb(1, 0, 0, 7)};
  j.isdy = 2;
  j.ndcomb = 1;
  codecheck_test::JobRun r(std::string(TALV_BIN_DIR) + "/DSGC13", "damaged_dyn");
  const fixture::Built built = fixture::build(j);
  fixture::write_words(r.sv1(), built.words);
  codecheck::DynFile dyn;
  dyn.icue = 2;
  dyn.cases = {7};
  codecheck::DynPiece p;
  p.points = {{0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 2}};
  dyn.branches = {{1, {p}}, {2, {p}}, {3, {p}}};
  const std::string path = r.job + ".DYN";
  codecheck::write_dyn_file(path, dyn);
  const std::string good = testrun::read_file(path);
  const std::string sv1 = testrun::read_file(r.sv1());
  ASSERT_EQ(r.go().status, 0);
  std::vector<std::pair<std::string, std::string>> cases;
  for (std::size_t keep = 0; keep < good.size(); keep += 7) cases.push_back({"cut_" + std::to_string(keep), good.substr(0, keep)});
  for (std::size_t at = 0; at + 4 <= good.size(); at += 8)
    for (i32 v : {-1, 0x7fffffff}) {
      std::string d = good;
      std::memcpy(d.data() + at, &v, 4);
      cases.push_back({"word_" + std::to_string(at) + "_" + std::to_string(v), d});
    }
  for (const auto& [name, bytes] : cases) {
    fixture::write_words(r.sv1(), built.words);
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const testrun::Result res = r.go();
    EXPECT_TRUE(res.exited && res.status < 128) << name << ": " << res.status << "\n" << res.out;
    EXPECT_TRUE(clean(res.out)) << name << "\n" << res.out;
    if (res.status != 0) {
      EXPECT_TRUE(testrun::read_file(r.sv1()) == sv1) << name << ": results file changed by a failed run";
    }
  }
}

}  // namespace
