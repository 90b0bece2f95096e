// The browser's command line: an optional product switch (/TALV or /DRIX), an optional /HIDDEN
// (print the last listing and close), then up to ten listing files.
#pragma once
#include <string>
#include <vector>

namespace browser {

class CBrowser2CLI {
 public:
  static constexpr int kMaxFiles = 10;

  // All parameters after the program name, in order. A parameter that begins with "/" or "-"
  // is a switch only when the rest is one of the switch names TALV, DRIX, HIDDEN (upper case);
  // any other parameter is a file (absolute paths begin with "/").
  void Parse(const std::vector<std::string>& params);
  void ParseParam(const std::string& param);

  bool m_bDRIX = false;
  bool m_bTALV = false;
  bool m_bHidden = false;
  bool m_bStarted = false;
  int m_nFiles = 0;
  std::string m_strFiles[kMaxFiles];

  // The registry sections and Open filter follow TALV when set, else DRIX.
  bool TalvMode() const { return m_bTALV; }
};

// The Open dialog's filter for the mode flags.
std::string OpenFilter(bool talv, bool drix);

}  // namespace browser
