// STATIC: the statics solver's main program.
#include "glue.hpp"
#include "statics/statics.hpp"

int main() {
  statics::Statics S;
  const int status = statics::run(S);
  statics::glue::endva();
  statics::glue::tl5end(status);
}
