// The analysis input file: every card read and checked by the card reader, the labels placed, and
// the calculation name read from the file's first card as statics and hanger read it.
#include <cstdint>
#include <string_view>

#include "fuzz_support.hpp"
#include "inpcards/calc_name.hpp"
#include "inpcards/geometry.hpp"
#include "inpcards/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const inpcards::ReadResult r = inpcards::read_input_text(std::string_view(reinterpret_cast<const char*>(data), size));
  inpcards::Findings placed;
  (void)inpcards::place_labels(r.job, inpcards::index_labels(r.job), placed);
  if (const auto name = inpcards::input_calculation_name(fuzzsup::write("JOB.INP", data, size)))
    (void)inpcards::same_calculation_name(*name, r.job.header.calc_id);
  return 0;
}
