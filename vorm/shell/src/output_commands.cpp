// The File menu's print, bitmap and browser commands: the print options of the kind, the
// current view's output, and the output browser started from an argument list.
#include "editops/editops.hpp"
#include "plat/captured_process.hpp"
#include "uigraphics/print_view_dialog.hpp"
#include "uilib/filename.hpp"
#include "vormshell/command_table.hpp"
#include "vormshell/main_frame.hpp"
#include "vormviews/vorm_view.hpp"

namespace vormshell {

namespace {

PrintOptionsRunner& OptionsRunner() {
  static PrintOptionsRunner runner;
  return runner;
}

BrowserStarter& Starter() {
  static BrowserStarter starter;
  return starter;
}

bool RunPrintOptions(QWidget* parent, uilib::PrintViewSettings& options) {
  if (OptionsRunner()) return OptionsRunner()(parent, options);
  uilib::CPrintViewDlg dlg(parent, &options, false);
  vormdoc::TCurrentState state;
  if (const vormdoc::TDoc* doc = editops::CurrentDocument(); doc && doc->GetCurrentState(state))
    dlg.SetMarginsInMillimetres(uilib::IsMetricLengthUnit(state.units[vormdoc::kUnitProjectionLength].str()));
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace

PrintOptionsRunner SetPrintOptionsRunner(PrintOptionsRunner runner) {
  PrintOptionsRunner old = std::move(OptionsRunner());
  OptionsRunner() = std::move(runner);
  return old;
}

BrowserStarter SetBrowserStarter(BrowserStarter starter) {
  BrowserStarter old = std::move(Starter());
  Starter() = std::move(starter);
  return old;
}

std::vector<std::string> BrowserArguments(const std::string& program_folder) {
  return {program_folder + "/browser", "/TALV"};
}

void CMainFrame::OutputView(bool print) {
  uilib::PrintViewSettings options;
  options.Load(vormviews::kVormSubkey, print);
  const bool ok = RunPrintOptions(this, options);
  // The dialog may have created or changed colour maps.
  if (colour_maps_) colour_maps_->Load();
  if (!ok) return;
  options.Save(vormviews::kVormSubkey);
  vormviews::CVormView* view = CurrentView();
  if (!view) return;
  if (print) {
    view->PrintView(options, job_folder_);
  } else {
    view->SaveViewAsBitmap(options, job_folder_);
  }
}

void CMainFrame::OpenBrowser() {
  const std::vector<std::string> args = BrowserArguments(uilib::GetProgramFolder());
  if (Starter()) {
    Starter()(args);
  } else {
    plat::StartCompanionProgram(args);  // closed when the editor ends
  }
}

void InstallOutputCommands() {
  RegisterCommand(32846, [](CMainFrame& f) { f.OutputView(true); });
  RegisterCommand(32864, [](CMainFrame& f) { f.OutputView(false); });
  RegisterCommand(51689, [](CMainFrame& f) { f.OpenBrowser(); });
}

}  // namespace vormshell
