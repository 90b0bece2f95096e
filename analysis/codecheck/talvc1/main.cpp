// TALVC1: the classical stress check of every static load case of a solved piping system.
#include "classical.hpp"

int main() { TALVC1::MAIN_PROGRAM(); }
