// A results file (.SV1) read as the code checks read it: the whole run of a check on the file in
// a scratch folder, from the parameter block and the placing of its section at the free address,
// through the combinations and the element loop, to its listing. The first byte chooses the check
// (even: the B31.3 check of the code-check frame, odd: the classical check with its own main
// program); the rest is the file. A refusal or the end of the run returns to the target instead
// of ending the process. A run that ends 0 with a listing that holds a value the run time writes
// as "NaN", "Infinity" or "Inf" is a finding (the checks refuse such values where they read or
// store them); an input whose own bytes hold those letters, which a title or label could echo,
// is not looked at so.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "b31_3.hpp"
#include "classical.hpp"
#include "fuzz_support.hpp"
#include "talv/common.hpp"

namespace {

struct RunEnded {
  int code;
};

bool holds(const std::uint8_t* data, std::size_t size, const char* text) {
  const std::size_t n = std::strlen(text);
  for (std::size_t k = 0; k + n <= size; ++k)
    if (std::memcmp(data + k, text, n) == 0) return true;
  return false;
}

// A run that ended 0 whose listing holds a value that is no finite number.
void look_at_the_listing(const std::uint8_t* data, std::size_t size) {
  if (holds(data, size, "NaN") || holds(data, size, "Inf")) return;
  std::ifstream f(fuzzsup::folder() + "/JOB.TL3", std::ios::binary);
  const std::string listing((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::uint8_t* l = reinterpret_cast<const std::uint8_t*>(listing.data());
  if (holds(l, listing.size(), "NaN") || holds(l, listing.size(), "Inf")) {
    std::fprintf(stderr, "codecheck: the run ended 0 with a listing that holds NaN or Infinity\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static std::ostringstream console;
  static const bool hooked = [] {
    TLLIB::END_RUN = [](int code) { throw RunEnded{code}; };
    TLLIB::CONSOLE_OUT = &console;
    TLLIB::COMMAND_ARGUMENT_1 = [] { return std::optional<std::string>(fuzzsup::folder() + "/JOB"); };
    return true;
  }();
  (void)hooked;
  console.str("");
  fuzzsup::write("JOB.SV1", data + 1, size - 1);
  std::error_code ec;
  std::filesystem::remove(fuzzsup::folder() + "/JOB.TL3", ec);
  int code = 0;
  try {
    if (data[0] % 2 == 0) {
      B31_3::B31_3Hooks hooks;
      STRESS_PROCS::POSTPROCESSOR(hooks);
    } else {
      TALVC1::MAIN_PROGRAM();
    }
  } catch (const RunEnded& e) {
    code = e.code;
  }
  if (code == 0) look_at_the_listing(data + 1, size - 1);
  return 0;
}
