// The editor's and the results program's seeds of fuzz_write_seeds.
#pragma once
#include <filesystem>

void write_editor_seeds(const std::filesystem::path& top);
