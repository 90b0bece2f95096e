// Pure pieces of the editor's program and main frame: the command line, the stored window
// placement and the texts of the status bar panes.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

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
struct WindowPlacement {
  unsigned flags = 0, show = 1;
  std::array<int, 8> values{};  // minimised x, y, maximised x, y, left, top, right, bottom
  int Left() const { return values[4]; }
  int Top() const { return values[5]; }
  int Right() const { return values[6]; }
  int Bottom() const { return values[7]; }
};
std::string FormatWindowPos(const WindowPlacement& p);
// Nothing (the default place) unless the text holds exactly ten numbers and the stored top lies
// within 0 .. desktop_bottom - 100.
std::optional<WindowPlacement> ParseWindowPos(const std::string& text, int desktop_bottom);

// The text of status pane 107 to 111: empty without a job; "Elevation:" and "Rotation:" with
// whole degrees right-aligned in three characters, "X:", "Y:", "Z:" with the formatted
// co-ordinate.
std::string StatusPaneText(int pane, bool job, double elevation, double rotation,
                           const std::array<std::string, 3>& coordinates);

}  // namespace vormshell
