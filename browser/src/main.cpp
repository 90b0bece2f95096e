#include "app.hpp"

int main(int argc, char** argv) { return browser::RunBrowser(argc, argv); }
