// Every code check on the results file of its own job, written by the validator and the statics
// solver, with one word that places or sizes the check's section spoilt: the free address (past
// the file's end, before the statics' own records), the counts of the parameter block, the branch
// directory, the combination block and its factors. A damaged word is refused in one message, a
// non-zero status and the file as it was; a run that goes through writes no more than the check's
// own section and lists no value that is not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "statics/sv1layout.hpp"
#include "talvtest/code_jobs.hpp"
#include "talvtest/run_program.hpp"
#include "talvtest/sv1_words.hpp"
#include "talvtest/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using i32 = std::int32_t;
namespace words = talvtest::sv1words;

std::string bin(const std::string& program) { return std::string(TALV_BIN_DIR) + "/" + program; }

// The jobs of every code the chain checks, and the cantilever under the classical check.
std::vector<talvtest::CodeJob> jobs() {
  std::vector<talvtest::CodeJob> all = talvtest::CodeJobs(std::string(TALV_SOURCE_DIR) + "/examples");
  std::string classical = talvtest::CantileverInput("CLAS", "0", "NONE");
  classical.erase(classical.find("NONE\n"), 5);
  all.push_back({"CLASSICAL", "classical", classical, {"free", "statics", "TALVC1"}});
  return all;
}

// What a damaged word must give.
enum class Expect {
  kFreeAddress,  // refused as a free address out of place
  kRefused,      // refused, whatever the message
  kBounded,      // refused, or a run that writes no more than its section and lists no NaN
};

struct Damage {
  std::string name;
  i32 word;
  i32 value;
  Expect expect;
};

// The words of a results file that place and size the section of the job's check.
struct Places {
  sv1::Layout layout;
  sv1::MainT main;
  i32 code = 0;
  i32 block = 0;       // the combination block's address (0: none)
  long long records_end = 0;
};

Places places_of(const std::vector<i32>& w) {
  Places p;
  const i32 ipos = w.at(1);
  sv1::from_words(w.data() + ipos, sv1::kMainWords, p.main, "parameter block");
  p.code = sv1::iscm_code(p.main.iscm);
  p.layout = sv1::compute_layout(ipos, p.main.counts());
  p.block = w.at(static_cast<std::size_t>(p.layout.combination_word(p.code)));
  p.records_end = p.layout.first_branch;
  for (i32 b = 1; b <= p.main.nbran; ++b) {
    const i32 numpp = w.at(static_cast<std::size_t>(p.layout.brands(b) + 1));
    const i32 ibads = w.at(static_cast<std::size_t>(p.layout.brands(b) + 18));
    p.records_end = std::max(p.records_end, p.layout.branch_record_end(ibads, numpp));
  }
  return p;
}

// The element record of the job's first piece of one of the piece types; 0 when there is none.
i32 first_piece(const std::vector<i32>& w, const Places& p, std::initializer_list<i32> types) {
  for (i32 b = 1; b <= p.main.nbran; ++b) {
    const i32 numpp = w.at(static_cast<std::size_t>(p.layout.brands(b) + 1));
    const i32 ibads = w.at(static_cast<std::size_t>(p.layout.brands(b) + 18));
    for (i32 k = 1; k <= numpp; ++k) {
      const i32 e = p.layout.element(ibads, k);
      if (std::find(types.begin(), types.end(), w.at(static_cast<std::size_t>(e + sv1::kHeadKindWord))) != types.end()) return e;
    }
  }
  return 0;
}

int main_offset(const std::function<void(sv1::MainT&)>& mark) {
  sv1::MainT m;
  mark(m);
  const std::vector<i32> v = sv1::to_words(m);
  return static_cast<int>(std::find(v.begin(), v.end(), 0x5a5a5a5a) - v.begin());
}

