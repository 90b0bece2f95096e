// Formatted output: see rt/format.hpp for the edits and their output.
#include "rt/format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <locale>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "rt/units.hpp"

namespace rt {

struct Format::Node {
  enum Kind { Group, I, F, E, G, A, Text, Right, Tab, Left, Slash };
  Kind kind = Text;
  int repeat = 1;
  int w = -1, d = 0, m = -1, e = 0;  // w: width (-1: none, for A); m: minimum digits; e: exponent digits
  std::string text;
  std::vector<Node> children;
};

namespace {

using Node = Format::Node;

void stars_to(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// Appends the n characters at s right-justified in w columns, or w asterisks when they do not fit.
void right_to(std::string& out, const char* s, std::size_t n, int w) {
  if (n > static_cast<std::size_t>(w)) return stars_to(out, w);
  out.append(static_cast<std::size_t>(w) - n, ' ');
  out.append(s, n);
}

// The C library's conversions round the exact binary value to nearest, an exact half to the
// even digit: the rounding of a Fortran run time's default mode.

using detail::kExact10;
using detail::kInt10;
using detail::kPairs;
using detail::utoa_end;

// y, a double times or divided by one or two exact powers of ten, rounded to the nearest integer,
// an exact half to even, as the C library rounds the exact value; false when that cannot be
// decided from the double (near a half, or from 10^15 on). Each of at most two roundings puts y
// at most half a unit in its last place off, so y lies within 2^-52 y of the exact value; when
// it is farther than 4e-16 y from a half, both lie in the same rounding interval.
bool decided_round(double y, std::uint64_t& n) {
  if (!(y < 1e15)) return false;
  // y >= 0 below 10^15: the conversion truncates to its integer part (floor, without the call
  // the build makes of std::floor); the fraction is exact.
  const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(y));
  const double frac = y - static_cast<double>(whole);
  if (std::fabs(frac - 0.5) <= 4.0e-16 * y) return false;
  n = whole + (frac > 0.5 ? 1 : 0);
  return true;
}

// utoa_end for the E edit's long digit strings: eight digits at a time while more remain, their
// four pairs each from one half of four digits, so that they do not wait on one another as the
// pairs of one chain of divisions do.
char* long_digits_end(std::uint64_t v, char* end) {
  while (v >= 100000000) {
    const std::uint64_t low = v % 100000000;
    v /= 100000000;
    const std::uint64_t a = low / 10000, b = low % 10000;
    end -= 8;
    std::memcpy(end, kPairs + 2 * (a / 100), 2);
    std::memcpy(end + 2, kPairs + 2 * (a % 100), 2);
    std::memcpy(end + 4, kPairs + 2 * (b / 100), 2);
    std::memcpy(end + 6, kPairs + 2 * (b % 100), 2);
  }
  return utoa_end(v, end);
}

// Room e_digits needs at `out` for `sig` digits (the C library writes 6 decimals for a precision
// below zero, and its exponent after them).
std::size_t e_digits_room(int sig) { return static_cast<std::size_t>(std::max(sig, 7)) + 40; }

// 10^k for k from -kPow10Zero on, at index k + kPow10Zero, by repeated multiplication and
// division: near enough to tell the decimal exponent of all but the values next to a power.
constexpr int kPow10Zero = 300;
constexpr auto kPow10 = [] {
  std::array<double, 2 * kPow10Zero + 1> t{};
  t[kPow10Zero] = 1.0;
  for (int k = 1; k <= kPow10Zero; ++k) {
    t[kPow10Zero + k] = t[kPow10Zero + k - 1] * 10.0;
    t[kPow10Zero - k] = t[kPow10Zero - k + 1] / 10.0;
  }
  return t;
}();

// e_digits from ax scaled to `sig` integer digits, when the scaled double decides the rounding.
bool e_digits_scaled(double ax, int sig, char* out, int& exp) {
  if (!(ax >= 1e-280 && ax <= 1e280) || sig < 1 || sig > 15) return false;
  // floor(log10(ax)) to within one either way, from the binary exponent (ax is normal here) and
  // log10(2) as 78913 / 2^18, raised by one when ax reaches the next power of ten (near 10^22 and
  // beyond the table's powers are not exact, so ax next to one may still be off); the scaling
  // below corrects what is left. The digits depend only on the scale that fits.
  const int e2 = static_cast<int>(std::bit_cast<std::uint64_t>(ax) >> 52) - 1023;
  int e10 = (e2 * 78913) >> 18;
  e10 += ax >= kPow10[static_cast<std::size_t>(e10 + 1 + kPow10Zero)] ? 1 : 0;
  for (int tries = 0; tries < 3; ++tries) {
    const int k = sig - 1 - e10;
    if (k > 44 || k < -44) return false;
    // Beyond the exact powers, by 10^22 first (small residuals and deflexions in the listings).
    const double y = k > 22     ? ax * kExact10[22] * kExact10[k - 22]
                     : k >= 0   ? ax * kExact10[k]
                     : k >= -22 ? ax / kExact10[-k]
                                : ax / kExact10[22] / kExact10[-k - 22];
    if (y < kExact10[sig - 1]) {
      --e10;
      continue;
    }
    if (y >= kExact10[sig]) {
      ++e10;
      continue;
    }
    std::uint64_t n = 0;
    if (!decided_round(y, n)) return false;
    if (n == kInt10[sig]) {  // rounded up to the next power of ten
      n /= 10;
      ++e10;
    }
    long_digits_end(n, out + sig);  // n has sig digits
    exp = e10 + 1;
    return true;
  }
  return false;
}

// ax >= 0 as %.*e with `sig` significant digits: the digits written at `out` (e_digits_room(sig)
// characters) and their count returned, and exp with ax = 0.D x 10^exp.
std::size_t e_digits(double ax, int sig, char* out, int& exp) {
  if (e_digits_scaled(ax, sig, out, exp)) return static_cast<std::size_t>(sig);
  if (ax == 0 && sig >= 1) {  // "%.*e" of zero: sig zeros (listings print many zero loads)
    std::memset(out, '0', static_cast<std::size_t>(sig));
    exp = 0;
    return static_cast<std::size_t>(sig);
  }
  const int n = std::snprintf(out, e_digits_room(sig), "%.*e", sig - 1, ax);
  const char* epos = static_cast<const char*>(std::memchr(out, 'e', static_cast<std::size_t>(n)));
  exp = ax == 0 ? 0 : std::atoi(epos + 1) + 1;
  if (epos <= out + 2) return 1;  // one digit, no point
  const std::size_t rest = static_cast<std::size_t>(epos - (out + 2));
  std::memmove(out + 1, out + 2, rest);  // the point dropped
  return 1 + rest;
}

// e_digits into `small` when it has the room, else into `big`.
std::size_t e_digits(double ax, int sig, char (&small)[64], std::string& big, const char*& digits, int& exp) {
  char* at = small;
  if (e_digits_room(sig) > sizeof small) {
    big.assign(e_digits_room(sig), '\0');
    at = big.data();
  }
  digits = at;
  return e_digits(ax, sig, at, exp);
}

// Infinity and NaN as the run time writes them; false for finite values.
bool special_to(std::string& out, double v, int w) {
  if (std::isnan(v)) {
    if (w >= 3) right_to(out, "NaN", 3, w);
    else stars_to(out, w);
    return true;
  }
  if (std::isinf(v)) {
    const bool neg = std::signbit(v);
    const int room = w - (neg ? 1 : 0);
    if (room >= 8) right_to(out, neg ? "-Infinity" : "Infinity", neg ? 9 : 8, w);
    else if (room >= 3) right_to(out, neg ? "-Inf" : "Inf", neg ? 4 : 3, w);
    else stars_to(out, w);
    return true;
  }
  return false;
}

// 10^k as std::pow gives it, for the test of too many integer digits.
double pow10_bound(int k) {
  static const std::vector<double> table = [] {
    std::vector<double> t(300);
    for (int i = 0; i < 300; ++i) t[static_cast<std::size_t>(i)] = std::pow(10.0, i);
    return t;
  }();
  return table[static_cast<std::size_t>(k)];
}

// a x b - y exactly, for y the double nearest a x b (a fused multiply-add rounds only once).
[[gnu::noinline]] double product_error(double a, double b, double y) { return std::fma(a, b, -y); }

// ax x 10^d rounded to the nearest integer as the C library rounds the exact binary value, an
// exact half to even; false from 10^15 on (and for more than 15 decimals), where the caller
// converts by the library. The double product y is within half a unit in its last place of the
// exact one, and below 10^15 that unit is at most 1/8: a fraction of y other than one half is
// then at least a unit away from a half, so the exact product rounds as y does. When the
// fraction is exactly one half, the product's rounding error (exact through a fused
// multiply-add) says on which side of the half the exact product lies. With no decimals y is
// ax itself and the test is exact at once.
[[gnu::always_inline]] inline bool scaled_round(double ax, int d, std::uint64_t& n) {
  if (d > 15) return false;
  const double y = ax * kExact10[d];  // exact for d = 0
  if (!(y < 1e15)) return false;
  const auto whole = static_cast<std::int64_t>(y);  // 0 <= y < 10^15: its integer part
  const double frac = y - static_cast<double>(whole);  // exact
  n = static_cast<std::uint64_t>(whole);
  if (frac > 0.5) {
    ++n;
  } else if (frac == 0.5) {
    const double err = d == 0 ? 0.0 : product_error(ax, kExact10[d], y);
    if (err > 0 || (err == 0 && (n & 1) != 0)) ++n;
  }
  return true;
}

// The digits of a fixed-point field that scaled_round has decided, right-justified in w <= 40
// columns at the end of buf: d decimals of n, the point, the integer digits (none when below
// one), the sign, the blanks before them; returns the field's first column, or null when they do
// not fit.
[[gnu::always_inline]] inline const char* fixed_field(char (&buf)[48], std::uint64_t n, bool neg, int w, int d) {
  __builtin_memset(buf, ' ', sizeof buf);  // the blanks before the digits
  char* const end = buf + sizeof buf;
  char* p = end;
  std::uint64_t ip = n;
  for (int k = 0; k < d; ++k) {
    *--p = static_cast<char>('0' + ip % 10);
    ip /= 10;
  }
  *--p = '.';
  if (ip != 0) p = utoa_end(ip, p);
  // The leading zero is optional while a digit remains ("." alone is no number).
  const std::size_t len = static_cast<std::size_t>(end - p) + (neg ? 1 : 0);
  if (ip == 0 && (len + 1 <= static_cast<std::size_t>(w) || d == 0)) *--p = '0';
  if (neg) *--p = '-';
  char* const first = end - w;
  return p < first ? nullptr : first;
}

// The field of fixed_field at the end of out; false when it does not fit.
[[gnu::always_inline]] inline bool fixed_to(std::string& out, std::uint64_t n, bool neg, int w, int d) {
  char buf[48];
  const char* const first = fixed_field(buf, n, neg, w, d);
  if (first == nullptr) return false;
  out.append(first, static_cast<std::size_t>(w));
  return true;
}

}  // namespace

void append_i(std::string& out, std::int64_t v, int w, int m) {
  const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  char buf[24];
  char* const end = buf + sizeof buf;
  const char* first = (m == 0 && v == 0) ? end : utoa_end(mag, end);
  const std::size_t nd = static_cast<std::size_t>(end - first);
  const std::size_t zeros = m > 0 && static_cast<std::size_t>(m) > nd ? static_cast<std::size_t>(m) - nd : 0;
  const std::size_t len = nd + zeros + (v < 0 ? 1 : 0);
  if (len > static_cast<std::size_t>(w)) return stars_to(out, w);
  out.append(static_cast<std::size_t>(w) - len, ' ');
  if (v < 0) out.push_back('-');
  out.append(zeros, '0');
  out.append(first, nd);
}

namespace {

// The F edit of the values the fast path of append_f leaves: Infinity and NaN, fields of too many
// integer digits, and those that the C library converts.
[[gnu::noinline]] void append_f_rest(std::string& out, double v, int w, int d) {
  const double ax = std::fabs(v);
  if (!(ax <= 1.7976931348623157e308) && special_to(out, v, w)) return;  // Infinity, NaN
  const bool neg = v < 0;  // negative zero prints as zero; a negative value rounding to zero keeps "-"
  // Too many integer digits: 10^w as std::pow gives it, exact up to 10^22.
  if (ax >= 1e300 || (w < 300 && ax >= (w <= 22 ? kExact10[w < 0 ? 0 : w] : pow10_bound(w)))) return stars_to(out, w);
  std::uint64_t n = 0;
  if (w <= 40 && d >= 0 && scaled_round(ax, d, n)) {
    if (!fixed_to(out, n, neg, w, d)) stars_to(out, w);
    return;
  }
  std::string buf(static_cast<std::size_t>(d) + 340, '\0');
  int len = std::snprintf(buf.data(), buf.size(), "%.*f", d, ax);
  buf.resize(static_cast<std::size_t>(len));
  std::size_t point = buf.find('.');
  std::string ip = buf.substr(0, point);
  std::string fp = point == std::string::npos ? std::string() : buf.substr(point + 1);
  if (ip == "0") ip.clear();
  std::string s = std::string(neg ? "-" : "") + (ip.empty() ? "0" : ip) + "." + fp;
  if (static_cast<int>(s.size()) > w && ip.empty() && d > 0) s.erase(neg ? 1 : 0, 1);
  right_to(out, s.data(), s.size(), w);
}

}  // namespace

void append_f(std::string& out, double v, int w, int d) {
  // The common case first, in a small frame: a finite value that fits its field and whose
  // rounding scaled_round decides (a NaN fails the first test).
  const double ax = std::fabs(v);
  std::uint64_t n = 0;
  if (w >= 1 && w <= 40 && d >= 0 && ax < kExact10[w <= 22 ? w : 22] && scaled_round(ax, d, n) &&
      fixed_to(out, n, v < 0, w, d))
    return;
  append_f_rest(out, v, w, d);
}

void append_e(std::string& out, double v, int w, int d, int e) {
  if (special_to(out, v, w)) return;
  const bool neg = v < 0;
  char small[64];
  std::string big;
  const char* digits = nullptr;
  int exp = 0;
  const std::size_t nd = e_digits(std::fabs(v), d, small, big, digits, exp);
  const int mag = std::abs(exp);
  char num[24];
  char* const nend = num + sizeof num;
  const char* nfirst = utoa_end(static_cast<std::uint64_t>(mag), nend);
  const std::size_t nn = static_cast<std::size_t>(nend - nfirst);
  // The exponent: E, its sign and e digits (at least two without e); from 100 on without e the
  // sign and three digits; asterisks when it does not fit.
  std::size_t exlen = 0;
  if (e > 0) {
    if (nn > static_cast<std::size_t>(e)) return stars_to(out, w);
    exlen = 2 + static_cast<std::size_t>(e);
  } else if (mag <= 999) {
    exlen = 4;
  } else {
    return stars_to(out, w);
  }
  // [-] 0 . digits exponent; the zero is optional
  std::size_t len = (neg ? 1 : 0) + 2 + nd + exlen;
  const bool zero = len <= static_cast<std::size_t>(w);
  if (!zero) --len;
  if (len > static_cast<std::size_t>(w)) return stars_to(out, w);
  // The field is made in `local` and appended in one, or made in place when it is wider. In
  // `local` the blanks and up to 16 digits go in stores of constant size (the field's end, past
  // which they may reach, is overwritten or left out).
  char local[64];
  const std::size_t uw = static_cast<std::size_t>(w);
  const bool in_local = uw + 16 <= sizeof local;
  if (!in_local) out.resize(out.size() + uw);
  char* const field = in_local ? local : out.data() + out.size() - uw;
  char* p = field;
  if (in_local) std::memset(local, ' ', sizeof local);
  else std::memset(p, ' ', uw - len);
  p += uw - len;
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  *p++ = '.';
  if (in_local && nd <= 16) std::memcpy(p, digits, 16);  // digits has room for 16 (e_digits_room)
  else std::memcpy(p, digits, nd);
  p += nd;
  if (e == 0) {
    if (mag <= 99) {
      *p++ = 'E';
      *p++ = exp < 0 ? '-' : '+';
    } else {
      *p++ = exp < 0 ? '-' : '+';
      *p++ = static_cast<char>('0' + mag / 100);
    }
    std::memcpy(p, kPairs + 2 * (mag % 100), 2);
  } else {
    *p++ = 'E';
    *p++ = exp < 0 ? '-' : '+';
    for (std::size_t k = nn; k < static_cast<std::size_t>(e); ++k) *p++ = '0';
    std::memcpy(p, nfirst, nn);
  }
  if (in_local) out.append(local, uw);
}

void append_g(std::string& out, double v, int w, int d, int e) {
  if (special_to(out, v, w)) return;
  const int n = e > 0 ? e + 2 : 4;  // the blanks that stand for the exponent in the F form
  const double ax = std::fabs(v);
  int fw = 0, fd = 0;
  if (ax == 0) {
    if (w <= n) return stars_to(out, w);
    fw = w - n;
    fd = d - 1;
  } else {
    // The exponent after rounding to d significant digits decides the form.
    char small[64];
    std::string big;
    const char* digits = nullptr;
    int exp = 0;
    e_digits(ax, d, small, big, digits, exp);
    if (exp < 0 || exp > d || w <= n) return append_e(out, v, w, d, e);
    fw = w - n;
    fd = d - exp;
  }
  const std::size_t at = out.size();
  append_f(out, v, fw, fd);
  if (out[at] == '*') {
    out.resize(at);
    return stars_to(out, w);
  }
  out.append(static_cast<std::size_t>(n), ' ');
}

void append_a(std::string& out, std::string_view s, int w) {
  if (w < 0) {
    out += s;
    return;
  }
  const std::size_t uw = static_cast<std::size_t>(w);
  if (s.size() >= uw) {
    out.append(s.data(), uw);
    return;
  }
  out.append(uw - s.size(), ' ');
  out += s;
}

std::string edit_i(std::int64_t v, int w, int m) {
  std::string s;
  append_i(s, v, w, m);
  return s;
}
std::string edit_f(double v, int w, int d) {
  std::string s;
  append_f(s, v, w, d);
  return s;
}
std::string edit_e(double v, int w, int d, int e) {
  std::string s;
  append_e(s, v, w, d, e);
  return s;
}
std::string edit_g(double v, int w, int d, int e) {
  std::string s;
  append_g(s, v, w, d, e);
  return s;
}
std::string edit_a(std::string_view s, int w) {
  std::string r;
  append_a(r, s, w);
  return r;
}

namespace {

// The field of fixed_field written in place, [at, at + w); false when it does not fit.
[[gnu::always_inline]] inline bool fixed_at(char* at, std::uint64_t n, bool neg, int w, int d) {
  char buf[48];
  const char* const first = fixed_field(buf, n, neg, w, d);
  if (first == nullptr) return false;
  std::memcpy(at, first, static_cast<std::size_t>(w));
  return true;
}

// put_f's values that fixed_at does not write: through append_f.
[[gnu::noinline]] char* put_f_rest(char* at, double v, int w, int d) {
  std::string s;
  append_f(s, v, w, d);
  std::memcpy(at, s.data(), s.size());
  return at + s.size();
}

[[gnu::noinline]] char* put_i_rest(char* at, std::int64_t v, int w) {
  std::string s;
  append_i(s, v, w);
  std::memcpy(at, s.data(), s.size());
  return at + s.size();
}

}  // namespace

char* detail::put_f_any(char* at, double v, int w, int d) {
  // put_f has tried the whole-number fields already.
  const double ax = std::fabs(v);
  std::uint64_t n = 0;
  if (w >= 1 && w <= 40 && d >= 0 && ax < kExact10[w <= 22 ? w : 22] && scaled_round(ax, d, n) &&
      fixed_at(at, n, v < 0, w, d))
    return at + w;
  return put_f_rest(at, v, w, d);
}

char* detail::put_i_any(char* at, std::int64_t v, int w) {
  if (w >= 1 && w <= 20) {
    const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[24];
    char* const end = buf + sizeof buf;
    char* first = utoa_end(mag, end);
    if (v < 0) *--first = '-';
    const auto len = static_cast<std::size_t>(end - first);
    if (len <= static_cast<std::size_t>(w)) {
      std::memset(at, ' ', static_cast<std::size_t>(w) - len);
      std::memcpy(at + (static_cast<std::size_t>(w) - len), first, len);
      return at + w;
    }
  }
  return put_i_rest(at, v, w);
}

// ---- parsing ----

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : t_(t) {}

