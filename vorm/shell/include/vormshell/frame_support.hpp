// Pure pieces of the editor's program and main frame: the command line, the stored window
// placement and the texts of the status bar panes.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "uilib/window_placement.hpp"

namespace vormshell {

// vorm [job] [/BATCH | -BATCH | /batch | -batch]: the first argument that is no switch is the job;
// the switch may stand before or after it. Other spellings (/Batch) are not batch mode. A word
// after a slash is a switch; a path with a further "/" or a "." ("/jobs/A.VWB") is a job.
struct VormCommandLine {
  std::string job;
  bool batch = false;
};
VormCommandLine ParseCommandLine(const std::vector<std::string>& args);

// "WindowPos" of section "Settings" under the profile "VORM608": flags, show command, minimised
// x and y, maximised x and y, normal left, top, right, bottom.
inline constexpr const char* kWindowPosKey = "VORM608\\Settings";
using uilib::FormatWindowPos;
using uilib::ParseWindowPos;
using uilib::WindowPlacement;

// The text of status pane 107 to 111: empty without a job; "Elevation:" and "Rotation:" with
// whole degrees right-aligned in three characters, "X:", "Y:", "Z:" with the formatted
// co-ordinate.
std::string StatusPaneText(int pane, bool job, double elevation, double rotation,
                           const std::array<std::string, 3>& coordinates);

}  // namespace vormshell
