#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "rt/units.hpp"
#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"
#include "talvtest/temp_dir.hpp"

using namespace TLLIB;

namespace {

// Columns from..to (1-based, inclusive) of a line.
std::string cols(const std::string& line, std::size_t from, std::size_t to) {
  return line.substr(from - 1, to - from + 1);
}

using talvtest::lines_of;

class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    UTC_DATE = [] { return rt::Date{7, 3, 2024}; };
    PROG_INFO::MOD_INFO = PROG_INFO::MOD_INFO_TYPE{};
    PROG_INFO::INIT_MODNO(5, "ANSI B31.3 1980");
    JOBNAM = dir_.file("PIPE1");
    NL = static_cast<int>(JOBNAM.len_trim());
    IERRI = 1;
    IERRB = 0;
    DATEB(1) = 5;
    DATEB(2) = 11;
    DATEB(3) = 2025;
    TIMEB(1) = 8;
    TIMEB(2) = 3;
    int ierr = -1;
    TLOPEN(30, ".TL2", 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void TearDown() override {
    UTC_DATE = rt::utc_date;
    rt::close_unit(30);
  }
  std::vector<std::string> listing() {
    rt::close_unit(30);
    return lines_of(talvtest::read_file(dir_.file("PIPE1.TL2")));
  }

  talvtest::TempDir dir_;
};

TEST_F(Listing, PageHeaderToTheColumn) {
  int page = 7, line = 0;
  TLPAGE(30, "CALC-A", page, line);
  EXPECT_EQ(page, 8);
  EXPECT_EQ(line, 3);
  TLPAGE(30, "CALC-A", page, line);
  auto l = listing();
  ASSERT_EQ(l.size(), 6u);
  const std::string& h = l[0];
  ASSERT_EQ(h.size(), 133u);
  EXPECT_EQ(h[0], '\f');
  EXPECT_EQ(cols(h, 2, 4), "   ");
  EXPECT_EQ(cols(h, 5, 13), "ID Number");
  EXPECT_EQ(cols(h, 14, 15), "  ");
  EXPECT_EQ(cols(h, 16, 27), "TALV/    /  ");
  EXPECT_EQ(cols(h, 28, 31), "    ");
  EXPECT_EQ(cols(h, 32, 39), "Job Name");
  EXPECT_EQ(cols(h, 40, 41), "  ");
  EXPECT_EQ(cols(h, 42, 57), "CALC-A          ");
  EXPECT_EQ(cols(h, 58, 59), "  ");
  EXPECT_EQ(cols(h, 60, 63), "TALV");
  EXPECT_EQ(cols(h, 64, 65), "  ");
  EXPECT_EQ(cols(h, 66, 81), "ANSI B31.3 1980 ");
  EXPECT_EQ(cols(h, 82, 83), "  ");
  EXPECT_EQ(cols(h, 84, 90), "Version");
  EXPECT_EQ(cols(h, 91, 92), "  ");
  EXPECT_EQ(cols(h, 93, 99), "6.08D  ");
  EXPECT_EQ(cols(h, 100, 101), "  ");
  EXPECT_EQ(cols(h, 102, 109), "Run Date");
  EXPECT_EQ(cols(h, 110, 111), "  ");
  EXPECT_EQ(cols(h, 112, 123), "07-Mar-24   ");
  EXPECT_EQ(cols(h, 124, 127), "Page");
  EXPECT_EQ(cols(h, 128, 133), "     7");
  EXPECT_EQ(cols(l[3], 124, 133), "Page     8");

  // The same line written out in full.
  EXPECT_EQ(h,
            "\f   ID Number  TALV/    /      Job Name  CALC-A            TALV  ANSI B31.3 1980   Version  6.08D    "
            "Run Date  07-Mar-24   Page     7");
}

TEST_F(Listing, AssociatedFileLines) {
  int page = 1, line = 0;
  TLPAGE(30, "X", page, line);
  auto l = listing();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1], "      Warning - missing file: " + dir_.file("PIPE1.INP"));
  const std::string found = "      Associated file: " + dir_.file("PIPE1.BIN");
  ASSERT_LE(found.size(), 79u);
  EXPECT_EQ(l[2].substr(0, found.size()), found);
  EXPECT_EQ(l[2].substr(found.size(), 79 - found.size()), std::string(79 - found.size(), ' '));
  EXPECT_EQ(l[2].substr(79), "05-11-2025     08:03");
}

// The associated-file lines are kept from page to page: every page shows what the job's names,
// the missing marks and the files' dates are when it is written.
TEST_F(Listing, AssociatedFileLinesFollowEachChangeOfWhatTheyShow) {
  int page = 1, line = 0;
  const std::string inp = dir_.file("PIPE1.INP"), bin = dir_.file("PIPE1.BIN");
  auto page_lines = [&] {
    TLPAGE(30, "X", page, line);
    return std::vector<std::string>{FILE_LINE(inp, IERRI, DATEI, TIMEI), FILE_LINE(bin, IERRB, DATEB, TIMEB)};
  };
  std::vector<std::vector<std::string>> expected;
  expected.push_back(page_lines());
  TIMEB(2) = 4;  // a minute later
  expected.push_back(page_lines());
  DATEB(1) = 6;
  expected.push_back(page_lines());
  IERRI = 0;  // the input file found, with its date
  DATEI(1) = 1;
  DATEI(2) = 2;
  DATEI(3) = 2026;
  TIMEI(1) = 9;
  TIMEI(2) = 30;
  expected.push_back(page_lines());
  IERRB = 1;
  expected.push_back(page_lines());
  expected.push_back(page_lines());  // nothing changed
  const auto l = listing();
  ASSERT_EQ(l.size(), 3 * expected.size());
  for (std::size_t p = 0; p < expected.size(); ++p) {
    EXPECT_EQ(l[3 * p + 1], expected[p][0]) << "page " << p + 1;
    EXPECT_EQ(l[3 * p + 2], expected[p][1]) << "page " << p + 1;
  }
  EXPECT_EQ(l[5].substr(79), "05-11-2025     08:04");
  EXPECT_EQ(l[8].substr(79), "06-11-2025     08:04");
  EXPECT_EQ(l[10].substr(79), "01-02-2026     09:30");
  EXPECT_EQ(l[14], "      Warning - missing file: " + bin);
}

