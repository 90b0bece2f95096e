// The import commands of the materials, pipe geometry and fitting dialogs: the unlock, the
// choice of an older library file (proposed from the program's folder), its opening in the
// command's reader slot, the walk, and a warning when the file turned out to be damaged (the
// entries found before the damage are still imported).
#pragma once
#include <functional>
#include <string>

#include "libedit_dlg.hpp"
#include "libfiles/old_library.hpp"

namespace libedit {

struct OldImport {
  int slot;
  const char* default_file;  // proposed in the program's folder
  const char* title;
  const char* filter;
  int open_failure;  // library message when the file cannot be opened
};

extern const OldImport kOldFittingImport;
extern const OldImport kOldMaterialImport;
extern const OldImport kOldPipeImport;

// Runs the command over the dialog: nothing when the unlock is refused or the file dialog
// cancelled; the open failure's message when the file cannot be read; else body over the open
// reader, then the damage warning when the walk met one. before_choice runs after the unlock
// (the fitting dialog's warning about combined files).
void RunOldImport(uilibdlg::CLibraryDlg& dlg, const OldImport& kind,
                  const std::function<void(libfiles::OldLibReader&)>& body, const std::function<void()>& before_choice = {});

// The caption of the boxes that report each imported entry.
inline constexpr const char* kImportCaption = "User System Library";

}  // namespace libedit
