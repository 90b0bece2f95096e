// DSGC18: the ASME B31.1 code check of a solved piping system.
#include "b31_1.hpp"

int main() {
  B31_1::B31_1Hooks hooks;
  STRESS_PROCS::POSTPROCESSOR(hooks);
}
