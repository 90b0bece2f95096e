// The component library files: the first byte chooses the reader (pipes, materials, bends,
// fittings, reducers, constant-load and variable-load catalogues); the rest is the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "libfiles/bend.hpp"
#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"
#include "libfiles/reducer.hpp"
#include "libfiles/support_catalogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string path = fuzzsup::write("library.dat", data + 1, size - 1);
  switch (data[0] % 7) {
    case 0: {
      (void)libfiles::ReadPipeFile(path);
      libfiles::PipeSizeTable t;
      (void)libfiles::LoadPipeTable(path, t);
      break;
    }
    case 1: (void)libfiles::ReadMaterialFile(path); break;
    case 2: {
      std::vector<libfiles::CBend> bends;
      (void)libfiles::ReadBendFile(path, bends);
      break;
    }
    case 3: {
      libfiles::FittingCatalogue cat;
      (void)libfiles::ReadFittingFile(path, cat);
      break;
    }
    case 4: {
      libfiles::ReducerLibrary lib;
      (void)libfiles::LoadReducerLibrary(path, lib);
      break;
    }
    case 5: (void)libfiles::ReadCLSFile(path); break;
    default: (void)libfiles::ReadVLSFile(path); break;
  }
  return 0;
}
