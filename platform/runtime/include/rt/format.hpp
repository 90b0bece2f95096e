// Formatted output of the console programs: Fortran-style format lists turned into output
// records (lines), to the column.
//
//   static const rt::Format kLine("(1X,A8,I5,F10.3)");      // parsed once
//   rt::write_lines(unit, kLine({label, n, x}));
//   rt::write_format(unit, "(' TOTAL',I6)", {total});       // parsed once per text, then cached
//
// Edits: 'text' or "text" (a doubled quote stands for itself), A and Aw, Iw and Iw.m, Fw.d,
// Ew.d and Ew.dEe, Gw.d and Gw.dEe, nX and TRn (move right n columns), Tn (to column n), TLn
// (left n columns, not past column 1), "/" (end the record, start the next; n/ for n of them),
// repeat counts on data edits and on parenthesised groups. Letters may be in either case, blanks
// are ignored outside texts. Commas separate the edits; they may be left out next to "/", a text
// or a closing parenthesis.
//
// Output follows a Fortran run time:
// - values right-justified in their fields; a value that does not fit fills its field with w
//   asterisks; the optional leading zero of F and E is dropped when the field has no room for it;
// - rounding to nearest on the exact binary value, an exact half to the even digit (the default
//   rounding mode of Fortran run times): F5.2 of 0.125 gives " 0.12", of 0.375 " 0.38";
// - a negative value that rounds to zero keeps its minus sign (F6.2 of -0.001 gives " -0.00"),
//   negative zero itself prints as zero;
// - exponents beyond two digits are written as +ddd without the letter E (Ew.d), or with e digits
//   (Ew.dEe, asterisks when they do not fit); Infinity and NaN print as "Infinity", "Inf" or
//   "NaN" when the field is wide enough;
// - Gw.d writes a real as F with d significant digits followed by 4 blanks (e + 2 with Ee) when
//   its exponent after rounding to d digits lies in 0..d, else as Ew.d; zero as F(w-4).(d-1);
//   an integer item as Iw and a text as Aw;
// - Aw of a longer text takes its first w characters, of a shorter one puts blanks before it;
// - moving right with X or T adds no blanks at the end of a record by itself; T and TL may move
//   left and overwrite.
//
// Processing stops at the first data edit that finds no item left (texts and positioning before
// it are still output) or at the end of the list with no items left. When items remain at the
// end, the current record ends and processing resumes at the last top-level group (with its
// repeat count), or at the start of the list when it has no group ("format reversion").
//
// Items are integers (I; also accepted by F and E), reals (F, E, G) and texts (A). A mismatch, a
// syntax error, or items that a list without data edits can never take throw FormatSpecError.
#pragma once
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rt/fixed_text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

// A malformed format list, or an item that its edit cannot write.
class FormatSpecError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One output item: an integer, a real or a text.
class Item {
 public:
  enum class Kind { Integer, Real, Text };

  Item(char c) : kind_(Kind::Text), text_(1, c) {}  // NOLINT: implicit, items are written in braces
  template <std::integral T>
  Item(T v) : kind_(Kind::Integer), i_(static_cast<std::int64_t>(v)) {}  // NOLINT
  template <std::floating_point T>
  Item(T v) : kind_(Kind::Real), r_(static_cast<double>(v)) {}  // NOLINT
  Item(const char* s) : kind_(Kind::Text), text_(s) {}            // NOLINT
  Item(std::string_view s) : kind_(Kind::Text), text_(s) {}       // NOLINT
  Item(const std::string& s) : kind_(Kind::Text), text_(s) {}     // NOLINT
  template <std::size_t N>
  Item(const FixedText<N>& t) : kind_(Kind::Text), text_(t.view()) {}  // NOLINT

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return i_; }
  double real() const { return kind_ == Kind::Integer ? static_cast<double>(i_) : r_; }
  const std::string& text() const { return text_; }

 private:
  Kind kind_;
  std::int64_t i_ = 0;
  double r_ = 0.0;
  std::string text_;
};

// Appends the elements of a sequence (a vector, an rt::Array: first index fastest) to an output
// list, as an output list names a whole array.
template <typename Range>
void append_items(std::vector<Item>& list, const Range& r) {
  for (const auto& x : r) list.emplace_back(x);
}

// A parsed format list.
class Format {
 public:
  explicit Format(std::string_view text);  // FormatSpecError when malformed
  ~Format();
  Format(Format&&) noexcept;
  Format& operator=(Format&&) noexcept;

