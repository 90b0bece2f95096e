// hangercheck: verifies the supports that `hanger` selected against the second analysis of the
// hanger cycle and writes <job>.HSI only when every point passes.
//
// Exit status: 0 the verification ran (its outcome is <job>.HSI, present or not); 1 the
// selection points or the results could not be read, or the report or <job>.HSI could not be
// written (both then as they were); 2 no job name, or an argument of neither form: the job name, then at most
// "/UNITS=NM", "/UNITS=KGM" or "/UNITS=LBFT", the job's output units that the report speaks.
#include <iostream>
#include <string>

#include "hangercheck/verification.hpp"

int main(int argc, char** argv) {
  std::string job, error;
  hanger::ReportUnits units;
  if (!hanger::ReadCommandLine(argc, argv, job, units, error)) {
    std::cerr << error << std::endl;
    return 2;
  }
  bool ok = false;
  {
    hangercheck::Verification run(job);
    run.SetReportUnits(units);
    run.Run();
    ok = run.inputs_ok() && !run.write_failed();
  }
  std::cout.flush();
  return ok ? 0 : 1;
}
