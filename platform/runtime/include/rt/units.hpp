// The unit table of the console programs: files opened on unit numbers with the properties of a
// Fortran-style open (sequential or direct, formatted or unformatted, status, action, append).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class Access { Sequential, Direct };
enum class Form { Formatted, Unformatted };
enum class Status { Unknown, Old, New, Replace };
enum class Action { ReadWrite, Read, Write };
enum class Dispose { AsOpened, Keep, Delete };

struct OpenSpec {
  std::string name;            // file name; found case-insensitively in its folder when not exact
  Access access = Access::Sequential;
  Form form = Form::Formatted;
  Status status = Status::Unknown;
  Action action = Action::ReadWrite;
  bool append = false;         // sequential: position after the existing content
  std::size_t recl = 0;        // direct: record length in bytes
  bool delete_on_close = false;  // the disposition of a plain close
};

// Opens `unit` (closing whatever was open on it). Returns 0, or a non-zero error code.
int open_unit(int unit, const OpenSpec& spec);
// Closes `unit`; nothing when it is not open.
void close_unit(int unit, Dispose d = Dispose::AsOpened);
bool unit_is_open(int unit);
std::string unit_name(int unit);

// Formatted sequential records (lines without the line feed).
void write_line(int unit, std::string_view line);
bool read_line(int unit, std::string& line);  // false at end of file

// Unformatted sequential records, framed as the binary model file frames them.
void write_record(int unit, const void* data, std::size_t n);
inline void write_record(int unit, const std::vector<char>& b) { write_record(unit, b.data(), b.size()); }
bool read_record(int unit, std::vector<char>& bytes);  // false at end of file; FormatError on bad framing
void backspace(int unit);
void rewind(int unit);

// Direct-access records of the unit's record length, counted from 1.
bool read_direct(int unit, long rec, void* buf, std::size_t n);   // false when the read fails
void write_direct(int unit, long rec, const void* buf, std::size_t n);

}  // namespace rt
