#include "oxel/framework/oxel_report.hpp"

namespace oxfw {

void OxelReport::AddSpacerRow() {
  SetRowBorders(false);
  AddCell(" ", 0.5, 0, 1);
  NextRow();
}

void OxelReport::SetPlainTableFont() { SetFont("Arial", 9, 1, 1, 1); }
void OxelReport::SetBoldTableFont() { SetFont("Arial", 9, 0, 1, 1); }

}  // namespace oxfw
