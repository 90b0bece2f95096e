// Build tool: writes FATIGUE.DAT from the readable curve table.
//   fatigue_gen <table.txt> <FATIGUE.DAT>
#include <fstream>
#include <iostream>

#include "asme1/fatigue.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fatigue_gen <curve table> <output file>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fatigue_gen: cannot open " << argv[1] << "\n";
    return 2;
  }
  try {
    NEWCURVS::WRITE_CURVE_FILE(argv[2], NEWCURVS::BUILD_TABLES(in, argv[1]));
  } catch (const std::exception& e) {
    std::cerr << "fatigue_gen: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
