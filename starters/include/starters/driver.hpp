// What the run driver and the input check driver share: their console output, the start of a
// step's program from the program folder, the error-text line and the small file and text helpers.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rt/process.hpp"

namespace starters {

inline constexpr const char* kMissingJobName = "Fatal Error: You must supply the job name as arg 1";
inline constexpr int kExitNoJobName = 2;
inline constexpr int kExitCannotOpen = 5;

// Console output of a driver: every line goes out at once, so that it stands in order with the
// output of the child programs, which write to the same standard output.
class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}
  void Print(const std::string& text);

 private:
  std::ostream& out_;
};

// The outcome of one step's program.
struct StepRun {
  rt::ProcessResult outcome;
  int result = 0;  // exit status, 128 + signal, or the system error number when it did not start
};

// Starts folder + program with the job name as its one argument, in the current folder, and waits
// for its end. A program that cannot be started gets the line "Error: " + the reason (naming the
// program) on the console.
StepRun RunProgram(Console& con, const std::string& folder, const std::string& program,
                   const std::string& job);

// "Error msg: " and what is known of a non-zero result: the system's text for a program that did
// not start, the signal that ended one, "unspecified" for a program's own exit code.
void PrintErrorText(Console& con, const StepRun& run);

// The result in the two number forms of the failure lines.
inline std::string SignedNumber(int result) { return std::to_string(static_cast<std::int32_t>(result)); }
inline std::string UnsignedNumber(int result) { return std::to_string(static_cast<std::uint32_t>(result)); }

// Deletes the file under every spelling of its name that differs only in case, so that an old
// result cannot pass for a new one; files that cannot be deleted are left.
void SafeDeleteFile(const std::string& path);
// The job name + "." + each extension, deleted with SafeDeleteFile.
void DeleteJobFiles(const std::string& job, const std::vector<std::string>& extensions);

// Size in bytes of the file (found as rt::find_file finds it); 0 when it cannot be found.
std::uint64_t FileSize(const std::string& path);

// The text without leading and trailing blanks.
std::string Trimmed(const std::string& text);
// The text with its ASCII letters upper-cased.
std::string UpperCased(const std::string& text);

// The folder of the running program with a closing "/" (empty when it cannot be told).
std::string ProgramFolder();

}  // namespace starters
