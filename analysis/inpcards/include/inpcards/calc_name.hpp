// The calculation name of an analysis input file, as the model and results files made from it
// carry it, so that a program can tell a file of another job from the job's own.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace inpcards {

// The calculation name of the input at `path`: the text of its first card when that is a "1"
// card, blanks at both ends removed. None when the file cannot be read or does not begin with a
// "1" card (blank lines aside).
std::optional<std::string> input_calculation_name(const std::string& path);

// The calculation name as a model or results file holds it: its first 16 characters, trailing
// blanks removed.
std::string stored_calculation_name(std::string_view name);

// True when two calculation names are one as a model or results file holds them.
bool same_calculation_name(std::string_view a, std::string_view b);

}  // namespace inpcards
