// Saves the centre-line view of a small job built in code as a bitmap, for looking at:
// vorm_view_snapshot <file.bmp>. Settings stay in memory; messages go to standard error.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>

#include "editops/editops.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "view_snapshot.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vorm_view_snapshot <file.bmp>\n";
    return 2;
  }
  QApplication app(argc, argv);
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
  plat::ConsoleUiServices console;
  plat::ScopedUiServices ui(console);
  try {
    vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
    editops::SetCurrentDocument(&doc);
    const bool saved = views_test::SaveLineSnapshot(doc, argv[1]);
    editops::SetCurrentDocument(nullptr);
    if (!saved) return 1;
  } catch (const vormdoc::TDoc::CDocException& e) {
    std::cerr << e.Text() << "\n";
    return 1;
  }
  std::cout << argv[1] << "\n";
  return 0;
}
