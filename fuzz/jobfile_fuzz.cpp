// The editor's job file (.VWB, .VBK) of every release: the header's version code and every
// section in the layout it selects, read into a fresh document on the system library as the
// editor opens a job; a job read whole is written again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "plat/settings.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/job_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vormdoc::TDoc prototype = [] {
    plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    return vormdoc::TDoc(std::filesystem::path(LIBFILES_SHARE_DIR));
  }();
  (void)vormdoc::ParseJobFileVersion(reinterpret_cast<const char*>(data), size);
  const std::vector<char> bytes(data, data + size);
  vormdoc::TDoc doc = prototype;
  try {
    bool newer = false;
    (void)doc.DecodeJobFile(bytes, &newer);
  } catch (const vormdoc::TDoc::CDocException&) {
    return 0;
  }
  (void)doc.EncodeJobFile();
  return 0;
}