// Another job's lines once the job's name changes.
TEST_F(Listing, AssociatedFileLinesOfANewJobName) {
  int page = 1, line = 0;
  TLPAGE(30, "X", page, line);
  JOBNAM = dir_.file("PIPE2");
  NL = static_cast<int>(JOBNAM.len_trim());
  TLPAGE(30, "X", page, line);
  const auto l = listing();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[1], "      Warning - missing file: " + dir_.file("PIPE1.INP"));
  EXPECT_EQ(l[4], "      Warning - missing file: " + dir_.file("PIPE2.INP"));
  EXPECT_EQ(l[5].substr(0, 23 + dir_.file("PIPE2.BIN").size()), "      Associated file: " + dir_.file("PIPE2.BIN"));
}

TEST_F(Listing, LongFileNameIsKeptWhole) {
  const std::string name(70, 'a');
  std::string l = FILE_LINE(name, 0, DATEB, TIMEB);
  EXPECT_EQ(l, "      Associated file: " + name + " 05-11-2025     08:03");
}

TEST_F(Listing, PageNumberTooLargeForSixColumns) {
  EXPECT_EQ(cols(PAGE_HEADER_LINE("J", 999999), 128, 133), "999999");
  EXPECT_EQ(cols(PAGE_HEADER_LINE("J", 1000000), 128, 133), "******");
  // A job text longer than 16 characters is cut.
  EXPECT_EQ(cols(PAGE_HEADER_LINE("ABCDEFGHIJKLMNOPQRS", 1), 42, 59), "ABCDEFGHIJKLMNOP  ");
}

// The header of each page carries its own job text and number, whatever the page before had.
TEST_F(Listing, PageHeadersOfJobsInTurn) {
  const std::string a = PAGE_HEADER_LINE("JOBA", 7), b = PAGE_HEADER_LINE("JOB-B", 12345), c = PAGE_HEADER_LINE("JOBA", 8);
  EXPECT_EQ(cols(a, 42, 57), "JOBA            ");
  EXPECT_EQ(cols(b, 42, 57), "JOB-B           ");
  EXPECT_EQ(cols(c, 42, 57), "JOBA            ");
  EXPECT_EQ(cols(a, 124, 133), "Page     7");
  EXPECT_EQ(cols(b, 124, 133), "Page 12345");
  EXPECT_EQ(cols(c, 124, 133), "Page     8");
  EXPECT_EQ(a.substr(0, 41), c.substr(0, 41));
  EXPECT_EQ(a.size(), 133u);
}

TEST_F(Listing, Banner) {
  rt::FixedText<80> title[5];
  const std::string first = std::string(79, 'T') + "Z";  // the 80th character is not printed
  title[0] = std::string_view(first);
  title[2] = "THIRD LINE";
  int line = 0;
  TLBNNR(30, title, line);
  EXPECT_EQ(line, 29);
  auto l = listing();
  ASSERT_EQ(l.size(), 29u);
  for (int r : {1, 2, 3, 4, 7, 8, 9, 12, 13, 14, 15, 18, 21, 24, 27}) EXPECT_EQ(l[r - 1], "") << r;
  EXPECT_EQ(l[4], std::string(27, ' ') + "T A R V E K   V E R A Z I Z U D   S Y S T E M S   L I M I T E D");
  EXPECT_EQ(l[5], std::string(26, ' ') + std::string(67, '*'));
  EXPECT_EQ(l[9], std::string(17, ' ') +
                      "P I P E   S T R E S S   A N A L Y S I S   P R O G R A M   T A L V  -  V E R S I O N  6");
  EXPECT_EQ(l[10], std::string(16, ' ') + std::string(88, '*'));
  EXPECT_EQ(l[15], std::string(20, ' ') + std::string(79, 'T'));
  EXPECT_EQ(l[21], std::string(20, ' ') + "THIRD LINE" + std::string(69, ' '));
  for (int r : {17, 20, 23, 26, 29}) EXPECT_EQ(l[r - 1], std::string(20, ' ') + std::string(79, '-')) << r;
}

TEST_F(Listing, BannerFromOneText) {
  int line = 0;
  TLBNNR(30, "JOB TITLE", line);
  auto l = listing();
  ASSERT_EQ(l.size(), 29u);
  EXPECT_EQ(rt::rtrim(l[15]), std::string(20, ' ') + "JOB TITLE");
  EXPECT_EQ(rt::rtrim(l[18]), "");
}

TEST_F(Listing, BannerFromConsecutiveTitleLines) {
  std::string titles = std::string("FIRST") + std::string(75, ' ') + "SECOND";
  titles.resize(160, ' ');
  int line = 0;
  TLBNNR(30, titles, line, 80);
  auto l = listing();
  ASSERT_EQ(l.size(), 29u);
  EXPECT_EQ(rt::rtrim(l[15]), std::string(20, ' ') + "FIRST");
  EXPECT_EQ(rt::rtrim(l[18]), std::string(20, ' ') + "SECOND");
  EXPECT_EQ(rt::rtrim(l[21]), "");
}

}  // namespace
