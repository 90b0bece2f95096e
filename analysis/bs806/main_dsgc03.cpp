// DSGC03: the BS 806 check of a solved piping system.
#include "bs806.hpp"

int main() {
  BS806::Bs806Check check;
  check.RUN();
}
