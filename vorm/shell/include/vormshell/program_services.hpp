// What the vorm program installs for the whole process before its main window exists.
#pragma once

namespace vormshell {

// Reports (Springs, Locations, Nozzles) show in report windows with Print and Save.
void InstallProgramServices();

}  // namespace vormshell
