// The ordinary and batch run of the data generation dialog: old files deleted, the checks the
// writers cannot make, the input file, validation, extra data and analysis, each child program
// started from an argument list.
#include "vormdatagen/run.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "editops/editops.hpp"
#include "libfiles/common.hpp"
#include "plat/spawn.hpp"
#include "plat/ui_services.hpp"
#include "rt/system.hpp"
#include "starters/tlrun.hpp"
#include "uilib/filename.hpp"
#include "uilib/text.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormdatagen {

using namespace vormdoc;

namespace {

// The files every run deletes first, those the hanger selection run deletes as well, and the
// hanger selection's inputs, which it writes before its old files go.
constexpr const char* kOldFiles[] = {"INP", "ERR", "PPI", "BIN", "TL1", "TL2", "TL3",
                                     "TL4", "SV1", "SV2", "DYN", "DY1", "DY2", "DY3"};
constexpr const char* kHangerOldFiles[] = {"HNG", "SVW", "SVO", "HSI"};
constexpr const char* kHangerInputs[] = {"HSW", "HS2", "HS3"};

std::vector<std::string> RunFileExtensions(bool with_hanger_files) {
  std::vector<std::string> out(std::begin(kOldFiles), std::end(kOldFiles));
  if (with_hanger_files) {
    out.insert(out.end(), std::begin(kHangerOldFiles), std::end(kHangerOldFiles));
    out.insert(out.end(), std::begin(kHangerInputs), std::end(kHangerInputs));
  }
  return out;
}

struct FileStamp {
  std::uintmax_t size = 0;
  long long modified = 0;  // nanoseconds of the file clock
  bool operator==(const FileStamp&) const = default;
};

// The record's entry of a file that a run recorded before writing it ("<name> -"): whatever stands
// at that name is the run's, cut or whole, until a record after the write gives its stamp.
struct RecordEntry {
  FileStamp stamp;
  bool being_written = false;
};

std::optional<FileStamp> StampOf(const std::string& path) {
  std::error_code ec;
  FileStamp s;
  s.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  s.modified = static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count());
  return s;
}

// The record's lines "<file name> <size> <modified>", or "<file name> -" for a file being written,
// after its heading line; a line that does not read so is left out, so its file counts as another's.
std::map<std::string, RecordEntry> ReadRunRecord(const std::string& path) {
  std::map<std::string, RecordEntry> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, size, rest;
    if (!(fields >> name >> size)) continue;
    RecordEntry e;
    if (size == "-") {
      e.being_written = true;
      if (!(fields >> rest)) out[name] = e;
      continue;
    }
    std::istringstream number(size);
    if (number >> e.stamp.size && number.eof() && fields >> e.stamp.modified && !(fields >> rest)) out[name] = e;
  }
  return out;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The occasional cases whose dead weight or contents factor loads some branches and not others,
// each as a warning: Loadcase > Data edits the current branch (or the branches of a group), so a
// factor typed once for one branch leaves the rest of the line without that load.
std::vector<std::string> PartlyWeightedOccasionalCases(const TDoc& doc, const std::vector<CLoadcase>& table,
                                                       int slots) {
  constexpr std::int32_t kOccasional = 3;
  std::vector<std::string> out;
  for (int i = 0; i < slots && i < static_cast<int>(table.size()) && i < kMaxLoadcases; ++i) {
    if (table[static_cast<std::size_t>(i)].type != kOccasional) continue;
    int loaded = 0, branches = 0;
    for (int b = 0; b < doc.GetBranchCount(); ++b) {
      CBranch branch;
      if (!doc.GetBranch(b, branch)) continue;
      ++branches;
      CLoadcaseData data;
      doc.GetLoadcaseData(branch.loadcase_data, data);
      const auto factor = [&](int item) {
        const float v = data.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(i)];
        return libfiles::IsUnset(v) ? 0.0f : v;
      };
      if (factor(4) != 0.0f || factor(5) != 0.0f) ++loaded;
    }
    if (loaded > 0 && loaded < branches)
      out.push_back("Occasional case " + table[static_cast<std::size_t>(i)].name.str() + " has weight factors on " +
                    std::to_string(loaded) + " of " + std::to_string(branches) +
                    " branches only (Loadcase > Data edits the current branch, or every branch of the group "
                    "being edited)");
  }
  return out;
}

}  // namespace

