// The analysis run of the data generation dialog, without widgets: the run sequence (old files
// deleted, checks, the input file written, validation, extra data, analysis), the child runs
// with their result lines, and the automatic hanger selection run. It meets the user through
// three roads: the message list, the questions of plat::Ui(), and child programs started from
// argument lists (never through a shell) whose output lines it hands to AddCapturedLine. The
// dialog derives from it to run children in its own ways and to colour their lines; the batch
// road (`vormtool run`) uses it as it stands.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vormdatagen/writer.hpp"

class QWidget;

namespace vormdatagen {

// The five options of the "Data Generation" section of the editor's settings.
struct DatagenOptions {
  bool fail_if_warnings = false;
  bool auto_validate = false;
  bool display_tl1 = false;
  bool auto_analyse = false;
  int process = 0;  // 0 Normal, 1 Simple, 2 Popup; other values run as 0

  // A check option is on only when its stored value is exactly 1; Process as stored.
  static DatagenOptions Read();
};

// One row of the output files list: the extension, the text shown, and whether View opens it
// in the results program (else in the browser).
struct OutputFileRow {
  const char* extension;
  const char* text;
  bool results;
};
const std::array<OutputFileRow, 5>& OutputFileRows();

// The child-run modes of the captured lines: 1 validation programs, 2 analysis programs.
inline constexpr int kValidationLines = 1;
inline constexpr int kAnalysisLines = 2;

class TDatagenRun {
 public:
  // Copies the job data (the writer's LoadJobData) and reads the options.
  TDatagenRun(vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode);
  virtual ~TDatagenRun();
  TDatagenRun(const TDatagenRun&) = delete;
  TDatagenRun& operator=(const TDatagenRun&) = delete;

  bool HangerMode() const { return hanger_mode_; }
  bool BatchMode() const { return batch_mode_; }
  MessageList& Messages() { return writer_.Messages(); }
  TDatagenWriter& Writer() { return writer_; }
  vormdoc::TDoc& Doc() { return doc_; }
  // The job path without extension; every file of the run is `<job>.<ext>`.
  const std::string& JobPath() const { return writer_.job_path; }
  void SetJobPath(const std::string& path) { writer_.job_path = path; }
  std::string JobFile(const std::string& ext) const { return writer_.job_path + "." + ext; }
  // The folder the programs are started from (the running program's by default).
  std::string program_folder;
  DatagenOptions options;
  void ReadOptions() { options = DatagenOptions::Read(); }

  // The Run command: counts reset, the job's folder made the current folder, then the run of the
  // mode.
  void Run();
  // The ordinary and batch run.
  void Generate();
  // True when the last run reached "Analysis complete".
  bool AnalysisComplete() const { return analysis_complete_; }
  // True once a run got past its preparation (Print is enabled then).
  bool RunEnded() const { return run_ended_; }
  // True when the user chose to run the hanger selection after a run stopped at hanger
  // selection points without supports; the run has asked to close then.
  bool HangerSelectionRequested() const { return hanger_selection_requested_; }

