// The centre-line (or 3D) view of the L-shaped line in a 1000 x 600 window saved through the view's own
// "Save view as bitmap": Width 1000, black background, no margins, border or header, 24-bit.
// The caller provides the application, the settings store and the current document.
#pragma once
#include <string>

#include "test_host.hpp"
#include "view_scene.hpp"
#include "vormviews/child_view.hpp"

namespace views_test {

// `View` is the view class saved: the centre-line view, or the 3D view (its header included by
// the caller).
template <class View = vormviews::CChildView>
bool SaveLineSnapshot(vormdoc::TDoc& doc, const std::string& path) {
  views_scene::BuildLineWithBend(doc);
  TestHost host;
  vormviews::ViewHost* previous = vormviews::SetViewHost(&host);
  vormviews::GfxInterface& gfx = vormviews::GetGfxInterface();
  gfx.LoadDisplaySettings();
  View view;
  view.resize(1000, 600);
  uilib::SetViewportSize(1000, 600);
  uilib::ViewBackgroundColour = 0;
  doc.FitViewToModel();
  const auto runner = vormviews::CVormView::SetBitmapDialogRunner([&](uilib::BitmapSettings& s) {
    s.SetFileName(path);
    s.width = 1000;
    s.black_background = 1;
    s.copy_to_clipboard = 0;
    s.monochrome = 0;
    s.font_scale = 10;
    return true;
  });
  uilib::PrintViewSettings options;
  options.printing = false;
  options.left_margin = options.right_margin = options.top_margin = options.bottom_margin = 0.0;
  options.show_border = false;
  options.show_header = false;
  options.colour_map = uilib::kScreenMap;
  const bool saved = view.SaveViewAsBitmap(options);
  vormviews::CVormView::SetBitmapDialogRunner(runner);
  vormviews::SetViewHost(previous);
  return saved;
}

}  // namespace views_test
