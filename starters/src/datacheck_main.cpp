// datacheck: the input check driver of one job's input file.
#include <iostream>

#include "starters/datacheck.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return datacheck::datacheckCommandLine(args, std::cout, std::cerr, starters::ProgramFolder());
}
