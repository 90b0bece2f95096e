// vormconv: converts a legacy model database (argument: the path of its ".VD3" file) into the
// keyword file "<argument>.CNV" that the model editor imports. Exit code 0 after a complete
// keyword file, 1 when the database could not be converted (no keyword file is left then) or
// no database, or more than one argument, was given (after a usage line).
#include <iostream>
#include <string>

#include "vormconv/vormconv.hpp"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty()) {
    std::cerr << "usage: vormconv DATABASE.VD3   (writes the keyword file DATABASE.CNV)" << std::endl;
    return 1;
  }
  vormconv::Converter c([](const std::string& line) { std::cout << line << std::endl; });
  return c.Run(argv[1]);
}
