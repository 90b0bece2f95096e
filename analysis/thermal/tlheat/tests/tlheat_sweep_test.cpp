// tlheat on damaged thermal binary files: cuts at sampled points and corrupted words of the
// records it takes counts and card numbers from. It ends by itself every time, with a message
// when it refuses the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "talvtest/run_program.hpp"
#include "thermbin/thermbin.hpp"

namespace {

using namespace thermbin;
using talvtest::TempDir;

struct Offsets {
  std::size_t run = 0, pipe = 0, time = 0, disc = 0, init = 0;  // first data word of the record
  std::vector<std::size_t> ends;                                  // where each record ends
};

// Writes records to a file through the writer and keeps where each record's data words lie.
class LaidFile {
 public:
  struct Rec {
    std::string word;
    std::size_t data = 0, words = 0;
  };
  explicit LaidFile(std::string path) : path_(std::move(path)) {
    rt::OpenSpec spec;
    spec.name = path_;
    spec.form = rt::Form::Unformatted;
    spec.status = rt::Status::Replace;
    EXPECT_EQ(rt::open_unit(62, spec), 0);
  }
  // The offset of the record's first data word. Each record: a 1-byte length when under 128 bytes,
  // else 5; then seq, word, count.
  std::size_t put(const Body& b) {
    const std::size_t n = encode(1, b).size();
    const std::size_t lead = n <= 127 ? 1 : 5;
    recs.push_back({control_word(b).str(), pos_ + lead + 12, (n - 12) / 4});
    pos_ += 2 * lead + n;
    ends.push_back(pos_);
    w_.put(b);
    return recs.back().data;
  }
  std::vector<char> close() {
    rt::close_unit(62);
    const std::string s = talvtest::read_file(path_);
    return std::vector<char>(s.begin(), s.end());
  }
  std::vector<Rec> recs;
  std::vector<std::size_t> ends;

 private:
  std::string path_;
  Writer w_{62};
  std::size_t pos_ = 0;
};

// A small job of two runs; the offsets of the records' data words in the file.
std::vector<char> job_bytes(const TempDir& dir, Offsets& at, float npts = 5, TimeRec time = {1, 0, 20, 10, 5, 0}) {
  LaidFile f(dir.file("make.bin"));
  f.put(NameRec{"SWEEP", {kBlankWord, kBlankWord}, kSi});
  at.run = f.put(RunRec{1, 1, 1, 0, 1, 1, 0, 0, 1});
  f.put(RunRec{2, 1, 0, -1, 1, 1, 0, 0, 1});
  TitleRec title;
  title.line[0] = "SWEEP";
  f.put(title);
  at.pipe = f.put(PipeRec{1, 0.2f, 0.01f, npts, 50, 7800, 500, 1.282e-5f, 2e11f, 1.2e-5f});
  f.put(FluidRec{1, 1000, 0, 0, 0, 0, 0, -1});
  f.put(FltRec{1, "STEP", 100, 100, 0});
  at.init = f.put(InitRec{1, {20, 20, 20, 20, 20}});
  at.disc = f.put(DiscRec{1, {{1, 2}}});
  at.time = f.put(time);
  f.put(EndRec{});
  at.ends = f.ends;
  return f.close();
}

talvtest::RunResult run_on(const TempDir& dir, const std::vector<char>& b) {
  talvtest::write_file(dir.file("J_heat.BIN"), std::string(b.begin(), b.end()));
  talvtest::write_file(dir.file("J_heat.TL6"), "CHECKER LISTING\n");
  return talvtest::run({std::string(TALV_BIN_DIR) + "/tlheat", "J_heat"}, {dir.path(), dir.file("console.txt")});
}

// run_on for every file, several at a time, each in a folder of its own; the results in order.
std::vector<talvtest::RunResult> run_each(const std::vector<std::vector<char>>& files) {
  std::vector<talvtest::RunResult> res(files.size());
  talvtest::parallel_for(static_cast<int>(files.size()), [&](int i) {
    const TempDir dir("tlheat_sweep");
    res[static_cast<std::size_t>(i)] = run_on(dir, files[static_cast<std::size_t>(i)]);
  });
  return res;
}

TEST(TlheatSweep, CutFilesEndWithoutASignal) {
  TempDir dir;
  Offsets at;
  const std::vector<char> b = job_bytes(dir, at);
  ASSERT_EQ(run_on(dir, b).status, 0);
  std::vector<std::size_t> cuts;
  std::vector<std::vector<char>> files;
  for (std::size_t n = 1; n < b.size(); n += 37) {
    cuts.push_back(n);
    files.emplace_back(b.begin(), b.begin() + static_cast<long>(n));
  }
  const auto res = run_each(files);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const std::size_t n = cuts[i];
    const talvtest::RunResult& r = res[i];
    ASSERT_TRUE(r.exited) << "cut at " << n << ": " << r.out;
    EXPECT_LE(r.status, 2) << "cut at " << n;
  }
}

