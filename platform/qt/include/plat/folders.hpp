// Folders of the suite on Linux.
#pragma once
#include <string>

namespace plat {

// Common data folder (the system component libraries, colour maps, help), looked up in this
// order: $TALV_DATA_DIR + "/TALV_" + version digits (created when missing); the folder
// share/TALV_nnn beside the program's own folder (program folder + "/../share", which holds
// for the build tree and for an installed tree alike); the first of the shared XDG data folders
// ($XDG_DATA_DIRS, default /usr/local/share:/usr/share) that holds TALV_nnn. Without any, the
// user data folder below.
// No folder is ever created outside $TALV_DATA_DIR and the user's own data folder.
std::string GetDataFolder();
// The same lookup for a program in the given folder.
std::string GetDataFolder(const std::string& program_folder);

// User data folder (per-user settings files such as "Graph.ini", the user's component
// libraries): base + "/TALV_" + version
// digits, the base being $TALV_USER_DATA_DIR, else $XDG_DATA_HOME, else ~/.local/share.
// Created when missing (unless create is false, for a lookup that only reads); "" when no base
// can be found (or it cannot be made).
std::string GetUserDataFolder(bool create = true);

// Folder of the suite's settings file: $TALV_CONFIG_DIR, else $XDG_CONFIG_HOME + "/QRN", else
// ~/.config/QRN. Not created here.
std::string GetConfigFolder();

// Folder of the suite's lock files: $TALV_RUNTIME_DIR, else $XDG_RUNTIME_DIR, else
// /tmp/talv-<uid> (created with access for the user only; when that exists but is not the
// user's own folder, ~/.cache/talv-runtime). Created when missing.
std::string GetRuntimeFolder();

}  // namespace plat
