// The run driver's reading of the model file on damaged copies: every cut and corrupted words
// of the header records. The file is either read or refused as unreadable with a reason; nothing
// else escapes, and a file that is read gives the counts that its count words hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fixture.hpp"
#include "starters/bin_file.hpp"

namespace {

using starters::BinFile;
using starters_test::Folders;

class BinFileSweep : public Folders {
 protected:
  // The file read, or nothing when it is refused as unreadable (with a reason).
  std::optional<BinFile> read(const std::string& bytes) {
    talvtest::write_file(file("bin"), bytes);
    try {
      return BinFile(job);
    } catch (const BinFile::Unreadable& e) {
      EXPECT_NE(std::string(e.what()), "");
      return std::nullopt;
    }
  }
};

TEST_F(BinFileSweep, EveryCutOfTheHeaderIsReadOrRefused) {
  starters_test::write_bin(file("bin"), starters_test::Job{});
  const std::string whole = talvtest::read_file(file("bin"));
  const std::optional<BinFile> original = read(whole);
  ASSERT_TRUE(original);
  const std::size_t header = std::min<std::size_t>(whole.size(), 2000);
  int refused = 0;
  for (std::size_t n = 0; n < header; n += n < 600 ? 1 : 13) {
    const std::optional<BinFile> b = read(whole.substr(0, n));
    if (!b) {
      ++refused;
      continue;
    }
    // A cut after the header records: everything the run driver takes is there.
    EXPECT_EQ(b->Counts, original->Counts) << "cut at " << n;
  }
  EXPECT_GT(refused, 0);
}

// Where the counts lie: a copy whose counts are 0x01010100 higher differs from the first in the
// upper three bytes of each count word (little-endian).
std::array<std::size_t, 3> count_offsets(const std::string& a, const std::string& b) {
  std::array<std::size_t, 3> at{};
  std::size_t k = 0;
  for (std::size_t i = 1; i < a.size() && k < at.size(); ++i)
    if (a[i] != b[i]) {
      at[k++] = i - 1;
      i += 2;
    }
  return at;
}

TEST_F(BinFileSweep, CorruptedWordsAreReadOrRefused) {
  const starters_test::Job job_counts{};
  starters_test::write_bin(file("bin"), job_counts);
  const std::string whole = talvtest::read_file(file("bin"));
  const std::optional<BinFile> original = read(whole);
  ASSERT_TRUE(original);

  // The same job with other counts of branches, anchors and constraints (load cases stay: they
  // size a later record) shows where the count words lie.
  starters_test::Job other = job_counts;
  other.nbran += 0x01010100;
  other.nanch += 0x01010100;
  other.nq += 0x01010100;
  starters_test::write_bin(file("bin"), other);
  const std::string moved = talvtest::read_file(file("bin"));
  ASSERT_EQ(moved.size(), whole.size());
  const std::array<std::size_t, 3> at = count_offsets(whole, moved);  // anchors, branches, constraints
  ASSERT_GT(at[2], at[1]);
  ASSERT_GT(at[1], at[0]);
  // Counts holds branches, anchors, constraints, load cases; load cases lie between branches and
  // constraints in the record.
  const std::array<std::size_t, 4> word = {at[1], at[0], at[2], at[1] + 4};

  auto check = [&](const std::string& c, std::size_t off, const char* how) {
    const std::optional<BinFile> b = read(c);
    if (!b) return;  // refused, with a reason
    for (std::size_t i = 0; i < 4; ++i) {
      std::int32_t held = 0;
      std::memcpy(&held, c.data() + word[i], 4);
      // What the file says, never a count the file does not hold, and never a negative one.
      EXPECT_EQ(b->Counts[i], held) << how << " at " << off << ", count " << i;
      EXPECT_GE(b->Counts[i], 0) << how << " at " << off << ", count " << i;
      const bool touched = off + 4 > word[i] && off < word[i] + 4;
      if (!touched) {
        EXPECT_EQ(b->Counts[i], original->Counts[i]) << how << " at " << off << ", count " << i;
      }
    }
  };
  const std::int32_t words[] = {-1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 0};
  for (std::size_t off = 0; off + 4 <= std::min<std::size_t>(whole.size(), 700); ++off) {
    std::string c = whole;
    std::memcpy(c.data() + off, &words[off % 4], 4);
    check(c, off, "word");
    c = whole;
    c[off] = static_cast<char>(c[off] ^ 0x80);
    check(c, off, "flipped byte");
  }
}

}  // namespace
