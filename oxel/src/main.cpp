#include "app.hpp"

int main(int argc, char** argv) { return oxel::RunOxel(argc, argv); }