  std::vector<std::string> operator()(std::span<const Item> items) const;
  std::vector<std::string> operator()(std::initializer_list<Item> items) const {
    return (*this)(std::span<const Item>(items.begin(), items.size()));
  }
  // Writes the records to a formatted sequential unit.
  void write(int unit, std::span<const Item> items) const;
  void write(int unit, std::initializer_list<Item> items) const {
    write(unit, std::span<const Item>(items.begin(), items.size()));
  }
  const std::string& text() const;

  struct Node;

 private:
  std::string text_;
  std::unique_ptr<std::vector<Node>> nodes_;
  std::size_t reversion_ = 0;  // index of the top-level node where reversion resumes
};

// The format of this text, parsed on first use and kept for the rest of the run.
const Format& cached_format(std::string_view text);

std::vector<std::string> format(std::string_view fmt, std::span<const Item> items);
inline std::vector<std::string> format(std::string_view fmt, std::initializer_list<Item> items) {
  return format(fmt, std::span<const Item>(items.begin(), items.size()));
}
void write_format(int unit, std::string_view fmt, std::span<const Item> items);
inline void write_format(int unit, std::string_view fmt, std::initializer_list<Item> items) {
  write_format(unit, fmt, std::span<const Item>(items.begin(), items.size()));
}
// Writes each line as one record of a formatted sequential unit.
void write_lines(int unit, const std::vector<std::string>& lines);

// Single edits, as the format list applies them (for callers that build a line themselves):
// appended to `out`, or returned as a text of their own.
void append_i(std::string& out, std::int64_t v, int w, int m = -1);
void append_f(std::string& out, double v, int w, int d);
void append_e(std::string& out, double v, int w, int d, int e = 0);
void append_g(std::string& out, double v, int w, int d, int e = 0);
void append_a(std::string& out, std::string_view s, int w = -1);
std::string edit_i(std::int64_t v, int w, int m = -1);
std::string edit_f(double v, int w, int d);
std::string edit_e(double v, int w, int d, int e = 0);  // e = 0: exponent as Ew.d writes it
std::string edit_g(double v, int w, int d, int e = 0);
std::string edit_a(std::string_view s, int w = -1);     // w < 0: the text as it stands

// The I edit (no minimum digits) and the F edit written at `at`, as append_i and append_f write
// them; each returns the end of the field (at + w for 1 <= w <= 40: the caller has that room).
inline char* put_i(char* at, std::int64_t v, int w);
inline char* put_f(char* at, double v, int w, int d);
// Two fields of three decimals in w columns each (8 <= w <= 16), a then b, as put_f writes them:
// those of the tables side by side in the two lanes of a vector; returns at + 2 w.
inline char* put_f3_pair(char* at, double a, double b, int w);

