// A results file (.SV1) read as the code checks read it: the whole run of a check on the file in
// a scratch folder, from the parameter block and the placing of its section at the free address,
// through the combinations and the element loop, to its listing. The first byte chooses the check
// (even: the B31.3 check of the code-check frame, odd: the classical check with its own main
// program); the rest is the file. A refusal or the end of the run returns to the target instead
// of ending the process.
#include <cstdint>
#include <filesystem>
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
  try {
    if (data[0] % 2 == 0) {
      B31_3::B31_3Hooks hooks;
      STRESS_PROCS::POSTPROCESSOR(hooks);
    } else {
      TALVC1::MAIN_PROGRAM();
    }
  } catch (const RunEnded&) {
  }
  return 0;
}
