#include "rt/system.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "talvtest/temp_dir.hpp"

namespace {

using talvtest::write_file;

TEST(System, FindsFilesByExactNameThenWithoutCase) {
  talvtest::TempDir dir;
  write_file(dir.file("Job.Inp"), "x");
  EXPECT_EQ(rt::find_file(dir.file("Job.Inp")), dir.file("Job.Inp"));
  EXPECT_EQ(rt::find_file(dir.file("JOB.INP")), dir.file("Job.Inp"));
  EXPECT_TRUE(rt::file_exists(dir.file("job.inp")));
  EXPECT_FALSE(rt::file_exists(dir.file("job.in")));
  EXPECT_FALSE(rt::file_exists(""));
  EXPECT_FALSE(rt::file_exists(dir.file("")));
  // Two case variants: the exact one wins, else the first in byte order.
  write_file(dir.file("job.inp"), "y");
  EXPECT_EQ(rt::find_file(dir.file("job.inp")), dir.file("job.inp"));
  EXPECT_EQ(rt::find_file(dir.file("JOB.inp")), dir.file("Job.Inp"));
}

TEST(System, FindsAFileWithoutFolderInTheCurrentFolder) {
  talvtest::TempDir dir;
  write_file(dir.file("Here.TXT"), "x");
  auto keep = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  auto f = rt::find_file("HERE.txt");
  std::filesystem::current_path(keep);
  EXPECT_EQ(f, "Here.TXT");
}

TEST(System, DeleteFile) {
  talvtest::TempDir dir;
  write_file(dir.file("SCRATCH_A_STATICS_001.TMP"), "x");
  EXPECT_TRUE(rt::delete_file(dir.file("scratch_a_statics_001.tmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("SCRATCH_A_STATICS_001.TMP")));
  EXPECT_FALSE(rt::delete_file(dir.file("SCRATCH_A_STATICS_001.TMP")));
}

TEST(System, FileWriteTimeIsLocalTime) {
  talvtest::TempDir dir;
  write_file(dir.file("J.INP"), "x");
  // 2024-03-07 09:05:30 local time, built with mktime so that the test holds in any zone.
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 30;
  tm.tm_isdst = -1;
  time_t t = std::mktime(&tm);
  utimbuf ub{t, t};
  ASSERT_EQ(::utime(dir.file("J.INP").c_str(), &ub), 0);
  auto ft = rt::file_write_time(dir.file("j.inp"));
  ASSERT_TRUE(ft);
  EXPECT_EQ(ft->day, 7);
  EXPECT_EQ(ft->month, 3);
  EXPECT_EQ(ft->year, 2024);
  EXPECT_EQ(ft->hour, 9);
  EXPECT_EQ(ft->minute, 5);
  EXPECT_FALSE(rt::file_write_time(dir.file("J.BIN")));
}

TEST(System, ClockAgreesWithTheSystemClock) {
  time_t now = ::time(nullptr);
  std::tm u{}, l{};
  ::gmtime_r(&now, &u);
  ::localtime_r(&now, &l);
  rt::Date d = rt::utc_date();
  rt::TimeOfDay t = rt::local_time_of_day();
  // A minute boundary may pass between the two readings; compare the date and allow one minute.
  if (d.day == u.tm_mday) {
    EXPECT_EQ(d.month, u.tm_mon + 1);
    EXPECT_EQ(d.year, u.tm_year + 1900);
  }
  int a = t.hour * 60 + t.minute, b = l.tm_hour * 60 + l.tm_min;
  EXPECT_TRUE(a == b || (a - b + 1440) % 1440 == 1) << a << " " << b;
}

TEST(System, ProgramPathAndFolder) {
  std::string p = rt::program_path();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.front(), '/');
  EXPECT_TRUE(std::filesystem::exists(p));
  std::string f = rt::program_folder();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.back(), '/');
  EXPECT_EQ(p.substr(0, f.size()), f);
  EXPECT_EQ(p.find('/', f.size()), std::string::npos);
}

}  // namespace

TEST(System, ReserveHeapAdvisesTheWholeStretchItReserves) {
  // The advice must stay inside the heap: a stretch that reaches past its end is refused.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator keeps no heap of its own to reserve";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer's allocator keeps no heap of its own to reserve";
#endif
#endif
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage")) GTEST_SKIP() << "no transparent huge pages";
  // In a child of its own: the reserve changes the allocator for the rest of the process. The child
  // runs the test binary afresh ("threadsafe"), so that its heap is that of a program's start, as
  // when a program reserves it; a child forked from this process would take over the heap that the
  // tests before it left, whose free stretches can serve the reserve's probe without growing it.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(rt::reserve_heap(std::size_t{64} << 20) ? 0 : 1), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(rt::reserve_heap(4096) ? 1 : 0), testing::ExitedWithCode(0), "");   // too small to reserve
  GTEST_FLAG_SET(death_test_style, style);
}
