// The stored window placement of the programs' main frames: ten numbers separated by commas,
// flags, show command, minimised x and y, maximised x and y, normal left, top, right, bottom.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace uilib {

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

}  // namespace uilib
