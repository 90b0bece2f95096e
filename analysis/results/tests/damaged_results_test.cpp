// The library on damaged results files that carry a B31.3 code-check section: truncated at
// every record and inside records, and with single words of the counts, the directory pair, the
// free address, the combination count and the section's branch table spoilt. Each open either
// is refused with a message or gives getters that read within the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <limits>

#include "rt/process.hpp"
#include "sample_job.hpp"

namespace {

using namespace results;

// Every getter over every branch and piece, as a results program walks the job.
void walk_everything(ResultsJob& results) {
  const ResultJobParameters* P = results.GetJobParameters();
  ASSERT_NE(P, nullptr);
  const ResultModel& M = results.GetResultModel();
  std::vector<ResultCase> cases;
  results.ReadCaseNames(cases);
  std::vector<CombinationEntry> combs;
  results.BuildCombinationList(combs);
  std::vector<std::string> sets;
  results.BuildLoadSetList(sets);
  for (int n = 0; n < P->ncomb + 1; ++n) {
    bool parts[5] = {};
    results.GetCombinationParts(n, parts);
    (void)results.CombinationAddress(n);
  }
  (void)results.HasStressRanging();
  (void)results.HasDynamicCombinations();
  for (int b = 0; b < static_cast<int>(M.branches.size()); ++b) {
    std::vector<float> lc;
    results.GetLoadcaseData(b, lc);
    for (int s = 0; s < M.branches[static_cast<std::size_t>(b)].pieces; ++s)
      for (bool first : {true, false}) {
        double r[6] = {};
        for (int c = 0; c < P->nrhv; ++c) {
          results.GetDeflections(b, s, first, c, r);
          results.GetForces(b, s, first, c, r);
        }
        for (int n = 0; n < P->ncomb; ++n)
          for (int cat = 0; cat < 6; ++cat) {
            float m[4] = {}, st[9] = {};
            results.GetB31Stresses(b, s, first, n, cat, m, st);
          }
        for (int rr = 0; rr < 3; ++rr) {
          float sr[10] = {};
          results.GetB31StressRange(b, s, first, sr, rr);
        }
      }
  }
  for (int l = 0; l < static_cast<int>(M.labels.size()); ++l) {
    double r[6] = {};
    for (int c = 0; c < P->nrhv; ++c) {
      results.GetAnchorForces(l, c, r);
      results.GetConstraintForces(l, c, r);
    }
  }
}

TEST(DamagedResults, EveryOpenIsRefusedOrReadsWithinTheFile) {
  results::ResultsJob results;
  sample::Messages messages(results);
  using namespace sv1build;
  Job j;
  j.edition = 66;
  j.cases = {"SUS", "HOT"};
  j.ncomb = 1;
  j.comb_block = b31_block({b31_comb(1, 2)});
  Branch b;
  b.l1 = "A";
  b.l2 = "B";
  b.g2 = {2000, 0, 0};
  b.loadcase = {137.9f, 206.85f, 0, 0, 1.0f / 200000, 1.0f / 200000, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 0};
  Piece p = straight(1, {500, 0, 0}, {1, 0, 0}, 1000, 114.3f, 6.02f);
  p.forces = {F12{0, 1000, 0, 0, 0, 1.0e6f, 0, -1000, 0, 0, 0, 0}, F12{}};
  p.disp = {F12{}, F12{}};
  Piece q = straight(2, {1500, 0, 0}, {1, 0, 0}, 1000, 114.3f, 6.02f);
  q.forces = p.forces;
  q.disp = p.disp;
  b.pieces = {p, q};
  j.branches = {b};
  Built built = build(j);
  const std::string job = temp_path("DAMAGED");
  built.save(job + ".SV1");
  const rt::ProcessResult run = rt::run_process({std::string(TALV_BIN_DIR) + "/DSGC13", job}, [](const std::string&) {});
  ASSERT_TRUE(run.succeeded()) << run.code();
  const std::string path = job + ".SV1";
  std::vector<i32> good;
  {
    std::ifstream f(path, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    good.resize(s.size() / 4);
    std::memcpy(good.data(), s.data(), good.size() * 4);
  }
  ASSERT_TRUE(results.InitialiseJob(path, false));
  walk_everything(results);
  results.CloseJob();
  ASSERT_TRUE(messages.shown.empty());

  const sv1::Layout& L = built.L;
  const i32 main = L.iadr1[sv1::kMain];
  const i32 pair = L.code_pair(66);
  const i32 section = good[static_cast<std::size_t>(pair + 1)];
  const i32 size = static_cast<i32>(good.size());
  std::vector<std::pair<std::string, std::vector<char>>> cases;
  const auto bytes = [](const std::vector<i32>& w, std::size_t n) {
    std::vector<char> c(w.size() * 4);
    std::memcpy(c.data(), w.data(), c.size());
    c.resize(std::min(n, c.size()));
    return c;
  };
  for (i32 r = 0; r < size / 128; ++r)
    for (i32 extra : {0, 150})
      cases.push_back({"cut_" + std::to_string(r * 512 + extra), bytes(good, static_cast<std::size_t>(r * 512 + extra))});
  std::vector<std::pair<std::string, i32>> words = {{"records", 0}, {"ipos", 1}, {"pair", pair}, {"pair_section", pair + 1},
                                                    {"free", L.free_word()}, {"comb_count", good[static_cast<std::size_t>(pair)]},
                                                    {"section_branch", section}, {"numpp", L.brands(1) + 1},
                                                    {"ibads", L.brands(1) + 18}};
  for (int k = 104; k <= 130; ++k) words.push_back({"main_" + std::to_string(k), main + k});
  // The piece heads: branch, point number and type, and the end codes.
  const i32 branch = good[static_cast<std::size_t>(L.brands(1) + 18)];
  for (i32 piece = 1; piece <= 2; ++piece) {
    const i32 e = L.element(branch, piece);
    for (i32 k : {0, 1, 2, 20, 21}) words.push_back({"piece" + std::to_string(piece) + "_" + std::to_string(k), e + k});
  }
  // The code-check piece records of the section: point number and type.
  for (i32 k = 0; k < 2; ++k) words.push_back({"section_piece_" + std::to_string(k), good[static_cast<std::size_t>(section)] + 36 * 1 + k});
  for (const auto& [name, adr] : words)
    for (i32 v : {-1, 0, 2, 6, 7, size - 3, size + 500, 1 << 20, 0x7fffffff}) {
      if (adr < 0 || adr >= size) continue;
      std::vector<i32> w = good;
      w[static_cast<std::size_t>(adr)] = v;
      cases.push_back({name + "_" + std::to_string(v), bytes(w, w.size() * 4)});
    }
  for (const auto& [name, content] : cases) {
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);
      f.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    messages.shown.clear();
    SCOPED_TRACE(name);
    if (results.InitialiseJob(path, false)) {
      walk_everything(results);
      results.CloseJob();
    } else {
      EXPECT_FALSE(messages.shown.empty());
    }
  }
  std::filesystem::remove_all(std::filesystem::path(job).parent_path());
}

// A combination count beyond the block's records is refused at the open, also where the file's
// design-code number names no code this program knows (its block is read as the B31 family's):
// the combination list would otherwise run through millions of records past the file's end.
TEST(DamagedResults, ACombinationCountBeyondTheFileIsRefused) {
  struct Case {
    const char* name;
    sv1build::i32 edition, ncomb;
    const char* refusal;  // a part of the message; empty: the file opens
  };
  const Case cases[] = {
      {"B31.3, its one combination", 66, 1, ""},
      {"B31.3, a count past the file", 66, 1 << 24, "combination block lies beyond"},
      {"B31.3, the largest count", 66, 0x7fffffff, "combination block lies beyond"},
      {"a number of no design code, a count past the file", 9, 1 << 24, "combination block lies beyond"},
      {"a negative count", 66, -5, "negative count"},
  };
  const std::string path = sv1build::temp_path("COMBS.SV1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results::ResultsJob results;
    sample::Messages messages(results);
    sv1build::Job j = sample::job();
    j.edition = c.edition;
    j.ncomb = c.ncomb;
    j.comb_block = sv1build::b31_block({sv1build::b31_comb(1, 2)});
    sv1build::build(j).save(path);
    const bool opened = results.InitialiseJob(path, false);
    EXPECT_EQ(opened, *c.refusal == 0);
    if (opened) {
      std::vector<results::CombinationEntry> entries;
      results.BuildCombinationList(entries);
      EXPECT_EQ(entries.size(), 1u);
    } else {
      ASSERT_FALSE(messages.shown.empty());
      EXPECT_NE(messages.shown[0].text.find(c.refusal), std::string::npos) << messages.shown[0].text;
    }
    results.CloseJob();
  }
  std::filesystem::remove(path);
}

// A file whose structure is whole but whose values are damaged: a co-ordinate, size or statics
// result that is not a number, or a co-ordinate beyond any model. Each is refused with a message
// that names the file, the branch and piece and the record of the first bad value; the sound
// file, and one with a large co-ordinate a model may have, open.
TEST(DamagedResults, ValuesThatAreNotNumbersOrBeyondAnyModelAreRefused) {
  results::ResultsJob results;
  sample::Messages messages(results);
  using sv1build::i32;
  const sv1build::Built built = sv1build::build(sample::job());
  const sv1::Layout& L = built.L;
  const i32 e1 = L.brands(1), e2 = L.brands(2);
  const i32 b1 = built.w[static_cast<std::size_t>(e1 + 18)], b2 = built.w[static_cast<std::size_t>(e2 + 18)];
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    i32 address;   // a double there, or a single real with `single`
    bool single;
    double value;
    std::string where;  // the branch and piece the message names; empty: the file opens
    const char* what;
  };
  const std::vector<Case> cases = {
      {"sound", -1, false, 0, "", ""},
      {"piece midpoint not a number", L.element(b1, 2) + 3, false, nan, "branch 1, piece 2", "a co-ordinate that is not a number"},
      {"branch end beyond any model", e2 + 12, false, -1e15, "branch 2", "a co-ordinate beyond any model"},
      {"diameter not a number", L.element(b2, 1) + 15, true, nan, "branch 2, piece 1", "a size or direction that is not a number"},
      {"displacement infinite", L.element(b1, 1) + 47 + 4, true, inf, "branch 1, piece 1", "a statics result that is not a number"},
      {"force not a number", L.element(b2, 1) + 47 + 12 * 4 + 2, true, nan, "branch 2, piece 1", "a statics result that is not a number"},
      {"a large co-ordinate", L.element(b1, 1) + 3, false, 9e8, "", ""},
  };
  const std::string path = sv1build::temp_path("VALUES.SV1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sv1build::Built b = built;
    if (c.address >= 0) {
      if (c.single) {
        b.putr(c.address, static_cast<float>(c.value));
      } else {
        std::memcpy(&b.w[static_cast<std::size_t>(c.address)], &c.value, sizeof c.value);
      }
    }
    b.save(path);
    messages.shown.clear();
    const bool opened = results.InitialiseJob(path, false);
    results.CloseJob();
    if (c.where.empty()) {
      EXPECT_TRUE(opened);
      EXPECT_TRUE(messages.shown.empty());
      continue;
    }
    EXPECT_FALSE(opened);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The record of the first bad word: the double's first word, or the single real.
    EXPECT_EQ(messages.shown[0].text, "Unable to open file " + path + ": " + c.where + " (record " +
                                          std::to_string(c.address / 128) + ") holds " + c.what);
  }
  std::filesystem::remove(path);
}

}  // namespace
