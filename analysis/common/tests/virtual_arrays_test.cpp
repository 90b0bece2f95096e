#include "talv/virtual_arrays.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "rt/units.hpp"
#include "talv/tllib.hpp"
#include "talvtest/temp_dir.hpp"

using namespace VIRTUAL_ARRAYS;

namespace {

constexpr std::size_t kRec = 512;

class PagedFile : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int u : {41, 42, 43}) rt::close_unit(u);
  }
  std::string path(int unit) const { return dir_.file("F" + std::to_string(unit) + ".SV1"); }
  void open(int unit) {
    rt::OpenSpec s;
    s.name = path(unit);
    s.access = rt::Access::Direct;
    s.form = rt::Form::Unformatted;
    s.recl = kRec;
    ASSERT_EQ(rt::open_unit(unit, s), 0);
  }
  // The words of a file as they are on disk, read as any reader other than the unit reads them:
  // after the unit's pending run of written records has gone to the disk.
  std::vector<std::int32_t> disk(int unit) const {
    rt::flush_direct(unit);
    std::string bytes = talvtest::read_file(path(unit));
    std::vector<std::int32_t> w(bytes.size() / 4);
    std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
  }
  void write_disk(int unit, const std::vector<std::int32_t>& w) {
    talvtest::write_file(path(unit), std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4));
  }
  static std::int32_t get(int adr, int fil) {
    std::int32_t v = -1;
    GETVA(adr, &v, 1, fil);
    return v;
  }
  static void put(int adr, std::int32_t v, int fil) { PUTVA(adr, &v, 1, fil); }
  // Unit 41 on a new, empty file, attached as paged file 1 behind a cache of `pages` pages.
  void fresh(int pages) {
    rt::close_unit(41);
    std::filesystem::remove(path(41));
    open(41);
    INIVA(pages * 132);
    NEWVA(1, 41);
  }

  talvtest::TempDir dir_;
};

TEST_F(PagedFile, WordsBeyondTheRecordCountReadAsZeroWithoutTheDisk) {
  std::vector<std::int32_t> junk(3 * 128, 7);
  write_disk(41, junk);
  open(41);
  INIVA(40000);
  EXPECT_EQ(NOPAGE, 303);
  EXPECT_EQ(BLKLEN, 1212);
  NEWVA(1, 41);  // a new file: its record count is 0 whatever the disk holds
  EXPECT_EQ(get(5, 1), 0);
  EXPECT_EQ(get(300, 1), 0);
}

TEST_F(PagedFile, NewFileSavedWithoutWrites) {
  open(41);
  INIVA(40000);
  NEWVA(1, 41);
  SAVEVA(1);
  EXPECT_EQ(disk(41), std::vector<std::int32_t>(128, 0));  // record 1 with word 0 = 0
}

TEST_F(PagedFile, OneWordFarBeyondTheEndFillsTheGap) {
  open(41);
  INIVA(40000);
  NEWVA(1, 41);
  put(300, 77, 1);         // record 3, resident and dirty
  put(9 * 128 + 5, 99, 1);  // record 10
  SAVEVA(1);
  auto w = disk(41);
  ASSERT_EQ(w.size(), 10u * 128);
  std::vector<std::int32_t> expected(10 * 128, 0);
  expected[0] = 10;  // record count
  expected[300] = 77;
  expected[9 * 128 + 5] = 99;
  EXPECT_EQ(w, expected);
  EXPECT_EQ(TOP(1), 10);
  EXPECT_EQ(get(0, 1), 10);
}

TEST_F(PagedFile, AGapRecordWrittenLaterKeepsItsWordsAfterItsPageIsReused) {
  // One page: record 10 fills records 1 to 9 with zeros; record 5, made resident from those
  // zeros and written, goes back when record 6 takes the page, and reads back from below.
  fresh(1);
  put(9 * 128 + 5, 99, 1);
  put(4 * 128 + 7, 55, 1);
  put(5 * 128 + 7, 66, 1);
  EXPECT_EQ(get(4 * 128 + 7, 1), 55);
  EXPECT_EQ(get(4 * 128 + 8, 1), 0);
  EXPECT_EQ(get(5 * 128 + 7, 1), 66);
  EXPECT_EQ(get(9 * 128 + 5, 1), 99);
  SAVEVA(1);
  const auto w = disk(41);
  ASSERT_EQ(w.size(), 10u * 128);
  EXPECT_EQ(w[4 * 128 + 7], 55);
  EXPECT_EQ(w[5 * 128 + 7], 66);
  EXPECT_EQ(w[3 * 128 + 7], 0);
}

