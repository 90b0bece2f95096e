#include "dyndlgs/entry_points.hpp"

#include "dyndlgs/forcing_dialogs.hpp"
#include "dyndlgs/mrs_dialogs.hpp"
#include "dyndlgs/params_dlg.hpp"
#include "dyndlgs/raft_dialogs.hpp"
#include "dyndlgs/spectra_dlg.hpp"
#include "dyndlgs/srs_dialogs.hpp"
#include "dyndlgs/time_history_dialogs.hpp"

namespace dyndlgs {

namespace {

// Runs the dialog modally; true when it ended with OK.
template <class Dlg>
bool RunOk(QWidget* frame) {
  Dlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

// Runs a list dialog whose commands change the job at once: the view is rebuilt afterwards.
template <class Dlg>
bool RunList(QWidget* frame) {
  Dlg dlg(frame);
  dlg.DoModal();
  return true;
}

}  // namespace

bool RunDynamicsParameters(QWidget* frame) { return RunOk<TDynamicsParamsDlg>(frame); }
bool RunResponseSpectra(QWidget* frame) { return RunList<TSpectraDlg>(frame); }
bool RunSrsLoadcases(QWidget* frame) { return RunOk<CSRSCasesDlg>(frame); }
bool RunSrsCombinations(QWidget* frame) { return RunOk<CSRSCombsDlg>(frame); }
bool RunSeismicRafts(QWidget* frame) { return RunList<TSeismicRaftSelectionDlg>(frame); }
bool RunMrsLoadcases(QWidget* frame) { return RunList<TMRSCaseDlg>(frame); }
bool RunForcingFunctions(QWidget* frame) { return RunList<TForcingFnsDlg>(frame); }
bool RunLoadDefinitions(QWidget* frame) { return RunOk<CTimeHistoryLoadDlg>(frame); }
bool RunTimeHistoryFiles(QWidget* frame) { return RunList<CTimeHistoryManagementDlg>(frame); }

const std::vector<modeldlgs::DialogEntry>& DynamicsDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{
      {1102, "Dynamic analysis parameters", RunDynamicsParameters},
      {1103, "Response spectra", RunResponseSpectra},
      {1104, "SRS loadcases", RunSrsLoadcases},
      {1105, "SRS combinations", RunSrsCombinations},
      {kSeismicRaftsCommand, "Seismic rafts", RunSeismicRafts},
      {1107, "MRS loadcases", RunMrsLoadcases},
      {1108, "Forcing functions", RunForcingFunctions},
      {1109, "Load definitions", RunLoadDefinitions},
      {32926, "Time history file management", RunTimeHistoryFiles}};
  return entries;
}

void InstallDynamicsDialogs() { modeldlgs::AddDialogEntries(DynamicsDialogEntries()); }

}  // namespace dyndlgs