std::vector<Damage> damages(const std::vector<i32>& w, const std::string& program) {
  const Places p = places_of(w);
  const sv1::Layout& L = p.layout;
  const i32 size = static_cast<i32>(w.size());
  const i32 nan_bits = 0x7fc00000;
  std::vector<Damage> out;
  // The Class 1 check writes the extra load cases into the block and puts the free address after
  // them itself, so that the word it finds there places nothing.
  const Expect free = program == "asmeone1" ? Expect::kBounded : Expect::kFreeAddress;
  for (const auto& [name, v] : std::vector<std::pair<std::string, i32>>{
           {"past_the_end", size + 129},
           {"far_past_the_end", 100000000},
           {"nan_bits", nan_bits},
           {"negative", -1},
           {"before_the_branch_records", L.first_branch - 1},
           {"inside_the_last_branch_record", static_cast<i32>(p.records_end - 1)}})
    out.push_back({"free_address_" + name, L.free_word(), v, free});
  // One word past the end: the ASME III checks take a free address up to a page past the saved
  // pages, where statics leaves the last words of its block unwritten.
  out.push_back({"free_address_just_past_the_end", L.free_word(), size + 1,
                 program.rfind("asme", 0) == 0 ? Expect::kBounded : free});
  const auto main_word = [&](const std::function<void(sv1::MainT&)>& mark) { return L.ipos + main_offset(mark); };
  for (i32 v : {-1, 100000000, 0x7fffffff, nan_bits}) {
    const std::string s = std::to_string(v);
    out.push_back({"nbran_" + s, main_word([](sv1::MainT& m) { m.nbran = 0x5a5a5a5a; }), v, Expect::kRefused});
    out.push_back({"nrhv_" + s, main_word([](sv1::MainT& m) { m.nrhv = 0x5a5a5a5a; }), v, Expect::kRefused});
    out.push_back({"numpp_" + s, L.brands(1) + 1, v, Expect::kRefused});
    out.push_back({"ibads_" + s, L.brands(1) + 18, v, Expect::kRefused});
    out.push_back({"piece_total_" + s, L.piece_total_word(), v, Expect::kBounded});
    out.push_back({"section_word_" + s, L.section_word(p.code), v, Expect::kBounded});
    if (p.block > 0)
      for (i32 k = 0; k < 3; ++k) out.push_back({"block_word_" + std::to_string(k) + "_" + s, p.block + k, v, Expect::kBounded});
  }
  // The combination count of the B31 family (a block of 18-word records after its count).
  const bool b31 = program.rfind("DSGC", 0) == 0 && program != "DSGC03" && program != "DSGC10";
  if (b31 && p.block > 0)
    for (i32 v : {-1, 100000000, 0x7fffffff}) out.push_back({"combination_count_" + std::to_string(v), p.block, v, Expect::kRefused});
  // The Class 1 summary's counts size the ASME III section.
  if (program.rfind("asme", 0) == 0 && p.block > 0) {
    sv1::Asme3Block blk;
    blk.start = p.block;
    blk.nasm3c = w.at(static_cast<std::size_t>(p.block));
    blk.nextr = w.at(static_cast<std::size_t>(p.block + 1));
    if (blk.records() > 0)
      for (i32 k = 0; k < 3; ++k)
        for (i32 v : {-1, 100000000, 0x7fffffff})
          out.push_back({"summary_count_" + std::to_string(k) + "_" + std::to_string(v),
                         static_cast<i32>(blk.summary()) + sv1::Asme3Block::kSummaryCountsWord + k, v, Expect::kBounded});
  }
  return out;
}

std::string read(const std::string& path) { return talvtest::read_file(path); }

std::vector<i32> to_words(const std::string& bytes) {
  std::vector<i32> w(bytes.size() / 4);
  std::memcpy(w.data(), bytes.data(), w.size() * 4);
  return w;
}

// A value printed as not a number (the folder's name in a page header aside).
bool lists_not_a_number(const std::string& listing) {
  static const std::regex nan("(^|[^A-Za-z_/])[-+]?(nan|NaN|NAN|inf|Inf|Infinity|INF)([^A-Za-z_]|$)");
  return std::regex_search(listing, nan);
}

class DamagedSection : public ::testing::TestWithParam<talvtest::CodeJob> {
 protected:
  // Runs the job's programs but its check in `dir`; the results file as statics left it.
  std::string prepare(const talvtest::TempDir& dir) {
    const talvtest::CodeJob& job = GetParam();
    dir.write(job.name + ".INP", job.input);
    for (std::size_t k = 0; k + 1 < job.programs.size(); ++k) {
      const talvtest::RunResult r = run(dir, job.programs[k]);
      EXPECT_TRUE(r.exited && r.status == 0) << job.programs[k] << ": " << r.status << "\n" << r.out;
    }
    return read(dir.file(job.name + ".SV1"));
  }
  talvtest::RunResult run(const talvtest::TempDir& dir, const std::string& program) {
    return talvtest::run({bin(program), GetParam().name}, {dir.path(), dir.file("out.txt")});
  }
};

