// The keyword file import: every line read into a new job and the finishing steps run, with
// the boxes listed only and the settings in memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "plat/settings.hpp"
#include "vormdoc/document.hpp"
#include "vormimport/importer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vormdoc::TDoc prototype = [] {
    plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    return vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
  }();
  vormdoc::TDoc doc = prototype;
  vormimport::TCnvImporter importer(doc, false);
  importer.SetShowBoxes(false);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  if (importer.Read(in)) (void)doc.EncodeJobFile();
  return 0;
}
