#include "app.hpp"

// The library manager reads no command line.
int main(int argc, char** argv) { return libedit::RunLibedit(argc, argv); }
