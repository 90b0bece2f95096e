// The entry points of the library dialogs: the Libraries menu, the default bend and the bend at
// the current point, registered in the model dialogs' table of entry points that the main
// frame's commands call.
#pragma once
#include <vector>

#include "modeldlgs/entry_points.hpp"

namespace libdlg {

// Libraries menu: 204 materials, 203 pipe sizes, 32893 flanges, 32889 valves, 32917 rigid
// parts, 32891 reducers, 32924 bends; Edit 207 default bend; Point 301 bend.
const std::vector<modeldlgs::DialogEntry>& LibraryDialogEntries();
// Registers them with modeldlgs::AddDialogEntries (once).
void InstallLibraryDialogs();

bool RunBendLibrary(QWidget* frame);
bool RunDefaultBend(QWidget* frame);
bool RunPointBend(QWidget* frame);
bool RunMaterialsLibrary(QWidget* frame);
bool RunPipeSizesLibrary(QWidget* frame);
bool RunFittingLibrary(QWidget* frame, int kind);  // 0 valves, 1 flanges, 2 rigid parts
bool RunReducerLibrary(QWidget* frame);

}  // namespace libdlg
