// The Move commands (Jump, Change) and the view commands that turn the camera: the views along
// an axis, the user views and the insulation toggle.
#include "cmd_internal.hpp"
#include "editops/editops.hpp"
#include "vormshell/shell_commands.hpp"
#include "vormviews/gfx_interface.hpp"

namespace vormshell {

using namespace vormdoc;

namespace {

using cmd::Doc;
using cmd::State;

// From the slot after `s` round to `s` itself, the first pipe that the point can be current on.
bool StepThroughSlots(TDoc& d, int point, const TVormPoint& p, int s) {
  for (int k = 1; k <= 4; ++k) {
    const int pipe = p.pipes[static_cast<std::size_t>((s + k) % 4)];
    if (pipe != -1 && d.SetCurrentPoint(point, pipe)) return true;
  }
  return false;
}

int SlotOf(const TVormPoint& p, int pipe) {
  for (int s = 0; s < 4; ++s)
    if (p.pipes[static_cast<std::size_t>(s)] == pipe) return s;
  return -1;
}

// (rotation, elevation) of the view direction table.
constexpr double kDirections[6][2] = {{180, 0}, {0, 0}, {0, -90}, {0, 90}, {270, 0}, {90, 0}};

}  // namespace

void Jump(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d) return;
  const TCurrentState s = State();
  if (!editops::IsVisualGroupActive()) {
    TPipe pipe;
    if (!d->GetPipe(s.pipe, pipe)) return;
    const int far = pipe.start == s.point ? pipe.end : pipe.start;
    TVormPoint f;
    if (!d->GetPoint(far, f)) return;
    const int slot = SlotOf(f, s.pipe);
    if (slot == -1) return;
    if (StepThroughSlots(*d, far, f, slot)) {
      c.KeepPointVisible();
      c.Refresh(true);
    }
    return;
  }
  const int label_point = d->NextLabelledPoint(s.point, s.pipe);
  TVormPoint l;
  if (!d->GetPoint(label_point, l)) return;
  int first = -1;
  for (int k = 0; k < 4 && first == -1; ++k) {
    const int pipe = l.pipes[static_cast<std::size_t>(k)];
    if (pipe != -1 && d->GetBranchOfPipe(pipe) == s.branch) first = k;
  }
  if (first == -1) return;
  int candidate = -1;
  for (int k = 1; k <= 4; ++k) {
    const int pipe = l.pipes[static_cast<std::size_t>((first + k) % 4)];
    if (pipe == -1) continue;
    candidate = pipe;
    if (d->GetBranchOfPipe(pipe) != s.branch) break;
  }
  d->SetCurrentPoint(label_point, candidate);
  c.KeepPointVisible();
  c.Rebuild();
}

void JumpCommand(const CommandContext& c, bool include) {
  if (!MayLeaveCurrentPoint(c)) return;
  if (editops::IsVisualGroupActive()) {
    TDoc* d = Doc();
    const int branch = d ? d->GetBranchOfPipe(State().pipe) : -1;
    if (include && c.include_group_branch) c.include_group_branch(branch);
    if (!include && c.exclude_group_branch) c.exclude_group_branch(branch);
  }
  Jump(c);
}

void Change(const CommandContext& c) {
  TDoc* d = Doc();
  if (!d || !MayLeaveCurrentPoint(c)) return;
  const TCurrentState s = State();
  TVormPoint p;
  if (!d->GetPoint(s.point, p)) return;
  const int slot = SlotOf(p, s.pipe);
  if (slot == -1) return;
  if (StepThroughSlots(*d, s.point, p, slot)) {
    c.KeepPointVisible();
    c.Refresh(true);
  }
}

bool ViewAlongAngles(int command, const std::string& vertical_axis, double& rotation, double& elevation) {
  const char v = vertical_axis.empty() ? '\0' : vertical_axis[0];
  int row = 0;
  switch (command) {
    case 32824: row = v == 'X' ? 2 : v == 'Z' ? 4 : 0; break;                          // +X
    case 32819: row = v == 'X' ? 3 : v == 'Y' ? 1 : v == 'Z' ? 5 : 0; break;           // -X
    case 32821: row = v == 'X' ? 4 : v == 'Y' ? 2 : 0; break;                          // +Y
    case 32825: row = v == 'Y' ? 4 : v == 'Z' ? 2 : 0; break;                          // +Z
    case 32822: row = v == 'X' ? 1 : v == 'Y' ? 5 : v == 'Z' ? 3 : 0; break;           // -Z
    default: return false;
  }
  rotation = kDirections[row][0];
  elevation = kDirections[row][1];
  return true;
}

bool ViewDirectionAngles(int direction, const std::string& vertical_axis, double& rotation, double& elevation) {
  // -Y has no command of its own: it looks the opposite way to +Y (the table's rows pair up).
  if (direction == 4) {
    if (!ViewAlongAngles(32821, vertical_axis, rotation, elevation)) return false;
    for (int row = 0; row < 6; ++row)
      if (kDirections[row][0] == rotation && kDirections[row][1] == elevation) {
        rotation = kDirections[row ^ 1][0];
        elevation = kDirections[row ^ 1][1];
        return true;
      }
    return false;
  }
  static constexpr int kCommands[] = {0, 32824, 32819, 32821, 0, 32825, 32822};
  if (direction < 1 || direction > 6) return false;
  return ViewAlongAngles(kCommands[direction], vertical_axis, rotation, elevation);
}

void ViewAlong(const CommandContext& c, int command) {
  double rotation = 0.0, elevation = 0.0;
  if (!ViewAlongAngles(command, editops::GetVerticalAxis(), rotation, elevation)) return;
  vormviews::GetGfxInterface().SetViewAngles(rotation, elevation);
  c.Refresh(false);
}

void ApplyUserView(const CommandContext& c, const uilib::UserViewList& views, int command) {
  uilib::UserView view;
  if (!views.GetView(command - 1524, view)) return;
  vormviews::GetGfxInterface().SetViewAngles(view.GetRotation(), view.GetElevation());
  c.Refresh(false);
}

void ToggleInsulation(const CommandContext& c) {
  vormviews::GetGfxInterface().GetDisplaySettings().ToggleInsulation();
  c.Rebuild();
}

}  // namespace vormshell
