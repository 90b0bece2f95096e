// The displaced and mode shapes of the centre-line view: one record per shape (or per frame of
// an animation) with its colour, name and segments in model space, built from the shapes
// settings of the data model and the job's deflections and mode shapes.
#pragma once
#include <string>
#include <vector>

#include "oxel/framework/shapes_params.hpp"
#include "uilib/geometry.hpp"
#include "uilib/view.hpp"

namespace oxel {

struct ShapeRecord {
  unsigned colour = 0;  // 0x00BBGGRR
  std::string name;
  std::vector<uilib::Vector3D> starts, ends;
  std::vector<int> startPoints, endPoints;  // results-model points; -1 and -2 inside a bend arc
};

// The still-shape colours by creation number, and the animation frames' colour.
unsigned StillShapeColour(int n);
inline constexpr unsigned kAnimationColour = 0xFF8888;  // (136, 136, 255)

// The still shapes of the shown loadcases, then of the shown modes; empty while `display` is
// clear or `animate` is set.
std::vector<ShapeRecord> BuildStillShapes(const oxfw::CShapesParams& params);
// The frames of the animated shape (none without a shown loadcase or mode).
std::vector<ShapeRecord> BuildAnimation(const oxfw::CShapesParams& params);
// A shape's name: the loadcase's, or "Mode 3: 12.5 Hz".
std::string ModeShapeName(int mode, double frequency);

// The animation's frame stepping: up to the last frame, down to 0, and up again.
class FrameStepper {
 public:
  void Reset() {
    index_ = 0;
    rising_ = true;
  }
  int Step(int frames);
  int Index() const { return index_; }

 private:
  int index_ = 0;
  bool rising_ = true;
};

}  // namespace oxel
