#include "old_import.hpp"

#include <QCoreApplication>

#include "plat/ui_services.hpp"

namespace libedit {

const OldImport kOldFittingImport{
    2, "vmfitt.dat", "Open Pre-6.02 Fitting Library",
    "6.00/6.01 fitting library (VMFITT.DAT)|vmfitt.dat|6.00 backup fitting library (VMFITT.600)|vmfitt.600|All files "
    "(*.*)|*.*|",
    36};
const OldImport kOldMaterialImport{
    0, "vmmatt.dat", "Open Pre-6.02 Materials Library",
    "6.00/6.01 materials library (VMMATT.DAT)|vmmatt.dat|6.00 backup materials library (VMMATT.600)|vmmatt.600|All "
    "files (*.*)|*.*|",
    35};
const OldImport kOldPipeImport{
    1, "vmpipe.dat", "Open Pre-6.02 Pipe Geometry Library",
    "6.00/6.01 pipe geometry library (VMPIPE.DAT)|vmpipe.dat|6.00 backup pipe geometry library "
    "(VMPIPE.600)|vmpipe.600|All files (*.*)|*.*|",
    37};

void RunOldImport(uilibdlg::CLibraryDlg& dlg, const OldImport& kind,
                  const std::function<void(libfiles::OldLibReader&)>& body, const std::function<void()>& before_choice) {
  if (!dlg.UnlockSystemLibrary()) return;
  if (before_choice) before_choice();
  // The file is proposed in the program's folder; the process's current folder stays as it is.
  const std::string folder = QCoreApplication::applicationDirPath().toStdString();
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.title = kind.title;
  req.filter = kind.filter;
  req.initial_folder = folder;
  req.initial_name = folder + "/" + kind.default_file;
  req.must_exist = true;
  const auto path = plat::Ui().ChooseFile(&dlg, req);
  if (!path) return;
  libfiles::OldLibInit();
  if (libfiles::OldLibOpen(kind.slot, *path) != 0) {
    ShowLibMessage(dlg, kind.open_failure);
    return;
  }
  libfiles::OldLibReader& reader = *libfiles::OldLibSlot(kind.slot);
  body(reader);
  const std::string damage = reader.Damage();
  libfiles::OldLibClose(kind.slot);
  if (!damage.empty()) {
    plat::Ui().MessageBox(&dlg,
                          "The file " + *path + " is damaged: " + damage +
                              ". Only the entries found before the damage were imported.",
                          kAppTitle, plat::MB_OK | plat::MB_ICONWARNING);
  }
}

}  // namespace libedit
