/*
 * Tracks a current pipe and point in the loaded results model, moves them along pipes or from
 * label to label, and serves the model's data for drawing, captions and picking. The model is
 * fetched from the shared Data at each use and is not stored here. Ordinary moves go through
 * SetCurrent, which stores the new pair, has PositionUpdate check it and call the listener, and
 * restores the old pair if an index is invalid. Jump repeats single steps until the stepping mode
 * is satisfied, while MakePositionValid repairs the pair directly without calling the listener.
 */
#include "oxel/framework/gfx_interface.hpp"

#include <algorithm>
#include <cstring>

#include "oxel/framework/data.hpp"
#include "uilib/extent_fit.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"
#include "uiviews/picking.hpp"

namespace oxfw {

namespace {

const results::ResultModel& Model() { return oxfw::Data::Job.GetResultModel(); }

template <class T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}

template <class T>
const T& At(const std::vector<T>& v, int i) {
  // Does no range check; callers establish the index first.
  return v[static_cast<std::size_t>(i)];
}

// Copies record i out; false, copying nothing, for an index out of range.
template <class T>
bool CopyOut(const std::vector<T>& v, int i, T& out) {
  if (!InRange(v, i)) return false;
  out = At(v, i);
  return true;
}

// The slot of `pipe` in the point's pipe list, or -1.
int SlotAt(const results::ResultPoint& p, int pipe) {
  const auto it = std::find(p.pieces.begin(), p.pieces.end(), pipe);
  return it == p.pieces.end() ? -1 : static_cast<int>(it - p.pieces.begin());
}

// The entry after slot i that names a pipe, wrapping round; the n-th try is slot i itself.
int NextPipeAfter(const results::ResultPoint& p, int i) {
  // With an empty list the loop does not run, so there is no division by zero and the result is
  // -1.
  const int n = static_cast<int>(p.pieces.size());
  for (int k = 1; k <= n; ++k) {
    // Entries of -1 are passed over. For the list 5, -1, 8, slot 0 leads to 8 and slot 2 wraps
    // round to 5.
    const int e = p.pieces[static_cast<std::size_t>((i + k) % n)];
    if (e != -1) return e;
  }
  return -1;
}

uilib::ScreenPoint Window(const results::ResultPoint& p) { return uilib::WorldToScreen(p.x, p.y, p.z); }

}  // namespace

GfxInterface::GfxInterface() : Base_Gfx("OXEL") {}

GfxInterface& GetGfxInterface() {
  // Built on the first call and shared by all callers, so the current position is common to them.
  static GfxInterface gfx;
  return gfx;
}

int GfxInterface::GetPointCount() const { return static_cast<int>(Model().points.size()); }

uilib::Vector3D GfxInterface::GetPointCoordinates(int index) const {
  // PositionUpdate depends on this exception to detect a bad current point.
  if (!InRange(Model().points, index)) throw InvalidIndex();
  const results::ResultPoint& p = At(Model().points, index);
  return {p.x, p.y, p.z};
}

std::string GfxInterface::GetCalculationId() const {
  if (!Data::JobParameters) return {};
  const std::string& id = Data::JobParameters->ncalc;
  // Cuts the id at its first zero character. If there is none, find gives npos and the minimum is
  // the full size.
  return id.substr(0, std::min(id.size(), id.find('\0')));
}

std::string GfxInterface::GetModelName() const { return Data::JobName; }

// White is the answer until a colour function has been set.
uilib::ColourRef GfxInterface::GetColour(int index) const { return colours_ ? colours_(index) : 0xFFFFFFu; }

bool GfxInterface::IsJobLoaded() const { return Data::Loaded; }

bool GfxInterface::GetPoint(int index, results::ResultPoint& out) const { return CopyOut(Model().points, index, out); }
bool GfxInterface::GetPipe(int index, results::ResultPipe& out) const { return CopyOut(Model().pipes, index, out); }
bool GfxInterface::GetShownPipe(int index, results::ResultPipe& out) const {
  const auto& shown = Data::BranchShown;
  results::ResultPipe pipe;
  // The pipe's branch number is checked against the list of shown flags too, so a branch without a
  // flag counts as hidden. The pipe is fetched into a local copy so that out stays unchanged on
  // false.
  if (!GetPipe(index, pipe) || pipe.branch < 0 || pipe.branch >= static_cast<int>(shown.size()) ||
      !shown[static_cast<std::size_t>(pipe.branch)])
    return false;
  out = pipe;
  return true;
}
bool GfxInterface::GetBend(int index, results::BendArcRecord& out) const { return CopyOut(Model().arcs, index, out); }
bool GfxInterface::GetLabel(int index, results::ResultLabel& out) const { return CopyOut(Model().labels, index, out); }

