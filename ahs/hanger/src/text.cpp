#include "hanger/text.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace hanger {

std::string Trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string Shown(std::string_view s, std::size_t max) {
  std::string out;
  for (std::size_t k = 0; k < s.size() && k < max; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if (b >= 0x20 && b < 0x7f) {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  if (s.size() > max) out += "...";
  return out;
}

std::string_view Field(std::string_view line, std::size_t col, std::size_t width) {
  if (col >= line.size()) return {};
  return line.substr(col, width);
}

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the number at the start of s (0 when none); `integer` stops before a fraction.
std::size_t number_length(std::string_view s, bool integer) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (integer) return digits ? i : 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t e = 0;
    while (j < s.size() && digit(s[j])) ++j, ++e;
    if (e) i = j;
  }
  return i;
}

std::string_view skip_blanks(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
  return s.substr(a);
}

}  // namespace

double LeadingNumber(std::string_view s) {
  s = skip_blanks(s);
  const std::size_t n = number_length(s, false);
  if (!n) return 0.0;
  std::string_view t = s.substr(0, n);
  const bool neg = t.front() == '-';
  if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
  double v = 0.0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc()) return 0.0;
  return neg ? -v : v;
}

int LeadingInteger(std::string_view s) {
  s = skip_blanks(s);
  const std::size_t n = number_length(s, true);
  if (!n) return 0;
  std::string_view t = s.substr(0, n);
  if (t.front() == '+') t.remove_prefix(1);
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() ? v : 0;
}

std::string Left(std::string_view s, std::size_t width) {
  std::string r(s);
  if (r.size() < width) r.append(width - r.size(), ' ');
  return r;
}

std::string Right(std::string_view s, std::size_t width) {
  std::string r;
  if (s.size() < width) r.assign(width - s.size(), ' ');
  r.append(s);
  return r;
}

std::string Fixed(double v, int decimals, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

std::string General(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace hanger
