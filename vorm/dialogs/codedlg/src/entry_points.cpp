#include "codedlg/entry_points.hpp"

#include "codedlg/asme3_dialogs.hpp"
#include "codedlg/b31_dialogs.hpp"
#include "codedlg/bs7159_dlg.hpp"
#include "codedlg/bs806_dialogs.hpp"
#include "codedlg/en13480_dialog.hpp"
#include "codedlg/friction_params_dlg.hpp"
#include "codedlg/loadcase_display_dlg.hpp"
#include "codedlg/static_loadcases_dlg.hpp"
#include "codedlg/thermal_dlg.hpp"
#include "codedlg/weight_dlg.hpp"
#include "editops/editops.hpp"

namespace codedlg {

int CodeComplianceDialogId(int design_code, int edition) {
  switch (design_code) {
    case 1: return edition == kB31180Edition ? 210 : 211;
    case 2: return 212;
    case 3: return 213;
    case 4: return 220;
    case 5: return 215;
    case 6: return 53;
    case 7: return 211;
    case 9: return 292;
    default: return 0;
  }
}

namespace {

template <class Dlg, class... Args>
bool RunDialog(QWidget* frame, Args... args) {
  Dlg dlg(frame, args...);
  return dlg.DoModal() == uilib::kIdOk;
}

}  // namespace

bool RunCodeCompliance(QWidget* frame) {
  const int code = editops::GetDesignCode();
  switch (CodeComplianceDialogId(code, editops::GetDesignCodeEdition())) {
    case 210: return RunDialog<CB31180Dlg>(frame);
    case 211: return RunDialog<CB311Dlg>(frame, code == 7);
    case 212: return RunDialog<CB313Dlg>(frame);
    case 213: return RunDialog<CB314Dlg>(frame);
    case 53: return RunDialog<TBS7159Dlg>(frame);
    case 215: return RunDialog<CBS806Dlg>(frame);
    case 220: return RunDialog<CAsmeDlg>(frame);
    case 292: return RunDialog<CEN13480Dlg>(frame);
    default: return false;
  }
}

modeldlgs::CModeless*& LoadcaseDataSlot() {
  static modeldlgs::CModeless* slot = nullptr;
  return slot;
}

const std::vector<modeldlgs::DialogEntry>& CodeDialogEntries() {
  static const std::vector<modeldlgs::DialogEntry> entries{
      {kCodeComplianceCommand, "Code compliance...", RunCodeCompliance},
      {700, "Loadcase names...", [](QWidget* f) { return RunDialog<CStaticLoadcasesDlg>(f, false); }},
      {701, "Override live weight directions...", [](QWidget* f) { return RunDialog<CWeightDlg>(f, CWeightDlg::kLive); }},
      {32834, "Override dead weight directions...", [](QWidget* f) { return RunDialog<CWeightDlg>(f, CWeightDlg::kDead); }},
      {32873, "Support friction parameters...", [](QWidget* f) { return RunDialog<CFrictionParamsDlg>(f); }},
      {32876, "ASME III thermal and transient data...", [](QWidget* f) { return RunDialog<CThermalDlg>(f); }},
      // A window of its own with OK and Cancel: what Cancel or Escape leave is taken back.
      {702, "Loadcase data...", [](QWidget* f) { return RunDialog<CLoadcaseDisplayDlg>(f, false); }}};
  return entries;
}

const modeldlgs::DialogEntry* FindCodeDialogEntry(int command) {
  for (const auto& e : CodeDialogEntries())
    if (e.command == command) return &e;
  return nullptr;
}

}  // namespace codedlg
