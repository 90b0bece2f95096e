#include "starters/datacheck.hpp"

#include <fstream>

#include "rt/system.hpp"

namespace datacheck {

using starters::Console;

namespace {

constexpr const char* kBlanks = " \t";
constexpr std::uint64_t kMinExtraDataBytes = 23;

bool begins_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<std::string> DataLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t b = line.find_first_not_of(kBlanks);
    if (b == std::string::npos) continue;
    const std::size_t e = line.find_last_not_of(kBlanks);
    std::string data = line.substr(b, e - b + 1);
    if (data[0] == '#' || data[0] == '!') continue;
    lines.push_back(std::move(data));
  }
  return lines;
}

InputKind ClassifyInput(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  while (n < lines.size() && lines[n][0] == '1') ++n;
  if (n == 7) return InputKind::Kelmar;
  if (n >= 9) return InputKind::Analysis;
  if (lines.size() >= 2 && begins_with(lines[0], "NAME") && begins_with(lines[1], "TITLE"))
    return InputKind::Thermal;
  for (const char* pair : {"TI", "CA", "OP", "FI"}) {
    bool seen = false;
    for (const auto& l : lines) {
      if (l.find(pair) != std::string::npos) {
        seen = true;
        break;
      }
    }
    if (!seen) return InputKind::Unknown;
  }
  return InputKind::Keyword;
}

int datacheckCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         const std::string& program_folder) {
  if (args.size() < 2) {
    err << starters::kMissingJobName << '\n';
    err.flush();
    return starters::kExitNoJobName;
  }
  Run run(args[1], program_folder, out);
  return run.Execute();
}

Run::Run(std::string job_name, std::string program_folder, std::ostream& out)
    : job_(std::move(job_name)), folder_(std::move(program_folder)), con_(out) {}

int Run::Execute() {
  con_.Print("TALV Validation");
  const std::string name = job_ + ".INP";
  auto found = rt::find_file(name);
  std::ifstream in;
  if (found) in.open(*found, std::ios::binary);
  if (!found || !in.is_open()) {
    con_.Print("Cannot open file " + name);
    return starters::kExitCannotOpen;
  }
  const int result = ReadInput(in);
  in.close();
  con_.Print("Validation finished.");
  return result;
}

int Run::ReadInput(std::istream& in) {
  starters::DeleteJobFiles(job_, {"tl2", "tl3", "tl4", "tl7", "sv1", "sv2", "dyn", "dy1", "bin", "ppi", "tl1"});
  switch (ClassifyInput(DataLines(in))) {
    case InputKind::Kelmar:
      con_.Print("Running KELMAR");
      return kExitKelmar;
    case InputKind::Analysis: {
      const int r = RunFree();
      return r != 0 ? r : RunXdata();
    }
    case InputKind::Thermal:
      return RunTlinht();
    case InputKind::Keyword: {
      const int r = RunKey();
      return r != 0 ? r : RunXdata();
    }
    case InputKind::Unknown:
      break;
  }
  con_.Print("ERROR: Data not recognised.");
  return kExitNotRecognised;
}

int Run::RunValidator(const std::string& header, const std::string& program, bool is_xdata) {
  con_.Print(header);
  const starters::StepRun run = starters::RunProgram(con_, folder_, program, job_);
  const bool ok = run.result == 0 && (is_xdata ? starters::FileSize(job_ + ".ppi") >= kMinExtraDataBytes
                                               : rt::file_exists(job_ + ".bin"));
  if (!ok) {
    con_.Print("Error: Validation failed, returned " +
               (is_xdata ? starters::SignedNumber(run.result) : starters::UnsignedNumber(run.result)));
    if (run.result != 0) starters::PrintErrorText(con_, run);
    // Without its extra data the model must not go on to the analysis.
    if (is_xdata) starters::SafeDeleteFile(job_ + ".bin");
  } else {
    con_.Print("Validation completed successfully");
  }
  con_.Print("");
  // A validator that ends with 0 without leaving its file has failed all the same.
  if (!ok && run.result == 0) return 1;
  return run.result;
}

int Run::RunFree() { return RunValidator("Running FREE validator", "free", false); }
int Run::RunKey() { return RunValidator("Running KEY validator", "key", false); }
int Run::RunTlinht() { return RunValidator("Running TLHEAT validator", "tlinht", false); }

int Run::RunXdata() {
  if (!rt::file_exists(job_ + ".ASM") || !rt::file_exists(job_ + ".PPI")) return 0;
  return RunValidator("Running XDATA (ASME extra data)", "xdata", true);
}

}  // namespace datacheck
