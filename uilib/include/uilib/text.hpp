// Text held as UTF-8 in std::string, UTF-16 only where a caller needs it, and the small text and
// number helpers of the library.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace uilib {

using WideText = std::u16string;

// UTF-16 to UTF-8. Broken sequences become U+FFFD; never fails.
std::string WideToUtf8(const char16_t* begin, const char16_t* end);
inline std::string WideToUtf8(std::u16string_view w) { return WideToUtf8(w.data(), w.data() + w.size()); }

// UTF-8 to UTF-16. Broken or over-long sequences and encoded surrogates become U+FFFD; never fails.
WideText Utf8ToWide(const char* begin, const char* end);
inline WideText Utf8ToWide(std::string_view s) { return Utf8ToWide(s.data(), s.data() + s.size()); }

// Copy with every byte passed through toupper of the "C" locale (only ASCII letters change).
std::string ToUpper(std::string_view s);
// Removes trailing, then leading blanks (the space character only; tabs and line ends stay).
void Trim(std::string& s);
std::string Trimmed(std::string s);
// A run's closing count of messages that found none (" NO OF ERROR MESSAGES -    0", any case):
// the line names the word ERROR or WARNING without reporting a fault.
bool IsNoMessagesCount(std::string_view line);

// Fields between separators; an empty field between two separators is kept, a final empty one is not.
std::vector<std::string> SplitText(std::string_view s, char sep);
std::vector<WideText> SplitWideText(std::u16string_view s, char16_t sep);
// Words separated by runs of blanks, tabs and commas.
std::vector<std::string> SplitWords(std::string_view s);

// The number at the start of the text (leading white space skipped), 0 when there is none.
double TextToDouble(const char* text);

// The number fields' reading: the whole text, blanks around it allowed, as one finite number in
// the notations the fields display ("12", "-0.5", ".5", "2e11", "1.2e-5", "2e+11"; point, never
// comma, whatever the locale). False, the value unchanged, for anything else ("1a0", "2e",
// "4.5kg", "inf", "0x10", a number beyond the range of double).
bool ReadNumber(std::string_view text, double& value);
// The same for a whole number within the range of int (a sign and digits, blanks around).
bool ReadWholeNumber(std::string_view text, int& value);
// Why a number field refuses a text: the text and the notations it takes.
std::string NotANumberText(std::string_view typed);
// The message of a number field that refuses a text: why, and the value it keeps (empty for a
// field that keeps no value).
std::string NotANumberMessage(std::string_view typed, std::string_view kept);
// The same for a field of whole numbers.
std::string NotAWholeNumberMessage(std::string_view typed, std::string_view kept);
// The message of a choice field that refuses a text: the choices it takes (the first ten).
std::string NotAChoiceMessage(std::string_view typed, const std::vector<std::string>& choices, std::string_view kept);
// Default stream format: six significant digits, as %g (25.4, 1e+06, 0.0001, 1).
std::string DoubleToString(double v);
std::string NumberToString(double v);

}  // namespace uilib
