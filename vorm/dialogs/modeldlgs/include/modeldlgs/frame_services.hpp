// What the model data dialogs need of the editor's main frame, as replaceable functions: the
// main frame installs its own when it starts; until then (and in tests) the defaults below work
// on the current document alone.
#pragma once
#include <functional>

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
};

// The program-wide services; the defaults are put back with ResetFrameServices.
FrameServices& Frame();
void ResetFrameServices();

}  // namespace modeldlgs
