#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "document.hpp"
#include "listing_file.hpp"
#include "test_util.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace browser {
namespace {

using testing::TempDir;

struct Line {
  std::uint64_t offset;
  std::int32_t length;
  int pageStart;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{" << l.offset << "," << l.length << "," << l.pageStart << "}";
}

struct IndexCase {
  const char* name;
  std::string bytes;
  std::vector<Line> lines;
  std::vector<std::int32_t> pageStarts;
};

class IndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexTest, LinesAndPageStarts) {
  const IndexCase& c = GetParam();
  TempDir dir;
  ListingFile f;
  f.Open(dir.Write("x.tl2", c.bytes), 8000000);
  ASSERT_TRUE(f.IsOpen());
  f.BuildIndex();
  std::vector<Line> got;
  for (const auto& r : f.lines) got.push_back({r.offset, r.length, r.pageStart});
  EXPECT_EQ(got, c.lines);
  EXPECT_EQ(f.pageStarts, c.pageStarts);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, IndexTest,
    ::testing::Values(
        // CR LF: the length counts the CR; a final line end leaves an empty last line, which
        // is the end entry of the page starts.
        IndexCase{"crlf", "a\r\nbb\r\n", {{0, 2, 1}, {3, 3, 0}, {7, 0, 0}}, {0, 2}},
        // Line feeds alone (listings written here).
        IndexCase{"lf", "a\nbb\n", {{0, 1, 1}, {2, 2, 0}, {5, 0, 0}}, {0, 2}},
        // A blank line of a CR LF listing is one line: a byte that closed a pair opens none.
        IndexCase{"blank", "a\r\n\r\nb", {{0, 2, 1}, {3, 1, 0}, {5, 1, 0}}, {0, 2}},
        // LF CR in that order is one line end too.
        IndexCase{"lfcr", "a\n\rb", {{0, 2, 1}, {3, 1, 0}}, {0, 1}},
        // A leading form feed: line 0 starts at byte 1 and no second page begins at line 0.
        IndexCase{"leading ff", "\fA\r\nB", {{1, 2, 1}, {4, 1, 0}}, {0, 1}},
        // Form feeds inside lines; two on one line give an empty page.
        IndexCase{"ff", "A\r\n\fB\r\nC\fD\fE\r\n",
                  {{0, 2, 1}, {3, 3, 1}, {7, 6, 1}, {14, 0, 0}}, {0, 1, 2, 2, 3}},
        // Form feeds on LF lines.
        IndexCase{"ff lf", "P1\n\fP2\n\fP3", {{0, 2, 1}, {3, 3, 1}, {7, 3, 1}}, {0, 1, 2, 2}},
        // The last line without a line end keeps its last byte.
        IndexCase{"no end", "ab\r\ncd", {{0, 3, 1}, {4, 2, 0}}, {0, 1}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(ListingFile, PairSplitAcrossChunksAndProgress) {
  TempDir dir;
  const std::string bytes = std::string(499999, 'x') + "\r\n" + "y";
  ListingFile f;
  f.Open(dir.Write("big.tl2", bytes), 8000000);
  std::vector<int> progress;
  EXPECT_EQ(f.BuildIndex([&](int p) { progress.push_back(p); }), 500000);
  ASSERT_EQ(f.LineCount(), 2);
  const std::uint64_t second = f.lines[1].offset;  // copied out of the packed record
  EXPECT_EQ(second, 500001u);
  EXPECT_EQ(progress, (std::vector<int>{50, 100}));
}

TEST(ListingFile, OneChunkExactly) {
  TempDir dir;
  ListingFile f;
  f.Open(dir.Write("one.tl2", std::string(500000, 'z')), 8000000);
  std::vector<int> progress;
  f.BuildIndex([&](int p) { progress.push_back(p); });
  EXPECT_EQ(progress, (std::vector<int>{100}));
}

TEST(ListingFile, ProgressOfThreeChunks) {
  TempDir dir;
  ListingFile f;
  f.Open(dir.Write("three.tl2", std::string(1200000, 'z')), 8000000);
  std::vector<int> progress;
  f.BuildIndex([&](int p) { progress.push_back(p); });
  EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
}

TEST(ListingFile, WindowSizeAndReadsAcrossWindows) {
  TempDir dir;
  std::string bytes(3 * 65536, 0);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>('a' + k % 23);
  ListingFile f;
  f.Open(dir.Write("w.txt", bytes), 1000);
  ASSERT_TRUE(f.IsOpen());
  EXPECT_EQ(f.windowSize, 65536u);
  char buf[40];
  // Ends exactly at the end of the first window, then crosses it.
  ASSERT_EQ(f.Read(buf, 65536 - 20, 20), 20u);
  EXPECT_EQ(std::string(buf, 20), bytes.substr(65536 - 20, 20));
  ASSERT_EQ(f.Read(buf, 65536 - 10, 40), 40u);
  EXPECT_EQ(std::string(buf, 40), bytes.substr(65536 - 10, 40));
  // At the very end of a file whose size is a multiple of the window: what remains only.
  EXPECT_EQ(f.Read(buf, bytes.size() - 4, 40), 4u);
  EXPECT_EQ(std::string(buf, 4), bytes.substr(bytes.size() - 4));
  EXPECT_EQ(f.Read(buf, bytes.size(), 10), 0u);
  EXPECT_EQ(f.ByteAt(100000), static_cast<unsigned char>(bytes[100000]));

  ListingFile g;
  g.Open(dir.Write("w2.txt", "x"), 8000000);
  EXPECT_EQ(g.windowSize, 8060928u);
}

TEST(ListingFile, LongLineReadsAsItsFirst500Bytes) {
  TempDir dir;
  ListingFile f;
  f.Open(dir.Write("long.tl2", std::string(800, 'L') + "\r\nshort"), 8000000);
  EXPECT_EQ(f.BuildIndex(), 801);
  EXPECT_EQ(f.ReadLine(0), std::string(500, 'L'));
  EXPECT_EQ(f.ReadLine(1), "short");
  EXPECT_EQ(f.ReadLine(2), "");
  EXPECT_EQ(f.ReadLine(-1), "");
}

TEST(ListingFile, OpenFailures) {
  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
  ListingFile f;
  const std::string empty = dir.Write("empty.tl1", "");
  f.Open(empty, 8000000);
  EXPECT_FALSE(f.IsOpen());
  f.Open(dir.Path("missing.tl1"), 8000000);
  EXPECT_FALSE(f.IsOpen());
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[0].text, "Zero length file " + empty + " cannot be opened");
  EXPECT_EQ(env.ui.shown()[0].caption, "Error");
  EXPECT_EQ(env.ui.shown()[1].text, "Unable to open file " + dir.Path("missing.tl1"));
  f.Close();  // nothing held: nothing to release
}

// A folder or a pipe named as a listing is refused at once (a pipe would block the open).
TEST(ListingFile, OnlyPlainFilesAreListings) {
  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
  const std::string folder = dir.Path("folder.tl2");
  const std::string pipe = dir.Path("pipe.tl2");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ListingFile f;
  f.Open(folder, 8000000);
  EXPECT_FALSE(f.IsOpen());
  f.Open(pipe, 8000000);
  EXPECT_FALSE(f.IsOpen());
  ASSERT_EQ(env.ui.shown().size(), 2u);
  EXPECT_EQ(env.ui.shown()[0].text, "Unable to open file " + folder);
  EXPECT_EQ(env.ui.shown()[1].text, "Unable to open file " + pipe);
}

TEST(ListingFile, NamesMatchWithoutRegardToCase) {
  TempDir dir;
  dir.Write("JOB.TL1", "line\r\n");
  ListingFile f;
  f.Open(dir.Path("job.tl1"), 8000000);
  ASSERT_TRUE(f.IsOpen());
  EXPECT_EQ(f.FileName(), dir.Path("JOB.TL1"));
}

// An analysis rerun truncates the listing while it is shown: reads come back short instead of
// faulting, and the document indexes what the file now holds.
TEST(ListingFile, TruncatedWhileOpen) {
  uilib::dlgtest::DialogTestEnv env;
  TempDir dir;
  std::string bytes;
  for (int k = 0; k < 20000; ++k) bytes += "line " + std::to_string(k) + " of the first run\r\n";
  const std::string path = dir.Write("run.tl2", bytes);
  CBrowser2Doc doc;
  ASSERT_TRUE(doc.Open(path));
  const std::int32_t before = doc.File().LineCount();
  EXPECT_FALSE(doc.File().Changed());
  // A second reader with a small window has to fetch the far lines from the shrunk file.
  ListingFile small;
  small.Open(path, 1000);
  small.BuildIndex();
  std::filesystem::resize_file(path, 40);
  EXPECT_EQ(small.ReadLine(before / 2), "");  // outside the window held
  EXPECT_TRUE(small.Changed());
  EXPECT_TRUE(doc.File().Changed());
  ASSERT_TRUE(doc.ReloadIfChanged());
  EXPECT_EQ(doc.File().LineCount(), 2);
  EXPECT_EQ(doc.File().ReadLine(0), "line 0 of the first run\r");
  EXPECT_EQ(doc.File().ReadLine(1), "line 1 of the f");

  dir.Write("run.tl2", "second run\r\nWARNING  new\r\n");
  ASSERT_TRUE(doc.ReloadIfChanged());
  EXPECT_EQ(doc.File().LineCount(), 3);
  EXPECT_EQ(doc.File().ReadLine(1), "WARNING  new\r");
  EXPECT_FALSE(doc.ReloadIfChanged());
}

}  // namespace
}  // namespace browser