  std::vector<Node> parse_all() {
    skip();
    if (!eat('(')) fail("a format list starts with '('");
    std::vector<Node> nodes = list();
    skip();
    if (i_ != t_.size()) fail("text after the closing ')'");
    return nodes;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw FormatSpecError("format " + std::string(t_) + ": " + why + " at column " + std::to_string(i_ + 1));
  }
  void skip() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t')) ++i_;
  }
  char peek() {
    skip();
    return i_ < t_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(t_[i_]))) : '\0';
  }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  int number() {  // -1 when no digits
    skip();
    if (i_ >= t_.size() || !std::isdigit(static_cast<unsigned char>(t_[i_]))) return -1;
    long v = 0;
    while (i_ < t_.size()) {
      if (std::isdigit(static_cast<unsigned char>(t_[i_]))) {
        v = v * 10 + (t_[i_] - '0');
        if (v > 100000) fail("number too large");
        ++i_;
      } else if (t_[i_] == ' ') {
        ++i_;
      } else {
        break;
      }
    }
    return static_cast<int>(v);
  }
  int need_number(const char* what, int min) {
    int n = number();
    if (n < 0) fail(std::string("missing ") + what);
    if (n < min) fail(std::string(what) + " must be at least " + std::to_string(min));
    return n;
  }

  // Edits up to the matching ')', which is consumed. A comma is needed between two edits unless
  // one of them is "/" or a text, or the first is a group.
  std::vector<Node> list() {
    std::vector<Node> nodes;
    bool prev_loose = true, comma = false;
    for (;;) {
      char c = peek();
      if (c == '\0') fail("missing ')'");
      if (c == ')') {
        if (comma) fail("')' after ','");
        ++i_;
        return nodes;
      }
      if (c == ',') {
        if (nodes.empty() || comma) fail("misplaced ','");
        ++i_;
        comma = true;
        continue;
      }
      std::size_t at = i_;
      Node n = edit();
      bool loose = n.kind == Node::Slash || n.kind == Node::Text;
      if (!nodes.empty() && !comma && !prev_loose && !loose) {
        i_ = at;
        fail("missing ','");
      }
      prev_loose = loose || n.kind == Node::Group;
      comma = false;
      nodes.push_back(std::move(n));
    }
  }

  Node edit() {
    Node n;
    int count = number();
    char c = peek();
    if (c == '\'' || c == '"') {
      if (count >= 0) fail("a repeat count before a text");
      n.kind = Node::Text;
      char q = t_[i_++];
      for (;;) {
        if (i_ >= t_.size()) fail("unterminated text");
        if (t_[i_] == q) {
          if (i_ + 1 < t_.size() && t_[i_ + 1] == q) {
            n.text.push_back(q);
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        n.text.push_back(t_[i_++]);
      }
      return n;
    }
    if (count == 0) fail("a count of 0");
    if (c == '(') {
      ++i_;
      n.kind = Node::Group;
      n.repeat = count < 0 ? 1 : count;
      n.children = list();
      return n;
    }
    ++i_;
    switch (c) {
      case '/':
        n.kind = Node::Slash;
        n.repeat = count < 0 ? 1 : count;
        return n;
      case 'X':
        n.kind = Node::Right;
        n.w = count < 0 ? 1 : count;
        return n;
      case 'T': {
        if (count >= 0) fail("a count before T");
        if (eat('L'))
          n.kind = Node::Left;
        else if (eat('R'))
          n.kind = Node::Right;
        else
          n.kind = Node::Tab;
        n.w = need_number("column", 1);
        return n;
      }
      case 'I':
        n.kind = Node::I;
        n.w = need_number("width", 1);
        if (eat('.')) n.m = need_number("minimum digits", 0);
        break;
      case 'F':
        n.kind = Node::F;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("F needs w.d");
        n.d = need_number("decimals", 0);
        break;
      case 'E':
        n.kind = Node::E;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("E needs w.d");
        n.d = need_number("digits", 1);
        if (eat('E')) n.e = need_number("exponent digits", 1);
        break;
      case 'G':
        n.kind = Node::G;
        n.w = need_number("width", 1);
        if (!eat('.')) fail("G needs w.d");
        n.d = need_number("digits", 1);
        if (eat('E')) n.e = need_number("exponent digits", 1);
        break;
      case 'A':
        n.kind = Node::A;
        n.w = number();
        if (n.w == 0) fail("A0");
        break;
      default:
        --i_;
        fail(std::string("unknown edit '") + (c ? std::string(1, c) : std::string("end")) + "'");
    }
    n.repeat = count < 0 ? 1 : count;
    return n;
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

// One run of a format list over its items.
class Writer {
 public:
  Writer(const std::string& fmt, std::span<const Item> items) : fmt_(fmt), items_(items) {}

  // False when a data edit found no item left (processing ends).
  bool run(const std::vector<Node>& nodes, std::size_t from = 0) {
    for (std::size_t k = from; k < nodes.size(); ++k) {
      const Node& n = nodes[k];
      for (int r = 0; r < n.repeat; ++r) {
        switch (n.kind) {
          case Node::Group:
            if (!run(n.children)) return false;
            break;
          case Node::Text:
            put(n.text);
            break;
          case Node::Right:
            pos_ += static_cast<std::size_t>(n.w);
            break;
          case Node::Tab:
            pos_ = static_cast<std::size_t>(n.w) - 1;
            break;
          case Node::Left:
            pos_ = pos_ > static_cast<std::size_t>(n.w) ? pos_ - static_cast<std::size_t>(n.w) : 0;
            break;
          case Node::Slash:
            end_record();
            break;
          default:
            if (next_ == items_.size()) return false;
            put(data(n, items_[next_]));
            ++next_;
        }
      }
    }
    return true;
  }

  std::size_t consumed() const { return next_; }
  bool items_left() const { return next_ < items_.size(); }
  void end_record() {
    lines_.push_back(std::move(rec_));
    rec_.clear();
    pos_ = 0;
  }
  std::vector<std::string> finish() {
    end_record();
    return std::move(lines_);
  }

 private:
  void put(std::string_view s) {
    if (pos_ == rec_.size()) {
      rec_ += s;
    } else {
      if (rec_.size() < pos_ + s.size()) rec_.resize(pos_ + s.size(), ' ');
      rec_.replace(pos_, s.size(), s);
    }
    pos_ += s.size();
  }
  // The field of a data edit, into field_ (kept from field to field, so it allocates once).
  const std::string& data(const Node& n, const Item& it) {
    auto mismatch = [&](const char* edit) {
      return FormatSpecError("format " + fmt_ + ": item " + std::to_string(next_ + 1) +
                             " does not fit edit " + edit);
    };
    field_.clear();
    switch (n.kind) {
      case Node::I:
        if (it.kind() != Item::Kind::Integer) throw mismatch("I");
        append_i(field_, it.integer(), n.w, n.m);
        break;
      case Node::F:
        if (it.kind() == Item::Kind::Text) throw mismatch("F");
        append_f(field_, it.real(), n.w, n.d);
        break;
      case Node::E:
        if (it.kind() == Item::Kind::Text) throw mismatch("E");
        append_e(field_, it.real(), n.w, n.d, n.e);
        break;
      case Node::G:
        if (it.kind() == Item::Kind::Integer) append_i(field_, it.integer(), n.w, -1);
        else if (it.kind() == Item::Kind::Text) append_a(field_, it.text(), n.w);
        else append_g(field_, it.real(), n.w, n.d, n.e);
        break;
      default:
        if (it.kind() != Item::Kind::Text) throw mismatch("A");
        append_a(field_, it.text(), n.w);
    }
    return field_;
  }

  const std::string& fmt_;
  std::span<const Item> items_;
  std::size_t next_ = 0;
  std::vector<std::string> lines_;
  std::string rec_;
  std::string field_;
  std::size_t pos_ = 0;
};

}  // namespace

Format::Format(std::string_view text)
    : text_(text), nodes_(std::make_unique<std::vector<Node>>(Parser(text).parse_all())) {
  for (std::size_t k = 0; k < nodes_->size(); ++k)
    if ((*nodes_)[k].kind == Node::Group) reversion_ = k;
}
Format::~Format() = default;
Format::Format(Format&&) noexcept = default;
Format& Format::operator=(Format&&) noexcept = default;

const std::string& Format::text() const { return text_; }

std::vector<std::string> Format::operator()(std::span<const Item> items) const {
  Writer w(text_, items);
  if (!w.run(*nodes_)) return w.finish();
  while (w.items_left()) {
    std::size_t before = w.consumed();
    w.end_record();
    if (!w.run(*nodes_, reversion_)) break;
    if (w.consumed() == before)
      throw FormatSpecError("format " + text_ + ": " + std::to_string(items.size() - before) +
                            " items left that the list cannot write");
  }
  return w.finish();
}

void Format::write(int unit, std::span<const Item> items) const { write_lines(unit, (*this)(items)); }

const Format& cached_format(std::string_view text) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  static std::mutex lock;  // formats may be shared by threads of a graphical program
  static std::unordered_map<std::string, std::unique_ptr<Format>, Hash, std::equal_to<>> cache;
  std::lock_guard<std::mutex> hold(lock);
  auto it = cache.find(text);
  if (it != cache.end()) return *it->second;
  auto f = std::make_unique<Format>(text);
  const Format& ref = *f;
  cache.emplace(std::string(text), std::move(f));
  return ref;
}

std::vector<std::string> format(std::string_view fmt, std::span<const Item> items) {
  return cached_format(fmt)(items);
}

void write_format(int unit, std::string_view fmt, std::span<const Item> items) {
  cached_format(fmt).write(unit, items);
}

void write_lines(int unit, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) write_line(unit, l);
}

