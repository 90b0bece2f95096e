// The lexical layer of the analysis input file: one card per line, a key and comma-separated
// fields; empty fields keep their place, empty fields at the end of a card are not written.
// A number that was not given leaves its field empty; inside the model it is the value kUnset.
#pragma once
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace inpcards {

// The value of a number that was not given.
inline constexpr double kUnset = -0.325381818;
// True unless x is the not-given value (relative test, as the writer of the cards makes it).
inline bool is_given(double x) { return x != kUnset && !(std::fabs((x - kUnset) / kUnset) < 1e-6); }

// A number that stands for no value: the not-given value written out, or -999999, which an
// input writer puts where a table look-up failed (in general notation of five digits "-1E+06").
// Neither is data, and a field that holds one is an error.
inline bool undefined_value(double x) { return !is_given(x) || x == -999999.0 || x == -1000000.0; }

// One card: its line number in the file, the line as read, the key and the fields after it
// (f[0] is field 1). Blanks around the key and the fields are removed. The line and the fields
// are views of the text the card was split from, which must outlive the card.
struct Card {
  int line = 0;
  std::string_view raw;
  std::string key;
  std::vector<std::string_view> f;

  std::size_t count() const { return f.size(); }
  // Field n (1-based) or an empty text when the card has fewer fields.
  std::string_view field(std::size_t n) const { return n >= 1 && n <= f.size() ? f[n - 1] : std::string_view(); }
  bool empty_field(std::size_t n) const { return field(n).empty(); }
  // The text after the key and its comma, as written (the title cards keep their commas).
  std::string rest() const;
};

// Splits one line into key and fields. A line that holds only blanks gives an empty key.
Card split_card(std::string_view line, int line_no);
// The same into `c`, whose room is used again (one card object serves a whole file).
void split_card(std::string_view line, int line_no, Card& c);

// Reads a number field. Empty: false with `present` false. A text that is no number ("*****",
// "1.2.3", "12A"): false with `present` true.
bool read_number(std::string_view text, double& value, bool& present);
// Reads an integer field (no fraction, no exponent).
bool read_integer(std::string_view text, long& value, bool& present);

// Upper-cased copy.
std::string upper(std::string_view s);
// Blanks removed at both ends.
std::string trim(std::string_view s);
// A text of a card in double quotes, as the findings show it; of a longer text than a finding
// can carry (a first card of megabytes) its first 60 characters, "..." and its length.
std::string quoted(std::string_view s);

// Findings of the reader and the checks, each tied to the line of the card it is about (0 when
// it concerns the whole file).
enum class Severity { Warning, Error };

struct Finding {
  Severity severity = Severity::Error;
  int line = 0;
  std::string text;
};

class Findings {
 public:
  void error(int line, std::string text) { list_.push_back({Severity::Error, line, std::move(text)}); }
  void warning(int line, std::string text) { list_.push_back({Severity::Warning, line, std::move(text)}); }
  int errors() const;
  int warnings() const;
  const std::vector<Finding>& list() const { return list_; }

 private:
  std::vector<Finding> list_;
};

}  // namespace inpcards
