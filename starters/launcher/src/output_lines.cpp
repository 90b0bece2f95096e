#include "launcher/output_lines.hpp"

namespace launcher {
namespace {

// A continuation line of a warning or error: more than 8 characters, the first 8 blanks.
bool IsContinuation(const std::string& line) {
  return line.size() > 8 && line.compare(0, 8, "        ") == 0;
}

}  // namespace

LineStyle OutputLineMarks::Classify(const std::string& line) {
  if (line.find("WARNING-") != std::string::npos) {
    warning_ = true;
    error_ = false;
    return {kWarningColour, false};
  }
  if (line.find("ERROR-") != std::string::npos) {
    error_ = true;
    warning_ = false;
    return {kErrorColour, false};
  }
  LineStyle style{kOrdinaryColour, false};
  if (warning_) {
    if (IsContinuation(line)) style.colour = kWarningColour;
  } else if (error_) {
    if (IsContinuation(line)) style.colour = kErrorColour;
  } else {
    style.bold = line.compare(0, 4, "TALV") == 0;
  }
  // Only the one line directly after a warning or error line can continue it.
  warning_ = error_ = false;
  return style;
}

OutputLineMarks& OutputLineMarks::Process() {
  static OutputLineMarks marks;
  return marks;
}

std::string FailureLine(std::uint32_t result) {
  return "Unexpected process failure : returned " + std::to_string(result);
}

}  // namespace launcher
