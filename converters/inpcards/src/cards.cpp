#include "inpcards/cards.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace inpcards {

bool is_given(double x) { return !(std::fabs((x - kUnset) / kUnset) < 1e-6); }

const std::string& Card::field(std::size_t n) const {
  static const std::string none;
  return n >= 1 && n <= f.size() ? f[n - 1] : none;
}

std::string Card::rest() const {
  const auto comma = raw.find(',');
  return comma == std::string::npos ? std::string() : raw.substr(comma + 1);
}

namespace {

std::string_view trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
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

}  // namespace

std::string trim(std::string_view s) { return std::string(trimmed(s)); }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

Card split_card(std::string_view line, int line_no) {
  Card c;
  c.line = line_no;
  std::string_view l = line;
  if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
  c.raw = std::string(l);
  c.f.reserve(static_cast<std::size_t>(std::count(l.begin(), l.end(), ',')));
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t comma = l.find(',', start);
    const std::string_view piece = l.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (first) {
      c.key = upper(trimmed(piece));
      first = false;
    } else {
      c.f.emplace_back(trimmed(piece));
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return c;
}

bool read_number(std::string_view text, double& value, bool& present) {
  const std::string_view t = trimmed(text);
  present = !t.empty();
  if (!present) return false;
  // Only the characters of a decimal number; strtod would also take "inf", "nan" and hex.
  for (char ch : t)
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-' || ch == 'E' || ch == 'e'))
      return false;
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
  for (; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  char local[64];
  std::string spill;
  value = std::strtol(c_text(t, local, spill), nullptr, 10);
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
