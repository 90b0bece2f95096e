// The displaced and mode shapes the centre-line view draws for the loaded job: which static
// loadcases and modes, their magnifications, the marking of the current point and the animation
// of one shape. The data model owns one instance.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/dynamics.hpp"

namespace oxfw {

class CShapesParams {
 public:
  // Modes wanted when a job opens.
  static constexpr int kDefaultModes = 10;

  CShapesParams() { Initialise(); }
  virtual ~CShapesParams() = default;
  CShapesParams(const CShapesParams&) = delete;
  CShapesParams& operator=(const CShapesParams&) = delete;

  // Defaults for the loaded job: nothing shown, speed 5, the job's loadcases and ten modes
  // unselected, the mode shapes read from the .DY1, and scales that make the largest deflection
  // a tenth of the window's smaller side. A scale without a deflection to size it stays 1.
  void Initialise();
  // The mode shapes read anew with `wanted` modes; each mode keeps its selection, new ones are
  // unselected.
  void ReadModes(int wanted);
  // The results path with ".DY1" in place of its extension (".JNK" for a path too short).
  static std::string Dy1Path();

  // The shape animated: the first selected loadcase, else the first selected mode. False when
  // neither is selected.
  bool AnimatedShape(bool& isMode, int& index) const;
  // 5 frames for a loadcase, 9 for a mode; frame k is displaced by cos(k pi / 8).
  static int FrameCount(bool mode) { return mode ? 9 : 5; }
  static double FrameFactor(int k);
  // Milliseconds between frames: 500 - 40 x speed.
  int FrameInterval() const { return 500 - 40 * animationSpeed; }

  bool display = false;
  bool animate = false;
  bool dotCurrentPoint = false;
  double staticsScale = 1.0;
  double modesScale = 1.0;
  int animationSpeed = 5;
  std::vector<bool> loadcaseShown;
  std::vector<bool> modeShown;
  std::unique_ptr<ModeShapes> modeShapes;
};

}  // namespace oxfw
