#include "plat/folders.hpp"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "plat/version.hpp"
#include "rt/system.hpp"

namespace fs = std::filesystem;

namespace plat {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
  std::string h = Env("HOME");
  return h;
}

std::string SuiteFolderName() { return "TALV_" + GetVersionDigits(); }

// base/TALV_nnn, created with its parents when missing; "" when it cannot be made.
std::string MakeFolder(const std::string& base) {
  if (base.empty()) return "";
  std::string dir = base + "/" + SuiteFolderName();
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) ? dir : std::string();
}

std::string UserDataBase() {
  if (auto v = Env("TALV_USER_DATA_DIR"); !v.empty()) return v;
  if (auto v = Env("XDG_DATA_HOME"); !v.empty()) return v;
  if (auto h = HomeFolder(); !h.empty()) return h + "/.local/share";
  return "";
}

}  // namespace

std::string GetUserDataFolder(bool create) {
  if (create) return MakeFolder(UserDataBase());
  const std::string base = UserDataBase();
  return base.empty() ? std::string() : base + "/" + SuiteFolderName();
}

std::string GetDataFolder() { return GetDataFolder(rt::program_folder()); }

std::string GetDataFolder(const std::string& program_folder) {
  if (auto v = Env("TALV_DATA_DIR"); !v.empty()) return MakeFolder(v);
  std::error_code ec;
  // The build tree and an installed tree alike: bin/ beside share/TALV_nnn.
  if (!program_folder.empty()) {
    const fs::path beside = (fs::path(program_folder) / ".." / "share" / SuiteFolderName()).lexically_normal();
    if (fs::is_directory(beside, ec)) return beside.string();
  }
  // The shared XDG data folders, as they stand: looked at, never made.
  std::vector<std::string> bases;
  std::string dirs = Env("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (end > start) bases.push_back(dirs.substr(start, end - start));
    start = end + 1;
  }
  for (const auto& b : bases) {
    if (fs::is_directory(b + "/" + SuiteFolderName(), ec)) return b + "/" + SuiteFolderName();
  }
  // No library anywhere: the user's own data folder, where a user library can still be kept.
  return GetUserDataFolder();
}

std::string GetConfigFolder() {
  if (auto v = Env("TALV_CONFIG_DIR"); !v.empty()) return v;
  if (auto v = Env("XDG_CONFIG_HOME"); !v.empty()) return v + "/QRN";
  if (auto h = HomeFolder(); !h.empty()) return h + "/.config/QRN";
  return "";
}

std::string GetRuntimeFolder() {
  std::string dir = Env("TALV_RUNTIME_DIR");
  if (dir.empty()) dir = Env("XDG_RUNTIME_DIR");
  if (dir.empty()) {
    // A folder of our own in /tmp; one that someone else made (or a link) is not used.
    dir = "/tmp/talv-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
      dir = HomeFolder() + "/.cache/talv-runtime";
    }
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    chmod(dir.c_str(), 0700);
  }
  return dir;
}

}  // namespace plat
