// The text report of a pipe-size table: the notes, then every pipe size in the order of
// PipeSizeLess, grouped by nominal size, each group under its own heading. Lines end CR LF.
#pragma once
#include <iosfwd>

#include "libfiles/pipe.hpp"

namespace libedit {

inline constexpr const char* kPipeReportTitle = "TALV System Pipe Geometry Library: ";

// The report's name of a table: "Standard Pipe Geometry" or "User Pipe Geometry".
const char* PipeTableName(bool user);

// The notes and the table lines (what follows the title and its empty line).
void WritePipeReportBody(std::ostream& out, const libfiles::PipeSizeTable& table);

}  // namespace libedit
