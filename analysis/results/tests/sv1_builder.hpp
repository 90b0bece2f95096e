// The results program's tests build their results files with the shared builder of the tests.
#pragma once
#include "talvtest/sv1_builder.hpp"

namespace sv1build = talvtest::sv1build;
