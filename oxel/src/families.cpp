#include "main_frame.hpp"
#include "oxel/families/statics.hpp"
#include "oxel/families/stress_family.hpp"

namespace oxel {

void RegisterResultFamilies() {
  oxfam::RegisterStaticsFamilies();
  oxfam::RegisterB313();
  oxfam::RegisterB311();
}

}  // namespace oxel
