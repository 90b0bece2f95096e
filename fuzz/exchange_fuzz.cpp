// The substructure exchange file "geometry.dat": the whole file read and checked, and a file
// found sound imported into a small job (every job loadcase taking the file's of the same
// position), which is then written as a job file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editops/editops.hpp"
#include "editops/exchange.hpp"
#include "fuzz_support.hpp"
#include "plat/settings.hpp"
#include "plat/version.hpp"
#include "vormdoc/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vormdoc::TDoc prototype = [] {
    plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    ::setenv("TALV_DATA_DIR", fuzzsup::folder().c_str(), 1);
    editops::SetLoadcaseMapChooser([](const std::vector<std::string>& job, const std::vector<std::string>& file,
                                      editops::LoadcaseMap& map) {
      for (std::size_t i = 0; i < job.size(); ++i) map[static_cast<int>(i)] = i < file.size() ? static_cast<int>(i) : -1;
      return true;
    });
    vormdoc::TDoc doc(std::filesystem::path(LIBFILES_SHARE_DIR));
    for (const char* n : {"SUS", "OPE", "OCC"}) doc.AddLoadcase(vormdoc::CLoadcase(n, 6, 0, 0));
    const int a = doc.AddPoint(vormdoc::TVormPoint(0.0, 0.0, 0.0));
    const int b = doc.AddPoint(vormdoc::TVormPoint(1000.0, 0.0, 0.0));
    vormdoc::TPipe p(a, b);
    p.branch = 0;
    doc.AddPipe(p);
    vormdoc::CBranch br;
    br.start = a;
    br.end = b;
    doc.AddBranch(br);
    return doc;
  }();
  const std::vector<char> bytes(data, data + size);
  editops::ExchangeFile file;
  std::string message;
  std::string version;
  (void)editops::ReadExchangeVersion(bytes, version);
  if (!editops::DecodeExchangeFile(bytes, file, message) || file.version != plat::GetVersionText()) return 0;
  {
    std::ofstream out(editops::ExchangeFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  vormdoc::TDoc doc = prototype;
  editops::SetCurrentDocument(&doc);
  if (editops::ImportSubstructure(message)) (void)doc.EncodeJobFile();
  editops::SetCurrentDocument(nullptr);
  return 0;
}
