// The import of an older materials library into the user materials.
#include <QListWidget>
#include <QTabBar>

#include "materials_dlg.hpp"
#include "old_import.hpp"
#include "plat/ui_services.hpp"

namespace libedit {

void CMaterialsDlg::OnImport() {
  RunOldImport(*this, kOldMaterialImport, [this](libfiles::OldLibReader& r) { ImportOldMaterials(r); });
}

void CMaterialsDlg::ImportOldMaterials(libfiles::OldLibReader& r) {
  // The list is written first and read back afterwards, so changes made before stay.
  SaveUserLibrary();
  modified_ = true;
  std::string first;
  r.Rewind();
  if (r.Child(first) != libfiles::OldLibReader::kOk) return;  // an empty file: nothing else happens
  const std::vector<libfiles::CMaterial> found = libfiles::CollectOldMaterials(r);
  user_ = libfiles::ReadMaterialFile(UserLibraryPath(libfiles::kUserMaterialFile));
  if (found.empty()) {
    ShowLibMessage(22);
  } else {
    for (const libfiles::CMaterial& m : found) {
      user_.push_back(m);
      plat::Ui().MessageBox(this, "Imported material " + m.code.str() + " : " + m.description.str(), kImportCaption,
                            plat::MB_OK);
    }
  }
  SelectTab(1);
  FillList(true);
  UpdateButtons();
}

}  // namespace libedit
