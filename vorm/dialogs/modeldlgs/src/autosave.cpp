#include "modeldlgs/autosave.hpp"

#include <system_error>

#include "uiwidgets/controls.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace modeldlgs {

using editops::TAutosaveSettings;
using uilib::Kind;

namespace {

const char* const kSection = "AutoSave";

const uilib::DialogTemplate& AutosaveTemplate() {
  static const uilib::DialogTemplate t = [] {
    uilib::DialogTemplate d{47, "Autosave Options", {
        {CAutosaveDlg::kEnabled, Kind::CheckBox, "Automatically save the model:", 0, uilib::kLabelColumn},
        {CAutosaveDlg::kOverwrite, Kind::Radio, "Overwriting the existing model file"},
        {CAutosaveDlg::kBackup, Kind::Radio, "Saving to a backup (.VBK) file"},
        {CAutosaveDlg::kIntervalText, Kind::Static, "Autosave interval (minutes): "},
        {CAutosaveDlg::kInterval, Kind::IntEdit, "", 20, uilib::kSameRow}}};
    d.controls.push_back({uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault});
    d.controls.push_back({uilib::kIdCancel, Kind::DialogButton, "&Cancel"});
    d.controls.push_back({uilib::kIdHelp, Kind::DialogButton, "&Help"});
    return d;
  }();
  return t;
}

}  // namespace

TAutosaveSettings ReadAutosaveSettings() {
  vormdoc::CVormReg reg(kSection);
  TAutosaveSettings s;
  s.enabled = reg.GetInt("Yes", 1) == 1 ? 1 : 0;
  s.file_type = reg.GetInt("FileType", 0) == 1 ? 1 : 0;
  s.delay_minutes = static_cast<std::uint32_t>(reg.GetInt("Delay", 5));
  s.last_tick = 0;
  return s;
}

void WriteAutosaveSettings(const TAutosaveSettings& s) {
  vormdoc::CVormReg reg(kSection);
  reg.SetInt("Yes", s.enabled ? 1 : 0);
  reg.SetInt("FileType", s.file_type ? 1 : 0);
  reg.SetInt("Delay", static_cast<int>(s.delay_minutes));
}

void LoadAutosaveSettings() { editops::SetAutosaveSettings(ReadAutosaveSettings()); }

void StoreAutosaveSettingsAtExit() { WriteAutosaveSettings(editops::GetAutosaveSettings()); }

bool AutosaveDue(TAutosaveSettings& s, std::uint32_t now) {
  if (!s.enabled) return false;
  if (s.last_tick == 0) {
    s.last_tick = now;
    return false;
  }
  const std::uint32_t interval = static_cast<std::uint32_t>(s.delay_minutes) * 60000u;
  if (interval < static_cast<std::uint32_t>(now - s.last_tick)) {
    s.last_tick = now;
    return true;
  }
  return false;
}

AutosaveFiles AutosaveFilesFor(const std::filesystem::path& job_file) {
  AutosaveFiles f;
  f.job = job_file;
  f.backup = job_file;
  f.backup.replace_extension(".VBK");
  return f;
}

bool RunIdleAutosave(std::uint32_t now, const std::filesystem::path& job_file,
                     const std::function<bool(const std::filesystem::path&)>& save) {
  if (job_file.empty()) return false;
  TAutosaveSettings s = editops::GetAutosaveSettings();
  const bool due = AutosaveDue(s, now);
  editops::SetAutosaveSettings(s);
  if (!due) return false;
  const AutosaveFiles files = AutosaveFilesFor(job_file);
  if (s.file_type) {
    std::error_code ec;
    if (std::filesystem::exists(files.job, ec))
      std::filesystem::copy_file(files.job, files.backup, std::filesystem::copy_options::overwrite_existing, ec);
    return save(files.job);
  }
  return save(files.backup);
}

// ---- CAutosaveDlg

CAutosaveDlg::CAutosaveDlg(QWidget* parent) : CVormDialog(AutosaveTemplate(), parent) {
  SetHelpId(13);
  MapChange(kEnabled, &CAutosaveDlg::OnAutosaveCheck);
}

bool CAutosaveDlg::OnInitDialog() {
  CVormDialog::OnInitDialog();
  const TAutosaveSettings s = editops::GetAutosaveSettings();
  SetChecked(kEnabled, s.enabled != 0);
  SetChecked(s.file_type ? kOverwrite : kBackup, true);
  uilib::SetWindowInt(IntEdit(kInterval), static_cast<int>(s.delay_minutes), true);
  OnAutosaveCheck();
  return true;
}

void CAutosaveDlg::OnAutosaveCheck() {
  const bool on = IsChecked(kEnabled);
  for (int id : {kBackup, kOverwrite, kIntervalText, kInterval}) Enable(id, on);
}

void CAutosaveDlg::OnOK() {
  TAutosaveSettings s = editops::GetAutosaveSettings();
  s.enabled = IsChecked(kEnabled) ? 1 : 0;
  s.file_type = IsChecked(kOverwrite) ? 1 : 0;
  int interval = 0;
  if (IntEdit(kInterval)->GetInt(interval)) s.delay_minutes = static_cast<std::uint32_t>(interval);
  editops::SetAutosaveSettings(s);
  WriteAutosaveSettings(s);
  EndDialog(uilib::kIdOk);
}

}  // namespace modeldlgs