TEST_F(PagedFile, GapRecordThatItsSlotNoLongerNamesEndsUpOnDisk) {
  // Three pages; records 1, 4 and 7 of file 1 all hash to 1, so the slot of hash 1 forgets
  // record 1 and then record 4: the gap record 4 is written as zeros first, then from its page.
  open(41);
  INIVA(3 * 132);
  NEWVA(1, 41);
  put(1, 11, 1);
  put(3 * 128 + 1, 44, 1);
  put(6 * 128 + 1, 77, 1);
  SAVEVA(1);
  std::vector<std::int32_t> expected(7 * 128, 0);
  expected[0] = 7;
  expected[1] = 11;
  expected[3 * 128 + 1] = 44;
  expected[6 * 128 + 1] = 77;
  EXPECT_EQ(disk(41), expected);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(BUFFER(4 * p - 2), 0) << "page " << p << " still dirty";
}

TEST_F(PagedFile, OldFileWithRecordCountFiveReadsSixOnAsZeros) {
  std::vector<std::int32_t> w(7 * 128, 0);
  w[0] = 5;
  w[4 * 128 + 3] = 55;   // record 5
  w[5 * 128 + 3] = 66;   // record 6, beyond the count
  write_disk(41, w);
  open(41);
  INIVA(40000);
  OLDVA(1, 41);
  EXPECT_EQ(TOP(1), 5);
  EXPECT_EQ(get(4 * 128 + 3, 1), 55);
  EXPECT_EQ(get(5 * 128 + 3, 1), 0);
}

TEST_F(PagedFile, SpanOverARecordBoundary) {
  open(41);
  INIVA(40000);
  NEWVA(1, 41);
  std::int32_t in[10];
  for (int i = 0; i < 10; ++i) in[i] = 1000 + i;
  PUTVA(123, in, 10, 1);
  std::int32_t out[10] = {};
  GETVA(123, out, 10, 1);
  EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
  SAVEVA(1);
  auto w = disk(41);
  ASSERT_EQ(w.size(), 256u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[123 + i], 1000 + i);       // words 123-127 of record 1
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w[128 + i], 1005 + i);       // words 0-4 of record 2
  EXPECT_EQ(w[0], 2);
}

TEST_F(PagedFile, WritesFollowedByDelvaLeaveTheDiskUnchanged) {
  std::vector<std::int32_t> w(4 * 128);
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<std::int32_t>(i);
  w[0] = 4;
  write_disk(41, w);
  open(41);
  INIVA(40000);
  OLDVA(1, 41);
  for (int a : {1, 200, 300, 511, 2000}) put(a, -5, 1);
  EXPECT_EQ(get(200, 1), -5);
  DELVA(1);
  EXPECT_EQ(FILNO(1), 0);
  EXPECT_EQ(disk(41), w);
  OLDVA(1, 41);  // attached again: the disk's words, not the forgotten pages
  EXPECT_EQ(get(200, 1), 200);
}

TEST_F(PagedFile, OnePageCacheWritesBackBeforeReuse) {
  open(41);
  INIVA(132);
  EXPECT_EQ(NOPAGE, 1);
  NEWVA(1, 41);
  put(5, 55, 1);
  EXPECT_EQ(std::filesystem::file_size(path(41)), 0u);
  EXPECT_EQ(get(128 + 1, 1), 0);  // record 2 reuses the page: record 1 is written first
  auto w = disk(41);
  ASSERT_EQ(w.size(), 128u);
  EXPECT_EQ(w[5], 55);
  EXPECT_EQ(TOP(1), 1);
  EXPECT_EQ(get(5, 1), 55);  // read back from the disk
  EXPECT_EQ(get(128 + 1, 1), 0);  // record 2 was clean: nothing written
  EXPECT_EQ(std::filesystem::file_size(path(41)), kRec);
}

