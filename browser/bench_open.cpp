// Open-and-index time of a generated 200 MB listing, then the cost of reading a screen of lines
// at the start, the middle and the end, and of a search pass over the whole listing.
//   bench_open [size in MB, default 200] [folder, default /tmp]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "listing_file.hpp"
#include "logic.hpp"
#include "plat/ui_services.hpp"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long mb = argc > 1 ? std::atol(argv[1]) : 200;
  const std::string path = std::string(argc > 2 ? argv[2] : "/tmp") + "/bench_open.tl2";
  {
    std::ofstream out(path, std::ios::binary);
    const std::uint64_t target = static_cast<std::uint64_t>(mb) * 1000000;
    std::uint64_t written = 0;
    char line[160];
    for (long n = 0; written < target; ++n) {
      const int len = n % 60 == 0
                          ? std::snprintf(line, sizeof line, "\f  QRN STATICS  PAGE %ld\r\n", n / 60 + 1)
                          : std::snprintf(line, sizeof line,
                                          "  %8ld   12.345   -0.001   1234.5   %s   0.000   45.67\r\n", n,
                                          n % 997 == 0 ? "*** WARNING ***" : "               ");
      out.write(line, len);
      written += static_cast<std::uint64_t>(len);
    }
  }
  plat::ConsoleUiServices console;
  plat::ScopedUiServices use(console);

  auto t0 = std::chrono::steady_clock::now();
  browser::ListingFile f;
  f.Open(path, 8000000);
  if (!f.IsOpen()) return 1;
  const std::int32_t longest = f.BuildIndex();
  const double open = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  std::size_t bytes = 0;
  for (std::int64_t start : {std::int64_t{0}, std::int64_t{f.LineCount() / 2}, std::int64_t{f.LineCount() - 60}})
    for (std::int64_t i = start; i < start + 60; ++i) bytes += f.ReadLine(i).size();
  const double screens = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  browser::ViewState v;
  v.topLine = 0;
  browser::SearchListing(f, v, "no such text", false, true);  // a full pass; the question answers No
  const double search = Seconds(t0);

  std::printf("listing %.1f MB, %d lines, %zu pages, longest line %d\n", f.fileSize / 1e6, f.LineCount(),
              f.pageStarts.size() - 1, longest);
  std::printf("open and index: %.3f s\n", open);
  std::printf("three screens of 60 lines: %.6f s (%zu bytes)\n", screens, bytes);
  std::printf("search pass over all lines: %.3f s\n", search);
  std::remove(path.c_str());
  return 0;
}
