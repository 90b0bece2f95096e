// What the model data dialogs need of the editor's main frame, as replaceable functions: the
// main frame installs its own when it starts; until then (and in tests) the defaults below work
// on the current document alone.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "uiviews/base_gfx.hpp"

namespace modeldlgs {

// The DXF drawing options: the views' display-settings record.
using TDXFOptions = uilib::DisplaySettings;

struct FrameServices {
  // The nozzle orientation and pipe-size check after a point moved (default: nothing).
  std::function<void()> check_nozzle_pipe_size;
  // "&Change" (905): the next pipe at the current point becomes current (default: the document's).
  std::function<void()> change_pipe;
  // "&Jump" (904): to the other end of the current pipe (default: the document's current state).
  std::function<void()> jump;
  // The current view is rebuilt and redrawn (default: nothing).
  std::function<void()> refresh_view;
  // The display settings in effect in the current view (default: a default record).
  std::function<TDXFOptions()> display_settings;
  // The DXF export of the current view with the options (default: nothing).
  std::function<void(const TDXFOptions&)> export_view_to_dxf;

  // ---- adding pipes from the current point and removing fittings (defaults: the editing
  // functions on the document alone, editops/pipe_addition.hpp)
  // To a new point at the absolute co-ordinates (job length units): the new pipe's index.
  std::function<int(double x, double y, double z)> add_pipe_to_point;
  // Along the vector, with the fitting key, reducer, special part and rigid part indices (-1
  // none): the new pipe's index.
  std::function<int(double dx, double dy, double dz, int fitting, int reducer, int special, int rigid)>
      add_pipe_by_vector;
  // To the named label's point, closing the branch: the new pipe's index, or -1.
  std::function<int(const std::string& label)> add_pipe_to_label;
  // The current pipe's fittings go: ask about adjacent fittings, join at the current point too,
  // record the undo step "remove fitting(s)".
  std::function<void(bool ask, bool join_current, bool record_undo)> remove_fitting;
  // Before a new pipe joins a point where `kind` pipes meet (2: a tee, 3: a four-way junction,
  // 4: refused): the label there and the new pipe's direction. False refuses the pipe.
  std::function<bool(int kind, int label, const std::array<double, 3>& direction)> confirm_junction;
};

// The program-wide services; the defaults are put back with ResetFrameServices.
FrameServices& Frame();
void ResetFrameServices();

}  // namespace modeldlgs