TEST_P(DamagedSection, AWordThatPlacesOrSizesTheSectionIsRefused) {
  const talvtest::CodeJob& job = GetParam();
  const std::string check = job.programs.back();
  talvtest::TempDir dir("damaged_section");
  const std::string statics = prepare(dir);
  if (HasFailure()) return;
  const std::string sv1 = dir.file(job.name + ".SV1"), tl3 = dir.file(job.name + ".TL3");
  const talvtest::RunResult good = run(dir, check);
  ASSERT_TRUE(good.exited && good.status == 0) << good.out;
  const std::string listing = fs::exists(tl3) ? read(tl3) : std::string();
  const std::string first = read(sv1);
  // A run that goes through writes at most its own section (a rerun that does not trust the
  // section word writes a new one at the free address).
  const std::size_t section = first.size() - statics.size();
  // On the file as statics left it, and on the file of a first run (the rerun's own section).
  for (const bool rerun : {false, true}) {
    const std::vector<i32> w = to_words(rerun ? first : statics);
    for (const Damage& d : damages(w, check)) {
      SCOPED_TRACE(check + " " + d.name + (rerun ? " (rerun)" : ""));
      std::vector<i32> bad = w;
      if (d.word < 0 || d.word >= static_cast<i32>(bad.size()) || bad[static_cast<std::size_t>(d.word)] == d.value) continue;
      bad[static_cast<std::size_t>(d.word)] = d.value;
      words::write_words(sv1, bad);
      const std::string before = read(sv1);
      std::ofstream(tl3, std::ios::binary) << listing;
      const talvtest::RunResult r = run(dir, check);
      ASSERT_TRUE(r.clean_end()) << r.status << (r.too_much_output ? " (output without end)" : "") << "\n" << r.out;
      if (d.expect != Expect::kBounded) {
        EXPECT_NE(r.status, 0) << r.out;
      }
      if (d.expect == Expect::kFreeAddress) {
        EXPECT_NE(r.out.find("RESULTS FILE CORRUPT: FREE ADDRESS " + std::to_string(d.value) + " OF " + job.name + ".SV1"),
                  std::string::npos)
            << r.out;
      }
      if (r.status != 0) {
        EXPECT_TRUE(read(sv1) == before) << "the results file changed";
        // The listing keeps what it held; a check may add the refusal to it.
        EXPECT_EQ(read(tl3).substr(0, listing.size()), listing) << "the listing lost what it held";
      } else {
        EXPECT_LE(read(sv1).size(), bad.size() * 4 + section + 512) << "the results file grew beyond the check's section";
        EXPECT_FALSE(lists_not_a_number(read(tl3))) << read(tl3);
      }
    }
  }
}