DatagenOptions DatagenOptions::Read() {
  CVormReg reg("Data Generation");
  DatagenOptions o;
  o.fail_if_warnings = reg.GetInt("FailIfWarnings", 0) == 1;
  o.auto_validate = reg.GetInt("AutoValidate", 0) == 1;
  o.display_tl1 = reg.GetInt("DisplayTL1", 0) == 1;
  o.auto_analyse = reg.GetInt("AutoAnalyse", 0) == 1;
  o.process = reg.GetInt("Process", 0);
  return o;
}

const std::array<OutputFileRow, 5>& OutputFileRows() {
  static const std::array<OutputFileRow, 5> rows = {{
      {".TL1", "Validation output file (.TL1)", false},
      {".TL2", "Static analysis output file (.TL2)", false},
      {".TL3", "Stress post-processor output file (.TL3)", false},
      {".TL4", "Dynamic analysis output file (.TL4)", false},
      {".SV1", "OXEL results file (.SV1)", true},
  }};
  return rows;
}

TDatagenRun::TDatagenRun(TDoc& doc, bool hanger_mode, bool batch_mode)
    : doc_(doc), writer_(doc), hanger_mode_(hanger_mode), batch_mode_(batch_mode) {
  writer_.hanger_mode = hanger_mode_;
  program_folder = uilib::GetProgramFolder();
  while (program_folder.size() > 1 && program_folder.back() == '/') program_folder.pop_back();
  ReadOptions();
}

TDatagenRun::~TDatagenRun() = default;

void TDatagenRun::Run() {
  files_confirmed_ = hanger_files_confirmed_ = record_failure_reported_ = false;
  Messages().ResetCounts();
  writer_.UsedSpectra().clear();
  analysis_complete_ = false;
  const std::filesystem::path folder = std::filesystem::path(JobPath()).parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::current_path(folder, ec);
  if (hanger_mode_)
    RunHangerSelection();
  else
    Generate();
  if (files_confirmed_) RecordRunFiles();
}

// ---- small steps

