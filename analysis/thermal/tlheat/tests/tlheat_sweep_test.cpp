// tlheat on damaged thermal binary files: cuts at sampled points and corrupted words of the
// records it takes counts and card numbers from. It ends by itself every time, with a message
// when it refuses the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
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

// A small job of two runs; the offsets of the records' data words in the file.
std::vector<char> job_bytes(const TempDir& dir, Offsets& at, float npts = 5, TimeRec time = {1, 0, 20, 10, 5, 0}) {
  const std::string path = dir.file("make.bin");
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Replace;
  EXPECT_EQ(rt::open_unit(62, spec), 0);
  Writer w(62);
  std::size_t pos = 0;
  // Each record: a 1-byte length when under 128 bytes, else 5; then seq, word, count.
  auto put = [&](const Body& b, std::size_t* data_at) {
    const std::size_t n = encode(1, b).size();
    const std::size_t lead = n <= 127 ? 1 : 5;
    if (data_at) *data_at = pos + lead + 12;
    pos += 2 * lead + n;
    at.ends.push_back(pos);
    w.put(b);
  };
  put(NameRec{"SWEEP", {kBlankWord, kBlankWord}, kSi}, nullptr);
  put(RunRec{1, 1, 1, 0, 1, 1, 0, 0, 1}, &at.run);
  put(RunRec{2, 1, 0, -1, 1, 1, 0, 0, 1}, nullptr);
  TitleRec title;
  title.line[0] = "SWEEP";
  put(title, nullptr);
  put(PipeRec{1, 0.2f, 0.01f, npts, 50, 7800, 500, 1.282e-5f, 2e11f, 1.2e-5f}, &at.pipe);
  put(FluidRec{1, 1000, 0, 0, 0, 0, 0, -1}, nullptr);
  put(FltRec{1, "STEP", 100, 100, 0}, nullptr);
  put(InitRec{1, {20, 20, 20, 20, 20}}, &at.init);
  put(DiscRec{1, {{1, 2}}}, &at.disc);
  put(time, &at.time);
  put(EndRec{}, nullptr);
  rt::close_unit(62);
  std::string s = talvtest::read_file(path);
  return std::vector<char>(s.begin(), s.end());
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
// message naming it: it never reads as a job of fewer runs or none. The listing of the checker
// gets the refusal and nothing of the file.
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
    const auto listing = talvtest::lines_of(talvtest::read_file(job.file("J_heat.TL6")));
    ASSERT_EQ(listing.size(), 2u) << talvtest::read_file(job.file("J_heat.TL6"));
    EXPECT_EQ(listing[0], "CHECKER LISTING");
    EXPECT_NE(listing[1].find(why), std::string::npos) << listing[1];
  }
  // The whole file is solved.
  const TempDir whole;
  EXPECT_EQ(run_on(whole, b).status, 0);
}

// A point count or a card number far outside the integer range is a run the solver cannot take.
TEST(TlheatSweep, PointCountOutsideTheIntegerRangeIsRejected) {
  for (float npts : {3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN()}) {
    TempDir dir;
    Offsets at;
    const talvtest::RunResult r = run_on(dir, job_bytes(dir, at, npts));
    EXPECT_EQ(r.status, 2) << npts << ": " << r.out;
    EXPECT_NE(r.out.find("NUMBER OF POINTS ACROSS THE WALL NOT 5 TO 50"), std::string::npos) << r.out;
  }
}

// Time values beyond the range the checker allows, or not numbers, would have the solver step
// for ever: the run is refused.
TEST(TlheatSweep, TimeValuesOutsideTheirRangeAreRejected) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const TimeRec bad[] = {{1, 0, 3e9f, 10, 5, 0}, {1, 0, nan, 10, 5, 0},  {1, nan, 20, 10, 5, 0},
                         {1, 0, 20, nan, 5, 0},  {1, 0, 20, 10, nan, 0}, {1, -3e9f, 20, 10, 5, 0},
                         {1, 0, 20, -1, 5, 0}};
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