TEST(TlheatSweep, CorruptedCardWordsEndWithoutASignal) {
  TempDir dir;
  Offsets at;
  const std::vector<char> b = job_bytes(dir, at);
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e9f,
                          -3e9f, 1e30f};
  struct Field {
    std::size_t first, words;
  } fields[] = {{at.run, 9}, {at.pipe, 4}, {at.init, 1}, {at.disc, 3}, {at.time, 6}};
  struct Spoilt {
    std::size_t first, k;
    float v;
  };
  std::vector<Spoilt> cases;
  std::vector<std::vector<char>> files;
  for (const Field& f : fields)
    for (std::size_t k = 0; k < f.words; ++k)
      for (float v : values) {
        std::vector<char> c = b;
        std::memcpy(c.data() + f.first + 4 * k, &v, 4);
        cases.push_back({f.first, k, v});
        files.push_back(std::move(c));
      }
  const auto res = run_each(files);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto [first, k, v] = cases[i];
    const talvtest::RunResult& r = res[i];
    ASSERT_TRUE(r.exited) << "word " << k << " at " << first << " = " << v << ": " << r.out;
    EXPECT_LE(r.status, 2) << "word " << k << " at " << first << " = " << v;
  }
}

// A file that ends without its END record, empty or cut where a record ends, is refused with a
// message naming it: it never reads as a job of fewer runs or none. The listing stays as the
// checker left it.
TEST(TlheatSweep, AFileWithoutItsEndRecordIsRefused) {
  TempDir dir;
  Offsets at;
  const std::vector<char> b = job_bytes(dir, at);
  ASSERT_EQ(at.ends.size(), 11u);
  ASSERT_EQ(at.ends.back(), b.size());
  std::vector<std::size_t> cuts{0};
  cuts.insert(cuts.end(), at.ends.begin(), at.ends.end() - 1);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE("cut at " + std::to_string(cuts[i]));
    const TempDir job("tlheat_cut");
    const talvtest::RunResult r = run_on(job, std::vector<char>(b.begin(), b.begin() + static_cast<long>(cuts[i])));
    ASSERT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.status, 1) << r.out;
    const std::string why = i == 0 ? "J_heat.BIN is empty" : "J_heat.BIN ends after record " + std::to_string(i) +
                                                                " without its END record";
    EXPECT_NE(r.out.find(why), std::string::npos) << r.out;
    EXPECT_EQ(talvtest::read_file(job.file("J_heat.TL6")), "CHECKER LISTING\n");
  }
  // The whole file is solved.
  const TempDir whole;
  EXPECT_EQ(run_on(whole, b).status, 0);
}

// A run that names no pipe card has no points across the wall: the solver refuses it.
TEST(TlheatSweep, ARunWithoutItsPipeCardIsRejected) {
  TempDir dir;
  Offsets at;
  std::vector<char> b = job_bytes(dir, at);
  const float none = 7;  // no PIPE card 7
  std::memcpy(b.data() + at.run + 4, &none, 4);
  const talvtest::RunResult r = run_on(dir, b);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("NUMBER OF POINTS ACROSS THE WALL NOT 5 TO 50"), std::string::npos) << r.out;
}

// Time values beyond the range the checker allows, or not numbers, would have the solver step
// for ever: the run is refused.
TEST(TlheatSweep, TimeValuesOutsideTheirRangeAreRejected) {
  const TimeRec bad[] = {{1, 0, 3e9f, 10, 5, 0}, {1, -3e9f, 20, 10, 5, 0}, {1, 0, 20, -1, 5, 0},
                         {1, 0, 20, 10, -1e9f, 0}};
  for (const TimeRec& t : bad) {
    TempDir dir;
    Offsets at;
    const talvtest::RunResult r = run_on(dir, job_bytes(dir, at, 5, t));
    EXPECT_EQ(r.status, 2) << t.t0 << " " << t.tmax << " " << t.dt << " " << t.dt_crit << ": " << r.out;
    EXPECT_NE(r.out.find("TIME CARD VALUES NOT 0 TO 1E6 - RUN NOT SOLVED"), std::string::npos) << r.out;
  }
}

