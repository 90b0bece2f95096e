// appH: stand-in for the outside BS806 Appendix H program.
//
// The run driver starts it with the job name after the code check and relies on its exit code and
// on the companion results file <job>.sv2; the program has no listing of its own, so the run
// driver shows what it prints. This stand-in makes no Appendix H assessment: it checks that the
// job's results file is there, prints one ERROR- line saying that the Appendix H check is not part
// of the suite, writes no companion file (the results program then shows no Appendix H results)
// and ends with 1, so that the run driver reports the step as failed.
#include <iostream>
#include <string>

#include "rt/system.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Fatal Error: You must supply the job name as arg 1\n";
    return 2;
  }
  const std::string job = argv[1];
  if (!rt::file_exists(job + ".SV1")) {
    std::cout << "Cannot open file " << job << ".SV1" << std::endl;
    return 5;
  }
  std::cout << "ERROR-the BS806 Appendix H check is not part of this suite; job " << job
            << " has no Appendix H results" << std::endl;
  return 1;
}