int GfxInterface::GetPipeCount() const { return static_cast<int>(Model().pipes.size()); }
int GfxInterface::GetLabelCount() const { return static_cast<int>(Model().labels.size()); }

std::vector<int> GfxInterface::GetPipeList() const {
  std::vector<int> list(Model().pipes.size());
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
  return list;
}

// Several labels may stand at one point; the first in the list is returned, or -1 if there is
// none.
int GfxInterface::FindLabelIndex(int point) const {
  const auto& labels = Model().labels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].point == point) return static_cast<int>(i);
  return -1;
}

// The type and the two strings are also filled by GetLocation but are dropped here.
void GfxInterface::LocateCurrentPipe(int& branch, int& position, int& pointNumber, bool& atStart) const {
  int type = 0;
  std::string label, end;
  Data::GetLocation(current_point_, current_pipe_, branch, position, pointNumber, atStart, type, label, end);
}

// Compares the label's text exactly with both end names of each branch and takes the first match,
// testing the start before the end. With no match, or a bad label index, the outputs keep their
// values, so the caller should set them beforehand.
void GfxInterface::FindBranchEnd(int label, int& branch, int& position, bool& atStart) const {
  if (!InRange(Model().labels, label)) return;
  const std::string& name = At(Model().labels, label).text;
  const auto& branches = Model().branches;
  for (std::size_t b = 0; b < branches.size(); ++b) {
    if (branches[b].label1 == name) {
      branch = static_cast<int>(b);
      position = 0;
      atStart = true;
      return;
    }
    if (branches[b].label2 == name) {
      branch = static_cast<int>(b);
      // Positions count from 0, so the last of 5 pieces is at position 4.
      position = branches[b].pieces - 1;
      atStart = false;
      return;
    }
  }
}

std::string GfxInterface::GetCaption() const {
  if (!IsJobLoaded()) return {};
  // These starting values show through if the location is not filled in. The branch is raised by
  // one for display, so index 2 reads as Branch 3; the point number is shown as it is.
  int branch = -1, position = -1, number = -1;
  bool atStart = false;
  LocateCurrentPipe(branch, position, number, atStart);
  std::string caption;
  const int label = FindLabelIndex(current_point_);
  if (label >= 0) caption = "Label " + At(Model().labels, label).text + "  ";
  caption += "Branch " + std::to_string(branch + 1) + "  Pt " + std::to_string(number) + "  " +
             (atStart ? "Initial" : "Final");
  return caption;
}

std::string GfxInterface::GetResultsFileCaption() const {
  // The file's extension as it is named, so that the caption names a file that is there.
  const std::string extension = uilib::FileName(Data::ResultsPath).GetExtension();
  return GetModelName() + (extension.empty() ? ".sv1" : extension) + "  " + oxfw::Data::Job.GetResultsFileDate();
}

std::string GfxInterface::GetPrintTitle() const { return "OXEL: " + GetModelName(); }

void GfxInterface::GetLabelColours(int label, uilib::ColourRef& text, uilib::ColourRef& background) const {
  // Used for a label index out of range and for support values other than 1, 2 and 3.
  int index = 1;
  if (InRange(Model().labels, label)) {
    switch (At(Model().labels, label).support) {
      case 1: index = 0; break;
      case 2: index = 2; break;
      case 3: index = 3; break;
      default: break;
    }
  }
  text = background = GetColour(index);
}

// ---- movements

void GfxInterface::PositionUpdate() {
  // The main frame reads the current point's coordinates first; an index outside the job
  // throws there.
  GetPointCoordinates(current_point_);
  // Both indices are checked before the listener runs, so it is not called with one outside the
  // model. Whether the point is an end of the pipe is not checked; callers must pass a matching
  // pair.
  if (!InRange(Model().pipes, current_pipe_)) throw InvalidIndex();
  if (listener_) listener_();
}