// A damaged file whose print step would have the run print without end is refused: the checker's
// limit holds for the solver too, so the listing stays small.
TEST(TlheatSweep, PrintStepsBeyondThePrintLimitAreRefused) {
  const TimeRec bad[] = {{1, 0, 100, 1e-30f, 5, 0}, {1, 0, 100, 0.001f, 0, 0}, {1, 0, 20, 10, 1e-6f, 0}};
  for (const TimeRec& t : bad) {
    TempDir dir;
    Offsets at;
    const talvtest::RunResult r = run_on(dir, job_bytes(dir, at, 5, t));
    EXPECT_EQ(r.status, 2) << t.dt << " " << t.dt_crit << ": " << r.out;
    EXPECT_NE(r.out.find("TIME STEP GIVES MORE THAN 10000 PRINTED TIMES - RUN NOT SOLVED"), std::string::npos)
        << r.out;
    EXPECT_LT(talvtest::read_file(dir.file("J_heat.TL6")).size(), 200000u) << t.dt << " " << t.dt_crit;
  }
}

// A complete job of every record kind, and where each record's data words lie in the file.
struct Laid {
  std::vector<char> bytes;
  std::vector<LaidFile::Rec> recs;
};

Laid every_kind(const TempDir& dir) {
  LaidFile f(dir.file("every.bin"));
  f.put(NameRec{"EVERY", {kBlankWord, kBlankWord}, kSi});
  f.put(RunRec{1, 1, 1, 1, 1, 1, 1, 0, 1});   // FLT, FLTV, INIT and insulation
  f.put(RunRec{2, 1, 0, -1, 2, 0, 0, 3, 1});  // AFLT, film worked out from the fluid's data
  f.put(TitleRec{});
  f.put(PipeRec{1, 0.2f, 0.01f, 5, 50, 7800, 500, 1.282e-5f, 2e11f, 1.2e-5f});
  f.put(FluidRec{1, 1000, 0, 0, 0, 0, 0, -1});
  f.put(FluidRec{2, 0, 0.6f, 4180, 998, 0.001f, 1, -1});
  f.put(FltRec{1, "RAMP", 20, 100, 10});
  f.put(AfltRec{3, {{20, 0}, {60, 20}, {60, 40}}});
  f.put(FltvRec{1, {{1, 0}, {2, 10}}});
  f.put(InslRec{1, 0.05f, 0.04f, 8, 0, 15});
  f.put(InitRec{1, {20, 20, 20, 20, 20}});
  f.put(DiscRec{1, {{1, 2}}});
  f.put(TimeRec{1, 0, 20, 10, 5, 0});
  f.put(EndRec{});
  Laid out;
  out.recs = f.recs;
  out.bytes = f.close();
  return out;
}

// A value that is not a number, as the listing's number fields would show it.
bool lists_a_non_number(const std::string& listing) {
  static const std::regex non_number("(^|[^A-Za-z])(nan|NaN|NAN|inf|Inf|INF)");
  return std::regex_search(listing, non_number);
}

// Every data word of every record set to a value that is not a number, or to one beyond what its
// quantity can be: the file is refused (its record and value named, the listing as the checker
// left it, no scratch file), or solved without a value that is not a number in the listing, and a
// run whose solution fails says which file and run and what failed.
TEST(TlheatSweep, EveryWordSpoiltIsRefusedOrSolvedWithoutNonNumbers) {
  TempDir dir;
  const Laid job = every_kind(dir);
  ASSERT_EQ(run_on(dir, job.bytes).status, 0);
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f,
                          1988928.0f, 1e30f, -1e6f};
  struct Spoilt {
    std::string word;
    std::size_t k;
    float v;
  };
  std::vector<Spoilt> cases;
  std::vector<std::vector<char>> files;
  for (const LaidFile::Rec& rec : job.recs) {
    if (rec.word == "TITL" || rec.word == "NAME" || rec.word == "END ") continue;  // texts, and no value
    for (std::size_t k = 0; k < rec.words; ++k)
      for (float v : values) {
        if (rec.word == "FLT " && k == 1) continue;  // the transient's type word
        if (rec.word == "FLUI" && k == 7) continue;  // a word that no program reads
        std::vector<char> c = job.bytes;
        std::memcpy(c.data() + rec.data + 4 * k, &v, 4);
        cases.push_back({rec.word, k + 1, v});
        files.push_back(std::move(c));
      }
  }
  std::vector<talvtest::RunResult> res(files.size());
  std::vector<std::string> listings(files.size()), left(files.size());
  talvtest::parallel_for(static_cast<int>(files.size()), [&](int i) {
    const TempDir one("tlheat_word");
    const std::size_t n = static_cast<std::size_t>(i);
    res[n] = run_on(one, files[n]);
    listings[n] = talvtest::read_file(one.file("J_heat.TL6"));
    for (const auto& e : std::filesystem::directory_iterator(one.path()))
      if (e.path().extension() != ".BIN" && e.path().extension() != ".TL6" && e.path().filename() != "console.txt")
        left[n] += e.path().filename().string() + " ";
  });
  int refused = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Spoilt& c = cases[i];
    SCOPED_TRACE(c.word + " word " + std::to_string(c.k) + " = " + std::to_string(c.v) + ": " + res[i].out);
    ASSERT_TRUE(res[i].exited);
    EXPECT_TRUE(left[i].empty()) << left[i];
    if (res[i].status == 1) {
      ++refused;
      EXPECT_NE(res[i].out.find(" *** TLHEAT STOPPED: thermal binary file J_heat.BIN: record "), std::string::npos);
      EXPECT_NE(res[i].out.find("beyond what it can be"), std::string::npos);
      EXPECT_EQ(listings[i], "CHECKER LISTING\n");
      continue;
    }
    EXPECT_FALSE(lists_a_non_number(listings[i])) << listings[i];
    for (std::size_t at = listings[i].find(" IN SOLUTION ROUTINE"); at != std::string::npos;
         at = listings[i].find(" IN SOLUTION ROUTINE", at + 1)) {
      const std::size_t next = listings[i].find('\n', at) + 1;
      EXPECT_EQ(listings[i].compare(next, 27, " *** J_heat.BIN, LOAD CASE "), 0) << listings[i].substr(next, 200);
      EXPECT_NE(listings[i].find(": THE SOLUTION FAILED AT TIME ", next), std::string::npos);
    }
  }
  EXPECT_GT(refused, 0);
}

