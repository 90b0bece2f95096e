// Folders of the suite on Linux.
#pragma once
#include <string>

namespace plat {

// Common data folder (component libraries, colour maps, help): base + "/TALV_" + version
// digits. The base is $TALV_DATA_DIR when set; otherwise the first folder of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share) that already holds the suite's folder, else the first
// of them in which it can be created, else the user data base below (a single-user machine
// without an installation). Created when missing; "" when no base can be found.
std::string GetDataFolder();

// User data folder (per-user settings files such as "Graph.ini"): base + "/TALV_" + version
// digits, the base being $TALV_USER_DATA_DIR, else $XDG_DATA_HOME, else ~/.local/share.
// Created when missing; "" when no base can be found.
std::string GetUserDataFolder();

// Folder of the suite's settings file: $TALV_CONFIG_DIR, else $XDG_CONFIG_HOME + "/QRN", else
// ~/.config/QRN. Not created here.
std::string GetConfigFolder();

// Folder of the suite's lock files: $TALV_RUNTIME_DIR, else $XDG_RUNTIME_DIR, else
// /tmp/talv-<uid> (created with access for the user only; when that exists but is not the
// user's own folder, ~/.cache/talv-runtime). Created when missing.
std::string GetRuntimeFolder();

}  // namespace plat
