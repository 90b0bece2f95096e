// The run driver's reading of the model file on damaged copies: every cut and corrupted words
// of the header records. The file is either read or refused as unreadable; nothing else escapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.hpp"
#include "starters/bin_file.hpp"

namespace {

using starters::BinFile;
using starters_test::Folders;

class BinFileSweep : public Folders {
 protected:
  // 1 when read, 0 when refused as unreadable.
  int read(const std::string& bytes) {
    talvtest::write_file(file("bin"), bytes);
    try {
      BinFile b(job);
      for (int c : b.Counts) (void)c;
      return 1;
    } catch (const BinFile::Unreadable& e) {
      EXPECT_NE(std::string(e.what()), "");
      return 0;
    }
  }
};

TEST_F(BinFileSweep, EveryCutOfTheHeaderIsReadOrRefused) {
  starters_test::write_bin(file("bin"), starters_test::Job{});
  const std::string whole = talvtest::read_file(file("bin"));
  ASSERT_EQ(read(whole), 1);
  const std::size_t header = std::min<std::size_t>(whole.size(), 2000);
  int refused = 0;
  for (std::size_t n = 0; n < header; n += n < 600 ? 1 : 13) refused += 1 - read(whole.substr(0, n));
  EXPECT_GT(refused, 0);
}

TEST_F(BinFileSweep, CorruptedWordsAreReadOrRefused) {
  starters_test::write_bin(file("bin"), starters_test::Job{});
  const std::string whole = talvtest::read_file(file("bin"));
  const std::int32_t words[] = {-1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000), 0};
  for (std::size_t off = 0; off + 4 <= std::min<std::size_t>(whole.size(), 700); ++off) {
    std::string c = whole;
    std::memcpy(c.data() + off, &words[off % 4], 4);
    read(c);
    c = whole;
    c[off] = static_cast<char>(c[off] ^ 0x80);
    read(c);
  }
}

}  // namespace

#include <sstream>

#include "starters/datacheck.hpp"

namespace {

// The input checker's first look at the .INP: binary bytes, very long lines and lines of blanks
// only are classified without trouble.
TEST(DatacheckSweep, BinaryAndLongLinesAreClassified) {
  std::string binary;
  for (int k = 0; k < 65536; ++k) binary += static_cast<char>((k * 167 + 13) & 0xFF);
  const std::string inputs[] = {binary, std::string(1 << 20, 'X'), std::string(100000, '\n'),
                                std::string(100000, ' ') + "\r\n", std::string(9, '1') + '\0' + binary,
                                "NAME\nTITLE" + std::string(200000, '\r')};
  for (const std::string& text : inputs) {
    std::istringstream in(text, std::ios::binary);
    const auto lines = datacheck::DataLines(in);
    for (const auto& l : lines) ASSERT_FALSE(l.empty());
    (void)datacheck::ClassifyInput(lines);
  }
}

}  // namespace
