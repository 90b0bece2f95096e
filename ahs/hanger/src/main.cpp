// hanger: selects a rigid, spring or constant-load support for each hanger selection point of
// an analysed job, reports the choice, appends it to the selection points file and rewrites
// the support cards for the next analysis.
//
// Exit status: 0 the selection ran and its files were written; 1 the selection could not be
// done (no support catalogue, selection points or results unreadable, files not written);
// 2 no job name.
#include <iostream>
#include <string>

#include "hanger/action.hpp"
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
    hanger::Analysis run(job);
    ok = run.Run();
  }
  std::cout.flush();
  return ok ? 0 : 1;
}
