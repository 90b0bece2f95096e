/*
 * Opens the library and bend dialogs modally and hands their launchers to modeldlgs.
 * InstallLibraryDialogs is the link: it registers the table that pairs a number and a title with a
 * launcher, then fills two hooks through which other dialogs open the materials and pipe size
 * libraries. The bend launchers return true only when the dialog closes with OK, while the library
 * launchers for materials, pipes, fittings and reducers return false however it closes.
 */
#include "libdlg/entry_points.hpp"

#include "editops/editops.hpp"
#include "libdlg/bend_dlg.hpp"
#include "libdlg/fitting_dlg.hpp"
#include "libdlg/materials_dlg.hpp"
#include "libdlg/pipes_dlg.hpp"
#include "modeldlgs/library_calls.hpp"

namespace libdlg {

bool RunBendLibrary(QWidget* frame) {
  CBendLibraryDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunDefaultBend(QWidget* frame) {
  CDefaultBendDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunPointBend(QWidget* frame) {
  CBendDlg dlg(frame);
  return dlg.DoModal() == uilib::kIdOk;
}

bool RunMaterialsLibrary(QWidget* frame) {
  // Design code 6 sets the same constructor flag that the installed materials hook receives as
  // bs7159.
  CMaterialsDlg dlg(frame, "", false, editops::GetDesignCode() == 6);
  dlg.DoModal();
  return false;
}

bool RunPipeSizesLibrary(QWidget* frame) {
  CPipesDlg dlg(frame);
  dlg.DoModal();
  return false;
}

// Kind 0 opens valves and 1 flanges; any other value, such as the 2 in the entry table, opens
// rigid parts. RunFittingPicker maps its kind the same way.
bool RunFittingLibrary(QWidget* frame, int kind) {
  if (kind == 0) CValveDlg(frame).DoModal();
  else if (kind == 1) CFlangeDlg(frame).DoModal();
  else CRigidLibDlg(frame).DoModal();
  return false;
}

bool RunReducerLibrary(QWidget* frame) {
  CReducerLibDlg dlg(frame);
  dlg.DoModal();
  return false;
}

const std::vector<modeldlgs::DialogEntry>& LibraryDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{
      {204, "Materials library", RunMaterialsLibrary},
      {203, "Pipe sizes library", RunPipeSizesLibrary},
      {32893, "Flanges library", [](QWidget* f) { return RunFittingLibrary(f, 1); }},
      {32889, "Valves library", [](QWidget* f) { return RunFittingLibrary(f, 0); }},
      {32917, "Rigid parts library", [](QWidget* f) { return RunFittingLibrary(f, 2); }},
      {32891, "Reducer library", RunReducerLibrary},
      {32924, "Bend library", RunBendLibrary},
      {207, "Default bend", RunDefaultBend},
      {301, "Bend", RunPointBend}};
  return entries;
}

void InstallLibraryDialogs() {
  modeldlgs::AddDialogEntries(LibraryDialogEntries());
  // The libraries the branch and pipe data dialogs open over themselves.
  modeldlgs::Libraries().materials = [](QWidget* parent, const std::string& material, bool bs7159) {
    CMaterialsDlg(parent, material, true, bs7159).DoModal();
  };
  modeldlgs::Libraries().pipe_sizes = [](QWidget* parent, const std::string& nominal, const std::string& schedule) {
    CPipesDlg(parent, nominal, schedule, true).DoModal();
  };
}

}  // namespace libdlg
