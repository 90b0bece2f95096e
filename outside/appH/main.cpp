// appH: stand-in for the outside BS806 Appendix H program.
//
// The run driver starts it with the job name after the code check and relies on its exit code and
// on the companion results file <job>.sv2. This stand-in makes no Appendix H assessment: it checks
// that the job's results file is there and writes a companion file without cases (format number 1,
// no cases, no labels), which the results program reads as "no Appendix H results".
#include <fstream>
#include <iostream>
#include <string>

#include "rt/binio.hpp"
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
  rt::ByteWriter w;
  w.i4(1);  // format number
  w.i4(0);  // cases
  w.i4(0);  // labels
  const std::string path = rt::find_file(job + ".sv2").value_or(job + ".sv2");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(w.buffer().data(), static_cast<std::streamsize>(w.size()));
  out.close();
  if (!out) {
    std::cout << "Cannot write file " << path << std::endl;
    return 5;
  }
  std::cout << "WARNING: no Appendix H program is installed; job " << job << " has no Appendix H results"
            << std::endl;
  return 0;
}
