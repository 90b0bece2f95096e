// DSGC06: the BS 3351 code check of a solved piping system.
#include "bs3351.hpp"

int main() {
  BS3351::BS3351Hooks hooks;
  STRESS_PROCS::POSTPROCESSOR(hooks);
}
