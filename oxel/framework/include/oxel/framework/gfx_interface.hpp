// The results program's drawing interface: the geometry of the loaded results model for the
// views, the main frame, the result windows and the reports, and the program's current position
// (a pipe and one of its end points) with its stepping mode and the movements over the pipework.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "results/results.hpp"
#include "uiviews/base_gfx.hpp"

namespace oxfw {

// Stepping modes of Jump.
enum SteppingMode : int {
  kStepPipes = 0,
  kStepBends = 1,
  kStepRigids = 2,
  kStepSpecials = 3,
  kStepLabels = 4,
  kStepAnchors = 5,
  kStepConstraints = 6,
  kStepJunctions = 7,
};

// Identifiers of drawn labels: results labels below 100000, user labels from 100000, high-table
// rank labels from 200000.
inline constexpr int kUserLabelBase = 100000;
inline constexpr int kHighRankLabelBase = 200000;

class GfxInterface : public uilib::Base_Gfx {
 public:
  GfxInterface();

  // The drawing interface's operations.
  int GetCurrentPoint() const override { return current_point_; }
  int GetPointCount() const override;
  uilib::Vector3D GetPointCoordinates(int index) const override;  // throws InvalidIndex
  std::string GetProgramName() const override { return "OXEL"; }
  std::string GetCalculationId() const override;
  std::string GetModelName() const override;
  // The caption of the current position; empty while no job is loaded.
  std::string GetCaption() const override;
  uilib::ColourRef GetColour(int index) const override;

  // Where colours come from: the program's colour map in effect (the main frame installs it);
  // white without one.
  void SetColourSource(std::function<uilib::ColourRef(int)> source) { colours_ = std::move(source); }
  // What the main frame does when the position changed (auto-pan, redraw, refresh the result
  // windows). It may throw InvalidIndex, which undoes the movement.
  void SetPositionListener(std::function<void()> listener) { listener_ = std::move(listener); }

  // Records by index: false, copying nothing, for an index out of range.
  bool GetPoint(int index, results::ResultPoint& out) const;
  bool GetPipe(int index, results::ResultPipe& out) const;
  // The pipe, and true, only while its branch is shown.
  bool GetShownPipe(int index, results::ResultPipe& out) const;
  bool GetBend(int index, results::BendArcRecord& out) const;
  bool GetLabel(int index, results::ResultLabel& out) const;
  int GetPipeCount() const;
  int GetLabelCount() const;
  std::vector<int> GetPipeList() const;
  bool IsJobLoaded() const;
  // The value the 3D view shades a point by: 0 for every point.
  double GetPointValue(int) const { return 0.0; }

  // The first label standing at the point, or -1.
  int FindLabelIndex(int point) const;
  void GetCurrentPosition(int& point, int& pipe) const {
    point = current_point_;
    pipe = current_pipe_;
  }
  int GetCurrentPipe() const { return current_pipe_; }
  int GetSteppingMode() const { return stepping_mode_; }
  // Branch, position in the branch and point number of the current position, and whether the
  // current point is the current pipe's start; branch -1 when the pipe is in no branch.
  void LocateCurrentPipe(int& branch, int& position, int& pointNumber, bool& atStart) const;
  // The branch end a label names: branch, position 0 or the last, whether it is the start.
  // The outputs stay as they were when no branch ends there.
  void FindBranchEnd(int label, int& branch, int& position, bool& atStart) const;
  // Job name, ".sv1  " and the results file's date.
  std::string GetResultsFileCaption() const;
  // "OXEL: " and the model name.
  std::string GetPrintTitle() const;
  // Text and background colour of a label (both the same): index 1, or 0, 2, 3 for anchors,
  // constraints and point forces.
  void GetLabelColours(int label, uilib::ColourRef& text, uilib::ColourRef& background) const;

  // Movements. Each ends with the position update; one that finds nothing changes nothing.
  // SetCurrent is false, keeping the old position, when the update meets an invalid index.
  bool SetCurrent(int pipe, int point);
  void MoveToPoint(int point);
  void JumpToLabel(const std::string& name);
  void Jump();
  void Change();
  void SetSteppingMode(int mode);
  // A job newly loaded: a position that is not a pipe of it with one of its ends becomes the
  // first pipe's first point (-1 and -1 for a job without pipes).
  void MakePositionValid();

  // View operations. The fit: the extent to every point, the viewport to the ends of the pipes of
  // the shown branches (uilib::ViewFit) with room for the drawn labels' names right of their
  // points, clear of a box of `cornerWidth` by `cornerHeight` pixels at the upper right.
  void FitToView(int cornerWidth = 0, int cornerHeight = 0);
  void CentreCurrentPoint();
  // Mode 0 the nearest pipe and its nearer end, mode 1 the nearest point and its nearest pipe;
  // -1 for both when nothing lies within 50 pixels or for another mode.
  void HitTest(int mode, int x, int y, int& pipe, int& point) const;
  void MoveLabel(int label, int dx, int dy);

 private:
  void PositionUpdate();
  bool Qualifies(int mode) const;
  bool StepAlongPipes();
  bool StepToNextLabel();

  int current_point_ = 0;
  int current_pipe_ = 0;
  int stepping_mode_ = 0;
  std::function<uilib::ColourRef(int)> colours_;
  std::function<void()> listener_;
};

// The program's one drawing interface.
GfxInterface& GetGfxInterface();

}  // namespace oxfw
