#include "uiviews/gl_calls.hpp"

namespace uilib {

void GlCalls::DrawArrays(unsigned mode, const double* v, const double* n, int count) {
  Begin(mode);
  for (int i = 0; i < count; ++i) {
    Normal(n[3 * i], n[3 * i + 1], n[3 * i + 2]);
    Vertex(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
  }
  End();
}

}  // namespace uilib
