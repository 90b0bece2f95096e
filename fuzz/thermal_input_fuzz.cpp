// The thermal input: the free-format line reader (continuations, comments, numbers with units,
// the 120-column width) under the thermal input checker, through to the records of the binary
// file it would write.
#include <cstdint>
#include <sstream>
#include <string>

#include "checker.hpp"
#include "freeread/line_reader.hpp"
#include "rt/binio.hpp"
#include "thermbin/thermbin.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  freeread::LineReader rd;
  rd.INIT_LINE(freeread::stream_source(input), [](std::string_view) {}, [](std::string_view) {});
  tlinht::Checker checker(rd);
  try {
    if (checker.VALIDATE())
      for (const thermbin::Body& b : checker.DUMP()) (void)thermbin::encode(1, b);
  } catch (const freeread::EndOfData&) {
  } catch (const rt::FormatError&) {
  }
  return 0;
}