  // ---- steps (public for the tests)
  void WriteRunHeader();
  bool DeleteOldFiles(bool with_hanger_files);
  // The run never deletes or replaces a file it did not write for this job without asking: the
  // job's files that the run would delete or write over (with the hanger selection's when asked)
  // that are there but not in the record of this job's runs (`<job>.runs`, as they were when a
  // run of this job ended), each as the folder spells it. Only the run's own files stand in the
  // record, each with its size and modification time, so a file put in their place since is
  // another's.
  std::vector<std::string> ForeignFiles(bool with_hanger_files) const;
  // ForeignFiles asked about: none, or Yes to the question naming them, goes on; the batch run
  // refuses with an error naming them. False stops the run with nothing deleted.
  bool ConfirmForeignFiles(bool with_hanger_files);
  // The record of this job's runs rewritten after a run that got past ConfirmForeignFiles: the
  // files of the lists that are there now and were this run's to write or stood in the record,
  // and the files of `to_write` (extensions) as being written, whatever stands at their names
  // then. The hanger road records its inputs so before it writes them (record first: a disk that
  // takes an input but not the record after it leaves the input known as the job's own), and
  // again once they are written and at the end. A record that cannot be written stays as it was,
  // and the run says so (once) with the reason; false then.
  bool RecordRunFiles(const std::vector<std::string>& to_write = {});
  // The hanger selection's inputs (extensions), which it writes before its old files go.
  static const std::vector<std::string>& HangerInputs();
  std::string RunRecordPath() const { return writer_.job_path + ".runs"; }
  bool CheckBeforeGeneration();
  bool AskSuppressedLoadcases(const std::vector<std::string>& names);
  bool JobFileExists(const std::string& ext) const;
  bool DeleteJobFile(const std::string& ext) const;
  // The analysis driver's switches for the job: " /NOAPPH", " /APPH" or none.
  std::vector<std::string> AnalysisSwitches() const;
  // True when the analysis driver, from the message line first_line on, failed on its last step,
  // Appendix H at tees (not part of this suite), which the job asked for, after the code checks
  // had completed and left the results file.
  bool AppendixHLeftOut(std::size_t first_line);
  // Runs a child program of the program folder with the job path as its argument; true when
  // it ended with 0. A captured run that fails adds "Unexpected process failure : returned "
  // and the result.
  bool RunProgram(const std::string& program, const std::vector<std::string>& switches, int mode);
  // The texts of the output files of the job that exist, in table order.
  std::vector<std::string> ExistingOutputFiles() const;
  // The browser on `<job>.<ext>` (with "/TALV", and "/HIDDEN" when hidden).
  void ShowListing(const std::string& ext, bool hidden, bool wait);

  // ---- automatic hanger selection (hanger_run.cpp)
  void RunHangerSelection();
  bool RunHangerPrograms();
  bool IncludeSelectedSupports();
  void WriteSelectionPoints();
  // The spring support at the label, in the support slot `slot` when that is free (else a new one).
  void AddSpringSupport(const std::string& label, double travel, int springs, double max_load, double min_load,
                        double deflection, const std::string& code, const std::string& size, int slot = -1);
  // Takes the support away from the label; the slot it had (free now), -1 when it had none.
  int RemoveSupportAtLabel(const std::string& label);
  // The support given to the label (an index), in the free slot `slot` or else a new one.
  void StoreSupportAtLabel(int label, const vormdoc::CSupport& sup, int slot);
  void ClearVerticalForceAtLabel(const std::string& label);

 protected:
  // Runs the child; returns its exit code, or the error code of a start that failed. The base
  // runs Normal and Simple alike with its lines captured (AddCapturedLine), and Popup with the
  // program's own output, waiting for it; the exit code is read in every mode.
  virtual std::uint32_t RunChild(const std::vector<std::string>& args, int mode);
  // A captured line; the base adds it in the default colour.
  virtual void AddCapturedLine(const std::string& line, int mode);
  // Starts a program of the suite (browser, results program) from an argument list; waits for
  // its end when asked. The base starts it with the program's own output.
  virtual void StartProgram(const std::vector<std::string>& args, bool wait);
  // Called before and after each child run (the dialog disables its buttons and runs its
  // progress bar) and at the end of every run that got past its preparation.
  virtual void OnChildStarting() {}
  virtual void OnChildEnded(bool /*failed*/) {}
  virtual void OnRunEnded() {}
  // Batch mode after "Analysis complete", and the hanger selection asked for: the dialog closes
  // itself.
  virtual void RequestClose() {}
  // The hanger selection parameters dialog when the parameters were never set; true after OK.
  virtual bool EditHangerParameters() { return false; }
  // The window that owns the questions.
  virtual QWidget* Owner() const { return nullptr; }
  // A message box over the run's window (the invalid selection point).
  virtual void ShowMessage(const std::string& text);

  int AskYesNo(const std::string& text, const std::string& heading);
  int AskOptions(const std::string& text, const std::vector<std::pair<int, std::string>>& buttons,
                 const std::string& heading);

 private:
  vormdoc::TDoc& doc_;
  TDatagenWriter writer_;
  bool hanger_mode_;
  bool batch_mode_;
  bool analysis_complete_ = false;
  bool run_ended_ = false;
  bool hanger_selection_requested_ = false;
  // Set by ConfirmForeignFiles when the run may write its files: the hanger selection's too.
  bool files_confirmed_ = false;
  bool hanger_files_confirmed_ = false;
  bool record_failure_reported_ = false;
};

}  // namespace vormdatagen