// The new pair is stored first because PositionUpdate works on the members, not on parameters. On
// false the old pair is back.
bool GfxInterface::SetCurrent(int pipe, int point) {
  const int oldPipe = current_pipe_, oldPoint = current_point_;
  current_pipe_ = pipe;
  current_point_ = point;
  try {
    PositionUpdate();
  } catch (const InvalidIndex&) {
    current_pipe_ = oldPipe;
    current_point_ = oldPoint;
    return false;
  }
  return true;
}

void GfxInterface::MoveToPoint(int point) {
  const auto& pipes = Model().pipes;
  // Two passes, so that a pipe starting at the point is preferred to one that ends there, wherever
  // they are in the list. A point on no pipe leaves the position as it is.
  for (int end = 1; end <= 2; ++end) {
    for (std::size_t i = 0; i < pipes.size(); ++i) {
      if ((end == 1 ? pipes[i].point1 : pipes[i].point2) == point) {
        SetCurrent(static_cast<int>(i), point);
        return;
      }
    }
  }
}

// Spaces around either name are ignored and the first match wins. An unknown name moves nothing.
void GfxInterface::JumpToLabel(const std::string& name) {
  const std::string wanted = uilib::Trimmed(name);
  for (const results::ResultLabel& l : Model().labels) {
    if (uilib::Trimmed(l.text) == wanted) {
      MoveToPoint(l.point);
      return;
    }
  }
}

// Goes to the other end of the current pipe and on to the next pipe listed there. At point 2 on
// pipe 4 from 2 to 3, with pipes 4 and 7 listed at point 3, the new position is pipe 7, point 3.
// At a dead end the only pipe listed is the current one, so the point changes but the pipe does
// not, and the next step walks back.
bool GfxInterface::StepAlongPipes() {
  const auto& model = Model();
  if (!InRange(model.pipes, current_pipe_)) return false;
  const results::ResultPipe& pipe = At(model.pipes, current_pipe_);
  const int far = current_point_ == pipe.point1 ? pipe.point2 : pipe.point1;
  if (!InRange(model.points, far)) return false;
  const results::ResultPoint& p = At(model.points, far);
  if (p.pieces.empty()) return false;
  const int slot = SlotAt(p, current_pipe_);
  if (slot < 0) return false;
  const int next = NextPipeAfter(p, slot);
  if (next < 0) return false;
  return SetCurrent(next, far);
}

bool GfxInterface::StepToNextLabel() {
  const auto& labels = Model().labels;
  const int n = static_cast<int>(labels.size());
  if (n == 0) return false;
  // The next label that stands elsewhere: labels sharing the current point would hold the walk.
  const int k = FindLabelIndex(current_point_);
  for (int step = 1; step <= n; ++step) {
    // Without a label at the current point k is -1 and the search begins at label 0. From the last
    // label it wraps round to the first.
    const int j = ((k + step) % n + n) % n;
    if (At(labels, j).point == current_point_) continue;
    // JumpToLabel returns nothing and searches by text, so success is judged by comparing the
    // position before and after.
    const int pipe = current_pipe_, point = current_point_;
    JumpToLabel(At(labels, j).text);
    return pipe != current_pipe_ || point != current_point_;
  }
  return false;
}

// Tells whether the current position is a stop for the given mode. A missing pipe or label gives
// -1, which matches no type or support tested here. Modes not listed accept any position, so Jump
// then stops after one step.
bool GfxInterface::Qualifies(int mode) const {
  const auto& model = Model();
  const int type = InRange(model.pipes, current_pipe_) ? At(model.pipes, current_pipe_).type : -1;
  const int label = FindLabelIndex(current_point_);
  const int support = label >= 0 ? At(model.labels, label).support : -1;
  switch (mode) {
    case kStepBends: return type == 2 || type == 6;
    case kStepRigids: return type == 4;
    case kStepSpecials: return type == 3;
    case kStepLabels: return label >= 0;
    case kStepAnchors: return support == 1;
    case kStepConstraints: return support == 2;
    // A junction needs a label as well as more than two entries in the point's list; entries of -1
    // are counted too.
    case kStepJunctions:
      return label >= 0 && InRange(model.points, current_point_) &&
             At(model.points, current_point_).pieces.size() > 2;
    default: return true;
  }
}

