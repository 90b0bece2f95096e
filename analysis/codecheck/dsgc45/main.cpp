// DSGC45: the EN 13480 code check of a solved piping system.
#include "en13480.hpp"

int main() {
  EN13480::EN13480Hooks hooks;
  STRESS_PROCS::POSTPROCESSOR(hooks);
}
