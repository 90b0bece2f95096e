// The commands the current view answers before the frame: the zoom, zoom by dragging and the
// pans by ten pixels.
#include <map>

#include "vormshell/command_table.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

std::map<int, ViewCommand>& ViewTable() {
  static std::map<int, ViewCommand> table;
  return table;
}

}  // namespace

void RegisterViewCommand(int id, ViewCommand run) { ViewTable()[id] = std::move(run); }

const ViewCommand* FindViewCommand(int id) {
  const auto it = ViewTable().find(id);
  return it == ViewTable().end() || !it->second ? nullptr : &it->second;
}

void InstallViewCommands() {
  RegisterViewCommand(1003, [](vormviews::CVormView& v) { v.SetZoomByDragging(!v.IsZoomByDragging()); });
  RegisterViewCommand(1004, [](vormviews::CVormView& v) { v.OnZoomIn(); });
  RegisterViewCommand(1005, [](vormviews::CVormView& v) { v.OnZoomOut(); });
  RegisterViewCommand(32850, [](vormviews::CVormView& v) { v.NudgeLeft(); });
  RegisterViewCommand(32851, [](vormviews::CVormView& v) { v.NudgeRight(); });
  RegisterViewCommand(32852, [](vormviews::CVormView& v) { v.NudgeUp(); });
  RegisterViewCommand(32853, [](vormviews::CVormView& v) { v.NudgeDown(); });
}

}  // namespace vormshell