// Moves on to the next position that qualifies. Since the steps use SetCurrent, the listener hears
// of each intermediate position as well.
void GfxInterface::Jump() {
  const int startPoint = current_point_, startPipe = current_pipe_;
  // Relies on the label modes being numbered without a gap from kStepLabels to kStepJunctions.
  const bool overLabels = stepping_mode_ >= kStepLabels && stepping_mode_ <= kStepJunctions;
  // A walk along the pipes comes back to its start within one pass over every pipe in both
  // directions; one over the labels is ended after one pass over the labels.
  const int limit = overLabels ? GetLabelCount() : 2 * GetPipeCount() + 1;
  bool found = false;
  for (int steps = 0; steps < limit; ++steps) {
    // A step that cannot be made ends the walk. A walk along the pipes then stays where it got to,
    // while one over the labels is taken back below.
    if (!(overLabels ? StepToNextLabel() : StepAlongPipes())) break;
    // Coming back to the starting point also ends the walk, otherwise a mode that nothing
    // satisfies would run to the limit.
    if (Qualifies(stepping_mode_) || current_point_ == startPoint) {
      found = true;
      break;
    }
  }
  // A pass over the labels that found none goes back to where it began.
  if (overLabels && !found) {
    current_point_ = startPoint;
    current_pipe_ = startPipe;
  }
  try {
    // The way back above writes the members directly, so this call is what tells the listener
    // about it. An invalid position, as in an empty model, is ignored.
    PositionUpdate();
  } catch (const InvalidIndex&) {
  }
}

// Switches to the next pipe meeting at the current point and leaves the point alone. Repeated
// calls go round the list. If the point has a single pipe it is selected again, and the listener
// is still called.
void GfxInterface::Change() {
  if (!InRange(Model().points, current_point_)) return;
  const results::ResultPoint& p = At(Model().points, current_point_);
  const int slot = SlotAt(p, current_pipe_);
  if (slot < 0) return;
  const int next = NextPipeAfter(p, slot);
  if (next >= 0) SetCurrent(next, current_point_);
}

void GfxInterface::SetSteppingMode(int mode) {
  if (mode == stepping_mode_) return;
  // Stored before the checks below because Jump reads the member. A mode outside the known range
  // is kept too, but causes no move.
  stepping_mode_ = mode;
  if (mode < 0 || mode > kStepJunctions) return;
  bool qualifies;
  if (mode == kStepJunctions) {
    // Unlike Qualifies, this asks for no label, so choosing the mode at an unlabelled point with
    // three entries does not move away from it.
    qualifies = InRange(Model().points, current_point_) && At(Model().points, current_point_).pieces.size() > 2;
  } else {
    qualifies = Qualifies(mode);
  }
  if (!qualifies) Jump();
}

// Keeps the position if the point exists and is an end of the current pipe. Otherwise it falls
// back to the start of the first pipe, or to -1 for both when there are no pipes.
void GfxInterface::MakePositionValid() {
  const auto& pipes = Model().pipes;
  if (InRange(pipes, current_pipe_)) {
    const results::ResultPipe& p = At(pipes, current_pipe_);
    if ((current_point_ == p.point1 || current_point_ == p.point2) && InRange(Model().points, current_point_)) return;
  }
  if (pipes.empty()) {
    current_pipe_ = current_point_ = -1;
    return;
  }
  current_pipe_ = 0;
  current_point_ = pipes.front().point1;
}

// ---- view operations

void GfxInterface::FitToView(int cornerWidth, int cornerHeight) {
  // Comes before the camera's extent and orientation are read, so the fit below is built on the
  // values this call leaves.
  FitModelToView();
  const auto& model = Model();
  uilib::Camera& camera = uilib::ViewCamera();
  uilib::ViewFit fit(camera.extent, camera.orientation);
  for (int i = 0; i < GetPipeCount(); ++i) {
    results::ResultPipe pipe;
    // Pipes of hidden branches do not influence the fit.
    if (!GetShownPipe(i, pipe)) continue;
    for (int end : {pipe.point1, pipe.point2}) {
      if (!InRange(model.points, end)) continue;
      const results::ResultPoint& p = At(model.points, end);
      fit.Add(uilib::Vector3D(p.x, p.y, p.z));
    }
  }
  // Room for each drawn label's name written right of its point, at its offset.
  if (!Data::LabelsHidden)
    for (int i = 0; i < GetLabelCount(); ++i) {
      results::ResultLabel label;
      if (!Data::LabelDisplayed(i) || !GetLabel(i, label)) continue;
      // A label without an offset entry of its own is measured with the default offset.
      const int dx = InRange(Data::LabelOffsets, i) ? At(Data::LabelOffsets, i).dx : LabelOffset{}.dx;
      fit.KeepRightRoom(uilib::LabelRoomPixels(dx, label.text.size()));
    }
  fit.Apply(camera.viewport, cornerWidth, cornerHeight);
}

