// DSGC13: the ASME B31.3 code check of a solved piping system.
#include "b31_3.hpp"

int main() {
  B31_3::B31_3Hooks hooks;
  STRESS_PROCS::POSTPROCESSOR(hooks);
}
