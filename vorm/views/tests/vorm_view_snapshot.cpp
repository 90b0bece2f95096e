// Saves the centre-line view (or with --3d the three-dimensional view) of a small job built in
// code as a bitmap, for looking at: vorm_view_snapshot [--3d] <file.bmp>. Settings stay in
// memory; messages go to standard error.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "editops/editops.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "view_snapshot.hpp"
#include "vormviews/opengl_view.hpp"

int main(int argc, char** argv) {
  const bool solid = argc == 3 && std::string(argv[1]) == "--3d";
  if (argc != 2 && !solid) {
    std::cerr << "usage: vorm_view_snapshot [--3d] <file.bmp>\n";
    return 2;
  }
  const char* file = argv[argc - 1];
  QApplication app(argc, argv);
  plat::SetSettingsBackend(std::make_shared<plat::MemorySettingsBackend>());
  plat::ConsoleUiServices console;
  plat::ScopedUiServices ui(console);
  try {
    vormdoc::TDoc doc{std::filesystem::path(LIBFILES_SHARE_DIR)};
    editops::SetCurrentDocument(&doc);
    const bool saved = solid ? views_test::SaveLineSnapshot<vormviews::COpenGLView>(doc, file)
                             : views_test::SaveLineSnapshot(doc, file);
    editops::SetCurrentDocument(nullptr);
    if (!saved) return 1;
  } catch (const vormdoc::TDoc::CDocException& e) {
    std::cerr << e.Text() << "\n";
    return 1;
  }
  std::cout << file << "\n";
  return 0;
}