void GfxInterface::CentreCurrentPoint() {
  uilib::Vector3D p;
  // Without valid coordinates the view stays where it is.
  if (!CurrentPointCoordinates(p)) return;
  uilib::ViewCamera().viewport.SetCentre(
      uilib::ModelToView(uilib::ViewCamera().extent, uilib::ViewCamera().orientation, p));
}

// Mode 0 picks among all pipes. Mode 1 first picks a point and then one of the pipes that meet
// there. For other modes, or when nothing is hit, pipe and point are -1.
void GfxInterface::HitTest(int mode, int x, int y, int& pipe, int& point) const {
  pipe = point = -1;
  const auto& model = Model();
  const uilib::Point2D cursor(x, y);
  if (mode == 0) {
    uilib::PipePick pick(cursor);
    for (std::size_t i = 0; i < model.pipes.size(); ++i) {
      const results::ResultPipe& p = model.pipes[i];
      // Both ends are needed to place the pipe on the screen, so one with a missing end cannot be
      // picked.
      if (!InRange(model.points, p.point1) || !InRange(model.points, p.point2)) continue;
      pick.OfferPipe(static_cast<int>(i), p.point1, Window(At(model.points, p.point1)), p.point2,
                     Window(At(model.points, p.point2)));
    }
    pick.Result(pipe, point);
  } else if (mode == 1) {
    uilib::PointPick pick(cursor);
    for (std::size_t i = 0; i < model.points.size(); ++i) pick.OfferPoint(static_cast<int>(i), Window(model.points[i]));
    const int chosen = pick.Point();
    if (chosen < 0) return;
    const results::ResultPoint& n = At(model.points, chosen);
    const uilib::ScreenPoint at = Window(n);
    // The first four slots of the point's list.
    for (std::size_t s = 0; s < std::min<std::size_t>(4, n.pieces.size()); ++s) {
      const int candidate = n.pieces[s];
      // Also skips the list's empty entries, which hold -1. They still use up one of the four
      // slots.
      if (!InRange(model.pipes, candidate)) continue;
      const results::ResultPipe& p = At(model.pipes, candidate);
      const int other = p.point1 == chosen ? p.point2 : p.point1;
      if (!InRange(model.points, other)) continue;
      pick.OfferPipe(candidate, at, Window(At(model.points, other)));
    }
    pick.Result(pipe, point);
  }
}

// Adds the shift to the label's present offset, so repeated moves add up. The number selects the
// list: below kUserLabelBase it is an index into the model's label offsets, from there a user
// label, and from kHighRankLabelBase a high-rank label. Negative numbers and those past the end of
// their list are ignored.
void GfxInterface::MoveLabel(int label, int dx, int dy) {
  if (label < 0) return;
  if (label < kUserLabelBase) {
    if (!InRange(Data::LabelOffsets, label)) return;
    LabelOffset& o = Data::LabelOffsets[static_cast<std::size_t>(label)];
    o.dx += dx;
    o.dy += dy;
    return;
  }
  std::vector<ExtraLabel>& list = label < kHighRankLabelBase ? Data::UserLabels : Data::HighRankLabels;
  // Taking off the base of the chosen range turns the number into an index, so kUserLabelBase
  // itself means user label 0.
  const int index = label - (label < kHighRankLabelBase ? kUserLabelBase : kHighRankLabelBase);
  if (!InRange(list, index)) return;
  ExtraLabel& e = list[static_cast<std::size_t>(index)];
  e.dx += dx;
  e.dy += dy;
}

}  // namespace oxfw
