// The axes indicator of the model views: a line from a corner origin for each model axis along
// its projection on the screen, dashed when the axis points away from the viewer, with the axis
// letter at its end. In window pixels; the views paint it through Qt.
#pragma once
#include <array>

#include "uilib/view.hpp"

namespace uilib {

struct AxisArrow {
  double x1, y1, x2, y2;  // the line, from the origin
  bool dashed;
  double textX, textY;    // the left end of the letter's base line
  char letter;
};

// `heightOfA`: the height of the text "A" in the label font (pixels); the lines are 3 times that
// long and start 1.5 lengths from the left edge and above the bottom of a window `windowHeight`
// high. False (nothing to draw) when the three lines end at one pixel.
bool AxesIndicator(const ViewOrientation& o, double heightOfA, double windowHeight, std::array<AxisArrow, 3>& out);

}  // namespace uilib
