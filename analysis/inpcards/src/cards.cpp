#include "inpcards/cards.hpp"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace inpcards {

std::string Card::rest() const {
  const auto comma = raw.find(',');
  return comma == std::string_view::npos ? std::string() : std::string(raw.substr(comma + 1));
}

namespace {

// The blanks of the C locale (the program sets no other).
constexpr bool blank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
constexpr char upper_char(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }
constexpr bool digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string_view trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// A field as a NUL-terminated text for the C library's conversions: in `local` when it fits,
// else in `spill`.
const char* c_text(std::string_view t, char (&local)[64], std::string& spill) {
  if (t.size() < sizeof local) {
    std::memcpy(local, t.data(), t.size());
    local[t.size()] = '\0';
    return local;
  }
  spill.assign(t);
  return spill.c_str();
}

// A plain decimal ("-12.375", "500.0", ".5") of at most 15 significant digits and at most 22
// decimals: its digits as an integer and the power of ten are both exact doubles, so their
// quotient, rounded once, is the correctly rounded value that strtod gives. Other texts
// (exponents, more digits) are left to strtod.
bool plain_decimal(std::string_view t, double& value) {
  std::size_t i = 0;
  const bool negative = t[0] == '-';
  if (t[0] == '+' || t[0] == '-') i = 1;
  std::uint64_t w = 0;
  int significant = 0, decimals = -1;
  bool any = false;
  for (; i < t.size(); ++i) {
    const char ch = t[i];
    if (digit(ch)) {
      any = true;
      if (w != 0 || ch != '0') ++significant;
      if (significant > 15) return false;
      w = w * 10 + static_cast<std::uint64_t>(ch - '0');
      if (decimals >= 0) ++decimals;
    } else if (ch == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (!any || decimals > 22) return false;
  static constexpr double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double v = static_cast<double>(w) / kTen[decimals < 0 ? 0 : decimals];
  value = negative ? -v : v;
  return true;
}

}  // namespace

std::string trim(std::string_view s) { return std::string(trimmed(s)); }

std::string quoted(std::string_view s) {
  constexpr std::size_t kShown = 60;
  if (s.size() <= kShown) return "\"" + std::string(s) + "\"";
  return "\"" + std::string(s.substr(0, kShown)) + "...\" (" + std::to_string(s.size()) + " CHARACTERS)";
}

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = upper_char(c);
  return u;
}

void split_card(std::string_view line, int line_no, Card& c) {
  c.line = line_no;
  std::string_view l = line;
  if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  c.raw = l;
  c.f.clear();
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t comma = l.find(',', start);
    const std::string_view piece = l.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (first) {
      const std::string_view k = trimmed(piece);
      c.key.assign(k.data(), k.size());
      for (char& ch : c.key) ch = upper_char(ch);
      first = false;
    } else {
      c.f.push_back(trimmed(piece));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

Card split_card(std::string_view line, int line_no) {
  Card c;
  split_card(line, line_no, c);
  return c;
}

bool read_number(std::string_view text, double& value, bool& present) {
  const std::string_view t = trimmed(text);
  present = !t.empty();
  if (!present) return false;
  if (plain_decimal(t, value)) return true;
  // Only the characters of a decimal number; strtod would also take "inf", "nan" and hex.
  for (char ch : t)
    if (!(digit(ch) || ch == '.' || ch == '+' || ch == '-' || ch == 'E' || ch == 'e')) return false;
  char local[64];
  std::string spill;
  const char* ct = c_text(t, local, spill);
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(ct, &end);
  if (end != ct + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool read_integer(std::string_view text, long& value, bool& present) {
  const std::string_view t = trimmed(text);
  present = !t.empty();
  if (!present) return false;
  std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
  if (i == t.size() || t.size() - i > 9) return false;
  long v = 0;
  for (; i < t.size(); ++i) {
    if (!digit(t[i])) return false;
    v = v * 10 + (t[i] - '0');   // at most nine digits: no overflow
  }
  value = t[0] == '-' ? -v : v;
  return true;
}

int Findings::errors() const {
  int n = 0;
  for (const auto& f : list_) n += f.severity == Severity::Error;
  return n;
}

int Findings::warnings() const {
  int n = 0;
  for (const auto& f : list_) n += f.severity == Severity::Warning;
  return n;
}

}  // namespace inpcards
