// Small text helpers of the keyword handlers.
#pragma once
#include <algorithm>
#include <cctype>
#include <string>

namespace vormimport {

// At most n characters of the text.
inline std::string Cut(const std::string& s, std::size_t n) { return s.substr(0, std::min(s.size(), n)); }

// The text without any white space.
inline std::string WithoutSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace vormimport
