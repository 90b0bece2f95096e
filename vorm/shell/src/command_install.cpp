// The one place that fills the frame's command table. Each group of menu command handlers
// lives in its own source file with its own installer, called from here.
#include "vormshell/command_table.hpp"
#include "vormshell/shell_commands.hpp"

namespace vormshell {

void InstallShellCommands() {
  InstallFrameCommands();
  // Menu command handlers: add their installers below.
  InstallMenuCommands();
}

}  // namespace vormshell
