// A fresh folder under the system's temporary folder, removed with its contents afterwards; an
// environment variable or the current folder set for a scope.
#pragma once
#include "../../tests/support/include/talvtest/scoped_env.hpp"
#include "../../tests/support/include/talvtest/temp_dir.hpp"

using TempFolder = talvtest::TempDir;
using talvtest::CurrentFolder;
using talvtest::ScopedEnv;
