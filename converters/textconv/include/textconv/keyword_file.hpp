// The keyword file (".CNV") that the import converters write and the model editor imports: the
// line grammar, the editor's table of keywords in matching order, the number layouts and a
// checker of a whole file against the grammar and the editor's reading rules. Plain C++, no Qt,
// so that both converters write through it.
//
// A line is a keyword, "=", and values separated by single commas (never quoted, never holding a
// comma; an empty position is a value not given). Closing keywords ("END" + keyword) and
// COLDPULL carry no values. The three lines after a SPECIAL line are unkeyed: seven values each.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace cnv {

// The value that marks a real "not given".
inline constexpr double kUnset = -0.325381818;
// |(x - kUnset) / kUnset| < 1e-6.
bool IsUnset(double x);

// The editor's 58 keywords in matching order: a line is read as the first entry it begins with,
// so a keyword that begins with another stands before it.
// The last, NOTES, gives the number of lines of the keyword file's notes ("<file>.notes"): the
// values of the converter's input that the file cannot carry, which the import names.
inline constexpr std::size_t kKeywordCount = 58;
const std::array<std::string_view, kKeywordCount>& KeywordTable();
// Index in the table of the keyword the line begins with; -1 for none.
int MatchKeyword(std::string_view line);

// The characters of a TITLE line that the import keeps.
inline constexpr std::size_t kTitleLength = 71;

// The 18 quantities of INPUTUNIT, in the order of the editor's unit texts.
const std::array<std::string_view, 18>& InputUnitQuantities();

// 12 significant digits, shortest of fixed and exponent form, no trailing zeros ("304.8",
// "1e-15"): reals written directly to the file.
std::string Real12(double x);
// 7 significant digits in the same form: reals turned into text first.
std::string Real7(double x);
// Real12 / Real7, or empty text for a value not given.
std::string Given12(double x);
std::string Given7(double x);

// The values joined with single commas.
std::string JoinValues(const std::vector<std::string>& values);
// The text with commas appended until it holds at least n commas (n + 1 positions).
std::string PadPositions(std::string text, int n);

// Builds the file's text line by line (each line ended by "\n").
class KeywordWriter {
 public:
  // keyword + "=" + values.
  void Line(std::string_view keyword, std::string_view values = {});
  // A line as it stands (the unkeyed matrix lines, or a line built in pieces).
  void Raw(std::string_view line);
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

 private:
  std::string text_;
};

// A line of a keyword file that the editor's import would refuse or misread.
struct CheckIssue {
  int line = 0;  // 1-based line number
  std::string text;
};

// Checks the text of a whole keyword file:
// - every non-empty line begins with a keyword of the table followed by "=", or is one of the
//   three lines after SPECIAL, which hold seven positions each, every one empty or a number;
// - closing keywords and COLDPULL carry no values; POINTWISE and ENDPOINTWISE are refused;
// - each keyword holds at least the positions its writers give it, and the readers' own tests:
//   yes/no first fields, VERTICAL, OUTPUT, INPUTUNIT quantities, a PROJ of three numbers, a
//   LABEL with a name and three coordinates, STARTLABEL/ENDLABEL naming a LABEL before them,
//   LOADCASE names of 1 to 8 characters, LCDATA naming a LOADCASE before it, at most five
//   TITLE lines, a SPECTRUM header whose second position is an integer.
// An empty list means the file passes.
std::vector<CheckIssue> CheckKeywordFile(std::string_view text);

// Writes `text` as the keyword file `path` (found in any case, as the run time opens files): a
// file already there is replaced only once the new one is written whole, so a failed write leaves
// it as it was. Empty when written, else why not ("cannot create P: Permission denied", "write
// failed: No space left on device on unit 97 (P)").
std::string WriteKeywordFile(const std::string& path, std::string_view text);
// The keyword file and its notes (`notes_path`, none when empty) written as one: both reach the
// disk before either replaces a file already there, and a failure of either leaves both files as
// they were. `failed_file`, when given, receives the name of the file that could not be written.
std::string WriteKeywordFiles(const std::string& path, std::string_view text, const std::string& notes_path,
                              std::string_view notes, std::string* failed_file = nullptr);

}  // namespace cnv
