// The page cache: reads across record boundaries, records past the count, replacement order and
// shared hash buckets.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "results/results.hpp"

namespace {

using results::i32;
using results::ResultPageCache;

// A stream of `records` records whose word a holds 1000000 + a (word 0 the record count).
std::stringstream words_stream(int records, int count_word) {
  std::vector<i32> w(static_cast<std::size_t>(records) * 128);
  for (std::size_t a = 0; a < w.size(); ++a) w[a] = static_cast<i32>(1000000 + a);
  if (!w.empty()) w[0] = count_word;
  std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
  s.write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
  return s;
}

struct CacheTest : ::testing::Test {
  ResultPageCache cache;
  std::stringstream file = words_stream(300, 300);
  void SetUp() override {
    cache.InitResultCache(ResultPageCache::kBufferWords);
    cache.AttachResultFile(1, &file);
  }
  i32 at(i32 a) {
    i32 v = -1;
    cache.ReadResultWords(a, &v, 1, 1);
    return v;
  }
};

TEST_F(CacheTest, HasOneHundredTwentyEightPagesAndAttachLoadsRecordOne) {
  EXPECT_EQ(cache.page_count(), 128);  // 17000 / 132
  EXPECT_EQ(cache.record_count(1), 300);
  EXPECT_EQ(cache.page_loads(), 1);
  EXPECT_EQ(at(0), 300);
  EXPECT_EQ(cache.page_loads(), 1);  // word 0 is a hit
}

TEST_F(CacheTest, ReadAcrossRecordBoundary) {
  i32 v[3];
  cache.ReadResultWords(126 + 128, v, 3, 1);  // words 126, 127 of record 2, word 0 of record 3
  EXPECT_EQ(v[0], 1000000 + 254);
  EXPECT_EQ(v[1], 1000000 + 255);
  EXPECT_EQ(v[2], 1000000 + 256);
  EXPECT_EQ(cache.page_loads(), 3);  // record 1 from the attach, then two loads
}

TEST_F(CacheTest, RecordsBeyondTheCountReadAsZerosWithoutTouchingTheStream) {
  std::stringstream small = words_stream(4, 2);  // 4 records on disk, count says 2
  cache.InitResultCache(ResultPageCache::kBufferWords);
  cache.AttachResultFile(1, &small);
  i32 v[4] = {-1, -1, -1, -1};
  cache.ReadResultWords(2 * 128 + 5, v, 4, 1);
  for (i32 x : v) EXPECT_EQ(x, 0);
  EXPECT_EQ(cache.page_loads(), 1);
  EXPECT_FALSE(cache.read_error());
}

TEST_F(CacheTest, EmptyStreamAttachesWithNoRecords) {
  std::stringstream empty(std::ios::in | std::ios::out | std::ios::binary);
  cache.InitResultCache(ResultPageCache::kBufferWords);
  cache.AttachResultFile(1, &empty);
  EXPECT_EQ(cache.record_count(1), 0);
  EXPECT_TRUE(cache.read_error());  // record 1 was announced by the attach but is not there
  i32 v = -1;
  cache.ReadResultWords(10, &v, 1, 1);
  EXPECT_EQ(v, 0);
}

TEST_F(CacheTest, RoundRobinReplacementSkipsAPageJustHit) {
  // Records 1..128 fill the 128 slots (record 1 in slot 1 from the attach).
  for (int r = 2; r <= 128; ++r) at((r - 1) * 128);
  EXPECT_EQ(cache.page_loads(), 128);
  // Record 129 replaces slot 1 (record 1); reading record 1 again costs a load.
  at(128 * 128);
  EXPECT_EQ(cache.page_loads(), 129);
  at(0);
  EXPECT_EQ(cache.page_loads(), 130);  // record 1 now replaced slot 2 (record 2)
  // A hit on the next victim moves the pointer past it: record 3 sits in slot 3, the next victim.
  at(2 * 128 + 1);
  EXPECT_EQ(cache.page_loads(), 130);
  at(130 * 128);  // record 131 replaces slot 4, not slot 3
  at(2 * 128);
  EXPECT_EQ(cache.page_loads(), 131);  // record 3 is still resident
  at(3 * 128);
  EXPECT_EQ(cache.page_loads(), 132);  // record 4 was replaced
}

TEST_F(CacheTest, RecordsSharingABucketAreBothFoundAgain) {
  // With 128 pages records 2 and 130 share bucket 2 (file 1); 258 as well.
  at(1 * 128);
  at(129 * 128);
  at(257 * 128);
  const long loads = cache.page_loads();
  EXPECT_EQ(at(1 * 128 + 7), 1000000 + 128 + 7);
  EXPECT_EQ(at(129 * 128 + 7), 1000000 + 129 * 128 + 7);
  EXPECT_EQ(at(257 * 128 + 7), 1000000 + 257 * 128 + 7);
  EXPECT_EQ(cache.page_loads(), loads);
}

TEST_F(CacheTest, TooSmallABufferHasNoPagesAndReadsZeros) {
  cache.InitResultCache(100);  // less than one page and its directory entry
  EXPECT_EQ(cache.page_count(), 0);
  cache.AttachResultFile(1, &file);
  EXPECT_EQ(at(130), 0);
}

TEST_F(CacheTest, NegativeAddressesReadAsZeros) {
  i32 v[2] = {-1, -1};
  cache.ReadResultWords(-5, v, 2, 1);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
}

// Records missed in order are read on from where the stream stands, the others after a seek:
// every order of misses gives the file's words (a pass forward beyond the 128 pages, so every
// record is a miss, then back, a jump, forward again, and a second pass).
TEST_F(CacheTest, EveryOrderOfMissesReadsTheFilesWords) {
  std::vector<int> records;
  for (int r = 2; r <= 300; ++r) records.push_back(r);
  for (int r = 300; r >= 150; r -= 7) records.push_back(r);
  for (int r : {17, 18, 19, 250, 251, 3, 4, 5, 6}) records.push_back(r);
  for (int r = 1; r <= 300; ++r) records.push_back(r);
  for (int r : records) {
    const i32 a = (r - 1) * 128 + (r * 37) % 128;
    ASSERT_EQ(at(a), 1000000 + a) << "record " << r;
  }
}

}  // namespace
