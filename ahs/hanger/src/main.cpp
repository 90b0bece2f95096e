// hanger: selects a rigid, spring or constant-load support for each hanger selection point of
// an analysed job, reports the choice, appends it to the selection points file and rewrites
// the support cards for the next analysis.
//
// Exit status: 0 the selection ran and its files were written; 1 the selection could not be
// done (no support catalogue, selection points or results unreadable, files not written);
// 2 no job name, or an argument of neither form: the job name, then at most
// "/UNITS=NM", "/UNITS=KGM" or "/UNITS=LBFT", the job's output units that the report speaks.
#include <iostream>
#include <string>

#include "hanger/action.hpp"

int main(int argc, char** argv) {
  std::string job, error;
  hanger::ReportUnits units;
  if (!hanger::ReadCommandLine(argc, argv, job, units, error)) {
    std::cerr << error << std::endl;
    return 2;
  }
  bool ok = false;
  {
    hanger::Analysis run(job);
    run.SetReportUnits(units);
    ok = run.Run();
  }
  std::cout.flush();
  return ok ? 0 : 1;
}