namespace detail {

// Powers of ten that doubles hold exactly, and those that 64-bit integers hold.
inline constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t kInt10[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                           100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                           1000000000000ull, 10000000000000ull, 100000000000000ull,
                                           1000000000000000ull};
// "00" to "99".
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// For the fields of three decimals (the deflexion listing's): ".000" to ".999", and the integer
// digits 0 to 999 right-justified in 4 columns after blanks, "   0" to " 999", then with their
// minus sign, "  -0" to "-999"; 4 bytes an entry.
inline constexpr std::array<char, 4000> kPoint3 = [] {
  std::array<char, 4000> t{};
  for (int i = 0; i < 1000; ++i) {
    t[4 * i] = '.';
    t[4 * i + 1] = static_cast<char>('0' + i / 100);
    t[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    t[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return t;
}();
inline constexpr std::array<char, 8000> kInt4 = [] {
  std::array<char, 8000> t{};
  for (int neg = 0; neg < 2; ++neg)
    for (int i = 0; i < 1000; ++i) {
      char* e = t.data() + 4 * (1000 * neg + i) + 4;
      for (int k = 0; k < 4; ++k) e[-1 - k] = ' ';
      int v = i;
      do {
        *--e = static_cast<char>('0' + v % 10);
        v /= 10;
      } while (v != 0);
      if (neg) *--e = '-';
    }
  return t;
}();

// The decimal digits of v just before `end`; returns where they start.
[[gnu::always_inline]] inline char* utoa_end(std::uint64_t v, char* end) {
  while (v >= 100) {
    const auto r = static_cast<std::size_t>(v % 100);
    v /= 100;
    end -= 2;
    std::memcpy(end, kPairs + 2 * r, 2);
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// The F edit of any value and field (put_f's own path takes the common ones); the I edit of
// any value and field (put_i's own path takes those whose digits fit in at most 15 columns).
char* put_f_any(char* at, double v, int w, int d);
char* put_i_any(char* at, std::int64_t v, int w);

// v with no decimals in 8 to 16 columns at `at`, as the F edit writes it (the listings' moments,
// stresses and forces): rounded to an integer (exact: |v| is below 10^16), an exact half to even,
// its digits, the point; false when they do not fit or |v| is not below 10^w.
[[gnu::always_inline]] inline bool whole_at(char* at, double v, int w) {
  const double ax = std::fabs(v);
  if (!(ax < kExact10[w])) return false;  // also NaN
  // Below 10^16, so the signed conversion holds it.
  auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(ax));
  const double frac = ax - static_cast<double>(n);
  if (frac > 0.5 || (frac == 0.5 && (n & 1) != 0)) ++n;
  // The digits, the point and the sign must fit: at most w - 1 - sign digits.
  if (n >= kInt10[w - 1 - (v < 0 ? 1 : 0)]) return false;
  char* const end = at + w;
  std::memcpy(at, "        ", 8);
  std::memcpy(end - 8, "        ", 8);
  end[-1] = '.';
  char* p = utoa_end(n, end - 1);
  if (v < 0) *--p = '-';
  return true;
}

// A field of three decimals in 8 to 16 columns at `at` from its entry numbers in the two tables:
// the integer part's (plus 1000 for the sign) in the low word of e, the decimals' in the high word.
[[gnu::always_inline]] inline void three_decimal_entries_at(char* at, std::uint64_t e, int w) {
  std::memcpy(at, "        ", 8);
  std::memcpy(at + w - 8, kInt4.data() + 4 * (e & 0xffffffffu), 4);
  std::memcpy(at + w - 4, kPoint3.data() + 4 * (e >> 32), 4);
}

// n / 1000 (n below 10^6) with three decimals in 8 to 16 columns at `at`, as the F edit writes
// it: blanks, then an entry of each table, without a branch on the digits or the sign.
[[gnu::always_inline]] inline void three_decimals_at(char* at, std::uint64_t n, bool neg, int w) {
  const std::uint32_t i = static_cast<std::uint32_t>(n) / 1000;  // in 32 bits: a shorter product
  three_decimal_entries_at(at, (i + (neg ? 1000u : 0u)) | (n - 1000 * i) << 32, w);
}

// n / 10^d with d decimals in 4 to 24 columns at `at`, as the F edit writes it: blanks in 8-byte
// stores within the field (4-byte ones below 8 columns), the decimals two at a time, the point, the
// integer digits (a zero when there are none and a column is left for it), the sign; false when
// they do not fit.
[[gnu::always_inline]] inline bool decimals_at(char* at, std::uint64_t n, bool neg, int w, int d) {
  const std::uint64_t q = n / kInt10[d];
  std::uint64_t f = n - q * kInt10[d];
  const int room = w - 1 - d - (neg ? 1 : 0);  // columns for the integer digits
  if (room < 0 || (room <= 15 && q >= kInt10[room])) return false;  // q is below 10^15
  char* const end = at + w;
  if (w < 8) {
    std::memcpy(at, "    ", 4);
    std::memcpy(end - 4, "    ", 4);
  } else {
    std::memcpy(at, "        ", 8);
    std::memcpy(end - 8, "        ", 8);
  }
  if (w > 16) std::memcpy(at + 8, "        ", 8);
  char* p = end;
  int k = d;
  for (; k >= 2; k -= 2) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (f % 100), 2);
    f /= 100;
  }
  if (k != 0) *--p = static_cast<char>('0' + f);
  *--p = '.';
  if (q != 0) p = utoa_end(q, p);
  else if (room >= 1) *--p = '0';
  if (neg) *--p = '-';
  return true;
}

}  // namespace detail

// Inline, so that a field's width known where it is called sets its blanks: a field of at most 15
// columns whose digits and sign fit, the digits written in place after blanks.
[[gnu::always_inline]] inline char* put_i(char* at, std::int64_t v, int w) {
  if (w >= 1 && w <= 15) {
    const bool neg = v < 0;
    const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (mag < detail::kInt10[w - (neg ? 1 : 0)]) {
      if (w >= 8) {
        std::memcpy(at, "        ", 8);
        std::memcpy(at + w - 8, "        ", 8);
      } else {
        for (int i = 0; i < w; ++i) at[i] = ' ';
      }
      char* p = detail::utoa_end(mag, at + w);
      if (neg) *--p = '-';
      return at + w;
    }
  }
  return detail::put_i_any(at, v, w);
}

// Inline for the listings' fields with the field's width and decimals known where it is called:
// no decimals in 8 to 16 columns, or 1 to 9 decimals in 4 to 24 columns, the value times 10^d
// (below 10^15, so within an eighth of a unit of the exact product) rounded to an integer, decided
// here unless its fraction is exactly one half; everything else through put_f_any.
[[gnu::always_inline]] inline char* put_f(char* at, double v, int w, int d) {
  if (d == 0 && w >= 8 && w <= 16) {
    if (detail::whole_at(at, v, w)) return at + w;
  } else if (w >= 4 && w <= 24 && d >= 1 && d <= 9) {
    const double ax = std::fabs(v);
    const double y = ax * detail::kExact10[d];
    // Three decimals in 8 to 16 columns below 999999.5 thousandths, whose rounding stays below
    // 10^6 (the deflexion listing's fields): from the tables.
    if (d == 3 && w >= 8 && w <= 16 && y < 999999.5) {
      const auto whole = static_cast<std::int64_t>(y);
      const double frac = y - static_cast<double>(whole);
      if (frac != 0.5) {
        detail::three_decimals_at(at, static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0), v < 0, w);
        return at + w;
      }
    } else if (ax < detail::kExact10[w <= 22 ? w : 22] && y < 1e15) {
      const auto whole = static_cast<std::int64_t>(y);
      const double frac = y - static_cast<double>(whole);
      if (frac != 0.5 && detail::decimals_at(at, static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1 : 0), v < 0, w, d))
        return at + w;
    }
  }
  return detail::put_f_any(at, v, w, d);
}

