#include "vormviews/defaulting_grid.hpp"

namespace vormviews {

std::string DefaultingGrid::GetDisplayText(int column, int row, uilib::Colour& colour) const {
  std::string text = GetCellText(column, row);
  if (text.empty()) {
    colour = kDefaultColour;
    if (provider_) provider_(row * 256 + column, text);
  }
  return text;
}

}  // namespace vormviews
