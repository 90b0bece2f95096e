#include "starters/driver.hpp"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "rt/system.hpp"

namespace starters {

void Console::Print(const std::string& text) {
  out_ << text << '\n';
  out_.flush();
}

StepRun RunProgram(Console& con, const std::string& folder, const std::string& program,
                   const std::string& job) {
  StepRun run;
  // Our own output must be out before the child writes to the same console.
  std::fflush(stdout);
  run.outcome = rt::run_process({folder + program, job});
  run.result = run.outcome.code();
  if (run.outcome.kind == rt::ProcessResult::Kind::NotStarted) con.Print("Error: " + run.outcome.message);
  return run;
}

void PrintErrorText(Console& con, const StepRun& run) {
  std::string text;
  switch (run.outcome.kind) {
    case rt::ProcessResult::Kind::NotStarted: text = std::strerror(run.outcome.error); break;
    case rt::ProcessResult::Kind::Signalled: text = run.outcome.message; break;
    // A program that ran and ended with a code of its own: the failure line has the code and its
    // listing's lines say why; no system text belongs to it.
    case rt::ProcessResult::Kind::Exited: return;
  }
  con.Print("Error msg: " + text);
}

void SafeDeleteFile(const std::string& path) {
  // Each call removes the first remaining spelling; it fails once none is left (or one cannot go).
  for (int guard = 0; guard < 1000 && rt::delete_file(path); ++guard) {
  }
}

void DeleteJobFiles(const std::string& job, const std::vector<std::string>& extensions) {
  for (const auto& ext : extensions) SafeDeleteFile(job + "." + ext);
}

std::uint64_t FileSize(const std::string& path) {
  auto f = rt::find_file(path);
  struct stat st;
  if (!f || ::stat(f->c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::string Trimmed(const std::string& text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const std::size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

std::string UpperCased(const std::string& text) {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ProgramFolder() { return rt::program_folder(); }

}  // namespace starters