[[gnu::always_inline]] inline char* put_f3_pair(char* at, double a, double b, int w) {
#if defined(__SSE2__)
  // put_f's tables path in each lane: the same product, its integer part (below 10^6, so the
  // 32-bit conversion holds it) and fraction; both lanes below 999999.5 thousandths (false for
  // NaN) and neither fraction one half, else put_f for each.
  const __m128d v = _mm_set_pd(b, a);
  const __m128d y = _mm_mul_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(1000.0));
  if (w >= 8 && w <= 16 && _mm_movemask_pd(_mm_cmplt_pd(y, _mm_set1_pd(999999.5))) == 3) {
    const __m128i whole = _mm_cvttpd_epi32(y);
    const __m128d frac = _mm_sub_pd(y, _mm_cvtepi32_pd(whole));
    if (_mm_movemask_pd(_mm_cmpeq_pd(frac, _mm_set1_pd(0.5))) == 0) {
      // The thousandths n (below 10^6) in the 64-bit lanes, rounded up where the fraction is above
      // one half; n / 1000 as (n * ceil(2^32 / 1000)) >> 32, exact below 10^6; the integer part's
      // entry 1000 further on for a negative value (not for -0). Each lane then holds the two
      // entries' numbers, the integer part's in its low word.
      const __m128i up = _mm_srli_epi64(_mm_castpd_si128(_mm_cmpgt_pd(frac, _mm_set1_pd(0.5))), 63);
      const __m128i n = _mm_add_epi64(_mm_unpacklo_epi32(whole, _mm_setzero_si128()), up);
      const __m128i q = _mm_srli_epi64(_mm_mul_epu32(n, _mm_set1_epi64x(4294968)), 32);
      const __m128i r = _mm_sub_epi64(n, _mm_mul_epu32(q, _mm_set1_epi64x(1000)));
      const __m128i neg = _mm_and_si128(_mm_castpd_si128(_mm_cmplt_pd(v, _mm_setzero_pd())), _mm_set1_epi64x(1000));
      const __m128i entries = _mm_or_si128(_mm_add_epi64(q, neg), _mm_slli_epi64(r, 32));
      detail::three_decimal_entries_at(at, static_cast<std::uint64_t>(_mm_cvtsi128_si64(entries)), w);
      detail::three_decimal_entries_at(at + w, static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(entries, entries))), w);
      return at + 2 * w;
    }
  }
#endif
  return put_f(put_f(at, a, w, 3), b, w, 3);
}

// A number's text without the zeros that end its fraction, nor a point left bare ("2.50" 2.5,
// "3.000" 3); a text with an exponent, or without a point, as it is.
std::string trim_fraction_zeros(std::string t);
// The value to `decimals` decimals (printf's %.*f), the zeros that end its fraction dropped.
std::string fixed_trimmed(double v, int decimals);

// The text without the blanks and tabs around it.
std::string_view without_blanks(std::string_view t);
// A number typed or written as a text, read whole: blanks around it allowed, one finite number in
// the notations the programs display ("12", "-0.5", ".5", "2e11", "1.2e-5", "2e+11"; point, never
// comma, whatever the locale). False, the value unchanged, for anything else ("1a0", "2e",
// "4.5kg", "inf", "0x10", a number beyond the range of double).
bool read_number(std::string_view text, double& value);
// The same for a whole number within the range of int (a sign and digits, blanks around).
bool read_whole_number(std::string_view text, int& value);

}  // namespace rt
