// The entry points of the group and nozzle dialogs that the main frame's commands call through
// the model dialogs' table.
#pragma once
#include <vector>

#include "modeldlgs/entry_points.hpp"

namespace vormgroups {

// 403 "Add or edit a nozzle at the current point": the nozzle dialog for the label there (a new
// label without one), with the current pipe's size and direction for a new nozzle.
bool RunNozzleAtCurrentPoint(QWidget* frame);

const std::vector<modeldlgs::DialogEntry>& GroupDialogEntries();
// Registers them with modeldlgs::AddDialogEntries and installs the adapting page.
void InstallGroupDialogs();
// The Substructures dialog's "Adapting" tab shows the adapting substructure page.
void InstallAdaptingPage();

}  // namespace vormgroups