TEST_F(PagedFile, PageTableFollowsSlotsAndRoundRobin) {
  open(41);
  INIVA(3 * 132);
  ASSERT_EQ(BLKLEN, 12);
  NEWVA(1, 41);
  get(0, 1);  // record 1, hash 1: page 1
  EXPECT_EQ(BUFFER(8), 1);
  EXPECT_EQ(NPOINT, 2);
  get(3 * 128, 1);  // record 4, hash 1: page 2; slot = 1 * 4 + 2
  EXPECT_EQ(BUFFER(8), 6);
  get(6 * 128, 1);  // record 7, hash 1: page 3; slot = 2 * 4 + 3
  EXPECT_EQ(BUFFER(8), 11);
  EXPECT_EQ(NPOINT, 1);
  get(0, 1);  // record 1 found by search in page 1: slot = 3 * 4 + 1; page 1 was next to reuse
  EXPECT_EQ(BUFFER(8), 13);
  EXPECT_EQ(INREC, 1);
  EXPECT_EQ(INPOS, 13);
  EXPECT_EQ(NPOINT, 2);
  get(128, 1);  // record 2, hash 2, empty slot: page 2 reused
  EXPECT_EQ(BUFFER(12), 2);
  EXPECT_EQ(BUFFER(5), 2);  // page 2 holds record 2
  EXPECT_EQ(BUFFER(7), 1);  // of file 1
  EXPECT_EQ(NPOINT, 3);
  get(3 * 128, 1);  // record 4 again: not resident, page 3 reused; slot = 1 * 4 + 3
  EXPECT_EQ(BUFFER(8), 7);
  EXPECT_EQ(BUFFER(9), 4);
  EXPECT_EQ(NPOINT, 1);
}

TEST_F(PagedFile, TwoFilesWithTheSameRecordNumbers) {
  open(41);
  open(42);
  INIVA(4 * 132);
  NEWVA(1, 41);
  NEWVA(2, 42);
  for (int r = 0; r < 6; ++r) {
    put(r * 128 + 3, 100 + r, 1);
    put(r * 128 + 3, 200 + r, 2);
  }
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(get(r * 128 + 3, 1), 100 + r);
    EXPECT_EQ(get(r * 128 + 3, 2), 200 + r);
  }
  SAVEVA(1);
  DELVA(2);
  auto w = disk(41);
  ASSERT_EQ(w.size(), 6u * 128);
  EXPECT_EQ(w[0], 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(w[r * 128 + 3], 100 + r);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(get(r * 128 + 3, 1), 100 + r);
  EXPECT_THROW(get(3, 2), rt::IoError);  // file 2 detached
}

TEST_F(PagedFile, TypedWordsRoundTrip) {
  open(41);
  INIVA(8081);
  NEWVA(3, 41);
  const double d[3] = {1.5, -2.25e300, 3.0};
  const float f[2] = {0.1f, -7.0f};
  PUTVA(127, d, 6, 3);  // LENGTH in words: two per double
  PUTVA(200, f, 2, 3);
  rt::Array<std::int32_t> iv(4);
  for (int i = 1; i <= 4; ++i) iv(i) = i * i;
  PUTVA(400, iv, 4, 3);
  SAVEVA(3);
  INIVA(8081);
  OLDVA(3, 41);
  double d2[3];
  float f2[2];
  rt::Array<std::int32_t> iv2(4);
  GETVA(127, d2, 6, 3);
  GETVA(200, f2, 2, 3);
  GETVA(400, iv2, 4, 3);
  EXPECT_EQ(std::memcmp(d, d2, sizeof d), 0);
  EXPECT_EQ(std::memcmp(f, f2, sizeof f), 0);
  EXPECT_EQ(iv2(4), 16);
  EXPECT_THROW(GETVA(400, iv2, 5, 3), std::out_of_range);
  int n = 0;
  RECLVA(n);
  EXPECT_EQ(n, 128);
}

TEST_F(PagedFile, BadRequestsAndCorruptFilesAreReported) {
  open(41);
  INIVA(40000);
  std::int32_t v = 0;
  EXPECT_THROW(GETVA(0, &v, 1, 1), rt::IoError);   // not attached
  EXPECT_THROW(GETVA(0, &v, 1, 10), rt::IoError);  // no file 10
  NEWVA(1, 41);
  EXPECT_THROW(GETVA(-4, &v, 1, 1), rt::IoError);
  EXPECT_THROW(OLDVA(2, 41), rt::IoError);  // empty file: record 1 cannot be read

  std::vector<std::int32_t> w(2 * 128, 0);
  w[0] = 9;  // says nine records, holds two
  write_disk(42, w);
  open(42);
  EXPECT_THROW(OLDVA(2, 42), rt::IoError);
  w[0] = -1;
  write_disk(43, w);
  open(43);
  EXPECT_THROW(OLDVA(3, 43), rt::IoError);

  int err = 0;
  std::int32_t buf[128];
  RANIN1(42, 5, buf, 128, err);
  EXPECT_EQ(err, 1);
  RANIN1(42, 2, buf, 128, err);
  EXPECT_EQ(err, 0);
  EXPECT_THROW(RANIN(42, 5, buf, 128), rt::IoError);
}

