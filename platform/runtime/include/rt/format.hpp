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
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rt/fixed_text.hpp"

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
char* put_i(char* at, std::int64_t v, int w);
char* put_f(char* at, double v, int w, int d);

}  // namespace rt
