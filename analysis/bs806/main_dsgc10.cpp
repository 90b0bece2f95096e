// DSGC10: the BS 7159 check of a solved glass-reinforced plastic piping system.
#include "bs806.hpp"

int main() {
  BS806::Bs7159Check check;
  check.RUN();
}
