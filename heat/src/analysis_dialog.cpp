/*
 * Runs the thermal analysis of the one shared job and shows its progress in a list box.
 * RunAnalysis goes step by step: it settles the job's name, clears old files, writes the input,
 * runs the checker and then the solver, and hands the listing to the browser. A failure before the
 * checker starts ends the run without the browser. Child output arrives through the capture
 * object's signal and is coloured line by line, while running_ keeps a second run and closing out
 * until RunAnalysis returns.
 */
#include "heat/analysis_dialog.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <filesystem>
#include <strings.h>

#include "heat/heat_input.hpp"
#include "heat/heat_job.hpp"
#include "launcher/output_dialog.hpp"
#include "launcher/output_lines.hpp"
#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"
#include "uiwidgets/list_box.hpp"

namespace heat {
namespace {

const uilib::DialogTemplate kTemplate{142, "Analysis", {
    {CAnalysisDlg::kHeader, uilib::Kind::MainInstruction, "Thermal Transient Analysis"},
    {CAnalysisDlg::kOutput, uilib::Kind::LineListBox, "", 0, 0, 90},
    {CAnalysisDlg::kRun, uilib::Kind::DialogButton, "&Run", 0, uilib::kDefault}}};

const QColor kErrorMessageColour(200, 0, 0);

// A calculation name that names a file in the current folder: no folder part, not "." or "..".
bool IsPlainFileName(const std::string& name) {
  // "a/b" and "a\b" are both refused. An empty name passes here and is left to RunAnalysis's later
  // test on the path's name.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  // With the error code given, a folder that cannot be opened yields no entries instead of an
  // exception, so the result is "".
  std::error_code ec;
  const fs::path exact = fs::path(folder) / name;
  if (fs::exists(exact, ec)) return exact.string();
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path().string();
  return {};
}

CAnalysisDlg::CAnalysisDlg(QWidget* parent)
    : CBaseDialog(kTemplate, parent), program_folder_(uilib::GetProgramFolder()) {
  start_browser_ = [](const std::vector<std::string>& args) { plat::RunProcess(args, false, "TALV Browser"); };
  MapCommand(kRun, [this] { RunAnalysis(); });
  // The tag is dropped: RunProgram passes the same kTag for both children, which run one after the
  // other.
  connect(&capture_, &plat::SignallingCapturedProcess::capturedOutput, this,
          [this](const QString& line, qint64) { OnCapturedOutput(line); });
}

CAnalysisDlg::~CAnalysisDlg() = default;

uilib::SListBox* CAnalysisDlg::Output() const { return LineList(kOutput); }

bool CAnalysisDlg::OnInitDialog() {
  Output()->setMinimumSize(640, 360);
  return true;
}

void CAnalysisDlg::OnCancel() {
  // While running_ is set, RunAnalysis is still on the call stack and will use this dialog again,
  // so it must not end here.
  if (running_) {
    plat::Ui().MessageBox(this, launcher::kStillRunningText, launcher::kStillRunningCaption, plat::MB_OK);
    return;
  }
  EndDialog(plat::IDCANCEL);
}

void CAnalysisDlg::Progress(const std::string& text, bool bold) {
  Output()->AddLine(text, launcher::kOrdinaryColour, bold, false);
}

void CAnalysisDlg::Error(const std::string& text) { Output()->AddLine("ERROR:" + text, kErrorMessageColour, true, false); }

void CAnalysisDlg::OnCapturedOutput(const QString& line) {
  const std::string text = line.toStdString();
  const launcher::LineStyle style = launcher::OutputLineMarks::Process().Classify(text);
  Output()->AddLine(text, style.colour, style.bold, false);
}

bool CAnalysisDlg::RunProgram(const std::vector<std::string>& args) {
  const std::uint32_t result = capture_.RunInWorker(args, kTag);
  // Lines still queued when the child ended come before the failure line.
  QCoreApplication::sendPostedEvents(&capture_, QEvent::MetaCall);
  if (result != 0) {
    Output()->AddLine(launcher::FailureLine(result), launcher::kFailureColour, true, false);
    return false;
  }
  return true;
}

// Searches the current folder, so RunAnalysis must set that first. For base "job1" it removes
// job1_heat.INP, job1_heat.TL6 and job1_heat.BIN, also when spelled JOB1_HEAT.bin. A BIN left from
// an earlier run would otherwise count as a successful validation.
bool CAnalysisDlg::DeleteOldFiles(const std::string& base) {
  Progress("Deleting old files...", true);
  const std::string folder = QDir::currentPath().toStdString();
  for (const char* suffix : {"INP", "TL6", "BIN"}) {
    const std::string name = base + "_heat." + suffix;
    // Every spelling of the name goes; a file that stays stops the run.
    for (std::string found; !(found = FindIgnoringCase(folder, name)).empty();) {
      std::error_code ec;
      // Leaving at the first failure also ends the search loop, which would otherwise find the
      // same file again without end.
      if (!std::filesystem::remove(found, ec) || ec) return false;
    }
  }
  return true;
}

void CAnalysisDlg::RunAnalysis() {
  if (running_) return;
  running_ = true;
  Enable(kRun, false);
  // The destructor resets the flag and the button on each early return below as well as at the
  // normal end.
  struct Done {
    CAnalysisDlg* d;
    ~Done() {
      d->running_ = false;
      d->Enable(kRun, true);
    }
  } done{this};

  HeatJob& job = Job();
  if (job.path.GetName().empty()) {
    if (!IsPlainFileName(job.calculation)) {
      Error("The calculation name \"" + job.calculation + "\" is not a plain file name.");
      return;
    }
    // This changes the shared job itself, so the path taken from the calculation name stays set
    // after the run.
    job.path.Parse(job.calculation);
  }
  if (job.path.GetName().empty()) {
    Error("Job has no data");
    return;
  }
  const std::string base = job.path.GetName();
  const std::string folder = job.path.GetFolder();
  QDir::setCurrent(QString::fromStdString(folder));

  if (!DeleteOldFiles(base)) {
    Error("Unable to delete old intermediate and output files.");
    Progress("You may have the Browser open on results files for this job.");
    return;
  }
  Progress("Generating Data:");
  if (!WriteHeatInput(job) || !uilib::FileExists(HeatInputPath(job))) {
    Error("Data generation failed.");
    return;
  }
  Progress("Data generation successful");

  const std::string job_arg = base + "_heat";
  Progress("Validation:", true);
  Progress("Running TLINHT on job " + base);
  // Exit code 0 alone is not enough: the binary file must exist too, in whatever case it was
  // written. After a failed run the folder is not searched.
  const bool valid = RunProgram({program_folder_ + "/tlinht", job_arg}) &&
                     !FindIgnoringCase(folder, job_arg + ".BIN").empty();
  if (!valid) {
    Error("Validation failed.");
  } else {
    Progress("Validation complete");
    Progress("Analysis:", true);
    Progress("Running TLHEAT on job " + base);
    RunProgram({program_folder_ + "/tlheat", job_arg});
    Progress("Analysis complete");
  }
  // The browser shows the listing also after a failed validation, under its name on disk.
  std::string listing = FindIgnoringCase(folder, job_arg + ".tl6");
  // With no listing on disk the browser still gets the expected name, such as job1_heat.tl6 behind
  // the folder.
  if (listing.empty()) listing = folder + job_arg + ".tl6";
  start_browser_({program_folder_ + "/browser", "/TALV", listing});
}

}  // namespace heat
