// The thermal binary file reader on damaged files: every truncation point and corrupted words
// of the framing, the record heads and the data. The reader either refuses with an error or
// reads records that keep the limits of their kind; it never crashes or overruns.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "rt/binio.hpp"
#include "rt/units.hpp"
#include "talvtest/temp_dir.hpp"
#include "thermbin/thermbin.hpp"

namespace {

using namespace thermbin;
using talvtest::TempDir;

constexpr int kUnit = 61;

void write_job(const std::string& path) {
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Replace;
  ASSERT_EQ(rt::open_unit(kUnit, spec), 0);
  Writer w(kUnit);
  w.put(NameRec{"SWEEP", {kBlankWord, kBlankWord}, kSi});
  w.put(RunRec{1, 1, 1, 1, 1, 1, 0, 1, 1});
  TitleRec title;
  title.line[0] = "SWEEP OF DAMAGED FILES";
  w.put(title);
  w.put(PipeRec{1, 0.2f, 0.01f, 5, 50, 7800, 500, 1.282e-5f, 2e11f, 1.2e-5f});
  w.put(FluidRec{1, 1000, 0, 0, 0, 0, 0, -1});
  w.put(FltRec{1, "RAMP", 100, 200, 10});
  w.put(AfltRec{1, {{100, 0}, {150, 5}, {200, 10}}});
  w.put(FltvRec{1, {{1, 0}, {2, 10}}});
  w.put(InslRec{1, 0.05f, 0.04f, 10, 0, 20});
  w.put(InitRec{1, {20, 21, 22, 23, 24}});
  w.put(DiscRec{1, {{1, 1}}});
  w.put(TimeRec{1, 0, 100, 50, 25, 0});
  w.put(EndRec{});
  rt::close_unit(kUnit);
}

std::vector<char> bytes_of(const std::string& path) {
  std::string s = talvtest::read_file(path);
  return std::vector<char>(s.begin(), s.end());
}

void put_bytes(const std::string& path, const std::vector<char>& b, std::size_t n) {
  talvtest::write_file(path, std::string(b.data(), n));
}

// Records that keep the limits of their kind.
void expect_within_limits(const Record& rec) {
  if (const auto* a = std::get_if<AfltRec>(&rec.body)) {
    EXPECT_LE(a->xt.size(), std::size_t{kMaxPairs});
  }
  if (const auto* v = std::get_if<FltvRec>(&rec.body)) {
    EXPECT_LE(v->xt.size(), std::size_t{kMaxPairs});
  }
  if (const auto* i = std::get_if<InitRec>(&rec.body)) {
    EXPECT_LE(i->u0.size(), std::size_t{kMaxInit});
  }
  if (const auto* d = std::get_if<DiscRec>(&rec.body)) {
    EXPECT_LE(d->ab.size(), std::size_t{kMaxDiscPairs});
  }
}

// Reads the whole file; true when it ended without an error.
bool read_all(const std::string& path, int& records) {
  records = 0;
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  if (rt::open_unit(kUnit, spec) != rt::kOpenOk) return false;
  bool ok = true;
  try {
    Reader rd(kUnit);
    Record rec;
    while (rd.next(rec)) {
      ++records;
      EXPECT_EQ(rec.seq, records);
      expect_within_limits(rec);
    }
  } catch (const rt::FormatError&) {
    ok = false;
  } catch (const rt::IoError&) {
    ok = false;
  }
  rt::close_unit(kUnit);
  return ok;
}

// The record bytes of the file, as the reader gets them from the framing.
std::vector<std::vector<char>> records_of(const std::string& path) {
  std::vector<std::vector<char>> out;
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  EXPECT_EQ(rt::open_unit(kUnit, spec), rt::kOpenOk);
  std::vector<char> b;
  while (rt::read_record(kUnit, b)) out.push_back(b);
  rt::close_unit(kUnit);
  return out;
}

// decode() on one record's bytes: refused with a FormatError or a record within its limits.
bool decodes(const std::vector<char>& b) {
  try {
    expect_within_limits(decode(b));
    return true;
  } catch (const rt::FormatError&) {
    return false;
  }
}

TEST(ThermbinSweep, EveryCutOfEveryRecordIsRefused) {
  TempDir dir;
  write_job(dir.file("good.bin"));
  const auto records = records_of(dir.file("good.bin"));
  ASSERT_EQ(records.size(), 13u);
  for (const auto& r : records) {
    ASSERT_TRUE(decodes(r));
    for (std::size_t n = 0; n < r.size(); ++n)
      EXPECT_FALSE(decodes(std::vector<char>(r.begin(), r.begin() + static_cast<long>(n)))) << n;
  }
}

TEST(ThermbinSweep, CorruptedWordsOfEveryRecordAreRefusedOrReadWithinLimits) {
  TempDir dir;
  write_job(dir.file("good.bin"));
  const std::int32_t words[] = {0, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 1000000, 51, 52, 101};
  int refused = 0;
  for (const auto& r : records_of(dir.file("good.bin"))) {
    for (std::size_t off = 0; off + 4 <= r.size(); ++off) {
      for (std::int32_t w : words) {
        std::vector<char> c = r;
        std::memcpy(c.data() + off, &w, 4);
        if (!decodes(c)) ++refused;
      }
      std::vector<char> c = r;
      c[off] = static_cast<char>(c[off] ^ 0xFF);
      if (!decodes(c)) ++refused;
    }
    // A record longer than its head says, or longer than its kind holds.
    std::vector<char> longer = r;
    longer.insert(longer.end(), 8, '\0');
    EXPECT_FALSE(decodes(longer));
  }
  EXPECT_GT(refused, 0);
}

// A file ends with its END record: every shorter file is refused, also one cut where a record
// ends (it would read as a job of fewer runs), and records after END are not read.
TEST(ThermbinSweep, EveryCutOfTheFileIsRefused) {
  TempDir dir;
  const std::string good = dir.file("good.bin"), cut = dir.file("cut.bin");
  write_job(good);
  const std::vector<char> b = bytes_of(good);
  int full = 0;
  ASSERT_TRUE(read_all(good, full));
  ASSERT_EQ(full, 13);
  for (std::size_t n = 0; n < b.size(); ++n) {
    put_bytes(cut, b, n);
    int records = 0;
    EXPECT_FALSE(read_all(cut, records)) << "cut at " << n;
  }
  std::vector<char> more = b;
  more.insert(more.end(), b.begin(), b.end());
  put_bytes(cut, more, more.size());
  int records = 0;
  EXPECT_TRUE(read_all(cut, records));
  EXPECT_EQ(records, full);
}

TEST(ThermbinSweep, DamagedFramingAndSequenceNumbersAreRefused) {
  TempDir dir;
  const std::string good = dir.file("good.bin"), bad = dir.file("bad.bin");
  write_job(good);
  const std::vector<char> b = bytes_of(good);
  // The length byte of the first record, and its sequence number.
  for (std::size_t off : {std::size_t{0}, std::size_t{1}}) {
    for (unsigned char v : {0x00, 0x7F, 0x80, 0xFE, 0xFF}) {
      std::vector<char> c = b;
      c[off] = static_cast<char>(v);
      put_bytes(bad, c, c.size());
      int records = 0;
      EXPECT_FALSE(read_all(bad, records)) << off << " " << int(v);
    }
  }
}

}  // namespace
