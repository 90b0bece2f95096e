// Files and clock of the console programs.
//
// Paths use "/" as separator. A file that does not exist under its exact name is looked for by a
// case-insensitive match of its file name (not of its folders) in its folder, because job files
// come from systems where names are case-insensitive and programs spell extensions differently.
// When several names in the folder match, the first in byte order is taken, so the choice is stable.
// Folders are not files: find_file and file_exists never report a folder.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace rt {

// The exact path when it exists, else the path with the file name as spelt in the folder when a
// case-insensitive match exists, else nothing.
std::optional<std::string> find_file(const std::string& path);
// True when find_file finds the file.
bool file_exists(const std::string& path);
// Deletes the file (found as find_file finds it). False when there was nothing to delete or the
// deletion failed.
bool delete_file(const std::string& path);

// Last-write date and time of a file, in local time.
struct FileTime {
  int day = 0, month = 0, year = 0;  // four-digit year
  int hour = 0, minute = 0;
};
// Nothing when the file is not found (find_file).
std::optional<FileTime> file_write_time(const std::string& path);

struct Date {
  int day = 0, month = 0, year = 0;  // four-digit year
};
struct TimeOfDay {
  int hour = 0, minute = 0;
};
// Today's date in universal time (not local time).
Date utc_date();
// The current local time of day.
TimeOfDay local_time_of_day();

// For a program that builds a large model in memory: the heap grows in one reserved stretch of
// `bytes` (address space only, nothing is touched) that the kernel backs with transparent huge
// pages where it allows them, so that filling it costs one page fault per 2 MB instead of one per
// 4 KB. Blocks below `bytes` stay in that heap, and the next ones start at a 2 MB boundary (the
// small pages below it are left untouched). Call it once, early; it changes no result.
// True when the stretch is reserved and the kernel took the advice for all of it.
bool reserve_heap(std::size_t bytes);

// Full path of the running program's file (from /proc/self/exe); empty when it cannot be read.
std::string program_path();
// Folder of the running program with a closing "/"; empty when program_path() is empty.
std::string program_folder();

}  // namespace rt