// A factor of a combination that is not a number, and a pipe of absurd size: refused with the
// place, or (for a result that comes out finite) listed without a value that is not a number.
TEST_P(DamagedSection, AFactorThatIsNotANumberIsRefused) {
  const talvtest::CodeJob& job = GetParam();
  const std::string check = job.programs.back();
  const bool b31 = check.rfind("DSGC", 0) == 0 && check != "DSGC03" && check != "DSGC10";
  if (!b31 && check != "DSGC03") GTEST_SKIP() << "no factor of a combination in " << check << "'s block";
  talvtest::TempDir dir("nan_factor");
  const std::string statics = prepare(dir);
  if (HasFailure()) return;
  const std::string sv1 = dir.file(job.name + ".SV1");
  const std::vector<i32> w = to_words(statics);
  const Places p = places_of(w);
  ASSERT_GT(p.block, 0);
  std::vector<i32> factor_words;
  if (b31) {
    // f, kdy, the five occasional factors and the SIF multiplier of the first combination.
    for (i32 k : {1, 5, 11, 12, 13, 14, 15, 16}) factor_words.push_back(static_cast<i32>(sv1::combination_record(p.block, 1)) + k);
  } else {
    // The stress factor of the first occasional combination, after the block's head and lists.
    const i32 nmsr = w.at(static_cast<std::size_t>(p.block)), nmhs = w.at(static_cast<std::size_t>(p.block + 1));
    factor_words.push_back(static_cast<i32>(sv1::Bs806BlockHead::first_occasional(p.block, nmsr, nmhs)));
    ASSERT_FLOAT_EQ(sv1::word_real(w.at(static_cast<std::size_t>(factor_words[0]))), 1.2f);
  }
  for (i32 at : factor_words) {
    SCOPED_TRACE(check + " word " + std::to_string(at));
    std::vector<i32> bad = w;
    bad[static_cast<std::size_t>(at)] = sv1::real_word(std::numeric_limits<float>::quiet_NaN());
    words::write_words(sv1, bad);
    const std::string before = read(sv1);
    const talvtest::RunResult r = run(dir, check);
    ASSERT_TRUE(r.clean_end()) << r.status << "\n" << r.out;
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("RESULTS FILE CORRUPT: " + job.name + ".SV1, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" THAT IS NOT A NUMBER"), std::string::npos) << r.out;
    EXPECT_TRUE(read(sv1) == before) << "the results file changed";
  }
}

// A pipe of absurd but finite size (1E+30 for its diameter, its wall or its bend radius): the
// stresses and ratios that come out are refused with their place when they are not numbers, and
// never listed.
TEST_P(DamagedSection, AnAbsurdSizeListsNoValueThatIsNotANumber) {
  const talvtest::CodeJob& job = GetParam();
  const std::string check = job.programs.back();
  talvtest::TempDir dir("absurd_size");
  const std::string statics = prepare(dir);
  if (HasFailure()) return;
  const std::string sv1 = dir.file(job.name + ".SV1"), tl3 = dir.file(job.name + ".TL3");
  const std::vector<i32> w = to_words(statics);
  const Places p = places_of(w);
  const i32 ibads = w.at(static_cast<std::size_t>(p.layout.brands(1) + 18));
  const i32 element = p.layout.element(ibads, 1);
  for (const i32 k : {sv1::kHeadOdWord, sv1::kHeadWallWord, sv1::kHeadReducedWallWord}) {
    for (const float v : {1.0e30f, -1.0e30f}) {
      SCOPED_TRACE(check + " head word " + std::to_string(k) + " = " + std::to_string(v));
      std::vector<i32> bad = w;
      bad[static_cast<std::size_t>(element + k)] = sv1::real_word(v);
      words::write_words(sv1, bad);
      const std::string before = read(sv1);
      fs::remove(tl3);
      const talvtest::RunResult r = run(dir, check);
      ASSERT_TRUE(r.clean_end()) << r.status << "\n" << r.out;
      if (r.status != 0) {
        EXPECT_TRUE(read(sv1) == before) << "the results file changed";
      } else if (fs::exists(tl3)) {
        EXPECT_FALSE(lists_not_a_number(read(tl3))) << read(tl3);
      }
    }
  }
}

// A value that is a number but beyond what its quantity can be, in the results file of every
// check: a diameter of -0.0 (one bit from 0, which the finite test passed: a pressure stress of
// -1000 and a ratio of 0.01), a wall of 2.3E-35 mm (Infinity in the listings), a Poisson's ratio
// of NaN (printed in the heading), an allowable no material holds (every ratio 0), a negative SIF
// multiplier (every sustained factor floored at 1) and an occasional stress factor of 100 or
// 1E+30 (every occasional ratio 0). Each is refused in one message naming the value and its
// range, a non-zero status, and the results file and the listing as they were.
TEST_P(DamagedSection, AValueBeyondItsQuantitysRangeIsRefused) {
  const talvtest::CodeJob& job = GetParam();
  const std::string check = job.programs.back();
  talvtest::TempDir dir("beyond_range");
  const std::string statics = prepare(dir);
  if (HasFailure()) return;
  const std::string sv1 = dir.file(job.name + ".SV1"), tl3 = dir.file(job.name + ".TL3");
  const std::vector<i32> w = to_words(statics);
  const Places p = places_of(w);
  const i32 element = first_piece(w, p, {1, 2});   // a straight or a bend
  ASSERT_GT(element, 0);
  const i32 ibads1 = w.at(static_cast<std::size_t>(p.layout.brands(1) + 18));
  struct Case {
    std::string name;
    i32 word;
    i32 value;
    std::string text;
  };
  std::vector<Case> cases = {
      {"diameter -0.0", element + sv1::kHeadOdWord, static_cast<i32>(0x80000000u), "HOLDS AN OUTSIDE DIAMETER OF -0.0 "},
      {"wall 2.3E-35", element + sv1::kHeadWallWord, sv1::real_word(2.3e-35f), "HOLDS A WALL OF 2.3E-35 "},
      {"Poisson's ratio NaN", p.layout.ipos + sv1::kMainFmuWord, 0x7fc00000, "HOLDS A POISSON'S RATIO THAT IS NOT A NUMBER"},
      {"allowable 1E+09", p.layout.loadcase_item(ibads1, sv1::kItemAstrs), sv1::real_word(1.0e9f),
       "HOLDS AN ALLOWABLE STRESS OF 1E+09 "},
  };
  const bool b31 = check.rfind("DSGC", 0) == 0 && check != "DSGC03" && check != "DSGC10";
  if (b31) {
    const i32 c1 = static_cast<i32>(sv1::combination_record(p.block, 1));
    cases.push_back({"SIF multiplier -0.75", c1 + 16, sv1::real_word(-0.75f),
                     "COMBINATION 1 (RECORD " + std::to_string((c1 + 16) / 128) +
                         ") HOLDS A SIF MULTIPLIER OF -0.75, OUTSIDE ITS RANGE FROM 0 TO 1"});
    cases.push_back({"range factor 100", c1 + 1, sv1::real_word(100.0f), "HOLDS A STRESS RANGE REDUCTION FACTOR OF 100, OUTSIDE"});
  }
  if (check == "DSGC03") {
    const i32 nmsr = w.at(static_cast<std::size_t>(p.block)), nmhs = w.at(static_cast<std::size_t>(p.block + 1));
    const i32 at = static_cast<i32>(sv1::Bs806BlockHead::first_occasional(p.block, nmsr, nmhs));
    for (const float v : {100.0f, 1.0e30f})
      cases.push_back({"stress factor " + std::to_string(v), at, sv1::real_word(v),
                       "OCCASIONAL COMBINATION 1 (RECORD " + std::to_string(at / 128) + ") HOLDS A STRESS FACTOR OF " +
                           (v < 1000 ? "100" : "1E+30") + ", OUTSIDE ITS RANGE ABOVE 0 AND UP TO 2"});
  }
  const std::string listing = "THE LISTING OF AN EARLIER RUN\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(check + " " + c.name);
    std::vector<i32> bad = w;
    bad[static_cast<std::size_t>(c.word)] = c.value;
    words::write_words(sv1, bad);
    const std::string before = read(sv1);
    std::ofstream(tl3, std::ios::binary) << listing;
    const talvtest::RunResult r = run(dir, check);
    ASSERT_TRUE(r.clean_end()) << r.status << "\n" << r.out;
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(job.name + ".SV1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    EXPECT_TRUE(read(sv1) == before) << "the results file changed";
    EXPECT_EQ(read(tl3).substr(0, listing.size()), listing) << "the listing lost what it held";
  }
}

// The B31.3 family's diagnostic printout of the internal loadings (the parameter block's imin
// not 0) prints the loads it works with: a weight direction that is not a number, or a weight per
// length of a bend of 8.5E+37 (whose loads along the arc pass what a float holds), is refused as
// a stored result is, not printed (36 lines of NaN, 18 of Infinity, exit 0).
TEST_P(DamagedSection, TheDiagnosticPrintoutListsNoLoadThatIsNotANumber) {
  const talvtest::CodeJob& job = GetParam();
  const std::string check = job.programs.back();
  if (check != "DSGC13") GTEST_SKIP() << check << " has no diagnostic printout of the B31.3 family";
  talvtest::TempDir dir("diagnostic");
  const std::string statics = prepare(dir);
  if (HasFailure()) return;
  const std::string sv1 = dir.file(job.name + ".SV1"), tl3 = dir.file(job.name + ".TL3");
  std::vector<i32> w = to_words(statics);
  const Places p = places_of(w);
  w[static_cast<std::size_t>(p.layout.ipos + main_offset([](sv1::MainT& m) { m.imin = 0x5a5a5a5a; }))] = 90;
  words::write_words(sv1, w);
  ASSERT_EQ(run(dir, check).status, 0);
  ASSERT_NE(read(tl3).find("D I A G N O S T I C"), std::string::npos) << "the printout is not on";
  const i32 bend = first_piece(w, p, {2});
  ASSERT_GT(bend, 0);
  const struct {
    const char* name;
    i32 word;
    i32 value;
    const char* text;
  } cases[] = {
      {"weight direction NaN", p.layout.direction_items(), 0x7fc00000,
       "THE LOAD DIRECTIONS (RECORD 1) HOLDS A WEIGHT OR SECOND LOAD DIRECTION THAT IS NOT A NUMBER"},
      {"bend weight 8.5E+37", bend + sv1::head_word(offsetof(sv1::ElementHead, swi)), sv1::real_word(8.5e37f),
       "GIVES A STRESS, MOMENT OR RATIO OF "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<i32> bad = w;
    bad[static_cast<std::size_t>(c.word)] = c.value;
    words::write_words(sv1, bad);
    const std::string before = read(sv1);
    fs::remove(tl3);
    const talvtest::RunResult r = run(dir, check);
    ASSERT_TRUE(r.clean_end()) << r.status << "\n" << r.out;
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("RESULTS FILE CORRUPT: " + job.name + ".SV1, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
    EXPECT_TRUE(read(sv1) == before) << "the results file changed";
    // No line of the printout holds such a value (the refusal at the end names it).
    const std::string listing = read(tl3);
    EXPECT_FALSE(lists_not_a_number(listing.substr(0, listing.find(" *** ERROR ***")))) << listing;
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, DamagedSection, ::testing::ValuesIn(jobs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
