// key: stand-in for the outside validator of keyword input.
//
// The input check driver starts it with the job name for an input file it recognises as keyword
// input, and takes a validation as successful only when the program ends with 0 and leaves the
// job's binary model file. No keyword validator is installed here: the stand-in checks that the
// input file is there, says in the validation listing <job>.TL1 that it cannot be validated, and
// ends with 1 without writing a binary model file, so that no analysis runs on unchecked input.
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
  if (!rt::file_exists(job + ".INP")) {
    std::cout << "Cannot open file " << job << ".INP" << std::endl;
    return 5;
  }
  const std::string error = " ERROR: keyword input cannot be validated: no keyword validator is installed";
  constexpr int kListing = 6;
  rt::OpenSpec spec;
  spec.name = job + ".TL1";
  spec.status = rt::Status::Replace;
  spec.action = rt::Action::Write;
  if (rt::open_unit(kListing, spec) == rt::kOpenOk) {
    rt::write_line(kListing, " TALV Keyword Input Validation");
    rt::write_line(kListing, "");
    rt::write_line(kListing, error);
    rt::close_unit(kListing);
  } else {
    std::cout << "Cannot open file " << spec.name << ": " << rt::last_open_reason() << std::endl;
  }
  std::cout << error.substr(1) << std::endl;
  return 1;
}
