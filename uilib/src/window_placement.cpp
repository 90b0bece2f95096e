#include "uilib/window_placement.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace uilib {

std::string FormatWindowPos(const WindowPlacement& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.show, p.values[0], p.values[1],
                p.values[2], p.values[3], p.values[4], p.values[5], p.values[6], p.values[7]);
  return buf;
}

std::optional<WindowPlacement> ParseWindowPos(const std::string& text, int desktop_bottom) {
  std::vector<long> numbers;
  const char* s = text.c_str();
  while (*s) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < -2147483647L - 1 || v > 4294967295L) return std::nullopt;
    numbers.push_back(v);
    s = end;
    if (*s == ',') {
      ++s;
      if (!*s) return std::nullopt;
    } else if (*s) {
      return std::nullopt;
    }
  }
  if (numbers.size() != 10) return std::nullopt;
  WindowPlacement p;
  if (numbers[0] < 0 || numbers[1] < 0) return std::nullopt;
  p.flags = static_cast<unsigned>(numbers[0]);
  p.show = static_cast<unsigned>(numbers[1]);
  for (std::size_t i = 0; i < 8; ++i) {
    if (numbers[i + 2] > 2147483647L) return std::nullopt;
    p.values[i] = static_cast<int>(numbers[i + 2]);
  }
  if (p.Top() < 0 || p.Top() > desktop_bottom - 100) return std::nullopt;
  return p;
}

}  // namespace uilib
