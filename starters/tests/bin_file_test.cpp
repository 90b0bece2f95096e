#include "starters/bin_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"

namespace {

using starters::BinFile;
using starters_test::Folders;

// Framed records written by hand: short form up to 127 data bytes, else the long form.
class RawBin {
 public:
  void record(const std::string& tag, const std::vector<std::int32_t>& words, std::size_t extra = 0) {
    std::string data = tag;
    data.resize(4, ' ');
    for (std::int32_t w : words)
      for (int b = 0; b < 4; ++b) data.push_back(static_cast<char>((static_cast<std::uint32_t>(w) >> (8 * b)) & 0xFF));
    data.append(extra, ' ');
    if (data.size() <= 127) {
      bytes_ += static_cast<char>(data.size());
      bytes_ += data;
      bytes_ += static_cast<char>(data.size());
    } else {
      std::string n;
      for (int b = 0; b < 4; ++b) n.push_back(static_cast<char>((data.size() >> (8 * b)) & 0xFF));
      bytes_ += '\xFF' + n + data + n + '\xFF';
    }
  }
  std::string bytes_;
};

// Header records 1 to 9 with the words the run driver reads at their places.
RawBin header(std::int32_t istat, std::int32_t isdy, std::int32_t iscm, std::int32_t class1, std::int32_t class23) {
  RawBin r;
  r.record("H1", {}, 16);
  r.record("H2", {istat, isdy, 0});
  r.record("H3", {}, 400);  // title: long form
  //           nanch nbran nrhv NLOAD nq nloop ntees noend nspec nlims miter isw iswin ihng iscm
  r.record("H4", {7, 3, 2, 0, 12, 0, 0, 0, 0, 0, 0, 2, 1, 0, iscm, 0, 0, 2, 0});
  r.record("H5", {0, 0});
  r.record("H6", {class1, class23});
  r.record("H7", {0, 0, 0, 0, 0, 0, 0, 0, 0});
  r.record("H8", {}, 16);  // two load-vector names
  r.record("H9", {0, 0});
  return r;
}

class BinFileTest : public Folders {};

TEST_F(BinFileTest, TakesTheWordsOfTheHeaderRecords) {
  talvtest::write_file(file("bin"), header(2, 2, 21, 4, 1).bytes_);
  BinFile b(job);
  EXPECT_TRUE(b.StaticsRequested);
  EXPECT_TRUE(b.DynamicsRequested);
  EXPECT_EQ(b.Counts, (std::array<std::int32_t, 4>{3, 7, 12, 2}));  // branches, anchors, constraints, loadcases
  EXPECT_EQ(b.Codes.Program1, "asmeone1");
  EXPECT_EQ(b.Codes.Program2, "asmetwo1");
}

TEST_F(BinFileTest, RequestWordsCountOnlyWhenExactlyTwo) {
  struct Case {
    std::int32_t istat, isdy, class1, class23;
    bool statics, dynamics;
    const char* program1;
  };
  for (const Case& c : {Case{1, 2, -1, 1, false, true, "asmetwo1"}, Case{3, 0, 0, 0, false, false, ""},
                        Case{2, 1, 1, -5, true, false, "asmeone1"}}) {
    talvtest::write_file(file("bin"), header(c.istat, c.isdy, 49, c.class1, c.class23).bytes_);
    BinFile b(job);
    EXPECT_EQ(b.StaticsRequested, c.statics) << c.istat;
    EXPECT_EQ(b.DynamicsRequested, c.dynamics) << c.isdy;
    EXPECT_EQ(b.Codes.Program1, c.program1);
    EXPECT_EQ(b.Codes.Program2, "");
  }
}

TEST_F(BinFileTest, FoundWhateverTheCaseOfItsExtension) {
  starters_test::Job j;
  j.iscm = 99;  // no row: reads without error, no design code
  starters_test::write_bin(file("BIN"), j);
  BinFile b(job);
  EXPECT_EQ(b.Codes.Title1, "No design code");
  EXPECT_EQ(b.Counts, (std::array<std::int32_t, 4>{3, 1, 12, 2}));
}

TEST_F(BinFileTest, MissingFileCannotBeOpened) { EXPECT_THROW(BinFile b(job), BinFile::OpenFailed); }

TEST_F(BinFileTest, TruncatedOrBadlyFramedFilesAreRefused) {
  const std::string good = header(2, 1, 13, 0, 0).bytes_;
  // Cut inside record 4, cut after record 6 (records 7 to 9 missing), a length byte of 0x90
  // (above 127, not the long-form mark), and an empty file.
  std::string bad_lead = good;
  bad_lead[0] = static_cast<char>(0x90);
  for (const std::string& bytes : {good.substr(0, 460), good.substr(0, good.find("H7") - 1), bad_lead, std::string()}) {
    talvtest::write_file(file("bin"), bytes);
    EXPECT_THROW(BinFile b(job), BinFile::Unreadable) << bytes.size();
  }
}

}  // namespace
