// Version of the suite, which names the settings key and the data folders so that two
// installed versions never share settings or libraries.
#pragma once
#include <string>

namespace plat {

struct FileVersion {
  int major = 0;
  int minor = 0;
  int third = 0;   // 0 alpha, 1 beta, 2 release, 3 and above the release letter ("A" = 3)
  int fourth = 0;  // build, or the alpha or beta number
};

// The version the programs were built with (the build's TALV_VERSION, e.g. 6.8.6.0).
FileVersion GetFileVersion();

// "608" for 6.8, "612" for 6.12, "1001" for 10.1; "Unknown" when major is not above 0.
std::string VersionDigits(const FileVersion& v);
// "6.08D" for 6.8.6.x, "6.08 beta 3" for 6.8.1.3, "10.01 alpha 7" for 10.1.0.7, "6.08" for
// 6.8.2.x; "Unknown" when major is not above 0.
std::string VersionText(const FileVersion& v);

inline std::string GetVersionDigits() { return VersionDigits(GetFileVersion()); }
inline std::string GetVersionText() { return VersionText(GetFileVersion()); }
// The copyright line shown in the about boxes (the build's TALV_LEGAL_COPYRIGHT).
std::string GetLegalCopyright();

}  // namespace plat
