// The data generation dialog (dialog 14, "TALV Analysis"): the message list of a run, the
// progress bar, the output files of the job and the commands Run, Options, Print, View and
// Close. The run itself is vormdatagen's TDatagenRun; the dialog runs its child programs with
// their output captured (Normal and Simple modes) and colours the captured lines.
//
// Entry point for the editor's main frame: RunDatagenDialog (Run analysis: ordinary mode; Run
// hanger selection: hanger selection mode; the command line's BATCH: batch mode).
#pragma once
#include <QColor>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vormdatagen/run.hpp"
#include "vormbase/err_dialog.hpp"

class QProgressBar;
class QTimer;

namespace plat {
class SignallingCapturedProcess;
}

namespace uilib {
class SListBox;
}

namespace vormdatagenui {

inline constexpr int kRunId = 751;
inline constexpr int kOptionsId = 752;
inline constexpr int kPrintId = 753;
inline constexpr int kMessageListId = 201;
inline constexpr int kProgressId = 1150;
inline constexpr int kOutputFilesLabelId = 1470;
inline constexpr int kOutputFilesId = 1144;
inline constexpr int kViewId = 1143;
inline constexpr int kEtchedLineId = 1427;
inline constexpr int kCloseId = 8;

// The colour and weight of a captured line of a child program by its mode: validation
// programs (1) by the launcher's rule for "WARNING-" and "ERROR-" lines and their continuation
// lines, never bold; analysis programs (2) blue with "WARNING", red with "ERROR" (which wins),
// bold when they begin with "TALV"; other modes plain.
struct CapturedStyle {
  QColor colour;
  bool bold = false;
};
CapturedStyle ClassifyCapturedLine(const std::string& text, int mode);

// A colour of the message list model (red in the low byte) as a QColor, and back.
QColor ToQColor(std::uint32_t colourref);
std::uint32_t ToColourRef(const QColor& c);

class TDatagenDlg : public vormshell::TErrDialog {
 public:
  TDatagenDlg(QWidget* parent, vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode);
  ~TDatagenDlg() override;

  vormdatagen::TDatagenRun& Run();
  uilib::SListBox* Messages() const;
  QProgressBar* Progress() const;
  // True while a child program runs (in any mode).
  bool ChildRunning() const { return child_running_; }
  // True while a Normal-mode child runs: the state in which the dialog refuses to close.
  bool CaptureRunning() const;

  // Starts a program of the suite (browser, results program) from an argument list, waiting
  // when asked; by default the platform's start, whose failure shows the system's message (a
  // browser not waited for is a window that ends with the editor).
  std::function<void(const std::vector<std::string>&, bool)> program_starter;
  // The hanger selection parameters dialog (the Options command and the hanger run when the
  // parameters were never set); true after OK. Without one nothing is shown.
  std::function<bool(QWidget*)> hanger_parameters_dialog;
  // The application's beep after each Run command.
  std::function<void()> beep;

  // Commands.
  void OnRun();
  void OnOptions();
  void OnPrint();
  void OnViewFiles();
  void OnClose();
  // Refills the output files list with the job's existing files and their stored marks.
  void RefreshOutputFiles();
  // Places the controls for the client size (the sizing border).
  void PlaceControls();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  class DialogRun;
  friend class DialogRun;
  std::uint32_t RunChild(const std::vector<std::string>& args, int mode);
  void OnCapturedOutput(const QString& line, qint64 mode);
  void ChildStarting();
  void ChildEnded(bool failed);
  void ShowLine(bool replaced);
  void SetTitles();

  std::unique_ptr<DialogRun> run_;
  std::unique_ptr<plat::SignallingCapturedProcess> capture_;
  QTimer* timer_ = nullptr;
  bool child_running_ = false;
  bool close_after_run_ = false;
  bool placed_ = false;
};

// Opens the dialog modally for the editor's commands: Run analysis (hanger_mode false,
// batch_mode false), Run hanger selection (true, false), the command line's BATCH (false,
// true). Returns the dialog's result (8 when closed). An analysis run that stopped at hanger
// selection points without supports offers the hanger selection; after Yes its dialog follows.
// `edit_compliance_data` runs the frame's code compliance command when the writer finds the
// job's code data unconfirmed. `job_path` is the job's folder and name without extension, where
// the input files are written and the programs run; empty: the model name in the current folder.
int RunDatagenDialog(QWidget* parent, vormdoc::TDoc& doc, bool hanger_mode, bool batch_mode,
                     std::function<void()> edit_compliance_data = {}, const std::string& job_path = {});

// The hanger selection parameters dialog that every new data generation dialog starts with
// (the editor installs its dialog when it starts; empty until then).
std::function<bool(QWidget*)>& DefaultHangerParametersDialog();

}  // namespace vormdatagenui
