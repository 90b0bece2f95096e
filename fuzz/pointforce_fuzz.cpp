// The point-force change file: every line read and checked against a small job of three
// loadcases and the branch end labels L1, L2 and L9, then applied (the options box answered
// "Replace existing and add new").
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "editops/editops.hpp"
#include "editops/group_ops.hpp"
#include "fuzz_support.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plat::ScriptedUiServices ui;
  static const vormdoc::TDoc prototype = [] {
    plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
    plat::SetUiServices(&ui);
    vormdoc::TDoc doc(std::filesystem::path(LIBFILES_SHARE_DIR));
    for (const char* n : {"SUS", "OPE", "OCC"}) doc.AddLoadcase(vormdoc::CLoadcase(n, 6, 0, 0));
    double x = 0.0;
    for (const char* name : {"L1", "L2", "L9"}) {
      vormdoc::TBranchEndLabel l;
      l.point = doc.AddPoint(vormdoc::TVormPoint(x, 0.0, 0.0));
      l.name = name;
      doc.AddLabel(l);
      x += 1000.0;
    }
    return doc;
  }();
  const std::string path = fuzzsup::write("forces.txt", data, size);
  vormdoc::TDoc doc = prototype;
  editops::SetCurrentDocument(&doc);
  ui.Clear();
  ui.QueueAnswer(editops::kPointForceReplaceAndAdd);
  std::string message;
  if (editops::ApplyPointForceChangeFile(path, message)) (void)doc.EncodeJobFile();
  editops::SetCurrentDocument(nullptr);
  return 0;
}
