#include "inpcards/calc_name.hpp"

#include <fstream>

#include "inpcards/cards.hpp"

namespace inpcards {

namespace {
// A first card longer than this is no card of an input (a file that is not text).
constexpr std::size_t kMaxFirstLine = 4096;
}  // namespace

std::optional<std::string> input_calculation_name(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  for (int n = 1; n <= 100; ++n) {
    line.clear();
    char ch = 0;
    while (in.get(ch) && ch != '\n')
      if (line.size() < kMaxFirstLine) line.push_back(ch);
    if (!in && line.empty()) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const Card c = split_card(line, n);
    if (c.key.empty()) continue;
    if (c.key != "1") return std::nullopt;
    std::string name = c.rest();
    const auto first = name.find_first_not_of(" \t");
    const auto last = name.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  }
  return std::nullopt;
}

std::string stored_calculation_name(std::string_view name) {
  std::string s(name.substr(0, 16));
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

bool same_calculation_name(std::string_view a, std::string_view b) {
  return stored_calculation_name(a) == stored_calculation_name(b);
}

}  // namespace inpcards
