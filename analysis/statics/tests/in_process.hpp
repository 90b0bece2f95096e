// The statics program's start in the test's own process: the job as the command's argument, the
// program as if it lay in `dir`, and the input file read with the console kept quiet.
#pragma once
#include <optional>
#include <sstream>
#include <string>

#include "talv/prog_info.hpp"
#include "talv/tllib.hpp"

namespace testjob {

inline void start_statics(const std::string& job, const std::string& dir) {
  TLLIB::COMMAND_ARGUMENT_1 = [job] { return std::optional<std::string>(job); };
  TLLIB::PROGRAM_PATH = [dir] { return dir + "/statics"; };
  std::ostringstream quiet;
  TLLIB::CONSOLE_OUT = &quiet;
  PROG_INFO::INIT_MODNO(5, "Statics");
  TLLIB::TLINFL("STATICS");
  TLLIB::CONSOLE_OUT = nullptr;
}

}  // namespace testjob
