// Text helpers of the hanger programs: trimming, fixed-column fields, leading numbers and the
// fixed-width number forms of the report and the selection result lines.
#pragma once
#include <string>
#include <string_view>

namespace hanger {

// A copy without blanks (' ' only) at both ends.
std::string Trimmed(std::string_view s);
// A word read from a file as a message shows it: bytes that are not printable written as \xNN,
// and a long word cut to its first `max` bytes followed by "...".
std::string Shown(std::string_view s, std::size_t max = 40);

// The characters of `line` from column `col` for at most `width` characters, cut at the end of
// the line; empty when the line ends before the column.
std::string_view Field(std::string_view line, std::size_t col, std::size_t width);

// The longest decimal number (optional sign, fraction, exponent) at the start of the text after
// leading blanks and tabs; 0 when there is none.
double LeadingNumber(std::string_view s);
// The same for an integer; 0 when there is none or it does not fit an int.
int LeadingInteger(std::string_view s);

// The text left-justified (padded with blanks) in `width` columns; a longer text stays whole.
std::string Left(std::string_view s, std::size_t width);
// The text right-justified in `width` columns; a longer text stays whole.
std::string Right(std::string_view s, std::size_t width);
// Fixed notation with `decimals` decimals, right-justified in `width` columns.
std::string Fixed(double v, int decimals, int width);
// The default stream form of a number (six significant digits, the shorter notation).
std::string General(double v);

}  // namespace hanger
