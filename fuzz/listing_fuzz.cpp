// The output browser's listing index: one pass over the file for the line and page-start
// tables, then lines read back through the moving window.
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "listing_file.hpp"
#include "plat/ui_services.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plat::ConsoleUiServices quiet_ui;
  static plat::ScopedUiServices use_it(quiet_ui);
  const std::string path = fuzzsup::write("JOB.TL2", data, size);
  browser::ListingFile f;
  f.Open(path, 4096);
  if (!f.IsOpen()) return 0;
  (void)f.BuildIndex();
  const std::int32_t n = f.LineCount();
  for (std::int32_t i = 0; i < n && i < 2000; i += 1 + i / 16) (void)f.ReadLine(i);
  (void)f.ReadLine(-1);
  (void)f.ReadLine(n);
  (void)f.ByteAt(f.fileSize + 3);
  f.Close();
  return 0;
}
