#include "modeldlgs/library_calls.hpp"

namespace modeldlgs {

LibraryCalls& Libraries() {
  static LibraryCalls calls;
  return calls;
}

}  // namespace modeldlgs
