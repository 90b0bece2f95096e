#include "starters/tlrun.hpp"

#include <cstdio>
#include <fstream>
#include <new>

#include "rt/binio.hpp"
#include "rt/system.hpp"
#include "rt/units.hpp"
#include "talv/tllib.hpp"

namespace tlrun {

using starters::Console;

int tlrunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::string& program_folder) {
  if (args.size() < 2) {
    err << starters::kMissingJobName << '\n';
    err.flush();
    return starters::kExitNoJobName;
  }
  bool no_apph = false, apph = false;
  if (args.size() >= 3) {
    const std::string sw = starters::UpperCased(args[2]);
    no_apph = sw == "/NOAPPH";
    apph = sw == "/APPH";
  }
  Run run(args[1], no_apph, apph, program_folder, out);
  return run.Execute();
}

std::string CountsLine(int branches, int anchors, int constraints, int loadcases) {
  auto group = [](int n, const char* word, const char* plural) {
    char num[16];
    std::snprintf(num, sizeof num, "%6d", n);
    return std::string(num) + " " + word + (n == 1 ? "" : plural);
  };
  return group(branches, "branch", "es") + "   " + group(anchors, "anchor", "s") + "   " +
         group(constraints, "constraint", "s") + "   " + group(loadcases, "loadcase", "s");
}

namespace {

// Whether the extra data file holds extra data: the validator writes one whose second record
// says "none" (0) for an ASME III job, the extra data program one with its data.
bool HoldsExtraData(const std::string& path) {
  constexpr int kUnit = 92;
  rt::OpenSpec spec;
  spec.name = path;
  spec.form = rt::Form::Unformatted;
  spec.status = rt::Status::Old;
  spec.action = rt::Action::Read;
  if (rt::open_unit(kUnit, spec) != rt::kOpenOk) return false;
  bool data = true;
  try {
    std::vector<char> head, igo;
    if (rt::read_record(kUnit, head) && rt::read_record(kUnit, igo) && igo.size() >= 4)
      data = rt::ByteReader(igo).i4() != 0;
  } catch (const std::exception&) {
    // A damaged file is the check's own to report.
  }
  rt::close_unit(kUnit);
  return data;
}

}  // namespace

void ScanListing(Console& con, const std::string& file) {
  auto found = rt::find_file(file);
  if (!found) return;
  std::ifstream in(*found, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A closing count of none ("NO OF ERROR MESSAGES -    0") reports no fault: after a failed
    // step it would read as though the step had found none.
    if ((line.find("WARNING") != std::string::npos || line.find("ERROR") != std::string::npos) &&
        !TLLIB::IS_NO_MESSAGES_COUNT(line))
      con.Print(starters::Trimmed(line));
  }
}

Run::Run(std::string job_name, bool no_apph, bool apph, std::string program_folder, std::ostream& out)
    : no_apph_(no_apph), apph_(apph), job_(std::move(job_name)), folder_(std::move(program_folder)), con_(out) {}

int Run::Execute() {
  // The model file as it is looked for: in any letter case, else as the validator writes it.
  const std::string bin = rt::find_file(job_ + ".bin").value_or(job_ + ".BIN");
  try {
    bin_ = std::make_unique<starters::BinFile>(job_);
  } catch (const starters::BinFile::OpenFailed&) {
    con_.Print("Cannot open file " + bin);
    return starters::kExitCannotOpen;
  } catch (const std::bad_alloc&) {
    con_.Print("Cannot open file " + bin);
    return starters::kExitCannotOpen;
  } catch (const starters::BinFile::Unreadable& e) {
    // Nothing of the job is deleted or started on a model file that cannot be read.
    con_.Print("Error: Cannot read the job parameters from " + bin + ": " + e.what());
    return starters::kExitCannotOpen;
  }
  PrintJobParameters();
  WarnOfUnreadExtraData();
  return RunSequence();
}

void Run::WarnOfUnreadExtraData() {
  const auto extra = rt::find_file(job_ + ".ASM");
  if (!extra) return;
  const auto ppi = rt::find_file(job_ + ".PPI");
  if (ppi && HoldsExtraData(*ppi)) return;
  con_.Print("Warning: " + *extra + " is not read by this run, which does not run xdata: the ASME III checks take " +
             "their defaults. Run datacheck " + job_ + " (free, then xdata) before tlrun to use it.");
  con_.Print("");
}

void Run::PrintJobParameters() {
  const starters::DesignCode& dc = bin_->Codes;
  con_.Print("Job Parameters:");
  if (!dc.Title2.empty()) con_.Print(dc.Title2 + " Analysis");
  std::string line;
  if (bin_->DynamicsRequested) line += "Dynamic analysis   ";
  if (bin_->StaticsRequested) line += "Static analysis   ";
  if (!dc.Title1.empty()) line += dc.Title1 + " Analysis   ";
  con_.Print(line);
  const auto& c = bin_->Counts;
  con_.Print(CountsLine(c[0], c[1], c[2], c[3]));
  con_.Print("");
}

int Run::RunSequence() {
  starters::DeleteJobFiles(job_, {"tl2", "tl3", "tl4", "tl7", "sv1", "sv2", "dyn", "dy1"});
  if (bin_->DynamicsRequested && RunDynamics() != 0) return kExitStepFailed;
  if (!bin_->StaticsRequested) return 0;
  if (RunStatics() != 0) return kExitStepFailed;
  const starters::DesignCode& dc = bin_->Codes;
  if (!dc.Missing.empty()) con_.Print("Warning: the ASME III code check cannot run: " + dc.Missing + ".");
  if (!dc.Program1.empty() && RunCodeCheck(dc.Title1, dc.Program1) != 0) return kExitStepFailed;
  if (!dc.Program2.empty() && RunCodeCheck(dc.Title2, dc.Program2) != 0) return kExitStepFailed;
  if (apph_ || (dc.Program1 == "DSGC03" && !no_apph_)) return RunAppendixH();
  return 0;
}

int Run::RunStep(const Step& s) {
  con_.Print(s.header);
  const starters::StepRun run = starters::RunProgram(con_, folder_, s.program, job_);
  const bool failed = run.result != 0 || !rt::file_exists(job_ + "." + s.result_ext);
  if (failed) {
    con_.Print(s.failure + (s.signed_number ? starters::SignedNumber(run.result)
                                            : starters::UnsignedNumber(run.result)));
    if (run.result != 0) starters::PrintErrorText(con_, run);
  } else {
    con_.Print("Analysis completed successfully");
  }
  if (!s.listing_ext.empty()) ScanListing(con_, job_ + "." + s.listing_ext);
  // A program that ends with 0 without leaving its result file has failed all the same: the run
  // must not go on, nor end, as if the step had succeeded.
  if (failed && run.result == 0) return kExitStepFailed;
  return run.result;
}

int Run::RunDynamics() {
  return RunStep({"TALV Dynamics Analysis", "dynamics", "tl4", "Error: Dynamic analysis failed, returned ",
                  "tl4", false});
}

int Run::RunStatics() {
  return RunStep({"TALV Statics Analysis", "statics", "sv1", "Error: Static analysis failed, returned ",
                  "tl2", true});
}

int Run::RunCodeCheck(const std::string& title, const std::string& program) {
  return RunStep({"TALV " + title + " Analysis", program, "tl3", "Error: Stress analysis failed, returned ",
                  "tl3", false});
}

int Run::RunAppendixH() {
  return RunStep({"TALV BS806 Appendix H Analysis", "appH", "sv2", kAppendixHFailed, "", false});
}

}  // namespace tlrun
