#include "plat/version.hpp"

#include <cstdio>

#ifndef TALV_VERSION_MAJOR
#error "TALV_VERSION_MAJOR .. TALV_VERSION_FOURTH come from the build"
#endif

namespace plat {

FileVersion GetFileVersion() {
  return {TALV_VERSION_MAJOR, TALV_VERSION_MINOR, TALV_VERSION_THIRD, TALV_VERSION_FOURTH};
}

std::string VersionDigits(const FileVersion& v) {
  if (v.major <= 0) return "Unknown";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%02d", v.major, v.minor);
  return buf;
}

std::string VersionText(const FileVersion& v) {
  if (v.major <= 0) return "Unknown";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d.%02d", v.major, v.minor);
  std::string s = buf;
  if (v.third == 0) {
    s += " alpha " + std::to_string(v.fourth);
  } else if (v.third == 1) {
    s += " beta " + std::to_string(v.fourth);
  } else if (v.third >= 3 && v.third + 62 <= 126) {
    s += static_cast<char>(v.third + 62);
  } else if (v.third >= 3) {
    s += std::to_string(v.third);  // beyond the printable letters
  }
  return s;
}

std::string GetLegalCopyright() { return TALV_LEGAL_COPYRIGHT; }

}  // namespace plat
