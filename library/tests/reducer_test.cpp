#include <gtest/gtest.h>

#include <sstream>

#include "libfiles/reducer.hpp"
#include "test_util.hpp"

namespace libfiles {
namespace {

using test::TempDir;

ReducerLibraryEntry Entry(const std::string& large, const std::string& small, double length) {
  ReducerLibraryEntry e;
  e.large = large;
  e.small = small;
  e.length = length;
  return e;
}

std::vector<char> FileOf(const std::vector<ReducerLibraryEntry>& entries) {
  std::vector<char> b;
  for (const auto& e : entries) {
    auto r = EncodeReducer(e);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

TEST(NominalOrder, InchesByNumberThenMillimetresThenTheRest) {
  std::vector<std::string> v{"DN50", "50MM", "10IN", "2IN", "0IN", "CB1", "15MM"};
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return NominalLess(a, b); });
  // "0IN" has no number above 0 and joins the texts without a unit.
  EXPECT_EQ(v, (std::vector<std::string>{"2IN", "10IN", "15MM", "50MM", "0IN", "CB1", "DN50"}));
  EXPECT_EQ(ParseNominal("2.5IN").kind, 0);
  EXPECT_EQ(ParseNominal("2.5IN").number, 2.5);
  EXPECT_EQ(ParseNominal("80MM").kind, 1);
  EXPECT_EQ(ParseNominal("MMIN").kind, 2);
  // Equal numbers order by bytes: the text with the space first.
  EXPECT_TRUE(NominalLess("2 IN", "2IN"));
  EXPECT_FALSE(NominalLess("2IN", "2 IN"));
}

class ReducerFile : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path path = dir / kReducerFile;
};

TEST_F(ReducerFile, RecordLayoutIsFortyBytes) {
  auto b = EncodeReducer(Entry("4IN", "3IN", 4.0));
  ASSERT_EQ(b.size(), 40u);
  EXPECT_EQ(std::string(b.data()), "4IN");
  EXPECT_EQ(std::string(b.data() + 16), "3IN");
  EXPECT_EQ(test::R8At(b, 32), 4.0);
}

TEST_F(ReducerFile, LoadingSortsDropsRepeatsAndIgnoresAPartRecord) {
  auto bytes = FileOf({Entry("10IN", "8IN", 7.0), Entry("2IN", "1IN", 3.0), Entry("50MM", "25MM", 60.0),
                       Entry("2IN", "1IN", 99.0), Entry("2IN", "1.5IN", 3.0), Entry("X", "Y", 1.0)});
  bytes.insert(bytes.end(), 39, 'z');
  test::WriteBytes(path, bytes);
  ReducerLibrary lib;
  EXPECT_EQ(LoadReducerLibrary(path, lib), 6u);
  std::vector<std::string> order;
  for (const auto& e : lib) order.push_back(e.large.str() + "x" + e.small.str());
  EXPECT_EQ(order, (std::vector<std::string>{"2INx1IN", "2INx1.5IN", "10INx8IN", "50MMx25MM", "XxY"}));
  EXPECT_EQ(lib.begin()->length, 3.0);  // the first of two equivalent records wins
  // Loading again keeps what is there.
  EXPECT_EQ(LoadReducerLibrary(path, lib), 6u);
  EXPECT_EQ(lib.size(), 5u);
  ReducerLibrary none;
  EXPECT_EQ(LoadReducerLibrary(dir / "missing.dat", none), 0u);
  EXPECT_TRUE(none.empty());
}

TEST_F(ReducerFile, ASixteenByteTextIsReadWithinItsField) {
  auto b = FileOf({Entry("4IN", "3IN", 4.0)});
  std::memset(b.data(), 'A', 16);  // no terminator in the large nominal
  test::WriteBytes(path, b);
  ReducerLibrary lib;
  LoadReducerLibrary(path, lib);
  EXPECT_EQ(lib.begin()->large.view(), std::string(16, 'A'));
  EXPECT_EQ(lib.begin()->small.view(), "3IN");
}

TEST_F(ReducerFile, SortedFileRoundTripsByteForByte) {
  std::vector<ReducerLibraryEntry> sorted{Entry("2IN", "1IN", 3.0), Entry("2IN", "1.5IN", 3.0), Entry("4IN", "2IN", 4.0)};
  test::WriteBytes(path, FileOf(sorted));
  ReducerLibrary lib;
  LoadReducerLibrary(path, lib);
  std::filesystem::path copy = dir / "copy.dat";
  WriteReducerFile(copy, std::vector<ReducerLibraryEntry>(lib.begin(), lib.end()));
  EXPECT_EQ(test::ReadBytes(copy), test::ReadBytes(path));
}

TEST(ReducerReport, GroupsByLargeNominal) {
  ReducerLibrary lib{Entry("4IN", "3IN", 4.0), Entry("4IN", "2IN", 4.0), Entry("4IN", "2.5IN", 4.0),
                     Entry("6IN", "4IN", 12.5), Entry("", "1IN", 1.0)};
  std::ostringstream out;
  WriteReducerReport(out, lib);
  const std::string heading = "Large Nominal   Small Nominal   Length(in)\r\n";
  std::string expected = "TALV System Reducer Library\r\n";
  expected += "\r\n" + heading + "4IN             2IN                   4.00\r\n";
  expected += "                2.5IN                 4.00\r\n";
  expected += "                3IN                   4.00\r\n";
  expected += "\r\n" + heading + "6IN             4IN                  12.50\r\n";
  // An empty large nominal sorts last and is reported like any other.
  expected += "\r\n" + heading + "                1IN                   1.00\r\n";
  EXPECT_EQ(out.str(), expected);

  std::ostringstream empty;
  WriteReducerReport(empty, ReducerLibrary{});
  EXPECT_EQ(empty.str(), "TALV System Reducer Library\r\n");
}

}  // namespace
}  // namespace libfiles
