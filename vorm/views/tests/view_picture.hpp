// The picture a view shows after a rebuild, for the picture checks of the editor's view tests:
// the frame buffer of the 3D view, the widget's own drawing for the centre-line view.
#pragma once
#include <QCoreApplication>
#include <QImage>
#include <type_traits>

#include "vormviews/opengl_view.hpp"

namespace views_test {

template <class View>
QImage GrabPicture(View& view) {
  view.Rebuild();
  QCoreApplication::processEvents();
  if constexpr (std::is_same_v<View, vormviews::COpenGLView>)
    return view.grabFramebuffer();
  else
    return view.grab().toImage();
}

}  // namespace views_test