// A value beyond what its quantity can be is refused in one message that names the record, the
// card, the quantity, the value and the range.
TEST(TlheatSweep, AValueBeyondItsQuantityIsNamedWithItsRecordAndRange) {
  TempDir dir;
  const Laid job = every_kind(dir);
  auto at = [&](const std::string& word, std::size_t nth = 1) {
    for (const LaidFile::Rec& r : job.recs)
      if (r.word == word && --nth == 0) return r.data;
    ADD_FAILURE() << word;
    return std::size_t{0};
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::size_t data, word;
    float v;
    const char* said;
  } cases[] = {
      {at("PIPE"), 5, -2.0f,
       "record 5 (\"PIPE\", card 1) holds the density -2 kg/m**3, beyond what it can be (0 to 100000 kg/m**3)"},
      {at("PIPE"), 5, 1988928.0f, "holds the density 1988928 kg/m**3, beyond what it can be"},
      {at("PIPE"), 5, nan, "holds the density NaN kg/m**3"},
      {at("PIPE"), 3, 3e9f,
       "holds the number of points across the wall 3E+09, beyond what it can be (5 to 50, a whole number)"},
      {at("PIPE"), 1, 0.0f, "holds the outside diameter 0 m, beyond what it can be (above 0 m, at most 100 m)"},
      {at("FLUI", 2), 5, nan, "record 7 (\"FLUI\", card 2) holds the dynamic viscosity NaN N-s/m**2"},
      {at("INSL"), 1, nan, "(\"INSL\", card 1) holds the thickness NaN m"},
      {at("AFLT"), 4, nan, "(\"AFLT\", card 3, pair 2) holds the time NaN s, beyond what it can be (-1E+10 to 1E+10 s)"},
      {at("FLTV"), 1, -2.0f, "(\"FLTV\", card 1, pair 1) holds the fluid velocity -2 m/s"},
      {at("INIT"), 3, -300.0f, "(\"INIT\", card 1, value 3) holds the temperature -300 Deg.C, beyond what it can be "
                                "(-273.15 to 10000 Deg.C)"},
      {at("TIME"), 2, nan, "(\"TIME\", card 1) holds the time NaN s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<char> b = job.bytes;
    std::memcpy(b.data() + c.data + 4 * c.word, &c.v, 4);
    const TempDir one("tlheat_value");
    const talvtest::RunResult r = run_on(one, b);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(" *** TLHEAT STOPPED: thermal binary file J_heat.BIN: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": the file is damaged (validate the input again)"), std::string::npos) << r.out;
    EXPECT_EQ(talvtest::read_file(one.file("J_heat.TL6")), "CHECKER LISTING\n");
  }
}

// A listing that cannot be opened is named with the system's reason.
TEST(TlheatSweep, ListingThatCannotBeOpenedIsNamed) {
  TempDir dir;
  Offsets at;
  const std::vector<char> b = job_bytes(dir, at);
  talvtest::write_file(dir.file("J_heat.BIN"), std::string(b.begin(), b.end()));
  std::filesystem::create_directory(dir.file("J_heat.TL6"));
  const talvtest::RunResult r =
      talvtest::run({std::string(TALV_BIN_DIR) + "/tlheat", "J_heat"}, {dir.path(), dir.file("console.txt")});
  EXPECT_TRUE(r.exited) << r.out;
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("cannot create J_heat.TL6: Is a directory"), std::string::npos) << r.out;
}

}  // namespace