TEST_F(PagedFile, RecordsWrittenBackAfterASequentialReadAreReadAnew) {
  std::vector<std::int32_t> w(12 * 128, 3);
  w[0] = 12;
  write_disk(41, w);
  open(41);
  INIVA(132);  // one page: every record comes from the disk
  OLDVA(1, 41);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(get((r - 1) * 128 + 9, 1), 3);
  put(3 * 128 + 9, 40, 1);  // record 4
  EXPECT_EQ(get(4 * 128 + 9, 1), 3);   // record 5: record 4 written back
  EXPECT_EQ(get(3 * 128 + 9, 1), 40);  // record 4 read again
  RANOUT(41, 6, std::vector<std::int32_t>(128, 66).data(), 128);
  EXPECT_EQ(get(5 * 128 + 9, 1), 66);
  EXPECT_EQ(disk(41)[3 * 128 + 9], 40);
}

TEST_F(PagedFile, AttachingAgainForgetsThePagesOfTheFileBefore) {
  std::vector<std::int32_t> a(128, 1), b(128, 2);
  a[0] = b[0] = 1;
  write_disk(41, a);
  write_disk(42, b);
  open(41);
  open(42);
  INIVA(40000);
  OLDVA(1, 41);
  EXPECT_EQ(get(5, 1), 1);
  OLDVA(1, 42);  // file number 1 now names the other file
  EXPECT_EQ(get(5, 1), 2);
  put(5, 9, 1);
  NEWVA(1, 41);  // unsaved pages of the file before are not written to this one
  EXPECT_EQ(get(5, 1), 0);
  SAVEVA(1);
  EXPECT_EQ(disk(42), b);
  EXPECT_EQ(disk(41), std::vector<std::int32_t>(128, 0));
}

// Random reads and writes against a plain array, with small caches, saves and re-attaches.
TEST_F(PagedFile, RandomWorkMatchesAPlainArray) {
  std::mt19937 rng(12345);
  for (int pages : {1, 2, 3, 7, 303}) {
    SCOPED_TRACE("pages " + std::to_string(pages));
    fresh(pages);
    const int words = 60 * 128;
    std::vector<std::int32_t> model(words, 0);
    std::vector<std::int32_t> buf(700);
    for (int step = 0; step < 3000; ++step) {
      int op = static_cast<int>(rng() % 10);
      int adr = 1 + static_cast<int>(rng() % (words - 701));
      int len = static_cast<int>(rng() % 700);
      if (op < 4) {
        for (int i = 0; i < len; ++i) buf[i] = static_cast<std::int32_t>(rng());
        PUTVA(adr, buf.data(), len, 1);
        std::copy_n(buf.begin(), len, model.begin() + adr);
      } else if (op < 9) {
        GETVA(adr, buf.data(), len, 1);
        ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + len, model.begin() + adr)) << "step " << step;
      } else if (rng() % 4 == 0) {
        SAVEVA(1);
        INIVA(pages * 132);
        OLDVA(1, 41);
      }
    }
    // Sequential sweep after a save, as a reader of the results file does.
    SAVEVA(1);
    INIVA(pages * 132);
    OLDVA(1, 41);
    for (int adr = 1; adr + 47 < words; adr += 47) {
      GETVA(adr, buf.data(), 47, 1);
      ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + 47, model.begin() + adr)) << adr;
    }
  }
}

