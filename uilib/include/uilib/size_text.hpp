// The order of nominal size texts such as "2IN" or "50MM" in sorted lists and combo boxes: inch
// sizes by size, then millimetre sizes by size, then every other text; ties by bytes.
#pragma once
#include <string_view>

namespace uilib {

struct SizeText {
  int kind = 2;       // 0 inches, 1 millimetres, 2 anything else (or a size not above 0)
  double size = 0.0;  // the number before the first "IN", or else the first "MM"
};
SizeText ReadSizeText(std::string_view text);
// Whether a sorts before b.
bool SizeTextLess(std::string_view a, std::string_view b);

}  // namespace uilib