void TDatagenRun::WriteRunHeader() {
  Messages().Add("Generating data for job " + JobPath(), 4);
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char when[64];
  std::snprintf(when, sizeof when, "%02d-%02d-%04d   %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                t.tm_min);
  Messages().Add(when, 3);
  Messages().Add("", 0);
}

bool TDatagenRun::JobFileExists(const std::string& ext) const { return uilib::FileExists(JobFile(ext)); }

bool TDatagenRun::DeleteJobFile(const std::string& ext) const { return uilib::SafeDeleteFile(JobFile(ext)); }

bool TDatagenRun::DeleteOldFiles(bool with_hanger_files) {
  Messages().Add("Deleting old files...", 3);
  for (const char* ext : kOldFiles)
    if (!DeleteJobFile(ext)) return false;
  if (with_hanger_files)
    for (const char* ext : kHangerOldFiles)
      if (!DeleteJobFile(ext)) return false;
  return true;
}

std::vector<std::string> TDatagenRun::ForeignFiles(bool with_hanger_files) const {
  const std::map<std::string, RecordEntry> record = ReadRunRecord(RunRecordPath());
  std::vector<std::string> out;
  for (const std::string& ext : RunFileExtensions(with_hanger_files)) {
    const std::optional<std::string> found = rt::find_file(JobFile(ext));
    if (!found) continue;
    const auto it = record.find(FileName(*found));
    if (it != record.end() && it->second.being_written) continue;
    const std::optional<FileStamp> stamp = StampOf(*found);
    if (it == record.end() || !stamp || !(it->second.stamp == *stamp)) out.push_back(*found);
  }
  return out;
}

bool TDatagenRun::ConfirmForeignFiles(bool with_hanger_files) {
  const std::vector<std::string> foreign = ForeignFiles(with_hanger_files);
  std::string names;
  for (const std::string& path : foreign) names += (names.empty() ? "" : ", ") + FileName(path);
  bool go_on = foreign.empty();
  if (!go_on && batch_mode_) {
    Messages().Add("Files not written by this job's runs: " + names, 2);
    Messages().Add("Run refused: nothing deleted. Give the job another name, or move those files.", 0);
    return false;
  }
  if (!go_on) {
    std::string text = "The run deletes or replaces these files of the job's folder, which it did not write for this job:\n";
    for (const std::string& path : foreign) text += "\n    " + FileName(path);
    text += "\n\nDelete or replace them?";
    // Return keeps the files (No is the default button): the question comes among others that are
    // answered with Return.
    go_on = plat::Ui().MessageBox(Owner(), text, "Files not written by this job",
                                  plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2) == plat::IDYES;
    if (!go_on) {
      Messages().Add("Run cancelled: nothing deleted. Files not written by this job's runs: " + names, 2);
      return false;
    }
  }
  files_confirmed_ = true;
  hanger_files_confirmed_ = hanger_files_confirmed_ || with_hanger_files;
  return true;
}

const std::vector<std::string>& TDatagenRun::HangerInputs() {
  static const std::vector<std::string> inputs(std::begin(kHangerInputs), std::end(kHangerInputs));
  return inputs;
}

bool TDatagenRun::RecordRunFiles(const std::vector<std::string>& to_write) {
  const std::map<std::string, RecordEntry> before = ReadRunRecord(RunRecordPath());
  const std::vector<std::string> confirmed = RunFileExtensions(hanger_files_confirmed_);
  const std::string path = RunRecordPath();
  std::string text =
      "# The files the editor's runs wrote for this job: name, size, modification time (\"-\": being written)\n";
  for (const std::string& ext : to_write) text += FileName(JobFile(ext)) + " -\n";
  for (const std::string& ext : RunFileExtensions(true)) {
    if (std::find(to_write.begin(), to_write.end(), ext) != to_write.end()) continue;
    const std::optional<std::string> found = rt::find_file(JobFile(ext));
    if (!found) continue;
    const std::optional<FileStamp> stamp = StampOf(*found);
    if (!stamp) continue;
    const auto it = before.find(FileName(*found));
    const bool ours = std::find(confirmed.begin(), confirmed.end(), ext) != confirmed.end() ||
                      (it != before.end() && (it->second.being_written || it->second.stamp == *stamp));
    if (ours) text += FileName(*found) + ' ' + std::to_string(stamp->size) + ' ' + std::to_string(stamp->modified) + '\n';
  }
  // Written whole or not at all; a link placed at the record's name is replaced, not written through.
  std::string why;
  if (uilib::WriteFileAnew(path, text, why)) return true;
  if (!record_failure_reported_)
    Messages().Add("The record of this job's runs could not be written (" + why + "); it is kept as it was, " +
                       (to_write.empty() ? "so the next run asks about the files this run wrote"
                                         : "and the files it would name are not written"),
                   2);
  record_failure_reported_ = true;
  return false;
}

int TDatagenRun::AskYesNo(const std::string& text, const std::string& heading) {
  return plat::Ui().AskQuestion(Owner(), text, {{plat::IDYES, "Yes"}, {plat::IDNO, "No"}}, heading, heading, false);
}

int TDatagenRun::AskOptions(const std::string& text, const std::vector<std::pair<int, std::string>>& buttons,
                            const std::string& heading) {
  std::vector<plat::QuestionButton> list;
  for (const auto& [id, caption] : buttons) list.push_back({id, caption});
  return plat::Ui().ChooseOption(Owner(), text, list, heading, heading);
}

void TDatagenRun::ShowMessage(const std::string& text) {
  plat::Ui().MessageBox(Owner(), text, hanger_mode_ ? "Automatic Hanger Selection" : "TALV Analysis", plat::MB_OK);
}

bool TDatagenRun::AskSuppressedLoadcases(const std::vector<std::string>& names) {
  if (names.empty()) return true;
  std::string text = "The following loadcases have been disabled for the analysis, from the Loadcase Names screen: ";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
  const int answer = AskOptions(
      text,
      {{200, "&Partial analysis\nNeither suppressed loadcases nor code compliance items that depend on them, will be "
             "analysed"},
       {201, "&Full analysis\nAll loadcases will be analysed for this run"}},
      "Suppressed loadcases detected");
  if (answer == 200) {
    writer_.full_analysis = false;
    return true;
  }
  if (answer == 201) {
    writer_.full_analysis = true;
    return true;
  }
  return false;
}

bool TDatagenRun::CheckBeforeGeneration() {
  writer_.full_analysis = true;
  const auto& table = writer_.LoadcaseTable();
  bool weight = false;
  std::vector<std::string> disabled;
  for (int i = 0; i < writer_.LoadcaseSlots() && i < kMaxLoadcases; ++i) {
    if (doc_.IsForceLoadcase(static_cast<unsigned>(i))) weight = true;
    if (i < static_cast<int>(table.size()) && table[static_cast<std::size_t>(i)].included == 0)
      disabled.push_back(table[static_cast<std::size_t>(i)].name.str());
  }
  if (!disabled.empty() && !AskSuppressedLoadcases(disabled)) return false;
  if (writer_.run_kind == 0 && !writer_.full_analysis) {
    const std::string name = writer_.DynamicsParams().loadcase.str();
    if (!name.empty()) {
      for (const CLoadcase& lc : table) {
        if (lc.name.str() != name) continue;
        if (lc.included == 0) Messages().Add("Case " + name + " specified in Dynamic Parameters is not in use", 1);
        break;
      }
    }
  }
  if (!weight) Messages().Add("Initial branch has no weight (factors) - check spring supports", 1);
  for (const std::string& text : PartlyWeightedOccasionalCases(doc_, table, writer_.LoadcaseSlots()))
    Messages().Add(text, 1);
  const std::vector<std::string> clashes = editops::GetLabelsForDataChecks();
  if (!clashes.empty()) {
    std::string text = "Rigid/marker clashes at ";
    for (std::size_t i = 0; i < clashes.size(); ++i) text += (i ? "," : "") + clashes[i];
    Messages().Add(text, 1);
  }
  writer_.keep_supplementary = false;
  if (writer_.Code() == talv::CodeType::AsmeIII && JobFileExists("ASM")) {
    std::ifstream in(JobFile("ASM"));
    std::string first;
    if (in && std::getline(in, first)) {
      if (!first.empty() && first.back() == '\r') first.pop_back();
      if (first.empty() || first[0] != '#') {
        const int answer = AskOptions(
            "An old format " + JobPath() + ".ASM (ASME III supplementary data) file has been found.",
            {{6, "Use the existing .ASM file\nThis will override any ASME III supplementary data in the VORM model"},
             {7, "Use the VORM model data\nThe existing .ASM file will be backed up as " + JobPath() + ".AS1"}},
            "Existing ASM file found");
        if (answer == 6) {
          writer_.keep_supplementary = true;
        } else if (answer == 7) {
          std::error_code ec;
          std::filesystem::copy_file(JobFile("ASM"), JobFile("AS1"), std::filesystem::copy_options::overwrite_existing,
                                     ec);
        } else {
          Messages().Add("Validation cancelled", 2);
          return false;
        }
      }
    }
    in.close();
    if (!writer_.keep_supplementary && !DeleteJobFile("ASM")) {
      Messages().Add("Unable to delete old " + JobPath() + ".ASM", 2);
      return false;
    }
  }
  return true;
}

std::vector<std::string> TDatagenRun::AnalysisSwitches() const {
  const TAnalysisParams& a = writer_.AnalysisParams();
  const bool apph = a.appendix_h != 0;
  if (writer_.Code() == talv::CodeType::BS806 && !apph) return {"/NOAPPH"};
  if (writer_.Code() != talv::CodeType::BS806 && apph) return {"/APPH"};
  return {};
}

bool TDatagenRun::AppendixHLeftOut(std::size_t first_line) {
  if (writer_.AnalysisParams().appendix_h == 0 || !JobFileExists("SV1")) return false;
  const auto& lines = Messages().Lines();
  for (std::size_t i = first_line; i < lines.size(); ++i)
    if (lines[i].text.rfind(tlrun::kAppendixHFailed, 0) == 0) return true;
  return false;
}

std::vector<std::string> TDatagenRun::ExistingOutputFiles() const {
  std::vector<std::string> out;
  for (const OutputFileRow& row : OutputFileRows())
    if (uilib::FileExists(JobPath() + row.extension)) out.push_back(row.text);
  return out;
}

// ---- child programs

std::uint32_t TDatagenRun::RunChild(const std::vector<std::string>& args, int mode) {
  if (options.process == 2)
    return plat::console::RunProcess(args, args.empty() ? "" : args[0], true);
  return plat::RunCaptured(args, [&](std::string line) { AddCapturedLine(line, mode); });
}

void TDatagenRun::AddCapturedLine(const std::string& line, int /*mode*/) {
  // An over-long line is not shown as it stands.
  MessageLine l;
  l.text = line.size() > 1024 ? "Unknown message received" : line;
  Messages().AddRaw(std::move(l));
}

void TDatagenRun::StartProgram(const std::vector<std::string>& args, bool wait) {
  const std::uint32_t r = plat::console::RunProcess(args, "Untitled", wait);
  if (r != 0 && r != plat::kNotWaited) plat::ReportSystemError(static_cast<int>(r), "CreateProcess");
}

bool TDatagenRun::RunProgram(const std::string& program, const std::vector<std::string>& switches, int mode) {
  std::vector<std::string> args{program_folder + "/" + program, JobPath()};
  args.insert(args.end(), switches.begin(), switches.end());
  const bool popup = options.process == 2;
  OnChildStarting();
  const std::uint32_t result = RunChild(args, mode);
  // The popup run reads the exit code too; its failure shows in the caller's line.
  if (result != 0 && !popup)
    Messages().Add("Unexpected process failure : returned " + uilib::DoubleToString(static_cast<double>(result)), 2);
  OnChildEnded(result != 0);
  return result == 0;
}

void TDatagenRun::ShowListing(const std::string& ext, bool hidden, bool wait) {
  std::vector<std::string> args{program_folder + "/browser", JobFile(ext), "/TALV"};
  if (hidden) args.push_back("/HIDDEN");
  StartProgram(args, wait);
}

// ---- the run

void TDatagenRun::Generate() {
  MessageList& m = Messages();
  WriteRunHeader();
  run_ended_ = false;
  if (!ConfirmForeignFiles(false)) return;
  if (!DeleteOldFiles(false)) {
    m.Add("Unable to delete old intermediate and output files.", 2);
    m.Add("You may have the Browser or OXEL open on results files for this job.", 0);
    return;
  }
  writer_.run_kind = 0;
  if (!CheckBeforeGeneration()) return;
  auto end = [&] {
    run_ended_ = true;
    OnRunEnded();
  };
  m.Add("Generating data...", 3);
  writer_.WriteInputFile("INP");
  // A writing with errors leaves no new input: its errors are what the user is told, and the
  // missing file alone says that the data generation failed.
  const bool errors = m.Errors() > 0 || (options.fail_if_warnings && m.Warnings() > 0);
  if (!errors && !JobFileExists("INP")) {
    m.Add("Data generation failed.", 2);
    return end();
  }
  if (errors) {
    m.Add("Validation cancelled.", 3);
    if (writer_.unselected_hanger_points > 0 && !batch_mode_ &&
        AskYesNo("The hanger selection points have no supports selected yet. Run the hanger selection now?",
                 "Hanger selection comes first") == plat::IDYES) {
      hanger_selection_requested_ = true;
      end();
      return RequestClose();
    }
    return end();
  }
  m.Add("Data generated.", 3);
  if (!options.auto_validate && !batch_mode_ &&
      AskYesNo("Proceed to Validation?", "Data generation complete") != plat::IDYES)
    return end();
  m.Add("", 0);
  m.Add("Validation... ", 4);
  auto validation_failed = [&] {
    m.Add("Validation failed.", 2);
    if (JobFileExists("TL1")) ShowListing("TL1", false, false);
    end();
  };
  if (!RunProgram("free", {}, kValidationLines) || !JobFileExists("BIN")) return validation_failed();
  m.Add("Validation successful", 3);
  if (JobFileExists("ASM")) {
    // An ASME III job needs its extra data: a validation that left no extra data file failed.
    if (!JobFileExists("PPI")) return validation_failed();
    m.Add("", 0);
    m.Add("Extra Data Validation... ", 4);
    if (!RunProgram("xdata", {}, kValidationLines) || !JobFileExists("PPI")) return validation_failed();
    m.Add("Validation successful", 3);
  }
  if (options.display_tl1 && !batch_mode_) ShowListing("TL1", false, true);
  if (!options.auto_analyse && !batch_mode_ && AskYesNo("Proceed to Analysis?", "Validation complete") != plat::IDYES)
    return end();
  m.Add("", 0);
  m.Add("Analysis... ", 4);
  const std::size_t analysis_lines = m.Lines().size();
  const bool analysed = RunProgram("tlrun", AnalysisSwitches(), kAnalysisLines) && JobFileExists("SV1");
  if (analysed || AppendixHLeftOut(analysis_lines)) {
    if (!analysed)
      m.Add("The code check's results are complete. BS 806 Appendix H at tees is not available in this suite and "
            "was left out (Edit > Analysis parameters).",
            1);
    m.Add("Analysis complete", 3);
    analysis_complete_ = true;
    end();
    if (batch_mode_) RequestClose();
    return;
  }
  m.Add("Analysis failed.", 2);
  end();
}

}  // namespace vormdatagen
