// dynamics: stand-in for the outside dynamic analysis program.
//
// The run driver starts it with the job name when a job asks for dynamics, and relies on its exit
// code and on the dynamics listing <job>.TL4, whose WARNING and ERROR lines it copies. This
// stand-in performs no dynamic analysis: it checks that the job's binary model file is there,
// writes a listing whose one ERROR- line says that dynamic analysis is not part of the suite, and
// ends with 1, so that the run driver reports the step as failed and no job that asks for
// dynamics reads as analysed.
#include <iostream>
#include <string>

#include "rt/system.hpp"
#include "rt/units.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Fatal Error: You must supply the job name as arg 1\n";
    return 2;
  }
  const std::string job = argv[1];
  if (!rt::file_exists(job + ".BIN")) {
    std::cout << "Cannot open file " << job << ".BIN" << std::endl;
    return 5;
  }
  constexpr int kListing = 4;
  rt::OpenSpec spec;
  spec.name = job + ".TL4";
  spec.status = rt::Status::Replace;
  spec.action = rt::Action::Write;
  if (const int e = rt::open_unit(kListing, spec); e != rt::kOpenOk) {
    std::cout << "Cannot open file " << spec.name << ": " << rt::last_open_reason() << std::endl;
    return 5;
  }
  const std::string error =
      " ERROR-dynamic analysis is not part of this suite; job " + job + " has no dynamic results";
  rt::write_line(kListing, " TALV Dynamics Analysis");
  rt::write_line(kListing, "");
  rt::write_line(kListing, error);
  rt::close_unit(kListing);
  return 1;
}
