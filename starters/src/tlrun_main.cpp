// tlrun: the run driver of one job's analysis chain.
#include <iostream>

#include "starters/tlrun.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return tlrun::tlrunCommandLine(args, std::cout, std::cerr, starters::ProgramFolder());
}
