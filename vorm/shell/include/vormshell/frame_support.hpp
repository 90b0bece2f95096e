// Pure pieces of the editor's program and main frame: the command line, the stored window
// placement and the texts of the status bar panes.
#pragma once
#include <array>
#include <cstdint>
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

namespace vormshell {

// The repeat of held view buttons on the frame's 20 ms timer (12345): a button held is seen at one
// tick; its command repeats 10 ticks later and then every 2 ticks until it is released.
class ViewButtonRepeat {
 public:
  // The six buttons that repeat, in the order they are looked at (the last one held wins).
  static constexpr int kCommands[6] = {32800, 32803, 32801, 32802, 1004, 1005};
  struct TickResult {
    int send = 0;           // the command to send now, 0 for none
    bool released = false;  // the held button was let go: reset the view's drag state, redraw
    bool recorded = false;  // a held button was seen: reset the view's drag state
  };
  // One tick; `pressed` tells whether a command's button is held down. The tick of a release
  // looks for another held button at once.
  template <class Pressed>
  TickResult Tick(Pressed pressed) {
    TickResult r;
    if (held_ != 0 && !pressed(held_)) {
      held_ = 0;
      r.released = true;
    }
    if (held_ != 0) {
      ++count_;
      if (count_ == 10) {
        r.send = held_;
      } else if (count_ == 12) {
        count_ = 10;
        r.send = held_;
      }
    } else {
      for (int c : kCommands)
        if (pressed(c)) {
          held_ = c;
          r.recorded = true;
        }
      count_ = 0;
    }
    return r;
  }
  int Held() const { return held_; }

 private:
  int held_ = 0;
  int count_ = 0;
};

// The registered command's parameters: the command in the low 16 bits of the word (senders add
// 65,536), the screen position as signed 16-bit x (low) and y (high) halves of the long.
struct RegisteredCommand {
  int command = 0;
  bool from_property = false;  // the high half of the word is not 0
  int x = 0, y = 0;
};
RegisteredCommand DecodeRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam);

}  // namespace vormshell