std::string trim_fraction_zeros(std::string t) {
  if (t.find('.') == std::string::npos || t.find_first_of("eE") != std::string::npos) return t;
  while (t.size() > 1 && t.back() == '0') t.pop_back();
  if (t.size() > 1 && t.back() == '.') t.pop_back();
  return t;
}

std::string fixed_trimmed(double v, int decimals) {
  char buf[352];  // the largest double to the most decimals asked of it
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 17), v);
  return trim_fraction_zeros(buf);
}

namespace {

// Length of the longest start of the text that the number grammar takes: [sign] digits [. digits]
// [e|E [sign] digits], at least one digit before the exponent. `complete` tells whether that
// start is a whole number (not stopped after a sign, a lone point or an exponent mark).
std::size_t NumberSpan(std::string_view t, bool& complete) {
  std::size_t i = 0;
  const auto digit = [&](std::size_t k) { return k < t.size() && t[k] >= '0' && t[k] <= '9'; };
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  std::size_t digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  complete = digits > 0;
  if (digits == 0 || i >= t.size() || (t[i] != 'e' && t[i] != 'E')) return i;
  ++i;
  complete = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  while (digit(i)) ++i, complete = true;
  return i;
}

}  // namespace

std::string_view without_blanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool read_number(std::string_view text, double& value) {
  const std::string_view t = without_blanks(text);
  bool complete = false;
  if (t.empty() || NumberSpan(t, complete) != t.size() || !complete) return false;
  std::istringstream in{std::string(t)};
  in.imbue(std::locale::classic());
  double v = 0.0;
  in >> v;
  if (in.fail() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool read_whole_number(std::string_view text, int& value) {
  const std::string_view t = without_blanks(text);
  std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return false;
  }
  if (t[0] == '-') v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace rt
