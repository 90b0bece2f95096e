// The reader of the libraries before 6.02: the first byte chooses the walk (fittings, pipe
// sizes, materials); the rest is the file.
#include <cstdint>
#include <vector>

#include "libfiles/old_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  libfiles::OldLibReader r;
  if (r.OpenBytes(std::vector<char>(data + 1, data + size)) != 0) return 0;
  switch (data[0] % 3) {
    case 0: (void)libfiles::CollectOldFittings(r); break;
    case 1: (void)libfiles::CollectOldPipeSizes(r); break;
    default: (void)libfiles::CollectOldMaterials(r); break;
  }
  return 0;
}
