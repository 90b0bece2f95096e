// hangercheck: verifies the supports that `hanger` selected against the second analysis of the
// hanger cycle and writes <job>.HSI only when every point passes.
//
// Exit status: 0 the verification ran (its outcome is <job>.HSI, present or not); 1 the
// selection points or the results could not be read, or the report or <job>.HSI could not be
// written (both then as they were); 2 no job name.
#include <iostream>
#include <string>

#include "hangercheck/verification.hpp"
#include "talv/tllib.hpp"

int main(int argc, char** argv) {
  // The job name as the analysis programs take it (blanks at its ends are not part of it).
  const std::string job = argc < 2 ? std::string() : TLLIB::JOB_NAME_OF(argv[1]);
  if (job.empty()) {
    std::cerr << "Fatal Error: You must supply the job name as arg 1" << std::endl;
    return 2;
  }
  bool ok = false;
  {
    hangercheck::Verification run(job);
    run.Run();
    ok = run.inputs_ok() && !run.write_failed();
  }
  std::cout.flush();
  return ok ? 0 : 1;
}
