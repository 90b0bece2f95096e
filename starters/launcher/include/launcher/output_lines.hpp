// How the output dialog shows each line of a driver's console output: warning and error lines
// and the one line directly after them in their colour, the suite's heading lines in bold.
#pragma once
#include <QColor>
#include <cstdint>
#include <string>

namespace launcher {

inline const QColor kOrdinaryColour(0, 0, 0);
inline const QColor kWarningColour(0, 0, 255);
inline const QColor kErrorColour(255, 0, 0);
inline const QColor kFailureColour(180, 0, 0);

struct LineStyle {
  QColor colour;
  bool bold = false;
  bool operator==(const LineStyle&) const = default;
};

// The marks "the last line was a warning line" and "the last line was an error line". The
// launcher keeps one pair for the whole run of the program (OutputLineMarks::Process()), so that
// a continuation line at the start of the next dialog still follows the last one.
class OutputLineMarks {
 public:
  // The style of the line, the marks moved on by it.
  LineStyle Classify(const std::string& line);
  bool warning() const { return warning_; }
  bool error() const { return error_; }
  void Reset() { warning_ = error_ = false; }

  static OutputLineMarks& Process();

 private:
  bool warning_ = false;
  bool error_ = false;
};

// The line a child's non-zero result adds: "Unexpected process failure : returned " and the
// result read as an unsigned 32-bit number.
std::string FailureLine(std::uint32_t result);

}  // namespace launcher
