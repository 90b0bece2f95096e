// DSGC14: the ASME B31.4 code check of a solved piping system.
#include "b31_4.hpp"

int main() {
  B31_4::B31_4Hooks hooks;
  STRESS_PROCS::POSTPROCESSOR(hooks);
}
