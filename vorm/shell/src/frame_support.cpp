#include "vormshell/frame_support.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>

namespace vormshell {

VormCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  VormCommandLine line;
  for (const std::string& arg : args) {
    // Absolute paths begin with "/" too: a slash starts a switch only for a single word
    // (no further "/", no ".").
    const bool slash_switch = !arg.empty() && arg[0] == '/' && arg.find_first_of("/.", 1) == std::string::npos;
    const bool is_switch = slash_switch || (!arg.empty() && arg[0] == '-');
    if (is_switch) {
      const std::string name = arg.substr(1);
      if (name == "BATCH" || name == "batch") line.batch = true;
    } else if (line.job.empty() && !arg.empty()) {
      line.job = arg;
    }
  }
  return line;
}

std::string StatusPaneText(int pane, bool job, double elevation, double rotation,
                           const std::array<std::string, 3>& coordinates) {
  if (!job) return {};
  char buf[64];
  switch (pane) {
    case 107:
      std::snprintf(buf, sizeof buf, "Elevation:%3d", static_cast<int>(std::lround(elevation)));
      return buf;
    case 108:
      std::snprintf(buf, sizeof buf, "Rotation:%3d", static_cast<int>(std::lround(rotation)));
      return buf;
    case 109: return "X:" + coordinates[0];
    case 110: return "Y:" + coordinates[1];
    case 111: return "Z:" + coordinates[2];
    default: return {};
  }
}

}  // namespace vormshell

namespace vormshell {

RegisteredCommand DecodeRegisteredCommand(std::uint32_t wparam, std::uint32_t lparam) {
  RegisteredCommand c;
  c.command = static_cast<int>(wparam & 0xFFFFu);
  c.from_property = (wparam >> 16) != 0;
  c.x = static_cast<std::int16_t>(lparam & 0xFFFFu);
  c.y = static_cast<std::int16_t>(lparam >> 16);
  return c;
}

}  // namespace vormshell