// Passes through several parts of a file made in turn, as the solver makes them: ascending
// writes of 42 words into three regions, then ascending reads that skip a few records between
// them (read ahead on streams of their own) while other records are rewritten, with a cache of
// few pages so that nearly every record comes from below it.
TEST_F(PagedFile, InterleavedAndSkippingPassesMatchAPlainArray) {
  for (int pages : {2, 5}) {
    SCOPED_TRACE("pages " + std::to_string(pages));
    fresh(pages);
    const int region = 400 * 128;
    std::vector<std::int32_t> model(3 * region + 128, 0);
    std::vector<std::int32_t> buf(42);
    auto put_words = [&](int adr, std::int32_t seed) {
      for (int i = 0; i < 42; ++i) buf[static_cast<std::size_t>(i)] = seed + i;
      PUTVA(adr, buf.data(), 42, 1);
      std::copy_n(buf.begin(), 42, model.begin() + adr);
    };
    for (int k = 0; 42 * (k + 1) < region; ++k)
      for (int part = 0; part < 3; ++part) put_words(1 + part * region + 42 * k, 1000000 * part + k);
    SAVEVA(1);
    INIVA(pages * 132);
    OLDVA(1, 41);
    for (int k = 0; 42 * (k + 1) < region; k += 7) {
      for (int part = 0; part < 3; ++part) {
        const int adr = 1 + part * region + 42 * k;
        GETVA(adr, buf.data(), 42, 1);
        ASSERT_TRUE(std::equal(buf.begin(), buf.end(), model.begin() + adr)) << part << " " << k;
      }
      if (k % 5 == 0) put_words(1 + region + 42 * (k + 9), 5000000 + k);  // ahead of the reads
    }
    SAVEVA(1);
    const std::vector<std::int32_t> d = disk(41);
    for (std::size_t i = 1; i < model.size() && i < d.size(); ++i) ASSERT_EQ(d[i], model[i]) << i;
  }
}

// An old file of `records` records whose word i is 1000000 + i (word 0: the record count),
// attached as paged file 1 behind a cache of `pages` pages.
std::vector<std::int32_t> old_file_words(int records) {
  std::vector<std::int32_t> w(static_cast<std::size_t>(records) * 128);
  std::iota(w.begin(), w.end(), 1000000);
  w[0] = records;
  return w;
}

// Read system calls of this process so far.
long read_calls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return -1;
}

