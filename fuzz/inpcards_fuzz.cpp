// The analysis input file: every card read and checked by the card reader.
#include <cstdint>
#include <string_view>

#include "inpcards/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)inpcards::read_input_text(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
