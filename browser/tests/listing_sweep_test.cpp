// The listing index of files that are no listings: random bytes, line ends of every kind at the
// edges of the read window and the index scan's chunks, and lines of megabytes. The index stays
// in the file, its lines follow each other, and a line reads at most kMaxLine bytes, the file's own.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "listing_file.hpp"
#include "test_util.hpp"

namespace browser {
namespace {

using testing::TempDir;

void ExpectSoundIndex(ListingFile& f, const std::string& bytes, std::int32_t longest) {
  ASSERT_FALSE(f.lines.empty());
  ASSERT_FALSE(f.pageStarts.empty());
  EXPECT_EQ(f.fileSize, bytes.size());
  std::int32_t widest = 0;
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    // The records are packed: their fields are copied out before use.
    const std::uint64_t offset = f.lines[i].offset;
    const std::int32_t length = f.lines[i].length;
    ASSERT_GE(length, 0) << i;
    ASSERT_LE(offset + static_cast<std::uint64_t>(length), bytes.size()) << i;
    if (i > 0) {
      const std::uint64_t before = f.lines[i - 1].offset;
      ASSERT_GT(offset, before) << i;
    }
    widest = std::max(widest, length);
  }
  EXPECT_EQ(widest, longest);
  for (std::size_t k = 1; k < f.pageStarts.size(); ++k) {
    ASSERT_GE(f.pageStarts[k], f.pageStarts[k - 1]);
    ASSERT_LT(static_cast<std::size_t>(f.pageStarts[k]), f.lines.size());
  }
  // Lines from the start, the end and spread between, out of order so the window moves.
  const std::size_t n = f.lines.size();
  for (std::size_t i : {n - 1, std::size_t{0}, n / 2, n / 3, n - 1, n / 7}) {
    const std::uint64_t offset = f.lines[i].offset;
    const std::int32_t length = f.lines[i].length;
    const std::string got = f.ReadLine(static_cast<std::int64_t>(i));
    const std::size_t want = std::min<std::size_t>(static_cast<std::size_t>(length), ListingFile::kMaxLine);
    ASSERT_EQ(got.size(), want) << i;
    EXPECT_EQ(got, bytes.substr(offset, want)) << i;
  }
  EXPECT_EQ(f.ReadLine(-1), "");
  EXPECT_EQ(f.ReadLine(static_cast<std::int64_t>(n)), "");
}

void Check(const std::string& bytes, std::uint32_t window) {
  TempDir dir;
  ListingFile f;
  f.Open(dir.Write("x.tl2", bytes), window);
  ASSERT_TRUE(f.IsOpen());
  const std::int32_t longest = f.BuildIndex();
  ExpectSoundIndex(f, bytes, longest);
}

TEST(ListingSweep, RandomBytes) {
  std::mt19937 gen(608);
  for (std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7000},
                           std::size_t{ListingFile::kChunk + 3}, std::size_t{1200000}}) {
    std::string b(size, '\0');
    for (char& c : b) c = static_cast<char>(gen() & 0xFF);
    Check(b, 1);
    // Bytes mostly among the control characters the index looks at.
    for (char& c : b) c = static_cast<char>(gen() % 16);
    Check(b, 1);
  }
}

TEST(ListingSweep, LineEndsAtWindowAndChunkEdges) {
  const std::size_t edges[] = {ListingFile::kGranularity, 2 * ListingFile::kGranularity, ListingFile::kChunk};
  for (const char* end : {"\r\n", "\n\r", "\r", "\n", "\f", "\n\f", "\r\r\n\n"}) {
    for (std::size_t edge : edges) {
      for (std::size_t shift = 0; shift < 3; ++shift) {
        std::string b(edge - shift, 'A');
        b += end;
        b += std::string(100, 'B');
        b += end;
        Check(b, 1);
      }
    }
  }
}

TEST(ListingSweep, VeryLongLinesAndOnlyLineEnds) {
  Check(std::string(3000000, 'X'), 1);
  Check(std::string(3000000, 'X') + "\r\n" + std::string(600, 'Y'), 1);
  Check(std::string(700000, '\n'), 1);
  Check(std::string(700000, '\r'), 1);
  Check(std::string(700000, '\f'), 1);
  std::string pairs;
  for (int k = 0; k < 200000; ++k) pairs += k % 3 ? "\r\n" : "\n\r";
  Check(pairs, 1);
}

}  // namespace
}  // namespace browser