// Writes in every order, each of them partly or wholly overwriting pages of an old file, among
// reads that evict pages: the words a write does not give keep the file's words, the words it
// gives are read back before and after the page leaves the cache, and the disk ends up holding
// the same.
TEST_F(PagedFile, WritesInEveryOrderKeepTheWordsTheyDoNotOverwrite) {
  struct Op {
    int adr, len;  // len 0: a read of one word at adr
  };
  const std::vector<Op> ops = {
      {128, 128},           // record 2 whole
      {128 + 10, 11},       // record 2, words 10 to 20
      {3 * 128 + 100, 300}, // from inside record 4 over record 5 whole into record 6
      {6 * 128 + 5, 0},     // a read of record 7
      {7 * 128 + 1, 127},   // record 8 but for its first word
  };
  const int records = 12;
  std::vector<int> order(ops.size());
  for (int pages : {1, 2, 3}) {
    SCOPED_TRACE("pages " + std::to_string(pages));
    std::iota(order.begin(), order.end(), 0);
    int seed = 0;
    do {
      rt::close_unit(41);
      std::vector<std::int32_t> model = old_file_words(records);
      write_disk(41, model);
      open(41);
      INIVA(pages * 132);
      OLDVA(1, 41);
      std::vector<std::int32_t> buf(300);
      for (int i : order) {
        const Op& op = ops[static_cast<std::size_t>(i)];
        if (op.len == 0) {
          ASSERT_EQ(get(op.adr, 1), model[static_cast<std::size_t>(op.adr)]);
          continue;
        }
        for (int k = 0; k < op.len; ++k) buf[static_cast<std::size_t>(k)] = ++seed;
        PUTVA(op.adr, buf.data(), op.len, 1);
        std::copy_n(buf.begin(), op.len, model.begin() + op.adr);
        GETVA(op.adr, buf.data(), op.len, 1);  // resident yet, unless the call's pages evicted one another
        ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + op.len, model.begin() + op.adr));
      }
      // Every record read back, each evicting others in a small cache.
      for (int adr = 1; adr < records * 128; adr += 64)
        ASSERT_EQ(get(adr, 1), model[static_cast<std::size_t>(adr)]) << adr;
      std::vector<std::int32_t> all(static_cast<std::size_t>(records) * 128 - 1);
      GETVA(1, all.data(), static_cast<int>(all.size()), 1);
      ASSERT_TRUE(std::equal(all.begin(), all.end(), model.begin() + 1));
      SAVEVA(1);
      const std::vector<std::int32_t> d = disk(41);
      ASSERT_EQ(d.size(), model.size());
      ASSERT_TRUE(std::equal(d.begin() + 1, d.end(), model.begin() + 1));
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// A page that a write overwrites whole is not read from the disk, and the cache's page table,
// slots and round robin are those of a page read first (a write of all but one word).
TEST_F(PagedFile, AWholeRecordWriteDoesNotReadTheRecordAndKeepsThePageTable) {
  const int records = 300;  // more than a block of the record store below
  std::vector<std::int32_t> page_table[2];
  int npoint[2], inrec[2], inpos[2];
  for (int whole : {0, 1}) {
    rt::close_unit(41);
    write_disk(41, old_file_words(records));
    open(41);
    INIVA(3 * 132);
    OLDVA(1, 41);
    get(5, 1);
    get(128 * 7 + 5, 1);
    std::vector<std::int32_t> words(128, 77);
    const long mark = read_calls();
    const long before = read_calls();  // the calls of read_calls itself: before - mark
    PUTVA(128 * 250 + (whole ? 0 : 1), words.data(), whole ? 128 : 127, 1);  // record 251
    const long after = read_calls();
    if (whole) {
      EXPECT_EQ(after - before, before - mark);
    }
    page_table[whole].assign(BUFFER.data(), BUFFER.data() + BLKLEN);
    npoint[whole] = NPOINT;
    inrec[whole] = INREC;
    inpos[whole] = INPOS;
    for (int r = 1; r <= 4; ++r) get(128 * (10 + r) + 5, 1);  // evicts record 251
    EXPECT_EQ(get(128 * 250, 1), whole ? 77 : 1000000 + 128 * 250);
    EXPECT_EQ(get(128 * 250 + 127, 1), 77);
    SAVEVA(1);
    EXPECT_EQ(disk(41)[128 * 250 + 127], 77);
  }
  EXPECT_EQ(page_table[0], page_table[1]);
  EXPECT_EQ(npoint[0], npoint[1]);
  EXPECT_EQ(inrec[0], inrec[1]);
  EXPECT_EQ(inpos[0], inpos[1]);
}

// Requests whose record is at hand (the record made resident last, the first or the second page of
// its slot) take its page with the round robin's step past it, the dirty flag of a write and the
// loads of a request that runs into the next record, as the page table worked out by hand says.
// Three pages; record r of file 1 hashes to r mod 3; the slot of hash 1 is word 8.
TEST_F(PagedFile, RequestsAtHandFollowThePageTable) {
  fresh(3);
  get(0, 1);        // record 1: page 1
  get(128, 1);      // record 2: page 2
  get(2 * 128, 1);  // record 3: page 3, next to reuse page 1
  struct Step {
    const char* what;
    int adr, length;
    bool write;
    int npoint, inrec, dirty1, dirty2, slot1, written;  // written: the record count so far
  };
  const Step steps[] = {
      {"record 1 at page 1, next to reuse", 5, 1, true, 2, 1, 1, 0, 1, 0},
      {"record 2 to its last word", 128 + 120, 8, false, 3, 2, 1, 0, 1, 0},
      {"record 2 again, written to its last word", 128 + 127, 1, true, 3, 2, 1, 1, 1, 0},
      // record 3 at page 3, then record 4 (slot 1: page 1, one empty entry) loads page 1, which
      // writes record 1 back first; slot 1 then names page 1 twice
      {"records 3 and 4", 2 * 128 + 127, 2, false, 2, 1, 0, 1, 1 * 4 + 1, 1},
      // record 7 (slot 1 full, not resident) loads page 2, which writes record 2 back first
      {"record 7", 6 * 128, 1, false, 3, 2, 0, 0, 1 * 4 + 2, 2},
      {"record 4 at the second page of its slot", 3 * 128 + 9, 1, true, 3, 1, 1, 0, 1 * 4 + 2, 2},
  };
  for (const Step& s : steps) {
    // As long as the longest request (8 words): GETVA fills the buffer it is given.
    std::int32_t v[8] = {41, 42, 43, 44, 45, 46, 47, 48};
    if (s.write) PUTVA(s.adr, v, s.length, 1);
    else GETVA(s.adr, v, s.length, 1);
    EXPECT_EQ(NPOINT, s.npoint) << s.what;
    EXPECT_EQ(INREC, s.inrec) << s.what;
    EXPECT_EQ(INPOS, BLKLEN + (s.inrec - 1) * 128 + 1) << s.what;
    EXPECT_EQ(BUFFER(2), s.dirty1) << s.what;
    EXPECT_EQ(BUFFER(6), s.dirty2) << s.what;
    EXPECT_EQ(BUFFER(8), s.slot1) << s.what;
    EXPECT_EQ(TOP(1), s.written) << s.what;
  }
  EXPECT_EQ(get(5, 1), 41);
  EXPECT_EQ(get(128 + 127, 1), 41);
  EXPECT_EQ(get(3 * 128 + 9, 1), 41);
}

}  // namespace
