// pxfconv: stand-in for the outside converter of plant-design exchange files (".PXF").
//
// The editor's import starts it with the file name (base name and ".pxf") in the file's folder
// and then reads the keyword file "<base>.CNV" that a converter leaves there. No converter of
// these files is installed: the stand-in says so and ends with 1 without writing a keyword
// file, so that the import ends with its conversion error and reads nothing.
#include <iostream>

int main(int argc, char** argv) {
  std::cerr << "pxfconv: plant-design exchange files are not supported";
  if (argc > 1) std::cerr << " (" << argv[1] << ")";
  std::cerr << std::endl;
  return 1;
}
