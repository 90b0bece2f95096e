// What the tests of the recorded OpenGL drawing share: a GL view that shows no errors, the grey
// colour map and a count of the recorded primitives by mode.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "uiviews/base_gl_view.hpp"
#include "uiviews/gl_recorder.hpp"

namespace views_test {

class TestView : public uilib::CBaseGLView {
 public:
  using CBaseGLView::CBaseGLView;
  void ShowError(const std::string&) override {}
};

// Colour index i is the grey 0x0i0i0i, so a colour tells the index it came from.
inline uilib::ColourRef Grey(int index) { return static_cast<uilib::ColourRef>(index) * 0x010101u; }

inline std::map<unsigned, int> Count(const std::vector<uilib::GlRecorder::Primitive>& p) {
  std::map<unsigned, int> n;
  for (const auto& q : p) ++n[q.mode];
  return n;
}

}  // namespace views_test
